// What the settings window asks of the other windows: the English voice and its test, the
// real-voice and online word pronunciation, the read-aloud box, the battle window's current
// shortcuts, taking saved settings, the review schedule's refresh and clearing, and the reading
// view's font. The application implements it over the battle window and the main window; the
// settings window knows nothing else of them.
#pragma once

#include <QFont>

class QWidget;

#include <array>
#include <string>

#include "common/result.h"

namespace duvelin {

class SpeechEngine;

class SettingsPeers {
 public:
  virtual ~SettingsPeers() = default;
  // The English voice; null when the battle window has none.
  virtual SpeechEngine* EnglishVoice() = 0;
  // Pronounces a text (GBK) as the battle window pronounces words.
  virtual void PronounceTest(const std::string& gbkText) = 0;
  // The real-voice word module switched on and preferred, or no longer preferred.
  virtual void PreferRealVoice(bool preferred) = 0;
  // Words pronounced by the online dictionary first (yodao_sound).
  virtual void SetOnlineSound(bool on) = 0;
  // No voice: the read-aloud box unchecked and disabled with this hint (UTF-8).
  virtual void DisableReadAloud(const std::string& hint) = 0;
  // The battle window's shortcuts as portable texts, in the order of the settings' save.
  virtual std::array<std::string, 14> CurrentShortcuts() = 0;
  // The options record holds newly saved settings: the battle window takes them (fonts,
  // animation speed, word timer, picker modes, repeat gap, listening share, background, keys).
  virtual void TakeSavedSettings() = 0;
  virtual void RefreshReviewSchedule() = 0;
  virtual Status ClearReviewSchedule() = 0;
  // "导入词库…" of the library page: the battle window's import, over `parent`.
  virtual void ImportLibrary(QWidget* parent) = 0;
  virtual QFont ReaderFont() = 0;
  virtual void SetReaderFont(const QFont& font) = 0;
};

}  // namespace duvelin
