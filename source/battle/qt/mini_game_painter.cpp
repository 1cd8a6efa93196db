/*
 * Paints the bubble and gomoku mini-games from their game state onto a painter the caller
 * supplies. LoadPictures reads three pictures once and makes their black pixels transparent.
 * Bubbles and stones come from one sheet of 32×32 patterns laid out in two columns. Every draw
 * skips a picture that failed to load, so painting before LoadPictures, or after a failed load,
 * draws only the lines, text and marks.
 */
#include "battle/qt/mini_game_painter.h"

#include <QFont>
#include <QTransform>

namespace duvelin {
namespace {

// The picture with its black pixels made transparent.
QImage BlackTransparent(const std::filesystem::path& file) {
  // A picture that cannot be loaded becomes a null image, which every drawing step checks for.
  QImage picture;
  if (!picture.load(QString::fromStdString(file.string()))) return QImage();
  picture = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == 0) line[x] = 0;
  }
  return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

void MiniGamePainter::LoadPictures() {
  // The flag is set before loading, so a missing picture is not looked for again on later calls.
  if (m_loaded) return;
  m_loaded = true;
  m_bubbles = BlackTransparent(m_folder.Resolve("img\\bubble.png"));
  m_launcher = BlackTransparent(m_folder.Resolve("img\\bubble2.bmp"));
  m_pointer = BlackTransparent(m_folder.Resolve("img\\zhizhen.bmp"));
}

// Patterns 0 to 7 lie two to a row, so pattern p is at ((p % 2) × 32, (p / 2) × 32); pattern 5,
// for example, is at (32, 64). Numbers outside 0 to 7 draw nothing.
void MiniGamePainter::DrawPattern(QPainter& painter, int pattern, const QRect& target) const {
  if (m_bubbles.isNull() || pattern < 0 || pattern > 7) return;
  painter.drawImage(target, m_bubbles, QRect((pattern % 2) * 32, (pattern / 2) * 32, 32, 32));
}

void MiniGamePainter::PaintBubble(QPainter& painter, const BubbleGame& game) const {
  for (int row = 0; row < BubbleGame::kRows; ++row)
    for (int column = 0; column < BubbleGame::kColumns; ++column) {
      const BubbleCell& cell = game.Cell(row, column);
      // Colour 0 marks an empty cell; a width of 0 is a bubble that has fully vanished.
      if (cell.colour == 0 || cell.width == 0) continue;
      const auto [left, top] = BubbleGame::CellOrigin(row, column);
      // A vanishing bubble shrinks towards its centre.
      const int inset = (32 - cell.width) / 2;
      DrawPattern(painter, cell.colour - 1, QRect(left + inset, top + inset, cell.width, cell.height));
    }
  if (!m_launcher.isNull()) painter.drawImage(QPoint(256, 416), m_launcher);
  DrawPattern(painter, game.NextColour(), QRect(271, 433, 32, 32));
  painter.setPen(QPen(QColor(30, 144, 223), 1));
  painter.drawLine(0, 390, 640, 390);
  if (game.AimLineShown()) {
    painter.setPen(QPen(Qt::white, 2));
    for (const auto& [x, y] : game.AimLine()) painter.drawPoint(x, y);
  }
  if (game.BubbleShown()) {
    const auto [x, y] = game.BubblePosition();
    DrawPattern(painter, game.FlyingColour() - 1, QRect(x, y, 32, 32));
  }
  // The pointer picture is centred on the launcher point and turned by game.Angle() degrees, the
  // unit QPainter::rotate uses; save and restore keep the transform from reaching later drawing.
  if (!m_pointer.isNull()) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(BubbleGame::kLauncherX, BubbleGame::kLauncherY);
    painter.rotate(game.Angle());
    painter.drawImage(QPoint(-m_pointer.width() / 2, -m_pointer.height() / 2), m_pointer);
    painter.restore();
  }
}

// Draws the stones, a cross on the last move, both move counts, the winning line, the translucent
// strip and the hover square, in that order, so later items cover earlier ones.
void MiniGamePainter::PaintGomoku(QPainter& painter, const GomokuGame& game, const MiniGameView& view) const {
  constexpr int kCell = GomokuGame::kCellPixels, kLeft = GomokuGame::kBoardLeft;
  for (int row = 0; row < GomokuGame::kSize; ++row)
    for (int column = 0; column < GomokuGame::kSize; ++column)
      if (const auto stone = game.At(column, row); stone != GomokuGame::kEmpty)
        DrawPattern(painter, stone - 1, QRect(column * kCell + kLeft, row * kCell, kCell, kCell));
  if (const auto last = game.LastMove()) {
    const auto [x, y] = GomokuGame::CentreOf(*last);
    painter.setPen(QPen(QColor(0x1E, 0x90, 0xDF), 2));
    painter.drawLine(x - 5, y, x + 5, y);
    painter.drawLine(x, y - 5, x, y + 5);
  }
  // The move counts beside the board, where the scene has room for them.
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(20);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0xD0, 0x80, 0x80));
  // Pattern 0 beside the computer's count and pattern 2 beside the learner's match the stones
  // drawn with stone − 1.
  DrawPattern(painter, 0, QRect(552, 150, 32, 32));
  painter.drawText(QRect(590, 150, 50, 32), Qt::AlignVCenter | Qt::AlignLeft, QString::number(game.ComputerMoves()));
  DrawPattern(painter, 2, QRect(552, 230, 32, 32));
  painter.drawText(QRect(590, 230, 50, 32), Qt::AlignVCenter | Qt::AlignLeft, QString::number(game.UserMoves()));
  if (const auto line = game.WinningLine()) {
    const auto [x1, y1] = GomokuGame::CentreOf(line->first);
    const auto [x2, y2] = GomokuGame::CentreOf(line->second);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(x1, y1, x2, y2);
  }
  if (!view.strip.isNull()) {
    // The strip is anchored at the computer's last stone, or at cell (7, 7) before the computer
    // has moved.
    const GomokuCell at = game.LastComputerMove().value_or(GomokuCell{7, 7});
    // At the computer's last stone, moved left as far as it must to stay on the scene.
    const int left = std::min(at.column * kCell + kLeft, 640 - view.strip.width());
    // 0xAA / 255 gives about 0.67 opacity, and it is reset to 1.0 afterwards.
    painter.setOpacity(0xAA / 255.0);
    painter.drawImage(QPoint(std::max(left, 0), std::min(at.row * kCell, 480 - view.strip.height())), view.strip);
    painter.setOpacity(1.0);
  }
  // The hover square appears only on the learner's turn.
  if (view.hover && game.CurrentTurn() == GomokuGame::Turn::User) {
    const auto [x, y] = GomokuGame::CentreOf(*view.hover);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(x - 8, y - 8, 16, 16);
  }
}

}  // namespace duvelin
