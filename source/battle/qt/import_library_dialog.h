// "导入词库…": the learner picks a word list (CSV, tab-separated, a plain list of words, an Anki
// deck), sees the first entries it makes, picks the deck's word and meaning fields when the
// guess is wrong, names the new library and imports it; an existing library is replaced only
// after a question, and the closing message says how many words came in and what was skipped.
// The library list is the caller's to refresh (librariesChanged). "导出词库…" is ExportLibrary
// below.
#pragma once

#include <QDialog>

#include <memory>
#include <optional>

#include "battle/anki_package.h"
#include "battle/word_list_import.h"
#include "common/program_folder.h"
#include "common/prompter.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace duvelin {

class WordLibraryState;

class ImportLibraryDialog final : public QDialog {
  Q_OBJECT

 public:
  ImportLibraryDialog(ProgramFolder folder, Prompter& prompter, QWidget* parent = nullptr);

  // Reads the file and fills the preview; false (after a message) when it cannot be read.
  bool Load(const QString& file);
  // Imports as the dialog stands; the file name of the new library, or nothing.
  std::optional<std::string> Import();

  const ImportedWords& Words() const { return m_words; }
  QComboBox& WordField() { return *m_wordField; }
  QComboBox& MeaningField() { return *m_meaningField; }
  QLineEdit& NameEdit() { return *m_name; }
  QTableWidget& Preview() { return *m_preview; }

  // The whole flow from a menu: choose the file, show the dialog, import. The new library's
  // file name, or nothing.
  static std::optional<std::string> Run(ProgramFolder folder, Prompter& prompter, QWidget* parent);

 private:
  void Rebuild();

  ProgramFolder m_folder;
  Prompter& m_prompter;
  std::optional<AnkiDeck> m_deck;
  ImportedWords m_words;
  QLabel* m_source = nullptr;
  QWidget* m_fields = nullptr;
  QComboBox* m_wordField = nullptr;
  QComboBox* m_meaningField = nullptr;
  QLabel* m_report = nullptr;
  QTableWidget* m_preview = nullptr;
  QLineEdit* m_name = nullptr;
};

// "导出词库…": the current library written where the learner chooses, CSV or tab-separated by
// the name; tells how many words went out.
void ExportCurrentLibrary(const WordLibraryState& libraries, Prompter& prompter, QWidget* parent);

}  // namespace duvelin
