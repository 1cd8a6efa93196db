// The zoom-open effect drawn over the owner window: a see-through layer on top of it that draws
// the growing dotted rectangles, one every 25 ms, and keeps them until the battle window goes.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <vector>

namespace duvelin {

class ZoomOverlay final : public QWidget {
 public:
  ZoomOverlay(QWidget& owner, QColor colour);
  // Draws the rectangles (owner coordinates) one after another, 25 ms apart, events flowing.
  void Play(const std::vector<QRect>& rectangles);
  const std::vector<QRect>& Drawn() const { return m_drawn; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_colour;
  std::vector<QRect> m_drawn;
};

}  // namespace duvelin
