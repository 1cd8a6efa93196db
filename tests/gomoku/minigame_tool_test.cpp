// duvelin-tool bubble and gomoku, run as the real program.
#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_folder.h"
#include "support/tool_runner.h"

namespace duvelin {
namespace {

// The bubble game runs for three shots with a fixed seed and two aim values, -21 and 14. Every
// printed board line contains ". ", and at least 15 such lines per shot are expected. Without
// --shots and --aim the run exits with status 2.
TEST(MiniGameToolTest, BubbleShotsPrintTheBoardAfterEach) {
  testing::TempFolder scratch;
  const testing::ToolRun run =
      testing::RunToolProgram({"bubble", "--level", "60", "--shots", "3", "--seed", "4", "--aim", "-21,14"}, scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("board of 60 bubbles"), std::string::npos);
  EXPECT_NE(run.out.find("shot 1 at -21"), std::string::npos);
  EXPECT_NE(run.out.find("shot 2 at 14"), std::string::npos);
  std::istringstream lines(run.out);
  int boardLines = 0;
  for (std::string line; std::getline(lines, line);) boardLines += line.find(". ") != std::string::npos;
  EXPECT_GE(boardLines, 15 * 3);
  EXPECT_EQ(testing::RunToolProgram({"bubble", "--level", "60"}, scratch).status, 2);
}

// The second 7,7 lands on the first one's stone and must be refused, and three moves leave the
// game unfinished. An engine path that does not exist ends with status 1, and the message goes to
// standard output.
TEST(MiniGameToolTest, GomokuMovesAgainstOurEngine) {
  testing::TempFolder scratch;
  const testing::ToolRun run = testing::RunToolProgram(
      {"gomoku", "--engine", DUVELIN_ENGINE_PATH, "--level", "0", "--moves", "7,7;7,7;8,8"}, scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("level 五子棋 - 白痴级 pela.exe 1000"), std::string::npos);
  EXPECT_NE(run.out.find("engine OK"), std::string::npos);
  EXPECT_NE(run.out.find("refused 7,7"), std::string::npos);
  EXPECT_NE(run.out.find("unfinished"), std::string::npos);
  const testing::ToolRun missing =
      testing::RunToolProgram({"gomoku", "--engine", "/nonexistent/pela.exe", "--level", "0", "--moves", "7,7"}, scratch);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("下棋引擎不存在。"), std::string::npos);
}

}  // namespace
}  // namespace duvelin
