// How the browser band's frames are composed into the main window, chosen once before the
// application object exists. With a graphics card the browser engine draws through OpenGL; on a
// machine without one (a virtual machine, a remote desktop, a display server in memory) OpenGL is
// itself emulated on the processor, and composing the whole window through it costs far more
// than letting the engine and Qt draw in software, so there the software path is taken. A user's
// own QT_QUICK_BACKEND is left to Qt. Reading the machine's facts is here; applying the choice
// is the Qt side's (script/browser/qt/browser_rendering.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace duvelin {

enum class BrowserComposition { LeftToQt, Software };

struct CompositionFacts {
  std::optional<std::string> quickBackend;  // QT_QUICK_BACKEND, when set
  std::optional<std::string> forcedSoftwareGl;  // LIBGL_ALWAYS_SOFTWARE, when set
  bool renderNodeUsable = false;  // a graphics card's render node this user may open
};

BrowserComposition ChooseBrowserComposition(const CompositionFacts& facts);

// The facts of this process and machine; renderNodes is the folder of the render nodes.
CompositionFacts ReadCompositionFacts(const std::filesystem::path& renderNodes = "/dev/dri");

}  // namespace duvelin
