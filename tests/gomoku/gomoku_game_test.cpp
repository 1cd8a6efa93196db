// Gomoku: the level table, the click's inner zone, the board check (six in a row wins too), the
// engine's moves refused off the board or on a stone, a full board as a draw, the word strip's
// timing, and the engine output read line by line whatever pieces it comes in.
#include <gtest/gtest.h>

#include "gomoku/engine_output.h"
#include "gomoku/gomoku_game.h"

namespace duvelin {
namespace {

TEST(GomokuGameTest, TheLevelTable) {
  struct Case {
    int level;
    const char* caption;
    const char* engine;
    int timeout, experience, money;
  };
  for (const Case& c : {Case{0, "五子棋 - 白痴级", "pela.exe", 1000, 100, 200}, Case{2, "五子棋 - 熟练级", "pela.exe", 8000, 400, 500},
                        Case{3, "五子棋 - 中级", "Tito.exe", 5000, 800, 700}, Case{4, "五子棋 - 高级", "Tito.exe", 18000, 1600, 900},
                        Case{7, "五子棋 - 高级", "Tito.exe", 18000, 100, 100}}) {
    const GomokuLevel level = GomokuLevelOf(c.level);
    EXPECT_STREQ(level.caption, c.caption);
    EXPECT_STREQ(level.engineFile, c.engine);
    EXPECT_EQ(level.timeoutTurnMs, c.timeout);
    EXPECT_EQ(level.experience, c.experience);
    EXPECT_EQ(level.money, c.money);
  }
}

TEST(GomokuGameTest, AClickPlacesOnlyInTheInnerZoneOfAnEmptyCell) {
  GomokuGame game;
  game.Reset();
  EXPECT_FALSE(game.CellAt(55, 16));  // 3 pixels into column 0
  for (int x = 60; x <= 76; ++x) EXPECT_EQ(game.CellAt(x, 16), (GomokuCell{0, 0})) << x;
  EXPECT_FALSE(game.CellAt(77, 16));
  EXPECT_FALSE(game.CellAt(60, 5));
  EXPECT_FALSE(game.CellAt(532, 16));
  EXPECT_EQ(game.CellAt(14 * 32 + 52 + 16, 14 * 32 + 16), (GomokuCell{14, 14}));
  ASSERT_TRUE(game.PlaceUser({0, 0}));
  EXPECT_FALSE(game.CellAt(60, 16));                  // taken
  EXPECT_FALSE(game.PlaceUser({1, 0}));               // the computer's turn
  EXPECT_FALSE(game.PlaceComputer({0, 0}));           // on a stone
  EXPECT_FALSE(game.PlaceComputer({15, 3}));          // off the board
  EXPECT_EQ(game.ComputerMoves(), 0);
  EXPECT_TRUE(game.PlaceComputer({7, 8}));
  EXPECT_EQ(game.At(7, 8), GomokuGame::kComputer);
  EXPECT_EQ(game.LastComputerMove(), (GomokuCell{7, 8}));
}

TEST(GomokuGameTest, FiveOrSixInALineWinsAndAFullBoardIsADraw) {
  GomokuGame game;
  game.Reset();
  for (int x = 2; x <= 5; ++x) {
    game.SetTurn(GomokuGame::Turn::User);
    game.PlaceUser({x, x});
  }
  EXPECT_EQ(game.Check(), GomokuGame::Outcome::None);
  for (int x = 7; x <= 8; ++x) {
    game.SetTurn(GomokuGame::Turn::User);
    game.PlaceUser({x, x});
  }
  game.SetTurn(GomokuGame::Turn::User);
  game.PlaceUser({6, 6});  // 2..8: seven in a diagonal
  EXPECT_EQ(game.Check(), GomokuGame::Outcome::UserWon);
  EXPECT_EQ(game.WinningLine(), (std::pair<GomokuCell, GomokuCell>{{2, 2}, {8, 8}}));

  GomokuGame anti;
  anti.Reset();
  for (int i = 0; i < 5; ++i) anti.PlaceComputer({10 - i, i});
  EXPECT_EQ(anti.Check(), GomokuGame::Outcome::ComputerWon);

  // A full board in a pattern without five: columns in pairs, shifted every other row.
  GomokuGame full;
  full.Reset();
  for (int row = 0; row < 15; ++row)
    for (int column = 0; column < 15; ++column) {
      const bool user = ((column + 2 * (row % 2) + (row / 2) % 2) / 2) % 2 == 0;
      if (user) {
        full.SetTurn(GomokuGame::Turn::User);
        full.PlaceUser({column, row});
      } else {
        full.PlaceComputer({column, row});
      }
    }
  EXPECT_EQ(full.Check(), GomokuGame::Outcome::Draw);
}

TEST(GomokuGameTest, TheWordStripComesAfterTheFifthMoveAndStays128Ticks) {
  GomokuGame game;
  game.Reset();
  for (int move = 0; move < 4; ++move) {
    game.PlaceUser({move, 0});
    game.SetTurn(GomokuGame::Turn::User);
  }
  EXPECT_FALSE(game.WordDue());
  game.PlaceUser({4, 1});
  EXPECT_TRUE(game.WordDue());
  game.ShowStrip();
  for (int tick = 0; tick < 127; ++tick) EXPECT_TRUE(game.StripTick());
  // The time is up, but the computer is still to move: it stays until the user's turn.
  EXPECT_TRUE(game.StripTick());
  game.SetTurn(GomokuGame::Turn::User);
  EXPECT_FALSE(game.StripTick());
}

TEST(EngineOutputTest, EveryLineIsReadAndTheMoveLineTaken) {
  EngineOutputReader reader;
  auto lines = reader.Feed("OK\r\n7,8\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].move);
  ASSERT_TRUE(lines[1].move);
  EXPECT_EQ(lines[1].move->column, 7);
  EXPECT_EQ(lines[1].move->row, 8);

  // Messages and debug lines before the move, and a move split over two reads.
  lines = reader.Feed("MESSAGE thinking\r\nDEBUG depth 4\r\n1");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].move || lines[1].move);
  lines = reader.Feed("2, 3\n");
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_TRUE(lines[0].move);
  EXPECT_EQ(lines[0].move->column, 12);
  EXPECT_EQ(lines[0].move->row, 3);

  for (const char* notMove : {"7,8,1", "7", ",8", "a,b", "7;8", "ERROR 7,8", ""}) EXPECT_FALSE(ParseEngineMove(notMove)) << notMove;
  const auto huge = ParseEngineMove("99999999999999,3");
  ASSERT_TRUE(huge);
  EXPECT_FALSE(GomokuGame::OnBoard({huge->column, huge->row}));
}

}  // namespace
}  // namespace duvelin
