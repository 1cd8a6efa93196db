// An inline word battle in a maze page, through every real window: a link whose statement list
// starts game_pop_a puts the question into the page's chat layer, the answers are links of the
// page, a wrong one keeps the question open, and the rest of the list runs after the last right
// answer.
#include <QtTest>

#include "battle/qt/battle_window.h"
#include "battle/quiz.h"
#include "common/gbk_text.h"
#include "script/browser/qt/web_browser.h"
#include "script/game_session.h"
#include "settings/game_options.h"
#include "shell/qt/application_windows.h"
#include "shell/qt/main_window.h"
#include "shell/qt/shell_qtest_support.h"

namespace duvelin {
namespace {

using testing::ProgramWindows;

constexpr int kWaitMs = 30000;

constexpr char kMazePage[] =
    "<html><body><a id=\"fight\" href=\"game_pop_a(1);game_write_temp(5,1)\">战斗</a>"
    "<div id=\"layer_chat1\" style=\"position:absolute;display:none\"><table><tr>"
    "<td id=\"cell_chat1\"></td></tr></table></div></body></html>";

class InlineBattleTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindows> program;

  WebBrowser& Band() { return program->windows.MainWindow()->BrowserBand(); }
  bool Run(const QString& script) { return Band().RunScript(script + QStringLiteral("; 1")).has_value(); }
  QString CellHtml() {
    auto html = Band().RunScript(QStringLiteral("document.getElementById('cell_chat1').innerHTML"));
    return html ? html->toString() : QString();
  }
  void Answer(int slot) {
    QVERIFY(Run(QStringLiteral("document.querySelector('a[href=\"game_asw_html_in_pop(%1)\"]').click()").arg(slot)));
  }

 private slots:
  void theRestOfTheListRunsAfterTheLastRightAnswer() {
    program = std::make_unique<ProgramWindows>();
    program->folder.CopyBundled("dat/set.txt");
    program->folder.CopyBundled("dat/effect.ini");
    program->folder.CopyBundled("words.ini");
    program->folder.WriteGbk("web/maze.htm", kMazePage);
    QVERIFY(program->windows.CreateAll().ok());
    TForm1& main = *program->windows.MainWindow();
    main.show();
    QTRY_VERIFY_WITH_TIMEOUT(main.FirstShowDone(), kWaitMs);
    program->fixture.options.quiz.mg_pop = 0;
    GameState& state = main.Game().State();
    state.StartNewGame();
    state.SceneAttributes |= SCENE_MAZE;
    Band().Navigate("duvelin://local/web/maze.htm");
    QVERIFY(Band().WaitForLoad());

    QVERIFY(Run(QStringLiteral("document.getElementById('fight').click()")));
    QTRY_VERIFY_WITH_TIMEOUT(CellHtml().contains(QStringLiteral("game_asw_html_in_pop(2)")), kWaitMs);
    Quiz& quiz = *program->windows.BattleWindow()->CurrentQuiz();
    QCOMPARE(state.temps.ReadInteger(5), 0);

    // Wrong: the message and the same question again.
    const int right = quiz.Question().correctSlot;
    Answer((right + 1) % 3);
    QTRY_VERIFY_WITH_TIMEOUT(CellHtml().contains(QString::fromUtf8("答案错误")), kWaitMs);
    QVERIFY(CellHtml().contains(QStringLiteral("game_asw_html_in_pop(0)")));
    // Right twice: the second question, then pass and the rest of the list.
    Answer(right);
    QTRY_VERIFY_WITH_TIMEOUT(!CellHtml().contains(QString::fromUtf8("答案错误")), kWaitMs);
    Answer(quiz.Question().correctSlot);
    QTRY_VERIFY_WITH_TIMEOUT(CellHtml().contains(QStringLiteral("pass!")), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(state.temps.ReadInteger(5), 1, kWaitMs);
    if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
      main.grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/inline_pass.png"));
  }
};

}  // namespace
}  // namespace duvelin

QTEST_MAIN(duvelin::InlineBattleTest)
#include "inline_battle_qtest.moc"
