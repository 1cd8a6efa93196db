/*
 * Records one key as shortcut text instead of typed characters. Key presses become portable names
 * through KeyName. Input-method text and the context menu are turned off so nothing else can put
 * text in. Tab and Backtab without modifiers still move focus.
 */
#include "settings/qt/shortcut_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>

namespace duvelin {

ShortcutEdit::ShortcutEdit(QWidget* parent) : QLineEdit(parent) {
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setContextMenuPolicy(Qt::NoContextMenu);
}

// Modifiers, Caps Lock, Qt::Key_unknown and 0 give empty text, which keyPressEvent ignores. Any
// other key gives its portable name, e.g. Qt::Key_F2 gives "F2".
QString ShortcutEdit::KeyName(int key) {
  switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_unknown:
    case 0:
      return {};
    default:
      return QKeySequence(key).toString(QKeySequence::PortableText);
  }
}

void ShortcutEdit::keyPressEvent(QKeyEvent* event) {
  // Tab still moves between the fields.
  if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && event->modifiers() == Qt::NoModifier) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QString name = KeyName(event->key());
  if (!name.isEmpty()) setText(name);
  // The event is accepted even when the name is empty, so the base class never inserts the typed
  // character.
  event->accept();
}

void ShortcutEdit::inputMethodEvent(QInputMethodEvent* event) { event->accept(); }

}  // namespace duvelin
