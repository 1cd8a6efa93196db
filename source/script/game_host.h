// What the game's commands ask of the program around them: the windows (is the main window
// active, the settings window, the save window and saving at once), the voices, the partner
// list of the game band, and letting events flow while a command waits. The main window
// implements it; the base answers as a program without windows would: nothing is shown,
// nothing is spoken, and a wait simply sleeps.
#pragma once

#include <cstdint>
#include <string_view>

namespace duvelin {

class GameHost {
 public:
  virtual ~GameHost() = default;

  // game_webform_isshow: the main window is the active window.
  virtual bool MainWindowActive() { return false; }
  // game_show_set: the settings window, modally, with its page `page` selected.
  virtual void ShowSettings(int32_t /*page*/) {}
  // game_save(0) and game_cmd_execute('Psave'): the save window.
  virtual void OpenSaveWindow() {}
  // game_save(1): a save into a new save folder, as the main window asks for one.
  virtual void SaveNow() {}

  // game_spk_string: the battle window's English voice, when its read-aloud option is on.
  virtual bool ReadAloudAvailable() { return false; }
  virtual void SpeakEnglish(std::string_view /*gbkText*/) {}
  // game_chinese_spk: the desktop word trainer's Chinese voice.
  virtual void SpeakChinese(std::string_view /*gbkText*/) {}

  // The partner list of the game band: selecting the entry equal to `name` (when there is
  // one), and emptying it.
  virtual void SelectPartner(std::string_view /*gbkName*/) {}
  virtual void ClearPartners() {}

  // game_chat's line (GBK). The chat line shows nothing in this system; a host may log it.
  virtual void Chat(std::string_view /*gbkText*/) {}

  // Lets the program's events flow for about `milliseconds` (game_delay's steps of 10 ms).
  virtual void PumpEvents(uint32_t milliseconds);
};

}  // namespace duvelin
