// The geometry and motion of the battle scene, without drawing: the bar layout of game_width,
// the bars' final rectangles, the fly-in's rectangles and alphas at each tick, the word roots
// to colour in a word, the placeholder trees of the waiting choice bars, and the weather
// particles' birth and motion. The window's renderer draws what these say (battle/qt/).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"
#include "common/random.h"

namespace duvelin {

inline constexpr int kSceneWidth = 640;
inline constexpr int kSceneHeight = 480;

struct SceneRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const SceneRect&, const SceneRect&) = default;
};

// The bars' width and left edge: 512 from x 64 with game_width "1", else 256 from x 192. The
// status lines and the big text stay at x 192 either way.
struct BarLayout {
  int width = 256;
  int left = 192;
  static BarLayout ForWidthSetting(bool doubleWidth) { return doubleWidth ? BarLayout{512, 64} : BarLayout{256, 192}; }
};

inline constexpr int kWordBarHeight = 42;
inline constexpr int kChoiceBarHeight = 32;
enum class StatusLine { Upper, Lower };
inline constexpr int kStatusLineX = 192;
inline constexpr int kUpperStatusY = 125;
inline constexpr int kLowerStatusY = 340;
inline constexpr int kBigTextX = 192, kBigTextY = 176, kBigTextWidth = 256, kBigTextHeight = 128;

// Bar 0 is the word bar, 1 to 3 the choice bars.
SceneRect FinalBarRect(int bar, const BarLayout& layout);

// The fly-in: movement kind 0–6 (Chance(7)), ticks 0–60.
inline constexpr int kFlyInTicks = 60;
struct FlyInFrame {
  std::array<SceneRect, 4> bars;
  std::array<uint8_t, 4> alphas;
};
enum class FlyInMovement { On, Off };
enum class FlyInTransparency { On, Off };
FlyInFrame FlyInAt(int kind, int tick, const BarLayout& layout, FlyInMovement movement,
                   FlyInTransparency transparency);

// The roots to colour in a word (game_m_color 0–4): a beginning (its length) and an ending
// (where it starts and its length), looked up from the last line of each list to the first.
struct WordRoots {
  std::optional<size_t> beginningLength;
  std::optional<size_t> endingStart;
  size_t endingLength = 0;
};
WordRoots FindWordRoots(std::string_view word, const LineList& beginnings, const LineList& endings, int mode);

// One stroke of a placeholder tree on a w × 32 choice bar picture.
struct TreeStroke {
  int x1, y1, x2, y2;
  int penWidth;
  uint8_t red, green, blue;
};
// The five random trees of a waiting choice bar.
std::vector<TreeStroke> PlaceholderTrees(int width, Random& random);
inline constexpr uint8_t kPlaceholderFill[3] = {220, 218, 232};

// The zoom-open effect before a battle opened by a command ending in "_a": the rectangles drawn
// one after another (every 25 ms) from the centre of the window's future rectangle outwards, by
// width div 32 (8 below 32) a step sideways and in proportion up and down, until the next one
// would pass the window's left or top edge. Each is drawn from (left + 2, top + 2) to its
// right and bottom.
std::vector<SceneRect> ZoomOpenRectangles(const SceneRect& window);
inline constexpr int kZoomStepMs = 25;

// The weather particles: born at the top with a third's chance per step, drifting down with
// their velocity and acceleration, gone after 180 steps.
class WeatherParticles {
 public:
  struct Particle {
    double x, y, vx, vy, ax, ay;
    int age = 0;
    int picture = 0;
  };
  static constexpr int kLife = 180;

  // Picture 0–3 of "img\particle.bmp" and drift 0 or 1 (weather kinds of the battle).
  void SetKind(int picture, int drift) {
    m_picture = picture;
    m_drift = drift;
  }
  void Step(Random& random);
  void Clear() { m_particles.clear(); }
  // A particle as it is (a test's or a benchmark's crowd).
  void Add(const Particle& particle) { m_particles.push_back(particle); }
  const std::vector<Particle>& Particles() const { return m_particles; }

 private:
  std::vector<Particle> m_particles;
  int m_picture = 0;
  int m_drift = 0;
};

}  // namespace duvelin
