/*
 * Implements the settings window's peer interface by forwarding each call either to the battle
 * window or to the main window's reading view. Calls that need the battle window's pronouncer or
 * word libraries check for them first. When one is absent, these calls do nothing, return null or
 * report success instead.
 */
#include "shell/qt/window_settings_peers.h"

#include "battle/pronunciation.h"
#include "battle/qt/battle_window.h"
#include "battle/word_library_state.h"
#include "reader/qt/reading_view.h"
#include "settings/settings_form.h"
#include "shell/qt/main_window.h"

namespace duvelin {

SpeechEngine* WindowSettingsPeers::EnglishVoice() {
  return m_battle.Pronouncer() ? &m_battle.Pronouncer()->EnglishVoice() : nullptr;
}

void WindowSettingsPeers::PronounceTest(const std::string& gbkText) {
  if (m_battle.Pronouncer()) m_battle.Pronouncer()->PronounceWord(gbkText);
}

// Copies the pronouncer's settings, changes one field and stores the whole set back, so the other
// fields keep their values; SetOnlineSound works the same way.
void WindowSettingsPeers::PreferRealVoice(bool preferred) {
  if (!m_battle.Pronouncer()) return;
  PronunciationSettings settings = m_battle.Pronouncer()->Settings();
  settings.secondEngineWanted = preferred;
  m_battle.Pronouncer()->SetSettings(settings);
}

void WindowSettingsPeers::SetOnlineSound(bool on) {
  if (!m_battle.Pronouncer()) return;
  PronunciationSettings settings = m_battle.Pronouncer()->Settings();
  settings.onlineSound = on;
  m_battle.Pronouncer()->SetSettings(settings);
}

void WindowSettingsPeers::DisableReadAloud(const std::string& hint) { m_battle.DisableReadAloud(hint); }

// Slots follow kShortcutSaveOrder. A slot stays an empty string when its shortcut has no key index
// or when the index lies past the battle window's key list. Keys are written in portable text
// form.
std::array<std::string, 14> WindowSettingsPeers::CurrentShortcuts() {
  std::array<std::string, 14> texts;
  const std::vector<QKeySequence>& keys = m_battle.Keys();
  for (size_t i = 0; i < kShortcutSaveOrder.size(); ++i)
    if (const auto key = ShortcutKeyIndex(kShortcutSaveOrder[i]); key && *key < keys.size())
      texts[i] = keys[*key].toString(QKeySequence::PortableText).toStdString();
  return texts;
}

void WindowSettingsPeers::TakeSavedSettings() { m_battle.TakeSavedSettings(); }

void WindowSettingsPeers::RefreshReviewSchedule() {
  if (m_battle.Libraries()) m_battle.Libraries()->RefreshSchedule();
}

// With no libraries loaded there is no schedule to clear, so success is reported.
Status WindowSettingsPeers::ClearReviewSchedule() {
  return m_battle.Libraries() ? m_battle.Libraries()->ClearAbhsTable() : Status::Ok();
}

QFont WindowSettingsPeers::ReaderFont() { return m_main.Reader().font(); }

void WindowSettingsPeers::SetReaderFont(const QFont& font) { m_main.Reader().setFont(font); }

}  // namespace duvelin

namespace duvelin {

void WindowSettingsPeers::ImportLibrary(QWidget* parent) { m_battle.ImportLibrary(parent); }

}  // namespace duvelin
