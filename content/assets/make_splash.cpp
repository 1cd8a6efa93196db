// Draws the splash window's pictures into a program folder: its face (img/splash/face.png) and
// one picture per progress text (img/splash/progress<n>.png), as the splash itself would draw
// them, so that a start only loads them.
//
//   make_splash PROGRAM_FOLDER
#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>

#include <cstdio>
#include <string>

#include "common/qt/font_substitutions.h"
#include "shell/qt/splash_pictures.h"

int main(int argc, char** argv) {
  // Drawn without a display, in the colours of the widget style the program runs with.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_splash PROGRAM_FOLDER\n");
    return 2;
  }
  duvelin::InstallFontSubstitutions();
  const QString root = QString::fromLocal8Bit(argv[1]);
  auto path = [&root](const std::string& dataPath) {
    return root + QLatin1Char('/') + QString::fromStdString(dataPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
  };
  if (!QDir().mkpath(path("img\\splash"))) {
    std::fprintf(stderr, "make_splash: cannot make the folder img/splash below %s\n", argv[1]);
    return 1;
  }
  const QColor window = QApplication::style()->standardPalette().color(QPalette::Window);
  bool ok = duvelin::SplashPictures::DrawFace(window).save(path(duvelin::SplashPictures::FaceFile()), "PNG");
  const auto texts = duvelin::SplashPictures::ProgressTexts();
  for (size_t i = 0; i < texts.size() && ok; ++i) {
    const QString text = QString::fromUtf8(texts[i].data(), static_cast<qsizetype>(texts[i].size()));
    ok = duvelin::SplashPictures::DrawProgress(text).save(path(duvelin::SplashPictures::ProgressFile(i)), "PNG");
  }
  if (!ok) {
    std::fprintf(stderr, "make_splash: a picture could not be written below %s\n", argv[1]);
    return 1;
  }
  return 0;
}
