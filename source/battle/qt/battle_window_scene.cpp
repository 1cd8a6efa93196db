// The battle window's controls and scene: the boxes, the options button and its menu, the
// renderer panel, the hidden strategy panel, the name labels, the status panels, the web strip,
// and the scene's frames, fly-in, pauses and sounds. (Creation and the libraries are in
// battle_window.cpp.)
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocalServer>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QThread>
#include <QTimer>

#include "battle/battle_options.h"
#include "battle/battle_scene.h"
#include "battle/pop_save_record.h"
#include "battle/qt/battle_renderer.h"
#include "battle/qt/battle_scene_panel.h"
#include "battle/qt/battle_window.h"
#include "battle/qt/import_library_dialog.h"
#include "battle/word_library_state.h"
#include "common/gbk_text.h"
#include "battle/qt/zoom_overlay.h"
#include "common/qt/font_substitutions.h"
#include "common/file_io.h"
#include "common/qt/qt_text.h"
#include "common/qt/shell_services.h"
#include "script/browser/browser_addresses.h"
#include "script/browser/qt/web_browser.h"

namespace duvelin {

// Every control gets absolute coordinates in a fixed-size window; AddWebStrip later relies on this
// when it moves every direct child except the one named "StatusBar". BuildOptionsMenu has to run
// last, because it connects m_optionsButton, which must exist by then.
void TForm_pop::BuildControls() {
  setFont(WindowFont());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kBattleWindowWidth, kBattleWindowHeight);

  // Each box sits on the top row at y = 3, and its hint doubles as the status tip that event()
  // shows in the status bar. NoFocus leaves the keyboard to the scene panel.
  auto box = [this](const char* caption, const char* hint, int x, int width) {
    auto* check = new QCheckBox(FromUtf8(caption), this);
    check->setGeometry(x, 3, width, 20);
    check->setToolTip(FromUtf8(hint));
    check->setStatusTip(FromUtf8(hint));
    check->setFocusPolicy(Qt::NoFocus);
    return check;
  };
  // The boxes end at 62, 142 and 284, leaving 2–4 px gaps before the next control; the options
  // button starts at 288.
  m_speakBox = box(kSpeakBoxCaption, kSpeakBoxHint, 8, 54);
  m_reverseBox = box(kReverseBoxCaption, kReverseBoxHint, 64, 78);
  m_delayBox = box(kDelayBoxCaption, kDelayBoxHint, 144, 140);
  m_speakBox->setObjectName(QStringLiteral("SpeakBox"));
  m_reverseBox->setObjectName(QStringLiteral("ReverseBox"));
  m_delayBox->setObjectName(QStringLiteral("DelayBox"));
  // Read-aloud follows the box directly; ApplyOptionBits and the reverse box reach this state
  // through the same signal.
  connect(m_speakBox, &QCheckBox::toggled, this, [this](bool on) { m_readAloudEnabled = on; });
  // Reverse learning offers words for a meaning: nothing to read aloud then.
  connect(m_reverseBox, &QCheckBox::toggled, this, [this](bool on) {
    // Turning reverse off re-checks reading aloud whatever it was before, and the toggled signal
    // updates m_readAloudEnabled as well.
    m_speakBox->setChecked(!on);
    m_speakBox->setEnabled(!on);
  });

  m_optionsButton = new QPushButton(FromUtf8(kOptionsButtonCaption), this);
  m_optionsButton->setObjectName(QStringLiteral("OptionsButton"));
  m_optionsButton->setGeometry(288, 1, 120, 22);
  m_optionsButton->setToolTip(FromUtf8(kOptionsButtonHint));
  m_optionsButton->setStatusTip(FromUtf8(kOptionsButtonHint));
  m_optionsButton->setFocusPolicy(Qt::NoFocus);

  m_libraryLabel = new QLabel(FromUtf8(kLibraryLabel), this);
  m_libraryLabel->setObjectName(QStringLiteral("LibraryLabel"));
  m_libraryLabel->setGeometry(448, 4, 64, 20);
  m_libraryBox = new QComboBox(this);
  m_libraryBox->setObjectName(QStringLiteral("LibraryBox"));
  m_libraryBox->setGeometry(512, 1, 193, 22);
  m_libraryBox->setToolTip(FromUtf8(kLibraryHint));
  m_libraryBox->setStatusTip(FromUtf8(kLibraryHint));
  // The keys belong to the quiz: the box is chosen with the mouse, never searched by letters.
  m_libraryBox->setFocusPolicy(Qt::NoFocus);

  m_panel = new BattleScenePanel(this);
  m_panel->move(8, 24);
  // The panel is the only control here that takes keyboard focus; the boxes, button and library
  // box all refuse it.
  m_panel->setFocusPolicy(Qt::StrongFocus);

  // The strategy panel: no battle of this program shows it.
  m_strategyPanel = new QWidget(this);
  m_strategyPanel->setObjectName(QStringLiteral("StrategyPanel"));
  // Placed at (224, 200) within the scene panel's area, whose origin is at (8, 24).
  m_strategyPanel->setGeometry(224 + 8, 200 + 24, 425, 225);
  int x = 10;
  // Five action buttons at x = 10, 90, 170, 250 and 330; no signals are connected to them.
  for (const char* action : {"攻", "防", "术", "物", "逃"}) {
    auto* button = new QPushButton(FromUtf8(action), m_strategyPanel);
    button->setGeometry(x, 10, 60, 40);
    x += 80;
  }
  // Five quick-slot buttons, in the same columns as the action buttons, along y = 170.
  for (int slot = 0; slot < 5; ++slot) {
    auto* button = new QPushButton(FromUtf8("快捷-无"), m_strategyPanel);
    button->setGeometry(10 + slot * 80, 170, 70, 30);
  }
  m_strategyPanel->hide();

  // One label per array slot, 64 px apart starting at x = 8, in the row just below the scene.
  for (size_t i = 0; i < m_nameLabels.size(); ++i) {
    m_nameLabels[i] = new QLabel(this);
    m_nameLabels[i]->setGeometry(8 + static_cast<int>(i) * 64, 507, 62, 18);
  }

  // A 22 px bar along the bottom edge. Its object name lets AddWebStrip find it and keep it at the
  // bottom; the wide left panel takes the hints and the narrow right one sits at x = 526.
  auto* statusBar = new QWidget(this);
  statusBar->setObjectName(QStringLiteral("StatusBar"));
  statusBar->setGeometry(0, kBattleWindowHeight - 22, kBattleWindowWidth, 22);
  m_statusPanels[0] = new QLabel(statusBar);
  m_statusPanels[0]->setGeometry(2, 2, 520, 18);
  m_statusPanels[1] = new QLabel(statusBar);
  m_statusPanels[1]->setGeometry(526, 2, 50, 18);
  m_statusPanels[0]->setFrameShape(QFrame::Panel);
  m_statusPanels[0]->setFrameShadow(QFrame::Sunken);
  m_statusPanels[1]->setFrameShape(QFrame::Panel);
  m_statusPanels[1]->setFrameShadow(QFrame::Sunken);

  // Drives AnimationTick; StartFlyIn sets the interval when it starts the timer.
  m_animationTimer = new QTimer(this);
  m_animationTimer->setTimerType(Qt::PreciseTimer);  // the fly-in's 60 ticks take their full time
  connect(m_animationTimer, &QTimer::timeout, this, &TForm_pop::AnimationTick);
  BuildOptionsMenu();
}

// Hovering a widget that has a status tip sends a StatusTip event; it is consumed here, so QDialog
// does no further handling. The null check covers events that arrive before BuildControls has made
// the panels.
bool TForm_pop::event(QEvent* event) {
  // The status bar shows the hints of the controls, as the main window's does.
  if (event->type() == QEvent::StatusTip && m_statusPanels[0]) {
    m_statusPanels[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QDialog::event(event);
}

// One action per option entry, with the option's integer in its data so UpdateOptionsMenu can
// match it to its entry. The library actions carry −1 in their data.
void TForm_pop::BuildOptionsMenu() {
  m_optionsMenu = new QMenu(this);
  m_optionsMenu->setObjectName(QStringLiteral("OptionsMenu"));
  for (const BattleOptionEntry& entry : BattleOptionEntries()) {
    if (entry.option == BattleOption::Separator) {
      m_optionsMenu->addSeparator();
      continue;
    }
    // This caption is only the starting text; UpdateOptionsMenu rewrites every caption each time
    // the menu opens.
    QAction* action = m_optionsMenu->addAction(FromUtf8(entry.captionWhenOn));
    action->setData(static_cast<int>(entry.option));
    if (!entry.hint.empty()) action->setStatusTip(FromUtf8(entry.hint));
    // The option is copied out because entry is a loop reference the lambda must not keep.
    const BattleOption option = entry.option;
    // The renderer's background is set again after any click, since only the options object knows
    // which options change m_blackBackground. The notice appears only for the black-background
    // option, and the frame is redrawn at the end.
    connect(action, &QAction::triggered, this, [this, option] {
      if (!m_battleOptions) return;
      m_battleOptions->Click(option);
      if (m_renderer) m_renderer->SetBlackBackground(m_blackBackground);
      if (option == BattleOption::BlackBackground && m_services)
        m_services->prompter.ShowMessage(m_blackBackground ? kBlackBackgroundOnMessage : kBlackBackgroundOffMessage,
                                         "注意", Prompter::Buttons::Ok, Prompter::Icon::Information);
      RenderFrame();
    });
  }
  // The learner's own libraries in and out; no switch of the record.
  m_optionsMenu->addSeparator();
  QAction* import = m_optionsMenu->addAction(QStringLiteral("导入词库…"), this, [this] { ImportLibrary(this); });
  import->setData(-1);
  import->setStatusTip(QStringLiteral("从 CSV、制表符分隔的文本、单词列表或 Anki 卡组（.apkg）建立新词库"));
  QAction* exportAction = m_optionsMenu->addAction(QStringLiteral("导出词库…"), this, [this] {
    if (m_libraries && m_services) ExportCurrentLibrary(*m_libraries, m_services->prompter, this);
  });
  exportAction->setData(-1);
  QAction* statistics = m_optionsMenu->addAction(QStringLiteral("学习统计…"), this, &TForm_pop::OpenStatisticsWindow);
  statistics->setData(-1);
  statistics->setStatusTip(QStringLiteral("当前词库的复习阶段、今后的复习、最近的答题和最常答错的单词"));
  exportAction->setStatusTip(QStringLiteral("把当前词库写成 Anki 等背单词软件可以导入的文件"));
  // The captions are refreshed just before each showing, so they reflect state changed elsewhere.
  connect(m_optionsMenu, &QMenu::aboutToShow, this, &TForm_pop::UpdateOptionsMenu);
  // The menu opens under the button's bottom-left corner.
  connect(m_optionsButton, &QPushButton::clicked, this,
          [this] { m_optionsMenu->popup(m_optionsButton->mapToGlobal(QPoint(0, m_optionsButton->height()))); });
}

// Returns quietly when services or libraries are missing or the import is cancelled. Otherwise the
// new file name, converted to GBK, joins the library list and LibraryListChanged is called.
void TForm_pop::ImportLibrary(QWidget* parent) {
  if (!m_services || !m_libraries) return;
  const std::optional<std::string> name = ImportLibraryDialog::Run(m_services->folder, m_services->prompter, parent);
  if (!name) return;
  m_libraries->List().AddFile(Utf8ToGbk(*name));
  LibraryListChanged();
}

// Each non-separator action is checked against every entry, and its text is set from the current
// option state whenever the integers match.
void TForm_pop::UpdateOptionsMenu() {
  if (!m_battleOptions) return;
  for (QAction* action : m_optionsMenu->actions()) {
    if (action->isSeparator()) continue;
    for (const BattleOptionEntry& entry : BattleOptionEntries())
      if (static_cast<int>(entry.option) == action->data().toInt())
        action->setText(FromUtf8(m_battleOptions->Caption(entry)));
  }
}

// The order matters: checking reverse first fires its handler, which unchecks and disables speak.
// Speak is then set only when its bit is on and reverse is off, so bits with both set leave speak
// off.
void TForm_pop::ApplyOptionBits(int32_t bits) {
  m_reverseBox->setChecked((bits & TPopSaveRecord::kReverseBit) != 0);
  m_speakBox->setChecked((bits & TPopSaveRecord::kSpeakBit) != 0 && !m_reverseBox->isChecked());
  m_delayBox->setChecked((bits & TPopSaveRecord::kDelayBit) != 0);
}

void TForm_pop::AddWebStrip() {
  // Everything moves down by the strip's height; the strip shows the maker's game page.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->objectName() != QStringLiteral("StatusBar")) child->move(child->x(), child->y() + kWebStripHeight);
  // The window grows by the strip's height, and the status bar goes back to the new bottom edge.
  setFixedSize(kBattleWindowWidth, kBattleWindowHeight + kWebStripHeight);
  findChild<QWidget*>(QStringLiteral("StatusBar"))->move(0, height() - 22);
  // The strip is made after the move loop, so it stays at y = 0 and takes the space freed at the
  // top.
  auto* strip = new WebBrowser(this);
  strip->setObjectName(QStringLiteral("WebStrip"));
  strip->setGeometry(0, 0, 700, kWebStripHeight);
  strip->Navigate(kMakerPageAddress);
  m_webStrip = strip;
}

// True only while the local server exists and is listening.
bool TForm_pop::InstanceNameHeld() const { return m_instanceServer && m_instanceServer->isListening(); }

Status TForm_pop::WriteQuickSlots(const std::filesystem::path& file) const {
  // Nothing fills the quick slots: an empty text file.
  return WriteFileAtomically(file, "");
}

// The renderer draws into the panel's frame image, which the panel then shows; without a renderer
// nothing changes.
void TForm_pop::RenderFrame() {
  if (!m_renderer) return;
  QImage frame = m_panel->Frame();
  m_renderer->Render(frame);
  m_panel->ShowFrame(frame);
}

// Without a renderer or services it returns without ever calling done. Otherwise it resets the
// tick, stores done, draws the first tick at once, and then ticks at the display interval.
void TForm_pop::StartFlyIn(std::function<void()> done) {
  if (!m_renderer || !m_services) return;
  m_flyInKind = static_cast<int>(Chance(m_services->random, 7));
  m_flyInTick = 0;
  m_flyInDone = std::move(done);
  AnimationTick();
  m_animationTimer->start(m_services->options.display.AnimationIntervalMs());
}

// Tick kFlyInTicks is the last drawn step, so the fly-in counts as running until it is reached.
bool TForm_pop::FlyInRunning() const { return m_flyInTick < kFlyInTicks; }

// The bubble game ticks and then falls through to the rest of the tick; the gomoku game returns at
// once, skipping the particles and the fly-in. The fly-in sets bars for ticks 0 to kFlyInTicks; at
// the last one the tick moves one past, so later ticks skip the fly-in. Then the frame is drawn
// and the callback runs once.
void TForm_pop::AnimationTick() {
  if (!m_renderer || !m_battleOptions) return;
  if (m_battleRunning && m_rules && m_rules->Kind() == kBubbleBattle) BubbleTick();
  if (m_battleRunning && m_rules && m_rules->Kind() == kGomokuBattle) return GomokuTick();
  if (m_particles && m_services) m_particles->Step(m_services->random);
  if (m_flyInTick <= kFlyInTicks) {
    const auto movement = m_battleOptions->IsOn(BattleOption::WordAnimation) ? FlyInMovement::On : FlyInMovement::Off;
    const auto alpha =
        m_battleOptions->IsOn(BattleOption::WordTransparency) ? FlyInTransparency::On : FlyInTransparency::Off;
    m_renderer->SetBars(FlyInAt(m_flyInKind, m_flyInTick, m_renderer->Layout(), movement, alpha));
    if (m_flyInTick == kFlyInTicks) {
      ++m_flyInTick;
      RenderFrame();
      // The callback is moved out before it runs, so a callback that starts another fly-in stores
      // its own callback without clearing this one.
      if (auto done = std::move(m_flyInDone)) done();
      return;
    }
    ++m_flyInTick;
  }
  RenderFrame();
}

// The timer is stopped so ticks come only from the loop, and it restarts with its old interval
// only if it was running. The wait is scaled: 500 ms with a scale of 0.5 lasts 250 ms.
// processEvents lets input and painting happen during the wait.
void TForm_pop::PauseWithAnimation(int milliseconds) {
  const bool timerWasRunning = m_animationTimer->isActive();
  m_animationTimer->stop();
  QElapsedTimer clock;
  clock.start();
  const qint64 wait = static_cast<qint64>(milliseconds * m_pauseScale);
  while (clock.elapsed() < wait) {
    AnimationTick();
    QApplication::processEvents();
    QThread::msleep(10);
  }
  if (timerWasRunning) m_animationTimer->start();
}

// Does nothing without a visible owner. Any earlier overlay is deleted first; the rectangles lead
// to where this window would appear, and kind 1 draws them in green while any other kind draws
// them in orange.
void TForm_pop::PlayZoomOpen(int kind) {
  QWidget* owner = parentWidget();
  if (!owner || !owner->isVisible()) return;
  delete m_zoomOverlay;
  // The window's future place: centred on the desktop, in the owner's coordinates.
  QRect future(QPoint(0, 0), size());
  future.moveCenter(owner->screen()->availableGeometry().center());
  // The size stays the same; only the corner is converted from global to owner coordinates.
  future.moveTopLeft(owner->mapFromGlobal(future.topLeft()));
  std::vector<QRect> rectangles;
  for (const SceneRect& r : ZoomOpenRectangles({future.left(), future.top(), future.right(), future.bottom()}))
    rectangles.emplace_back(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
  m_zoomOverlay = new ZoomOverlay(*owner, kind == 1 ? QColor(173, 252, 127) : QColor(245, 128, 78));
  m_zoomOverlay->Play(rectangles);
}

void TForm_pop::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // The pointer is cleared after the delete, so PlayZoomOpen's later delete acts on null.
  delete m_zoomOverlay;
  m_zoomOverlay = nullptr;
  // The end of a battle: the countdown hidden, the particles off and cleared, the timers
  // stopped.
  m_animationTimer->stop();
  if (m_particles) m_particles->Clear();
  if (m_renderer) {
    m_renderer->SetCountdown(std::nullopt);
    m_renderer->SetParticles(nullptr);
  }
}

// Indexes 0 to 3 map to w1.wav to w4.wav; index 2, for example, plays "music\\w3.wav". Sounds also
// play when there is no options object; they are silenced only when the battle-sounds option is
// off.
void TForm_pop::PlaySound(int index) {
  if (!m_sounds || !m_services || index < 0 || index > 3) return;
  if (m_battleOptions && !m_battleOptions->IsOn(BattleOption::BattleSounds)) return;
  m_sounds->PlayFile(m_services->folder.Resolve("music\\w" + std::to_string(index + 1) + ".wav"), {});
}

}  // namespace duvelin
