// Our gomoku engine: its protocol as a manager speaks it (through the real program), and its
// play — it never answers with a taken or off-board cell, it beats a random mover every time,
// and its strongest level beats its weakest.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "gomoku/engine/gomocup_engine.h"
#include "gomoku/engine/gomoku_ai.h"
#include "support/temp_folder.h"
#include "support/tool_runner.h"

namespace duvelin {
namespace {

using engine::GomocupEngine;
using engine::GomokuAi;
using engine::Point;

// Commands work in lower and upper case alike. TURN before START is refused. After "turn 7,7" that
// cell holds the opponent's stone, so the reply must be another cell, and a second TURN there is
// refused. So is column 15, since the columns run 0 to 14.
TEST(GomokuEngineTest, SpeaksTheProtocolInAnyCase) {
  GomocupEngine engine;
  EXPECT_EQ(engine.Handle("TURN 7,7"), std::vector<std::string>{"ERROR no START yet"});
  EXPECT_EQ(engine.Handle("start 15"), std::vector<std::string>{"OK"});
  EXPECT_EQ(engine.Handle("START 99"), std::vector<std::string>{"ERROR unsupported board size"});
  EXPECT_TRUE(engine.Handle("info timeout_turn 1000").empty());
  EXPECT_TRUE(engine.Handle("INFO max_memory 83886080").empty());
  const std::vector<std::string> reply = engine.Handle("turn 7,7");
  ASSERT_EQ(reply.size(), 1u);
  EXPECT_NE(reply[0], "7,7");
  EXPECT_EQ(engine.Handle("TURN 7,7"), std::vector<std::string>{"ERROR that cell is off the board or taken"});
  EXPECT_EQ(engine.Handle("TURN 15,3"), std::vector<std::string>{"ERROR that cell is off the board or taken"});
  EXPECT_EQ(engine.Handle("TURN x"), std::vector<std::string>{"ERROR bad coordinates"});
  EXPECT_EQ(engine.Handle("RECTSTART 20,15"), std::vector<std::string>{"UNKNOWN RECTSTART"});
  EXPECT_NE(engine.Handle("ABOUT")[0].find("name=\"Duvelin Gomoku\""), std::string::npos);

  // BOARD: its own four in a row is finished at once.
  EXPECT_TRUE(engine.Handle("BOARD").empty());
  // In these BOARD lines a third field of 1 marks the engine's stones. Four of them lie on row 3
  // at columns 3 to 6, so DONE must answer with either open end, 2,3 or 7,3. The stones marked 2
  // hold only three on row 4.
  for (const char* line : {"3,3,1", "4,3,1", "5,3,1", "6,3,1", "3,4,2", "4,4,2", "5,4,2"})
    EXPECT_TRUE(engine.Handle(line).empty());
  const std::vector<std::string> win = engine.Handle("DONE");
  ASSERT_EQ(win.size(), 1u);
  EXPECT_TRUE(win[0] == "2,3" || win[0] == "7,3") << win[0];
  EXPECT_TRUE(engine.Handle("BEGIN").size() == 1);
  engine.Handle("END");
  EXPECT_TRUE(engine.Ended());
}

TEST(GomokuEngineTest, TheProgramAnswersEveryLineAtOnce) {
  testing::TempFolder scratch;
  // The real engine program reads the commands from a pipe, each ending in CR LF. Its whole output
  // must be OK for START and the centre 7,7 for BEGIN on an empty board, with nothing for INFO or
  // END, and it must exit with status 0.
  const testing::ToolRun run = testing::RunShellCommand(
      std::string("printf 'START 15\\r\\nINFO timeout_turn 1000\\r\\nBEGIN\\r\\nEND\\r\\n' | ") + DUVELIN_ENGINE_PATH,
      scratch);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "OK\r\n7,7\r\n");
}

TEST(GomokuEngineTest, BlocksAFiveAndAnOpenFour) {
  GomokuAi ai;
  // The opponent holds columns 3 to 6 of row 5, and the engine's own stone closes column 2. So 7,5
  // is the only cell that stops five, and the lone stone at 0,0 gives the engine no line of its
  // own to finish.
  for (int x = 3; x <= 6; ++x) ai.Place({x, 5}, GomokuAi::kOpponent);
  ai.Place({2, 5}, GomokuAi::kOwn);
  ai.Place({0, 0}, GomokuAi::kOwn);
  EXPECT_EQ(ai.ChooseMove(), (Point{7, 5}));

  // Three opponent stones stand on column 8, rows 4 to 6, with both ends open. With a budget of
  // 6000, either end counts as the block.
  GomokuAi three;
  three.SetBudget(6000);
  for (int y = 4; y <= 6; ++y) three.Place({8, y}, GomokuAi::kOpponent);
  three.Place({1, 1}, GomokuAi::kOwn);
  three.Place({2, 2}, GomokuAi::kOwn);
  const auto block = three.ChooseMove();
  ASSERT_TRUE(block);
  EXPECT_TRUE(*block == (Point{8, 3}) || *block == (Point{8, 7})) << block->x << "," << block->y;
}

// One game between two players; true when `first` wins. Every move is checked.
template <typename FirstMove, typename SecondMove>
int PlayGame(FirstMove first, SecondMove second, GomokuAi& referee) {
  // The result is 0 when a mover returns no move or all 225 cells have been played, 1 when first
  // wins and 2 when second wins. An illegal move gives the win to the other side. The referee
  // records first's stones as kOwn and second's as kOpponent.
  for (int turn = 0; turn < 225; ++turn) {
    const bool firstToMove = turn % 2 == 0;
    const std::optional<Point> move = firstToMove ? first() : second();
    if (!move) return 0;
    EXPECT_TRUE(referee.OnBoard(*move) && referee.At(*move) == GomokuAi::kEmpty) << move->x << "," << move->y;
    if (!referee.OnBoard(*move) || referee.At(*move) != GomokuAi::kEmpty) return firstToMove ? 2 : 1;
    const auto who = firstToMove ? GomokuAi::kOwn : GomokuAi::kOpponent;
    referee.Place(*move, who);
    if (referee.MakesFive(*move, who)) return firstToMove ? 1 : 2;
  }
  return 0;
}

TEST(GomokuEngineTest, BeatsARandomMoverEveryTime) {
  // Twenty games, each with the engine seeded by the game number, and the engine starts the
  // even-numbered ones. Each mover also tells the engine about its stone, so the engine's board
  // stays the same as the referee's.
  for (uint64_t game = 0; game < 20; ++game) {
    GomokuAi referee, engine(15, game);
    engine.SetBudget(1000);
    std::mt19937 random(static_cast<uint32_t>(game));
    const bool engineFirst = game % 2 == 0;
    auto engineMove = [&]() -> std::optional<Point> {
      auto move = engine.ChooseMove();
      if (move) engine.Place(*move, GomokuAi::kOwn);
      return move;
    };
    auto randomMove = [&]() -> std::optional<Point> {
      std::vector<Point> empty;
      for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
          if (referee.At({x, y}) == GomokuAi::kEmpty) empty.push_back({x, y});
      const Point move = empty[random() % empty.size()];
      engine.Place(move, GomokuAi::kOpponent);
      return move;
    };
    const int winner = engineFirst ? PlayGame(engineMove, randomMove, referee) : PlayGame(randomMove, engineMove, referee);
    EXPECT_EQ(winner, engineFirst ? 1 : 2) << "game " << game;
  }
}

TEST(GomokuEngineTest, TheStrongestLevelBeatsTheWeakest) {
  int strongWins = 0;
  // Ten games, with the strong side starting the odd-numbered ones. A game without a winner counts
  // against it.
  for (uint64_t game = 0; game < 10; ++game) {
    GomokuAi referee, strong(15, game), weak(15, game + 100);
    strong.SetBudget(18000);
    weak.SetBudget(1000);
    // Each closure plays self's choice as its own stone and tells other about it as an opponent
    // stone.
    auto mover = [&referee](GomokuAi& self, GomokuAi& other) {
      return [&self, &other]() -> std::optional<Point> {
        auto move = self.ChooseMove();
        if (!move) return move;
        self.Place(*move, GomokuAi::kOwn);
        other.Place(*move, GomokuAi::kOpponent);
        return move;
      };
    };
    (void)referee;
    const bool strongFirst = game % 2 == 1;
    const int winner = strongFirst ? PlayGame(mover(strong, weak), mover(weak, strong), referee)
                                   : PlayGame(mover(weak, strong), mover(strong, weak), referee);
    strongWins += winner == (strongFirst ? 1 : 2);
  }
  EXPECT_GE(strongWins, 6) << strongWins;
}

}  // namespace
}  // namespace duvelin
