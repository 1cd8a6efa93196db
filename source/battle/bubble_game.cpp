/*
 * Runs a bubble shooter on a 15 × 21 hexagonal board whose odd rows are shifted 15 pixels right
 * and hold only 20 cells. RightAnswer moves the state from Quiz to Aiming, and Shoot moves it to
 * Flying. FlightStep is then called once per tick: it moves the shot 4 pixels at a time until it
 * stops in a cell, then calls Resolve each tick until that returns false. After that it returns to
 * Aiming while shots remain, or to Quiz. Cell marks carry work between ticks: 1 marks bubbles
 * shrinking away, and 2 and 3 are scratch marks of the group searches.
 */
#include "battle/bubble_game.h"

#include <cmath>
#include <numbers>
#include <tuple>

#include "common/gbk_text.h"

namespace duvelin {
namespace {

// A flight that has not landed after this distance has left the board.
constexpr int kLongestFlight = 2000;

}  // namespace

void BubbleGame::Clear() {
  for (auto& row : m_board) row.fill(BubbleCell{});
}

void BubbleGame::Place(int row, int column, int colour) {
  if (!IsOnBoard(row, column)) return;
  // Does not check CanHold; a placed bubble is drawn 32 × 32 and unmarked.
  Cell(row, column) = BubbleCell{0, 32, 32, static_cast<uint8_t>(colour)};
}

void BubbleGame::SetUp(int level, Random& random, BubbleEffects& effects) {
  Clear();
  // Rows 0–13 are scanned in order with a coin flip per holdable cell, so bubbles grow down from
  // the top. Row 14 stays empty, since landing there loses, and fewer than level bubbles are
  // placed when the scan ends first.
  int remaining = level;
  for (int row = 0; row <= 13 && remaining > 0; ++row)
    for (int column = 0; column < kColumns && remaining > 0; ++column)
      if (CanHold(row, column) && random.Below(2) == 0) {
        Place(row, column, static_cast<int>(random.Below(7)) + 1);
        --remaining;
      }
  effects.LowerStatus(Utf8ToGbk("左右箭头移动，向上箭头发射"));
  // The next colour is kept one below its cell colour, 0–6.
  m_nextColour = static_cast<int>(random.Below(7));
  m_angle = 0;
  m_shown = false;
  m_resolving = false;
  m_landing.reset();
  m_shots = 0;
  m_noAimLine = 0;
  m_experience = 0;
  m_state = State::Quiz;
}

// A cell holds a bubble when it is empty and either in row 0 or beside a bubble above it or on its
// left or right; bubbles below do not count.
bool BubbleGame::CanHold(int row, int column) const {
  if (!IsOnBoard(row, column) || Cell(row, column).colour != 0) return false;
  if (row == 0) return true;
  const auto taken = [this](int r, int c) { return IsOnBoard(r, c) && Cell(r, c).colour != 0; };
  // Even rows sit 15 pixels left of odd rows, so their upper neighbours are columns column - 1 and
  // column. On odd rows they are column and column + 1, and odd column 20 never holds.
  if (row % 2 == 0) {
    if (column == 0) return taken(row - 1, 0) || taken(row, 1);
    if (column == 20) return taken(row - 1, 19) || taken(row, 19);
    return taken(row - 1, column - 1) || taken(row - 1, column) || taken(row, column - 1) || taken(row, column + 1);
  }
  if (column == 20) return false;
  if (column == 0) return taken(row - 1, 0) || taken(row - 1, 1) || taken(row, 1);
  if (column == 19) return taken(row - 1, 19) || taken(row - 1, 20) || taken(row, 18);
  return taken(row - 1, column) || taken(row - 1, column + 1) || taken(row, column - 1) || taken(row, column + 1);
}

int BubbleGame::BubbleCount() const {
  int count = 0;
  for (const auto& row : m_board)
    for (const BubbleCell& cell : row) count += cell.colour != 0;
  return count;
}

std::pair<int, int> BubbleGame::CellUnder(int x, int y) {
  // Rows are 26 pixels apart and (y + 13) / 26 picks the nearest; on even rows adding 15 to x
  // makes up for the missing offset. Example: (100, 40) gives row 2 and column 115 / 30 = 3.
  const int row = (y + 13) / 26;
  return {row, row % 2 ? x / 30 : (x + 15) / 30};
}

void BubbleGame::AimLeft(BubbleEffects& effects) {
  effects.LowerStatus("");
  // 70 is ten steps of 7, so the angle stays within ±70; any turn also clears the lower status
  // line that SetUp filled.
  if (m_angle > -kMaxAngle) m_angle -= kAngleStep;
}

void BubbleGame::AimRight(BubbleEffects& effects) {
  effects.LowerStatus("");
  if (m_angle < kMaxAngle) m_angle += kAngleStep;
}

std::pair<int, int> BubbleGame::PositionOf(const Flight& flight, int angle) {
  // The path is a straight line of length d at |angle| from vertical. Before a bounce its side
  // follows the angle's sign; after one it leads away from the wall it restarted at. Angle 0 and d
  // 48 put the centre at (336, 384) and return top-left (320, 368).
  const double a = std::abs(angle) * std::numbers::pi / 180.0;
  const int along = static_cast<int>(std::lround(std::sin(a) * flight.d));
  const int y = flight.y0 - static_cast<int>(std::lround(std::cos(a) * flight.d));
  int x;
  if (flight.x0 == 0)
    x = along;
  else if (flight.x0 == kWidth)
    x = kWidth - along;
  else
    x = flight.x0 + (angle >= 0 ? along : -along);
  return {x - 16, y - 16};
}

bool BubbleGame::Bounce(Flight& flight, int x, int y, int margin) {
  if (margin < x && x < kWidth - 2 * margin) return true;
  // One bounce a flight: near the wall it bounced from it goes on, at the other wall it leaves
  // the board.
  if (flight.Bounced()) return (flight.x0 == 0) == (x <= margin);
  // The first wall contact restarts the path at that wall, at the current height, with d equal to
  // the margin. With margin 0, as the aim line uses, y is moved down 16 to the centre.
  flight.y0 = y + (margin == 0 ? 16 : 0);
  flight.x0 = x > margin ? kWidth : 0;
  flight.d = margin;
  return true;
}

bool BubbleGame::Shoot(Random& random, BubbleEffects& effects) {
  // Acts only while aiming; each shot uses one shot and lowers the no-aim-line count by one.
  if (m_state != State::Aiming) return false;
  if (m_noAimLine > 0) --m_noAimLine;
  m_state = State::Flying;
  effects.Sound(0);
  --m_shots;
  // Flying colour is next + 1, so cells get 1–7; the flight starts 48 pixels from the launcher.
  m_flyingColour = m_nextColour + 1;
  m_nextColour = static_cast<int>(random.Below(7));
  m_flight = Flight{kLauncherX, kLauncherY, 48};
  std::tie(m_x, m_y) = PositionOf(m_flight, m_angle);
  m_shown = true;
  m_resolving = false;
  m_landing.reset();
  return true;
}

BubbleGame::Step BubbleGame::FlightStep(Random& random, BubbleEffects& effects) {
  if (m_state != State::Flying) return m_state == State::Aiming ? Step::Aim : Step::Ask;
  if (!m_resolving) {
    m_flight.d += 4;
    std::tie(m_x, m_y) = PositionOf(m_flight, m_angle);
    const auto [row, column] = CellUnder(m_x, m_y);
    // A cell that can hold the bubble stops it. Occupied cells, off-board cells and empty cells
    // with nothing to hang from let it fly on.
    if (!CanHold(row, column)) {
      // kLongestFlight ends a shot that never reaches a holding cell; Resolve then sees no
      // landing, since Shoot reset it.
      if (Bounce(m_flight, m_x, m_y, 16) && m_flight.d < kLongestFlight) return Step::Flying;
      // Off the board: the shot is gone, and nothing resolves.
      m_shown = false;
      m_resolving = true;
      return Step::Resolving;
    }
    m_shown = false;
    Place(row, column, m_flyingColour);
    m_landing = {row, column};
    // Landing in row 14 ends the game at once, before any group is resolved.
    if (row == kLowestRow) {
      effects.UpperStatus(Utf8ToGbk("游戏结束！"));
      effects.Sound(3);
      m_state = State::Over;
      return Step::Lost;
    }
    m_resolving = true;
    return Step::Resolving;
  }
  // Resolve returns true while work remains; the win in its step 2 sets Over, which is reported as
  // Won.
  if (Resolve(random, effects)) return m_state == State::Over ? Step::Won : Step::Resolving;
  m_resolving = false;
  // Shoot has already taken this shot, so zero remaining shots send the game back to the quiz.
  if (m_shots >= 1) {
    m_state = State::Aiming;
    return Step::Aim;
  }
  m_state = State::Quiz;
  return Step::Ask;
}

std::vector<std::pair<int, int>> BubbleGame::Neighbours(int row, int column) const {
  // The six hexagonal neighbours. The diagonal pair above and below uses column + 1 on odd rows
  // and column - 1 on even ones; off-board cells are dropped, but odd column 20 stays.
  std::vector<std::pair<int, int>> near{{row, column - 1}, {row, column + 1}, {row - 1, column}, {row + 1, column}};
  const int side = row % 2 ? column + 1 : column - 1;
  near.push_back({row - 1, side});
  near.push_back({row + 1, side});
  std::erase_if(near, [](const auto& cell) { return !IsOnBoard(cell.first, cell.second); });
  return near;
}

int BubbleGame::MarkGroup(int row, int column, uint8_t colour, uint8_t mark) {
  // Bubbles of `colour` (any colour for 0) connected to (row, column), unmarked ones only.
  int count = 0;
  // Uses an explicit stack; a cell can be pushed more than once, and the mark check skips it after
  // its first visit. Marked cells, vanishing ones included, are never counted.
  std::vector<std::pair<int, int>> open{{row, column}};
  while (!open.empty()) {
    const auto [r, c] = open.back();
    open.pop_back();
    BubbleCell& cell = Cell(r, c);
    if (cell.colour == 0 || cell.mark != 0 || (colour != 0 && cell.colour != colour)) continue;
    cell.mark = mark;
    ++count;
    for (const auto& next : Neighbours(r, c)) open.push_back(next);
  }
  return count;
}

// Does one phase per tick and returns true while a later tick has more to do.
bool BubbleGame::Resolve(Random& random, BubbleEffects& effects) {
  // 1. The vanishing bubbles shrink, and go when they are gone.
  bool vanishing = false;
  for (auto& row : m_board)
    for (BubbleCell& cell : row) {
      if (cell.mark != 1) continue;
      vanishing = true;
      // A 32-pixel bubble shrinks one pixel a tick and is removed on the tick after its width
      // reaches 0, 33 ticks in all.
      if (cell.width == 0) {
        cell = BubbleCell{};
      } else {
        --cell.width;
        if (cell.height > 0) --cell.height;
      }
    }
  if (vanishing) return true;

  // 2. An empty board is won.
  if (BubbleCount() == 0) {
    effects.Sound(2);
    // Only this branch adds to m_experience; the other only shows its amount.
    if (random.Below(2) == 0) {
      const int amount = static_cast<int>(random.Below(4009)) + 500;
      m_experience += amount;
      effects.UpperStatus(Utf8ToGbk("胜利！全体加经验值 " + std::to_string(amount)));
    } else {
      const int amount = static_cast<int>(random.Below(9009)) + 2000;
      effects.UpperStatus(Utf8ToGbk("胜利！！奖励金钱 " + std::to_string(amount)));
    }
    m_state = State::Over;
    return true;
  }

  // 3. The landing bubble's group.
  int n = 0;
  // An empty landing cell means its group vanished in phase 1, and that is what lets phase 5 run.
  const bool landed = m_landing && Cell(m_landing->first, m_landing->second).colour != 0;
  if (landed) {
    const auto [row, column] = *m_landing;
    // Mark 2 only counts the group and is cleared at once, so a big enough group is marked again
    // with 1 below.
    n = MarkGroup(row, column, Cell(row, column).colour, 2);
    for (auto& line : m_board)
      for (BubbleCell& cell : line)
        if (cell.mark == 2) cell.mark = 0;
  }
  // 4. Three or more vanish and pay a reward.
  if (n >= 3) {
    effects.Sound(1);
    const auto [row, column] = *m_landing;
    MarkGroup(row, column, Cell(row, column).colour, 1);
    // Draws 0–11 reach Reward, so 9, 10 and 11 all take its default case.
    Reward(static_cast<int>(random.Below(12)), n, effects);
    return true;
  }
  // 5. After a group has gone, what no longer hangs from the top falls.
  if (!landed) {
    // Every bubble reachable from row 0 through any colour gets mark 3. The rest are cut off and
    // set vanishing, so phase 1 shrinks them on later ticks.
    for (int column = 0; column < kColumns; ++column) MarkGroup(0, column, 0, 3);
    int fallen = 0;
    for (auto& line : m_board)
      for (BubbleCell& cell : line) {
        if (cell.colour == 0) continue;
        if (cell.mark == 3) {
          cell.mark = 0;
        } else {
          cell.mark = 1;
          ++fallen;
        }
      }
    if (fallen > 0) {
      effects.Sound(1);
      // Experience grows by the square of the fallen count: 4 fallen give 16.
      m_experience += static_cast<int64_t>(fallen) * fallen;
      effects.LowerStatus(Utf8ToGbk("全体增加经验值" + std::to_string(fallen * fallen)));
      return true;
    }
  }
  // Reached when a landed group has fewer than three bubbles, or when nothing is cut off after a
  // vanish.
  return false;
}

void BubbleGame::Reward(int draw, int n, BubbleEffects& effects) {
  std::string text;
  switch (draw) {
    // Shot rewards add to the shots left, case 3 adding the group's size. Cases 5–7 hide the aim
    // line for more shots, case 8 lowers experience, and case 1 changes no counter.
    case 0: m_shots += 1, text = "奖励发泡泡机会一次"; break;
    case 1: text = "增加金钱30"; break;
    case 2: m_shots += 2, text = "奖励发泡泡机会2次"; break;
    case 3: m_shots += n, text = "奖励发泡泡机会" + std::to_string(n) + "次"; break;
    case 4: m_shots += 3, text = "奖励发泡泡机会3次"; break;
    case 5: m_noAimLine += 2, text = "扣掉瞄准线 2次"; break;
    case 6: m_noAimLine += 3, text = "扣掉瞄准线 3次"; break;
    case 7: m_noAimLine += 1, text = "扣掉瞄准线 1次"; break;
    case 8: m_experience -= 50, text = "倒扣经验值50"; break;
    default: m_experience += 30, text = "全体增加经验值30"; break;
  }
  effects.LowerStatus(Utf8ToGbk(text));
}

std::vector<std::pair<int, int>> BubbleGame::AimLine() const {
  std::vector<std::pair<int, int>> points;
  // Traces a local path from 22 pixels out in 2-pixel steps and leaves the game's state untouched.
  Flight flight{kLauncherX, kLauncherY, 22};
  // Ends at a holding cell, at a second wall, once d passes kWidth on the current leg, or after
  // 4000 steps; since a bounce resets d to 0, the guard caps the total.
  for (int guard = 0; flight.d <= kWidth && guard < 4000; ++guard) {
    const auto [x, y] = PositionOf(flight, m_angle);
    const auto [row, column] = CellUnder(x, y);
    if (CanHold(row, column)) break;
    if (!Bounce(flight, x, y, 0)) break;
    // Points are centres, 16 past the top-left that PositionOf gives.
    points.push_back({x + 16, y + 16});
    flight.d += 2;
  }
  return points;
}

}  // namespace duvelin
