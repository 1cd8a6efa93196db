// The statistics of a library: the day each review falls due by the schedule's own packed-time
// rule (a table against the eight thresholds, across a month's end where packed time and the
// calendar part), the stage counts, words never asked and learned, the last 30 days of answers,
// the streak and the most missed words; and duvelin-tool stats printing the same from a
// prepared program folder.
#include <gtest/gtest.h>

#include "battle/learning_statistics.h"
#include "common/gbk_text.h"
#include "support/temp_folder.h"
#include "support/tool_runner.h"

namespace duvelin {
namespace {

using testing::TempFolder;

int32_t Packed(int year, int month, int day, int hour, int minute) {
  return PackFatDateTime(LocalDateTime{year, month, day, hour, minute, 0, 0});
}

TEST(LearningStatisticsTest, ReviewsFallDueByThePackedRule) {
  const LocalDateTime now{2024, 2, 28, 10, 0, 0, 0};
  struct Case {
    int stage;
    int32_t stamped;
    int day;
  };
  const Case cases[] = {
      {1, Packed(2024, 2, 28, 9, 0), 0},    // 300 units, long passed: due now
      {1, Packed(2024, 2, 28, 10, 0), 0},   // due in about ten minutes, still today
      {3, Packed(2024, 2, 28, 22, 0), 1},   // 5400 units ≈ 2 h 38 min: past midnight
      {4, Packed(2024, 2, 28, 10, 0), 1},   // 72000 = one day + 3 h 10 min
      {5, Packed(2024, 2, 28, 10, 0), 1},   // 86400 = one day + 10 h 11 min
      {6, Packed(2024, 2, 28, 10, 0), 2},   // 172800 = two days + 20 h 22 min
      {7, Packed(2024, 2, 28, 10, 0), 2},   // 259200: day 31 of February in packed time, so 1 March
      {8, Packed(2024, 2, 28, 10, 0), 8},   // 691200: day 38 of February carries into the month,
                                           // 6 March at hour 27 in packed time; due on 7 March
      {8, Packed(2024, 1, 1, 10, 0), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DueDay(c.stage, c.stamped, now), c.day) << "stage " << c.stage;
  EXPECT_EQ(DueDay(8, Packed(2024, 4, 28, 10, 0), now), -1);
  EXPECT_EQ(DayText(now, 2), "2024-03-01");
  EXPECT_EQ(DayText(now, -29), "2024-01-30");
}

TEST(LearningStatisticsTest, StagesWordsDaysStreakAndMisses) {
  TempFolder folder;
  auto history = AnswerHistory::Open(folder.path() / "answers.sqlite");
  ASSERT_TRUE(history.ok());
  auto answer = [&](const char* time, int64_t line, const char* word, bool right, int before = 0, int after = 0) {
    AnswerRecord record;
    record.time = time;
    record.library = "my.ini";
    record.line = line;
    record.word = word;
    record.right = right;
    record.stageBefore = before;
    record.stageAfter = after;
    ASSERT_TRUE((*history)->Record(record).ok());
  };
  answer("2024-02-27 09:00:00", 1, "a", false);
  answer("2024-02-27 09:01:00", 1, "a", true, 0, 1);
  answer("2024-02-28 08:00:00", 2, "b", true, 8, 0);
  answer("2024-02-28 08:01:00", 3, "c", false);
  const WordLibrary words(LineList{"[word]", "a=1", "b=2", "c=3", "d=4", "e=5"});
  AbhsTable table;
  table.Append(1, Packed(2024, 2, 28, 9, 0), 1);  // line 1 = "a"
  table.Append(4, Packed(2024, 2, 28, 10, 0), 4);
  const LearningStatistics s = ComputeStatistics("my.ini", words, table, history->get(), {2024, 2, 28, 10, 0, 0, 0});
  EXPECT_EQ(s.words, 5);
  EXPECT_EQ(s.stages, (std::array<int, 8>{1, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(s.neverAsked, 1);  // line 5 ("e"); 0 is the header, 1-3 were asked, 4 is scheduled
  EXPECT_EQ(s.learned, 1);
  EXPECT_EQ(s.dueByDay[0], 1);
  EXPECT_EQ(s.dueByDay[1], 1);
  ASSERT_EQ(s.lastDays.size(), 30u);
  EXPECT_EQ(s.lastDays.back().day, "2024-02-28");
  EXPECT_EQ(s.lastDays.back().answers, 2);
  EXPECT_EQ(s.lastDays[28].right, 1);
  EXPECT_EQ(s.streak, 2);
  ASSERT_EQ(s.mostMissed.size(), 2u);
  EXPECT_EQ(s.Lines()[1], "复习阶段：1:1 2:0 3:0 4:1 5:0 6:0 7:0 8:0");
}

TEST(LearningStatisticsTest, TheToolPrintsTheSameFigures) {
  TempFolder folder, scratch;
  folder.Write("Lib/四级.ini", Utf8ToGbk("a=甲\r\nb=乙\r\nc=丙\r\n"));
  // Stage 4 and 6 of the saved schedule; stages 1-3 are never saved.
  folder.Write("save/4四级.ini.abhs", std::to_string(Packed(2024, 2, 28, 10, 0)) + ",0\r\n");
  folder.Write("save/6四级.ini.abhs", std::to_string(Packed(2024, 2, 20, 10, 0)) + ",1\r\n");
  const testing::ToolRun run = testing::RunToolProgram(
      {"stats", "四级.ini", "--now", "2024-02-28 10:00:00", "--program-folder", folder.path().string()}, scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("词库：四级.ini，共 3 个单词"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("复习阶段：1:0 2:0 3:0 4:1 5:0 6:1 7:0 8:0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("从未练习：1，"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("今后30天每天到期的复习：1 1 0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("连续学习：0 天"), std::string::npos) << run.out;
  const testing::ToolRun missing = testing::RunToolProgram({"stats", "nothing.ini", "--program-folder", folder.path().string()}, scratch);
  EXPECT_EQ(missing.status, 2);
}

}  // namespace
}  // namespace duvelin
