// The word-battle window TForm_pop, made once at start after the main window. Its creation is
// where the settings are loaded into the options record and handed to the main window's
// reading controls, each step reported on the splash, and where the word libraries are set
// up: it owns the library state and the library box that lists it, the English voice and the
// pronunciation service that every English word of the program goes through. It holds the
// renderer panel with the battle renderer, the three quiz boxes, the animation and sound options,
// the battle sounds, the saved state and the instance name other programs can see. The quiz and
// the battle kinds draw through it.
#pragma once

#include <QDialog>
#include <QKeySequence>

#include <functional>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "battle/battle_rules.h"
#include "battle/bubble_game.h"
#include "gomoku/gomoku_game.h"
#include "common/line_list.h"
#include "gomoku/engine_output.h"
#include "common/result.h"
#include "common/qt/speech_devices.h"
#include "script/battle_runner.h"
#include "script/save_games.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QLocalServer;
class QMenu;
class QPushButton;
class QTimer;

namespace duvelin {

struct ShellServices;
class SystemClock;
class AnswerHistoryStore;
class SessionSummaryWindow;
class StatisticsWindow;
class BattleWindowState;
class Pronunciation;
class BattleWindowOwner;
class WordLibraryState;
class BattleRenderer;
class BattleScenePanel;
class BattleOptions;
class EffectPresets;
class WeatherParticles;
class ZoomOverlay;
class Quiz;
class GomokuEngineProcess;

// The library box's label and hint.
inline constexpr char kLibraryLabel[] = "当前词库：";
inline constexpr char kLibraryHint[] = "选择词库";
// The three quiz boxes and their hints.
inline constexpr char kSpeakBoxCaption[] = "朗读";
inline constexpr char kSpeakBoxHint[] = "朗读英文单词或者句子。重复朗读快捷键 R";
inline constexpr char kReverseBoxCaption[] = "反向学习";
inline constexpr char kReverseBoxHint[] = "显示中文，选择正确的英文解释。";
inline constexpr char kDelayBoxCaption[] = "单词解释延迟显示";
inline constexpr char kDelayBoxHint[] =
    "如需立即显示单词解释，请在游戏内的杂货铺购买时间加速丸并取消这里的打钩。";
// The name other programs can see while the program runs.
inline constexpr char kBattleInstanceName[] = "quorvi_gameword";
inline constexpr int kBattleWindowWidth = 713;
inline constexpr int kBattleWindowHeight = 602;
inline constexpr int kWebStripHeight = 100;

class TForm_pop final : public QDialog,
                        public BattleRunner,
                        public SaveRecords,
                        private BattleStage,
                        private BubbleEffects {
 public:
  explicit TForm_pop(QWidget* parent = nullptr);
  ~TForm_pop() override;

  // The creation steps. A missing or unreadable settings file has been shown (caption "错误")
  // when this fails; the program then ends.
  Status OnCreate(ShellServices& services, BattleWindowOwner& owner);

  // The libraries; null until creation has reached the step that makes them.
  WordLibraryState* Libraries() const { return m_libraries.get(); }
  QComboBox& LibraryBox() const { return *m_libraryBox; }
  // The box shows the library list again (an entry was added to it), keeping its selection.
  void LibraryListChanged();
  // "导入词库…": a word list made into a library, listed at once in the box.
  void ImportLibrary(QWidget* parent);

  // The pronunciation service with the English voice; null until creation has read the
  // settings.
  Pronunciation* Pronouncer() const { return m_pronunciation.get(); }
  // The read-aloud option: English is spoken only while it is enabled (the reverse-learning
  // mode and a machine without voices disable it).
  bool ReadAloudEnabled() const { return m_readAloudEnabled; }
  void SetReadAloudEnabled(bool enabled) { m_readAloudEnabled = enabled; }
  // The tip-page step after a word or a right answer: every fifteenth one opens one of the
  // tip pages in the main window's browser when show_ad_web is on, unless the advertising
  // has been closed.
  void ShowTipsPage();
  // WriteWindowState: the saved state into folder + "default.sav" (at every game save).
  Status WriteWindowState(const std::filesystem::path& folder);
  // ShowStatistics: play time and clicks in a box (key I in battles).
  void ShowStatistics();
  // "学习统计": the current library's statistics window.
  void OpenStatisticsWindow();
  StatisticsWindow* Statistics() const { return m_statisticsWindow; }
  BattleWindowState* State() const { return m_state.get(); }
  int DoneCount() const { return m_doneCount; }
  // The window's records in a save game: quick slots, review lists and the state record; and
  // read back from a save when it is loaded.
  Status WriteRecords(const std::filesystem::path& folder, const std::filesystem::path& finalFolder) override;
  Status ReadRecords(const std::filesystem::path& folder) override;
  // WriteQuickSlots: the quick-slot lines (nothing fills them) as a text file (at a game save).
  Status WriteQuickSlots(const std::filesystem::path& file) const;

  // The scene: the renderer (null until creation made it), a frame drawn now, the fly-in of
  // the bars (`done` runs at its end, after 60 animation ticks), a pause that keeps frames and
  // events flowing, and a battle sound (0–3) while battle sounds are on.
  BattleRenderer* Renderer() const { return m_renderer.get(); }
  // The summary of the last battle that had answers or a result; null before the first.
  SessionSummaryWindow* Summary() const { return m_summary; }
  BattleScenePanel& Panel() const { return *m_panel; }
  void RenderFrame();
  void StartFlyIn(std::function<void()> done = {});
  bool FlyInRunning() const;
  void PauseWithAnimation(int milliseconds);
  // Tests that play long walks through the game shorten every pause by this factor (1: as is).
  void SetPauseScale(double scale) { m_pauseScale = scale; }
  void PlaySound(int index);
  // The zoom-open effect over the owner window before a battle of `kind` opened by a command
  // ending in "_a"; its rectangles stay until the window hides.
  void PlayZoomOpen(int kind);
  ZoomOverlay* ZoomLayer() const { return m_zoomOverlay; }
  // The window's keys from their shortcut texts (game_gong … game_key5, in that order); an
  // empty sequence for a text that names no key.
  const std::vector<QKeySequence>& Keys() const { return m_keys; }
  BattleOptions& Options() const { return *m_battleOptions; }
  QMenu& OptionsMenu() const { return *m_optionsMenu; }
  QCheckBox& SpeakBox() const { return *m_speakBox; }
  QCheckBox& ReverseBox() const { return *m_reverseBox; }
  QCheckBox& DelayBox() const { return *m_delayBox; }
  QLabel& StatusPanel(int index) const { return *m_statusPanels[static_cast<size_t>(index)]; }
  QWidget* WebStrip() const { return m_webStrip; }
  bool InstanceNameHeld() const;
  // Newly saved settings from the options record: the keys, the picker's modes and repeat gap,
  // the black background and the pronunciation's preferences (sizes, colouring, listening,
  // animation speed and the word timer are read from the record when they are used).
  void TakeSavedSettings();
  // No voice on this machine: "朗读" unchecked and disabled, with `hint` (UTF-8).
  void DisableReadAloud(const std::string& hint);

  // The battles: each opening shows the window modally until the battle's result (1 won, 2 lost
  // or closed). The inline battle of a maze page uses the same quiz.
  BattleOutcome RunBattle(const BattleRequest& request) override;
  std::string InlineBattleHtml(int32_t parameter) override;
  std::string InlineAnswerHtml(int32_t answer) override;
  Quiz* CurrentQuiz() const { return m_quiz.get(); }
  BattleRules* Rules() const { return m_rules.get(); }
  // The quiz's inputs, as the mouse and the keys give them.
  void AnswerChoice(int slot);
  int ChoicesState() const { return m_choicesState; }
  bool InputReady() const { return m_inputReady; }
  QLineEdit* TypingBox() const { return m_typingBox; }
  bool ListeningTest() const { return m_listening; }
  // Ctrl+P's typing mode (the in-memory type_word).
  bool TypingMode() const { return m_typingMode; }
  // The mini-games of kinds 6 and 7 (battle_window_games.cpp).
  BubbleGame& Bubble() { return m_bubble; }
  GomokuGame& Gomoku() { return m_gomoku; }
  GomokuEngineProcess* Engine() const { return m_engine.get(); }
  // A press on the scene in gomoku (panel coordinates); the user's move when it places one.
  void GomokuPress(const QPoint& at);

 protected:
  bool event(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  void reject() override;

 private:
  class DesktopOpener;

  void BuildControls();
  void BuildOptionsMenu();
  void UpdateOptionsMenu();
  void ApplyOptionBits(int32_t bits);
  void AddWebStrip();
  void AnimationTick();

  // The quiz in the window (battle_window_quiz.cpp).
  void BuildQuizControls();
  void AskFirstQuestion();
  void BuildQuestion();
  void DrawQuestionWordBar();
  void DrawChoiceBars();
  void ShowChoices();
  void EndOfFlyIn();
  bool TypingApplies() const;
  void OpenTypingBox();
  void HideTypingBox();
  void TypingTextChanged(const QString& text);
  void TypingTick();
  void HintTick();
  void SetHoveredBar(int bar);
  void SpeakQuestion();
  bool TryClose();
  void AnswerOutcome(bool right);
  // The mini-games (battle_window_games.cpp): their openings, answers, keys and ticks.
  bool OpenBubbleGame(int level);
  bool OpenGomokuGame(int level);
  void CloseMiniGames();
  void BubbleAnswer(bool right);
  bool BubbleKey(int key);
  void BubbleTick();
  void GomokuTick();
  void GomokuLine(const std::string& text, std::optional<EngineMove> move);
  void GomokuEnds(int32_t result, const std::string& stripText, int pauseMs);
  void ShowGomokuStrip(const std::string& gbkText);
  void Sound(int index) override { PlaySound(index); }
  void UpperStatus(const std::string& text) override;
  void LowerStatus(const std::string& text) override;
  // BattleStage
  void ShowStatus(StatusLine line, std::optional<std::string> text) override;
  void Pause(int milliseconds) override { PauseWithAnimation(milliseconds); }
  void ShowFind(const std::string& text) override;
  void HideBigText() override;
  void AskNext() override { BuildQuestion(); }
  void End(int32_t result) override;

  QCheckBox* m_speakBox = nullptr;
  QCheckBox* m_reverseBox = nullptr;
  QCheckBox* m_delayBox = nullptr;
  QPushButton* m_optionsButton = nullptr;
  QMenu* m_optionsMenu = nullptr;
  QLabel* m_libraryLabel = nullptr;
  BattleScenePanel* m_panel = nullptr;
  QWidget* m_strategyPanel = nullptr;
  std::array<QLabel*, 10> m_nameLabels{};
  std::array<QLabel*, 2> m_statusPanels{};
  QWidget* m_webStrip = nullptr;
  QLocalServer* m_instanceServer = nullptr;
  QTimer* m_animationTimer = nullptr;
  ZoomOverlay* m_zoomOverlay = nullptr;
  std::vector<QKeySequence> m_keys;

  std::unique_ptr<Quiz> m_quiz;
  std::unique_ptr<BattleRules> m_rules;
  LineList m_herbFinds, m_mineralFinds;
  BattleWeather m_weather;
  bool m_battleRunning = false;
  bool m_noEscape = false;
  int m_choicesState = 0;
  int m_hoveredBar = 0;
  bool m_inputReady = false;
  bool m_listening = false;
  bool m_typingMode = false;
  QTimer* m_delayTimer = nullptr;
  QTimer* m_hintTimer = nullptr;
  int m_hintTicks = 0;
  bool m_hintBought = false;
  QTimer* m_typingTimer = nullptr;
  QWidget* m_typingPanel = nullptr;
  QLabel* m_typingHint = nullptr;
  QLineEdit* m_typingBox = nullptr;
  int m_typingCountdown = 0;
  int m_typingCounter = 0;
  bool m_flash = false;

  BubbleGame m_bubble;
  GomokuGame m_gomoku;
  int m_gomokuLevel = 0;
  bool m_gomokuOver = false;
  // How a mini-game ended, for the summary (UTF-8); empty for the quiz kinds.
  std::string m_endText;
  // The player's money as the battle began, less the hints bought.
  int32_t m_playerMoney = 0;
  // The player's time speed-up pills as the battle began, and how many its questions used.
  int32_t m_playerPills = 0;
  int32_t m_pillsUsed = 0;
  SessionSummaryWindow* m_summary = nullptr;
  double m_pauseScale = 1.0;
  StatisticsWindow* m_statisticsWindow = nullptr;
  void ShowSessionSummary();
  std::unique_ptr<GomokuEngineProcess> m_engine;

  std::unique_ptr<EffectPresets> m_effects;
  std::unique_ptr<BattleRenderer> m_renderer;
  std::unique_ptr<WeatherParticles> m_particles;
  std::unique_ptr<BattleOptions> m_battleOptions;
  bool m_blackBackground = false;
  int m_flyInKind = 6;
  int m_flyInTick = 60;
  std::function<void()> m_flyInDone;
  std::unique_ptr<AudioOutput> m_sounds;

  QComboBox* m_libraryBox = nullptr;
  std::unique_ptr<SystemClock> m_clock;
  // Every answer of the quiz, opened on the first one.
  std::unique_ptr<AnswerHistoryStore> m_history;
  std::unique_ptr<BattleWindowState> m_state;
  std::unique_ptr<DesktopOpener> m_opener;
  std::unique_ptr<WordLibraryState> m_libraries;

  void CreatePronunciation(ShellServices& services);

  ShellServices* m_services = nullptr;
  BattleWindowOwner* m_owner = nullptr;
  OwnedVoice m_englishVoice;
  std::unique_ptr<AudioOutput> m_recordings;
  std::unique_ptr<UdpSocket> m_socket;
  std::unique_ptr<HostResolver> m_resolver;
  std::unique_ptr<HttpClient> m_http;
  std::unique_ptr<Pronunciation> m_pronunciation;  // last: goes first
  bool m_readAloudEnabled = true;
  int m_doneCount = 0;
};

}  // namespace duvelin
