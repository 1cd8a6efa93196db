// Applies the browser band's composition (script/browser/browser_composition.h) to Qt Quick,
// which the browser engine's view draws with. Must run before the application object is made;
// what is chosen, and why, is the logic's.
#pragma once

namespace duvelin {

// Returns whether the software path was taken.
bool ChooseBrowserRendering();

}  // namespace duvelin
