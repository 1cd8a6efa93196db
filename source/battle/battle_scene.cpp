/*
 * Computes the battle scene's geometry and motion, with no drawing. FinalBarRect gives each bar's
 * resting rectangle. FlyInAt moves each bar from a start chosen by its kind toward that rectangle
 * over kFlyInTicks ticks, fading alpha in with the square of progress. FindWordRoots matches a
 * word against beginning and ending lists, PlaceholderTrees grows recursive branch strokes, and
 * ZoomOpenRectangles lists centred rectangles that grow outward. WeatherParticles advances its
 * particle list once per Step; functions taking a Random use its draws in a fixed order, so one
 * seed repeats the same trees and particles.
 */
#include "battle/battle_scene.h"

#include <algorithm>
#include <cmath>

namespace duvelin {
namespace {

// Resting top y of bars 0–3. With the heights, the word bar spans 170–212 and the choice bars
// 220–252, 260–292 and 300–332.
constexpr int kBarTops[4] = {170, 220, 260, 300};
// How far kind 4 raises each bar from the scene's bottom; 480 minus each entry equals its entry in
// kBarTops, so the rise ends at the resting top.
constexpr int kRiseDistances[4] = {310, 260, 220, 180};

int Round(double value) { return static_cast<int>(std::lround(value)); }

int HeightOf(int bar) { return bar == 0 ? kWordBarHeight : kChoiceBarHeight; }

// The sine of this angle is about -1, so a stroke at it heads straight up the picture, where y
// grows downwards.
constexpr double kUp = 4.712385;
constexpr double kTurn = 0.39269875;  // π / 8

// Depth-first: each call draws up to two strokes from (x, y), turned left and right, and recurses
// from each end with 0.8 of the length, a pen 2 thinner (at least 1) and green 8 higher (at most
// 229). It stops once the point leaves the width × 32 picture or the length falls below 1, about
// ten levels from the 8.53 start.
void Branch(std::vector<TreeStroke>& strokes, int width, double x, double y, double angle, double length, int pen,
            int green, Random& random) {
  if (x < 0 || x >= width || y < 0 || y >= kChoiceBarHeight || length < 1) return;
  pen = pen - 2 < 1 ? 1 : pen - 2;
  green = std::min(green + 8, 229);
  for (double turn : {-kTurn, kTurn}) {
    // One draw per side and level, made before the stroke; a draw of 9 skips that side and its
    // whole sub-branch.
    if (random.Below(10) >= 9) continue;  // nine in ten
    const double to = angle + turn;
    const int endX = static_cast<int>(x + length * std::cos(to));
    const int endY = static_cast<int>(y + length * std::sin(to));
    strokes.push_back({static_cast<int>(x), static_cast<int>(y), endX, endY, pen, 45, static_cast<uint8_t>(green), 45});
    Branch(strokes, width, endX, endY, to, length * 0.8, pen, green, random);
  }
}

}  // namespace

// bar must be 0–3, since it indexes kBarTops directly.
SceneRect FinalBarRect(int bar, const BarLayout& layout) {
  const int top = kBarTops[bar];
  return {layout.left, top, layout.left + layout.width, top + HeightOf(bar)};
}

FlyInFrame FlyInAt(int kind, int tick, const BarLayout& layout, FlyInMovement movement,
                   FlyInTransparency transparency) {
  // Progress x runs 0–1; tick 30 gives 0.5.
  tick = std::clamp(tick, 0, kFlyInTicks);
  const double x = static_cast<double>(tick) / kFlyInTicks;
  FlyInFrame frame;
  for (int bar = 0; bar < 4; ++bar) {
    SceneRect rect = FinalBarRect(bar, layout);
    if (movement == FlyInMovement::On) {
      const int w = layout.width, x0 = layout.left, height = HeightOf(bar);
      switch (kind) {
        // Kinds 0 and 2 slide the whole bar in from the left or right edge; with left 192 and
        // width 256, kind 0 at x 0.5 has right 224 and left -32. Kinds 1 and 5 move one edge only,
        // 3 drops from the top, 4 rises from the bottom, and any other kind keeps the resting
        // rectangle.
        case 0:
          rect.right = Round(x * (x0 + w));
          rect.left = rect.right - w;
          break;
        case 1: rect.right = x0 + Round(x * w); break;
        case 2:
          rect.left = kSceneWidth - Round(x * (kSceneWidth - x0));
          rect.right = rect.left + w;
          break;
        case 3:
          rect.top = Round(x * kBarTops[bar]);
          rect.bottom = rect.top + height;
          break;
        case 4:
          // The extra (60 - tick) / 2 starts the bar 30 pixels lower and is gone at tick 60, so
          // bar 0 goes from top 450 to 170.
          rect.top = kSceneHeight - Round(x * kRiseDistances[bar]) - (kFlyInTicks - tick) / 2;
          rect.bottom = rect.top + height;
          break;
        case 5: rect.left = kSceneWidth - Round(x * (kSceneWidth - x0)); break;
        default: break;
      }
    }
    frame.bars[static_cast<size_t>(bar)] = rect;
    // Alpha is 10 at tick 0 and 255 at tick 60; at tick 30 it is round(61.25) + 10 = 71.
    frame.alphas[static_cast<size_t>(bar)] =
        transparency == FlyInTransparency::On ? static_cast<uint8_t>(Round(245 * x * x) + 10) : 255;
  }
  return frame;
}

WordRoots FindWordRoots(std::string_view word, const LineList& beginnings, const LineList& endings, int mode) {
  WordRoots roots;
  if (word.empty() || word.find(' ') != std::string_view::npos) return roots;
  // Lists are scanned from the last line back, so the later of two matching lines wins.
  auto findBeginning = [&] {
    for (auto it = beginnings.rbegin(); it != beginnings.rend(); ++it)
      if (!it->empty() && word.starts_with(*it)) {
        roots.beginningLength = it->size();
        return;
      }
  };
  auto findEnding = [&] {
    for (auto it = endings.rbegin(); it != endings.rend(); ++it) {
      if (it->empty()) continue;
      // An ending matches only when its first occurrence in the word ends at the word's end.
      const size_t at = word.find(*it);
      if (at != std::string_view::npos && at + it->size() == word.size()) {
        roots.endingStart = at;
        roots.endingLength = it->size();
        return;
      }
    }
  };
  // Mode 1 looks for an ending only if no beginning matched, mode 2 for a beginning only if no
  // ending matched, modes 3 and 4 look for both, and other modes look for neither.
  switch (mode) {
    case 1:
      findBeginning();
      if (!roots.beginningLength) findEnding();
      break;
    case 2:
      findEnding();
      if (!roots.endingStart) findBeginning();
      break;
    case 3:
    case 4:
      findBeginning();
      findEnding();
      break;
    default: break;
  }
  return roots;
}

std::vector<TreeStroke> PlaceholderTrees(int width, Random& random) {
  std::vector<TreeStroke> strokes;
  // For width 256 the trunks stand at x 43, 93, 128, 171 and 213.
  for (double divisor : {6.0, 2.75, 2.0, 1.5, 1.2}) {
    const double x = std::lround(width / divisor);
    const int pen = random.Between(5, 10);
    Branch(strokes, width, x, kChoiceBarHeight - 1, kUp, 32 / 2.4 * 0.8 * 0.8, pen, 45, random);
  }
  return strokes;
}

std::vector<SceneRect> ZoomOpenRectangles(const SceneRect& window) {
  std::vector<SceneRect> rectangles;
  const int width = window.Width(), height = window.Height();
  if (width <= 0 || height <= 0) return rectangles;
  // Example: a 320 × 240 window has step 10 and gives 16 rectangles, the last reaching its edges;
  // a window narrower than 16 gives none.
  const int step = width < 32 ? 8 : width / 32;
  const double centreX = (window.left + window.right) / 2.0, centreY = (window.top + window.bottom) / 2.0;
  for (int k = 1;; ++k) {
    const double dx = static_cast<double>(step) * k, dy = dx * height / width;
    const SceneRect next{static_cast<int>(centreX - dx), static_cast<int>(centreY - dy),
                         static_cast<int>(centreX + dx), static_cast<int>(centreY + dy)};
    if (next.left < window.left || next.top < window.top) break;
    rectangles.push_back({next.left + 2, next.top + 2, next.right, next.bottom});
  }
  return rectangles;
}

void WeatherParticles::Step(Random& random) {
  // Birth comes before motion, so a newborn moves once in the same call and every particle moves
  // exactly 180 times before removal.
  if (random.Below(3) == 0) {
    Particle particle{};
    particle.x = random.Below(600);
    particle.y = 1;
    particle.picture = m_picture;
    // vx is -0.25 to 0.2 and vy 0 to 3.8 pixels a step.
    particle.vx = (static_cast<double>(random.Below(10)) - 5) / 20;
    particle.vy = static_cast<double>(random.Below(20)) / 5;
    // Drift 1 falls with downward acceleration 0.502–0.532 and no sideways push; other drifts
    // accelerate gently, sideways from -0.008 to 0.022 and down from 0.002 to 0.032.
    if (m_drift == 1) {
      particle.ax = 0;
      particle.ay = static_cast<double>(random.Below(10)) / 300 + 0.502;
    } else {
      particle.ax = (static_cast<double>(random.Below(10)) - 3) / 300 + 0.002;
      particle.ay = static_cast<double>(random.Below(10)) / 300 + 0.002;
    }
    m_particles.push_back(particle);
  }
  for (Particle& particle : m_particles) {
    particle.vx += particle.ax;
    particle.vy += particle.ay;
    particle.x += particle.vx;
    particle.y += particle.vy;
    ++particle.age;
  }
  std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= kLife; });
}

}  // namespace duvelin
