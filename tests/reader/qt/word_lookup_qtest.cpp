// Look-up in the reader, in the program's own windows over a small dictionary: a double click
// and (picking by mouse) a resting pointer show the word's card beside it with its phonetic,
// meaning and exam books; the view keeps the keyboard focus, Esc, a click elsewhere and moving
// away close it; "加入生词本" stores the dictionary's meaning at once, or asks for one the
// dictionary does not know; F9 offers the dictionary's meaning.
#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>

#include "battle/qt/battle_window.h"
#include "reader/qt/word_lookup.h"
#include "reader/qt/word_lookup_popup.h"
#include "reader_qtest_support.h"
#include "shell/qt/application_windows.h"
#include "shell/qt/main_window.h"

namespace duvelin {
namespace {

using testing::CellCentre;
using testing::ColumnOf;
using testing::Gbk;
using testing::ProgramWindows;

constexpr int kWaitMs = 30000;

constexpr char kDictionary[] =
    "word\tphonetic\tmeaning\ttags\tfrequency\tforms\n"
    "go\tɡəʊ\tv. 去；走\tzk gk cet4\t35\tp:went/d:gone\n"
    "children\tˈtʃɪldrən\tn. 孩子们\tzk\t800\t0:child/1:s\n"
    "home\thəʊm\tn. 家；adv. 回家\tzk gk\t200\t\n"
    "well-known\t\ta. 著名的\tcet4 cet6\t5000\t\n";

class WordLookupTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramWindows> program;
  TForm1* window = nullptr;

  ReadingView& View() { return window->Reader(); }
  WordLookup& Lookup() { return window->Lookup(); }
  WordLookupPopup& Popup() { return *Lookup().Popup(); }
  QPoint WordPoint(const char* word) { return CellCentre(View(), 0, ColumnOf(View(), 0, word) + 1); }
  QPushButton* Button(const char* caption) {
    for (QPushButton* button : Popup().findChildren<QPushButton*>())
      if (button->text() == QString::fromUtf8(caption)) return button;
    return nullptr;
  }
  void PointOutside() {
    QCursor::setPos(window->MaterialTree().mapToGlobal(QPoint(5, 5)));
    QTest::mouseMove(&window->MaterialTree(), QPoint(5, 5));
  }
  // The pointer comes to rest on a place of the viewport.
  void RestAt(QPoint point) {
    QCursor::setPos(View().viewport()->mapToGlobal(point));
    QTest::mouseMove(View().viewport(), point);
  }

 private slots:
  void init() {
    program = std::make_unique<ProgramWindows>();
    program->folder.WriteGbk("dat/set.txt", "quci_guangbiao=1\r\nlangdu_gaoliang=1\r\n");
    program->folder.WriteGbk("web/start.htm", "<html><body>start</body></html>");
    program->folder.WriteGbk("dat/new.dat",
                             "The children went home with qwzxvk, well-known people.\r\n***分割符***\r\n"
                             "孩子们回家了。\r\n");
    program->folder.Write("dict/dictionary.tsv", kDictionary);
    program->folder.CopyBundled("words.ini");
    QVERIFY(program->windows.CreateAll().ok());
    window = program->windows.MainWindow();
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(window->FirstShowDone(), kWaitMs);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::qWait(20);
    View().setFocus();
  }
  void cleanup() {
    window = nullptr;
    program.reset();
  }

  void doubleClickShowsTheCardAndTheViewKeepsTheKeys() {
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, WordPoint("went"));
    QTRY_VERIFY(Lookup().IsShown());
    QCOMPARE(Popup().ShownText(), QStringLiteral("go|/ɡəʊ/|went → go|v. 去；走|中考 高考 四级|朗读|加入生词本"));
    // Beside the word, below it.
    const QPoint word = View().viewport()->mapToGlobal(WordPoint("went"));
    QVERIFY(Popup().geometry().top() > word.y());
    QVERIFY(qAbs(Popup().geometry().left() - word.x()) < 60);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&View()));
    QTest::keyClick(&View(), Qt::Key_Escape);
    QVERIFY(!Lookup().IsShown());

    // A form the entry names, a hyphenated word, and a click elsewhere.
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, WordPoint("children"));
    QTRY_VERIFY(Lookup().IsShown());
    QCOMPARE(Popup().ShownText(), QStringLiteral("children|/ˈtʃɪldrən/|children 是 child 的变化形式|n. 孩子们|中考|朗读|加入生词本"));
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, WordPoint("known"));
    QTRY_VERIFY(Popup().ShownText().startsWith(QStringLiteral("well-known|a. 著名的|四级 六级")));
    QTest::mouseClick(&window->MaterialTree(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!Lookup().IsShown());
  }

  void restingThePointerLooksUpAndMovingAwayCloses() {
    window->Control(ShellCommand::PickByMouse)->click();
    View().setFocus();
    RestAt(WordPoint("home"));
    QTRY_VERIFY_WITH_TIMEOUT(Lookup().IsShown(), 3000);
    QVERIFY(Popup().ShownText().startsWith(QStringLiteral("home|/həʊm/|n. 家；adv. 回家")));
    PointOutside();
    QTest::mouseMove(View().viewport(), QPoint(View().viewport()->width() - 5, View().viewport()->height() - 5));
    QVERIFY(!Lookup().IsShown());
    // Picking by caret, resting shows nothing.
    window->Control(ShellCommand::PickByCaret)->click();
    RestAt(WordPoint("home"));
    QTest::qWait(WordLookup::kRestMs + 300);
    QVERIFY(!Lookup().IsShown());
  }

  void addingStoresTheMeaningOrAsksForOne() {
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, WordPoint("went"));
    QTRY_VERIFY(Lookup().IsShown());
    QPushButton* add = Button("加入生词本");
    QVERIFY(add);
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(Lookup().IsShown());
    QCOMPARE(add->text(), QStringLiteral("已加入生词本"));
    QVERIFY(!add->isEnabled());
    QCOMPARE(program->folder.Read("lib/生词本.ini"), Gbk("[word]\r\nwent=(go) v. 去；走\r\n"));
    QCOMPARE(program->windows.BattleWindow()->LibraryBox().findText(QStringLiteral("生词本.ini")), 1);

    // A word the dictionary does not know: the card says so and the meaning is asked for.
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, WordPoint("qwzxvk"));
    QTRY_VERIFY(Popup().ShownText().startsWith(QStringLiteral("qwzxvk|词典中没有找到|朗读|加入生词本")));
    program->fixture.prompter.lines = {std::string("qwzxvk=生造词")};
    QTest::mouseClick(Button("加入生词本"), Qt::LeftButton);
    QCOMPARE(program->fixture.prompter.asked.back(), std::string("请输入单词的解释  |在等于号后面输入单词解释           |qwzxvk="));
    QCOMPARE(program->folder.Read("lib/生词本.ini"), Gbk("[word]\r\nwent=(go) v. 去；走\r\nqwzxvk=生造词\r\n"));
  }

  void f9OffersTheDictionarysMeaning() {
    QTextCursor select = View().textCursor();
    const int at = ColumnOf(View(), 0, "went");
    select.setPosition(at);
    select.setPosition(at + 4, QTextCursor::KeepAnchor);
    View().setTextCursor(select);
    program->fixture.prompter.lines = {std::nullopt};
    QTest::keyClick(&View(), Qt::Key_F9);
    QCOMPARE(program->fixture.prompter.asked.back(),
             std::string("请输入单词的解释  |在等于号后面输入单词解释           |went=(go) v. 去；走"));
  }
};

}  // namespace
}  // namespace duvelin

DUVELIN_READER_QTEST_MAIN(duvelin::WordLookupTest)
#include "word_lookup_qtest.moc"
