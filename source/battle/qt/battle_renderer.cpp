/*
 * Draws the battle scene into a QImage: the background halves, the word bar and three choice bars,
 * two status lines, a big effect text, a countdown and weather particles, or a mini game in their
 * place. The Draw, Set and Show methods prepare pictures and keep them in members. Render, which
 * is const, only composes those pictures, so text is laid out once per change rather than once per
 * frame. Start must run before rendering; it loads the root lists, the particle picture and the
 * start background. Text arrives as GBK and goes through FromGbk for drawing.
 */
#include "battle/qt/battle_renderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "common/file_io.h"
#include "common/line_list.h"
#include "common/qt/picture_preloader.h"
#include "common/qt/qt_text.h"

namespace duvelin {
namespace {

QColor Colour(uint8_t red, uint8_t green, uint8_t blue) { return QColor(red, green, blue); }

// Sizes below 1 are raised to 1, so a zero or negative setting still gives a usable font.
QFont SongTi(int pointSize) {
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(std::max(pointSize, 1));
  return font;
}

// The picture decoded ahead by the preloader when start-up asked for it, else read now.
QImage ReadPicture(const std::filesystem::path& file) {
  if (std::optional<QImage> preloaded = PicturePreloader::Shared().Take(file)) return *preloaded;
  return QImage(QString::fromStdString(file.string()));
}

QImage LoadPicture(const std::filesystem::path& file) {
  const QImage picture = ReadPicture(file);
  // A picture that fails to load gives a null image, which callers use to keep what they had.
  if (picture.isNull()) return QImage();
  return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::string BackgroundStem(int number) { return "img\\bg" + std::to_string(number); }

// An unreadable list gives no roots, so nothing is root-coloured; empty lines are dropped.
LineList ReadRoots(const std::filesystem::path& file) {
  auto lines = ReadLineList(file);
  if (!lines) return {};
  LineList roots;
  for (const std::string& line : *lines)
    if (!line.empty()) roots.push_back(line);
  return roots;
}

// Red is in the lowest byte, then green, then blue: 0x0000FF is pure red.
QColor FromColourValue(ColourValue value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace

BattleRenderer::BattleRenderer(const ProgramFolder& folder, const BattleDisplay& display, const EffectPresets& effects)
    : m_folder(folder),
      m_display(display),
      m_effects(effects),
      m_layout(BarLayout::ForWidthSetting(display.game_width != 0)),
      m_black(display.game_bk != 0),
      m_miniPainter(folder) {
  // Bars begin at their final places and fully opaque, so a scene rendered before anything moves
  // them still shows them.
  for (int bar = 0; bar < 4; ++bar) {
    m_bars.bars[static_cast<size_t>(bar)] = FinalBarRect(bar, m_layout);
    m_bars.alphas[static_cast<size_t>(bar)] = 255;
  }
}

Status BattleRenderer::Start() {
  m_beginnings = ReadRoots(m_folder.Resolve("dat\\qian.txt"));
  m_endings = ReadRoots(m_folder.Resolve("dat\\hou.txt"));
  const std::filesystem::path particles = m_folder.Resolve(kParticlePicture);
  const QImage picture = ReadPicture(particles);
  // Only the particle picture is required; the root files and backgrounds may be missing without
  // failing Start.
  if (picture.isNull()) return Error{std::string(kParticleLoadFailed) + particles.string()};
  // Black is the transparent colour of the particle patterns.
  m_particlePicture = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < m_particlePicture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(m_particlePicture.scanLine(y));
    for (int x = 0; x < m_particlePicture.width(); ++x)
      if ((row[x] & 0x00FFFFFF) == 0) row[x] = 0;
  }
  SetBackground(kStartBackground);
  return Status::Ok();
}

std::vector<std::filesystem::path> BattleRenderer::StartPictures(const ProgramFolder& folder) {
  const std::string stem = BackgroundStem(kStartBackground);
  // The same three files that Start loads, listed so they can be decoded ahead of time.
  return {folder.Resolve(kParticlePicture), folder.Resolve(stem + "-1.jpg"), folder.Resolve(stem + "-2.jpg")};
}

void BattleRenderer::SetBackground(int number) {
  const std::string stem = BackgroundStem(number);
  QImage left = LoadPicture(m_folder.Resolve(stem + "-1.jpg"));
  QImage right = LoadPicture(m_folder.Resolve(stem + "-2.jpg"));
  // A half that fails to load keeps the previous picture, yet the number is recorded either way.
  if (!left.isNull()) m_backgroundLeft = left;
  if (!right.isNull()) m_backgroundRight = right;
  m_background = number;
}

QImage BattleRenderer::TextBar(std::string_view gbkText, int height, int pointSize, int shrinkTo, QColor text,
                               QColor background, bool colourRoots) const {
  QImage picture(m_layout.width, height, QImage::Format_ARGB32_Premultiplied);
  picture.fill(background);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QString shown = FromGbk(gbkText);
  QFont font = SongTi(pointSize);
  painter.setFont(font);
  painter.setPen(text);
  // The width check uses the requested size, and a wrapped bar is returned without root colouring.
  if (QFontMetrics(font).horizontalAdvance(shown) > m_layout.width - 5) {
    // Too wide: a smaller font, word-wrapped.
    if (pointSize > shrinkTo) painter.setFont(SongTi(shrinkTo));
    painter.drawText(QRect(2, 1, m_layout.width - 2, height - 1), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     shown);
    return picture;
  }
  const QRect box(5, 8, m_layout.width - 5, height - 8);
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, shown);
  // Root colouring draws the beginning and the ending again over the same box in their own
  // colours, leaving the middle in the text colour.
  if (!colourRoots || m_display.game_m_color <= 0) return picture;
  const WordRoots roots = FindWordRoots(gbkText, m_beginnings, m_endings, m_display.game_m_color);
  if (roots.beginningLength) {
    painter.setPen(Colour(m_display.game_WB_color_R, m_display.game_WB_color_G, m_display.game_WB_color_B));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, FromGbk(gbkText.substr(0, *roots.beginningLength)));
  }
  if (roots.endingStart) {
    // The ending starts where the text before it ends: the 5-pixel margin plus that prefix's
    // advance in the bar's font.
    const int x = 5 + QFontMetrics(font).horizontalAdvance(FromGbk(gbkText.substr(0, *roots.endingStart)));
    painter.setPen(Colour(m_display.game_WA_color_R, m_display.game_WA_color_G, m_display.game_WA_color_B));
    painter.drawText(QRect(x, 8, m_layout.width - x, height - 8), Qt::AlignLeft | Qt::AlignTop,
                     FromGbk(gbkText.substr(*roots.endingStart, roots.endingLength)));
  }
  return picture;
}

void BattleRenderer::DrawWordBar(std::string_view gbkText) {
  const BattleDisplay& d = m_display;
  // The word bar is bar 0 and shrinks to 14 points when too wide; it is the only bar with root
  // colouring, and its text is not kept in m_barTexts.
  m_barPictures[0] = TextBar(gbkText, kWordBarHeight, d.game_en_size, 14, Colour(d.game_E_color_R, d.game_E_color_G, d.game_E_color_B),
                             Colour(d.game_BE_color_R, d.game_BE_color_G, d.game_BE_color_B), true);
}

void BattleRenderer::DrawChoiceBar(std::string_view gbkText, int bar, ChoiceColour colour) {
  const BattleDisplay& d = m_display;
  QColor text = Colour(d.game_C_color_R, d.game_C_color_G, d.game_C_color_B);
  if (colour == ChoiceColour::Red) text = QColor(255, 0, 0);
  if (colour == ChoiceColour::Green) text = QColor(0, 128, 0);
  m_barTexts[static_cast<size_t>(bar)] = std::string(gbkText);
  // The text is kept beside the picture; a choice bar shrinks to 11 points when too wide.
  m_barPictures[static_cast<size_t>(bar)] = TextBar(gbkText, kChoiceBarHeight, d.game_cn_size, 11, text,
                                                    Colour(d.game_BC_color_R, d.game_BC_color_G, d.game_BC_color_B), false);
}

void BattleRenderer::DrawPlaceholders(Random& random) {
  // Bars 1 to 3 get tree drawings and lose their texts, so m_barTexts holds no stale choice.
  for (int bar = 1; bar <= 3; ++bar) {
    QImage picture(m_layout.width, kChoiceBarHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(kPlaceholderFill[0], kPlaceholderFill[1], kPlaceholderFill[2]));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TreeStroke& stroke : PlaceholderTrees(m_layout.width, random)) {
      painter.setPen(QPen(QColor(stroke.red, stroke.green, stroke.blue), stroke.penWidth, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(stroke.x1, stroke.y1, stroke.x2, stroke.y2);
    }
    m_barPictures[static_cast<size_t>(bar)] = picture;
    m_barTexts[static_cast<size_t>(bar)].clear();
  }
}

void BattleRenderer::SetStatusText(StatusLine line, std::optional<std::string> gbkText) {
  QImage& picture = m_statusLines[line == StatusLine::Upper ? 0 : 1];
  // No text removes the line, and Render then skips it.
  if (!gbkText) {
    picture = QImage();
    return;
  }
  picture = QImage(m_layout.width, kChoiceBarHeight, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::black);  // the window-text colour
  QPainter painter(&picture);
  // 14 points; a line too long for the bar gets a smaller font rather than losing its end.
  const QString text = FromGbk(*gbkText);
  QFont font = SongTi(14);
  // Sizes from 13 down to 8 are tried until the line fits; if even 8 is too wide, the end is cut
  // off with an ellipsis.
  for (int size = 13; size >= 8 && QFontMetrics(font).horizontalAdvance(text) > m_layout.width - 7; --size)
    font = SongTi(size);
  painter.setFont(font);
  painter.setPen(Qt::white);  // the window colour
  painter.drawText(QRect(5, 8, m_layout.width - 5, kChoiceBarHeight - 8), Qt::AlignLeft | Qt::AlignTop,
                   QFontMetrics(font).elidedText(text, Qt::ElideRight, m_layout.width - 7));
}

void BattleRenderer::ShowBigText(std::string_view gbkText, int effect, int pointSize, QColor colour) {
  const EffectPreset preset = m_effects.Preset(effect);
  m_bigText = QImage(kBigTextWidth, kBigTextHeight, QImage::Format_ARGB32_Premultiplied);
  m_bigText.fill(Qt::transparent);
  QPainter painter(&m_bigText);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont font = SongTi(pointSize);
  const QString text = FromGbk(gbkText);
  const QFontMetrics metrics(font);
  const QRect bounds = metrics.boundingRect(text);
  QPainterPath path;
  // The path is centred: x leaves half the spare width on each side, and y puts the bounding
  // height in the middle, then adds the ascent to reach the baseline.
  path.addText((kBigTextWidth - metrics.horizontalAdvance(text)) / 2.0,
               (kBigTextHeight - bounds.height()) / 2.0 + metrics.ascent(), font, text);
  // The shadow with no spacing: a soft halo right behind the letters.
  if (preset.Shadow) {
    QColor shadow = FromColourValue(preset.ShadowColor);
    // The shadow alpha is a percentage, so 50 gives 127; the pen grows with the blur value and is
    // 4 pixels wide at blur 0.
    shadow.setAlpha(preset.ShadowAlpha * 255 / 100);
    painter.strokePath(path, QPen(shadow, 4 + preset.ShadowBlur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  // The gradient runs from the colour to its complement.
  const QRectF box = path.boundingRect();
  QLinearGradient gradient(box.topLeft(), box.bottomLeft());
  gradient.setColorAt(0, colour);
  // E.g. red (255, 0, 0) runs to cyan (0, 255, 255) from the top of the letters to their bottom.
  gradient.setColorAt(1, QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue()));
  // The preset's alpha, clamped to 0 to 100 percent, fades the fill and the outline but not the
  // shadow drawn before them.
  painter.setOpacity(std::clamp(preset.Alpha, 0, 100) / 100.0);
  painter.fillPath(path, gradient);
  if (preset.Outline) painter.strokePath(path, QPen(QColor(0, 0, 0), 1));
}

void BattleRenderer::Render(QImage& frame) const {
  // The frame is reallocated only when its size differs, so a caller reusing one image avoids an
  // allocation each frame.
  if (frame.size() != QSize(kSceneWidth, kSceneHeight))
    frame = QImage(kSceneWidth, kSceneHeight, QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::black);
  QPainter painter(&frame);
  // With the black background setting, the pictures are skipped and the black fill stays.
  if (!m_black) {
    if (!m_backgroundLeft.isNull()) painter.drawImage(QRect(0, 0, 512, 480), m_backgroundLeft);
    if (!m_backgroundRight.isNull()) painter.drawImage(QRect(512, 0, 128, 480), m_backgroundRight);
  }
  // Gomoku replaces the whole quiz: after the background, nothing else is drawn.
  if (m_miniGame.gomoku) return m_miniPainter.PaintGomoku(painter, *m_miniGame.gomoku, m_miniGame);
  const BubbleGame* bubble = m_miniGame.bubble;
  if (bubble) m_miniPainter.PaintBubble(painter, *bubble);
  // In the bubble game the bars appear only while it is in its Quiz state; without a bubble game
  // they always show.
  const bool quizShown = !bubble || bubble->SceneState() == BubbleGame::State::Quiz;
  for (size_t bar = 0; bar < 4 && quizShown; ++bar) {
    if (m_barPictures[bar].isNull()) continue;
    const SceneRect& r = m_bars.bars[bar];
    // A hovered bar is drawn at the bar's top-left corner but at the picture's own size and full
    // opacity, ignoring the bar's current rectangle and alpha.
    if (m_hoveredBar && static_cast<size_t>(*m_hoveredBar) == bar) {
      // The picture modulated by its corner colours: clear white at the top, opaque orange (or
      // rose after a bought hint) at the bottom.
      QImage shaded = m_barPictures[bar];
      QPainter shade(&shaded);
      QLinearGradient tint(0, 0, 0, shaded.height());
      tint.setColorAt(0, QColor(255, 255, 255));
      tint.setColorAt(1, m_hoverAfterHint ? QColor(255, 0, 175) : QColor(255, 175, 0));
      shade.setCompositionMode(QPainter::CompositionMode_Multiply);
      shade.fillRect(shaded.rect(), tint);
      shade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
      QLinearGradient alpha(0, 0, 0, shaded.height());
      alpha.setColorAt(0, QColor(0, 0, 0, 0));
      alpha.setColorAt(1, QColor(0, 0, 0, 255));
      shade.fillRect(shaded.rect(), alpha);
      shade.end();
      painter.setOpacity(1.0);
      painter.drawImage(QPoint(r.left, r.top), shaded);
      continue;
    }
    // Other bars are scaled into their current rectangles at their own alpha, 0 to 255.
    painter.setOpacity(m_bars.alphas[bar] / 255.0);
    painter.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), m_barPictures[bar]);
  }
  // Opacity is reset so the status lines are not drawn at the last bar's alpha.
  painter.setOpacity(1.0);
  if (!m_statusLines[0].isNull()) painter.drawImage(QPoint(kStatusLineX, kUpperStatusY), m_statusLines[0]);
  if (!m_statusLines[1].isNull()) painter.drawImage(QPoint(kStatusLineX, kLowerStatusY), m_statusLines[1]);
  if (bubble) return;  // no big text, countdown or particles in the bubble game
  if (!m_bigText.isNull()) painter.drawImage(QPoint(kBigTextX, kBigTextY), m_bigText);
  if (m_countdown) {
    const SceneRect& bar2 = m_bars.bars[2];
    painter.setPen(QColor(128, 128, 128));
    // The number sits 9 pixels right of bar 2, with its baseline one ascent below the bar's top.
    painter.drawText(QPoint(bar2.right + 9, bar2.top + QFontMetrics(painter.font()).ascent()),
                     QString::number(*m_countdown));
  }
  if (m_particles && !m_particlePicture.isNull()) {
    // Additive light on the scene: each particle is its 16 × 16 pattern of the picture.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    for (const WeatherParticles::Particle& particle : m_particles->Particles()) {
      // Patterns lie two to a row: picture 3 takes column 1, row 1, the square at (16, 16).
      const QRect pattern((particle.picture % 2) * 16, (particle.picture / 2) * 16, 16, 16);
      painter.drawImage(QPointF(particle.x, particle.y), m_particlePicture, pattern);
    }
  }
}

QImage BattleRenderer::Render() const {
  QImage frame;
  // A default image has the wrong size, so Render allocates it at scene size.
  Render(frame);
  return frame;
}

}  // namespace duvelin
