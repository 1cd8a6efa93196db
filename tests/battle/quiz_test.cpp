// Quiz questions: distractor markers and the sequential neighbours, fill-in letters, the
// no-typing rule, the typing match, the paid hint, the in-page HTML byte for byte, and the
// bookkeeping of answers in the review schedule and the repeat queue.
#include <gtest/gtest.h>

#include <set>

#include "battle/fake_opener.h"
#include "battle/pop_save_record.h"
#include "battle/quiz.h"
#include "battle/quiz_question.h"
#include "battle/word_library_state.h"
#include "common/gbk_text.h"
#include "support/fake_clock.h"
#include "support/fake_prompter.h"
#include "support/scripted_random.h"
#include "support/temp_folder.h"

namespace duvelin {
namespace {

using testing::FakeClock;
using testing::FakeOpener;
using testing::FakePrompter;
using testing::ScriptedRandom;
using testing::TempFolder;

// Libraries hold GBK text, so expected library strings are converted from the UTF-8 literals here.
std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

// Lines "w<i>=m<i>" for i below `count`, with `extra` appended to line `marked`'s meaning.
WordLibrary NumberedLibrary(size_t count, size_t marked = 0, std::string_view extra = {}) {
  // For example, NumberedLibrary(3, 1, ";+1") gives w0=m0, w1=m1;+1 and w2=m2; with the default
  // empty extra every line is plain.
  LineList lines;
  for (size_t i = 0; i < count; ++i)
    lines.push_back("w" + std::to_string(i) + "=m" + std::to_string(i) + (i == marked ? std::string(extra) : ""));
  return WordLibrary(lines);
}

// The meanings of the two wrong choices, in slot order.
std::vector<std::string> WrongMeanings(const QuizQuestion& question) {
  // correctSlot is one of 0 to 2, so exactly two meanings come back, in the order the choices show
  // them.
  std::vector<std::string> wrong;
  for (int slot = 0; slot < 3; ++slot)
    if (slot != question.correctSlot) wrong.push_back(question.choices[static_cast<size_t>(slot)]);
  return wrong;
}

TEST(QuizQuestionTest, MarkersOfferTheirLinesAndAreCutFromTheMeaning) {
  const WordLibrary library = NumberedLibrary(8, 3, ";+2;-1");
  SeededRandom random(5);
  // Settings {false, true} keep forward learning and rule out fill-in questions, so all three
  // choices are meanings.
  const QuizQuestion question = BuildQuizQuestion(library, 3, {false, true}, std::nullopt, random);
  EXPECT_EQ(question.text, "w3");
  EXPECT_EQ(question.offsets, (std::array<int, 2>{2, -1}));
  EXPECT_EQ(question.CorrectChoice(), "m3");
  EXPECT_EQ(WrongMeanings(question), (std::vector<std::string>{"m5", "m2"}));

  // The same markers after the first ";-": d falls back to the first ";-" and equals c, so the
  // second offset is random.
  EXPECT_EQ(DistractorOffsets("w=m;-3"), (std::array<int, 2>{-3, 0}));
  // Two ";+" markers give both offsets in their order.
  EXPECT_EQ(DistractorOffsets("w=m;+1;+4"), (std::array<int, 2>{1, 4}));
  // A marker without a number gives no offset, leaving both at 0.
  EXPECT_EQ(DistractorOffsets("w=m;+x"), (std::array<int, 2>{0, 0}));
  // An offset leading outside the library falls back to a random line.
  const QuizQuestion outside =
      BuildQuizQuestion(NumberedLibrary(4, 3, ";+5;-9"), 3, {false, true}, std::nullopt, random);
  for (const std::string& wrong : WrongMeanings(outside)) EXPECT_NE(wrong, "m3");
}

TEST(QuizQuestionTest, SequentialModeOffersTheNeighboursOfEachGroupOfThree) {
  const WordLibrary library = NumberedLibrary(9);
  struct Case {
    size_t line;
    std::vector<std::string> wrong;
  };
  for (const Case& c : {Case{0, {"m1", "m2"}}, Case{1, {"m0", "m2"}}, Case{2, {"m1", "m0"}}, Case{3, {"m4", "m5"}}}) {
    SeededRandom random(c.line);
    const QuizQuestion question = BuildQuizQuestion(library, c.line, {false, true}, int64_t(c.line), random);
    EXPECT_EQ(WrongMeanings(question), c.wrong) << "line " << c.line;
  }
  // The last line wrapped the position to 0: random neighbours, never the line itself.
  ScriptedRandom random;
  random.values = {0, 2, 5};
  // The scripted draws decide which lines are used; with no markers in this library both offsets
  // stay 0, and the wrong meanings come out as m2 and m5.
  const QuizQuestion last = BuildQuizQuestion(library, 8, {false, true}, int64_t{-1}, random);
  EXPECT_EQ(last.offsets, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(WrongMeanings(last), (std::vector<std::string>{"m2", "m5"}));
}

TEST(QuizQuestionTest, FillInChoicesBeginWithThreeDifferentLetters) {
  // Default settings allow fill-in questions, and all three words begin with different letters, so
  // a full set of three distinct first letters is possible.
  const WordLibrary library(LineList{"Apple=n. 苹果", "banana=n. 香蕉", "cherry=n. 樱桃"});
  int fillIns = 0;
  for (uint64_t seed = 0; seed < 200; ++seed) {
    SeededRandom random(seed);
    const QuizQuestion question = BuildQuizQuestion(library, seed % 3, {}, std::nullopt, random);
    // blankPosition 0 means no fill-in; otherwise it is one past the index of the blanked letter
    // in the word.
    if (question.blankPosition == 0) continue;
    ++fillIns;
    EXPECT_TRUE(question.noTyping);
    const char blanked = question.text[static_cast<size_t>(question.blankPosition - 1)];
    EXPECT_EQ(question.display[static_cast<size_t>(question.blankPosition - 1)], '_');
    EXPECT_EQ(question.CorrectChoice().front(), blanked);
    std::set<char> firsts;
    for (const std::string& choice : question.choices) {
      // First letters are compared in lower case, so "Apple" counts as the letter a.
      firsts.insert(static_cast<char>(std::tolower(static_cast<unsigned char>(choice.front()))));
      EXPECT_NE(choice.find(kFillInMark), std::string::npos);
    }
    EXPECT_EQ(firsts.size(), 3u) << question.display;
  }
  // Over 200 seeds, about 50 fill-in questions are expected; 20 is a loose lower bound.
  EXPECT_GT(fillIns, 20);  // about one in four

  // Never for a Chinese question, in reverse learning, or with not_tiankong.
  for (uint64_t seed = 0; seed < 40; ++seed) {
    SeededRandom random(seed);
    EXPECT_EQ(BuildQuizQuestion(library, 0, {true, false}, std::nullopt, random).blankPosition, 0);
    EXPECT_EQ(BuildQuizQuestion(library, 0, {false, true}, std::nullopt, random).blankPosition, 0);
    // A word in Chinese, stored as GBK, never has a letter blanked.
    const WordLibrary chinese(LineList{Gbk("苹果=apple"), "b=c", "d=e"});
    EXPECT_EQ(BuildQuizQuestion(chinese, 0, {}, std::nullopt, random).blankPosition, 0);
  }
}

TEST(QuizQuestionTest, ReverseLearningAsksTheMeaningAndALineWithoutEqualsSignSaysSo) {
  SeededRandom random(1);
  // Index 3 has no "=", so its question is a message naming 3 as the line, and the whole line
  // becomes the right choice.
  const WordLibrary library(LineList{Gbk("one=n. 一"), Gbk("two=n. 二"), Gbk("three=n. 三"), "broken line"});
  const QuizQuestion reverse = BuildQuizQuestion(library, 1, {true, false}, std::nullopt, random);
  // In reverse learning the meaning is the question and the word is the right choice.
  EXPECT_EQ(reverse.text, Gbk("n. 二"));
  EXPECT_EQ(reverse.CorrectChoice(), "two");
  const QuizQuestion broken = BuildQuizQuestion(library, 3, {false, true}, std::nullopt, random);
  EXPECT_EQ(broken.text, Gbk("第3行缺=符号"));
  EXPECT_EQ(broken.CorrectChoice(), "broken line");
}

TEST(QuizQuestionTest, WordsTooLongOrTooShortAreNeverTyped) {
  struct Case {
    const char* word;
    size_t librarySize;
    bool noTyping;
  };
  // The shortest word that may be typed grows with the library: 4 letters below 2000 lines, 5 from
  // 2000, 6 from 5000; a word of 15 letters or more is never typed, while 14 is still fine at 100
  // lines.
  for (const Case& c : {Case{"abcdefghijklmno", 100, true}, Case{"abcdefghijklmn", 100, false}, Case{"cat", 1999, true},
                        Case{"bird", 1999, false}, Case{"bird", 2000, true}, Case{"horse", 4999, false},
                        Case{"horse", 5000, true}, Case{"zebras", 5000, false}})
    EXPECT_EQ(MustNotBeTyped(c.word, c.librarySize), c.noTyping) << c.word << " in " << c.librarySize;
}

TEST(QuizQuestionTest, TypedTextMatchesTheWordOrALongEnoughPartOfTheMeaning) {
  const std::string meaning = "a long sentence that is the meaning of it";
  struct Case {
    std::string typed;
    bool matches;
  };
  // Case and surrounding blanks are ignored; the word must match whole ("hell" fails), while a
  // piece of the meaning matches once it is at least 20 characters long: "a long sentence that"
  // has 20, "a long sentence tha" only 19.
  for (const Case& c : {Case{"HELLO", true}, Case{"  hello ", true}, Case{"hell", false},
                        Case{"a long sentence that", true}, Case{"a long sentence tha", false},
                        Case{"sentence that is the meaning", true}, Case{Gbk("你好你好你好你好你好你好"), false},
                        Case{"", false}})
    EXPECT_EQ(TypedTextMatches(c.typed, "hello", meaning), c.matches) << c.typed;
  // The whole meaning matches as well.
  EXPECT_TRUE(TypedTextMatches(meaning, "hello", meaning));
}

// An empty status differs from no status: tick 1 sets an empty lower bar, tick 15 shows the hover
// hint, and tick 20 leaves the bar alone.
TEST(QuizQuestionTest, ThePaidHintNeverTakesMoneyForAWrongBar) {
  EXPECT_EQ(PaidHintAt(1, false, 0).lowerStatus, "");
  EXPECT_EQ(PaidHintAt(15, true, 0).lowerStatus, Gbk("鼠标答案上停留5秒可显示提示"));
  EXPECT_FALSE(PaidHintAt(20, true, 0).lowerStatus);
  // From tick 50 the hint is paid for only when the answer under the mouse is right and the money
  // suffices; a wrong answer is refused even with 100.
  const HintStep poorRight = PaidHintAt(50, true, 0);
  EXPECT_EQ(poorRight.lowerStatus, Gbk("您钱不够。不能显示答案"));
  EXPECT_FALSE(poorRight.paid);
  const HintStep richWrong = PaidHintAt(50, false, 100);
  EXPECT_EQ(richWrong.lowerStatus, Gbk("鼠标下答案不正确。"));
  EXPECT_FALSE(richWrong.paid);
  EXPECT_TRUE(PaidHintAt(50, true, 60).paid);
}

TEST(QuizQuestionTest, TheTypingFlashShowsTheAnswerAndThenTheWordAgain) {
  // Tick -100 shows the correct answer, tick -94 brings the word back, and the ticks between
  // change nothing.
  EXPECT_EQ(TypingFlashAt(-100, true).word, TypingFlashStep::Word::Correct);
  EXPECT_EQ(TypingFlashAt(-94, true).word, TypingFlashStep::Word::Display);
  EXPECT_EQ(TypingFlashAt(-97, true).word, TypingFlashStep::Word::Unchanged);
  EXPECT_EQ(TypingFlashAt(-80, false).word, TypingFlashStep::Word::Unchanged);
  // Tick -50 restores the word and asks for English in the third bar.
  const TypingFlashStep end = TypingFlashAt(-50, false);
  EXPECT_EQ(end.word, TypingFlashStep::Word::Display);
  EXPECT_EQ(end.bar3, Gbk("输入英文"));
}

// Ten-line library word0=m0 to word9=m9 in words.ini, with a fixed clock and random seed, so the
// schedule and the question order repeat on every run.
class QuizTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed time makes the stage entry written below a fixed number of days overdue.
    clock.now = {2024, 3, 1, 10, 0, 0, 0};
    LineList lines;
    for (size_t i = 0; i < 10; ++i) lines.push_back("word" + std::to_string(i) + "=m" + std::to_string(i));
    folder.Write("words.ini", JoinLinesCrLf(lines));
  }
  // Modes are schedule on or off and the repeat gap: 1 repeats a missed word at once, 0 never
  // queues it.
  void Open(bool schedule, int repeatSetting) {
    state.SetModes({schedule, false, repeatSetting});
    state.ResetRepeatQueue();
    state.FillLibraryList();
    state.SelectLibraryAtStart(0);
    quiz.SetCounters(&record);
    quiz.SetSettings({false, true});
  }

  TempFolder folder;
  FakePrompter prompter;
  FakeClock clock;
  SeededRandom random{7};
  FakeOpener opener;
  // Members are built in declaration order, so state must stay below the folder, prompter, clock,
  // random and opener it is given, and quiz below state.
  WordLibraryState state{ProgramFolder(folder.path()), prompter, clock, random, opener};
  TPopSaveRecord record;
  Quiz quiz{state, random};
};

TEST_F(QuizTest, AnswersReachTheScheduleTheRepeatQueueAndTheStatistics) {
  // Line 3 is long due in stage 4.
  folder.Write("save/4words.ini.abhs", "706805760,3\r\n");
  Open(true, 1);  // repeat at once
  ASSERT_EQ(quiz.Build().line, 3u);
  EXPECT_EQ(quiz.Answer(quiz.Question().correctSlot, QuizForm::Window), AnswerVerdict::Right);
  EXPECT_EQ(quiz.Answer(quiz.Question().correctSlot, QuizForm::Window), AnswerVerdict::Right);  // still open
  // The in-memory schedule reaches the stage files only when it is saved.
  ASSERT_TRUE(state.SaveAbhsTable().ok());
  // Served from stage 4, it moved on to stage 5 whatever the answer (an emptied stage keeps its
  // file as it was).
  EXPECT_NE(folder.Read("save/5words.ini.abhs").find(",3"), std::string::npos);

  // A right answer to a word that was not due starts it in stage 1.
  const size_t fresh = quiz.Build().line;
  quiz.Answer(quiz.Question().correctSlot, QuizForm::Window);
  // A new stage entry is appended, so the last entry carries the fresh line's number.
  const auto& stage1 = state.Picker().Table().StageEntries(1);
  ASSERT_FALSE(stage1.empty());
  EXPECT_TRUE(stage1.back().ends_with("," + std::to_string(fresh)));

  // A wrong one closes the question, counts, and comes back as the next question.
  const size_t missed = quiz.Build().line;
  // Adding 1 modulo 3 always gives a slot other than the right one.
  const int wrong = (quiz.Question().correctSlot + 1) % 3;
  EXPECT_EQ(quiz.Answer(wrong, QuizForm::Window), AnswerVerdict::Wrong);
  // correctSlot -1 marks a closed question, so any further answer gets NoQuestion until Build runs
  // again.
  EXPECT_EQ(quiz.Question().correctSlot, -1);
  EXPECT_EQ(quiz.Answer(0, QuizForm::Window), AnswerVerdict::NoQuestion);
  // With repeat setting 1, the missed line comes straight back.
  EXPECT_EQ(quiz.Build().line, missed);
  EXPECT_EQ(record.Get(TPopSaveRecord::kRightClicks), 3);
  EXPECT_EQ(record.Get(TPopSaveRecord::kWrongClicks), 1);
}

TEST_F(QuizTest, WithoutARepeatGapAWrongWordIsNotQueued) {
  // No schedule and no repeat gap.
  Open(false, 0);
  const size_t missed = quiz.Build().line;
  quiz.Answer((quiz.Question().correctSlot + 1) % 3, QuizForm::Window);
  EXPECT_EQ(state.Picker().Queue().QueuedCount(), 0u);
  (void)missed;
}

TEST_F(QuizTest, TheInPageFormAsksUntilTheLastRightAnswerThenRunsTheRest) {
  Open(false, 0);
  std::vector<std::string> spoken;
  int over = 0;
  quiz.SetInPageActions([&spoken](const std::string& text) { spoken.push_back(text); }, [&over] { ++over; });
  // The argument is the number of questions still to come after this one; it shows in the
  // top-right cell, and the question text is spoken once on start.
  const std::string first = quiz.StartInPage(1);
  const QuizQuestion question = quiz.Question();
  // The expected page is built from the question itself, so the check does not depend on which
  // line the random source picked.
  std::string expected =
      "<table align=center style=\"font-size:28pt;\"><tr><td align=right><font size=3>1</font></td></tr>"
      "<tr><td><a href=\"game_spk_string('" + question.text + "')\" title=\"" + Gbk("再次朗读") +
      "\" style=\"color:#000000;text-decoration:none\">" + question.display + "</a></td></tr>";
  for (int slot = 0; slot < 3; ++slot)
    expected += "<tr><td><a href=\"game_asw_html_in_pop(" + std::to_string(slot) + ")\">" +
                question.choices[static_cast<size_t>(slot)] + "</a></td></tr>";
  EXPECT_EQ(first, expected + "</table>");
  EXPECT_EQ(spoken, std::vector<std::string>{question.text});

  // Wrong: the message with the right answer, and the question stays open below it.
  const std::string wrong = quiz.AnswerInPage((question.correctSlot + 1) % 3);
  EXPECT_TRUE(wrong.starts_with("<table align=center style=\"font-size:28pt;\"><tr><td align=right><font size=3>1</font>"
                                "</td></tr>" + Gbk("<tr><td>答案错误</td></tr><tr><td>") + question.text +
                                Gbk(" 正确答案是：") + question.CorrectChoice() + "</td></tr>"))
      << wrong;
  // The three choice links stay on the page under the message.
  EXPECT_NE(wrong.find("game_asw_html_in_pop(2)"), std::string::npos);
  EXPECT_EQ(over, 0);

  // Right with one to come: the next question; right again: pass, and the rest runs once.
  EXPECT_NE(quiz.AnswerInPage(question.correctSlot).find("game_asw_html_in_pop(0)"), std::string::npos);
  // After the second right answer none remain, and two are counted done.
  EXPECT_EQ(quiz.Remaining(), 0);
  EXPECT_EQ(quiz.DoneCount(), 2);
  const std::string pass = quiz.AnswerInPage(quiz.Question().correctSlot);
  // The final page shows 0 remaining and "pass!", with no choice links.
  EXPECT_EQ(pass, "<table align=center style=\"font-size:28pt;\"><tr><td align=right><font size=3>0</font></td></tr>"
                  "<tr><td>pass!</td></tr></table>");
  EXPECT_EQ(over, 1);
  // An answer after the pass page does not run the ending action again.
  quiz.AnswerInPage(0);
  EXPECT_EQ(over, 1);
}

}  // namespace
}  // namespace duvelin
