/*
 * Stores a word and its explanation as a "word=meaning" line in the new-word book below the
 * program folder. AddToNewWordBook asks the learner for the line and hands it to StoreNewWord.
 * StoreNewWord reads the existing book and finds the word's line, ignoring case. It asks before
 * replacing an explained entry, rewrites the whole book, and registers a newly made book in the
 * library list.
 */
#include "battle/new_word_book.h"

#include <filesystem>
#include <system_error>

#include "battle/gbk_match.h"
#include "common/gbk_text.h"
#include "common/line_list.h"

namespace duvelin {
namespace fs = std::filesystem;
namespace {

constexpr const char* kCaption = "请输入单词的解释  ";
constexpr const char* kPrompt = "在等于号后面输入单词解释           ";
constexpr const char* kOverwriteQuestion = "该单词已经存在生词本内。是否覆盖？";
constexpr const char* kAddedText = "该单词已经被添加到了生词本内。你可以在背单词时选择或者重新选择使用生词本";

// The first word line of `word` (letter case ignored), or the list's size.
size_t FindWordLine(const LineList& lines, std::string_view word) {
  // Only the text before the first "=" is compared, so a line without "=", such as the "[word]"
  // header, never matches.
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t equals = lines[i].find('=');
    if (equals != std::string::npos && GbkEqualsIgnoringCase(std::string_view(lines[i]).substr(0, equals), word))
      return i;
  }
  return lines.size();
}

}  // namespace

std::string_view NewWordBookPath() {
  static const std::string path = Utf8ToGbk("lib\\生词本.ini");
  return path;
}

NewWordOutcome AddToNewWordBook(const ProgramFolder& programFolder, Prompter& prompter, LibraryList& libraries,
                                std::string_view word, std::string_view suggestedMeaning) {
  if (word.empty()) return NewWordOutcome::NothingToAdd;

  // The prompter works in UTF-8, so the GBK word and meaning are converted for the suggested line,
  // and the answer is converted back to GBK.
  const auto typed = prompter.AskLine(kCaption, kPrompt, GbkToUtf8(word) + "=" + GbkToUtf8(suggestedMeaning));
  // A line ending in "=", e.g. "apple=", has no meaning typed and counts as nothing to add.
  if (!typed || typed->empty() || typed->back() == '=') return NewWordOutcome::NothingToAdd;
  return StoreNewWord(programFolder, prompter, libraries, word, Utf8ToGbk(*typed), NewWordNotice::Tell);
}

NewWordOutcome StoreNewWord(const ProgramFolder& programFolder, Prompter& prompter, LibraryList& libraries,
                            std::string_view word, std::string_view entry, NewWordNotice notice) {
  if (word.empty() || entry.empty() || entry.back() == '=') return NewWordOutcome::NothingToAdd;
  const std::string entered(entry);
  const fs::path file = programFolder.Resolve(NewWordBookPath());
  LineList lines;
  std::error_code error;
  if (fs::exists(file, error)) {
    auto read = ReadLineList(file);
    if (!read) {
      // An unreadable book must not be replaced by one holding only the new word.
      prompter.ShowMessage("生词本无法读取：" + read.message(), "错误", Prompter::Buttons::Ok, Prompter::Icon::Error);
      return NewWordOutcome::SaveFailed;
    }
    lines = std::move(read).value();
  }

  const size_t found = FindWordLine(lines, word);
  if (found < lines.size()) {
    const std::string_view explanation = std::string_view(lines[found]).substr(lines[found].find('=') + 1);
    // An existing line whose explanation is empty is replaced without asking.
    if (!explanation.empty() &&
        prompter.ShowMessage(kOverwriteQuestion, "提示", Prompter::Buttons::YesNo, Prompter::Icon::None) !=
            Prompter::Answer::Yes)
      return NewWordOutcome::KeptExisting;
  }

  const bool newBook = lines.empty();
  if (newBook) lines.push_back("[word]");
  NewWordOutcome outcome;
  // For a new book, found is 0 and lines now holds only "[word]", so found < size alone would
  // overwrite the header; the newBook check makes it append instead.
  if (found < lines.size() && !newBook) {
    lines[found] = entered;
    outcome = NewWordOutcome::Replaced;
  } else {
    lines.push_back(entered);
    outcome = NewWordOutcome::Added;
  }

  // The directory error is not checked here; whether the book was saved is decided by
  // WriteLineList's status.
  fs::create_directories(file.parent_path(), error);
  Status written = WriteLineList(file, lines);
  if (!written) {
    prompter.ShowMessage("生词本没有保存：" + written.message(), "错误", Prompter::Buttons::Ok, Prompter::Icon::Error);
    return NewWordOutcome::SaveFailed;
  }
  // Only a book just created is registered; AddFile returns the existing position when the list
  // already has the entry.
  if (newBook) libraries.AddFile(std::string(LibraryList::NewWordBookEntryText()));
  if (notice == NewWordNotice::Tell)
    prompter.ShowMessage(kAddedText, "生词本", Prompter::Buttons::Ok, Prompter::Icon::None);
  return outcome;
}

}  // namespace duvelin
