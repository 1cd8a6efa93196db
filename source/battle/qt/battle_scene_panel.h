// The renderer panel of the battle window: 640 × 480 at (8, 24), showing the last frame drawn,
// or its caption while nothing has been drawn on it.
#pragma once

#include <QImage>
#include <QWidget>

namespace duvelin {

inline constexpr char kRendererPanelCaption[] = "需要DirectX 9.0及以上版本支持，或者重新启动电脑试试";

class BattleScenePanel final : public QWidget {
 public:
  explicit BattleScenePanel(QWidget* parent = nullptr);
  void ShowFrame(const QImage& frame);
  const QImage& Frame() const { return m_frame; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_frame;
};

}  // namespace duvelin
