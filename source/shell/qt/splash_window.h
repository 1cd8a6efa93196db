// The splash window shown while the windows are created: the product name and "正在启动……"
// drawn as outlined, shadowed gradient letters, and a progress label that start-up steps
// replace and repaint at once (the event loop is not running yet). Its face and progress texts
// are the pictures the build made (SplashPictures), drawn here only when they are missing.
#pragma once

#include <QImage>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "shell/qt/splash_pictures.h"

class QLabel;

namespace duvelin {

class ProgramFolder;

class TForm_show final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = SplashPictures::kWidth;
  static constexpr int kHeight = SplashPictures::kHeight;

  // `folder` holds the made pictures; without one the splash draws everything itself.
  explicit TForm_show(const ProgramFolder* folder = nullptr, QWidget* parent = nullptr);

  // Shows the window and paints it at once. Under a window manager the window can be painted
  // only once the manager has mapped it: the events are run until then (at most
  // kExposeWaitMs, user input held back), as the event loop is not running yet.
  void ShowAndPaint();
  static constexpr int kExposeWaitMs = 300;

  // Replaces the progress text (UTF-8) and repaints the label at once.
  void SetProgressText(std::string_view text);
  QString ProgressText() const { return m_text; }
  // Every text set so far, the first one included, for the start-up's checks.
  const std::vector<std::string>& ProgressHistory() const { return m_history; }
  // Whether the face and the progress texts come from the made pictures.
  bool ShowsMadePictures() const { return !m_face.isNull(); }

  // Centres the window on the screen it is on.
  void CentreOnScreen();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ProgramFolder* m_folder;
  QImage m_face;       // made by the build
  QImage m_drawnFace;  // drawn here when there is none
  QLabel* m_progress;
  QString m_text;
  std::vector<std::string> m_history;
};

}  // namespace duvelin
