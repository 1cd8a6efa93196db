// The lyric band: a frameless window of its own, always on top, that lets every click through
// and never takes the focus, 40 pixels from the screen's sides and 58 pixels above the bottom
// of the work area, 55 pixels high, white, with the line in "宋体" at 40 points. It shows the
// line it is given and hides when the music stops; what line to show is the player's.
#pragma once

#include <QString>
#include <QWidget>

namespace duvelin {

class LyricWindow final : public QWidget {
 public:
  LyricWindow();

  // Shows the line (an empty one leaves the band empty) on the primary screen.
  void ShowLine(const QString& text);
  // No line: the band hides.
  void Clear() {
    m_text.clear();
    hide();
  }
  const QString& Line() const { return m_text; }
  // The band's place on a screen of `screen` with the work area `workArea`.
  static QRect BandFor(const QRect& screen, const QRect& workArea);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_text;
};

}  // namespace duvelin
