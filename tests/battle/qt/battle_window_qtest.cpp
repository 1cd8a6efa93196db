// The word-battle window among the real windows: its library box with label and hint, a
// library chosen in the box opened at once, the picker's modes from the settings (so that the
// desktop trainer follows the review schedule), the error trap naming the current word, and an
// edited library offered for saving when the window goes.
#include "battle/qt/battle_window.h"
#include "battle/qt/statistics_window.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChartView>

#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QCheckBox>
#include <QLabel>
#include <QLocalSocket>

#include "battle/battle_options.h"
#include "battle/pop_save_record.h"
#include "battle/qt/battle_renderer.h"
#include "battle/qt/battle_scene_panel.h"
#include "battle/qt/battle_window_owner.h"
#include "battle/qt/zoom_overlay.h"
#include "shell/qt/main_window.h"
#include "battle/word_library_state.h"
#include "common/gbk_text.h"
#include "common/qt/qt_text.h"
#include "common/settings_file.h"
#include "shell/error_trap.h"
#include "shell/qt/application_windows.h"
#include "shell/qt/shell_qtest_support.h"
#include "trainer/desktop_trainer.h"
#include "trainer/qt/trainer_window.h"

namespace duvelin {
namespace {

using testing::ProgramWindows;

constexpr int kWaitMs = 10000;

// Stage 4 (the first one kept in files) of the built-in library's schedule: lines 3 and 4
// entered in 2001, long due.
constexpr char kDueStage[] = "706805760,3\r\n706805760,4\r\n";

// An owner that only counts what the battle window asks of it.
class RecordingOwner final : public BattleWindowOwner {
 public:
  int registered = 0;
  void ApplyReaderOptions(PickingMode, ReadingHighlight) override {}
  void ApplyReaderFont(const std::optional<FontSpec>&) override {}
  void SetBattleWindow(TForm_pop*) override { ++registered; }
  bool AdvertisingClosed() override { return false; }
  void OpenInBrowser(const std::string&) override {}
};

class BattleWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindows> program;
  RecordingOwner owner;

  TForm_pop& Window() { return *program->windows.BattleWindow(); }
  WordLibraryState& Libraries() { return *Window().Libraries(); }

  void Start() {
    program = std::make_unique<ProgramWindows>();
    program->folder.CopyBundled("dat/set.txt");
    program->folder.CopyBundled("words.ini");
    program->folder.WriteGbk("Lib/水果.ini", "[word]\r\napple=n. 苹果\r\npear=n. 梨\r\nplum=n. 李子\r\n");
    program->folder.Write("save/4words.ini.abhs", kDueStage);
    QVERIFY(program->windows.CreateAll().ok());
  }

 private slots:
  void cleanup() { program.reset(); }

  void libraryBoxOpensTheChosenLibrary() {
    Start();
    auto* label = Window().findChild<QLabel*>(QStringLiteral("LibraryLabel"));
    QVERIFY(label);
    QCOMPARE(label->text(), FromUtf8("当前词库："));
    QComboBox& box = Window().LibraryBox();
    QCOMPARE(box.toolTip(), FromUtf8("选择词库"));
    QCOMPARE(box.statusTip(), FromUtf8("选择词库"));
    QVERIFY(label->geometry().right() < box.geometry().left());

    const int fruit = box.findText(FromUtf8("水果.ini"));
    QVERIFY(fruit > 0);
    box.setCurrentIndex(fruit);
    emit box.activated(fruit);
    QCOMPARE(Libraries().SelectedPosition(), fruit);
    QCOMPARE(Libraries().Library().Line(1), Utf8ToGbk("apple=n. 苹果"));

    // The action entry opens the library pages; the box goes back to the library in use.
    const int action = box.count() - 1;
    box.setCurrentIndex(action);
    emit box.activated(action);
    QCOMPARE(box.currentIndex(), fruit);
    QCOMPARE(Libraries().Library().Line(1), Utf8ToGbk("apple=n. 苹果"));
  }

  // The settings' modes reach the picker: with the bundled settings (the review schedule on)
  // the trainer's first word is the one the schedule has due, and the error trap names it.
  void theTrainerFollowsTheReviewScheduleOfTheSettings() {
    Start();
    auto settings = SettingsFile::Load(program->folder.Path("dat/set.txt"));
    QVERIFY(settings.ok());
    const PickerModes expected = PickerModes::FromSettings(*settings);
    QVERIFY(expected.scheduleMode);
    QCOMPARE(Libraries().Picker().Modes().scheduleMode, expected.scheduleMode);
    QCOMPARE(Libraries().Picker().Modes().sequentialMode, expected.sequentialMode);
    QCOMPARE(Libraries().Picker().Modes().repeatSetting, expected.repeatSetting);

    TForm_chinese& trainer = *program->windows.Trainer();
    trainer.show();
    QTRY_COMPARE_WITH_TIMEOUT(trainer.EnglishLabel().text(), QStringLiteral("accept"), kWaitMs);
    QCOMPARE(Libraries().CurrentWord().index, 3);
    QCOMPARE(Libraries().CurrentWord().libraryLine, Utf8ToGbk("accept=v. 接受"));

    ErrorTrap trap(program->fixture.prompter, program->fixture.options, [](std::string_view) {});
    trap.SetWordSource(&Libraries());
    trap.Handle("参数错误");
    QVERIFY(program->fixture.prompter.shown.back().text.starts_with("您单词本内第4单词：accept=v. 接受"));
    trainer.close();
  }

  // The saved state of the last run selects its library; a game save writes the state back,
  // and the statistics box shows it.
  void theSavedStateChoosesTheLibraryAndIsWrittenBack() {
    program = std::make_unique<ProgramWindows>();
    program->folder.CopyBundled("dat/set.txt");
    program->folder.CopyBundled("words.ini");
    program->folder.WriteGbk("Lib/水果.ini", "[word]\r\napple=n. 苹果\r\npear=n. 梨\r\nplum=n. 李子\r\n");
    TPopSaveRecord record;
    record.Set(TPopSaveRecord::kLibraryPosition, 1);
    record.Set(TPopSaveRecord::kRightClicks, 12);
    record.Set(TPopSaveRecord::kReserved16, 4242);
    program->folder.Write("save/default.sav", record.Bytes());
    QVERIFY(program->windows.CreateAll().ok());
    QCOMPARE(Libraries().SelectedPosition(), 1);
    QCOMPARE(Window().LibraryBox().currentText(), FromUtf8("水果.ini"));

    QVERIFY(Window().WriteWindowState(program->folder.Path("save/slot")).ok());
    const auto written = TPopSaveRecord::Parse(program->folder.Read("save/slot/default.sav"));
    QVERIFY(written.has_value());
    QCOMPARE(written->Get(TPopSaveRecord::kLibraryPosition), 1);
    QCOMPARE(written->Get(TPopSaveRecord::kReserved16), 4242);
    Window().ShowStatistics();
    QCOMPARE(program->fixture.prompter.shown.back().caption, std::string("信息"));
    QVERIFY(program->fixture.prompter.shown.back().text.find("累计正确的点击：12") != std::string::npos);
    // The box keeps its figures first and offers the statistics window (answered yes here).
    QVERIFY(program->fixture.prompter.shown.back().text.rfind("累计游戏时间：", 0) == 0);
    QVERIFY(Window().Statistics() && Window().Statistics()->isVisible());
    QCOMPARE(Window().Statistics()->Statistics().library, std::string("水果.ini"));
    Window().Statistics()->close();
  }

  // The statistics window draws the figures it is given: the stage bars, the 30 days of due
  // reviews, the answers stacked right over wrong, the headline and the missed words.
  void statisticsWindowDrawsTheFigures() {
    Start();
    LearningStatistics statistics;
    statistics.library = "四级词汇.ini";
    statistics.words = 3849;
    statistics.stages = {12, 9, 7, 30, 21, 14, 6, 3};
    statistics.neverAsked = 3700;
    statistics.learned = 5;
    for (size_t i = 0; i < statistics.dueByDay.size(); ++i) statistics.dueByDay[i] = static_cast<int>((i * 7) % 11);
    for (int i = 0; i < 30; ++i)
      statistics.lastDays.push_back({"2026-11-" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1),
                                     i % 4 ? 20 + i : 0, i % 4 ? 15 + i / 2 : 0});
    statistics.streak = 3;
    statistics.mostMissed = {{"abandon", 2, 4}, {"ability", 3, 2}};
    StatisticsWindow window;
    window.Show(statistics);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* stages = window.findChild<QChartView*>(QStringLiteral("StageChart"));
    QVERIFY(stages);
    auto* stageSeries = qobject_cast<QAbstractBarSeries*>(stages->chart()->series().value(0));
    QVERIFY(stageSeries);
    QCOMPARE(stageSeries->barSets().at(0)->at(3), 30.0);
    auto* answers = window.findChild<QChartView*>(QStringLiteral("AnswerChart"));
    auto* answerSeries = qobject_cast<QAbstractBarSeries*>(answers->chart()->series().value(0));
    QCOMPARE(answerSeries->barSets().size(), 2);
    QCOMPARE(answerSeries->barSets().at(0)->at(1), 15.0);  // right
    QCOMPARE(answerSeries->barSets().at(1)->at(1), 6.0);   // wrong
    auto* headline = window.findChild<QLabel*>(QStringLiteral("Headline"));
    QVERIFY(headline->text().contains(FromUtf8("连续学习 3 天")));
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("Summary"))->text().contains(QStringLiteral("abandon")));
    if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
      window.grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/statistics.png"));
  }

  // The window's controls and places, the renderer panel showing the idle scene, the options
  // menu with its captions and the background message, and the instance name.
  void controlsPanelAndOptionsMenu() {
    Start();
    TForm_pop& window = Window();
    QCOMPARE(window.size(), QSize(713, 602));
    QCOMPARE(window.SpeakBox().text(), FromUtf8("朗读"));
    QCOMPARE(window.SpeakBox().geometry().x(), 8);
    QCOMPARE(window.ReverseBox().geometry().x(), 64);
    QCOMPARE(window.DelayBox().geometry().x(), 144);
    QVERIFY(window.SpeakBox().isChecked() && !window.ReverseBox().isChecked() && window.DelayBox().isChecked());
    QCOMPARE(window.Panel().geometry(), QRect(8, 24, 640, 480));
    QVERIFY(!window.Panel().Frame().isNull());  // the idle scene
    QVERIFY(window.Renderer());
    QVERIFY(!window.WebStrip());  // show_ad_web "1" in the bundled settings
    // The instance name is held, here or by another window running at the same time: other
    // programs can see it.
    QLocalSocket probe;
    probe.connectToServer(QStringLiteral("quorvi_gameword"));
    QVERIFY(window.InstanceNameHeld() || probe.waitForConnected(1000));
    // The keys from their shortcut texts, in the order of the settings' keys.
    QCOMPARE(window.Keys().size(), std::size(kShortcutKeys));
    for (size_t i = 0; i < window.Keys().size(); ++i)
      QCOMPARE(window.Keys()[i].toString(QKeySequence::PortableText),
               QKeySequence(FromUtf8(program->fixture.options.shortcuts.*kShortcutKeys[i].field)).toString(
                   QKeySequence::PortableText));
    QCOMPARE(window.Keys()[0], QKeySequence(QStringLiteral("A")));  // game_gong=A in the bundled settings
    QCOMPARE(window.Keys()[8], QKeySequence(Qt::Key_Delete));  // game_del=Del

    // Reverse learning unticks and disables the speak box, and reading aloud stops.
    window.ReverseBox().setChecked(true);
    QVERIFY(!window.SpeakBox().isChecked() && !window.SpeakBox().isEnabled());
    QVERIFY(!window.ReadAloudEnabled());
    window.ReverseBox().setChecked(false);
    QVERIFY(window.SpeakBox().isChecked() && window.ReadAloudEnabled());

    QMenu& menu = window.OptionsMenu();
    emit menu.aboutToShow();
    QStringList captions;
    for (QAction* action : menu.actions()) captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(captions, (QStringList{"关闭单词动画", "关闭单词透明效果", "-", "关闭策略窗口动画", "关闭策略窗口透明", "-",
                                    "启用黑色背景", "-", "关闭怪物叫声", "关闭战斗音效", "-", "恢复默认值", "-", "导入词库…", "导出词库…",
                                    "学习统计…"}));
    menu.actions().at(0)->trigger();  // word animation off
    menu.actions().at(6)->trigger();  // black background on
    QCOMPARE(program->fixture.prompter.shown.back().text,
             std::string("黑色背景已经临时启用，如需保存此设置，请点击游戏的“系统设置”页面，在那里更改并保存。"));
    QCOMPARE(program->fixture.prompter.shown.back().caption, std::string("注意"));
    QCOMPARE(window.Panel().Frame().pixelColor(5, 5), QColor(0, 0, 0));
    emit menu.aboutToShow();
    QCOMPARE(menu.actions().at(0)->text(), FromUtf8("开启单词动画"));
    QCOMPARE(menu.actions().at(6)->text(), FromUtf8("关闭黑色背景"));
    QCOMPARE(window.State()->Record().Get(TPopSaveRecord::kFlyInMoveOff), 1);
    menu.actions().at(11)->trigger();  // restore defaults
    emit menu.aboutToShow();
    QCOMPARE(menu.actions().at(0)->text(), FromUtf8("关闭单词动画"));
    QCOMPARE(menu.actions().at(6)->text(), FromUtf8("启用黑色背景"));

    if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS")) {
      window.show();
      QTest::qWait(300);
      window.grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/battle_window.png"));
    }
  }

  // With both fly-in options off the bars stand in place at full opacity from the first
  // tick, and the end of the fly-in still comes after 60 ticks.
  void flyInWithBothOptionsOffEndsAfterSixtyTicks() {
    Start();
    TForm_pop& window = Window();
    window.Options().Click(BattleOption::WordAnimation);
    window.Options().Click(BattleOption::WordTransparency);
    window.Renderer()->DrawWordBar("apple");
    bool ended = false;
    QElapsedTimer clock;
    clock.start();
    window.StartFlyIn([&ended] { ended = true; });
    QVERIFY(window.FlyInRunning());
    const QImage first = window.Panel().Frame();
    // In place and opaque: the frame shows the word bar's own colour where the bar belongs.
    QCOMPARE(first.pixelColor(194, 172), window.Renderer()->WordBarPicture().pixelColor(2, 2));
    QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
    QVERIFY(clock.elapsed() >= 59 * 15);  // sixty ticks of at least 15 ms
    QVERIFY(!window.FlyInRunning());
  }

  // Without show_ad_web the web strip sits on top and everything moves down by 100.
  void theWebStripWhenShowAdWebIsOff() {
    program = std::make_unique<ProgramWindows>();
    program->folder.WriteGbk("dat/set.txt", "show_ad_web=0\r\n");
    program->folder.CopyBundled("words.ini");
    QVERIFY(program->windows.CreateAll().ok());
    TForm_pop& window = Window();
    QVERIFY(window.WebStrip());
    QCOMPARE(window.WebStrip()->geometry(), QRect(0, 0, 700, 100));
    QCOMPARE(window.size(), QSize(713, 702));
    QCOMPARE(window.Panel().geometry(), QRect(8, 124, 640, 480));
    QCOMPARE(window.SpeakBox().geometry().y(), 103);
  }

  // The zoom-open effect draws its dotted rectangles over the main window and they go with the
  // battle window.
  void zoomOpenOverTheMainWindow() {
    Start();
    TForm1& main = *program->windows.MainWindow();
    main.resize(1000, 760);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    Window().PlayZoomOpen(1);
    QVERIFY(Window().ZoomLayer());
    QVERIFY(Window().ZoomLayer()->Drawn().size() > 5);
    const QRect last = Window().ZoomLayer()->Drawn().back();
    QVERIFY(last.width() > 600 && last.width() <= 713);
    if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
      main.grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/zoom_open.png"));
    Window().show();
    Window().hide();
    QVERIFY(!Window().ZoomLayer());
  }

  // A library edited during the run is offered for saving when the window goes.
  void anEditedLibraryIsOfferedForSavingAtTheEnd() {
    Start();
    auto window = std::make_unique<TForm_pop>();
    QVERIFY(window->OnCreate(program->fixture.services, owner).ok());
    WordLibraryState& libraries = *window->Libraries();
    libraries.SetModes(PickerModes{false, true, 0});  // deleting needs the sequential order
    libraries.Picker().SetCurrentLineIndex(3);
    program->fixture.prompter.answers = {Prompter::Answer::Yes};  // delete it
    QCOMPARE(libraries.DeleteCurrentWord(), DeleteOutcome::Deleted);
    program->fixture.prompter.answers = {Prompter::Answer::No};  // but keep the file as it was
    window.reset();
    QCOMPARE(program->fixture.prompter.shown.back().text, std::string("词库文件被更改，是否保存此更改？"));
    QCOMPARE(owner.registered, 1);
  }
};

}  // namespace
}  // namespace duvelin

DUVELIN_QTEST_MAIN(duvelin::BattleWindowTest)
#include "battle_window_qtest.moc"
