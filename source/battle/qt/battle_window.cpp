#include "battle/qt/battle_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLabel>
#include <QSignalBlocker>

#include "battle/answer_history_store.h"
#include "battle/battle_options.h"
#include "battle/learning_statistics.h"
#include "battle/qt/statistics_window.h"
#include "battle/battle_scene.h"
#include "battle/pop_save_record.h"
#include "battle/qt/battle_renderer.h"
#include "battle/qt/battle_scene_panel.h"
#include "common/gbk_text.h"
#include "settings/effect_presets.h"
#include "battle/pronunciation.h"
#include "battle/quiz.h"
#include "gomoku/qt/gomoku_engine_process.h"
#include "content/protected_text.h"
#include "battle/word_library_state.h"
#include "common/clock.h"
#include "common/qt/qt_text.h"
#include "script/browser/browser_addresses.h"
#include "script/browser/qt/web_browser.h"
#include "script/game_session.h"
#include "settings/settings_store.h"
#include "battle/qt/battle_window_owner.h"
#include "common/qt/shell_services.h"
#include "common/startup_order.h"

namespace duvelin {
namespace {

// The step after which the library list exists and fills the library box.
constexpr std::string_view kLibraryListProgress = "载入abhs表……80%";

// The idle bars: a title on the word bar and a contact line on the middle choice bar.
constexpr char kIdleTitle[] = "Duvelin 背单词";
constexpr char kIdleContact[] = "选好词库，开始战斗吧！";

// Every this many words and right answers one tip page is opened.
constexpr int kTipsPageEvery = 15;
constexpr int kTipsPageCount = 20;

}  // namespace

// Web pages and folders of the libraries go to the desktop's own programs.
class TForm_pop::DesktopOpener final : public ExternalOpener {
 public:
  explicit DesktopOpener(ShellServices& services) : m_services(services) {}
  void OpenWebPage(std::string_view address) override { m_services.OpenExternal(QUrl(FromUtf8(address))); }
  void OpenFolder(const std::filesystem::path& folder) override {
    m_services.OpenExternal(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
  }

 private:
  ShellServices& m_services;
};

TForm_pop::TForm_pop(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm_pop"));
  BuildControls();
  BuildQuizControls();
  // A library chosen in the box is opened; the action entry opens the library pages and the
  // box goes back to the library in use.
  connect(m_libraryBox, &QComboBox::activated, this, [this](int position) {
    if (!m_libraries) return;
    m_libraries->SelectLibrary(position);
    const QSignalBlocker quiet(m_libraryBox);
    m_libraryBox->setCurrentIndex(std::min(m_libraries->SelectedPosition(), m_libraryBox->count() - 1));
  });
}

TForm_pop::~TForm_pop() {
  // At the program's end a library edited during the run is offered for saving.
  if (m_libraries) m_libraries->SaveEditedLibrary();
  // The service goes before the voice, sockets and outputs it uses.
  m_pronunciation.reset();
}

Status TForm_pop::OnCreate(ShellServices& services, BattleWindowOwner& owner) {
  m_services = &services;
  m_owner = &owner;
  // The play-time clock starts with the window.
  m_clock = std::make_unique<SystemClock>();
  m_state = std::make_unique<BattleWindowState>(*m_clock);
  for (std::string_view step : BattleWindowProgressTexts()) {
    services.ReportProgress(step);
    if (step == BattleWindowProgressTexts().front()) {
      // The text effects of the big text; the renderer itself follows the settings below.
      m_effects = std::make_unique<EffectPresets>(EffectPresets::Load(services.folder));
    } else if (step == kSettingsLoadProgress) {
      Status loaded = LoadStartupSettings(services.folder, services.options, services.random);
      if (!loaded) {
        services.prompter.ShowError(loaded.message(), kStartupErrorCaption);
        return loaded;
      }
      // The renderer, on the settings just read (bar width, colours, black background): the
      // particle picture and the word-root lists. Without the picture the program goes on with a
      // message and draws no particles.
      m_renderer = std::make_unique<BattleRenderer>(services.folder, services.options.display, *m_effects);
      m_blackBackground = services.options.display.game_bk != 0;
      if (Status started = m_renderer->Start(); !started)
        services.prompter.ShowMessage(started.message(), kStartupErrorCaption, Prompter::Buttons::Ok,
                                      Prompter::Icon::Error);
      m_particles = std::make_unique<WeatherParticles>();
      const GeneralOptions& general = services.options.general;
      owner.ApplyReaderOptions(general.quci_guangbiao ? PickingMode::ByCaret : PickingMode::ByMouse,
                                    general.langdu_gaoliang ? ReadingHighlight::On : ReadingHighlight::Off);
      CreatePronunciation(services);
    } else if (step == kShortcutProgress) {
      // The strategy keys, the choice keys, the delete key and the quick slots ("Y", "Del",
      // "Ctrl+F1", …); the quiz and the battles act on them.
      m_keys.clear();
      for (const ShortcutKey& key : kShortcutKeys)
        m_keys.emplace_back(FromUtf8(services.options.shortcuts.*key.field), QKeySequence::PortableText);
      owner.ApplyReaderFont(services.options.general.readerFont);
    } else if (step == kLibraryListProgress) {
      // The state of the last run: its indexes go to the options, its library is selected.
      m_state->Read(services.folder.Resolve(std::string("save\\") + BattleWindowState::kFileName), services.options);
      m_opener = std::make_unique<DesktopOpener>(services);
      m_libraries = std::make_unique<WordLibraryState>(services.folder, services.prompter, *m_clock, services.random,
                                                       *m_opener);
      // The picker's modes and the repeat queue as the settings say, the bar width for the
      // libraries' width warning.
      const QuizOptions& quiz = services.options.quiz;
      m_libraries->SetModes(PickerModes::FromOptions(quiz));
      m_libraries->ResetRepeatQueue();
      m_libraries->SetWordBarWidth(services.options.display.game_width ? WordBarWidth::Double : WordBarWidth::Single);
      m_libraries->FillLibraryList();
      m_libraries->SelectLibraryAtStart(m_state->Record().LibraryPosition());
      LibraryListChanged();
      // The quiz on these libraries, counting into the statistics; the battles with their finds.
      m_quiz = std::make_unique<Quiz>(*m_libraries, services.random);
      m_quiz->SetCounters(&m_state->Record());
      m_history = std::make_unique<AnswerHistoryStore>(
          services.folder.Resolve(kAnswerHistoryPath), [&services](const std::string& message) {
            services.prompter.ShowMessage(message, "提示", Prompter::Buttons::Ok, Prompter::Icon::Information);
          });
      m_quiz->SetHistory(m_history.get(), m_clock.get());
      m_rules = std::make_unique<BattleRules>(static_cast<BattleStage&>(*this), services.random);
      m_herbFinds = ReadProtectedText(services.folder.Resolve("dat\\const_cy.upp"), PasswordKind::Derived);
      m_mineralFinds = ReadProtectedText(services.folder.Resolve("dat\\const.upp"), PasswordKind::Derived);
      m_typingMode = quiz.type_word != 0;
      // The three boxes and the animation and sound options of the last run.
      ApplyOptionBits(m_state->Record().Get(TPopSaveRecord::kOptionBits));
      m_battleOptions = std::make_unique<BattleOptions>(m_state->Record(), m_blackBackground);
      m_renderer->SetBlackBackground(m_blackBackground);
      // The idle bars until the first question.
      m_renderer->DrawWordBar(Utf8ToGbk(kIdleTitle));
      for (int bar = 1; bar <= 3; ++bar)
        m_renderer->DrawChoiceBar(bar == 2 ? Utf8ToGbk(kIdleContact) : std::string(), bar, ChoiceColour::Normal);
      RenderFrame();
    } else if (step == BattleWindowProgressTexts().back()) {
      m_sounds = services.speech.MakeAudioOutput();
      // 10 dB below full, as the sounds were always played; mpv's volume scale is cubic.
      m_sounds->SetVolume(68);
    }
  }
  // The instance name: other programs can see that Duvelin runs. Taken when free; a second
  // copy on another program folder goes on without it.
  m_instanceServer = new QLocalServer(this);
  const QString instanceName = QString::fromLatin1(kBattleInstanceName);
  if (!m_instanceServer->listen(instanceName)) {
    // Taken by a running copy, or left behind by one that died: only the latter is taken over.
    QLocalSocket probe;
    probe.connectToServer(instanceName);
    if (!probe.waitForConnected(200)) {
      QLocalServer::removeServer(instanceName);
      m_instanceServer->listen(instanceName);
    }
  }
  if (!m_instanceServer->isListening()) {
    delete m_instanceServer;
    m_instanceServer = nullptr;
  }
  if (!services.options.general.show_ad_web) AddWebStrip();
  // The reader's new-word book adds its entry to these libraries.
  owner.SetBattleWindow(this);
  return Status::Ok();
}

void TForm_pop::CreatePronunciation(ShellServices& services) {
  m_englishVoice = services.speech.MakeVoice();
  SpeechEngine& voice = *m_englishVoice.engine;
  // The voice the settings chose, as the settings window selects it at start.
  const int chosen = services.options.speech.game_tts_index;
  if (chosen >= 0 && static_cast<size_t>(chosen) < voice.Voices().size()) (void)voice.SetVoice(static_cast<size_t>(chosen));
  m_recordings = services.speech.MakeAudioOutput();
  m_socket = services.speech.MakeUdpSocket();
  m_resolver = services.speech.MakeHostResolver();
  m_http = services.speech.MakeHttpClient();
  m_pronunciation = std::make_unique<Pronunciation>(services.folder, voice, *m_socket, *m_resolver, *m_http,
                                                    *m_recordings, services.poster, services.random);
  m_pronunciation->SetSettings(PronunciationSettings::FromOptions(services.options.speech));
  // Without any voice English cannot be read aloud.
  if (voice.Voices().empty()) m_readAloudEnabled = false;
}

void TForm_pop::TakeSavedSettings() {
  if (!m_services) return;
  const TGameOptions& options = m_services->options;
  m_keys.clear();
  for (const ShortcutKey& key : kShortcutKeys)
    m_keys.emplace_back(FromUtf8(options.shortcuts.*key.field), QKeySequence::PortableText);
  if (m_libraries) m_libraries->SetModes(PickerModes::FromOptions(options.quiz));
  m_blackBackground = options.display.game_bk != 0;
  if (m_renderer) m_renderer->SetBlackBackground(m_blackBackground);
  if (m_pronunciation) m_pronunciation->SetSettings(PronunciationSettings::FromOptions(options.speech));
}

void TForm_pop::DisableReadAloud(const std::string& hint) {
  m_speakBox->setChecked(false);
  m_speakBox->setEnabled(false);
  m_speakBox->setToolTip(FromUtf8(hint));
  m_readAloudEnabled = false;
}

Status TForm_pop::WriteWindowState(const std::filesystem::path& folder) {
  if (!m_state || !m_services) return Error{"the battle window is not made"};
  const int32_t bits =
      BattleWindowState::OptionBits(m_speakBox->isChecked(), m_reverseBox->isChecked(), m_delayBox->isChecked());
  const int32_t position = m_libraries ? m_libraries->SelectedPosition() : 0;
  return m_state->Write(folder, m_services->options, bits, position);
}

Status TForm_pop::WriteRecords(const std::filesystem::path& folder, const std::filesystem::path& finalFolder) {
  if (Status quick = WriteQuickSlots(folder / "fwk.dat"); !quick) return quick;
  if (m_libraries) {
    // The review lists of a protected save go into its folder: written where the save is being
    // made, kept for the folder it becomes.
    m_libraries->SetCurrentSaveFolder(folder);
    const Status lists = m_libraries->SaveAbhsTable();
    m_libraries->SetCurrentSaveFolder(finalFolder);
    if (!lists) return lists;
  }
  return WriteWindowState(folder);
}

Status TForm_pop::ReadRecords(const std::filesystem::path& folder) {
  if (!m_state || !m_services) return Error{"the battle window is not made"};
  m_state->Read(folder / BattleWindowState::kFileName, m_services->options);
  ApplyOptionBits(m_state->Record().Get(TPopSaveRecord::kOptionBits));
  if (m_libraries) {
    // The library of the save with its review lists.
    m_libraries->SetCurrentSaveFolder(folder);
    m_libraries->SelectLibraryAtStart(m_state->Record().LibraryPosition());
    LibraryListChanged();
  }
  return Status::Ok();
}

void TForm_pop::ShowStatistics() {
  if (!m_state || !m_services) return;
  // The box's own figures first; the statistics window is offered after them.
  if (m_services->prompter.ShowMessage(m_state->StatisticsText() + "\n\n打开“学习统计”，查看复习计划和答题记录？",
                                       kStatisticsCaption, Prompter::Buttons::YesNo,
                                       Prompter::Icon::Information) == Prompter::Answer::Yes)
    OpenStatisticsWindow();
}

void TForm_pop::OpenStatisticsWindow() {
  if (!m_libraries || !m_clock) return;
  const LearningStatistics statistics =
      ComputeStatistics(m_libraries->HistoryName(), m_libraries->Library(), m_libraries->Picker().Table(),
                        m_history ? m_history->Get() : nullptr, m_clock->Now());
  if (!m_statisticsWindow) m_statisticsWindow = new StatisticsWindow(this);
  m_statisticsWindow->Show(statistics);
}

void TForm_pop::ShowTipsPage() {
  if (!m_owner || !m_services) return;
  if (m_owner->AdvertisingClosed()) return;
  if (++m_doneCount % kTipsPageEvery != 0) return;
  const int page = m_services->random.Between(1, kTipsPageCount);
  const std::string address = std::string(kTipPagePrefix) + std::to_string(page) + ".htm";
  // In the main window's browser when the settings say so; otherwise in the web strip while
  // the battle window is the active window.
  if (m_services->options.general.show_ad_web)
    m_owner->OpenInBrowser(address);
  else if (auto* strip = static_cast<WebBrowser*>(m_webStrip); strip && isActiveWindow())
    strip->Navigate(address);
}

void TForm_pop::LibraryListChanged() {
  if (!m_libraries) return;
  const QSignalBlocker quiet(m_libraryBox);
  const int selected = m_libraryBox->currentIndex();
  m_libraryBox->clear();
  for (const LibraryList::Entry& entry : m_libraries->List().Entries()) m_libraryBox->addItem(FromGbk(entry.text));
  const int position = selected >= 0 ? selected : m_libraries->SelectedPosition();
  m_libraryBox->setCurrentIndex(std::min(position, m_libraryBox->count() - 1));
}

}  // namespace duvelin
