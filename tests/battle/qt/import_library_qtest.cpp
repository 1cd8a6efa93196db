// The import dialog: a CSV's entries previewed and imported under the name offered, an
// existing library replaced only after a yes; an Anki deck's fields offered by name and sample,
// the preview following the learner's choice; a damaged deck refused with a message.
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include "battle/qt/import_library_dialog.h"
#include "shell/qt/shell_qtest_support.h"

namespace duvelin {
namespace {

using testing::FakePrompter;
using testing::ProgramFolderFixture;

// Each test function gets a fresh program folder and a prompter whose answers it scripts and whose
// shown messages it reads back, so a test sees only the files and prompts it made itself.
class ImportLibraryTest : public QObject {
  Q_OBJECT

 private:
  // Held by pointer so that init() can put a brand-new folder in place before each test, rather
  // than reuse the files a previous test wrote.
  std::unique_ptr<ProgramFolderFixture> folder;
  FakePrompter prompter;

  // Returns an empty string for a cell the preview has no item in, so a missing row fails the
  // comparison instead of dereferencing null.
  QString Cell(ImportLibraryDialog& dialog, int row, int column) {
    QTableWidgetItem* item = dialog.Preview().item(row, column);
    return item ? item->text() : QString();
  }

 private slots:
  // Qt Test calls init() before every test function, so both members start clean each time.
  void init() {
    folder = std::make_unique<ProgramFolderFixture>();
    prompter = FakePrompter();
  }

  void aCsvIsPreviewedAndImportedOnlyOverALibraryAfterAYes() {
    // The header row is not an entry, and "pear," has no meaning, so three data rows give two
    // preview rows: apple at row 0 and plum at row 1.
    folder->Write("in/老师的单词.csv", "word,meaning\r\napple,n. 苹果\r\npear,\r\nplum,n. 李子\r\n");
    ImportLibraryDialog dialog(folder->Folder(), prompter);
    QVERIFY(dialog.Load(QString::fromStdString(folder->Path("in/老师的单词.csv").string())));
    // The name offered is the CSV's own name with .ini in place of .csv.
    QCOMPARE(dialog.NameEdit().text(), QString::fromUtf8("老师的单词.ini"));
    QCOMPARE(dialog.Preview().rowCount(), 2);
    QCOMPARE(Cell(dialog, 1, 0), QStringLiteral("plum"));
    QCOMPARE(Cell(dialog, 1, 1), QString::fromUtf8("n. 李子"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Screenshots are saved only when DUVELIN_SCREENSHOTS names a folder.
    if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
      dialog.grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/import_csv.png"));
    QCOMPARE(dialog.Import(), std::optional<std::string>("老师的单词.ini"));
    // The library lands under Lib/ as GBK text with CRLF line ends, one word=meaning per line.
    QCOMPARE(folder->Read("Lib/老师的单词.ini"), Utf8ToGbk("apple=n. 苹果\r\nplum=n. 李子\r\n"));
    // The report counts what was skipped and why: here pear, for lack of a meaning.
    QVERIFY(prompter.shown.back().text.find("导入 2 个单词；跳过 1 个（没有释义 1 个）") != std::string::npos);

    // An existing library is replaced only after a yes: with No, Import returns nullopt and the
    // file keeps "kept=1"; with Yes, it is overwritten with the imported lines.
    folder->Write("Lib/老师的单词.ini", "kept=1\r\n");
    prompter.answers = {Prompter::Answer::No};
    QCOMPARE(dialog.Import(), std::nullopt);
    QCOMPARE(folder->Read("Lib/老师的单词.ini"), std::string("kept=1\r\n"));
    prompter.answers = {Prompter::Answer::Yes};
    QVERIFY(dialog.Import().has_value());
    QCOMPARE(folder->Read("Lib/老师的单词.ini"), Utf8ToGbk("apple=n. 苹果\r\nplum=n. 李子\r\n"));
  }

  void anAnkiDecksFieldsArePickedByNameAndSample() {
    ImportLibraryDialog dialog(folder->Folder(), prompter);
    // A small deck from the fuzz corpus, read from the source tree rather than from the test
    // folder.
    QVERIFY(dialog.Load(QStringLiteral(DUVELIN_DATA_DIR "/../fuzz/corpus/word_list_fuzz/small_deck.apkg")));
    // Each of the deck's two fields is offered by its number and by its value in the first note,
    // so the learner can tell them apart without field names.
    QCOMPARE(dialog.WordField().count(), 2);
    QCOMPARE(dialog.WordField().itemText(0), QString::fromUtf8("字段 1：abandon"));
    QCOMPARE(Cell(dialog, 0, 1), QString::fromUtf8("vt. 放弃"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
      dialog.grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/import_anki.png"));
    // The word as its own meaning: the preview follows.
    dialog.MeaningField().setCurrentIndex(1);
    QCOMPARE(Cell(dialog, 0, 1), QStringLiteral("abandon"));
    // The deck holds one cloze note, counted as skipped rather than imported.
    QVERIFY(dialog.Words().cloze == 1);

    // The zip signature at the start does not make this an archive: Load returns false and the
    // message the learner sees names Anki.
    folder->Write("in/broken.apkg", "PK\x03\x04 not really a zip");
    QVERIFY(!dialog.Load(QString::fromStdString(folder->Path("in/broken.apkg").string())));
    QVERIFY(prompter.shown.back().text.find("Anki") != std::string::npos);
  }
};

}  // namespace
}  // namespace duvelin

// Builds the test runner's main function around this test class.
DUVELIN_QTEST_MAIN(duvelin::ImportLibraryTest)
#include "import_library_qtest.moc"
