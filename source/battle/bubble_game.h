// The bubble game of the word battles: a hexagonal board of 15 rows × 21 cells filled at the
// level, the launcher's angle, the shot's flight with its one bounce, the landing, and the
// resolver — groups of three or more vanishing, bubbles cut off from the top falling, and the
// twelve rewards. Shots are earned by right answers (the battle window's business); sounds and
// status lines are told through BubbleEffects, drawing is the renderer's from this state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/random.h"

namespace duvelin {

class BubbleEffects {
 public:
  virtual ~BubbleEffects() = default;
  virtual void Sound(int index) = 0;  // 0 shot, 1 removed, 2 won, 3 lost
  // GBK texts; an empty text clears the line.
  virtual void UpperStatus(const std::string& text) = 0;
  virtual void LowerStatus(const std::string& text) = 0;
};

struct BubbleCell {
  uint8_t mark = 0;    // 0 none, 1 vanishing, 2 and 3 marks of the searches
  uint8_t width = 0;   // drawn size in pixels
  uint8_t height = 0;
  uint8_t colour = 0;  // 1–7; 0 empty
};

class BubbleGame {
 public:
  static constexpr int kRows = 15, kColumns = 21;
  static constexpr int kLauncherX = 336, kLauncherY = 432;
  static constexpr int kWidth = 640;
  static constexpr int kLowestRow = 14;
  static constexpr int kMaxAngle = 70, kAngleStep = 7;

  enum class State { Quiz = 1, Aiming = 4, Flying = 5, Over = 8 };
  // What a flight step leaves the window to do.
  enum class Step { Flying, Resolving, Aim, Ask, Won, Lost };

  // Set-up: the board emptied and filled with at most `level` bubbles, the first angle and the
  // next colour. The lower status line shows how to play.
  void SetUp(int level, Random& random, BubbleEffects& effects);

  static bool IsOnBoard(int row, int column) { return row >= 0 && row < kRows && column >= 0 && column < kColumns; }
  bool CanHold(int row, int column) const;
  const BubbleCell& Cell(int row, int column) const { return m_board[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
  BubbleCell& Cell(int row, int column) { return m_board[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
  int BubbleCount() const;
  // The cell a bubble at top-left (x, y) is over.
  static std::pair<int, int> CellUnder(int x, int y);
  // The drawn rectangle's top-left corner of a cell.
  static std::pair<int, int> CellOrigin(int row, int column) { return {column * 30 + (row % 2 ? 15 : 0), row * 26}; }

  void AimLeft(BubbleEffects& effects);
  void AimRight(BubbleEffects& effects);
  int Angle() const { return m_angle; }
  void SetAngle(int degrees) { m_angle = degrees; }

  // A right answer: two shots, aiming. A wrong one changes nothing here.
  void RightAnswer() {
    m_shots = 2;
    m_state = State::Aiming;
  }
  // Up arrow while aiming: the next bubble flies.
  bool Shoot(Random& random, BubbleEffects& effects);
  // One animation tick of the flight and then of the resolution.
  Step FlightStep(Random& random, BubbleEffects& effects);

  // The aim line's points (centres), shown while aiming unless the no-aim-line count is above 0.
  std::vector<std::pair<int, int>> AimLine() const;
  bool AimLineShown() const { return m_state == State::Aiming && m_noAimLine <= 0; }

  State SceneState() const { return m_state; }
  void SetSceneState(State state) { m_state = state; }
  int Shots() const { return m_shots; }
  int NoAimLineCount() const { return m_noAimLine; }
  int NextColour() const { return m_nextColour; }      // 0–6
  int FlyingColour() const { return m_flyingColour; }  // 1–7
  bool BubbleShown() const { return m_shown; }
  std::pair<int, int> BubblePosition() const { return {m_x, m_y}; }
  std::optional<std::pair<int, int>> LandingCell() const { return m_landing; }
  // Rewards in money and experience: the empty party takes none, so they are only counted.
  int64_t Experience() const { return m_experience; }

  // Places a bubble (tests and the tool's set boards).
  void Place(int row, int column, int colour);
  void Clear();

 private:
  struct Flight {
    int x0 = kLauncherX, y0 = kLauncherY, d = 48;
    bool Bounced() const { return x0 == 0 || x0 == kWidth; }
  };
  static std::pair<int, int> PositionOf(const Flight& flight, int angle);
  // The bounce with margin m; false when the flight meets a wall a second time.
  static bool Bounce(Flight& flight, int x, int y, int margin);
  bool Resolve(Random& random, BubbleEffects& effects);
  int MarkGroup(int row, int column, uint8_t colour, uint8_t mark);
  std::vector<std::pair<int, int>> Neighbours(int row, int column) const;
  void Reward(int draw, int n, BubbleEffects& effects);

  std::array<std::array<BubbleCell, kColumns>, kRows> m_board{};
  State m_state = State::Quiz;
  int m_angle = 0;
  int m_nextColour = 0;
  int m_flyingColour = 1;
  int m_shots = 0;
  int m_noAimLine = 0;
  Flight m_flight;
  int m_x = 0, m_y = 0;
  bool m_shown = false;
  bool m_resolving = false;
  std::optional<std::pair<int, int>> m_landing;
  int64_t m_experience = 0;
};

}  // namespace duvelin
