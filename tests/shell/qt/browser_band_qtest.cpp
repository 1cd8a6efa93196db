// The browser band over WebEngine: GBK pages served from the program folder and from memory,
// the banner written into a blank page, link clicks in our pages posting MSG_GAME_COMMAND and
// the same links in a remote page left alone, the right click taken for the shared menu, and
// the page's pixels drawn into the band.
#include <QMenu>
#include <QTcpServer>
#include <QTcpSocket>

#include "script/browser/browser_addresses.h"
#include "script/browser/link_interceptor.h"
#include "script/browser/qt/web_browser.h"
#include "shell_qtest_support.h"
#include "support/recording_poster.h"

namespace duvelin {
namespace {

using testing::ProgramFolderFixture;
using testing::RecordingPoster;

// The link page: one link whose href is a game statement and one whose href is a bare number;
// linkInOurPagePostsTheGameCommand expects the first to post GAME_RUN_LINK_G and the second
// GAME_SHOW_SCENE, each keeping its href as the pending link.
constexpr char kLinkPage[] =
    "<html><head><title>链接</title></head><body><p id=\"text\">中文页面</p>"
    "<a id=\"start\" href=\"game_cmd_execute('Pstart')\">开始新游戏</a>"
    "<a id=\"scene\" href=\"10001\">场景</a></body></html>";

// A one-page HTTP server on 127.0.0.1 that answers every request with the link page and
// remembers the paths asked for.
class PageServer : public QObject {
 public:
  // Paths of all requests in arrival order, taken from the second space-separated token of each
  // read; a read with no space gives an empty string through value(1).
  QStringList paths;

  PageServer() {
    // Port 0 lets the system pick a free port, which Address reads back through serverPort.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      // Drains every queued connection in one signal, since several may be pending before the slot
      // runs.
      while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // The socket is the context object, so the handler lives only as long as the socket; each
        // readyRead answers once and disconnects, taking the first read as the whole request line.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          const QByteArray request = socket->readAll();
          paths << QString::fromLatin1(request.split(' ').value(1));
          // The body is sent as GBK with the charset named in the header, so the Chinese text read
          // back in the test only matches if the browser decodes GBK.
          const QByteArray body = QByteArray::fromStdString(Utf8ToGbk(kLinkPage));
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html;charset=gbk\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
          // Connection: close plus Content-Length tells the browser where the body ends;
          // disconnectFromHost closes only after pending data is written.
          socket->disconnectFromHost();
        });
      }
    });
  }
  // Every path gets the same page, so page.htm only names the first request.
  QString Address() const { return QStringLiteral("http://127.0.0.1:%1/page.htm").arg(m_server.serverPort()); }

 private:
  QTcpServer m_server;
};

class BrowserBandTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramFolderFixture> folder;
  RecordingPoster poster;
  std::unique_ptr<LinkInterceptor> links;
  std::unique_ptr<WebBrowser> browser;

  // An empty answer becomes a marker string, so a failed script shows up as a readable mismatch in
  // QCOMPARE.
  QString Run(const QString& script) {
    std::optional<QVariant> result = browser->RunScript(script);
    return result ? result->toString() : QStringLiteral("<no answer>");
  }

 private slots:
  // Each test gets a fresh folder holding web/start.htm, an emptied poster and a new interceptor
  // and browser, so no page or posted message carries over between tests.
  void init() {
    folder = std::make_unique<ProgramFolderFixture>();
    folder->WriteGbk("web/start.htm", kLinkPage);
    poster.posted.clear();
    links = std::make_unique<LinkInterceptor>(poster, folder->Folder());
    browser = std::make_unique<WebBrowser>();
    browser->SetLinkInterceptor(links.get());
    // The band is 700 by 121, so the point (400, 90) sampled in thePageIsDrawnIntoTheBand lies
    // inside it.
    browser->resize(700, 121);
    browser->show();
  }
  // Torn down in reverse order: the browser before the interceptor it holds, the interceptor
  // before the folder it reads.
  void cleanup() {
    browser.reset();
    links.reset();
    folder.reset();
  }

  void servesGbkPagesFromTheProgramFolderAndFromMemory() {
    // The title and text checked next are those of web/start.htm, so the maker page address must
    // lead to that file.
    browser->Navigate(kMakerPageAddress);
    QVERIFY(browser->WaitForLoad());
    QCOMPARE(Run(QStringLiteral("document.getElementById('text').innerText")), QStringLiteral("中文页面"));
    QCOMPARE(browser->title(), QStringLiteral("链接"));

    browser->WritePage(Utf8ToGbk("<html><body><p>内存里的页面</p></body></html>"));
    QVERIFY(browser->WaitForLoad());
    QCOMPARE(Run(QStringLiteral("document.body.innerText")).trimmed(), QStringLiteral("内存里的页面"));
    // A page written from memory gets an address with a memory query rather than a file path.
    QVERIFY(browser->CurrentUrl().starts_with("duvelin://local/?memory="));

    // The load result is not checked; the test only requires that no text from the earlier page
    // remains.
    browser->Navigate("duvelin://local/web/missing.htm");
    browser->WaitForLoad();
    QVERIFY(Run(QStringLiteral("document.body ? document.body.innerText : ''")).indexOf(QStringLiteral("中文")) < 0);
  }

  // Drawn as the program draws it (in software on a machine without a graphics card): the
  // page's own colours reach the band's pixels.
  void thePageIsDrawnIntoTheBand() {
    browser->WritePage("<html><body style=\"margin:0;background:#3a76b3\">"
                       "<div style=\"width:100px;height:60px;background:#f4f9ef\"></div></body></html>");
    QVERIFY(browser->WaitForLoad());
    const auto colourAt = [this](QPoint point) { return browser->grab().toImage().pixelColor(point).name(); };
    // Waits up to ten seconds because drawing may lag the load; (400, 90) lies outside the 100 by
    // 60 div and shows the body colour, while (50, 30) lies inside the div.
    QTRY_COMPARE_WITH_TIMEOUT(colourAt(QPoint(400, 90)), QStringLiteral("#3a76b3"), 10000);
    QCOMPARE(colourAt(QPoint(50, 30)), QStringLiteral("#f4f9ef"));
  }

  void bannerIsWrittenIntoTheBlankPage() {
    browser->Navigate("about:blank");
    // The spy is created after Navigate, so it counts only the write below, whose argument arrives
    // as text without markup.
    QSignalSpy written(browser.get(), &WebBrowser::documentWritten);
    browser->DocumentWrite("<b>Duvelin</b> 欢迎");
    QCOMPARE(written.count(), 1);
    QCOMPARE(written[0][0].toString().trimmed(), QStringLiteral("Duvelin 欢迎"));
    QCOMPARE(Run(QStringLiteral("document.body.innerText")).trimmed(), QStringLiteral("Duvelin 欢迎"));
  }

  void documentOperationsChangeThePage() {
    // With no page loaded, an element lookup answers false rather than throwing.
    QVERIFY(!browser->HasElement("text"));  // no page yet
    browser->WritePage(Utf8ToGbk("<html><body><div id=\"ad\">广告</div><img id=\"pic\"><p id=\"text\">x</p>"
                                 "</body></html>"));
    QVERIFY(browser->HasDocument());
    QVERIFY(browser->HasElement("text"));
    QVERIFY(!browser->HasElement("none"));
    QVERIFY(browser->SetElementInnerHtml("text", Utf8ToGbk("<b>新的</b>")));
    QVERIFY(!browser->SetElementInnerHtml("none", "x"));
    QCOMPARE(Run(QStringLiteral("document.getElementById('text').innerHTML")), QStringLiteral("<b>新的</b>"));
    QVERIFY(browser->SetElementStyle("ad", "display", "none"));
    QCOMPARE(Run(QStringLiteral("document.getElementById('ad').style.display")), QStringLiteral("none"));
    // The height argument 40 ends up as the height attribute "40".
    QVERIFY(browser->SetImage("pic", 40, "duvelin://local/img/a.jpg"));
    QCOMPARE(Run(QStringLiteral("document.getElementById('pic').getAttribute('height')")), QStringLiteral("40"));
    QVERIFY(browser->ExecScript("document.title = '\xD6\xD0'", "JavaScript"));  // 中
    QCOMPARE(browser->title(), QStringLiteral("中"));
    // A script that fails in the page is an error for the trap.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, browser->ExecScript("throw new Error('x')", "JavaScript"));
    QVERIFY(browser->BodyClientHeight() > 0);
    QCOMPARE(browser->BodyScrollTop(), 0);
    browser->SetBodyInnerHtml(Utf8ToGbk("<p>整页</p>"));
    QCOMPARE(Run(QStringLiteral("document.body.innerText")).trimmed(), QStringLiteral("整页"));
  }

  void linkInOurPagePostsTheGameCommand() {
    browser->Navigate(kMakerPageAddress);
    QVERIFY(browser->WaitForLoad());
    // The trailing 1 gives the script a value, so RunScript returns an answer.
    Run(QStringLiteral("document.getElementById('start').click(); 1"));
    // The post comes after the page hands over the navigation, not inside click(), hence the
    // retrying compare.
    QTRY_COMPARE(poster.posted.size(), size_t{1});
    QCOMPARE(poster.posted[0].first, MessageTarget::MainWindow);
    QCOMPARE(poster.posted[0].second, (PrivateMessage{MSG_GAME_COMMAND, GAME_RUN_LINK_G, 0}));
    QCOMPARE(links->PendingLink(), std::string("game_cmd_execute('Pstart')"));

    Run(QStringLiteral("document.getElementById('scene').click(); 1"));
    QTRY_COMPARE(poster.posted.size(), size_t{2});
    QCOMPARE(poster.posted[1].second.wParam, intptr_t{GAME_SHOW_SCENE});
    QCOMPARE(links->PendingLink(), std::string("10001"));
    // The navigations were cancelled: the page is still there.
    QCOMPARE(browser->url().toString(), QString::fromLatin1(kMakerPageAddress));
  }

  void linkInARemotePageIsNoCommand() {
    // The server must outlive the wait below, which it does as a local of this test.
    PageServer server;
    browser->Navigate(server.Address().toStdString());
    QVERIFY(browser->WaitForLoad());
    QCOMPARE(Run(QStringLiteral("document.getElementById('text').innerText")), QStringLiteral("中文页面"));
    Run(QStringLiteral("document.getElementById('start').click(); 1"));
    // The browser follows the link to the remote server like any address.
    const auto askedForTheLink = [&server] {
      for (const QString& path : server.paths)
        if (path.startsWith(QStringLiteral("/game_cmd_execute("))) return true;
      return false;
    };
    // The long timeout covers a real socket round trip; success means the link left as an ordinary
    // address, and the next check shows nothing was posted.
    QTRY_VERIFY_WITH_TIMEOUT(askedForTheLink(), 15000);
    QVERIFY(poster.posted.empty());
  }

  void rightClickOpensTheSharedMenuNotTheBrowsers() {
    QMenu menu;
    menu.addAction(QStringLiteral("复制"));
    browser->SetContextMenu(&menu);
    browser->Navigate(kMakerPageAddress);
    QVERIFY(browser->WaitForLoad());
    // Mouse events go to the focus proxy when there is one, because the page may take input
    // through that child widget rather than the band.
    QWidget* target = browser->focusProxy() ? browser->focusProxy() : browser.get();
    QTest::mousePress(target, Qt::RightButton, {}, QPoint(20, 20));
    // The menu is expected on the press itself, before any release.
    QTRY_VERIFY(menu.isVisible());
    QTest::mouseRelease(target, Qt::RightButton, {}, QPoint(20, 20));
    menu.hide();
    // A left click still reaches the page.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, 20));
    // The left click goes to the page and must not bring the shared menu back.
    QVERIFY(!menu.isVisible());
  }
};

}  // namespace
}  // namespace duvelin

DUVELIN_QTEST_MAIN(duvelin::BrowserBandTest)
#include "browser_band_qtest.moc"
