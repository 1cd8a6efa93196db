// The Qt adapters of the common interfaces: the scheduler on the event loop, private messages
// posted as events to their target, the prompter's dialogs with their captions, texts and
// answers, and the pictures decoded ahead.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QProcess>
#include <QtTest>

#include "common/qt/chinese_translations.h"
#include "common/qt/picture_preloader.h"
#include "common/qt/single_instance.h"
#include "common/qt/qt_message_poster.h"
#include "common/qt/qt_prompter.h"
#include "common/qt/qt_scheduler.h"

namespace duvelin {
namespace {

class Receiver : public QObject {
 public:
  std::vector<PrivateMessage> received;
  bool event(QEvent* event) override {
    if (event->type() == PrivateMessageEvent::EventType()) {
      received.push_back(static_cast<PrivateMessageEvent*>(event)->Message());
      return true;
    }
    return QObject::event(event);
  }
};

// Does `action` on the next modal dialog once it is up.
void OnNextModal(std::function<void(QWidget*)> action) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, action] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      poll->stop();
      poll->deleteLater();
      action(modal);
    }
  });
  poll->start(10);
}

class QtAdaptersTest : public QObject {
  Q_OBJECT

 private slots:
  void schedulerRunsTasksFromTheLoopOnly() {
    QtScheduler scheduler;
    std::vector<std::string> order;
    scheduler.Post([&] { order.push_back("posted"); });
    QVERIFY(order.empty());
    scheduler.RunAfter(5, [&] { order.push_back("after"); });
    int repeats = 0;
    Scheduler::TimerId every = 0;
    every = scheduler.RunEvery(2, [&] {
      if (++repeats == 3) scheduler.Cancel(every);  // a task may cancel its own timer
    });
    const Scheduler::TimerId cancelled = scheduler.RunAfter(1, [&] { order.push_back("cancelled"); });
    scheduler.Cancel(cancelled);
    QTRY_COMPARE(repeats, 3);
    QTRY_COMPARE(order, (std::vector<std::string>{"posted", "after"}));
    QTest::qWait(20);
    QCOMPARE(repeats, 3);
  }

  void privateMessagesArePostedToTheirTarget() {
    QtMessagePoster poster;
    Receiver main;
    poster.Register(MessageTarget::MainWindow, &main);
    poster.Post(MessageTarget::MainWindow, {MSG_GAME_COMMAND, GAME_RUN_LINK_G, 0});
    poster.Post(MessageTarget::Trainer, {MSG_SPEECH_DONE, SPEECH_DONE_WPARAM, 0});  // no trainer: dropped
    QVERIFY(main.received.empty());
    QTRY_COMPARE(main.received.size(), size_t{1});
    QCOMPARE(main.received[0], (PrivateMessage{MSG_GAME_COMMAND, GAME_RUN_LINK_G, 0}));
    {
      Receiver gone;
      poster.Register(MessageTarget::Trainer, &gone);
    }
    poster.Post(MessageTarget::Trainer, {MSG_SPEECH_DONE, SPEECH_DONE_WPARAM, 0});
    QCoreApplication::processEvents();
  }

  void prompterShowsTheBoxAndReturnsTheAnswer_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(Prompter::Buttons::YesNo) << int(QMessageBox::Yes) << int(Prompter::Answer::Yes);
    QTest::newRow("no") << int(Prompter::Buttons::YesNo) << int(QMessageBox::No) << int(Prompter::Answer::No);
    QTest::newRow("ok") << int(Prompter::Buttons::Ok) << int(QMessageBox::Ok) << int(Prompter::Answer::Ok);
    QTest::newRow("cancel") << int(Prompter::Buttons::OkCancel) << int(QMessageBox::Cancel)
                            << int(Prompter::Answer::Cancel);
  }
  void prompterShowsTheBoxAndReturnsTheAnswer() {
    QFETCH(int, buttons);
    QFETCH(int, pressed);
    QFETCH(int, answer);
    QWidget parent;
    QtPrompter prompter(&parent);
    QString caption, text;
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      caption = box->windowTitle();
      text = box->text();
      box->button(static_cast<QMessageBox::StandardButton>(pressed))->click();
    });
    const auto result = prompter.ShowMessage("文件不存在", "错误", static_cast<Prompter::Buttons>(buttons),
                                             Prompter::Icon::Error);
    QCOMPARE(int(result), answer);
    QCOMPARE(caption, QStringLiteral("错误"));
    QCOMPARE(text, QStringLiteral("文件不存在"));
  }

  // With Qt's translations the standard buttons speak Chinese, as the program's questions do.
  void standardButtonsAreChinese() {
    QVERIFY(InstallChineseTranslations(*QCoreApplication::instance()));
    QtPrompter prompter;
    QStringList texts;
    OnNextModal([&texts](QWidget* modal) {
      for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) texts << button->text();
      QMetaObject::invokeMethod(modal, "reject");
    });
    prompter.ShowMessage("是否覆盖？", "提示", Prompter::Buttons::YesNo, Prompter::Icon::Question);
    QVERIFY2(texts.join(' ').contains(QStringLiteral("是")), qPrintable(texts.join(' ')));
    QVERIFY2(texts.join(' ').contains(QStringLiteral("否")), qPrintable(texts.join(' ')));
  }

  // One copy per program folder: a later claim asks the first copy to come forward; another
  // folder has its own; a server file left by a dead copy is taken over.
  void singleInstancePerProgramFolder() {
    QTemporaryDir one, two;
    int raised = 0;
    SingleInstance first(one.path().toStdString(), [&raised] { ++raised; });
    QVERIFY(first.Claim());
    SingleInstance again(one.path().toStdString(), [] {});
    QVERIFY(!again.Claim());
    QTRY_COMPARE(raised, 1);
    SingleInstance other(two.path().toStdString(), [] {});
    QVERIFY(other.Claim());

    QTemporaryDir three;
    const QString name = SingleInstance::ServerName(three.path().toStdString());
    QFile stale(QDir::tempPath() + QLatin1Char('/') + name);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance afterCrash(three.path().toStdString(), [] {});
    QVERIFY(afterCrash.Claim());
  }

  // Another program posts a page reload to the copy running on a folder, as a second process
  // does: the reloads arrive, any other code is refused, and with no copy running it is told.
  void anotherProgramPostsThePageReloads() {
    QTemporaryDir folder;
    std::vector<std::pair<int32_t, int64_t>> posted;
    SingleInstance running(folder.path().toStdString(), [] {},
                           [&posted](int32_t code, int64_t number) { posted.emplace_back(code, number); });
    QVERIFY(running.Claim());
    auto post = [&folder](const QString& code, const QString& number) {
      QProcess second;
      second.start(QStringLiteral(DUVELIN_PROGRAM_PATH),
                   {QStringLiteral("--program-folder"), folder.path(), QStringLiteral("--post"), code, number});
      if (!second.waitForStarted(10000)) return -1;
      // The running copy answers from this event loop while the second process waits.
      if (!QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, 20000)) return -2;
      return second.exitCode();
    };
    QCOMPARE(post(QStringLiteral("1086"), QStringLiteral("10001")), 0);
    QCOMPARE(post(QStringLiteral("1087"), QStringLiteral("20002")), 0);
    QCOMPARE(post(QStringLiteral("36"), QStringLiteral("1")), 0);  // delivered, and refused there
    QTRY_COMPARE(posted.size(), size_t{2});
    QTest::qWait(200);
    QCOMPARE(posted, (std::vector<std::pair<int32_t, int64_t>>{{1086, 10001}, {1087, 20002}}));

    QTemporaryDir nobody;
    QProcess lonely;
    lonely.start(QStringLiteral(DUVELIN_PROGRAM_PATH),
                 {QStringLiteral("--program-folder"), nobody.path(), QStringLiteral("--post"), QStringLiteral("1086"),
                  QStringLiteral("1")});
    QVERIFY(lonely.waitForFinished(20000));
    QCOMPARE(lonely.exitCode(), 1);
  }

  // Pictures decoded ahead are handed out once each; a file never asked for, or taken already,
  // is the caller's to load; a damaged one comes out as a null picture.
  void picturePreloaderHandsOutEachPictureOnce() {
    QTemporaryDir dir;
    const std::filesystem::path good = (dir.path() + QStringLiteral("/good.png")).toStdString();
    const std::filesystem::path damaged = (dir.path() + QStringLiteral("/damaged.jpg")).toStdString();
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(QString::fromStdString(good.string())));
    QFile bad(QString::fromStdString(damaged.string()));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("\xff\xd8 not a picture");
    bad.close();

    PicturePreloader preloader;
    preloader.Start({good, damaged});
    preloader.Start({good});  // already under way: not decoded twice
    std::optional<QImage> taken = preloader.Take(good);
    QVERIFY(taken);
    QCOMPARE(taken->size(), QSize(7, 5));
    QCOMPARE(taken->pixelColor(3, 2), QColor(Qt::red));
    QVERIFY(!preloader.Take(good));
    std::optional<QImage> broken = preloader.Take(damaged);
    QVERIFY(broken && broken->isNull());
    QVERIFY(!preloader.Take((dir.path() + QStringLiteral("/never.png")).toStdString()));
  }

  void prompterAsksForALine() {
    QtPrompter prompter;
    OnNextModal([](QWidget* modal) {
      auto* edit = modal->findChild<QLineEdit*>();
      QVERIFY(edit);
      QCOMPARE(edit->text(), QStringLiteral("旧名"));
      // The cursor waits after the initial text: typing adds to it.
      QTRY_VERIFY(edit->selectedText().isEmpty());
      QCOMPARE(edit->cursorPosition(), 2);
      QTest::keyClicks(edit, QStringLiteral("x"));
      QCOMPARE(edit->text(), QStringLiteral("旧名x"));
      edit->setText(QStringLiteral("新名"));
      QMetaObject::invokeMethod(modal, "accept");
    });
    QCOMPARE(prompter.AskLine("改名", "名称：", "旧名"), std::optional<std::string>("新名"));
    OnNextModal([](QWidget* modal) { QMetaObject::invokeMethod(modal, "reject"); });
    QCOMPARE(prompter.AskLine("改名", "名称：", ""), std::nullopt);
  }
};

}  // namespace
}  // namespace duvelin

QTEST_MAIN(duvelin::QtAdaptersTest)
#include "qt_adapters_qtest.moc"
