// The save window "存取进度": the list of saves in both places (newest first, protected ones
// marked), the buttons to save, save with the memory card, load, delete, close and open the
// folder, and the protected-save box with its two password fields. The work is the save
// procedure's (script/save_procedure.h); the window gathers the choices and shows the list.
#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <vector>

#include "script/save_games.h"
#include "script/save_procedure.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace duvelin {

inline constexpr char kSaveWindowCaption[] = "存取进度";

class TForm_save final : public QDialog {
 public:
  // `loaded` runs after a save has been loaded (it shows the saved scene); `openFolder` opens a
  // folder in the desktop's file manager.
  TForm_save(SaveServices& services, std::function<void()> loaded,
             std::function<void(const std::filesystem::path&)> openFolder, QWidget* parent = nullptr);

  void Refresh();
  QListWidget& List() const { return *m_list; }
  QPushButton& Button(int index) const { return *m_buttons[static_cast<size_t>(index)]; }
  QCheckBox& ProtectedBox() const { return *m_protected; }
  QLineEdit& Password() const { return *m_password; }
  QLineEdit& Repeat() const { return *m_repeat; }
  const std::vector<SaveEntry>& Saves() const { return m_saves; }

  enum ButtonIndex { kSave, kMemoryCard, kLoad, kDelete, kClose, kOpenFolder };

 private:
  void Save(bool memoryCard);
  void Load();
  void Delete();
  std::optional<std::filesystem::path> Selected() const;

  SaveServices& m_services;
  std::function<void()> m_loaded;
  std::function<void(const std::filesystem::path&)> m_openFolder;
  QListWidget* m_list = nullptr;
  std::vector<QPushButton*> m_buttons;
  QCheckBox* m_protected = nullptr;
  QLineEdit* m_password = nullptr;
  QLineEdit* m_repeat = nullptr;
  std::vector<SaveEntry> m_saves;
};

}  // namespace duvelin
