// The battle kinds: the plain quiz, field work and exams with their finds, the fights, closing
// early with the escape rule, and the weather of a battle; then whole battles through
// `duvelin-tool run --answers` and questions through `duvelin-tool quiz`.
#include <gtest/gtest.h>

#include <sstream>

#include "battle/battle_rules.h"
#include "common/gbk_text.h"
#include "support/scripted_random.h"
#include "support/temp_folder.h"
#include "support/tool_runner.h"

namespace duvelin {
namespace {

using testing::ScriptedRandom;
using testing::TempFolder;

// Everything the rules ask of the window, as lines of text.
class RecordingStage final : public BattleStage {
 public:
  // Only status calls that carry text leave a line, prefixed "upper " or "lower " and turned from
  // GBK into UTF-8.
  std::vector<std::string> lines;
  int asked = 0;
  // Stays empty until End is called, so tests can tell "not ended" from any result.
  std::optional<int32_t> ended;

  void ShowStatus(StatusLine line, std::optional<std::string> text) override {
    if (text) lines.push_back((line == StatusLine::Upper ? "upper " : "lower ") + GbkToUtf8(*text));
  }
  void Pause(int milliseconds) override { lines.push_back("pause " + std::to_string(milliseconds)); }
  void ShowFind(const std::string& text) override { lines.push_back("find " + GbkToUtf8(text)); }
  void HideBigText() override {}
  void AskNext() override { ++asked; }
  void End(int32_t result) override { ended = result; }

  bool Shows(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

class BattleRulesTest : public ::testing::Test {
 protected:
  RecordingStage stage;
  ScriptedRandom random;
  // Each test gets a fresh stage, random source and rules.
  BattleRules rules{stage, random};
};

TEST_F(BattleRulesTest, ThePlainQuizCountsRightAnswersAndEndsAtTheFirstWrongOne) {
  rules.Open(kLoveBattle, 3);
  EXPECT_EQ(rules.Caption(), "两人背单词3个");
  EXPECT_EQ(rules.Background(), 2);
  EXPECT_TRUE(rules.FreeClose());
  // Every right answer shows its status and a 1000 ms pause. AskNext follows only the first two,
  // because the third ends the quiz with 1.
  for (int i = 0; i < 3; ++i) rules.Right();
  EXPECT_EQ(stage.lines, (std::vector<std::string>{"upper 正确！ 完成 1 总计 3", "pause 1000", "upper 正确！ 完成 2 总计 3",
                                                   "pause 1000", "upper 正确！ 完成 3 总计 3", "pause 1000"}));
  EXPECT_EQ(stage.asked, 2);
  EXPECT_EQ(stage.ended, 1);

  // The same rules object is reopened; a single wrong answer in a plain quiz ends it at once with
  // 2.
  rules.Open(kQuizBattle, 0);
  rules.Wrong();
  EXPECT_TRUE(stage.Shows("upper 您没有答对。"));
  EXPECT_EQ(stage.ended, 2);
  EXPECT_EQ(rules.Result(), 2);
}

TEST_F(BattleRulesTest, AnExamGoesOnAfterWrongAnswersAndReportsTheRightCount) {
  rules.Open(kFieldWork, 1010);
  EXPECT_EQ(rules.Caption(), "单词考试");
  // The fifth answer is wrong and the exam goes on: ten answers give nine AskNext calls, and the
  // end comes with 2 while RightCount reports 9.
  for (int answer = 0; answer < 10; ++answer) answer == 4 ? rules.Wrong() : rules.Right();
  EXPECT_TRUE(stage.Shows("upper 考试错了一题。"));
  EXPECT_TRUE(stage.Shows("lower 考试正确1题剩余9题"));
  // The closing status sits second from last in the record.
  EXPECT_EQ(stage.lines[stage.lines.size() - 2], "upper 考试结束，正确9");
  EXPECT_EQ(stage.asked, 9);
  EXPECT_EQ(stage.ended, 2);
  EXPECT_EQ(rules.RightCount(), 9);
}

TEST_F(BattleRulesTest, FieldWorkEndsAtAWrongAnswerAndFindsItemsByTheirOdds) {
  // Parameter 300 is meditation: a right answer restores and is not counted, and a wrong one ends
  // it with 2.
  rules.Open(kFieldWork, 300);
  rules.Right();
  EXPECT_TRUE(stage.Shows("lower 恢复灵力1%"));
  EXPECT_EQ(rules.RightCount(), 0);  // meditation restores, it does not count
  rules.Wrong();
  EXPECT_TRUE(stage.Shows("upper 您没有答对，打坐结束。"));
  EXPECT_EQ(stage.ended, 2);

  // Chance(1) is always 0, so a line with 1 never yields; malformed lines are passed over.
  const LineList herbs{"1=never", "x=bad", "noequals", "2=" + Utf8ToGbk("人参")};
  random.counter = 1;  // Chance(2) draws (1 + Below) mod 2: Below 0 gives 1
  // A list whose only line has the odds 1 never gives a find.
  EXPECT_EQ(DrawFind(LineList{"1=never"}, random), std::nullopt);
  rules.SetFindLists(herbs, {});
  // Parameter 200 with herbs set is herb gathering: a right answer gives experience 5, shows the
  // find with a 2500 ms pause, and keeps the find in GBK.
  rules.Open(kFieldWork, 200);
  EXPECT_EQ(rules.Caption(), "背单词采药");
  rules.Right();
  EXPECT_TRUE(stage.Shows("lower 增加经验值5"));
  EXPECT_TRUE(stage.Shows("find 人参 挖到一"));
  EXPECT_TRUE(stage.Shows("pause 2500"));
  EXPECT_EQ(rules.Finds(), std::vector<std::string>{Utf8ToGbk("人参")});

  // Mining without a find list: the plain count.
  rules.Open(kFieldWork, 500);
  rules.Right();
  EXPECT_TRUE(stage.Shows("upper 选择正确！ 当前 1 个"));
  rules.Wrong();
  EXPECT_TRUE(stage.Shows("upper 您没有答对，挖矿结束。"));
}

TEST_F(BattleRulesTest, AFightIsWonByItsCountAndLostAtTheThirdWrongAnswer) {
  rules.Open(kFightBattle, 2);
  // One right, one wrong, one right: the wrong answer does not end the fight, and the second right
  // reaches the count of 2 and ends it with 1.
  rules.Right();
  rules.Wrong();
  EXPECT_TRUE(stage.Shows("upper 回答正确。"));
  EXPECT_TRUE(stage.Shows("upper 您错了，俺从不手下留情。"));
  EXPECT_GE(rules.MonsterStrength(), 10);
  EXPECT_FALSE(stage.ended);
  rules.Right();
  EXPECT_EQ(stage.ended, 1);

  stage.ended.reset();
  rules.Open(kGameBattle, 5);
  // In a game battle, the third wrong answer ends it with 2.
  for (int i = 0; i < 3; ++i) rules.Wrong();
  EXPECT_EQ(stage.ended, 2);
}

TEST_F(BattleRulesTest, ClosingEarlyFollowsTheEscapeRuleUntilAFreeBattleHasBeenFought) {
  rules.Open(kQuizBattle, 3);
  // With true, the close is refused outright; with false, a Chance(30) draw decides.
  EXPECT_EQ(rules.RequestClose(true), BattleRules::CloseAnswer::Stays);
  EXPECT_TRUE(stage.Shows("lower 禁止逃跑。"));
  random.values = {0};  // Chance(30) gives 0: the escape fails
  EXPECT_EQ(rules.RequestClose(false), BattleRules::CloseAnswer::Stays);
  EXPECT_TRUE(stage.Shows("lower 逃跑失败。"));
  random.values = {1};  // Chance(30) gives 1
  EXPECT_EQ(rules.RequestClose(false), BattleRules::CloseAnswer::Closes);

  // After a bubble game every battle closes freely; right answers earn their bonus.
  rules.Open(kBubbleBattle, 60);
  rules.Open(kFieldWork, 500);
  // Twelve right answers in a 500 field work earn the bonus that is reported when it closes.
  for (int i = 0; i < 12; ++i) rules.Right();
  EXPECT_EQ(rules.RequestClose(true), BattleRules::CloseAnswer::Closes);
  EXPECT_TRUE(stage.Shows("lower 额外奖励经验值：14"));
}

TEST_F(BattleRulesTest, TheWeatherComesFromTheGameOrFromADraw) {
  const BattleWeather none;
  // Kind -1 gives no weather; kind 2 gives picture 1 and drift 1.
  EXPECT_FALSE(DrawBattleWeather(-1, none, random).on);
  const BattleWeather rain = DrawBattleWeather(2, none, random);
  EXPECT_TRUE(rain.on);
  EXPECT_EQ(rain.picture, 1);
  EXPECT_EQ(rain.drift, 1);
  EXPECT_EQ(DrawBattleWeather(7, rain, random).picture, 1);  // higher kinds keep the last picture
  random.values = {3};
  // For kind 0, a first drawn value of 3 gives no weather, while {0, 4} gives weather with picture
  // 3.
  EXPECT_FALSE(DrawBattleWeather(0, none, random).on);  // one chance in nine
  random.values = {0, 4};
  const BattleWeather drawn = DrawBattleWeather(0, none, random);
  EXPECT_TRUE(drawn.on);
  EXPECT_EQ(drawn.picture, 3);
}

// Whole battles through the command-line tool on the bundled word library.
class BattleToolTest : public ::testing::Test {
 protected:
  // Runs the tool with a fixed seed and the answer script, then drops question, choice and prompt
  // lines, so only status and result lines are compared. Exit status 0 is expected.
  std::vector<std::string> Run(const std::string& answers, const std::string& statement) {
    const testing::ToolRun run = testing::RunToolProgram(
        {"run", "--program-folder", DUVELIN_DATA_DIR, "--answers", answers, "--seed", "3", statement}, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
      if (!line.starts_with("question") && line.find("备选答案") == std::string::npos &&
          line.find("请选择") == std::string::npos)
        lines.push_back(line);
    return lines;
  }
  TempFolder scratch;
};

TEST_F(BattleToolTest, ScriptedAnswersFightBattlesToTheirResults) {
  // Three rights win the love battle with 1. The statement itself yields 1 and the scene is 0.
  EXPECT_EQ(Run("r,r,r", "game_pop_love(3,'x')"),
            (std::vector<std::string>{"status 正确！ 完成 1 总计 3", "status 正确！ 完成 2 总计 3", "status 正确！ 完成 3 总计 3",
                                      "battle mode 5 parameter 3 fight 0 => 1", "game_pop_love(3,'x') => 1", "scene 0"}));
  // A wrong second answer makes the battle result 2, while the statement still yields 1.
  EXPECT_EQ(Run("r,w", "game_pop_love(3,'x')"),
            (std::vector<std::string>{"status 正确！ 完成 1 总计 3", "status 您没有答对。",
                                      "battle mode 5 parameter 3 fight 0 => 2", "game_pop_love(3,'x') => 1", "scene 0"}));
  const std::vector<std::string> exam = Run("r,w,r,r,r,r,r,r,r,r", "game_pop_dig(1010)");
  EXPECT_EQ(std::count(exam.begin(), exam.end(), "status 考试错了一题。"), 1);
  EXPECT_NE(std::find(exam.begin(), exam.end(), "status 考试结束，正确9"), exam.end());
  // Through the tool, the exam statement yields its right count, 9.
  EXPECT_NE(std::find(exam.begin(), exam.end(), "game_pop_dig(1010) => 9"), exam.end());
  const std::vector<std::string> meditation = Run("r,r,w,r", "game_pop_dig(300)");
  // The two rights before the wrong answer each restore, and the statement yields 0.
  EXPECT_EQ(std::count(meditation.begin(), meditation.end(), "status 恢复灵力1%"), 2);
  EXPECT_NE(std::find(meditation.begin(), meditation.end(), "game_pop_dig(300) => 0"), meditation.end());
  // game_pop(n) asks n + 1 questions.
  const std::vector<std::string> quiz = Run("r,r,r", "game_pop(2)");
  EXPECT_NE(std::find(quiz.begin(), quiz.end(), "status 正确！ 完成 3 总计 3"), quiz.end());
  EXPECT_NE(std::find(quiz.begin(), quiz.end(), "game_pop(2) => 1"), quiz.end());
  // Out of answers with NoEscape set: every close is refused and answers the third choice.
  const std::vector<std::string> trapped = Run("r", "game_run_off_no(0);game_pop(5)");
  EXPECT_GE(std::count(trapped.begin(), trapped.end(), "status 禁止逃跑。"), 1);
}

TEST_F(BattleToolTest, QuizPrintsEachQuestionWithItsChoices) {
  const testing::ToolRun run = testing::RunToolProgram(
      {"quiz", "words.ini", "--count", "20", "--seed", "9", "--program-folder", DUVELIN_DATA_DIR}, scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream in(run.out);
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    // Four '|' separators means five fields per question line, and the line ends with the right
    // slot, 1 to 3.
    EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 4) << line;
    EXPECT_TRUE(line.ends_with("correct=1") || line.ends_with("correct=2") || line.ends_with("correct=3")) << line;
  }
  EXPECT_EQ(lines, 20);
  const testing::ToolRun listening = testing::RunToolProgram(
      {"quiz", "words.ini", "--count", "5", "--seed", "9", "--listen", "1", "--reverse", "--program-folder", DUVELIN_DATA_DIR},
      scratch);
  EXPECT_EQ(listening.out.find("听力测试"), std::string::npos);  // never in reverse learning
  const testing::ToolRun bad = testing::RunToolProgram({"quiz", "missing.ini", "--count", "1", "--seed", "1"}, scratch);
  // A library that does not exist makes the tool exit with status 2.
  EXPECT_EQ(bad.status, 2);
}

}  // namespace
}  // namespace duvelin
