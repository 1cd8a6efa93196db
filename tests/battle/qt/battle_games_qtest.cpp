// The mini-games in the real battle window: gomoku against a scripted engine (an acknowledgement
// and the move in one read, the click's inner zone, the first word after the fifth move, closing
// that ends the engine) and against our own engine, and the bubble game's shots earned by a right
// answer and fired with the arrow keys.
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QtTest>

#include <csignal>

#include "battle/qt/battle_renderer.h"
#include "battle/qt/battle_scene_panel.h"
#include "battle/qt/battle_window.h"
#include "battle/qt/session_summary_window.h"
#include "battle/quiz.h"
#include "common/line_list.h"
#include "gomoku/qt/gomoku_engine_process.h"
#include "shell/qt/application_windows.h"
#include "shell/qt/shell_qtest_support.h"

namespace duvelin {
namespace {

using testing::ProgramWindows;

// Generous time for each wait on an engine's reply or a timer-driven state.
constexpr int kWaitMs = 20000;

// Answers the first move with an acknowledgement and "7,8" in one write, later ones with a
// message line before the move.
constexpr char kScriptEngine[] =
    "#!/bin/sh\n"
    "n=0\n"
    "while IFS= read -r line; do\n"
    "  case \"$line\" in\n"
    "    TURN*) if [ $n -eq 0 ]; then printf 'OK\\r\\n7,8\\r\\n'; else printf 'MESSAGE hm\\r\\n%d,12\\r\\n' $((n*2)); fi;"
    " n=$((n+1)) ;;\n"
    "    END*) exit 0 ;;\n"
    "  esac\n"
    "done\n";

// Signal 0 sends nothing and only reports whether the process exists. A pid of 0 or below is
// refused, since kill with 0 would address the process group.
bool ProcessAlive(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }

// Board cells are 32 px, starting 52 px from the left; adding 16 aims at a cell's centre, so
// column 0 is at x = 68.
QPoint CellPoint(int column, int row) { return QPoint(column * 32 + 52 + 16, row * 32 + 16); }

// Each slot builds fresh program windows, and cleanup drops them, so no window or engine process
// carries over into the next slot.
class BattleGamesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindows> program;
  TForm_pop& Window() { return *program->windows.BattleWindow(); }

  // Copies the data and pictures the battle needs. It writes the script or copies the built engine
  // as pela.exe, then sets the owner's execute bit, which a written file lacks.
  void Start(bool scriptEngine) {
    program = std::make_unique<ProgramWindows>();
    program->folder.CopyBundled("dat/set.txt");
    program->folder.CopyBundled("words.ini");
    program->folder.CopyBuilt("img/bubble.png");
    program->folder.CopyBuilt("img/bubble2.bmp");
    program->folder.CopyBuilt("img/zhizhen.bmp");
    if (scriptEngine) program->folder.Write("pela.exe", kScriptEngine);
    else program->folder.CopyBuilt("pela.exe");
    QFile engine(QString::fromStdString(program->folder.Path("pela.exe").string()));
    engine.setPermissions(engine.permissions() | QFileDevice::ExeOwner);
    QVERIFY(program->windows.CreateAll().ok());
    program->fixture.options.display.game_speed_a = 1;
  }

 private slots:
  void cleanup() { program.reset(); }

  // RunBattle only returns when the window goes, so each check runs in a zero-delay timer inside
  // its event loop.
  void gomokuAgainstAScriptedEngine() {
    Start(true);
    qint64 pid = 0;
    bool played = false;
    QTimer::singleShot(0, [&] {
      GomokuGame& game = Window().Gomoku();
      QVERIFY(Window().Engine() && Window().Engine()->Running());
      pid = Window().Engine()->ProcessId();
      QCOMPARE(Window().windowTitle(), QString::fromUtf8("五子棋 - 白痴级"));
      // Column 0 starts at x = 52. A press 3 px inside falls outside the cell's inner zone and
      // places nothing, while 8 px in, at 60, is taken.
      Window().GomokuPress(QPoint(55, 16));  // 3 pixels into column 0: nothing
      QCOMPARE(game.UserMoves(), 0);
      Window().GomokuPress(QPoint(60, 16));
      QCOMPARE(game.At(0, 0), GomokuGame::kUser);
      // The script's first reply puts "OK" and "7,8" in one write, so the window must split the
      // lines and play the move.
      QVERIFY(QTest::qWaitFor([&] { return game.At(7, 8) == GomokuGame::kComputer; }, kWaitMs));
      // The engine's "OK" is not shown; its move is, in words.
      QCOMPARE(Window().StatusPanel(0).text(), QString::fromUtf8("电脑下在第8列第9行，轮到您了。"));
      // User moves go in row 0 at columns 2, 4, 6 and 8; each later reply has a message line
      // before the move.
      for (int move = 1; move <= 4; ++move) {
        QVERIFY(game.CurrentTurn() == GomokuGame::Turn::User);
        QVERIFY(Window().Renderer()->MiniGame().strip.isNull());  // no word before the fifth move
        Window().GomokuPress(CellPoint(move * 2, 0));
        QVERIFY(QTest::qWaitFor([&] { return game.ComputerMoves() == move + 1; }, kWaitMs));
      }
      // The word strip appears only after the fifth user move.
      QVERIFY(QTest::qWaitFor([&] { return !Window().Renderer()->MiniGame().strip.isNull(); }, kWaitMs));
      if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
        Window().grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/gomoku.png"));
      played = true;
      Window().close();  // a free close during the game
    });
    const BattleOutcome outcome = Window().RunBattle(BattleRequest{7, 0, 0, BattleOpening::Plain, {}, 0, false});
    QVERIFY(played);
    // Closing during a game ends the battle with result 2.
    QCOMPARE(outcome.result, 2);
    QVERIFY(!Window().Engine());
    // The engine object is released, and its process is gone within 3 s.
    QVERIFY(QTest::qWaitFor([pid] { return !ProcessAlive(pid); }, 3000));

    // The next battle is fought on its own background, with clean status lines.
    QTimer::singleShot(0, [&] {
      // The following battle starts on the start background with an empty status line.
      QCOMPARE(Window().Renderer()->Background(), kStartBackground);
      QCOMPARE(Window().StatusPanel(0).text(), QString());
      if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
        Window().grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/after_gomoku.png"));
      Window().close();
    });
    Window().RunBattle(BattleRequest{1, 3, 0, BattleOpening::Plain, {}, 0, false});
  }

  // A won game: the command has its result when the window goes, and the result stays on the
  // screen in the summary until a key is pressed.
  void aGomokuResultStaysUntilAKey() {
    Start(true);
    QTimer::singleShot(0, [&] {
      GomokuGame& game = Window().Gomoku();
      // The script replies at column 7 and then in row 12, never in row 0, so five presses along
      // row 0 make a row of five. There is no wait after the fifth, because the game ends there.
      for (int move = 0; move < 5; ++move) {
        Window().GomokuPress(CellPoint(move, 0));
        if (move < 4) QVERIFY(QTest::qWaitFor([&] { return game.ComputerMoves() == move + 1; }, kWaitMs));
      }
    });
    // A won game gives result 1.
    QCOMPARE(Window().RunBattle(BattleRequest{7, 0, 0, BattleOpening::Plain, {}, 0, false}).result, 1);
    QVERIFY(!Window().isVisible());
    SessionSummaryWindow* summary = Window().Summary();
    QVERIFY(summary && summary->isVisible());
    QVERIFY(summary->ShownLines().value(0).startsWith(QString::fromUtf8("您获胜！")));
    // After 1.5 s the summary is still shown; only a key closes it.
    QTest::qWait(1500);
    QVERIFY(summary->isVisible());
    if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
      summary->grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/gomoku_summary.png"));
    QTest::keyClick(summary, Qt::Key_Space);
    QVERIFY(!summary->isVisible());
  }

  // An engine that starts a helper of its own: the helper ends with the engine's game.
  void whatTheEngineStartedEndsWithIt() {
    program = std::make_unique<ProgramWindows>();
    program->folder.CopyBundled("dat/set.txt");
    program->folder.CopyBundled("words.ini");
    const std::string helperFile = program->folder.Path("helper.pid").string();
    // The script starts a sleeping helper in the background, writes its pid, and exits only on
    // "END".
    program->folder.Write("pela.exe", "#!/bin/sh\nsleep 1000 &\necho $! > '" + helperFile +
                                          "'\nwhile IFS= read -r line; do case \"$line\" in END*) exit 0 ;; esac; done\n");
    QFile engine(QString::fromStdString(program->folder.Path("pela.exe").string()));
    engine.setPermissions(engine.permissions() | QFileDevice::ExeOwner);
    QVERIFY(program->windows.CreateAll().ok());
    qint64 helper = 0;
    QTimer::singleShot(0, [&] {
      QVERIFY(QTest::qWaitFor([&] { return !program->folder.Read("helper.pid").empty(); }, kWaitMs));
      helper = std::stoll(program->folder.Read("helper.pid"));
      QVERIFY(ProcessAlive(helper));
      Window().close();
    });
    QCOMPARE(Window().RunBattle(BattleRequest{7, 0, 0, BattleOpening::Plain, {}, 0, false}).result, 2);
    QVERIFY(helper > 0);
    // The helper is gone once the battle closes, so ending the game ends what the engine started
    // too.
    QVERIFY(QTest::qWaitFor([helper] { return !ProcessAlive(helper); }, 3000));
  }

  // Two moves near the centre against the built engine, and then the same end of its process on
  // close.
  void gomokuAgainstOurEngine() {
    Start(false);
    qint64 pid = 0;
    QTimer::singleShot(0, [&] {
      GomokuGame& game = Window().Gomoku();
      pid = Window().Engine()->ProcessId();
      for (int move = 0; move < 2; ++move) {
        Window().GomokuPress(CellPoint(7 + move, 7));
        QVERIFY(QTest::qWaitFor([&] { return game.ComputerMoves() == move + 1; }, kWaitMs));
      }
      Window().close();
    });
    QCOMPARE(Window().RunBattle(BattleRequest{7, 0, 0, BattleOpening::Plain, {}, 0, false}).result, 2);
    QVERIFY(QTest::qWaitFor([pid] { return !ProcessAlive(pid); }, 3000));
  }

  void aMissingEngineIsToldAndTheGameLost() {
    Start(true);
    // The engine file this request names is not in the folder, so the battle ends with result 2
    // after a message.
    QCOMPARE(Window().RunBattle(BattleRequest{7, 4, 0, BattleOpening::Plain, {}, 0, false}).result, 2);  // Tito.exe
    QVERIFY(!program->fixture.prompter.shown.empty());
    QCOMPARE(QString::fromStdString(program->fixture.prompter.shown.back().text), QString::fromUtf8("下棋引擎不存在。"));
  }

  void bubbleShotsAreEarnedAndFired() {
    Start(true);
    bool fired = false;
    QTimer::singleShot(0, [&] {
      BubbleGame& bubble = Window().Bubble();
      QCOMPARE(Window().windowTitle(), QString::fromUtf8("泡泡龙 - 60"));
      // Whenever the delay timer has more than 5 ms left, it is restarted at 1 ms, so the question
      // comes without the usual wait.
      auto* delay = Window().findChild<QTimer*>(QStringLiteral("DelayTimer"));
      QVERIFY(QTest::qWaitFor([&] {
        if (delay->isActive() && delay->remainingTime() > 5) delay->start(1);
        return Window().ChoicesState() == 1 && Window().InputReady();
      }, kWaitMs));
      // Key 1 plus the correct slot gives a right answer, which earns the shots.
      QTest::keyClick(&Window().Panel(), static_cast<Qt::Key>(Qt::Key_1 + Window().CurrentQuiz()->Question().correctSlot));
      QVERIFY(QTest::qWaitFor([&] { return bubble.SceneState() == BubbleGame::State::Aiming; }, kWaitMs));
      QCOMPARE(bubble.Shots(), 2);
      QTest::keyClick(&Window().Panel(), Qt::Key_Left);
      // One press of Left turns the aim by 7 degrees.
      QCOMPARE(bubble.Angle(), -7);
      const int before = bubble.BubbleCount();
      QTest::keyClick(&Window().Panel(), Qt::Key_Up);
      QCOMPARE(bubble.Shots(), 1);
      QVERIFY(QTest::qWaitFor([&] { return bubble.SceneState() != BubbleGame::State::Flying; }, kWaitMs));
      // Either a bubble landed and changed the count, or the game is back to aiming.
      QVERIFY(bubble.BubbleCount() != before || bubble.SceneState() == BubbleGame::State::Aiming);
      if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
        Window().grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/bubble.png"));
      fired = true;
      Window().close();
    });
    QCOMPARE(Window().RunBattle(BattleRequest{6, 60, 0, BattleOpening::Plain, {}, 0, false}).result, 2);
    QVERIFY(fired);
  }
};

}  // namespace
}  // namespace duvelin

// Runs each private slot in turn, with cleanup after each.
QTEST_MAIN(duvelin::BattleGamesTest)
#include "battle_games_qtest.moc"
