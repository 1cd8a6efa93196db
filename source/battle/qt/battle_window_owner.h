// What the word-battle window asks of the window that owns it (the main window): the reading
// controls and font that the settings read at the battle window's creation set, where the
// battle window's libraries are announced, and the main window's browser for tips pages with
// its advertising state. The owner implements it; the battle window knows nothing else of it.
#pragma once

#include <optional>
#include <string>

#include "settings/settings_store.h"
#include "settings/font_text.h"

namespace duvelin {

class TForm_pop;

class BattleWindowOwner {
 public:
  virtual ~BattleWindowOwner() = default;
  // The reading controls and the reader font as the settings say (nothing is written).
  virtual void ApplyReaderOptions(PickingMode picking, ReadingHighlight highlight) = 0;
  virtual void ApplyReaderFont(const std::optional<FontSpec>& font) = 0;
  // The battle window is made: its libraries take the new-word book's entries from now on.
  virtual void SetBattleWindow(TForm_pop* window) = 0;
  // The advertising has been closed (no tips pages then).
  virtual bool AdvertisingClosed() = 0;
  // Opens a page (UTF-8 address) in the owner's browser.
  virtual void OpenInBrowser(const std::string& address) = 0;
};

}  // namespace duvelin
