// The battle scene drawn with QPainter into a 640 × 480 image: the background pictures, the word
// bar and the three choice bars (each a picture made once per change, drawn into its fly-in
// rectangle with its alpha), the status lines, the big text with its effect preset, the typing
// countdown and the weather particles. The pictures are made here from the texts given; what to
// show when is the quiz's and the battle's business, and the geometry is battle_scene.h's.
// Runs without a display (offscreen or in duvelin-tool).
#pragma once

#include <QColor>
#include <QImage>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/qt/mini_game_painter.h"
#include "common/line_list.h"
#include "common/program_folder.h"
#include "common/random.h"
#include "common/result.h"
#include "settings/effect_presets.h"
#include "settings/game_options.h"

namespace duvelin {

enum class ChoiceColour { Normal, Red, Green };

inline constexpr char kParticlePicture[] = "img\\particle.bmp";
// The background Start() shows.
inline constexpr int kStartBackground = 1;
// The renderer's message when the particle picture cannot be loaded (the reason follows).
inline constexpr char kParticleLoadFailed[] = "载入粒子图像失败。";

class BattleRenderer {
 public:
  BattleRenderer(const ProgramFolder& folder, const BattleDisplay& display, const EffectPresets& effects);

  // Loads the particle picture "img\particle.bmp" and the word-root lists "dat\qian.txt" and
  // "dat\hou.txt"; an error with kParticleLoadFailed when the picture cannot be loaded.
  Status Start();
  // The pictures Start() reads (the particles and the first background), for decoding ahead.
  static std::vector<std::filesystem::path> StartPictures(const ProgramFolder& folder);

  const BarLayout& Layout() const { return m_layout; }

  // Background n: "img\bg<n>-1.jpg" left and "-2.jpg" right; a picture that cannot be loaded
  // keeps the previous one.
  void SetBackground(int number);
  int Background() const { return m_background; }
  void SetBlackBackground(bool black) { m_black = black; }

  void DrawWordBar(std::string_view gbkText);
  void DrawChoiceBar(std::string_view gbkText, int bar, ChoiceColour colour);
  void DrawPlaceholders(Random& random);
  // No text hides the line.
  void SetStatusText(StatusLine line, std::optional<std::string> gbkText);
  void ShowBigText(std::string_view gbkText, int effect, int pointSize, QColor colour);
  void HideBigText() { m_bigText = QImage(); }
  void SetBars(const FlyInFrame& frame) { m_bars = frame; }
  void SetCountdown(std::optional<int> seconds) { m_countdown = seconds; }
  void SetParticles(const WeatherParticles* particles) { m_particles = particles; }
  // A mini-game in the scene (an empty view: the quiz alone). The bubble game shows the quiz
  // bars only while a question is asked; gomoku shows its board and nothing else.
  void SetMiniGame(MiniGameView view) {
    if (view.bubble || view.gomoku) m_miniPainter.LoadPictures();
    m_miniGame = std::move(view);
  }
  const MiniGameView& MiniGame() const { return m_miniGame; }
  // The choice bar under the pointer while the choices are shown (nothing: none): drawn at its
  // picture's size with its corners shaded from clear at the top to orange at the bottom, or
  // to rose after a bought hint.
  void SetHoveredBar(std::optional<int> bar, bool afterHint = false) {
    m_hoveredBar = bar;
    m_hoverAfterHint = afterHint;
  }

  // The frame: a black clear, then everything shown, in the scene's order.
  void Render(QImage& frame) const;
  QImage Render() const;

  // The pictures as made (for tests and the tool).
  const QImage& WordBarPicture() const { return m_barPictures[0]; }
  const QImage& ChoiceBarPicture(int bar) const { return m_barPictures[static_cast<size_t>(bar)]; }
  // The text a choice bar was last drawn with (GBK), empty for a placeholder.
  const std::string& ChoiceBarText(int bar) const { return m_barTexts[static_cast<size_t>(bar)]; }

 private:
  QImage TextBar(std::string_view gbkText, int height, int pointSize, int shrinkTo, QColor text, QColor background,
                 bool colourRoots) const;

  ProgramFolder m_folder;
  const BattleDisplay& m_display;
  const EffectPresets& m_effects;
  BarLayout m_layout;
  LineList m_beginnings, m_endings;
  std::array<std::string, 4> m_barTexts;
  QImage m_particlePicture;
  QImage m_backgroundLeft, m_backgroundRight;
  int m_background = 0;
  bool m_black = false;
  std::array<QImage, 4> m_barPictures;
  FlyInFrame m_bars;
  std::array<QImage, 2> m_statusLines;
  QImage m_bigText;
  std::optional<int> m_countdown;
  const WeatherParticles* m_particles = nullptr;
  std::optional<int> m_hoveredBar;
  bool m_hoverAfterHint = false;
  MiniGamePainter m_miniPainter;
  MiniGameView m_miniGame;
};

}  // namespace duvelin
