// The program's icon, drawn at build time into the program folder in several sizes
// (img/icons/<n>x<n>/duvelin.png): every window, the splash's taskbar entry and the tray take it
// from the application. An installed copy whose folder lacks them falls back to the desktop's
// theme, where the package put the same pictures.
#pragma once

#include <QIcon>

#include "common/program_folder.h"

namespace duvelin {

QIcon ProgramIcon(const ProgramFolder& folder);

}  // namespace duvelin
