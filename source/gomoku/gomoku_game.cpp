/*
 * Holds a gomoku game's state and rules: the level table, the mapping of a panel press to a cell,
 * stones placed for each side, and the scan for five in a line. PlaceUser hands the turn to the
 * computer, but PlaceComputer leaves the turn as it is, so the caller gives it back with SetTurn.
 * Reset clears the board, the counts, the last moves, the winning line and the strip.
 */
#include "gomoku/gomoku_game.h"

namespace duvelin {

GomokuLevel GomokuLevelOf(int level) {
  switch (level) {
    case 0: return {"五子棋 - 白痴级", "pela.exe", 1000, 100, 200};
    case 1: return {"五子棋 - 入门级", "pela.exe", 4000, 200, 400};
    case 2: return {"五子棋 - 熟练级", "pela.exe", 8000, 400, 500};
    case 3: return {"五子棋 - 中级", "Tito.exe", 5000, 800, 700};
    case 4: return {"五子棋 - 高级", "Tito.exe", 18000, 1600, 900};
    // Any other level gets level 4's caption, engine and thinking time, with smaller rewards.
    default: return {"五子棋 - 高级", "Tito.exe", 18000, 100, 100};
  }
}

void GomokuGame::Reset() {
  for (auto& row : m_board) row.fill(kEmpty);
  m_turn = Turn::User;
  m_computerMoves = m_userMoves = 0;
  m_lastComputer.reset();
  m_last.reset();
  m_winningLine.reset();
  m_stripShown = false;
  m_stripTicks = 0;
}

std::optional<GomokuCell> GomokuGame::CellAt(int x, int y) const {
  // The board spans x 52..531 and y 0..479 on the panel: 15 cells of 32 pixels each way.
  if (x < kBoardLeft || x > kBoardLeft + kSize * kCellPixels - 1 || y < 0 || y > kSize * kCellPixels - 1)
    return std::nullopt;
  const GomokuCell cell{(x - kBoardLeft) / kCellPixels, y / kCellPixels};
  if (At(cell.column, cell.row) != kEmpty) return std::nullopt;
  const int inX = (x - kBoardLeft) % kCellPixels, inY = y % kCellPixels;
  // Only a cell's middle counts: a press at x 100, y 40 lands in cell (1, 1), 16 and 8 pixels
  // inside it, and is accepted; at y 38 it is only 6 inside and refused.
  if (inX < 8 || inX > 24 || inY < 8 || inY > 24) return std::nullopt;
  return cell;
}

bool GomokuGame::PlaceUser(const GomokuCell& cell) {
  if (m_turn != Turn::User || !OnBoard(cell) || At(cell.column, cell.row) != kEmpty) return false;
  m_turn = Turn::Computer;
  m_board[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)] = kUser;
  ++m_userMoves;
  m_last = cell;
  return true;
}

bool GomokuGame::PlaceComputer(const GomokuCell& cell) {
  if (!OnBoard(cell) || At(cell.column, cell.row) != kEmpty) return false;
  m_board[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)] = kComputer;
  ++m_computerMoves;
  m_lastComputer = cell;
  m_last = cell;
  return true;
}

GomokuGame::Outcome GomokuGame::Check() {
  static constexpr int kDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  bool full = true;
  for (int row = 0; row < kSize; ++row)
    for (int column = 0; column < kSize; ++column) {
      const Stone stone = At(column, row);
      if (stone == kEmpty) {
        full = false;
        continue;
      }
      for (const auto& direction : kDirections) {
        // Only from the first stone of a run.
        const int pc = column - direction[0], pr = row - direction[1];
        // A stone with a same-coloured neighbour behind it in this direction is not the start of a
        // run, so each run is measured once, from its first stone.
        if (OnBoard({pc, pr}) && At(pc, pr) == stone) continue;
        int length = 1;
        GomokuCell end{column, row};
        while (OnBoard({end.column + direction[0], end.row + direction[1]}) &&
               At(end.column + direction[0], end.row + direction[1]) == stone) {
          end = {end.column + direction[0], end.row + direction[1]};
          ++length;
        }
        if (length >= 5) {
          m_winningLine = {GomokuCell{column, row}, end};
          return stone == kUser ? Outcome::UserWon : Outcome::ComputerWon;
        }
      }
    }
  // A win returns mid-scan, so full is reached only when every cell was visited and none is empty.
  return full ? Outcome::Draw : Outcome::None;
}

bool GomokuGame::StripTick() {
  if (!m_stripShown) return false;
  if (m_stripTicks > 0) --m_stripTicks;
  // Once the ticks run out, the strip stays shown until the turn is back with the user.
  if (m_stripTicks == 0 && m_turn == Turn::User) m_stripShown = false;
  return m_stripShown;
}

}  // namespace duvelin
