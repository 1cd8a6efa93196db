/*
 * Shows the latest rendered battle frame: ShowFrame keeps a copy and schedules a repaint, and
 * paintEvent draws it at the top-left corner, or the window colour with the caption until any
 * frame arrives.
 */
#include "battle/qt/battle_scene_panel.h"

#include <QPainter>

#include "common/qt/qt_text.h"

namespace duvelin {

BattleScenePanel::BattleScenePanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RendererPanel"));
  setFixedSize(640, 480);
  // Qt skips erasing the background before each paint, since paintEvent draws over the panel
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BattleScenePanel::ShowFrame(const QImage& frame) {
  m_frame = frame;
  update();
}

void BattleScenePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A null image means ShowFrame has not been called yet.
  if (!m_frame.isNull()) {
    painter.drawImage(0, 0, m_frame);
    return;
  }
  painter.fillRect(rect(), palette().window());
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, FromUtf8(kRendererPanelCaption));
}

}  // namespace duvelin
