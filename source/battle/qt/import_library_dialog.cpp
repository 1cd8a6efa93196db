/*
 * Builds a new word library from a file the learner picks, and writes the current library out. Run
 * asks for the file and constructs the dialog. Load reads it into either an Anki deck (m_deck) or
 * a parsed word list (m_words), and Rebuild turns the deck into m_words from the chosen fields,
 * then refreshes the preview and the report. When the learner accepts, Import stores m_words under
 * the chosen name, asking before it replaces a library. ExportCurrentLibrary reads the current
 * library's lines and writes them in a format chosen from the target file's name.
 */
#include "battle/qt/import_library_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "battle/word_library_state.h"
#include "battle/word_library_transfer.h"
#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/qt/font_substitutions.h"
#include "common/qt/qt_text.h"
#include "dictionary/dictionary_store.h"

namespace duvelin {
namespace {

// At most this many entries appear in the preview table; the report still counts every word.
constexpr int kPreviewRows = 8;
// 64 << 20 = 67,108,864 bytes, the size limit for word lists; .apkg files use
// kMaxAnkiCollectionBytes instead.
constexpr qint64 kMaxListBytes = 64 << 20;

// The caption is the deck's field name, or a 1-based "字段 N" when the deck has no name for that
// field (index 0 gives "字段 1"). A sample from the first usable note is added, cut to 18 characters
// plus an ellipsis.
QString FieldCaption(const AnkiDeck& deck, size_t index) {
  QString caption = index < deck.fieldNames.size() && !deck.fieldNames[index].empty()
                        ? FromUtf8(deck.fieldNames[index])
                        : QStringLiteral("字段 %1").arg(index + 1);
  // The first note's text, to tell the fields apart.
  for (const AnkiNote& note : deck.notes) {
    // Cloze notes, and notes too short to have this field, give no sample; if no note qualifies,
    // the bare caption is returned.
    if (note.cloze || index >= note.fields.size()) continue;
    QString sample = FromUtf8(PlainCardText(note.fields[index]));
    if (sample.size() > 18) sample = sample.left(18) + QStringLiteral("…");
    return caption + QStringLiteral("：") + sample;
  }
  return caption;
}

}  // namespace

// Lays the controls out top to bottom. The field row stays hidden for plain word lists, because
// Load shows it only when a deck was read.
ImportLibraryDialog::ImportLibraryDialog(ProgramFolder folder, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_folder(std::move(folder)), m_prompter(prompter) {
  setObjectName(QStringLiteral("ImportLibraryDialog"));
  setWindowTitle(QStringLiteral("导入词库"));
  setFont(WindowFont());
  resize(560, 470);
  auto* layout = new QVBoxLayout(this);
  m_source = new QLabel(this);
  m_source->setWordWrap(true);
  layout->addWidget(m_source);

  m_fields = new QWidget(this);
  auto* fields = new QFormLayout(m_fields);
  fields->setContentsMargins(0, 0, 0, 0);
  m_wordField = new QComboBox(m_fields);
  m_meaningField = new QComboBox(m_fields);
  fields->addRow(QStringLiteral("单词所在字段："), m_wordField);
  fields->addRow(QStringLiteral("释义所在字段："), m_meaningField);
  layout->addWidget(m_fields);
  // Any change of either field choice recomputes the words and the preview.
  connect(m_wordField, &QComboBox::currentIndexChanged, this, &ImportLibraryDialog::Rebuild);
  connect(m_meaningField, &QComboBox::currentIndexChanged, this, &ImportLibraryDialog::Rebuild);

  layout->addWidget(new QLabel(QStringLiteral("前几个单词（导入后的样子）："), this));
  m_preview = new QTableWidget(0, 2, this);
  m_preview->setHorizontalHeaderLabels({QStringLiteral("单词"), QStringLiteral("释义")});
  m_preview->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_preview->horizontalHeader()->setStretchLastSection(true);
  m_preview->verticalHeader()->hide();
  m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_preview->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(m_preview, 1);
  m_report = new QLabel(this);
  m_report->setWordWrap(true);
  m_report->setStyleSheet(QStringLiteral("color:#555;"));
  layout->addWidget(m_report);

  auto* name = new QFormLayout;
  m_name = new QLineEdit(this);
  name->addRow(QStringLiteral("新词库名称："), m_name);
  layout->addLayout(name);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* import = buttons->addButton(QStringLiteral("导入"), QDialogButtonBox::AcceptRole);
  import->setObjectName(QStringLiteral("ImportButton"));
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  // The dialog closes only when Import produced a library; on an empty name, a refused overwrite
  // or a failed write it stays open for another try.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Import()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// The size is checked before the file is read, and the error names the cause: a missing file or
// one over the limit. A suffix of "apkg" in any letter case selects the Anki reader.
bool ImportLibraryDialog::Load(const QString& file) {
  const QFileInfo info(file);
  const bool anki = info.suffix().compare(QStringLiteral("apkg"), Qt::CaseInsensitive) == 0;
  if (!info.isFile() || info.size() > (anki ? static_cast<qint64>(kMaxAnkiCollectionBytes) : kMaxListBytes)) {
    m_prompter.ShowError(ToUtf8(info.isFile() ? QStringLiteral("文件太大，无法导入：") + file
                                              : QStringLiteral("文件不存在：") + file),
                         "导入词库");
    return false;
  }
  Result<std::string> bytes = ReadWholeFile(info.filesystemFilePath());
  if (!bytes) {
    m_prompter.ShowError("文件无法读取：" + bytes.message(), "导入词库");
    return false;
  }
  // The old deck is dropped first, so a failed Anki read or a following word list never leaves
  // fields from an earlier file.
  m_deck.reset();
  m_source->setText(QStringLiteral("来自：%1").arg(info.fileName()));
  if (anki) {
    Result<AnkiDeck> deck = ReadAnkiPackage(*bytes);
    if (!deck) {
      m_prompter.ShowError(deck.message(), "导入词库");
      return false;
    }
    m_deck = std::move(deck).value();
    size_t fieldCount = 0;
    // The field count is the largest among all notes, so notes with fewer fields still fit the
    // choices.
    for (const AnkiNote& note : m_deck->notes) fieldCount = std::max(fieldCount, note.fields.size());
    // The blockers keep clear() and addItem() from calling Rebuild on half-filled boxes; Rebuild
    // runs once at the end instead.
    const QSignalBlocker wordBlocker(m_wordField);
    const QSignalBlocker meaningBlocker(m_meaningField);
    m_wordField->clear();
    m_meaningField->clear();
    // Index 0 of the meaning box means automatic, so field i sits at index i + 1 there but at
    // index i in the word box.
    m_meaningField->addItem(QStringLiteral("自动（第一个含中文的字段）"));
    for (size_t i = 0; i < fieldCount; ++i) {
      m_wordField->addItem(FieldCaption(*m_deck, i));
      m_meaningField->addItem(FieldCaption(*m_deck, i));
    }
    m_source->setText(m_source->text() + QStringLiteral("（Anki 卡组，%1 条笔记）").arg(m_deck->notes.size()));
  } else {
    DictionaryStore dictionary{m_folder};
    m_words = ImportWordList(*bytes, dictionary.Get());
  }
  m_fields->setVisible(m_deck.has_value());
  // The proposed library name comes from the file's base name, passed through the same
  // LibraryFileName that Import applies.
  m_name->setText(FromUtf8(LibraryFileName(ToUtf8(info.completeBaseName()))));
  Rebuild();
  return true;
}

// For a deck, meaning index 0 becomes nullopt (automatic) and index k becomes field k − 1; for
// example, index 3 means field 2. A word box with no items reports −1, which is clamped to field
// 0.
void ImportLibraryDialog::Rebuild() {
  if (m_deck) {
    const std::optional<size_t> meaning =
        m_meaningField->currentIndex() > 0 ? std::optional<size_t>(m_meaningField->currentIndex() - 1) : std::nullopt;
    m_words = WordsFromAnki(*m_deck, static_cast<size_t>(std::max(0, m_wordField->currentIndex())), meaning);
  }
  const int rows = std::min<int>(kPreviewRows, static_cast<int>(m_words.lines.size()));
  m_preview->setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    const std::string& line = m_words.lines[static_cast<size_t>(row)];
    // Each line is split at its first '='. A line without '=' gives npos, so the word column shows
    // the whole line, and npos + 1 wraps to 0, which puts the whole line in the meaning column
    // too.
    const size_t equals = line.find('=');
    m_preview->setItem(row, 0, new QTableWidgetItem(FromGbk(line.substr(0, equals))));
    m_preview->setItem(row, 1, new QTableWidgetItem(FromGbk(line.substr(equals + 1))));
  }
  m_report->setText(FromUtf8(m_words.Report()));
}

// The typed name passes through LibraryFileName; if that leaves nothing, the learner is told and
// nothing is written. If the existence check itself fails, the error code is set and exists
// returns false, so the library is stored with Keep.
std::optional<std::string> ImportLibraryDialog::Import() {
  const std::string fileName = LibraryFileName(ToUtf8(m_name->text()));
  if (fileName.empty()) {
    m_prompter.ShowError("请给新词库起一个名字。", "导入词库");
    return std::nullopt;
  }
  std::error_code error;
  ExistingLibrary existing = ExistingLibrary::Keep;
  if (std::filesystem::exists(ImportedLibraryPath(m_folder, fileName), error)) {
    if (m_prompter.ShowMessage("词库“" + fileName + "”已经存在。是否覆盖？", "询问", Prompter::Buttons::YesNo,
                               Prompter::Icon::Question) != Prompter::Answer::Yes)
      return std::nullopt;
    existing = ExistingLibrary::Replace;
  }
  // The failure message carries the import report as well, so the learner sees what was parsed.
  if (Status stored = StoreImportedLibrary(m_folder, fileName, m_words, existing); !stored) {
    m_prompter.ShowError(stored.message() + "\n" + m_words.Report(), "导入词库");
    return std::nullopt;
  }
  m_prompter.ShowMessage("已建立词库“" + fileName + "”：" + m_words.Report() + "\n在词库下拉框里选择它即可开始学习。",
                         "导入词库", Prompter::Buttons::Ok, Prompter::Icon::Information);
  return fileName;
}

// Returns nullopt when the file dialog is cancelled, the file fails to load, or the dialog is
// cancelled. Accepted only follows a successful Import, so the name returned here is the one
// Import just stored.
std::optional<std::string> ImportLibraryDialog::Run(ProgramFolder folder, Prompter& prompter, QWidget* parent) {
  const QString file = QFileDialog::getOpenFileName(
      parent, QStringLiteral("导入词库"), QString(),
      QStringLiteral("单词表 (*.csv *.txt *.tsv *.apkg);;Anki 卡组 (*.apkg);;所有文件 (*)"));
  if (file.isEmpty()) return std::nullopt;
  ImportLibraryDialog dialog(std::move(folder), prompter, parent);
  if (!dialog.Load(file)) return std::nullopt;
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return LibraryFileName(ToUtf8(dialog.m_name->text()));
}

// Suggests the library's stem with .txt and lets ExportFormatFor pick tab-separated or CSV from
// the chosen name. The count counts only non-empty lines that do not start with '[' and contain
// '=': "apple=苹果" counts, while a "[...]" line does not.
void ExportCurrentLibrary(const WordLibraryState& libraries, Prompter& prompter, QWidget* parent) {
  const std::filesystem::path library = libraries.LibraryPath();
  const QString suggested = QString::fromStdString(library.stem().string()) + QStringLiteral(".txt");
  const QString file = QFileDialog::getSaveFileName(
      parent, QStringLiteral("导出词库"), suggested,
      QStringLiteral("制表符分隔，可导入 Anki 等 (*.txt);;CSV 表格 (*.csv)"));
  if (file.isEmpty()) return;
  Result<LineList> lines = ReadLineList(library);
  if (!lines) {
    prompter.ShowError("词库无法读取：" + lines.message(), "导出词库");
    return;
  }
  const std::filesystem::path target = QFileInfo(file).filesystemFilePath();
  const std::string bytes = ExportLibrary(*lines, ExportFormatFor(target));
  if (Status written = WriteFileAtomically(target, bytes); !written) {
    prompter.ShowError("没有导出：" + written.message(), "导出词库");
    return;
  }
  size_t words = 0;
  for (const std::string& line : *lines) words += !line.empty() && line.front() != '[' && line.find('=') != std::string::npos;
  prompter.ShowMessage("已导出 " + std::to_string(words) + " 个单词到：\n" + ToUtf8(file), "导出词库", Prompter::Buttons::Ok,
                       Prompter::Icon::Information);
}

}  // namespace duvelin
