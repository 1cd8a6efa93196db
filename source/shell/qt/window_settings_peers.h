// The settings window's peers over the program's windows: the battle window's voice,
// pronunciation, read-aloud box, keys, saved settings and review schedule, and the main
// window's reading view font.
#pragma once

#include "settings/qt/settings_peers.h"

namespace duvelin {

class TForm1;
class TForm_pop;

class WindowSettingsPeers final : public SettingsPeers {
 public:
  WindowSettingsPeers(TForm1& main, TForm_pop& battle) : m_main(main), m_battle(battle) {}

  SpeechEngine* EnglishVoice() override;
  void PronounceTest(const std::string& gbkText) override;
  void PreferRealVoice(bool preferred) override;
  void SetOnlineSound(bool on) override;
  void DisableReadAloud(const std::string& hint) override;
  std::array<std::string, 14> CurrentShortcuts() override;
  void TakeSavedSettings() override;
  void RefreshReviewSchedule() override;
  Status ClearReviewSchedule() override;
  void ImportLibrary(QWidget* parent) override;
  QFont ReaderFont() override;
  void SetReaderFont(const QFont& font) override;

 private:
  TForm1& m_main;
  TForm_pop& m_battle;
};

}  // namespace duvelin
