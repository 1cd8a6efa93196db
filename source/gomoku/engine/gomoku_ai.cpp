/*
 * Keeps a row-major board of cells and chooses the engine's move. ChooseMove first tests the
 * forced cells. Otherwise it either picks at random among nearly best candidates or runs an
 * iterative-deepening negamax with alpha-beta (Search), over cells ranked by Candidates, with
 * leaves scored by Evaluate. Trial stones are placed on the shared board and taken back with
 * kEmpty. The deadline set in ChooseMove is read through OutOfTime all the way down.
 */
#include "gomoku/engine/gomoku_ai.h"

#include <algorithm>
#include <limits>

namespace duvelin::engine {
namespace {

// Each direction is walked both ways, so these four cover all eight neighbours.
constexpr int kDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
// A five scores kWin plus the remaining depth, so a win found nearer the root outranks a later
// one.
constexpr int64_t kWin = 1'000'000'000;
// What a five-cell window holding n stones of one side only is worth.
constexpr int64_t kWindowWorth[6] = {0, 1, 12, 150, 2500, 1'000'000};

GomokuAi::Cell Other(GomokuAi::Cell who) { return who == GomokuAi::kOwn ? GomokuAi::kOpponent : GomokuAi::kOwn; }

}  // namespace

void GomokuAi::Reset(int size) {
  m_size = size;
  m_board.assign(static_cast<size_t>(size * size), kEmpty);
}

bool GomokuAi::Place(Point p, Cell who) {
  // kEmpty may overwrite a taken cell; this is how a trial stone is taken back.
  if (!OnBoard(p) || (who != kEmpty && At(p) != kEmpty)) return false;
  m_board[static_cast<size_t>(p.y * m_size + p.x)] = who;
  return true;
}

bool GomokuAi::Full() const { return std::find(m_board.begin(), m_board.end(), kEmpty) == m_board.end(); }

// p counts as one whatever it holds, so on an empty cell this is the run a stone there would make:
// stones at x=3, 4 and 6 with p at x=5 give 4.
int GomokuAi::LineLength(Point p, int dx, int dy, Cell who) const {
  int length = 1;
  for (int sign : {1, -1})
    for (Point q{p.x + sign * dx, p.y + sign * dy}; OnBoard(q) && At(q) == who; q = {q.x + sign * dx, q.y + sign * dy})
      ++length;
  return length;
}

bool GomokuAi::MakesFive(Point p, Cell who) const {
  for (const auto& d : kDirections)
    if (LineLength(p, d[0], d[1], who) >= 5) return true;
  return false;
}

// Exactly four, with the cell beyond each end on the board and empty; fives are tested before this
// is asked.
bool GomokuAi::MakesOpenFour(Point p, Cell who) const {
  for (const auto& d : kDirections) {
    if (LineLength(p, d[0], d[1], who) != 4) continue;
    int open = 0;
    for (int sign : {1, -1}) {
      Point q{p.x + sign * d[0], p.y + sign * d[1]};
      while (OnBoard(q) && At(q) == who) q = {q.x + sign * d[0], q.y + sign * d[1]};
      open += OnBoard(q) && At(q) == kEmpty;
    }
    if (open == 2) return true;
  }
  return false;
}

// The worth of a stone of `who` at the empty cell p: its runs in the four directions with
// their open ends.
int GomokuAi::CellScore(Point p, Cell who) const {
  int score = 0;
  for (const auto& d : kDirections) {
    int length = 1, open = 0;
    for (int sign : {1, -1}) {
      Point q{p.x + sign * d[0], p.y + sign * d[1]};
      while (OnBoard(q) && At(q) == who) {
        ++length;
        q = {q.x + sign * d[0], q.y + sign * d[1]};
      }
      open += OnBoard(q) && At(q) == kEmpty;
    }
    // A three with both ends open adds 1000, a two open at one end adds 10, and a lone stone adds
    // one per open neighbour.
    if (length >= 5) score += 100000;
    else if (length == 4) score += open == 2 ? 10000 : open == 1 ? 1000 : 0;
    else if (length == 3) score += open == 2 ? 1000 : open == 1 ? 100 : 0;
    else if (length == 2) score += open == 2 ? 100 : open == 1 ? 10 : 0;
    else score += open;
  }
  return score;
}

int64_t GomokuAi::Evaluate(Cell who) const {
  const Cell other = Other(who);
  int64_t total = 0;
  for (int y = 0; y < m_size; ++y)
    for (int x = 0; x < m_size; ++x)
      for (const auto& d : kDirections) {
        // Each five-cell window is anchored at its first cell; windows running off the board are
        // skipped.
        const int ex = x + 4 * d[0], ey = y + 4 * d[1];
        if (!OnBoard({ex, ey})) continue;
        int mine = 0, theirs = 0;
        for (int i = 0; i < 5; ++i) {
          const Cell c = At({x + i * d[0], y + i * d[1]});
          mine += c == who;
          theirs += c == other;
        }
        // A window of one side only counts: three of who's stones and none of the other's add 150,
        // two of the other's alone subtract 12, and mixed windows add nothing.
        if (theirs == 0) total += kWindowWorth[mine];
        if (mine == 0) total -= kWindowWorth[theirs];
      }
  return total;
}

std::vector<Point> GomokuAi::Candidates(Cell who, size_t limit) const {
  struct Scored {
    Point p;
    int score;
  };
  std::vector<Scored> scored;
  for (int y = 0; y < m_size; ++y)
    for (int x = 0; x < m_size; ++x) {
      const Point p{x, y};
      if (At(p) != kEmpty) continue;
      // Only empty cells within two steps of some stone are considered.
      bool near = false;
      for (int dy = -2; dy <= 2 && !near; ++dy)
        for (int dx = -2; dx <= 2 && !near; ++dx) near = OnBoard({x + dx, y + dy}) && At({x + dx, y + dy}) != kEmpty;
      if (!near) continue;
      // Defence is weighted by nine tenths with truncation: own 1000 and opponent 100 give 1090.
      scored.push_back({p, CellScore(p, who) + CellScore(p, Other(who)) * 9 / 10});
    }
  // The stable sort keeps row-major order among equal scores, so the choice is repeatable.
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
  std::vector<Point> points;
  for (size_t i = 0; i < scored.size() && i < limit; ++i) points.push_back(scored[i].p);
  return points;
}

bool GomokuAi::OutOfTime() const { return std::chrono::steady_clock::now() >= m_deadline; }

// The default 5000 ms gives depth 2; a budget of 0 or less gives 1.
int GomokuAi::Depth() const {
  if (m_budgetMs <= 1500) return 1;
  if (m_budgetMs <= 6000) return 2;
  if (m_budgetMs <= 12000) return 3;
  return 4;
}

int64_t GomokuAi::Search(Cell who, int depth, int64_t alpha, int64_t beta) {
  // At the deadline each node is scored statically, so an unfinished search is shallower rather
  // than stopped.
  if (depth == 0 || OutOfTime()) return Evaluate(who);
  const std::vector<Point> moves = Candidates(who, 8);
  if (moves.empty()) return 0;
  int64_t best = -kWin * 2;
  for (const Point& move : moves) {
    int64_t value;
    Place(move, who);
    // Only the new stone can complete a five, so it is checked right after placing.
    if (MakesFive(move, who))
      value = kWin + depth;
    else
      value = -Search(Other(who), depth - 1, -beta, -alpha);
    // The stone is taken back before any cutoff, so the board is restored on every path.
    Place(move, kEmpty);
    best = std::max(best, value);
    alpha = std::max(alpha, value);
    if (alpha >= beta) break;
  }
  return best;
}

std::optional<Point> GomokuAi::ChooseMove() {
  if (Full()) return std::nullopt;
  if (std::all_of(m_board.begin(), m_board.end(), [](Cell c) { return c == kEmpty; }))
    return Point{m_size / 2, m_size / 2};
  // Half the budget, clamped to 200–5000 ms: 5000 gives 2500, 0 gives 200, 20000 gives 5000.
  m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::clamp(m_budgetMs / 2, 200, 5000));

  std::vector<Point> empties;
  for (int y = 0; y < m_size; ++y)
    for (int x = 0; x < m_size; ++x)
      if (At({x, y}) == kEmpty) empties.push_back({x, y});
  // The forced moves first: win, block a five, make an open four, block an open four.
  for (const Point& p : empties)
    if (MakesFive(p, kOwn)) return p;
  for (const Point& p : empties)
    if (MakesFive(p, kOpponent)) return p;
  for (const Point& p : empties)
    if (MakesOpenFour(p, kOwn)) return p;
  std::vector<Point> blocks;
  for (const Point& p : empties)
    if (MakesOpenFour(p, kOpponent)) blocks.push_back(p);
  const std::vector<Point> candidates = Candidates(kOwn, 12);
  // The first empty cell in row order is the fallback.
  if (candidates.empty()) return empties.front();

  if (Depth() <= 1) {
    // The quickest play: the best cell by its own worth, with a little chance among close ones.
    if (!blocks.empty()) return blocks.front();
    const int best = CellScore(candidates[0], kOwn) + CellScore(candidates[0], kOpponent) * 9 / 10;
    std::vector<Point> close;
    for (const Point& p : candidates)
      if ((CellScore(p, kOwn) + CellScore(p, kOpponent) * 9 / 10) * 10 >= best * 8) close.push_back(p);
    return close[m_random() % close.size()];
  }

  // Look ahead over the candidates (only the blocks when an open four threatens).
  const std::vector<Point>& moves = blocks.empty() ? candidates : blocks;
  Point chosen = moves.front();
  // Iterative deepening starts at depth 2 and goes up to Depth().
  for (int depth = 2; depth <= Depth(); ++depth) {
    int64_t best = -kWin * 4;
    Point bestMove = moves.front();
    bool complete = true;
    for (const Point& move : moves) {
      Place(move, kOwn);
      // -best is passed as beta, so the opponent's search stops once this move cannot beat the
      // best so far.
      const int64_t value = -Search(kOpponent, depth - 1, -kWin * 4, -best);
      Place(move, kEmpty);
      if (value > best) {
        best = value;
        bestMove = move;
      }
      // The time is checked only after a move's search returns.
      if (OutOfTime()) {
        complete = false;
        break;
      }
    }
    // An unfinished deeper level is discarded in favour of the last full one; at depth 2 its
    // partial best is kept, as no earlier level exists.
    if (complete || depth == 2) chosen = bestMove;
    if (!complete) break;
  }
  return chosen;
}

}  // namespace duvelin::engine
