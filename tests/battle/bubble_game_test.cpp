// The bubble game: the level's fill, which cells can hold a bubble, shots earned by right
// answers, a group of three vanishing over 32 ticks with the cut-off bubbles falling and paying
// f × f, a landing in row 14 ending the game, the aim line and the rewards that take it away,
// and a flight that meets the second wall.
#include <gtest/gtest.h>

#include "battle/bubble_game.h"
#include "common/gbk_text.h"
#include "support/scripted_random.h"

namespace duvelin {
namespace {

using testing::ScriptedRandom;

class RecordingEffects final : public BubbleEffects {
 public:
  std::vector<int> sounds;
  std::vector<std::string> lines;
  void Sound(int index) override { sounds.push_back(index); }
  void UpperStatus(const std::string& text) override { lines.push_back("upper " + GbkToUtf8(text)); }
  void LowerStatus(const std::string& text) override { lines.push_back("lower " + GbkToUtf8(text)); }
};

// Runs the flight and the resolution to their end; the number of steps taken.
int Fly(BubbleGame& game, Random& random, BubbleEffects& effects, BubbleGame::Step* last = nullptr) {
  int steps = 0;
  BubbleGame::Step step;
  do {
    step = game.FlightStep(random, effects);
    ++steps;
  } while ((step == BubbleGame::Step::Flying || step == BubbleGame::Step::Resolving) && steps < 10000);
  if (last) *last = step;
  return steps;
}

TEST(BubbleGameTest, SetUpFillsAtMostHalfTheCellsItMay) {
  for (int level : {60, 120, 200}) {
    SeededRandom random(static_cast<uint64_t>(level));
    RecordingEffects effects;
    BubbleGame game;
    game.SetUp(level, random, effects);
    EXPECT_LE(game.BubbleCount(), level);
    if (level == 200) EXPECT_LT(game.BubbleCount(), 200);
    EXPECT_EQ(game.Angle(), 0);
    EXPECT_EQ(effects.lines, std::vector<std::string>{"lower 左右箭头移动，向上箭头发射"});
    for (int column = 0; column < BubbleGame::kColumns; ++column) EXPECT_EQ(game.Cell(14, column).colour, 0);
  }
}

TEST(BubbleGameTest, CellsHoldABubbleOnlyNextToAnother) {
  BubbleGame game;
  EXPECT_TRUE(game.CanHold(0, 5));
  EXPECT_FALSE(game.CanHold(1, 5));
  EXPECT_FALSE(game.CanHold(1, 20));  // odd rows have 20 cells
  EXPECT_FALSE(game.CanHold(15, 0));
  game.Place(0, 5, 1);
  EXPECT_FALSE(game.CanHold(0, 5));
  // Odd row: above are (r−1, c) and (r−1, c+1).
  EXPECT_TRUE(game.CanHold(1, 5));
  EXPECT_TRUE(game.CanHold(1, 4));
  EXPECT_FALSE(game.CanHold(1, 6));
  // Even row: above are (r−1, c−1) and (r−1, c).
  game.Place(1, 5, 2);
  EXPECT_TRUE(game.CanHold(2, 5));
  EXPECT_TRUE(game.CanHold(2, 6));
  EXPECT_FALSE(game.CanHold(2, 7));
}

TEST(BubbleGameTest, ARightAnswerAlwaysGivesExactlyTwoShots) {
  BubbleGame game;
  SeededRandom random(1);
  RecordingEffects effects;
  game.SetUp(20, random, effects);
  game.RightAnswer();
  EXPECT_EQ(game.Shots(), 2);
  EXPECT_EQ(game.SceneState(), BubbleGame::State::Aiming);
  ASSERT_TRUE(game.Shoot(random, effects));
  EXPECT_EQ(game.Shots(), 1);
  Fly(game, random, effects);
  game.RightAnswer();
  EXPECT_EQ(game.Shots(), 2);
}

TEST(BubbleGameTest, AGroupOfThreeVanishesAndWhatHungFromItFalls) {
  BubbleGame game;
  RecordingEffects effects;
  ScriptedRandom random;
  game.SetUp(0, random, effects);  // the next bubble is red (colour 1)
  // Two reds in row 0 above the launcher, a blue one hanging from the left red only, and a
  // yellow one far away. The red shot straight up lands below them at (1, 10).
  game.Place(0, 10, 1);
  game.Place(0, 11, 1);
  game.Place(1, 9, 2);
  game.Place(0, 3, 4);
  game.RightAnswer();
  random.values = {0 /* the next colour */, 9 /* the reward */};
  ASSERT_TRUE(game.Shoot(random, effects));
  BubbleGame::Step step;
  do step = game.FlightStep(random, effects);
  while (step == BubbleGame::Step::Flying);
  ASSERT_EQ(game.LandingCell(), (std::pair<int, int>{1, 10}));
  // The resolver marks the three; they shrink a pixel a tick for 32 ticks and go on the 33rd.
  game.FlightStep(random, effects);
  EXPECT_EQ(game.Cell(0, 10).mark, 1);
  EXPECT_EQ(game.Cell(1, 9).mark, 0);
  int ticks = 0;
  while (game.Cell(0, 10).colour != 0 && ticks < 100) {
    game.FlightStep(random, effects);
    ++ticks;
  }
  EXPECT_EQ(ticks, 33);
  // Then the blue one, cut off from the top, falls and pays 1 × 1.
  Fly(game, random, effects, &step);
  EXPECT_EQ(game.Cell(1, 9).colour, 0);
  EXPECT_EQ(game.Cell(0, 3).colour, 4);
  EXPECT_EQ(effects.sounds, (std::vector<int>{0, 1, 1}));
  EXPECT_NE(std::find(effects.lines.begin(), effects.lines.end(), "lower 全体增加经验值30"), effects.lines.end());
  EXPECT_NE(std::find(effects.lines.begin(), effects.lines.end(), "lower 全体增加经验值1"), effects.lines.end());
  EXPECT_EQ(game.Experience(), 31);
  EXPECT_EQ(step, BubbleGame::Step::Aim);  // one shot left
}

TEST(BubbleGameTest, ALandingInTheLowestRowEndsTheGameAtOnce) {
  BubbleGame game;
  RecordingEffects effects;
  ScriptedRandom random;
  game.SetUp(0, random, effects);
  // A column of bubbles down to row 13 right above the launcher.
  for (int row = 0; row <= 13; ++row) game.Place(row, 11, 3);
  game.RightAnswer();
  game.Shoot(random, effects);
  BubbleGame::Step step;
  Fly(game, random, effects, &step);
  EXPECT_EQ(step, BubbleGame::Step::Lost);
  EXPECT_EQ(game.LandingCell()->first, 14);
  EXPECT_EQ(effects.lines.back(), "upper 游戏结束！");
  EXPECT_EQ(effects.sounds.back(), 3);
}

TEST(BubbleGameTest, TheAimLineIsTakenAwayForTheRewardedShots) {
  BubbleGame game;
  RecordingEffects effects;
  ScriptedRandom random;
  game.SetUp(0, random, effects);
  game.Place(0, 10, 5);
  game.RightAnswer();
  EXPECT_TRUE(game.AimLineShown());
  const auto line = game.AimLine();
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.front(), (std::pair<int, int>{336, 410}));  // d = 22 straight up
  game.SetAngle(-70);
  // It reaches the left wall and bounces back to the right.
  const auto bounced = game.AimLine();
  const auto wall = std::min_element(bounced.begin(), bounced.end());
  ASSERT_NE(wall, bounced.end());
  EXPECT_LE(wall->first, 16);
  EXPECT_GT(bounced.back().first, wall->first + 50);
  // A group of three with reward 5: no aim line for the next two shots.
  game.Place(0, 11, 1);
  game.Place(0, 12, 1);
  game.SetAngle(0);
  random.values = {0, 5};
  EXPECT_TRUE(game.Shoot(random, effects));
  Fly(game, random, effects);
  EXPECT_EQ(game.NoAimLineCount(), 2);
  for (int shot = 0; shot < 2; ++shot) {
    game.RightAnswer();
    EXPECT_FALSE(game.AimLineShown());
    game.Shoot(random, effects);
    Fly(game, random, effects);
  }
  game.RightAnswer();
  EXPECT_TRUE(game.AimLineShown());
}

TEST(BubbleGameTest, AFlightMeetingTheSecondWallLeavesTheBoard) {
  BubbleGame game;
  RecordingEffects effects;
  ScriptedRandom random;
  game.SetUp(0, random, effects);
  game.Place(0, 0, 2);  // something on the board, far from the flight
  game.RightAnswer();
  game.SetAngle(-70);
  game.Shoot(random, effects);
  BubbleGame::Step step;
  const int steps = Fly(game, random, effects, &step);
  EXPECT_LT(steps, 10000);
  EXPECT_EQ(step, BubbleGame::Step::Aim);
  EXPECT_EQ(game.BubbleCount() >= 1, true);
}

}  // namespace
}  // namespace duvelin
