// A shortcut field of the settings window: a key pressed in it replaces its text with the key's
// name in portable shortcut text ("A", "F2", "Del"); held modifiers are not recorded, a lone
// modifier changes nothing, and typed characters never enter the field.
#pragma once

#include <QLineEdit>

namespace duvelin {

class ShortcutEdit final : public QLineEdit {
 public:
  explicit ShortcutEdit(QWidget* parent = nullptr);

  // The field's text for a key press; empty for a lone modifier or an unknown key.
  static QString KeyName(int key);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
};

}  // namespace duvelin
