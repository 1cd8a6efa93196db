#include "music/qt/lyric_window.h"

#include <QGuiApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>

namespace duvelin {

LyricWindow::LyricWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("LyricWindow"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setWindowTitle(QStringLiteral("歌词"));
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(40);
  // The band is 55 pixels high: a font whose lines are taller here is made smaller until the
  // whole line, descenders included, fits.
  while (font.pointSize() > 12 && QFontMetrics(font).height() > 55) font.setPointSize(font.pointSize() - 1);
  setFont(font);
}

QRect LyricWindow::BandFor(const QRect& screen, const QRect& workArea) {
  const int bottom = workArea.top() + workArea.height();
  return QRect(screen.left() + 40, bottom - 58, screen.width() - 80, 55);
}

void LyricWindow::ShowLine(const QString& text) {
  m_text = text;
  if (QScreen* screen = QGuiApplication::primaryScreen())
    setGeometry(BandFor(screen->geometry(), screen->availableGeometry()));
  if (!isVisible()) show();
  update();
}

void LyricWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(palette().color(QPalette::WindowText));
  // A line wider than the band is drawn smaller (down to half the size) before it is cut.
  QFont font = this->font();
  const int full = font.pointSize();
  while (font.pointSize() > full / 2 && QFontMetrics(font).horizontalAdvance(m_text) > width())
    font.setPointSize(font.pointSize() - 1);
  painter.setFont(font);
  const QString shown = painter.fontMetrics().elidedText(m_text, Qt::ElideRight, width());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

}  // namespace duvelin
