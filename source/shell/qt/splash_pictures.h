// The splash window's pictures: its face (the window's colour with the product name and
// "正在启动……" in outlined, shadowed gradient letters) and one picture per progress text (red
// bold letters on nothing). They are drawn here; the build draws them once into the program
// folder (img\splash\, by content/assets/make_splash.cpp), so that a start only loads pictures
// and needs no fonts before its first window. The splash draws them itself when they are
// missing. Where the pictures sit on the splash is the splash's business.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duvelin {

class SplashPictures {
 public:
  static constexpr int kWidth = 442;
  static constexpr int kHeight = 259;
  static constexpr int kProgressWidth = 329;

  // The face, kWidth × kHeight, on `window`.
  static QImage DrawFace(QColor window);
  // A progress text as the splash shows it, kProgressWidth wide and as high as its font.
  static QImage DrawProgress(const QString& text);
  // The font of the progress texts.
  static class QFont ProgressFont();

  // Every progress text start-up may show, in the order of their pictures.
  static std::vector<std::string_view> ProgressTexts();
  // Data paths (program folder relative) of the face and of progress picture `index`.
  static std::string FaceFile();
  static std::string ProgressFile(size_t index);
  // The picture index of a progress text; nothing for a text without one.
  static std::optional<size_t> ProgressIndex(std::string_view text);
};

}  // namespace duvelin
