/*
 * Runs the splash window before the event loop starts. It loads the face picture from the program
 * folder once, and whether that load succeeded decides every later step: with a face, each
 * progress text is shown as its prepared picture, or one drawn on the spot; without one, a drawn
 * face is painted and the texts are shown as styled label text. Every progress change is recorded
 * and repainted at once, and ShowAndPaint pumps events until the window is exposed so that the
 * first paint reaches the screen.
 */
#include "shell/qt/splash_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "common/program_folder.h"
#include "common/qt/qt_text.h"
#include "common/startup_order.h"
#include "shell/qt/splash_pictures.h"

namespace duvelin {
namespace {

constexpr QPoint kProgressPlace(64, 200);

// A null image means there is no made picture: either there is no folder, or the file at the
// resolved path is missing or unreadable; callers then fall back to drawing.
QImage MadePicture(const ProgramFolder* folder, const std::string& dataPath) {
  if (!folder) return QImage();
  return QImage(QString::fromStdString(folder->Resolve(dataPath).string()));
}

}  // namespace

TForm_show::TForm_show(const ProgramFolder* folder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_folder(folder),
      m_face(MadePicture(folder, SplashPictures::FaceFile())),
      m_progress(new QLabel(this)) {
  setObjectName(QStringLiteral("TForm_show"));
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  // About 78% opaque, that is 200 of 255.
  setWindowOpacity(200.0 / 255.0);
  if (m_face.isNull()) {
    // Drawn here: the label shows the texts in the progress font.
    m_progress->setFont(SplashPictures::ProgressFont());
    QPalette colours = m_progress->palette();
    colours.setColor(QPalette::WindowText, Qt::red);
    m_progress->setPalette(colours);
    // Same place and size as a drawn progress strip, so both ways put the text in the same spot.
    m_progress->setGeometry(kProgressPlace.x(), kProgressPlace.y(), SplashPictures::kProgressWidth,
                            QFontMetrics(SplashPictures::ProgressFont()).height() + 4);
  }
  // The first text also goes through SetProgressText, so it becomes the first history entry and is
  // already set before the window is shown.
  SetProgressText(kSplashFirstProgress);
  CentreOnScreen();
}

void TForm_show::ShowAndPaint() {
  show();
  QElapsedTimer waited;
  waited.start();
  // Stops as soon as the platform window exists and is exposed, or after kExposeWaitMs; it sleeps
  // 1 ms only while still waiting, rather than spinning.
  while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < kExposeWaitMs) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!(windowHandle() && windowHandle()->isExposed())) QThread::msleep(1);
  }
  // repaint paints synchronously, whereas update would wait for an event loop that is not running
  // yet.
  repaint();
}

void TForm_show::CentreOnScreen() {
  // Falls back to the primary screen when the window has none yet; with no screen at all the
  // window stays where it is.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame(QPoint(0, 0), size());
  frame.moveCenter(screen->geometry().center());
  move(frame.topLeft());
}

void TForm_show::SetProgressText(std::string_view text) {
  // Every call is recorded, repeated texts included.
  m_history.emplace_back(text);
  m_text = FromUtf8(text);
  if (m_face.isNull()) {
    m_progress->setText(m_text);
  } else {
    // On a made face the text is a picture too: the one the build made for it, or one drawn
    // now as those are.
    QPixmap picture;
    if (const std::optional<size_t> index = SplashPictures::ProgressIndex(text))
      picture = QPixmap::fromImage(MadePicture(m_folder, SplashPictures::ProgressFile(*index)));
    if (picture.isNull()) picture = QPixmap::fromImage(SplashPictures::DrawProgress(m_text));
    // The label takes the picture's own size so none of the picture is cut off.
    m_progress->setGeometry(QRect(kProgressPlace, picture.size()));
    m_progress->setPixmap(picture);
  }
  // Painted immediately, since no event loop would deliver a deferred repaint.
  m_progress->repaint();
}

void TForm_show::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (!m_face.isNull()) {
    painter.drawImage(0, 0, m_face);
    return;
  }
  // Made on the first paint and cached, using the palette's window colour at that moment; a later
  // palette change does not redraw it.
  if (m_drawnFace.isNull()) m_drawnFace = SplashPictures::DrawFace(palette().color(QPalette::Window));
  painter.drawImage(0, 0, m_drawnFace);
}

}  // namespace duvelin
