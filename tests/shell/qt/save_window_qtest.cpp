// The save window 存取进度: its controls, a save listed after it is made, the password fields
// enabled by the protected-save box, a load that asks for the password and ticks the box, and a
// delete that asks first.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "script/save_procedure.h"
#include "shell/qt/save_window.h"
#include "shell/qt/shell_qtest_support.h"
#include "support/fake_clock.h"

namespace duvelin {
namespace {

using testing::FakePrompter;
using testing::ProgramFolderFixture;

class SaveWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void savingLoadingAndDeletingThroughTheWindow() {
    ProgramFolderFixture folder;
    GameState state;
    state.StartNewGame();
    state.CurrentScene = 10002;
    FakePrompter prompter;
    testing::FakeClock clock;
    clock.now = {2026, 1, 2, 3, 4, 5, 0};
    SaveServices services{state, prompter, clock, folder.Folder(), {}};
    services.title = [] { return std::string("store"); };
    int loads = 0;
    TForm_save window(services, [&loads] { ++loads; }, {});
    QCOMPARE(window.windowTitle(), QString::fromUtf8("存取进度"));
    const char* captions[] = {"保存进度", "用存储卡保存进度", "读取进度", "删除", "关闭", "打开目录"};
    for (int i = 0; i < 6; ++i) QCOMPARE(window.Button(i).text(), QString::fromUtf8(captions[i]));
    QVERIFY(!window.Password().isEnabled());
    window.ProtectedBox().setChecked(true);
    QVERIFY(window.Password().isEnabled() && window.Repeat().isEnabled());
    QCOMPARE(window.Password().echoMode(), QLineEdit::Password);

    // A protected save: listed, marked, and the fields emptied.
    window.Password().setText(QStringLiteral("pw"));
    window.Repeat().setText(QStringLiteral("pw"));
    window.Button(TForm_save::kSave).click();
    window.Refresh();
    QCOMPARE(window.List().count(), 1);
    QVERIFY(window.List().item(0)->text().contains(QString::fromUtf8("〔加密〕")));
    QVERIFY(window.Password().text().isEmpty());
    if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
      window.grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/save_window.png"));

    // Loading without the password asks for it and ticks the box; with it, the game comes back.
    window.ProtectedBox().setChecked(false);
    state.CurrentScene = 10001;
    window.List().setCurrentRow(0);
    window.Button(TForm_save::kLoad).click();
    QCOMPARE(QString::fromStdString(prompter.shown.back().caption), QString::fromUtf8("输入密码"));
    QVERIFY(window.ProtectedBox().isChecked());
    QCOMPARE(loads, 0);
    window.Password().setText(QStringLiteral("pw"));
    window.Button(TForm_save::kLoad).click();
    QCOMPARE(loads, 1);
    QCOMPARE(state.CurrentScene, 10002);

    // Deleting asks first; a "No" keeps the save.
    window.List().setCurrentRow(0);
    prompter.answers.push_back(Prompter::Answer::No);
    window.Button(TForm_save::kDelete).click();
    QCOMPARE(window.List().count(), 1);
    window.Password().setText(QStringLiteral("pw"));
    window.List().setCurrentRow(0);
    window.Button(TForm_save::kDelete).click();
    QCOMPARE(window.List().count(), 0);
  }
};

}  // namespace
}  // namespace duvelin

QTEST_MAIN(duvelin::SaveWindowTest)
#include "save_window_qtest.moc"
