// The settings window's speech group: the voice list with its two command entries, choosing a
// voice, rate and volume, the test, and the two pronunciation preferences.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include "common/qt/qt_text.h"
#include "common/qt/shell_services.h"
#include "reader/speech/speech_engine.h"
#include "settings/qt/settings_peers.h"
#include "settings/qt/settings_window.h"

namespace duvelin {

// Rebuilds the list with its signals blocked, so clearing and refilling never reach VoiceChosen.
// Engine voices come first in the engine's order, so an item's index is the index SetVoice takes.
// The refresh and download entries always take the last two places, even with no engine, when they
// are the only two items.
void TForm_set::FillVoiceList() {
  const QSignalBlocker quiet(m_voices);
  m_voices->clear();
  if (SpeechEngine* voice = m_peers.EnglishVoice())
    for (const VoiceToken& token : voice->Voices()) m_voices->addItem(FromGbk(token.description));
  m_voices->addItem(FromUtf8(kRefreshVoicesEntry));
  m_voices->addItem(FromUtf8(kBetterVoicesEntry));
}

// The last item opens the download page and the one before it refreshes the list. Any lower index
// is a voice. For example, with 3 voices the count is 5: index 4 downloads, 3 refreshes, and 0 to
// 2 pick a voice.
void TForm_set::VoiceChosen(int index) {
  const int count = m_voices->count();
  if (index < 0 || index >= count) return;
  // Puts the selection back on the last real voice, with signals blocked so this doesn't re-enter
  // VoiceChosen. If that index no longer comes before the two command entries, item 0 is used
  // instead. For example, after a refresh leaves 2 voices (count 4), a previous index of 3 fails 3
  // < 2, so 0 is selected.
  auto selectPrevious = [this] {
    const QSignalBlocker quiet(m_voices);
    m_voices->setCurrentIndex(m_previousVoice < m_voices->count() - 2 ? m_previousVoice : 0);
  };
  if (index == count - 1) {
    selectPrevious();
    m_services.OpenExternal(QUrl(QString::fromLatin1(kVoiceDownloadPage)));
    return;
  }
  if (index == count - 2) {
    // Refill first, so selectPrevious checks against the new count.
    FillVoiceList();
    selectPrevious();
    m_services.prompter.Inform(
        "如果您新安装了语音朗读引擎，且刷新列表后选择新的朗读引擎后不能朗读，那么请重启电脑试试。另外，有些朗读引擎安装时请按默认路径"
        "安装，更改安装路径可能导致TTS工作不正常。",
        "提示");
    return;
  }
  if (SpeechEngine* voice = m_peers.EnglishVoice()) (void)voice->SetVoice(static_cast<size_t>(index));
  m_previousVoice = index;
  // Only while the window is shown does a new voice clear both pronunciation preferences, followed
  // by a notice. A voice picked while the window is hidden leaves them as they were.
  if (isVisible() && (m_realVoice->isChecked() || m_onlineSound->isChecked())) {
    m_realVoice->setChecked(false);
    m_onlineSound->setChecked(false);
    m_services.prompter.Inform(
        "您重新设置了tts引擎，因此网易有道词典声音或者金山词霸声音优先的选项被取消，如果需要，你可以重新勾选。", "提示");
  }
}

// Speech in progress stops before the new rate and volume reach the engine. The number labels
// follow the sliders even when there is no engine.
void TForm_set::SpeechSliderMoved() {
  StopSpeaking();
  if (SpeechEngine* voice = m_peers.EnglishVoice()) {
    voice->SetRate(m_rate->value());
    voice->SetVolume(m_volume->value());
  }
  m_rateNumber->setText(QString::number(m_rate->value()));
  m_volumeNumber->setText(QString::number(m_volume->value()));
}

// With the real-voice preference on, the user is told that module reads only single words, and the
// test text is replaced by one word before it is spoken. The text goes to the peers as GBK.
void TForm_set::TestVoice() {
  if (m_realVoice->isChecked()) {
    m_services.prompter.ShowMessage("注意，金山的朗读模块不能读句子，将用单词替换。", "注意", Prompter::Buttons::Ok,
                                    Prompter::Icon::Information);
    m_testText->setText(QStringLiteral("study"));
  }
  m_peers.PronounceTest(ToGbk(m_testText->text()));
}

void TForm_set::StopSpeaking() {
  // Everything still queued is skipped, as a skip of the largest count of sentences would.
  if (SpeechEngine* voice = m_peers.EnglishVoice(); voice && !m_speechDisabled) voice->Stop();
}

// The two pronunciation preferences exclude each other. Checking this one clears online sound in
// the options record, in the peers and on its box. The blocker keeps that box's own handler from
// running. Unchecking only tells the peers.
void TForm_set::RealVoiceClicked(bool checked) {
  m_peers.PreferRealVoice(checked);
  if (!checked) return;
  m_services.options.speech.yodao_sound = 0;
  m_peers.SetOnlineSound(false);
  const QSignalBlocker quiet(m_onlineSound);
  m_onlineSound->setChecked(false);
}

// Stores the flag straight into the options record. Checking it unchecks the real-voice box
// without blocking that box's signals.
void TForm_set::OnlineSoundClicked(bool checked) {
  m_services.options.speech.yodao_sound = checked;
  m_peers.SetOnlineSound(checked);
  if (!checked) return;
  m_realVoice->setChecked(false);
}

}  // namespace duvelin
