/*
 * Holds the word library in use together with its review schedule. Selecting a list entry or
 * opening a file loads the lines, names the schedule file after the library, loads that schedule
 * into the picker and pads a library that has too few lines. Picking, deleting the current word
 * and saving edits all work on the same m_library and m_modified, and ask the user through the
 * Prompter where a choice or a notice is needed. A save writes either over the library's own file
 * or to the first free numbered file beside it.
 */
#include "battle/word_library_state.h"

#include <system_error>

#include "battle/gbk_match.h"
#include "common/gbk_text.h"
#include "common/line_list.h"

namespace duvelin {
namespace fs = std::filesystem;
namespace {

using Answer = Prompter::Answer;
using Buttons = Prompter::Buttons;
using Icon = Prompter::Icon;

constexpr const char* kFileMissingText = "词库文件被移走，请选择其他的试试。";
constexpr const char* kFileMissingCaption = "文件不存在";
constexpr const char* kSentenceLibraryText =
    "您启用的词库包含句子，词条可能比较长,会显示不完全。建议您在游戏的“系统设置页面”内开启“单词栏双倍宽度”功能。";
constexpr const char* kTooFewText = "词库单词数过少，可能导致选词循环死锁。";
constexpr const char* kTooFewCaption = "严重错误";
constexpr const char* kDeleteRefusedText =
    "不能删除。当前艾宾浩斯科学记忆方式开启，只有在同时开启顺序记忆时才能把单词从词库删除，否则会导致序列混乱。";
constexpr const char* kDeleteQuestion = "是否从词库中删除当前单词？";
constexpr const char* kConfirmCaption = "确认";
constexpr const char* kSaveQuestion = "词库文件被更改，是否保存此更改？";
constexpr const char* kSaveHowQuestion =
    "选择“是”替换当前词库为更改后的内容，选择“否”保存更新后的词库为一个新词库名。";
constexpr const char* kSaveCaption = "保存词库";
constexpr const char* kSavedCaption = "已保存";

// The quiz asks again while the pick cannot be asked. With at least one askable line that
// ends soon; past this many picks (a library of almost only headers) the next askable line is
// looked up directly.
size_t PickAttemptLimit(size_t librarySize) { return 4 * librarySize + 64; }

}  // namespace

WordLibraryState::WordLibraryState(ProgramFolder programFolder, Prompter& prompter, Clock& clock, Random& random,
                                   ExternalOpener& opener)
    : m_programFolder(std::move(programFolder)), m_prompter(prompter), m_opener(opener), m_picker(clock, random) {}

void WordLibraryState::FillLibraryList() {
  m_list.Fill(m_programFolder);
  m_selectedPosition = 0;
}

SelectOutcome WordLibraryState::SelectLibraryAtStart(int savedPosition) {
  // A saved position that is out of range, or that names the action entry, falls back to position
  // 0.
  if (!m_list.IsValidPosition(savedPosition) || m_list.At(savedPosition).kind == LibraryList::EntryKind::Action)
    savedPosition = 0;
  // Remembered before selecting, so that an action entry sends the selection back to this
  // position.
  m_rememberedPosition = savedPosition;
  return SelectLibrary(savedPosition);
}

SelectOutcome WordLibraryState::SelectLibrary(int position) {
  if (position < 0) return SelectOutcome::NothingSelected;
  // An out-of-range position selects entry 0; a negative one returns early and changes nothing.
  if (!m_list.IsValidPosition(position)) position = 0;
  m_selectedPosition = position;
  const LibraryList::Entry entry = m_list.At(position);
  SelectOutcome outcome = SelectOutcome::Loaded;

  switch (entry.kind) {
    case LibraryList::EntryKind::Action:
      m_opener.OpenWebPage(kWordLibraryPageAddress);
      m_opener.OpenFolder(m_programFolder.Resolve("lib"));
      // The action entry only opens the page and the lib folder. The selection goes back to the
      // last loaded entry and the library stays as it was, but the schedule is still reloaded
      // below.
      m_selectedPosition = m_rememberedPosition;
      outcome = SelectOutcome::ActionEntry;
      break;

    case LibraryList::EntryKind::File: {
      const fs::path file = m_programFolder.Resolve("Lib\\" + entry.text);
      std::error_code error;
      WordLibrary loaded;
      // A file that has gone, or cannot be read, leaves the current library as it was.
      if (!fs::is_regular_file(file, error) || !loaded.Load(file)) {
        m_prompter.ShowMessage(kFileMissingText, kFileMissingCaption, Buttons::Ok, Icon::Error);
        outcome = SelectOutcome::FileMissing;
        break;
      }
      // The sentence notice shows only for entry names containing 句 while the word bar is single
      // width; the load goes on either way.
      if (GbkContains(entry.text, Utf8ToGbk("句")) && m_wordBarWidth == WordBarWidth::Single)
        m_prompter.ShowMessage(kSentenceLibraryText, "提示", Buttons::Ok, Icon::None);
      m_rememberedPosition = position;
      m_library = std::move(loaded);
      m_loadedKind = LibraryList::EntryKind::File;
      m_loadedEntryText = entry.text;
      // The schedule file is the entry's name with ".abhs" appended: entry a.ini gives a.ini.abhs.
      m_scheduleName = entry.text + ".abhs";
      m_modified = false;
      break;
    }

    case LibraryList::EntryKind::BuiltIn:
      m_rememberedPosition = position;
      // A missing built-in library reads as empty; the placeholder lines below stand in.
      m_library.Load(m_programFolder.Resolve("words.ini"));
      m_loadedKind = LibraryList::EntryKind::BuiltIn;
      m_loadedEntryText.clear();
      m_scheduleName = "words.ini.abhs";
      m_modified = false;
      break;
  }

  // Runs for every outcome but NothingSelected, so the picker's table is reloaded from
  // m_scheduleName as it now stands.
  LoadSchedule();
  PadIfTooFew();
  return outcome;
}

BattleWordLine WordLibraryState::CurrentWord() const {
  const size_t index = m_picker.CurrentLineIndex();
  BattleWordLine word;
  word.index = static_cast<int32_t>(index);
  // An index past the end still reports the index, with an empty libraryLine.
  if (index < m_library.Size()) word.libraryLine = m_library.Line(index);
  return word;
}

Status WordLibraryState::OpenLibraryFile(const fs::path& file, std::string scheduleName) {
  WordLibrary loaded;
  // A failed read returns its Status and leaves the library, its name and the schedule as they
  // were.
  if (Status read = loaded.Load(file); !read) return read;
  m_library = std::move(loaded);
  m_loadedKind = LibraryList::EntryKind::File;
  m_loadedEntryText = GbkFromFileName(file.filename());
  m_scheduleName = std::move(scheduleName);
  m_modified = false;
  LoadSchedule();
  PadIfTooFew();
  return Status::Ok();
}

void WordLibraryState::LoadSchedule() { m_picker.Table().Load(CurrentScheduleLocation()); }

void WordLibraryState::PadIfTooFew() {
  if (!m_library.HasTooFewLines()) return;
  m_prompter.ShowMessage(kTooFewText, kTooFewCaption, Buttons::Ok, Icon::Error);
  m_library.AppendPlaceholders();
}

size_t WordLibraryState::PickAskableWord() {
  const size_t size = m_library.Size();
  const size_t limit = PickAttemptLimit(size);
  size_t pick = 0;
  for (size_t attempt = 0; attempt < limit; ++attempt) {
    pick = PickNextWord();
    if (m_library.IsAskable(pick)) return pick;
    if (m_library.AskableCount() == 0) return pick;
  }
  for (size_t step = 1; step <= size; ++step) {
    const size_t candidate = (pick + step) % size;
    if (m_library.IsAskable(candidate)) {
      m_picker.SetCurrentLineIndex(candidate);
      return candidate;
    }
  }
  return pick;
}

fs::path WordLibraryState::CurrentScheduleFolder() const { return ScheduleFolder(m_programFolder, m_saveFolder); }

std::string WordLibraryState::HistoryName() const {
  std::string_view name = m_scheduleName;
  // Drops the suffix, so a.ini.abhs gives a.ini as the history name.
  if (name.ends_with(".abhs")) name.remove_suffix(5);
  return GbkToUtf8(name);
}

ScheduleLocation WordLibraryState::CurrentScheduleLocation() const {
  return ScheduleLocation(CurrentScheduleFolder(), m_scheduleName);
}

Status WordLibraryState::SaveAbhsTable() {
  // With schedule mode off nothing is written and Ok is returned.
  if (!m_picker.Modes().scheduleMode) return Status::Ok();
  return m_picker.Table().Save(CurrentScheduleLocation());
}

Status WordLibraryState::ClearAbhsTable() { return m_picker.Table().Clear(CurrentScheduleLocation()); }

DeleteOutcome WordLibraryState::DeleteCurrentWord() {
  const PickerModes& modes = m_picker.Modes();
  // Refused while schedule mode is on without sequential mode, with the reason shown to the user;
  // nothing is deleted.
  if (modes.scheduleMode && !modes.sequentialMode) {
    m_prompter.ShowMessage(kDeleteRefusedText, kConfirmCaption, Buttons::Ok, Icon::Warning);
    return DeleteOutcome::Refused;
  }
  const size_t index = CurrentLineIndex();
  if (index >= m_library.Size()) return DeleteOutcome::NothingToDelete;
  if (m_prompter.ShowMessage(kDeleteQuestion, kConfirmCaption, Buttons::YesNo, Icon::None) != Answer::Yes)
    return DeleteOutcome::Declined;
  m_library.DeleteLine(index);
  m_modified = true;
  // The lines after the deleted one move up by one; so does the next line in sequential order,
  // which would otherwise be skipped.
  const size_t position = m_picker.SequentialPosition();
  if (position > index) m_picker.SetSequentialPosition(position - 1);
  // Deleting from a small library must not leave it too small to build questions from.
  PadIfTooFew();
  return DeleteOutcome::Deleted;
}

LibrarySaveOutcome WordLibraryState::SaveEditedLibrary() {
  if (!m_modified) return LibrarySaveOutcome::NotModified;
  if (m_prompter.ShowMessage(kSaveQuestion, kSaveCaption, Buttons::YesNo, Icon::None) != Answer::Yes)
    return LibrarySaveOutcome::Declined;
  // Yes overwrites the library's own file and No writes a new numbered file. Cancel, or any other
  // answer, keeps the edits unsaved with m_modified still set.
  switch (m_prompter.ShowMessage(kSaveHowQuestion, kSaveCaption, Buttons::YesNoCancel, Icon::Warning)) {
    case Answer::Yes: {
      const fs::path file = LibraryPath();
      return WriteLibrary(file, "当前词库文件：" + file.string() + " 已经更新。", LibrarySaveOutcome::Replaced);
    }
    case Answer::No:
      return SaveAsNewLibrary();
    default:
      return LibrarySaveOutcome::Cancelled;
  }
}

LibrarySaveOutcome WordLibraryState::SaveAsNewLibrary() {
  // The data path without ".ini"; the built-in library's new files go into "Lib\".
  std::string base = "\\" + LibraryPathText();
  base.resize(base.size() >= 4 ? base.size() - 4 : 0);
  if (base.find("\\Lib\\") == std::string::npos) {
    if (size_t words = base.find("\\words"); words != std::string::npos) base.insert(words, "\\Lib");
  }
  // Removes the backslash added above before the path is resolved.
  base.erase(0, 1);
  for (int number = 1; number <= 1023; ++number) {
    const fs::path file = m_programFolder.Resolve(base + std::to_string(number) + ".ini");
    std::error_code error;
    // A name whose existence check fails counts as taken, so only a name found free is written.
    if (fs::exists(file, error) || error) continue;
    return WriteLibrary(file,
                        "改动后的词库已经保存为新文件：" + file.string() + " 当程序重新启动后会出现在可选择的词库列表内。",
                        LibrarySaveOutcome::SavedAsNew);
  }
  m_prompter.ShowMessage("词库没有保存：已经没有可用的新词库文件名（1 到 1023 都已存在）。", "错误", Buttons::Ok,
                         Icon::Error);
  return LibrarySaveOutcome::Failed;
}

LibrarySaveOutcome WordLibraryState::WriteLibrary(const fs::path& file, const std::string& doneMessage,
                                                  LibrarySaveOutcome outcome) {
  std::error_code error;
  // The folder error is not checked; only the write's Status decides the outcome.
  fs::create_directories(file.parent_path(), error);
  Status written = WriteLineList(file, m_library.Lines());
  if (!written) {
    m_prompter.ShowMessage("词库没有保存：" + written.message(), "错误", Buttons::Ok, Icon::Error);
    return LibrarySaveOutcome::Failed;
  }
  // Cleared only after a successful write, so a failed save leaves the edits marked as unsaved.
  m_modified = false;
  m_prompter.ShowMessage(doneMessage, kSavedCaption, Buttons::Ok, Icon::None);
  return outcome;
}

std::string WordLibraryState::DescribeCurrentLine() const {
  const size_t index = CurrentLineIndex();
  // The text counts from 1: index 0 reads 第1单词：. Past the end only this prefix is returned.
  std::string text = Utf8ToGbk("第") + std::to_string(index + 1) + Utf8ToGbk("单词：");
  if (index < m_library.Size()) text += m_library.Line(index);
  return text;
}

std::string WordLibraryState::LibraryPathText() const {
  // A file library is named relative to Lib\; any other kind gives the built-in words.ini.
  if (m_loadedKind == LibraryList::EntryKind::File) return "Lib\\" + m_loadedEntryText;
  return "words.ini";
}

fs::path WordLibraryState::LibraryPath() const { return m_programFolder.Resolve(LibraryPathText()); }

}  // namespace duvelin
