// duvelin-tool bubble and gomoku: the battle window's two mini-games played without a window on
// the same code — the bubble game's shots at given angles with the board printed after each, and
// gomoku's user moves against an engine program with every line of the engine and the outcome.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "battle/bubble_game.h"
#include "common/gbk_text.h"
#include "common/random.h"
#include "gomoku/gomoku_game.h"
#include "gomoku/qt/gomoku_engine_process.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {

// Runs the bubble and gomoku mini-games without a window. RunBubbleCommand sets up a BubbleGame
// from a seeded random source. For each shot it earns a shot if none is left, aims, shoots and
// steps the flight until it settles, printing the board with PrintBoard and status text through
// PrintedEffects. RunGomokuCommand parses the moves and starts a QCoreApplication and a
// GomokuEngineProcess. For each accepted user move it sends TURN and waits in a QEventLoop until
// the engine's move arrives, the engine fails, or a timer ends the wait.
const char kBubbleUsage[] =
    "usage: duvelin-tool bubble --level L --shots N --seed S [--aim A,B,...]\n"
    "\n"
    "Sets up a bubble game of level L (60, 120 or 200) with the draws of seed S and plays N shots,\n"
    "the i-th at the i-th angle of --aim (degrees from the vertical, negative to the left, held\n"
    "to -70..70; the list repeats; default 0). Each shot is earned as a right answer earns it.\n"
    "Prints the board after each shot's resolution: 15 rows of 21 cells, '.' empty or the colour\n"
    "1-7, odd rows shifted by half a cell; then every status line, and 'won' or 'lost' at the end.\n";

const char kGomokuUsage[] =
    "usage: duvelin-tool gomoku --engine PATH --level L --moves X,Y;X,Y;...\n"
    "\n"
    "Starts the engine program PATH as the battle window does (START 15, then the level's\n"
    "INFO timeout_turn), plays the user's moves in turn and prints every line the engine writes\n"
    "as 'engine <line>', each refused user move as 'refused X,Y', and the outcome: 'won', 'lost',\n"
    "'draw', 'engine failed: <reason>' or 'unfinished' when the moves run out.\n";


// A whole number of the range of int.
std::optional<int> Number(const std::string& text) {
  // WholeNumber's result is narrowed only after the range check, so "3000000000" gives nullopt
  // instead of a wrapped int.
  const auto value = WholeNumber(text);
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  return static_cast<int>(*value);
}

// Sounds are dropped. Both status lines print as "status <text>" in UTF-8, and empty texts print
// nothing.
class PrintedEffects final : public BubbleEffects {
 public:
  void Sound(int) override {}
  void UpperStatus(const std::string& text) override { Print(text); }
  void LowerStatus(const std::string& text) override { Print(text); }

 private:
  static void Print(const std::string& text) {
    if (!text.empty()) std::printf("status %s\n", GbkToUtf8(text).c_str());
  }
};

// Odd rows start with a space and hold one cell fewer (kColumns - 1), so the printout shows the
// half-cell shift. Colour 3 prints "3" and empty prints ".".
void PrintBoard(const BubbleGame& game) {
  for (int row = 0; row < BubbleGame::kRows; ++row) {
    std::string line = row % 2 ? " " : "";
    for (int column = 0; column < BubbleGame::kColumns - (row % 2); ++column) {
      const int colour = game.Cell(row, column).colour;
      line += colour ? static_cast<char>('0' + colour) : '.';
      line += ' ';
    }
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace

int RunBubbleCommand(const Arguments& args) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return std::fputs(kBubbleUsage, stdout), 0;
  std::optional<int> level, shots, seed;
  // The default single 0 aim is cleared when --aim is given.
  std::vector<int> aims{0};
  for (size_t i = 0; i < args.size(); ++i) {
    // Every bubble option takes a value, so the loop consumes arguments in pairs; an odd one out
    // fails.
    if (i + 1 >= args.size()) return Fail("bubble", "'" + args[i] + "' needs a value (try --help)");
    const std::string& value = args[++i];
    if (args[i - 1] == "--aim") {
      aims.clear();
      // Reads comma-separated angles including the piece after the last comma, clamped to
      // ±kMaxAngle. "-90,10" stores -70 and 10.
      for (size_t start = 0; start <= value.size();) {
        const size_t comma = std::min(value.find(',', start), value.size());
        const auto angle = Number(value.substr(start, comma - start));
        if (!angle) return Fail("bubble", "--aim takes whole degrees separated by commas");
        aims.push_back(std::clamp(*angle, -BubbleGame::kMaxAngle, BubbleGame::kMaxAngle));
        start = comma + 1;
      }
    } else if (args[i - 1] == "--level" || args[i - 1] == "--shots" || args[i - 1] == "--seed") {
      const auto number = Number(value);
      // Any value of 0 or more is accepted here; the level is passed on to SetUp unchanged.
      if (!number || *number < 0) return Fail("bubble", args[i - 1] + " needs a number of 0 or more");
      (args[i - 1] == "--level" ? level : args[i - 1] == "--shots" ? shots : seed) = number;
    } else {
      return Fail("bubble", "unknown option '" + args[i - 1] + "' (try --help)");
    }
  }
  if (!level || !shots || !seed) return Fail("bubble", "needs --level, --shots and --seed (try --help)");

  SeededRandom random(static_cast<uint64_t>(*seed));
  PrintedEffects effects;
  BubbleGame game;
  game.SetUp(*level, random, effects);
  std::printf("board of %d bubbles\n", game.BubbleCount());
  PrintBoard(game);
  for (int shot = 0; shot < *shots; ++shot) {
    // A shot is earned as a right answer would earn it, but only when none is left, so the shot
    // counter does not build up.
    if (game.Shots() < 1) game.RightAnswer();
    game.SetSceneState(BubbleGame::State::Aiming);
    // The aims repeat: with aims "10,-10", shot 3 uses 10 again.
    game.SetAngle(aims[static_cast<size_t>(shot) % aims.size()]);
    game.Shoot(random, effects);
    BubbleGame::Step step = BubbleGame::Step::Flying;
    while (step == BubbleGame::Step::Flying || step == BubbleGame::Step::Resolving) step = game.FlightStep(random, effects);
    // Angle() is printed after the shot, so the value shown is the one the game kept.
    std::printf("shot %d at %d\n", shot + 1, game.Angle());
    PrintBoard(game);
    // Only Won or Lost ends the run early. Otherwise all N shots are played and the command
    // returns 0 with no outcome line.
    if (step == BubbleGame::Step::Won) return std::printf("won\n"), 0;
    if (step == BubbleGame::Step::Lost) return std::printf("lost\n"), 0;
  }
  return 0;
}

int RunGomokuCommand(const Arguments& args) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return std::fputs(kGomokuUsage, stdout), 0;
  std::string engine, movesText;
  std::optional<int> level;
  for (size_t i = 0; i < args.size(); ++i) {
    // Every gomoku option takes a value. --level stays empty when its value is not a number, which
    // the check after the loop reports.
    if (i + 1 >= args.size()) return Fail("gomoku", "'" + args[i] + "' needs a value (try --help)");
    const std::string& option = args[i];
    const std::string& value = args[++i];
    if (option == "--engine") engine = value;
    else if (option == "--moves") movesText = value;
    else if (option == "--level") level = Number(value);
    else return Fail("gomoku", "unknown option '" + option + "' (try --help)");
  }
  if (engine.empty() || !level) return Fail("gomoku", "needs --engine PATH and --level L (try --help)");
  std::vector<GomokuCell> moves;
  // Runs while start is below the size, so "1,2;" gives one move, and an empty --moves gives none
  // and ends with "unfinished". An empty piece between two ';' fails.
  for (size_t start = 0; start < movesText.size();) {
    const size_t end = std::min(movesText.find(';', start), movesText.size());
    const std::string move = movesText.substr(start, end - start);
    const size_t comma = move.find(',');
    // y is read only when there is a comma, so "7" alone fails. The pair is stored as column X and
    // row Y.
    const auto x = Number(move.substr(0, comma)), y = comma == std::string::npos ? std::nullopt : Number(move.substr(comma + 1));
    if (!x || !y) return Fail("gomoku", "--moves takes X,Y pairs separated by ';'");
    moves.push_back({*x, *y});
    start = end + 1;
  }

  // QCoreApplication keeps references to argc and argv, so they are locals that live as long as
  // the application.
  int argc = 1;
  char name[] = "duvelin-tool";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  GomokuGame game;
  game.Reset();
  GomokuEngineProcess process;
  QEventLoop loop;
  std::optional<std::string> failure;
  std::optional<GomokuCell> reply;
  // Every engine line is printed and flushed at once. Only the first move after reply is cleared
  // is kept, and it ends the current wait.
  process.SetLineHandler([&](const EngineOutputReader::Line& line) {
    std::printf("engine %s\n", line.text.c_str());
    std::fflush(stdout);
    if (line.move && !reply) {
      reply = GomokuCell{line.move->column, line.move->row};
      loop.quit();
    }
  });
  // Records the reason and ends the current wait; the move loop checks failure first after each
  // wait.
  process.SetFailureHandler([&](GomokuEngineProcess::Failure why) {
    failure = GomokuEngineProcess::FailureMessage(why);
    loop.quit();
  });
  GomokuEngineProcess::Failure startFailure{};
  // A start failure prints its reason and returns 1 before any move is played.
  if (!process.Start(QString::fromStdString(engine), &startFailure)) {
    std::printf("engine failed: %s\n", GomokuEngineProcess::FailureMessage(startFailure));
    return 1;
  }
  const GomokuLevel info = GomokuLevelOf(*level);
  std::printf("level %s %s %d\n", info.caption, info.engineFile, info.timeoutTurnMs);
  // The turn time is sent once, before the first TURN.
  process.Send("INFO timeout_turn " + std::to_string(info.timeoutTurnMs));
  for (const GomokuCell& move : moves) {
    // A refused move prints its cell and sends the engine nothing, so the next move is tried at
    // once.
    if (!game.PlaceUser(move)) {
      std::printf("refused %d,%d\n", move.column, move.row);
      continue;
    }
    if (game.Check() == GomokuGame::Outcome::UserWon) return std::printf("won\n"), 0;
    if (game.Check() == GomokuGame::Outcome::Draw) return std::printf("draw\n"), 0;
    // Cleared before TURN so the wait below ends only on a move given after this TURN.
    reply.reset();
    process.Send("TURN " + std::to_string(move.column) + "," + std::to_string(move.row));
    // The wait ends on its own after the turn time plus 10 s: a level of 5000 ms waits at most
    // 15000 ms.
    QTimer::singleShot(info.timeoutTurnMs + 10000, &loop, &QEventLoop::quit);
    loop.exec();
    if (failure) return std::printf("engine failed: %s\n", failure->c_str()), 1;
    if (!reply) return std::printf("engine failed: no answer in time\n"), 1;
    // A move the board refuses counts as an engine failure with status 1.
    if (!game.PlaceComputer(*reply)) return std::printf("engine failed: an invalid move\n"), 1;
    switch (game.Check()) {
      case GomokuGame::Outcome::ComputerWon: return std::printf("lost\n"), 0;
      case GomokuGame::Outcome::Draw: return std::printf("draw\n"), 0;
      // With no result yet the turn goes back to the user for the next move.
      default: game.SetTurn(GomokuGame::Turn::User);
    }
  }
  // Reached when every move is used up with no outcome.
  std::printf("unfinished\n");
  return 0;
}

}  // namespace duvelin::tool
