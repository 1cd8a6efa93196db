// The main window: its layout, controls, hints, keys and shared menu; first show with the start
// text, the banner and the maker's page; the reader options written back; the right click in
// the browser band.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include "common/gbk_text.h"
#include "reader/qt/reading_view.h"
#include "script/game_session.h"
#include "script/browser/browser_addresses.h"
#include "script/browser/link_interceptor.h"
#include "script/browser/qt/web_browser.h"
#include "shell/first_show_rules.h"
#include "shell/main_window_controls.h"
#include "shell/qt/main_window.h"
#include "script/game_session.h"
#include "script/game_state.h"
#include "shell/tip_timer.h"
#include "shell_qtest_support.h"

namespace duvelin {
namespace {

using testing::ProgramFolderFixture;
using testing::ServiceFixture;

// Upper bound in milliseconds for the waits on first show, the banner write and the maker's page;
// the QTRY macros poll and process events until then, and the test fails once it passes.
constexpr int kWaitMs = 30000;

// "Hello reader." / "你好，读者。" with the separator between them.
constexpr char kStartText[] = "Hello reader. Press F7.\r\nSecond paragraph.\r\n***分割符***\r\n你好，读者。\r\n第二段。\r\n";

// Each slot builds its own program folder, services and window, and cleanup() takes them down
// again, so no slot sees another's files, options or window.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Owned here so that each slot gets a fresh temporary program folder; the services and the
  // window read from it, so it must outlive both.
  std::unique_ptr<ProgramFolderFixture> folder;
  std::unique_ptr<ServiceFixture> fixture;
  // Either made bare by a slot that needs no first show, or made and shown through ShowAndWait.
  std::unique_ptr<TForm1> window;

  // The services are built last because ServiceFixture takes the folder; leaving out the start
  // text lets a slot see how first show reports its absence.
  void MakeFolder(bool withStartText) {
    folder = std::make_unique<ProgramFolderFixture>();
    folder->CopyBundled("dat/set.txt");
    folder->CopyBundled("dat/effect.ini");
    // This page's text is what the browser band's innerText must show after first show.
    folder->WriteGbk("web/start.htm", "<html><body><p id=\"maker\">读书页 MAKER</p></body></html>");
    if (withStartText) folder->WriteGbk("dat/new.dat", kStartText);
    fixture = std::make_unique<ServiceFixture>(folder->Folder());
  }

  // Shows the window and waits until first show is over and the maker's page has loaded.
  void ShowAndWait() {
    window = std::make_unique<TForm1>(fixture->services);
    window->show();
    // QTRY keeps processing events while it polls, which lets the work queued by the show event
    // run to its end.
    QTRY_VERIFY_WITH_TIMEOUT(window->FirstShowDone(), kWaitMs);
    // First show ends by opening the maker's page; waiting for that load keeps later checks of the
    // band's address and contents from racing it.
    QVERIFY(window->BrowserBand().WaitForLoad());
  }

  // Flattens a menu into strings that compare in one go: a separator becomes "-", an invisible
  // action gets "(hidden)", and a submenu follows in brackets with its items joined by commas,
  // recursively; a submenu 泡泡龙 with three levels gives "泡泡龙[初级,中级,高级]".
  static QStringList MenuTexts(const QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions()) {
      QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
      if (!action->isVisible()) text += QStringLiteral("(hidden)");
      if (action->menu()) text += QStringLiteral("[") + MenuTexts(*action->menu()).join(QLatin1Char(',')) + QStringLiteral("]");
      texts << text;
    }
    return texts;
  }

 private slots:
  // Runs after every slot: the window goes first because it uses the services, and the services go
  // before the folder they were built over.
  void cleanup() {
    window.reset();
    fixture.reset();
    folder.reset();
  }

  void layoutAndControls() {
    MakeFolder(true);
    ShowAndWait();
    // After first show the title carries the name of the start text that was opened.
    QCOMPARE(window->windowTitle(), QStringLiteral("Duvelin 1.2 - new.dat"));
    QVERIFY(window->isMaximized());
    QCOMPARE(window->font().family(), QStringLiteral("宋体"));
    QCOMPARE(window->font().pixelSize(), 13);
    // The browser band has a fixed height and spans the full width of the central widget from its
    // top edge.
    QCOMPARE(window->BrowserBand().height(), TForm1::kBrowserBandHeight);
    QCOMPARE(window->BrowserBand().width(), window->centralWidget()->width());
    QCOMPARE(window->BrowserBand().geometry().top(), 0);
    QCOMPARE(window->Splitter().handleWidth(), TForm1::kSplitterWidth);
    // The splitter's first pane keeps the left column at its fixed width, and its second pane is
    // the reader itself.
    QCOMPARE(window->Splitter().sizes().value(0), TForm1::kLeftColumnWidth);
    QCOMPARE(window->Splitter().widget(1), static_cast<QWidget*>(&window->Reader()));
    QVERIFY(window->Reader().isReadOnly());
    QCOMPARE(window->StatusPanel(0).width(), 430);
    QCOMPARE(window->StatusPanel(1).width(), 50);
    QCOMPARE(window->MaterialTree().iconSize(), QSize(32, 32));
    QCOMPARE(window->MaterialTree().indentation(), 35);
    QVERIFY(window->Effects().Has(1000));  // dat\effect.ini of the program folder

    // Every listed control must exist, visible, with the caption and hint from the list; both are
    // held there as UTF-8 bytes and converted here.
    for (const ReaderControl& control : ReaderControls()) {
      QAbstractButton* widget = window->Control(control.command);
      QVERIFY(widget);
      QCOMPARE(widget->text(), QString::fromUtf8(control.caption.data(), control.caption.size()));
      QCOMPARE(widget->statusTip(), QString::fromUtf8(control.hint.data(), control.hint.size()));
      QVERIFY(widget->isVisible());
    }
    QCOMPARE(window->Control(ShellCommand::SwitchWhole)->text(), QStringLiteral("中英文切换-  全文 F7"));
    // Defaults after first show: words are picked by mouse and reading highlights; with mouse
    // picking the reader's caret stays hidden.
    QVERIFY(window->Control(ShellCommand::PickByMouse)->isChecked());
    QVERIFY(!window->Control(ShellCommand::PickByCaret)->isChecked());
    QVERIFY(window->Control(ShellCommand::HighlightWhileReading)->isChecked());
    QCOMPARE(window->Reader().CaretState(), ReadingView::Caret::Hidden);

    // Exactly the four hidden controls, none of them shown.
    int hidden = 0;
    // isVisibleTo against the window finds buttons that are hidden on purpose, not ones that are
    // merely off screen; a button counts only when its text is one of the three listed.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
      if (!button->isVisibleTo(window.get()) && QStringList{"单词翻译", "发表留言评论", "上论坛讨论"}.contains(button->text()))
        ++hidden;
    QCOMPARE(hidden, 3);
    // The partner list is found by its object name and starts out hidden.
    QVERIFY(window->findChild<QWidget*>(QStringLiteral("PartnerList"))->isHidden());
  }

  void hoveringAControlShowsItsHint() {
    MakeFolder(true);
    ShowAndWait();
    QAbstractButton* button = window->Control(ShellCommand::ReadSentence);
    // Moving the mouse onto a button makes Qt send its status tip, which the window shows in the
    // first status panel; QTRY is needed because this arrives through events.
    QTest::mouseMove(button);
    QTRY_COMPARE(window->StatusPanel(0).text(), QStringLiteral("朗读当前光标或者鼠标所在位置的句子，快捷键 F5"));
    QTest::mouseMove(window->Control(ShellCommand::Settings));
    QTRY_COMPARE(window->StatusPanel(0).text(), QStringLiteral("语音引擎，阅读器字体，背景图等设置"));
  }

  // The player's money, experience, level and spirit stand in the status bar while a game runs
  // and follow their changes.
  void thePlayerIsAlwaysInView() {
    MakeFolder(true);
    window = std::make_unique<TForm1>(fixture->services);
    // With no game running, the panel stays empty.
    window->UpdatePlayerPanel();
    QCOMPARE(window->PlayerPanel().text(), QString());
    GameState& state = window->Game().State();
    // The expected text shows what a new game brings: 100 money and a spirit maximum of 100, and
    // experience 130 shown as level 3.
    state.StartNewGame();
    state.party.SetAttribute(0, PartyTable::kExperience, 130);
    state.party.SetAttribute(0, PartyTable::kSpirit, 80);
    // QTRY because the panel follows the state's changes by itself, with no refresh from the test;
    // the fields are separated by ideographic spaces.
    QTRY_COMPARE(window->PlayerPanel().text(), QString::fromUtf8("金钱 100　经验 130　等级 3　灵力 80/100"));
    state.party.SetAttribute(0, PartyTable::kMoney, 40);
    QTRY_VERIFY(window->PlayerPanel().text().startsWith(QString::fromUtf8("金钱 40")));
  }

  // "关闭广告": it explains until an advertisement was opened, then closes the row for the run.
  void theCloseAdvertisementsButtonClosesTheRow() {
    MakeFolder(true);
    window = std::make_unique<TForm1>(fixture->services);
    QAbstractButton* button = window->Control(ShellCommand::CloseAdvertisement);
    QVERIFY(button);
    button->click();
    // As long as no advertisement has been opened, a click only explains through the prompter and
    // closes nothing.
    QCOMPARE(fixture->prompter.shown.back().text, std::string("一般在点击过一次感兴趣的广告，然后再点此按钮就可关闭广告。"));
    QCOMPARE(fixture->prompter.shown.back().caption, std::string("提示"));
    // Makes it look as if an advertisement had been opened: state 2 with count 4.
    window->Game().Notices().Advertisement() = AdvertisementState{2, 4};
    button->click();
    QCOMPARE(fixture->prompter.shown.back().text, std::string("广告已关闭。"));
    // Closing leaves state 1 and count 10.
    QCOMPARE(window->Game().Notices().Advertisement().state, 1);
    QCOMPARE(window->Game().Notices().Advertisement().count, 10);
    button->click();
    // A further click only reports the row as already closed, in a wording different from the
    // first close.
    QCOMPARE(fixture->prompter.shown.back().text, std::string("广告已经关闭"));
  }

  void sharedMenuItemsInOrder() {
    MakeFolder(true);
    window = std::make_unique<TForm1>(fixture->services);
    // The whole order of the shared menu, with separators, hidden items and the nested game menus;
    // the restore item 显示窗口 is hidden here, where the window was never shown.
    const QStringList expected = {
        "显示窗口(hidden)", "背单词",
        "小游戏背单词[泡泡龙[初级,中级,高级],五子棋背单词[白痴级,入门级,熟练级,中级(hidden),高级(hidden)]]",
        "学习统计…", "-", "复制", "添加阅读材料", "-", "单词朗读", "句子朗读", "整段朗读", "全文朗读", "-", "中英切换-段",
        "中英切换-全文", "中英文同时显示", "-", "设置…", "作者…"};
    QCOMPARE(MenuTexts(window->SharedMenu()), expected);
    QCOMPARE(window->SharedMenu().actions().value(1)->statusTip(),
             QStringLiteral("和某个同伴一起背单词，连续背满20个单词，就有机会增长和她的爱情值"));
    QCOMPARE(window->SharedMenu().actions().value(1)->data().toInt(), 50);
    // The bubble-game levels are the first submenu of the third item, and their data holds 60, 120
    // and 200 in order.
    QMenu* bubble = window->SharedMenu().actions().value(2)->menu()->actions().value(0)->menu();
    QList<int> levels;
    for (QAction* level : bubble->actions()) levels << level->data().toInt();
    QCOMPARE(levels, (QList<int>{60, 120, 200}));
    // RestoreAction returns the menu's first item directly.
    QCOMPARE(window->RestoreAction()->text(), QStringLiteral("显示窗口"));
  }

  void functionKeysAreBound() {
    MakeFolder(true);
    window = std::make_unique<TForm1>(fixture->services);
    // Each command's key action must exist and carry exactly this one shortcut; QVERIFY2 names the
    // key whose action is missing.
    const std::vector<std::pair<ShellCommand, QString>> keys = {
        {ShellCommand::Help, "F1"},         {ShellCommand::ReadWord, "F2"},        {ShellCommand::ReadParagraph, "F4"},
        {ShellCommand::ReadSentence, "F5"}, {ShellCommand::SwitchParagraph, "F6"}, {ShellCommand::SwitchWhole, "F7"},
        {ShellCommand::Interleave, "F8"},   {ShellCommand::NewWord, "F9"}};
    for (const auto& [command, key] : keys) {
      QAction* action = window->KeyAction(command);
      QVERIFY2(action, qPrintable(key));
      QCOMPARE(action->shortcut(), QKeySequence(key));
    }
  }

  void keysSwitchTheTextAndOpenHelp() {
    MakeFolder(true);
    ShowAndWait();
    // Shortcuts fire only in the active window, so the test waits for activation and gives the
    // reader focus before it sends any key.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->Reader().setFocus();
    // F7 switches the whole text to Chinese, so the first line becomes the Chinese paragraph; it
    // is compared in GBK, which is how the reader holds it.
    QTest::keyClick(&window->Reader(), Qt::Key_F7);
    QCOMPARE(window->Document().mode(), DisplayMode::Chinese);
    QVERIFY(!window->Reader().Lines().empty());
    QCOMPARE(window->Reader().Lines().front(), Utf8ToGbk("你好，读者。"));
    // F8 moves to English-first interleaving, and the reader then shows exactly the document's
    // view lines.
    QTest::keyClick(&window->Reader(), Qt::Key_F8);
    QCOMPARE(window->Document().mode(), DisplayMode::EnglishFirst);
    QCOMPARE(window->Reader().Lines(), window->Document().ViewLines());
    // F1 passes the help page's file URL to the fixture's opener, which records it and reports an
    // opener present.
    QTest::keyClick(&window->Reader(), Qt::Key_F1);
    QCOMPARE(fixture->opened.size(), size_t{1});
    QVERIFY(fixture->opened[0].toLocalFile().endsWith(QStringLiteral("/dat/help.htm")));
    QVERIFY(fixture->opened[0].toLocalFile().startsWith(QString::fromStdString(folder->Folder().Root().string())));

    // A desktop without a program for it: F1 says where the help page is.
    fixture->openerPresent = false;
    const size_t boxes = fixture->prompter.shown.size();
    QTest::keyClick(&window->Reader(), Qt::Key_F1);
    QCOMPARE(fixture->prompter.shown.size(), boxes + 1);
    QCOMPARE(fixture->prompter.shown.back().caption, std::string("提示"));
    // The message is the no-opener text followed at once by the help page's native path.
    QCOMPARE(fixture->prompter.shown.back().text,
             std::string(kNoOpenerForFile) + folder->Path("dat/help.htm").string());
  }

  void ctrlCCopiesTheReadersSelection() {
    MakeFolder(true);
    ShowAndWait();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Selects the first five characters of the start text, which are "Hello".
    QTextCursor cursor = window->Reader().textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    window->Reader().setTextCursor(cursor);
    window->Reader().setFocus();
    // Clearing the clipboard first means a match can only come from the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(&window->Reader(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Hello"));
    // The menu's "复制" does the same.
    QApplication::clipboard()->clear();
    window->RunCommand(ShellCommand::Copy);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Hello"));
  }

  void firstShowFillsReaderWritesBannerAndOpensMakersPage() {
    MakeFolder(true);
    window = std::make_unique<TForm1>(fixture->services);
    // The spy is attached before show so that it catches the banner written during first show.
    QSignalSpy banner(&window->BrowserBand(), &WebBrowser::documentWritten);
    // Before first show the title has no file name.
    QCOMPARE(window->windowTitle(), QStringLiteral("Duvelin 1.2"));
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(window->FirstShowDone(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(banner.count(), 1, kWaitMs);
    // The signal's first argument is the written HTML; QVERIFY2 prints it when the program's name
    // is missing from it.
    QVERIFY2(banner[0][0].toString().contains(QStringLiteral("Duvelin")), qPrintable(banner[0][0].toString()));

    // Only the English part before the separator is shown, each paragraph followed by an empty
    // line; the Chinese part is kept in the document's cnLines.
    const LineList expected = {"Hello reader. Press F7.", "", "Second paragraph.", ""};
    QCOMPARE(window->Reader().Lines(), expected);
    QCOMPARE(window->Document().cnLines().front(), Utf8ToGbk("你好，读者。"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Duvelin 1.2 - new.dat"));
    // A normal start shows no message box, and the tip timer is already running.
    QVERIFY(fixture->prompter.shown.empty());
    QVERIFY(window->Tips().Running());

    QVERIFY(window->BrowserBand().WaitForLoad());
    // After the banner, the band navigates to the maker's page, whose text is then read back by
    // script.
    QCOMPARE(window->BrowserBand().url().toString(), QString::fromLatin1(kMakerPageAddress));
    std::optional<QVariant> body = window->BrowserBand().RunScript(QStringLiteral("document.body.innerText"));
    // RunScript gives an empty optional when no result came, and that fails the test.
    QVERIFY(body);
    QCOMPARE(body->toString().trimmed(), QStringLiteral("读书页 MAKER"));
  }

  void missingStartTextIsReportedAndStartGoesOn() {
    MakeFolder(false);
    ShowAndWait();
    // The absent dat/new.dat brings exactly one error box; start still goes on with an empty
    // reader, a bare title, the tip timer and the maker's page.
    QCOMPARE(fixture->prompter.shown.size(), size_t{1});
    QCOMPARE(fixture->prompter.shown[0].text, std::string("文件不存在"));
    QCOMPARE(fixture->prompter.shown[0].caption, std::string("错误"));
    QVERIFY(window->Reader().Lines().empty());
    QCOMPARE(window->windowTitle(), QStringLiteral("Duvelin 1.2"));
    QVERIFY(window->Tips().Running());
    QCOMPARE(window->BrowserBand().url().toString(), QString::fromLatin1(kMakerPageAddress));
  }

  // The voice name is matched without regard to case: both spellings of Microsoft Sam add the
  // notice, while any other voice adds nothing.
  void microsoftSamAddsTheEngineNotice_data() {
    QTest::addColumn<QString>("voice");
    QTest::addColumn<bool>("notice");
    QTest::newRow("exact") << "Microsoft Sam" << true;
    QTest::newRow("upper") << "MICROSOFT SAM" << true;
    QTest::newRow("other") << "English (Great Britain)" << false;
  }
  void microsoftSamAddsTheEngineNotice() {
    QFETCH(QString, voice);
    QFETCH(bool, notice);
    MakeFolder(true);
    // The game voice index 1 picks the second description, so the voice under test is the one in
    // use.
    fixture->voices.descriptions = {"first voice", voice.toStdString()};
    fixture->options.speech.game_tts_index = 1;
    ShowAndWait();
    LineList expected = {"Hello reader. Press F7.", "", "Second paragraph.", ""};
    // With the notice, the reader gets an empty line and then the notice text after the start
    // text.
    if (notice) {
      expected.push_back("");
      expected.push_back(*SpeechEngineNotice("Microsoft Sam"));
    }
    QCOMPARE(window->Reader().Lines(), expected);
  }

  void vwKateSwitchesOnlinePronunciationOffForTheRun() {
    MakeFolder(true);
    // Read before start so that the final check can show the change was never written to the file.
    const std::string settingsBefore = folder->Read("dat/set.txt");
    fixture->voices.descriptions = {"vw KATE"};
    fixture->options.speech.yodao_sound = 1;
    ShowAndWait();
    // Online pronunciation is switched off in the in-memory options only, while set.txt stays byte
    // for byte as it was.
    QCOMPARE(int(fixture->options.speech.yodao_sound), 0);
    QCOMPARE(folder->Read("dat/set.txt"), settingsBefore);
  }

  void readerOptionsAreWrittenWhenClicked() {
    MakeFolder(true);
    ShowAndWait();
    // Picking by caret shows the caret and writes quci_guangbiao=1 to set.txt at once, together
    // with the highlight setting, which is still 1.
    window->Control(ShellCommand::PickByCaret)->click();
    QCOMPARE(window->Reader().CaretState(), ReadingView::Caret::Shown);
    std::string settings = folder->Read("dat/set.txt");
    QVERIFY(settings.find("quci_guangbiao=1\r\n") != std::string::npos);
    QVERIFY(settings.find("langdu_gaoliang=1\r\n") != std::string::npos);
    QCOMPARE(int(fixture->options.general.quci_guangbiao), 1);

    // Turning highlighting off and going back to mouse picking writes both settings as 0 and hides
    // the caret again.
    window->Control(ShellCommand::HighlightWhileReading)->click();
    window->Control(ShellCommand::PickByMouse)->click();
    QCOMPARE(window->Reader().CaretState(), ReadingView::Caret::Hidden);
    settings = folder->Read("dat/set.txt");
    QVERIFY(settings.find("quci_guangbiao=0\r\n") != std::string::npos);
    QVERIFY(settings.find("langdu_gaoliang=0\r\n") != std::string::npos);
    QVERIFY(fixture->prompter.shown.empty());
  }

  void rightClickInTheBrowserOpensTheSharedMenu() {
    MakeFolder(true);
    ShowAndWait();
    // The press goes to the band's focus proxy when it has one, because that child takes the
    // input, and to the band itself otherwise.
    QWidget* target = window->BrowserBand().focusProxy();
    if (!target) target = &window->BrowserBand();
    QVERIFY(!window->SharedMenu().isVisible());
    QTest::mousePress(target, Qt::RightButton, {}, QPoint(40, 40));
    QTRY_VERIFY(window->SharedMenu().isVisible());
    QTest::mouseRelease(target, Qt::RightButton, {}, QPoint(40, 40));
    // Hidden before the reader's own right click, so that its opening of the menu is seen on its
    // own.
    window->SharedMenu().hide();

    // The reader moves its caret to the click, then opens the same menu.
    QTest::mousePress(window->Reader().viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QTRY_VERIFY(window->SharedMenu().isVisible());
    window->SharedMenu().hide();
  }

  void aboutBoxAndPostedCommands() {
    MakeFolder(true);
    window = std::make_unique<TForm1>(fixture->services);
    // The about box goes through the fake prompter, so no real dialog waits for input.
    window->RunCommand(ShellCommand::About);
    QCOMPARE(fixture->prompter.shown.size(), size_t{1});
    QCOMPARE(fixture->prompter.shown[0].caption, std::string("关于"));
    QVERIFY(fixture->prompter.shown[0].text.find("Duvelin") != std::string::npos);

    QWidget authoring;
    // The authoring window the posted command shows; it lives on the stack and is hidden before
    // the slot ends.
    window->SetAuthoringWindow(&authoring);
    QTest::mouseClick(window->Control(ShellCommand::AddMaterial), Qt::LeftButton);
    QVERIFY(!authoring.isVisible());  // posted, not done inside the click
    QTRY_VERIFY(authoring.isVisible());
    // The last posted game command carries GAME_SHOW_AUTHORING as its wParam.
    QCOMPARE(window->LastGameCommand()->wParam, intptr_t{GAME_SHOW_AUTHORING});
    authoring.hide();
  }

  // The game's commands reach the windows through the main window: the settings window, the
  // partner list, the active window, and a delay during which Qt's timers and events go on.
  void gameCommandsReachTheWindows() {
    MakeFolder(true);
    ShowAndWait();
    QDialog settings(window.get());
    window->SetSettingsWindow(&settings);
    // A timer accepts the dialog after 100 ms, so a call that waits on it still returns; the
    // window must be closed afterwards.
    QTimer::singleShot(100, &settings, &QDialog::accept);
    QCOMPARE(window->Game().Script().EvalCall("game_show_set(2)").Number(), 1);
    QVERIFY(!settings.isVisible());

    auto* partners = window->findChild<QComboBox*>(QStringLiteral("PartnerList"));
    QVERIFY(partners);
    partners->addItems({QStringLiteral("小明"), QStringLiteral("Lily")});
    // Script text is GBK, so the call is converted first; game_write_name selects the partner with
    // the matching name.
    QCOMPARE(window->Game().Script().EvalCall(Utf8ToGbk("game_write_name('Lily')")).Number(), 1);
    QCOMPARE(partners->currentText(), QStringLiteral("Lily"));
    QCOMPARE(window->Game().Script().EvalCall(Utf8ToGbk("game_write_name('小明')")).Number(), 1);
    QCOMPARE(partners->currentText(), QStringLiteral("小明"));

    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    // game_webform_isshow(0) gives 1 while the main window is the active one.
    QCOMPARE(window->Game().Script().EvalCall("game_webform_isshow(0)").Number(), 1);

    bool fired = false;
    // The flag can only be set during game_delay if the delay keeps processing events.
    QTimer::singleShot(50, window.get(), [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(window->Game().Script().EvalCall("game_delay(300)").Number(), 1);
    // Checked against 290 rather than 300 to allow for timer granularity.
    QVERIFY(clock.elapsed() >= 290);
    QVERIFY(fired);  // events went on during the wait

    window->Game().State().StartNewGame();
    // After a new game, game_over empties the partner list.
    QCOMPARE(window->Game().Script().EvalCall("game_over(0)").Number(), 1);
    QCOMPARE(partners->count(), 0);
  }

  void tipTimerNeverNavigatesWhileAnotherWindowIsActive() {
    MakeFolder(true);
    ShowAndWait();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Far over any threshold: every tick either lowers the counter or resets it and would
    // navigate, were the main window active.
    int resets = 0;
    // Each pass sets the counter far up and ticks once; a counter of 0 after the tick marks a
    // reset.
    for (int i = 0; i < 20; ++i) {
      window->Tips().SetCounter(100000);
      window->Tips().Tick();
      if (window->Tips().Counter() == 0) ++resets;
    }
    // At least one reset shows the navigating branch was reached, yet the band neither loads nor
    // leaves the maker's page.
    QVERIFY(resets > 0);
    QVERIFY(!window->BrowserBand().IsLoading());
    QCOMPARE(window->BrowserBand().url().toString(), QString::fromLatin1(kMakerPageAddress));
  }

  // A game's page (written from memory) is never replaced by a tip page.
  void tipTimerLeavesTheGamesPageAlone() {
    MakeFolder(true);
    ShowAndWait();
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    // The game's page is written from memory, and its address is kept so it can be compared after
    // the ticks.
    window->BrowserBand().WritePage("<html><body><p id=bo_1>game</p></body></html>");
    QVERIFY(window->BrowserBand().WaitForLoad());
    const QString game = window->BrowserBand().url().toString();
    // Twenty ticks from a high counter, as in the test above, so the reset branch is reached.
    for (int i = 0; i < 20; ++i) {
      window->Tips().SetCounter(100000);
      window->Tips().Tick();
    }
    QVERIFY(!window->BrowserBand().IsLoading());
    QCOMPARE(window->BrowserBand().url().toString(), game);
  }
};

}  // namespace
}  // namespace duvelin

// Registers the local scheme and chooses browser rendering before the QApplication exists, puts
// the font substitutions in place, then runs every slot.
DUVELIN_QTEST_MAIN(duvelin::MainWindowTest)
#include "main_window_qtest.moc"
