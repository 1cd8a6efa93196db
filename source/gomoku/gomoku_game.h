// A game of gomoku against an engine: the level table (caption, engine file, thinking time,
// rewards), the 15 × 15 board with the computer's and the user's stones, the user's click
// turned into a cell (its inner zone only), the board check for five or more in a line, the
// move counts and the last moves, and the word strip's timing. The engine process is the
// window's; its output is read by EngineOutputReader.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace duvelin {

struct GomokuLevel {
  const char* caption;     // UTF-8
  const char* engineFile;  // in the program folder
  int timeoutTurnMs;
  int experience;
  int money;
};
GomokuLevel GomokuLevelOf(int level);

struct GomokuCell {
  int column = 0;
  int row = 0;
  friend bool operator==(const GomokuCell&, const GomokuCell&) = default;
};

class GomokuGame {
 public:
  static constexpr int kSize = 15;
  static constexpr int kCellPixels = 32;
  static constexpr int kBoardLeft = 52;
  enum Stone : uint8_t { kEmpty = 0, kComputer = 1, kUser = 3 };
  enum class Turn { User = 6, Computer = 7 };
  enum class Outcome { None, UserWon, ComputerWon, Draw };

  void Reset();

  // The cell a press at (x, y) of the panel places a stone in: inside the board, an empty cell,
  // and within its inner zone (8 to 24 pixels from the cell's left and top edges).
  std::optional<GomokuCell> CellAt(int x, int y) const;
  // The centre of a cell on the panel.
  static std::pair<int, int> CentreOf(const GomokuCell& cell) {
    return {cell.column * kCellPixels + kBoardLeft + 16, cell.row * kCellPixels + 16};
  }

  // The user's stone (turn to the computer); false when it is not the user's turn or the cell
  // is taken or off the board.
  bool PlaceUser(const GomokuCell& cell);
  // The engine's stone; false (nothing stored) for a cell off the board or taken.
  bool PlaceComputer(const GomokuCell& cell);
  // Five or more in a line for either side, or a full board.
  Outcome Check();

  Stone At(int column, int row) const { return m_board[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
  static bool OnBoard(const GomokuCell& cell) {
    return cell.column >= 0 && cell.column < kSize && cell.row >= 0 && cell.row < kSize;
  }
  Turn CurrentTurn() const { return m_turn; }
  void SetTurn(Turn turn) { m_turn = turn; }
  int ComputerMoves() const { return m_computerMoves; }
  int UserMoves() const { return m_userMoves; }
  std::optional<GomokuCell> LastComputerMove() const { return m_lastComputer; }
  std::optional<GomokuCell> LastMove() const { return m_last; }
  // The winning line from its first to its last stone, once found.
  std::optional<std::pair<GomokuCell, GomokuCell>> WinningLine() const { return m_winningLine; }

  // The word strip: shown after a computer reply once the user has made more than four moves,
  // for 128 animation ticks, and then until the user is to move.
  bool WordDue() const { return m_userMoves > 4; }
  void ShowStrip(int ticks = 128) {
    m_stripShown = true;
    m_stripTicks = ticks;
  }
  // One animation tick; true while the strip is shown.
  bool StripTick();
  bool StripShown() const { return m_stripShown; }
  void HideStrip() { m_stripShown = false; }

 private:
  std::array<std::array<Stone, kSize>, kSize> m_board{};
  Turn m_turn = Turn::User;
  int m_computerMoves = 0, m_userMoves = 0;
  std::optional<GomokuCell> m_lastComputer, m_last;
  std::optional<std::pair<GomokuCell, GomokuCell>> m_winningLine;
  bool m_stripShown = false;
  int m_stripTicks = 0;
};

}  // namespace duvelin
