// The start-up sequence: the windows in their order with the splash's progress, the settings
// applied to the main window's reading controls, a missing settings file that ends the start,
// and the real program started from another working directory.
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QWindow>

#include <algorithm>

#include "battle/qt/battle_window.h"
#include "common/qt/single_instance.h"
#include "reader/qt/authoring_window.h"
#include "reader/qt/reading_view.h"
#include "shell/qt/application_windows.h"
#include "shell/qt/main_window.h"
#include "shell/qt/splash_pictures.h"
#include "shell/qt/splash_window.h"
#include "common/startup_order.h"
#include "shell_qtest_support.h"

namespace duvelin {
namespace {

using testing::ProgramFolderFixture;
using testing::ServiceFixture;

// Runs the start-up through ApplicationWindows::CreateAll with a ServiceFixture over a temporary
// program folder. It then compares the window classes and progress texts the fixture recorded with
// the shared tables from common/startup_order.h. Those tables hold string_views, so AsStrings
// copies them into strings that compare directly with the fixture's vectors. The settings file
// decides what the main window's reading controls show and whether a host lookup step joins the
// progress. The splash is checked alone by counting pixel colours in fixed rectangles of a grab.
// The last tests run the built program as a child process and check its exit, its output and,
// through the single-instance local socket, how a second start ends.
std::vector<std::string> AsStrings(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // The folder gets the battle pictures, the bundled settings and the word library, so CreateAll
  // runs every step; the created classes must match StartupWindowClasses exactly, in order, and no
  // prompt may be shown.
  void windowsAreCreatedInOrderWithTheirProgress() {
    ProgramFolderFixture folder;
    folder.WithBattlePictures();
    folder.CopyBundled("dat/set.txt");
    folder.CopyBundled("words.ini");  // the built-in library the battle window opens
    ServiceFixture fixture(folder.Folder());
    ApplicationWindows windows(fixture.services);
    QVERIFY(windows.CreateAll().ok());
    // fixture.created holds one class name per window, in the order the windows were made.
    QCOMPARE(fixture.created, AsStrings(StartupWindowClasses()));
    // The bundled settings have online pronunciation off: no host lookup step.
    QCOMPARE(fixture.progress, AsStrings(BattleWindowProgressTexts()));
    QVERIFY(fixture.prompter.shown.empty());
    QVERIFY(windows.MainWindow() && windows.AuthoringWindow());
    // CreateAll builds the windows but does not show them, so the main window is still hidden
    // here.
    QVERIFY(!windows.MainWindow()->isVisible());
    // Every dialog and the authoring window belong to the main window: they stay above it.
    for (QWidget* owned : std::initializer_list<QWidget*>{windows.AuthoringWindow(), windows.BattleWindow()}) {
      // A Qt::Dialog with a parent stays a top-level window, which isWindow confirms, while the
      // parent link keeps it tied to the main window.
      QCOMPARE(owned->parentWidget(), static_cast<QWidget*>(windows.MainWindow()));
      QVERIFY(owned->isWindow());
      QCOMPARE(owned->windowType(), Qt::Dialog);  // kept above its owner by the window manager
    }
  }

  // The settings are written in GBK with CRLF line ends; the asserts below expect quci_guangbiao=1
  // to pick by caret, langdu_gaoliang=0 to turn highlighting off and the synedit_font entry to
  // give a bold 14-point font.
  void settingsReachTheReadingControls() {
    ProgramFolderFixture folder;
    folder.WriteGbk("dat/set.txt", "quci_guangbiao=1\r\nlangdu_gaoliang=0\r\nyodao_sound=1\r\n"
                                   "synedit_font=Courier,0,14,{Bold},{clWindowText}\r\n");
    ServiceFixture fixture(folder.Folder());
    ApplicationWindows windows(fixture.services);
    QVERIFY(windows.CreateAll().ok());
    TForm1& main = *windows.MainWindow();
    QCOMPARE(main.CurrentPickingMode(), PickingMode::ByCaret);
    QCOMPARE(main.CurrentHighlight(), ReadingHighlight::Off);
    QVERIFY(main.Reader().font().bold());
    QCOMPARE(main.Reader().font().pointSize(), 14);
    std::vector<std::string> expected = AsStrings(BattleWindowProgressTexts());
    // With yodao_sound=1 the host lookup text follows the battle window's seven texts, the reverse
    // of the first test's bundled settings.
    expected.emplace_back(kHostLookupProgress);
    QCOMPARE(fixture.progress, expected);
  }

  // An empty folder has no dat/set.txt, so CreateAll fails after one error prompt; only the first
  // four window classes and the first two progress texts are recorded, and nothing after the
  // settings load is created.
  void missingSettingsFileEndsTheStart() {
    ProgramFolderFixture folder;
    ServiceFixture fixture(folder.Folder());
    ApplicationWindows windows(fixture.services);
    QVERIFY(!windows.CreateAll().ok());
    QCOMPARE(fixture.prompter.shown.size(), size_t{1});
    // Only the start of the message is fixed; any text after it is not checked.
    QVERIFY(fixture.prompter.shown[0].text.starts_with("set.txt，设置文件不存在，可能游戏安装不完成。"));
    QCOMPARE(fixture.prompter.shown[0].caption, std::string("错误"));
    QCOMPARE(fixture.created, (std::vector<std::string>{"TForm1", "TForm_exit", "TForm_chinese", "TForm_pop"}));
    QCOMPARE(fixture.progress, (std::vector<std::string>{"初始化DirectX设备……5%", "加载配置信息……20%"}));
  }

  // The splash looks the same drawn by itself and from the pictures the build made; a progress
  // text without a made picture is drawn in their style.
  void splashShowsItsTextsAndSize_data() {
    // The false row builds the splash with no folder so it draws itself; the true row gives it a
    // folder holding the built pictures.
    QTest::addColumn<bool>("made");
    QTest::newRow("drawn") << false;
    QTest::newRow("made pictures") << true;
  }
  void splashShowsItsTextsAndSize() {
    QFETCH(bool, made);
    ProgramFolderFixture folder;
    if (made) {
      auto copy = [&folder](std::string dataPath) {
        // Any backslash in a data path becomes a slash before CopyBuilt copies the file from the
        // build output.
        std::replace(dataPath.begin(), dataPath.end(), '\\', '/');
        folder.CopyBuilt(dataPath);
      };
      copy(SplashPictures::FaceFile());
      // One picture is copied for each progress text, in addition to the face picture.
      for (size_t i = 0; i < SplashPictures::ProgressTexts().size(); ++i) copy(SplashPictures::ProgressFile(i));
    }
    // A null folder leaves the splash nothing to load, so ShowsMadePictures must then be false.
    TForm_show splash(made ? &folder.Folder() : nullptr);
    QCOMPARE(splash.ShowsMadePictures(), made);
    QCOMPARE(splash.size(), QSize(442, 259));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    // An opacity of 200 out of 255, about 0.784.
    QCOMPARE(splash.windowOpacity(), 200.0 / 255.0);
    QCOMPARE(splash.ProgressText(), QStringLiteral("加载组件……"));
    splash.SetProgressText("加载配置信息……20%");
    QCOMPARE(splash.ProgressText(), QStringLiteral("加载配置信息……20%"));
    // ProgressHistory keeps every text in the order shown, starting with the initial one set at
    // construction.
    QCOMPARE(splash.ProgressHistory(), (std::vector<std::string>{"加载组件……", "加载配置信息……20%"}));

    // Both the bottom and right edges are included, and QRect's bottom is top + height - 1, so a
    // 60 by 50 area tests exactly 3000 pixels.
    const auto count = [](const QImage& image, QRect area, auto test) {
      int found = 0;
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
          if (test(QColor(image.pixel(x, y)))) ++found;
      return found;
    };
    const auto reddish = [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    // Only exact 128,128,128 counts as grey, so blended edge pixels of the shadow are not counted.
    const auto grey = [](QColor c) { return c.red() == 128 && c.green() == 128 && c.blue() == 128; };
    // The product name is drawn in red near its left edge (the gradient starts there) with a
    // grey shadow; "正在启动……" is red near its right edge; the progress text is red.
    QImage image = splash.grab().toImage();
    // When DUVELIN_SHOT_DIR is set and not empty, the grab is saved as splash.png there; otherwise
    // nothing is written.
    if (const QByteArray shots = qgetenv("DUVELIN_SHOT_DIR"); !shots.isEmpty())
      image.save(QString::fromLocal8Bit(shots) + QStringLiteral("/splash.png"));
    QVERIFY(count(image, QRect(42, 38, 60, 50), reddish) > 20);
    QVERIFY(count(image, QRect(42, 38, 200, 60), grey) > 5);
    // Two equal regions in the same band test the gradient: the right one needs more than four
    // times the left's reddish pixels and over 20 of them, so left 10 and right 50 passes but left
    // 15 and right 50 fails; the message prints both counts.
    const int rightRed = count(image, QRect(250, 150, 60, 50), reddish);
    const int leftRed = count(image, QRect(80, 150, 60, 50), reddish);
    QVERIFY2(rightRed > 4 * leftRed && rightRed > 20, qPrintable(QStringLiteral("%1 %2").arg(leftRed).arg(rightRed)));
    QVERIFY(count(image, QRect(64, 200, 200, 24), reddish) > 40);

    // A text with no made picture must still appear in red in the progress area in both rows.
    splash.SetProgressText("a text of a later version");
    QCOMPARE(splash.ProgressText(), QStringLiteral("a text of a later version"));
    image = splash.grab().toImage();
    QVERIFY(count(image, QRect(64, 200, 200, 24), reddish) > 40);

    // Shown and painted before any event loop runs: the window is up (exposed) by then.
    splash.ShowAndPaint();
    // windowHandle is only there once the widget has a native window, and isExposed shows the
    // platform has put it on screen.
    QVERIFY(splash.windowHandle() && splash.windowHandle()->isExposed());
  }

  // The three rows give the program folder explicitly, leave it out so it comes from the
  // executable's location, or pass it in DUVELIN_PROGRAM_FOLDER.
  void programStartsFromAnotherWorkingDirectory_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("environment");
    // DUVELIN_PROGRAM_PATH is a compile-time macro holding the built program's path; its folder
    // serves as the program folder.
    const QString bin = QFileInfo(QStringLiteral(DUVELIN_PROGRAM_PATH)).absolutePath();
    QTest::newRow("--program-folder") << QStringList{"--exit-after-start", "--program-folder", bin} << false;
    QTest::newRow("executable's folder") << QStringList{"--exit-after-start"} << false;
    QTest::newRow("environment") << QStringList{"--exit-after-start"} << true;
  }
  void programStartsFromAnotherWorkingDirectory() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, environment);
    // The child runs in a fresh empty directory, so paths relative to the working directory cannot
    // reach the program's data.
    QTemporaryDir elsewhere;
    QProcess program;
    program.setWorkingDirectory(elsewhere.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // The inherited variable is always removed, so only the environment row sets the folder
    // through it.
    env.remove(QStringLiteral("DUVELIN_PROGRAM_FOLDER"));
    if (environment)
      env.insert(QStringLiteral("DUVELIN_PROGRAM_FOLDER"), QFileInfo(QStringLiteral(DUVELIN_PROGRAM_PATH)).absolutePath());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(DUVELIN_PROGRAM_PATH), arguments);
    QVERIFY(program.waitForStarted());
    // Up to 120 seconds are allowed for the whole start and the exit that --exit-after-start
    // requests.
    QVERIFY(program.waitForFinished(120000));
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The output must be exactly one line such as "started in 842 ms"; on failure both stdout and
    // stderr are printed.
    QVERIFY2(QRegularExpression(QStringLiteral("^started in \\d+ ms\\n$")).match(output).hasMatch(),
             qPrintable(output + QString::fromUtf8(program.readAllStandardError())));
  }

  // A second start on the same program folder brings the running copy forward and ends.
  // --help and --version answer at once, without a display.
  void helpAndVersionAnswerInTheUsualForm() {
    // With DISPLAY removed and xcb forced, any attempt to open the display would fail, so a clean
    // exit with code 0 shows the option was answered before that.
    for (const char* option : {"--version", "--help"}) {
      QProcess program;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.remove(QStringLiteral("DISPLAY"));
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));  // would fail to open
      program.setProcessEnvironment(env);
      program.start(QStringLiteral(DUVELIN_PROGRAM_PATH), {QString::fromLatin1(option)});
      QVERIFY(program.waitForFinished(10000));
      QCOMPARE(program.exitCode(), 0);
      const QString out = QString::fromUtf8(program.readAllStandardOutput());
      // The version line must match exactly; the help only has to start with the usage line and
      // mention --program-folder.
      if (std::string_view(option) == "--version") QCOMPARE(out, QStringLiteral("Duvelin 1.2\n"));
      else QVERIFY(out.startsWith(QStringLiteral("usage: duvelin")) && out.contains(QStringLiteral("--program-folder")));
    }
  }

  // SingleInstance::ServerName derives the local server name from the program folder, so the
  // second start on the same folder reaches the first copy, must exit normally with code 0, and
  // must leave the first still running.
  void aSecondStartLeavesTheFirstCopyRunning() {
    const QString bin = QFileInfo(QStringLiteral(DUVELIN_PROGRAM_PATH)).absolutePath();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.remove(QStringLiteral("DUVELIN_PROGRAM_FOLDER"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(DUVELIN_PROGRAM_PATH), {QStringLiteral("--program-folder"), bin});
    QVERIFY(first.waitForStarted());
    const QString name = SingleInstance::ServerName(bin.toStdString());
    // The lambda runs again on each try, each time with a fresh socket and a 100 ms wait, until a
    // connection succeeds or 60 seconds pass, which shows the first copy is ready.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&name] {
          QLocalSocket probe;
          probe.connectToServer(name);
          return probe.waitForConnected(100);
        }(),
        60000);
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(DUVELIN_PROGRAM_PATH), {QStringLiteral("--program-folder"), bin});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    // The first copy has no exit request, so it is killed and then reaped.
    first.kill();
    first.waitForFinished(10000);
  }
};

}  // namespace
}  // namespace duvelin

DUVELIN_QTEST_MAIN(duvelin::StartupTest)
#include "startup_qtest.moc"
