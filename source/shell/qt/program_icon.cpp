/*
 * Builds the icon from whichever PNG sizes exist in the program folder, skipping missing ones
 * without throwing, and falls back to the theme icon when none is found.
 */
#include "shell/qt/program_icon.h"

#include <QString>

#include <filesystem>

namespace duvelin {

QIcon ProgramIcon(const ProgramFolder& folder) {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path file = folder.Resolve("img\\icons\\" + name + "\\duvelin.png");
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) icon.addFile(QString::fromStdString(file.string()), QSize(size, size));
  }
  if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("duvelin"));
  return icon;
}

}  // namespace duvelin
