// Adding words from the reader to the new-word book lib\生词本.ini.
#include <gtest/gtest.h>

#include <filesystem>

#include "battle/fake_opener.h"
#include "battle/new_word_book.h"
#include "battle/word_library_state.h"
#include "common/gbk_text.h"
#include "common/line_list.h"
#include "support/fake_clock.h"
#include "support/fake_prompter.h"
#include "support/scripted_random.h"
#include "support/temp_folder.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;
using testing::FakePrompter;
using testing::TempFolder;
using Answer = Prompter::Answer;

// The book's path with a lowercase "lib", the folder name used when no library folder exists yet;
// the letter-case test shows an existing "Lib" is used instead.
constexpr const char* kBook = "lib/生词本.ini";
// The confirmation shown after a word is stored or replaced through the interactive path; the
// quiet store shows nothing on success.
constexpr const char* kAdded = "该单词已经被添加到了生词本内。你可以在背单词时选择或者重新选择使用生词本";
// The yes/no question, raised only when the word is already in the book with an explanation.
constexpr const char* kOverwrite = "该单词已经存在生词本内。是否覆盖？";

// Each test gets a fresh temporary program folder, a fake prompter whose scripted lines and
// answers are used up by the code under test, and a library list that adding a word may grow.
class NewWordBookTest : public ::testing::Test {
 protected:
  // Scripts the one line the input box will return, where nullopt stands for a cancelled box, and
  // passes the word in GBK because the book is compared and written in GBK bytes.
  NewWordOutcome Add(std::string_view utf8Word, std::optional<std::string> typed) {
    prompter.lines = {std::move(typed)};
    return AddToNewWordBook(programFolder, prompter, libraries, Utf8ToGbk(utf8Word));
  }
  // Reads the book back and turns each line into UTF-8, so the expectations can be written as
  // readable literals.
  LineList BookLines() {
    LineList lines;
    for (const auto& line : SplitLines(folder.Read(kBook))) lines.push_back(GbkToUtf8(line));
    return lines;
  }
  // Seeds an existing book in GBK with CRLF line ends, the same form the first test shows the add
  // writing.
  void WriteBook(const LineList& utf8Lines) {
    LineList lines;
    for (const auto& line : utf8Lines) lines.push_back(Utf8ToGbk(line));
    folder.Write(kBook, JoinLinesCrLf(lines));
  }

  TempFolder folder;
  // Built from folder.path(), so it depends on folder being declared above it: members are
  // initialised in declaration order.
  ProgramFolder programFolder{folder.path()};
  FakePrompter prompter;
  // With no book on disk the list holds two entries, as the nothing-to-add test shows; creating
  // the book adds a third.
  LibraryList libraries;
};

TEST_F(NewWordBookTest, TheFirstWordCreatesTheBookAndMakesItSelectableAtOnce) {
  testing::FakeClock clock;
  testing::ScriptedRandom random;
  testing::FakeOpener opener;
  FakePrompter statePrompter;
  // The state gets its own prompter, so its prompts cannot use up the line scripted for the add.
  WordLibraryState state(programFolder, statePrompter, clock, random, opener);
  state.FillLibraryList();
  prompter.lines = {"apple=n. 苹果"};
  EXPECT_EQ(AddToNewWordBook(programFolder, prompter, state.List(), Utf8ToGbk("apple")), NewWordOutcome::Added);

  ASSERT_EQ(prompter.asked.size(), 1u);
  // The input box is pre-filled with the word and "=", so the user types only the explanation.
  EXPECT_EQ(prompter.asked[0], "请输入单词的解释  |在等于号后面输入单词解释           |apple=");
  // A new book starts with the "[word]" header, and each line ends in CRLF, including the last.
  EXPECT_EQ(folder.Read(kBook), "[word]\r\napple=n. " + Utf8ToGbk("苹果") + "\r\n");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, kAdded);
  EXPECT_EQ(prompter.shown[0].caption, "生词本");

  // The book's entry is inserted at index 1, ahead of the action entry, in the list the state
  // already holds, so it can be selected without refilling the list.
  ASSERT_EQ(state.List().Count(), 3);
  EXPECT_EQ(state.List().At(1).text, LibraryList::NewWordBookEntryText());
  EXPECT_EQ(state.List().At(2).kind, LibraryList::EntryKind::Action);
  EXPECT_EQ(state.SelectLibrary(1), SelectOutcome::Loaded);
  // The schedule name is the book's file name with ".abhs" added.
  EXPECT_EQ(state.ScheduleName(), Utf8ToGbk("生词本.ini.abhs"));
  EXPECT_EQ(state.Library().Line(1), Utf8ToGbk("apple=n. 苹果"));
}

TEST_F(NewWordBookTest, LaterWordsAreAppendedAndTheEntryIsNotAddedTwice) {
  EXPECT_EQ(Add("apple", "apple=苹果"), NewWordOutcome::Added);
  EXPECT_EQ(Add("pear", "pear=梨"), NewWordOutcome::Added);
  EXPECT_EQ(BookLines(), (LineList{"[word]", "apple=苹果", "pear=梨"}));
  // Only the first add created the book, so the list grows once, from two entries to three.
  EXPECT_EQ(libraries.Count(), 3);
}

TEST_F(NewWordBookTest, AnExplainedWordIsOverwrittenOnlyOnYes) {
  // "Apple" with a capital letter: the look-up matches "apple" whatever the letter case.
  WriteBook({"[word]", "Apple=苹果", "pear=梨"});
  const std::string before = folder.Read(kBook);

  prompter.answers = {Answer::No};
  // Answering No leaves the file byte for byte as it was.
  EXPECT_EQ(Add("apple", "apple=n. 苹果"), NewWordOutcome::KeptExisting);
  EXPECT_EQ(prompter.shown.at(0).text, kOverwrite);
  EXPECT_EQ(prompter.shown.at(0).caption, "提示");
  EXPECT_EQ(prompter.shown.at(0).buttons, Prompter::Buttons::YesNo);
  EXPECT_EQ(folder.Read(kBook), before);

  prompter.shown.clear();
  prompter.answers = {Answer::Yes};
  EXPECT_EQ(Add("apple", "apple=n. 苹果"), NewWordOutcome::Replaced);
  EXPECT_EQ(BookLines(), (LineList{"[word]", "apple=n. 苹果", "pear=梨"}));
  EXPECT_EQ(prompter.shown.back().text, kAdded);
  // Replacing a line creates no book, so the list keeps its two default entries.
  EXPECT_EQ(libraries.Count(), 2);  // not a new book
}

TEST_F(NewWordBookTest, TheLookUpUsesTheViewsWordAndTheTypedTextIsStored) {
  WriteBook({"[word]", "run=跑", "walk="});
  prompter.answers = {Answer::Yes};
  // The view's word "run" finds the old line, while the whole typed line, with a different word,
  // replaces it in the same position.
  EXPECT_EQ(Add("run", "running=跑步"), NewWordOutcome::Replaced);
  // An entry without explanation is replaced without a question.
  EXPECT_EQ(Add("walk", "walk=走"), NewWordOutcome::Replaced);
  // The explained "run" raised a question; the empty "walk=" did not. Both added a confirmation.
  EXPECT_EQ(prompter.shown.size(), 3u);  // one question, two confirmations
  EXPECT_EQ(BookLines(), (LineList{"[word]", "running=跑步", "walk=走"}));
  // A typed line without "=" is stored as typed.
  EXPECT_EQ(Add("jump", "jump 跳"), NewWordOutcome::Added);
  // The book keeps the typed line unchanged, even without an "=".
  EXPECT_EQ(BookLines().back(), "jump 跳");
}

TEST_F(NewWordBookTest, NothingToAddShowsNothingAndWritesNothing) {
  struct Case {
    const char* word;
    std::optional<std::string> typed;
  };
  // An empty word, a cancelled box, empty text, an empty explanation and "apple=x=" each end as
  // NothingToAdd.
  const Case cases[] = {{"", "x=y"}, {"apple", std::nullopt}, {"apple", ""}, {"apple", "apple="}, {"apple", "apple=x="}};
  for (const auto& c : cases) {
    EXPECT_EQ(Add(c.word, c.typed), NewWordOutcome::NothingToAdd) << c.word << "|" << c.typed.value_or("(cancel)");
  }
  EXPECT_TRUE(prompter.shown.empty());
  // No "lib" folder appears, so the folder is created only when a word is actually stored.
  EXPECT_FALSE(fs::exists(folder.path() / "lib"));
  EXPECT_EQ(libraries.Count(), 2);
}

TEST_F(NewWordBookTest, AnExistingLibFolderIsUsedWhateverItsLetterCase) {
  // A folder that differs from "lib" only in letter case; on a case-sensitive file system, a
  // second folder would otherwise appear beside it.
  fs::create_directories(folder.path() / "Lib");
  EXPECT_EQ(Add("apple", "apple=苹果"), NewWordOutcome::Added);
  EXPECT_TRUE(fs::exists(folder.path() / "Lib" / "生词本.ini"));
  EXPECT_FALSE(fs::exists(folder.path() / "lib"));
}

// F9 offers the dictionary's meaning after "="; the popup's button stores it at once, asking
// only before it overwrites an explained word, and tells nothing itself.
TEST_F(NewWordBookTest, TheDictionarysMeaningIsOfferedOrStoredAtOnce) {
  prompter.lines = {"went=(go) vi. 去"};
  // The dictionary's meaning is passed in GBK and offered after "went=" in the box; what the box
  // returns is what gets stored.
  EXPECT_EQ(AddToNewWordBook(programFolder, prompter, libraries, "went", Utf8ToGbk("(go) vi. 去")),
            NewWordOutcome::Added);
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0], "请输入单词的解释  |在等于号后面输入单词解释           |went=(go) vi. 去");

  prompter.shown.clear();
  // The quiet store writes the given line without an input box and shows no confirmation.
  EXPECT_EQ(StoreNewWord(programFolder, prompter, libraries, "pear", Utf8ToGbk("pear=n. 梨"), NewWordNotice::Quiet),
            NewWordOutcome::Added);
  EXPECT_TRUE(prompter.shown.empty());
  prompter.answers = {Answer::No};
  // "PEAR" matches the stored "pear", and the overwrite question is still asked in quiet mode.
  EXPECT_EQ(StoreNewWord(programFolder, prompter, libraries, "PEAR", Utf8ToGbk("pear=n. 梨子"), NewWordNotice::Quiet),
            NewWordOutcome::KeptExisting);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, kOverwrite);
  prompter.answers = {Answer::Yes};
  EXPECT_EQ(StoreNewWord(programFolder, prompter, libraries, "pear", Utf8ToGbk("pear=n. 梨子"), NewWordNotice::Quiet),
            NewWordOutcome::Replaced);
  // The replaced line keeps its place after "went".
  EXPECT_EQ(BookLines(), (LineList{"[word]", "went=(go) vi. 去", "pear=n. 梨子"}));
  // A line with nothing after "=" stores nothing.
  EXPECT_EQ(StoreNewWord(programFolder, prompter, libraries, "plum", "plum=", NewWordNotice::Quiet),
            NewWordOutcome::NothingToAdd);
}

}  // namespace
}  // namespace duvelin
