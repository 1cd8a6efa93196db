// The data and the windows name the platform's Chinese fonts ("宋体", "隶书", …); this maps them
// to the CJK fonts installed here, so that Chinese text never renders as boxes.
#pragma once

#include <QFont>

namespace duvelin {

// Once, after the application object exists.
void InstallFontSubstitutions();

// "宋体" at `pixels` pixels (through the substitutions above).
QFont SongFont(int pixels);
// The windows' own font: "宋体", 13 pixels.
QFont WindowFont();

}  // namespace duvelin
