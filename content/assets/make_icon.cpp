// Draws Duvelin's icon — an open book on a blue-green tile, "A" on the left page and "文" on
// the right — as PNG files of the usual sizes: OUTPUT/<n>x<n>/duvelin.png.
//
//   make_icon OUTPUT
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Everything is drawn on a 256 × 256 grid scaled by size/256, so at size 16 every coordinate
// shrinks by a factor of 16.
QImage DrawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 256.0, size / 256.0);
  QLinearGradient tile(0, 0, 256, 256);
  tile.setColorAt(0, QColor(0x26, 0xa6, 0x9a));
  tile.setColorAt(1, QColor(0x15, 0x65, 0xc0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(tile);
  // The tile is inset 8 units with corners of radius 44, its gradient running corner to corner
  // from blue-green to blue.
  painter.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
  // The book: two pages meeting at the spine, with a soft shadow below.
  painter.setBrush(QColor(0, 0, 0, 50));
  // The shadow is drawn before the pages, so only its edges around them stay visible.
  QPainterPath shadow;
  shadow.moveTo(36, 80);
  shadow.lineTo(128, 98);
  shadow.lineTo(220, 80);
  shadow.lineTo(220, 206);
  shadow.lineTo(128, 222);
  shadow.lineTo(36, 206);
  shadow.closeSubpath();
  painter.drawPath(shadow);
  // side −1 draws the left page and +1 mirrors the same path to the right; the left page is pure
  // white, the right slightly bluish.
  for (int side : {-1, 1}) {
    QPainterPath page;
    page.moveTo(128, 88);
    page.cubicTo(128 + side * 30, 68, 128 + side * 70, 66, 128 + side * 88, 72);
    page.lineTo(128 + side * 88, 194);
    page.cubicTo(128 + side * 70, 188, 128 + side * 30, 190, 128, 210);
    page.closeSubpath();
    painter.setBrush(side < 0 ? QColor(0xff, 0xff, 0xff) : QColor(0xf3, 0xf6, 0xfa));
    painter.drawPath(page);
  }
  painter.setPen(QPen(QColor(0x90, 0xa4, 0xae), 3));
  // The spine is drawn after both pages so it lies on top of their shared edge.
  painter.drawLine(QPointF(128, 90), QPointF(128, 208));
  painter.setPen(QColor(0x15, 0x65, 0xc0));
  // Fonts are asked for by family name; Qt falls back to another family when one is not installed.
  QFont latin(QStringLiteral("DejaVu Sans"));
  latin.setPixelSize(78);
  latin.setBold(true);
  painter.setFont(latin);
  // "A" is centred in the left box, x 40 to 128, and "文" in the right one, x 128 to 216.
  painter.drawText(QRectF(40, 80, 88, 120), Qt::AlignCenter, QStringLiteral("A"));
  painter.setPen(QColor(0xe5, 0x39, 0x35));
  QFont chinese(QStringLiteral("WenQuanYi Micro Hei"));
  chinese.setPixelSize(70);
  chinese.setBold(true);
  painter.setFont(chinese);
  painter.drawText(QRectF(128, 80, 88, 120), Qt::AlignCenter, QStringLiteral("文"));
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is set before the application is built, so text can be drawn without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUTPUT\n");
    return 2;
  }
  // Each size gets its own folder, as OUTPUT/48x48/duvelin.png; the first failed mkpath or save
  // stops with exit 1, leaving the sizes before it written.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/%1x%1").arg(size);
    if (!QDir().mkpath(folder) || !DrawIcon(size).save(folder + QStringLiteral("/duvelin.png"))) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
