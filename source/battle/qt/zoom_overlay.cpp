/*
 * A see-through child of the owner that draws the rectangles given to Play one at a time. Every
 * rectangle drawn stays, so the dotted outlines build up, and paintEvent redraws all of them on
 * every paint.
 */
#include "battle/qt/zoom_overlay.h"

#include <QEventLoop>
#include <QPainter>
#include <QTimer>

#include "battle/battle_scene.h"

namespace duvelin {

ZoomOverlay::ZoomOverlay(QWidget& owner, QColor colour) : QWidget(&owner), m_colour(colour) {
  setObjectName(QStringLiteral("ZoomOverlay"));
  // Mouse events pass through the overlay to the owner below it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  // The overlay matches the owner's size only at construction.
  setGeometry(owner.rect());
}

void ZoomOverlay::Play(const std::vector<QRect>& rectangles) {
  show();
  raise();
  for (const QRect& rectangle : rectangles) {
    m_drawn.push_back(rectangle);
    // repaint draws at once; the local loop then waits kZoomStepMs. User input is held back during
    // the wait, while timers and painting still run.
    repaint();
    QEventLoop wait;
    QTimer::singleShot(kZoomStepMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
  }
}

void ZoomOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(m_colour, 2, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  for (const QRect& rectangle : m_drawn) painter.drawRect(rectangle);
}

}  // namespace duvelin
