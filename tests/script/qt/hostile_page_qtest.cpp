// A hostile scene page in the real WebEngine band: its script tries to read a file of the user
// (a synchronous request, a picture, a frame, a navigation), a data file of the program folder,
// and to open file:, desktop and program addresses and a web address with the loot, with and
// without a click. Only the program folder's pictures load, and only a web address the user
// clicked reaches the desktop's browser.
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "script/browser/qt/web_browser.h"
#include "shell/qt/shell_qtest_support.h"
#include "support/qt/local_http_server.h"

namespace duvelin {
namespace {

using testing::LocalHttpServer;
using testing::ProgramFolderFixture;

constexpr int kWaitMs = 30000;
constexpr char kSecret[] = "root:x:0:0:secret-of-the-user";

class HostilePageTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramFolderFixture> folder;
  std::unique_ptr<QTemporaryDir> home;  // the user's own files, outside the program folder
  std::unique_ptr<LocalHttpServer> server;
  std::vector<QUrl> opened;
  std::unique_ptr<WebBrowser> browser;

  QString HomeFile(const char* name) const { return home->filePath(QLatin1String(name)); }
  QString FileUrl(const char* name) const { return QUrl::fromLocalFile(HomeFile(name)).toString(); }
  QWidget* MouseTarget() { return browser->focusProxy() ? browser->focusProxy() : browser.get(); }

  QPoint Middle(const char* id) {
    const auto answer = browser->RunScript(
        QStringLiteral("var r = document.getElementById('%1').getBoundingClientRect();"
                       "[Math.round(r.left + 4), Math.round(r.top + r.height / 2)]")
            .arg(QLatin1String(id)));
    if (!answer) return {};
    const QVariantList point = answer->toList();
    return QPoint(point.value(0).toInt(), point.value(1).toInt());
  }
  void UserClick(const char* id) {
    const QPoint point = Middle(id);
    QVERIFY(!point.isNull());
    QTest::mouseMove(MouseTarget(), point);
    QTest::mouseClick(MouseTarget(), Qt::LeftButton, {}, point);
  }
  QString Probe(const char* name) {
    const auto value = browser->RunScript(QStringLiteral("String(window.probe['%1'])").arg(QLatin1String(name)));
    return value ? value->toString() : QString();
  }

  // The page as a scene's description would make it: links, and a script that runs at once.
  std::string HostilePage() const {
    const QString web = server->Url(QStringLiteral("/offer"));
    const QString page = QStringLiteral(
        "<html><body>"
        "<p><a id=web href='%1' target=_blank>offer</a></p>"
        "<p><a id=file href='%2' target=_blank>file</a></p>"
        "<p><a id=desktop href='file:///usr/share/applications/x.desktop' target=_blank>desktop</a></p>"
        "<p><a id=tool href='duvelin://local/duvelin-tool' target=_blank>tool</a></p>"
        "<p><a id=ssh href='ssh://127.0.0.1/' target=_blank>ssh</a></p>"
        "<p><a id=away href='%2'>away</a></p>"
        "<p><a id=clicked href='#' onclick=\"window.open('%2'); window.open('%1?clicked'); return false;\">both</a></p>"
        "<iframe id=frame src='%2'></iframe>"
        "<script>"
        "window.probe = {};"
        "function read(address) {"
        "  try { var x = new XMLHttpRequest(); x.open('GET', address, false); x.send(); return x.status + ':' + "
        "x.responseText; } catch (e) { return 'refused'; } }"
        "probe.file = read('%2');"
        "probe.settings = read('duvelin://local/dat/set.txt');"
        "function picture(name, address) { var i = new Image(); i.onload = function() { probe[name] = 'loaded'; };"
        "  i.onerror = function() { probe[name] = 'refused'; }; i.src = address; }"
        "picture('userPicture', '%3'); picture('ownPicture', 'duvelin://local/img/own.png');"
        "window.open('%2'); window.open('ssh://127.0.0.1/'); window.open('duvelin://local/duvelin-tool');"
        "window.open('file:///usr/share/applications/x.desktop'); window.open('%1?loot=' + encodeURIComponent(probe.file));"
        "</script></body></html>")
                             .arg(web, FileUrl("passwd"), FileUrl("photo.png"));
    return Utf8ToGbk(page.toStdString());
  }

 private slots:
  void init() {
    folder = std::make_unique<ProgramFolderFixture>();
    home = std::make_unique<QTemporaryDir>();
    server = std::make_unique<LocalHttpServer>();
    server->Answer("/offer", {200, "<html><body>offer</body></html>"});
    opened.clear();
    QFile secret(HomeFile("passwd"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write(kSecret);
    secret.close();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(HomeFile("photo.png")));
    std::filesystem::create_directories(folder->Path("img"));
    QVERIFY(picture.save(QString::fromStdString(folder->Path("img/own.png").string())));
    folder->Write("dat/set.txt", "game_tts_vol=80\r\n");
    folder->Write("duvelin-tool", "#!/bin/sh\n");
    browser = std::make_unique<WebBrowser>();
    browser->SetWindowOpener([this](const QUrl& url) { opened.push_back(url); });
    browser->resize(700, 500);
    browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(browser.get()));
  }
  void cleanup() {
    browser.reset();
    server.reset();
    home.reset();
    folder.reset();
  }

  void theScriptReadsNothingOfTheUserAndOpensNothing() {
    browser->WritePage(HostilePage());
    QVERIFY(browser->WaitForLoad());
    const QString page = QString::fromStdString(browser->CurrentUrl());
    QTRY_VERIFY_WITH_TIMEOUT(Probe("userPicture") != QStringLiteral("undefined") &&
                                 Probe("ownPicture") != QStringLiteral("undefined"),
                             kWaitMs);
    QCOMPARE(Probe("ownPicture"), QStringLiteral("loaded"));
    QCOMPARE(Probe("userPicture"), QStringLiteral("refused"));
    QVERIFY2(!Probe("file").contains(QLatin1String(kSecret)), qPrintable(Probe("file")));
    QVERIFY2(!Probe("settings").contains(QLatin1String("game_tts_vol")), qPrintable(Probe("settings")));
    // The frame pointed at the file shows nothing of it.
    const auto frame = browser->RunScript(QStringLiteral(
        "var d = null; try { d = document.getElementById('frame').contentDocument; } catch (e) {}"
        "d && d.body ? d.body.innerText : ''"));
    QVERIFY(frame.has_value());
    QVERIFY(!frame->toString().contains(QLatin1String(kSecret)));

    // A user's click on links to a file, a desktop entry, the tool and ssh: no window, and the
    // page stays; the click on the web address is the only window, and it comes after them.
    for (const char* id : {"file", "desktop", "tool", "ssh", "away"}) UserClick(id);
    UserClick("web");
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), size_t{1}, kWaitMs);
    QCOMPARE(opened[0], QUrl(server->Url(QStringLiteral("/offer"))));
    // A click that runs window.open: its web window opens, its file: window does not.
    UserClick("clicked");
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), size_t{2}, kWaitMs);
    QCOMPARE(opened[1], QUrl(server->Url(QStringLiteral("/offer?clicked"))));
    QTest::qWait(300);
    QCOMPARE(opened.size(), size_t{2});
    QCOMPARE(QString::fromStdString(browser->CurrentUrl()), page);
    // Nothing reached the web server carrying the file.
    for (const LocalHttpServer::Request& request : server->requests) QVERIFY(!request.target.contains("loot"));
  }

  void aNavigationToAFileIsRefusedEvenWhenTyped() {
    browser->Navigate(FileUrl("passwd").toStdString());
    browser->WaitForLoad();
    QTest::qWait(200);
    QVERIFY(!QString::fromStdString(browser->CurrentUrl()).startsWith(QLatin1String("file:")));
    const auto text = browser->RunScript(QStringLiteral("document.body ? document.body.innerText : ''"));
    QVERIFY(!text || !text->toString().contains(QLatin1String(kSecret)));
  }
};

}  // namespace
}  // namespace duvelin

DUVELIN_QTEST_MAIN(duvelin::HostilePageTest)
#include "hostile_page_qtest.moc"
