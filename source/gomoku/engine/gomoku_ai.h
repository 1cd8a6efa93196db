// The thinking of our gomoku engine: a square board of its own and the opponent's stones, and
// the choice of a move — a five when there is one, a block of the opponent's five, an open
// four, a block of the opponent's open four, and otherwise a look-ahead over the most promising
// cells, scored by every five-cell window of the board. The thinking budget (timeout_turn) sets
// how far it looks, so the levels of the game differ in strength. The protocol is GomocupEngine's.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace duvelin::engine {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

class GomokuAi {
 public:
  enum Cell : uint8_t { kEmpty = 0, kOwn = 1, kOpponent = 2 };

  explicit GomokuAi(int size = 15, uint64_t seed = 1) : m_random(seed) { Reset(size); }

  void Reset(int size);
  int Size() const { return m_size; }
  bool OnBoard(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < m_size && p.y < m_size; }
  Cell At(Point p) const { return m_board[static_cast<size_t>(p.y * m_size + p.x)]; }
  // False for a cell off the board or taken.
  bool Place(Point p, Cell who);
  bool Full() const;

  // The thinking time in milliseconds; 0 or less: the quickest play.
  void SetBudget(int milliseconds) { m_budgetMs = milliseconds; }
  // The engine's move (not placed); nothing when the board is full.
  std::optional<Point> ChooseMove();
  // Whether `who` has five or more in a line through p.
  bool MakesFive(Point p, Cell who) const;

 private:
  int LineLength(Point p, int dx, int dy, Cell who) const;
  bool MakesOpenFour(Point p, Cell who) const;
  int CellScore(Point p, Cell who) const;
  int64_t Evaluate(Cell who) const;
  std::vector<Point> Candidates(Cell who, size_t limit) const;
  int64_t Search(Cell who, int depth, int64_t alpha, int64_t beta);
  int Depth() const;
  bool OutOfTime() const;

  int m_size = 15;
  std::vector<Cell> m_board;
  int m_budgetMs = 5000;
  std::mt19937_64 m_random;
  std::chrono::steady_clock::time_point m_deadline;
  bool m_timeUp = false;
};

}  // namespace duvelin::engine
