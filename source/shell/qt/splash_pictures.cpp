/*
 * Draws the splash window's pictures and names their files. The face is an opaque kWidth × kHeight
 * image filled with the window colour, carrying two lines of shadowed, outlined letters whose red
 * fill fades into that colour. Each progress text gets a transparent strip with bold red letters.
 * ProgressTexts fixes the order of those texts, and that order is also the picture numbering:
 * ProgressIndex finds a text's position in the list, and ProgressFile turns that position into a
 * backslashed path relative to the program folder.
 */
#include "shell/qt/splash_pictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "common/qt/font_substitutions.h"
#include "common/startup_order.h"

namespace duvelin {
namespace {

// Bold 32-point letters in a font chosen by family name; both lines of the face use this font.
QFont TitleFont() {
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(32);
  font.setBold(true);
  return font;
}

enum class Gradient { LeftToRight, RightToLeft };

// Outlined letters with a grey shadow, filled red fading into the window's colour.
void PaintEffectText(QPainter& painter, QPoint topLeft, const QString& text, Gradient direction, QColor window) {
  const QFont font = TitleFont();
  const QFontMetrics metrics(font);
  // The position is the top-left of the text cell; a path is laid out on its baseline.
  const QPointF baseline(topLeft.x(), topLeft.y() + metrics.ascent());
  QPainterPath path;
  path.addText(baseline, font, text);
  const QRectF box = path.boundingRect();

  // The grey shadow is filled first, 2 pixels right and down, so the fill and outline painted
  // after it cover it wherever they overlap.
  painter.fillPath(path.translated(2, 2), QColor(128, 128, 128));

  // The gradient spans only the text's bounding box, so each line fades fully whatever its length;
  // LeftToRight puts red at the left edge and the window colour at the right, and RightToLeft does
  // the reverse.
  QLinearGradient gradient(box.topLeft(), box.topRight());
  gradient.setColorAt(direction == Gradient::LeftToRight ? 0.0 : 1.0, Qt::red);
  gradient.setColorAt(direction == Gradient::LeftToRight ? 1.0 : 0.0, window);
  painter.fillPath(path, gradient);
  // The one-pixel dark red outline is stroked last, so it stays visible where the fill has faded
  // into the background.
  painter.strokePath(path, QPen(QColor(128, 0, 0), 1.0));
}

}  // namespace

QImage SplashPictures::DrawFace(QColor window) {
  QImage face(kWidth, kHeight, QImage::Format_RGB32);
  face.fill(window);
  QPainter painter(&face);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintEffectText(painter, QPoint(42, 38), QStringLiteral("Duvelin"), Gradient::LeftToRight, window);
  PaintEffectText(painter, QPoint(80, 150), QStringLiteral("正在启动……"), Gradient::RightToLeft, window);
  return face;
}

QFont SplashPictures::ProgressFont() {
  QFont font = SongFont(19);
  font.setBold(true);
  return font;
}

QImage SplashPictures::DrawProgress(const QString& text) {
  const QFont font = ProgressFont();
  // The strip is the font's line height plus 4 pixels tall and starts transparent, so only the
  // letters cover the splash; text wider than kProgressWidth falls outside the picture.
  QImage picture(kProgressWidth, QFontMetrics(font).height() + 4, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(Qt::red);
  painter.drawText(picture.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  return picture;
}

std::vector<std::string_view> SplashPictures::ProgressTexts() {
  std::vector<std::string_view> texts{kSplashFirstProgress};
  for (std::string_view text : BattleWindowProgressTexts()) texts.push_back(text);
  texts.push_back(kHostLookupProgress);
  return texts;
}

std::string SplashPictures::FaceFile() { return "img\\splash\\face.png"; }

std::string SplashPictures::ProgressFile(size_t index) {
  return "img\\splash\\progress" + std::to_string(index) + ".png";
}

// Builds the list afresh on each call and returns the first matching position;
// kSplashFirstProgress gives 0, whose file is img\splash\progress0.png.
std::optional<size_t> SplashPictures::ProgressIndex(std::string_view text) {
  const std::vector<std::string_view> texts = ProgressTexts();
  const auto found = std::find(texts.begin(), texts.end(), text);
  if (found == texts.end()) return std::nullopt;
  return static_cast<size_t>(found - texts.begin());
}

}  // namespace duvelin
