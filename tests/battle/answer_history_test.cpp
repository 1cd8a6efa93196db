// The answer history: the rows a quiz writes (how it was asked, the stages before and after,
// the time taken), the day counts, the most missed words and the study streak, a damaged file
// set aside for a new one, and a writer killed in the middle of 1,000 answers leaving every
// committed answer readable.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "battle/answer_history.h"
#include "battle/answer_history_store.h"
#include "battle/fake_opener.h"
#include "battle/quiz.h"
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
using testing::TempFolder;

// Fills only the time, library, word, right and way fields; every other field keeps its default.
// The default library puts rows in the same library.
AnswerRecord Answer(std::string time, std::string word, bool right, std::string library = "四级词汇.ini") {
  AnswerRecord record;
  record.time = std::move(time);
  record.library = std::move(library);
  record.word = std::move(word);
  record.right = right;
  record.way = "battle 1";
  return record;
}

TEST(AnswerHistoryTest, DaysMissedWordsAndStreak) {
  TempFolder folder;
  auto history = AnswerHistory::Open(folder.path() / "dat" / "answers.sqlite");
  ASSERT_TRUE(history.ok()) << history.message();
  AnswerHistory& h = **history;
  // Five rows are in 四级词汇.ini; the words.ini row must not appear in per-library results.
  const AnswerRecord rows[] = {
      Answer("2024-03-01 09:00:00", "abandon", false), Answer("2024-03-01 09:00:10", "abandon", true),
      Answer("2024-03-02 20:00:00", "ability", false), Answer("2024-03-02 20:01:00", "abandon", false),
      Answer("2024-03-03 07:00:00", "able", true),     Answer("2024-03-03 07:00:05", "x", false, "words.ini"),
  };
  for (const AnswerRecord& row : rows) ASSERT_TRUE(h.Record(row).ok());
  EXPECT_EQ(h.RowCount(), 6);
  // From 2024-03-02 on: that day has two wrong answers and 03-03 has one right one. 03-01 lies
  // before the start day, and days come in ascending order.
  const std::vector<DayCount> days = h.AnswersPerDay("四级词汇.ini", "2024-03-02");
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].day, "2024-03-02");
  EXPECT_EQ(days[0].answers, 2);
  EXPECT_EQ(days[0].right, 0);
  EXPECT_EQ(days[1].answers, 1);
  EXPECT_EQ(days[1].right, 1);
  // abandon was missed on 03-01 and 03-02, so it ranks first with 2. ability was missed once, able
  // never, and x is in another library, which leaves 2 entries.
  const std::vector<MissedWord> missed = h.MostMissed("四级词汇.ini", 10);
  ASSERT_EQ(missed.size(), 2u);
  EXPECT_EQ(missed[0].word, "abandon");
  EXPECT_EQ(missed[0].misses, 2);
  struct Streak {
    const char* today;
    int days;
  };
  // As expected here, a streak counts consecutive answer days back from today, or from yesterday
  // when today is empty: 03-03 and 03-04 give 3, 03-05 gives 0 after a missed day, and 03-02
  // ignores later rows and gives 2.
  for (const Streak& s : {Streak{"2024-03-03", 3}, Streak{"2024-03-04", 3}, Streak{"2024-03-05", 0}, Streak{"2024-03-02", 2}})
    EXPECT_EQ(h.StudyStreak(s.today), s.days) << s.today;
}

TEST(AnswerHistoryTest, TheQuizRecordsHowEachAnswerWentAndItsStages) {
  TempFolder folder;
  LineList lines;
  for (size_t i = 0; i < 10; ++i) lines.push_back("word" + std::to_string(i) + "=m" + std::to_string(i));
  folder.Write("words.ini", JoinLinesCrLf(lines));
  folder.Write("save/4words.ini.abhs", "706805760,3\r\n");  // line 3 long due in stage 4
  FakePrompter prompter;
  FakeClock clock;
  clock.now = {2024, 3, 1, 10, 0, 0, 0};
  SeededRandom random{7};
  FakeOpener opener;
  WordLibraryState state{ProgramFolder(folder.path()), prompter, clock, random, opener};
  state.SetModes({true, false, 1});
  state.ResetRepeatQueue();
  state.FillLibraryList();
  state.SelectLibraryAtStart(0);
  AnswerHistoryStore store(folder.path() / "dat" / "answers.sqlite", {});
  Quiz quiz{state, random};
  quiz.SetSettings({false, true});
  quiz.SetHistory(&store, &clock);
  quiz.Way() = AnswerWay{"battle 2"};

  ASSERT_EQ(quiz.Build().line, 3u);
  // tick moves only the timer behind answerMs. The recorded time stays at clock.now, as the
  // expectation below shows.
  clock.tick += 1500;
  quiz.Answer(quiz.Question().correctSlot, QuizForm::Window);
  // The second question is a fresh word, so its stage stays 0 before and after the wrong answer.
  const size_t fresh = quiz.Build().line;
  quiz.Way().typing = true;
  clock.tick += 700;
  // With three slots, (correctSlot + 1) % 3 is always a different slot, so this answer is always
  // wrong.
  quiz.Answer((quiz.Question().correctSlot + 1) % 3, QuizForm::Window);

  const std::vector<AnswerRecord> rows = store.Get()->Rows("words.ini");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].word, "word3");
  EXPECT_TRUE(rows[0].right);
  EXPECT_EQ(rows[0].stageBefore, 4);
  EXPECT_EQ(rows[0].stageAfter, 5);
  EXPECT_EQ(rows[0].answerMs, 1500);
  EXPECT_EQ(rows[0].way, "battle 2");
  EXPECT_EQ(rows[0].time, "2024-03-01 10:00:00");
  EXPECT_EQ(rows[1].line, static_cast<int64_t>(fresh));
  EXPECT_FALSE(rows[1].right);
  EXPECT_TRUE(rows[1].typing);
  EXPECT_EQ(rows[1].stageBefore, 0);
  EXPECT_EQ(rows[1].stageAfter, 0);
  EXPECT_EQ(rows[1].answerMs, 700);
  EXPECT_EQ(quiz.SessionAnswers().size(), 2u);
}

TEST(AnswerHistoryTest, ADamagedFileIsSetAsideAndTheStoreTellsOnce) {
  TempFolder folder;
  // 4096 bytes of 'x' is not a SQLite database.
  folder.Write("dat/answers.sqlite", std::string(4096, 'x'));
  std::vector<std::string> told;
  AnswerHistoryStore store(folder.path() / "dat" / "answers.sqlite", [&](const std::string& m) { told.push_back(m); });
  // The expectations below require this Record to detect the damage, rename the file with a
  // damaged- suffix, and write the row to a new file.
  store.Record(Answer("2024-03-01 09:00:00", "a", true));
  ASSERT_NE(store.Get(), nullptr);
  EXPECT_EQ(store.Get()->RowCount(), 1);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("已损坏"), std::string::npos);
  int setAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "dat"))
    setAside += entry.path().filename().string().starts_with("answers.sqlite.damaged-");
  EXPECT_EQ(setAside, 1);

  // A folder that cannot hold the file: learning goes on, told once.
  folder.Write("blocked", "a file where the folder should be");
  std::vector<std::string> toldAgain;
  AnswerHistoryStore nowhere(folder.path() / "blocked" / "answers.sqlite", [&](const std::string& m) { toldAgain.push_back(m); });
  nowhere.Record(Answer("2024-03-01 09:00:00", "a", true));
  // Two failed records still produce only one message.
  nowhere.Record(Answer("2024-03-01 09:00:01", "b", true));
  EXPECT_EQ(nowhere.Get(), nullptr);
  EXPECT_EQ(toldAgain.size(), 1u);
}

TEST(AnswerHistoryTest, AKilledWriterLeavesEveryCommittedAnswer) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "answers.sqlite";
  // The child sends the running committed count through the pipe after each successful Record.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(pipeEnds[0]);
    auto history = AnswerHistory::Open(file);
    // Distinct exit codes tell an open failure, a record failure and a pipe failure apart.
    if (!history.ok()) _exit(1);
    for (int i = 0; i < 1000; ++i) {
      if (!(*history)->Record(Answer("2024-03-01 09:00:00", "w" + std::to_string(i), i % 2 == 0)).ok()) _exit(2);
      const int committed = i + 1;
      if (write(pipeEnds[1], &committed, sizeof committed) != sizeof committed) _exit(3);
    }
    _exit(0);
  }
  close(pipeEnds[1]);
  int committed = 0;
  int value = 0;
  while (committed < 200 && read(pipeEnds[0], &value, sizeof value) == sizeof value) committed = value;
  kill(writer, SIGKILL);
  while (read(pipeEnds[0], &value, sizeof value) == sizeof value) committed = value;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(writer, &status, 0);
  ASSERT_GE(committed, 200);

  std::filesystem::path setAside;
  auto reopened = AnswerHistory::Open(file, &setAside);
  ASSERT_TRUE(reopened.ok());
  // An empty setAside means the reopened file was not judged damaged.
  EXPECT_TRUE(setAside.empty());
  // At least every reported answer survives. More rows are allowed, because a commit may land
  // before its count is written.
  EXPECT_GE((*reopened)->RowCount(), committed);
  EXPECT_LE((*reopened)->RowCount(), 1000);
}

}  // namespace
}  // namespace duvelin
