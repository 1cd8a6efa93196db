/*
 * Reads this machine's facts and, only when software composition is chosen, switches Qt Quick to
 * its software renderer.
 */
#include "script/browser/qt/browser_rendering.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

#include "script/browser/browser_composition.h"

namespace duvelin {

bool ChooseBrowserRendering() {
  if (ChooseBrowserComposition(ReadCompositionFacts()) != BrowserComposition::Software) return false;
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  return true;
}

}  // namespace duvelin
