// The battle scene's geometry and motion: the layout of game_width, the fly-in's rectangles
// and alphas, the word roots of game_m_color, the placeholder trees and the weather particles.
#include "battle/battle_scene.h"

#include <gtest/gtest.h>

#include "support/scripted_random.h"

namespace duvelin {
namespace {

const BarLayout kSingle = BarLayout::ForWidthSetting(false);
const BarLayout kDouble = BarLayout::ForWidthSetting(true);

TEST(BattleScene, LayoutOfTheWidthSetting) {
  EXPECT_EQ(kDouble.width, 512);
  EXPECT_EQ(kDouble.left, 64);
  EXPECT_EQ(kSingle.width, 256);
  EXPECT_EQ(kSingle.left, 192);
  EXPECT_EQ(FinalBarRect(0, kDouble), (SceneRect{64, 170, 576, 212}));
  EXPECT_EQ(FinalBarRect(1, kSingle), (SceneRect{192, 220, 448, 252}));
  EXPECT_EQ(FinalBarRect(3, kSingle), (SceneRect{192, 300, 448, 332}));
  EXPECT_EQ(kStatusLineX, 192);
}

TEST(BattleScene, FlyInMovesEveryBarToItsPlace) {
  for (const BarLayout& layout : {kSingle, kDouble}) {
    for (int kind = 0; kind < 7; ++kind) {
      const FlyInFrame end = FlyInAt(kind, kFlyInTicks, layout, FlyInMovement::On, FlyInTransparency::On);
      const FlyInFrame start = FlyInAt(kind, 0, layout, FlyInMovement::On, FlyInTransparency::On);
      for (int bar = 0; bar < 4; ++bar) {
        EXPECT_EQ(end.bars[bar], FinalBarRect(bar, layout)) << kind << " " << bar;
        EXPECT_EQ(end.alphas[bar], 255);
        EXPECT_EQ(start.alphas[bar], 10);
        EXPECT_EQ(start.bars[bar].Height(), bar == 0 ? 42 : 32);
      }
    }
  }
  struct Case {
    int kind, tick, bar;
    SceneRect rect;
  };
  const Case cases[] = {
      {0, 30, 0, {-32, 170, 224, 212}},   // from the left: right = x (x0 + w)
      {1, 30, 1, {192, 220, 320, 252}},   // growing to the right
      {2, 30, 2, {416, 260, 672, 292}},   // from the right
      {3, 30, 3, {192, 150, 448, 182}},   // falling
      {4, 0, 0, {192, 450, 448, 492}},    // rising, 30 below with the settle
      {4, 30, 1, {192, 335, 448, 367}},   // 480 − 130 − 15
      {5, 30, 0, {416, 170, 448, 212}},   // left edges only
      {6, 0, 2, {192, 260, 448, 292}},    // no movement
  };
  for (const Case& c : cases)
    EXPECT_EQ(FlyInAt(c.kind, c.tick, kSingle, FlyInMovement::On, FlyInTransparency::On).bars[c.bar], c.rect)
        << c.kind << " at " << c.tick;
  EXPECT_EQ(FlyInAt(0, 30, kSingle, FlyInMovement::On, FlyInTransparency::On).alphas[0], 71);  // 245 × 0.25 + 10

  // Both options off: in place and opaque from the first tick.
  for (int tick : {0, 17, 60}) {
    const FlyInFrame frame = FlyInAt(3, tick, kDouble, FlyInMovement::Off, FlyInTransparency::Off);
    for (int bar = 0; bar < 4; ++bar) {
      EXPECT_EQ(frame.bars[bar], FinalBarRect(bar, kDouble));
      EXPECT_EQ(frame.alphas[bar], 255);
    }
  }
}

TEST(BattleScene, WordRootsByMode) {
  const LineList beginnings = {"re", "un", "unre", ""};
  const LineList endings = {"ness", "ful", "st", ""};
  struct Case {
    const char* word;
    int mode;
    std::optional<size_t> beginning;
    std::optional<size_t> endingStart;
  };
  const Case cases[] = {
      {"unrest", 1, 4, std::nullopt},  // the last listed beginning first; the ending not looked for
      {"unrest", 2, std::nullopt, 4},
      {"unrest", 3, 4, 4},
      {"unrest", 4, 4, 4},
      {"unrest", 0, std::nullopt, std::nullopt},
      {"helpful", 1, std::nullopt, 4},  // no beginning: the ending
      {"reread", 2, 0 + 2, std::nullopt},
      {"un rest", 3, std::nullopt, std::nullopt},  // a text with a space is not coloured
      {"stst", 2, std::nullopt, std::nullopt},     // the first "st" does not end the word
  };
  for (const Case& c : cases) {
    const WordRoots roots = FindWordRoots(c.word, beginnings, endings, c.mode);
    EXPECT_EQ(roots.beginningLength, c.beginning) << c.word << " " << c.mode;
    EXPECT_EQ(roots.endingStart, c.endingStart) << c.word << " " << c.mode;
  }
}

TEST(BattleScene, PlaceholderTreesGrowFromTheBottomEdge) {
  testing::ScriptedRandom random;  // every draw 0: every branch grows, pens of 5
  const std::vector<TreeStroke> strokes = PlaceholderTrees(256, random);
  ASSERT_FALSE(strokes.empty());
  int trunks = 0;
  for (const TreeStroke& stroke : strokes) {
    EXPECT_GE(stroke.penWidth, 1);
    EXPECT_LE(stroke.penWidth, 3);
    EXPECT_LE(stroke.green, 229);
    EXPECT_GE(stroke.x1, 0);
    EXPECT_LT(stroke.x1, 256);
    EXPECT_GE(stroke.y1, 0);
    EXPECT_LT(stroke.y1, 32);
    if (stroke.y1 == 31) ++trunks;
  }
  EXPECT_EQ(trunks, 10);  // two first branches for each of the five trees
  EXPECT_EQ(strokes.front().x1, 43);  // 256 / 6 to the nearest integer
}

TEST(BattleScene, ParticlesAreBornAtTheTopAndLiveFor180Steps) {
  SeededRandom random(3);
  WeatherParticles weather;
  weather.SetKind(2, 1);
  for (int step = 0; step < 900; ++step) weather.Step(random);
  const auto& particles = weather.Particles();
  EXPECT_GT(particles.size(), 30u);
  EXPECT_LT(particles.size(), 95u);
  for (const auto& particle : particles) {
    EXPECT_LT(particle.age, WeatherParticles::kLife);
    EXPECT_EQ(particle.picture, 2);
    EXPECT_EQ(particle.ax, 0);
    EXPECT_GE(particle.ay, 0.502);
  }
  weather.Clear();
  EXPECT_TRUE(weather.Particles().empty());
}

}  // namespace
}  // namespace duvelin

namespace duvelin {
namespace {

TEST(BattleScene, ZoomOpenGrowsFromTheCentreToTheWindowsEdges) {
  const SceneRect window{100, 50, 100 + 713, 50 + 602};
  const std::vector<SceneRect> rectangles = ZoomOpenRectangles(window);
  ASSERT_FALSE(rectangles.empty());
  EXPECT_EQ(rectangles.size(), 16u);  // 713 / 2 / 22 steps of 22 pixels
  const SceneRect& first = rectangles.front();
  EXPECT_EQ(first.right - (first.left - 2), 44);  // one step of 713 div 32 = 22 each way
  for (size_t i = 1; i < rectangles.size(); ++i) {
    EXPECT_LT(rectangles[i].left, rectangles[i - 1].left);
    EXPECT_LT(rectangles[i].top, rectangles[i - 1].top);
  }
  EXPECT_GE(rectangles.back().left - 2, window.left);
  EXPECT_GE(rectangles.back().top - 2, window.top);
  EXPECT_EQ(ZoomOpenRectangles(SceneRect{0, 0, 20, 10}).size(), 1u);  // steps of 8 below 32
}

}  // namespace
}  // namespace duvelin
