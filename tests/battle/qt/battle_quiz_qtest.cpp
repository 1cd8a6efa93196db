// Battles in the real battle window: questions answered by a number key and by a click (the
// wrong bar turning red with the right text), typing mode answered by typing the word in capital
// letters, a refused escape answering the third choice, and the scene looked at.
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

#include "battle/battle_scene.h"
#include "battle/pop_save_record.h"
#include "battle/qt/battle_renderer.h"
#include "battle/qt/battle_scene_panel.h"
#include "battle/qt/battle_window.h"
#include "battle/qt/session_summary_window.h"
#include "battle/quiz.h"
#include "common/line_list.h"
#include "shell/qt/application_windows.h"
#include "shell/qt/shell_qtest_support.h"

namespace duvelin {
namespace {

using testing::ProgramWindows;

constexpr int kWaitMs = 15000;

BattleRequest Battle(int32_t kind, int32_t parameter, bool noEscape = false) {
  return BattleRequest{kind, parameter, 0, BattleOpening::Plain, {}, -1, noEscape};
}

// The number of clearly red pixels in a picture.
int RedPixels(const QImage& picture) {
  int red = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  return red;
}

// The number of clearly green pixels (the right answer's colour, RGB 0,128,0).
int GreenPixels(const QImage& picture) {
  int green = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      green += c.green() > 90 && c.red() < 60 && c.blue() < 60;
    }
  return green;
}

class BattleQuizTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindows> program;

  TForm_pop& Window() { return *program->windows.BattleWindow(); }

  // A library of words that may all be typed (5 to 14 letters).
  void Start() {
    program = std::make_unique<ProgramWindows>();
    program->folder.CopyBundled("dat/set.txt");
    LineList words;
    for (const char* word : {"apple", "banana", "cherry", "damson", "elderberry", "figtree", "grapes", "hazelnut"})
      words.push_back(std::string(word) + "=fruit " + word);
    program->folder.Write("words.ini", JoinLinesCrLf(words));
    QVERIFY(program->windows.CreateAll().ok());
    program->fixture.options.quiz.not_tiankong = 1;  // no fill-ins: every question may be typed
    program->fixture.options.display.game_speed_a = 1;
  }

  // Inside the battle: waits for the next open question with its choices shown, cutting the
  // choices' delay short.
  bool WaitForChoices() {
    auto* delay = Window().findChild<QTimer*>(QStringLiteral("DelayTimer"));
    return QTest::qWaitFor(
        [&] {
          if (delay->isActive() && delay->remainingTime() > 5) delay->start(1);
          return Window().ChoicesState() == 1 && Window().InputReady() && !Window().CurrentQuiz()->Answered();
        },
        kWaitMs);
  }

  void ClickBar(int bar) {
    const SceneRect r = FinalBarRect(bar, Window().Renderer()->Layout());
    const QPointF at((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    QWidget& panel = Window().Panel();
    QMouseEvent move(QEvent::MouseMove, at, panel.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&panel, &move);
    QMouseEvent press(QEvent::MouseButtonPress, at, panel.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&panel, &press);
  }

 private slots:
  void cleanup() { program.reset(); }

  void answersByKeyAndByClick() {
    Start();
    int wrongBar = 0;
    int red = 0;
    bool asked = false;
    QTimer::singleShot(0, [&] {
      QVERIFY(WaitForChoices());
      asked = true;
      const int right = Window().CurrentQuiz()->Question().correctSlot;
      QTest::keyClick(&Window().Panel(), static_cast<Qt::Key>(Qt::Key_1 + right));
      QVERIFY(WaitForChoices());
      const QuizQuestion question = Window().CurrentQuiz()->Question();
      wrongBar = (question.correctSlot + 1) % 3 + 1;
      ClickBar(wrongBar);
      red = RedPixels(Window().Renderer()->ChoiceBarPicture(wrongBar));
      // The chosen bar keeps its own text, in red; the right one shows the right text, in green.
      QCOMPARE(Window().Renderer()->ChoiceBarText(wrongBar), question.choices[static_cast<size_t>(wrongBar - 1)]);
      QVERIFY(question.choices[static_cast<size_t>(wrongBar - 1)] != question.CorrectChoice());
      QCOMPARE(Window().Renderer()->ChoiceBarText(question.correctSlot + 1), question.CorrectChoice());
      QVERIFY(GreenPixels(Window().Renderer()->ChoiceBarPicture(question.correctSlot + 1)) > 20);
      QCOMPARE(RedPixels(Window().Renderer()->ChoiceBarPicture(question.correctSlot + 1)), 0);
      if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
        Window().grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/battle_wrong.png"));
    });
    const BattleOutcome outcome = Window().RunBattle(Battle(kQuizBattle, 1));
    QVERIFY(asked);
    QCOMPARE(outcome.result, 2);
    QVERIFY(red > 20);  // the clicked bar is red
    QVERIFY(!Window().isVisible());
    // The summary stays after the window: the counts and the missed word with its meaning.
    SessionSummaryWindow* summary = Window().Summary();
    QVERIFY(summary && summary->isVisible());
    const QStringList lines = summary->ShownLines();
    QVERIFY2(lines.contains(QString::fromUtf8("答对 1 题，答错 1 题，正确率 50%")), qPrintable(lines.join('|')));
    const std::string missed = Window().CurrentQuiz()->SessionAnswers().back().word;
    QVERIFY(lines.contains(QString::fromStdString(missed)));
    QVERIFY(lines.contains(QString::fromStdString("fruit " + missed)));
    if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
      summary->grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/summary.png"));
    summary->close();
    const TPopSaveRecord& record = Window().State()->Record();
    QCOMPARE(record.Get(TPopSaveRecord::kRightClicks), 1);
    QCOMPARE(record.Get(TPopSaveRecord::kWrongClicks), 1);
  }

  void typingTheWordInCapitalsIsRight() {
    Start();
    QVERIFY(!Window().TypingMode());
    bool typed = false;
    QTimer::singleShot(0, [&] {
      QTest::keyClick(&Window().Panel(), Qt::Key_P, Qt::ControlModifier);
      QVERIFY(Window().TypingMode());
      QVERIFY(WaitForChoices());
      QLineEdit* box = Window().TypingBox();
      QVERIFY(QTest::qWaitFor([box] { return box->isVisible(); }, kWaitMs));
      QCOMPARE(Window().CurrentQuiz()->Question().correctSlot, 0);  // bar 1 shows the right answer
      QTest::keyClicks(box, QString::fromStdString(Window().CurrentQuiz()->Question().text).toUpper());
      typed = true;
    });
    const BattleOutcome outcome = Window().RunBattle(Battle(kQuizBattle, 0));
    QVERIFY(typed);
    QCOMPARE(outcome.result, 1);
    QVERIFY(!Window().TypingBox()->isVisible());
  }

  void aRefusedEscapeAnswersTheThirdChoice() {
    Start();
    bool stayed = false;
    QTimer::singleShot(0, [&] {
      QVERIFY(WaitForChoices());
      Window().close();
      // The close was refused and the open question answered (its outcome has run meanwhile).
      const TPopSaveRecord& record = Window().State()->Record();
      stayed = record.Get(TPopSaveRecord::kRightClicks) + record.Get(TPopSaveRecord::kWrongClicks) == 1;
      // A wrong third choice lets the fight go on: the next question is answered right.
      while (Window().isVisible() && WaitForChoices())
        QTest::keyClick(&Window().Panel(), static_cast<Qt::Key>(Qt::Key_1 + Window().CurrentQuiz()->Question().correctSlot));
    });
    const BattleOutcome outcome = Window().RunBattle(Battle(kFightBattle, 1, true));
    QVERIFY(stayed);
    QCOMPARE(outcome.result, 1);
  }
};

}  // namespace
}  // namespace duvelin

QTEST_MAIN(duvelin::BattleQuizTest)
#include "battle_quiz_qtest.moc"
