// The bundled adventure played in the real program, as a learner would: links clicked in the
// band's WebEngine pages, battles answered in the battle window (its pauses shortened) and in
// the maze pages. One walk goes from a new game through the library choice, the first task,
// herbs gathered and sold, a bun bought and eaten, a level gained, the maze and its guardian,
// the exam, a save at the inn, and on in a freshly started program that loads it, to the
// ending; the same save loaded again loses the final fight and lands on scene 14444. Every
// page along the way is a scene page, never an error page.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QtTest>

#include <filesystem>
#include <functional>

#include "battle/qt/battle_scene_panel.h"
#include "battle/qt/battle_window.h"
#include "battle/quiz.h"
#include "battle/word_library_state.h"
#include "script/browser/qt/web_browser.h"
#include "script/game_session.h"
#include "script/game_state.h"
#include "shell/qt/application_windows.h"
#include "shell/qt/main_window.h"
#include "shell/qt/player_status.h"
#include "shell/qt/save_window.h"
#include "shell/qt/shell_qtest_support.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;
using testing::ProgramWindows;

constexpr int kWaitMs = 30000;

// A step of the walk: a failure inside it ends the walk there.
#define STEP(call)                              \
  do {                                          \
    call;                                       \
    if (QTest::currentTestFailed()) return;     \
  } while (0)

// A program over a folder with the bundled adventure as the build packed it.
std::unique_ptr<ProgramWindows> StartProgram() {
  auto program = std::make_unique<ProgramWindows>();
  program->folder.CopyBundled("dat/set.txt");
  program->folder.CopyBundled("dat/effect.ini");
  program->folder.CopyBundled("words.ini");
  program->folder.CopyBundled("web/start.htm");
  program->folder.CopyBundled("web/band.css");
  program->folder.CopyBundled("web/adventure.css");
  const QDir built = QFileInfo(QStringLiteral(DUVELIN_PROGRAM_PATH)).absoluteDir();
  for (const QString& scene : QDir(built.filePath(QStringLiteral("scene"))).entryList({QStringLiteral("*.ugm")}))
    program->folder.CopyBuilt(("scene/" + scene).toStdString());
  for (const QString& picture : QDir(built.filePath(QStringLiteral("img"))).entryList({QStringLiteral("scene_*.jpg")}))
    program->folder.CopyBuilt(("img/" + picture).toStdString());
  for (const char* file : {"goods.usp", "dat/const.upp", "dat/const_cy.upp", "dat/task.upp", "Lib/四级词汇.ini"})
    program->folder.CopyBuilt(file);
  if (!program->windows.CreateAll().ok()) return nullptr;
  TForm1& main = *program->windows.MainWindow();
  main.resize(1100, 700);
  main.show();
  if (!QTest::qWaitFor([&] { return main.FirstShowDone(); }, kWaitMs)) return nullptr;
  program->windows.BattleWindow()->SetPauseScale(0.02);
  program->fixture.options.display.game_speed_a = 1;
  program->fixture.options.quiz.mg_pop = 0;  // the maze's battles in its pages
  return program;
}

class AdventureTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindows> program;
  // Whether the open question is answered right; the answerer asks it for every question.
  std::function<bool()> answerRight = [] { return true; };
  QString wantedLibrary;
  QTimer answerer;
  bool answering = false;
  int battlesSeen = 0;
  int savedMoney = 0, savedExperience = 0, savedLevel = 0;

  TForm1& Main() { return *program->windows.MainWindow(); }
  TForm_pop& Battle() { return *program->windows.BattleWindow(); }
  GameState& State() { return Main().Game().State(); }
  WebBrowser& Band() { return Main().BrowserBand(); }
  int Goods(int number) { return State().goods.Count(number); }
  int Money() { return State().party.Money(); }

  // Answers the battle window's open question, right or wrong as the walk wants it; on the
  // first question of a battle, chooses the wanted library in the window's box.
  void AnswerOpenQuestion() {
    if (answering || !program || !Battle().isVisible()) return;
    answering = true;
    if (auto* delay = Battle().findChild<QTimer*>(QStringLiteral("DelayTimer")); delay && delay->isActive())
      delay->start(1);
    QComboBox& box = Battle().LibraryBox();
    if (!wantedLibrary.isEmpty() && !box.currentText().contains(wantedLibrary)) {
      const int index = box.findText(wantedLibrary, Qt::MatchContains);
      if (index >= 0) box.setCurrentIndex(index);
    }
    if (Battle().ChoicesState() == 1 && Battle().InputReady() && Battle().CurrentQuiz() &&
        !Battle().CurrentQuiz()->Answered()) {
      const int right = Battle().CurrentQuiz()->Question().correctSlot;
      const int slot = answerRight() ? right : (right + 1) % 3;
      QTest::keyClick(&Battle().Panel(), static_cast<Qt::Key>(Qt::Key_1 + slot));
    }
    answering = false;
  }

  void StartAnswerer() {
    connect(&answerer, &QTimer::timeout, this, [this] {
      if (program && Battle().isVisible()) {
        ++battlesSeen;
        AnswerOpenQuestion();
      }
    });
    answerer.start(20);
  }

  QString PageText() {
    const auto text = Band().RunScript(QStringLiteral("document.body ? document.body.innerText : ''"));
    return text ? text->toString() : QString();
  }

  // Scene `number` is shown, its page loaded as a scene page of ours since the last click.
  void ExpectScene(int number) {
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                   if (State().CurrentScene != number) return false;
                   const auto shown = Band().RunScript(QStringLiteral(
                       "document.querySelector('.scene h1') && !document.body.dataset.clicked ? "
                       "document.querySelector('.scene h1').textContent : ''"));
                   return shown && !shown->toString().isEmpty();
                 },
                 kWaitMs),
             qPrintable(QStringLiteral("scene %1 expected, at %2: %3")
                            .arg(number)
                            .arg(State().CurrentScene)
                            .arg(PageText().left(200))));
    const QString text = PageText();
    for (const char* error : {"场景文件", "场景ID", "该场景不存在", "下载游戏场景", "场景CRC"})
      QVERIFY2(!text.contains(QString::fromUtf8(error)), qPrintable(text.left(300)));
  }

  // Clicks the page's link whose text begins with `text`, as the user would.
  void Click(const char* text) {
    const QString script = QStringLiteral(
                               "(function(){var a=[...document.querySelectorAll('a')].find("
                               "x=>x.textContent.trim().startsWith('%1'));if(!a)return false;document.body.dataset.clicked='1';"
                               "a.click();return true;})()")
                               .arg(QString::fromUtf8(text));
    const bool clicked = QTest::qWaitFor(
        [&] {
          const auto answer = Band().RunScript(script);
          return answer && answer->toBool();
        },
        kWaitMs);
    QVERIFY2(clicked, qPrintable(QString::fromUtf8(text) + " not on " + PageText().left(300)));
  }

  void Go(const char* text, int scene) {
    STEP(Click(text));
    STEP(ExpectScene(scene));
  }

  // Clicks a link that opens the battle window and waits until that battle is over.
  void Fight(const char* text) {
    const int before = battlesSeen;
    STEP(Click(text));
    QVERIFY2(QTest::qWaitFor([&] { return battlesSeen > before && !Battle().isVisible(); }, kWaitMs),
             qPrintable(QStringLiteral("%1: battle window %2, choices state %3, input %4, question %5")
                            .arg(QString::fromUtf8(text))
                            .arg(Battle().isVisible() ? "open" : "closed")
                            .arg(Battle().ChoicesState())
                            .arg(Battle().InputReady())
                            .arg(Battle().CurrentQuiz() ? (Battle().CurrentQuiz()->Answered() ? "answered" : "open")
                                                        : "none")));
  }

  // Answers an inline battle of a maze page: `questions` right answers; the first question is
  // photographed when `screenshot` names it.
  void AnswerInPage(int questions, const char* screenshot = nullptr) {
    for (int i = 0; i < questions; ++i) {
      QVERIFY(QTest::qWaitFor(
          [&] {
            const auto cell = Band().RunScript(QStringLiteral(
                "document.getElementById('cell_chat1') ? document.getElementById('cell_chat1').innerHTML : ''"));
            return cell && cell->toString().contains(QStringLiteral("game_asw_html_in_pop(2)"));
          },
          kWaitMs));
      if (i == 0 && screenshot) Screenshot(screenshot);
      Quiz& quiz = *Battle().CurrentQuiz();
      const QString script = QStringLiteral("document.querySelector('a[href=\"game_asw_html_in_pop(%1)\"]').click(); 1")
                                 .arg(quiz.Question().correctSlot);
      QVERIFY(Band().RunScript(script).has_value());
      QTest::qWait(50);
    }
  }

  // The save window opened by a link: saves, or loads its first entry.
  void InSaveWindow(bool save) {
    QTimer::singleShot(200, this, [save] {
      auto* window = dynamic_cast<TForm_save*>(QApplication::activeModalWidget());
      QVERIFY(window);
      if (save) {
        window->Button(TForm_save::kSave).click();
      } else {
        window->List().setCurrentRow(0);
        window->Button(TForm_save::kLoad).click();
      }
    });
  }

  // With DUVELIN_SCREENSHOTS set: the main window at the band's default height and dragged taller.
  void Screenshot(const char* name) {
    if (!qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS")) return;
    const QString folder = qEnvironmentVariable("DUVELIN_SCREENSHOTS");
    QTest::qWait(400);
    Main().grab().save(folder + "/adventure_" + name + ".png");
    const QList<int> sizes = Main().BandSplitter().sizes();
    const int total = sizes.value(0) + sizes.value(1);
    Main().BandSplitter().setSizes({340, total - 340});
    QTest::qWait(600);
    Main().grab().save(folder + "/adventure_" + name + "_tall.png");
    Main().BandSplitter().setSizes(sizes);
    QTest::qWait(200);
  }

  // From the save at the inn in a fresh program: to the tower's top.
  void LoadTheSaveAndClimbTheTower(const fs::path& save) {
    program = StartProgram();
    QVERIFY(program);
    fs::create_directories(program->folder.Path("save"));
    fs::copy(save, program->folder.Path("save") / save.filename(), fs::copy_options::recursive);
    InSaveWindow(false);
    STEP(Click("存取进度"));
    STEP(ExpectScene(10003));
    // The player as saved: money, experience and level.
    QCOMPARE(Money(), savedMoney);
    QCOMPARE(State().party.Attribute(0, PartyTable::kExperience), savedExperience);
    QCOMPARE(State().party.Level(), savedLevel);
    STEP(Go("回到镇上", 10001));
    STEP(Go("城门", 10004));
    STEP(Go("坐马车去文都", 10020));
    STEP(Go("忘川塔", 10023));
    STEP(Fight("闯上塔顶"));
    STEP(ExpectScene(10024));
  }

 private slots:
  void init() { StartAnswerer(); }
  void cleanup() {
    answerer.stop();
    answerer.disconnect();
    program.reset();
  }

  void theAdventureFromANewGameToTheEnding() {
    program = StartProgram();
    QVERIFY(program);
    STEP(Click("开始新游戏"));
    STEP(ExpectScene(10001));
    QCOMPARE(Money(), 100);
    QCOMPARE(State().party.Level(), 1);
    Screenshot("town");

    // The library chosen in the battle window's box is the one every later battle uses.
    wantedLibrary = QString::fromUtf8("四级");
    STEP(Fight("选择词书"));
    QVERIFY(Battle().LibraryBox().currentText().contains(wantedLibrary));
    wantedLibrary.clear();

    // The first task: three herbs for the teacher.
    STEP(Go("书院", 10006));
    STEP(Click("接受任务"));
    QTRY_VERIFY_WITH_TIMEOUT(State().events->ReadInteger(kFoodsSection, 2001, 0) == 1, kWaitMs);
    STEP(ExpectScene(10006));
    STEP(Go("回到镇上", 10001));
    STEP(Go("城门", 10004));
    STEP(Go("后山草坡", 10007));
    for (int trip = 0; trip < 10 && Goods(2) < 4; ++trip) {
      int right = 0;
      answerRight = [&] { return Goods(2) < 4 && ++right <= 20; };
      const int spirit = State().party.Attribute(0, PartyTable::kSpirit);
      Fight("采草药");
      QCOMPARE(State().party.Attribute(0, PartyTable::kSpirit), spirit - 10);
    }
    answerRight = [] { return true; };
    QVERIFY(Goods(2) >= 4);
    const int herbs = Goods(2);
    STEP(Go("回城门", 10004));
    STEP(Go("回到镇上", 10001));
    STEP(Go("书院", 10006));
    const int moneyBefore = Money();
    STEP(Click("交上三株草药"));
    QTRY_VERIFY_WITH_TIMEOUT(State().events->ReadInteger(kEventsSection, 4001, 0) == 1, kWaitMs);
    QCOMPARE(Goods(2), herbs - 3);
    QCOMPARE(Money(), moneyBefore + 50);
    QCOMPARE(int(Goods(1)), 2);  // the reward's buns reach the bag
    QVERIFY(State().party.Level() >= 2);
    QVERIFY(Main().PlayerStatusBar().ChatLine().text().contains(QString::fromUtf8("经验值增加：40")));
    STEP(ExpectScene(10006));
    STEP(Click("接受任务：迷宫词印"));
    QTRY_VERIFY_WITH_TIMEOUT(State().events->ReadInteger(kFoodsSection, 2003, 0) == 1, kWaitMs);
    STEP(ExpectScene(10006));

    // The shop: a bun bought and eaten, the map bought, a herb sold.
    STEP(Go("回到镇上", 10001));
    STEP(Go("杂货铺", 10002));
    Screenshot("shop");
    int money = Money();
    STEP(Click("馒头"));
    QTRY_COMPARE_WITH_TIMEOUT(int(Goods(1)), 3, kWaitMs);
    QCOMPARE(Money(), money - 10);
    STEP(ExpectScene(10002));
    STEP(Click("山林地图"));
    QTRY_COMPARE_WITH_TIMEOUT(int(Goods(8)), 1, kWaitMs);
    STEP(ExpectScene(10002));
    money = Money();
    STEP(Click("卖草药"));
    QTRY_COMPARE_WITH_TIMEOUT(Money(), money + 8, kWaitMs);
    STEP(ExpectScene(10002));
    const int spirit = State().party.Attribute(0, PartyTable::kSpirit);
    QVERIFY(spirit < 100);
    STEP(Click("吃馒头"));
    QTRY_COMPARE_WITH_TIMEOUT(int(Goods(1)), 2, kWaitMs);
    QCOMPARE(State().party.Attribute(0, PartyTable::kSpirit), std::min(spirit + 30, 100));
    QVERIFY(Main().PlayerStatusBar().BagLines().join('|').contains(QString::fromUtf8("山林地图")));

    // The forest, the mountain and the maze with its battles in the page and its guardian.
    STEP(ExpectScene(10002));
    STEP(Go("回到镇上", 10001));
    STEP(Go("城门", 10004));
    STEP(Go("青竹林", 10010));
    STEP(Go("上山的小路", 10012));
    STEP(Go("走进迷宫", 10013));
    STEP(Click("推开石门"));
    STEP(AnswerInPage(2));
    STEP(ExpectScene(10014));
    STEP(Click("走向更深处"));
    STEP(AnswerInPage(3, "maze"));
    STEP(ExpectScene(10015));
    STEP(Fight("挑战守卫"));
    STEP(ExpectScene(10016));
    QCOMPARE(State().events->ReadInteger(kEventsSection, 3003, 0), 1);
    QCOMPARE(State().events->ReadInteger(kEventsSection, 4003, 0), 1);  // the task is done
    STEP(Click("接受任务：进京赶考"));
    QTRY_VERIFY_WITH_TIMEOUT(State().events->ReadInteger(kFoodsSection, 2004, 0) == 1, kWaitMs);

    // The exam: ten right answers, remembered as the best score, and the tower's task.
    STEP(ExpectScene(10016));
    STEP(Go("下山去文都", 10020));
    STEP(Go("贡院", 10022));
    Screenshot("exam");
    STEP(Fight("参加考试"));
    STEP(ExpectScene(10026));
    QCOMPARE(State().events->ReadInteger(kEventsSection, 3010, 0), 10);
    QCOMPARE(State().events->ReadInteger(kEventsSection, 3004, 0), 1);
    STEP(Click("接受任务：登塔除魔"));
    QTRY_VERIFY_WITH_TIMEOUT(State().events->ReadInteger(kFoodsSection, 2005, 0) == 1, kWaitMs);

    // Home to the inn, and a save there.
    STEP(ExpectScene(10026));
    STEP(Go("回城中", 10020));
    STEP(Go("回青石镇", 10001));
    STEP(Go("悦来客栈", 10003));
    const QDir saveFolder(QString::fromStdString(program->folder.Path("save").string()));
    QVERIFY(saveFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    InSaveWindow(true);
    STEP(Click("存档"));
    QTRY_COMPARE_WITH_TIMEOUT(saveFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1, kWaitMs);
    const QStringList saved = saveFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    savedMoney = Money();
    savedExperience = State().party.Attribute(0, PartyTable::kExperience);
    savedLevel = State().party.Level();
    QVERIFY(savedLevel >= 3);
    // Kept aside: the first program's folder goes with it.
    QTemporaryDir keep;
    const fs::path save = fs::path(keep.path().toStdString()) / saved.front().toStdString();
    fs::copy(program->folder.Path("save") / saved.front().toStdString(), save, fs::copy_options::recursive);
    answerer.stop();
    program.reset();
    answerer.start(20);

    // A fresh program loads the save with the player as they were, and goes on to the ending.
    STEP(LoadTheSaveAndClimbTheTower(save));
    STEP(ExpectScene(10024));
    STEP(Fight("与遗忘魔决战"));
    STEP(ExpectScene(10025));
    Screenshot("ending");
    QVERIFY(PageText().contains(QString::fromUtf8("恭喜你通关")));
    QCOMPARE(State().events->ReadInteger(kEventsSection, 4005, 0), 1);
    QVERIFY(State().party.Attribute(0, PartyTable::kExperience) > savedExperience);

    // The same save again, and the final fight lost: game over.
    answerer.stop();
    program.reset();
    answerer.start(20);
    STEP(LoadTheSaveAndClimbTheTower(save));
    answerRight = [] { return false; };
    STEP(Fight("与遗忘魔决战"));
    STEP(ExpectScene(14444));
    QVERIFY(!State().UnsavedGame);
  }

  void theBandIsMadeTallerAndItsHeightKept() {
    // 121 pixels at first; dragged taller, the height goes into the settings.
    program = StartProgram();
    QVERIFY(program);
    QCOMPARE(Main().BandHeight(), TForm1::kBrowserBandHeight);
    Main().BandSplitter().setSizes({260, 400});
    Main().ReaderSplitter().setSizes({240, 700});
    Main().StoreBandHeight();
    QVERIFY(program->folder.Read("dat/set.txt").find("band_height=260") != std::string::npos);
    QVERIFY(program->folder.Read("dat/set.txt").find("tree_width=240") != std::string::npos);
    // The next start takes both back when its window first shows (the settings are read after
    // the window is made).
    GeneralOptions& general = program->fixture.options.general;
    general.band_height = general.tree_width = 0;
    TForm1 again(program->fixture.services);
    general.band_height = 260;  // as start-up reads them from the settings, after the window is made
    general.tree_width = 240;
    again.resize(1100, 700);
    again.show();
    QTRY_COMPARE(again.ReaderSplitter().sizes().value(0), 240);
    QTRY_COMPARE(again.BandHeight(), 260);
  }
};

}  // namespace
}  // namespace duvelin

DUVELIN_QTEST_MAIN(duvelin::AdventureTest)
#include "adventure_qtest.moc"
