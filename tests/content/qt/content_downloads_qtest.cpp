// Scene and picture downloads against an HTTP server of the test's own on 127.0.0.1, through the
// program's HTTP client: a missing scene fetched into "down_ugm\" and shown at the next attempt,
// a 404 or a transfer cut short leaving no archive, and a search result page whose first link
// and picture differ passed over for the next pair, the picture stored in "down_img\".
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <map>

#include "common/gbk_text.h"
#include "common/line_list.h"
#include "common/qt/qt_http_client.h"
#include "content/content_downloads.h"
#include "content/protected_text.h"
#include "content/scene_loader.h"
#include "script/browser/memory_browser.h"
#include "script/game_session.h"
#include "script/page_composer.h"
#include "settings/game_options.h"
#include "support/fake_prompter.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;

// Answers GET requests from a table: status, body, and a cut (the announced length is longer
// than what is sent, and the connection closes).
class TinyServer final : public QObject {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    bool cut = false;
    bool noLength = false;  // no Content-Length: the close ends the body
    bool silent = false;    // the connection is taken and nothing is ever answered
  };
  int requests = 0;
  std::map<std::string, Answer> answers;

  TinyServer() {
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    m_server.listen(QHostAddress::LocalHost);
  }
  QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

 private:
  void Serve(QTcpSocket* socket) {
    const QByteArray request = socket->readAll();
    const QList<QByteArray> words = request.split(' ');
    const std::string path = words.size() > 1 ? words[1].toStdString() : std::string();
    ++requests;
    const auto found = answers.find(path);
    const Answer answer = found == answers.end() ? Answer{404, "missing", false} : found->second;
    if (answer.silent) return;
    const size_t announced = answer.cut ? answer.body.size() * 4 : answer.body.size();
    const std::string length = answer.noLength ? std::string() : "\r\nContent-Length: " + std::to_string(announced);
    const std::string head = "HTTP/1.0 " + std::to_string(answer.status) + (answer.status == 200 ? " OK" : " Not Found") +
                             length + "\r\nConnection: close\r\n\r\n";
    socket->write(QByteArray::fromStdString(head + answer.body));
    socket->flush();
    socket->disconnectFromHost();
  }
  QTcpServer m_server;
};

// A folder of the test's own.
struct Folder {
  QTemporaryDir dir;
  fs::path path() const { return fs::path(dir.path().toStdString()); }
};

std::string PackedScene(int32_t number, const Folder& scratch) {
  LineList lines{"ID=" + std::to_string(number), Utf8ToGbk("描述="), "{", "<body>", Utf8ToGbk("<p>下载来的场景</p>"),
                 "</body>", "</html>", "}", "0000000000000000"};
  AddWatermark(lines, kSceneWatermarkAddress);
  const fs::path file = scratch.path() / (std::to_string(number) + ".ugm");
  if (!PackMember(file, kScenePassword, JoinLinesCrLf(lines)).ok()) return {};
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ContentDownloadsTest : public QObject {
  Q_OBJECT

 private slots:
  void aMissingSceneIsFetchedAndShownAtTheNextAttempt() {
    Folder folder, scratch;
    TinyServer server;
    server.answers["/ugm/10006.ugm"] = {200, PackedScene(10006, scratch)};
    server.answers["/ugm/10008.ugm"] = {200, PackedScene(10008, scratch), true};

    const ProgramFolder programFolder(folder.path());
    TGameOptions options;
    options.general.gum_path = server.Base().toStdString() + "/ugm/";
    MemoryBrowser browser;
    testing::FakePrompter prompter;
    ForwardingScenePages scenes;
    SeededRandom random(1);
    GameSessionServices services{browser, prompter, options, programFolder};
    services.scenes = &scenes;
    services.random = &random;
    GameSession session(services);
    PageComposer composer(programFolder, options, session.State(), session.Notices().Advertisement(), random);
    QtHttpClient http;
    ContentDownloads downloads(programFolder, http);
    SceneLoaderServices loaderServices{session.State(), session.Script(), composer, options, programFolder};
    loaderServices.downloads = &downloads;
    SceneLoader loader(std::move(loaderServices));
    session.State().StartNewGame();

    const fs::path fetched = folder.path() / "down_ugm" / "10006.ugm";
    QVERIFY(GbkToUtf8(JoinLinesCrLf(loader.LoadScene(10006))).find("下载游戏场景超时") != std::string::npos);
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(fetched), 10000);
    QVERIFY(GbkToUtf8(JoinLinesCrLf(loader.LoadScene(10006))).find("下载来的场景") != std::string::npos);

    // A 404 and a transfer cut short leave nothing that could be taken for a scene.
    loader.LoadScene(10007);
    loader.LoadScene(10008);
    QTest::qWait(1500);
    QVERIFY(!fs::exists(folder.path() / "down_ugm" / "10007.ugm"));
    QVERIFY(!fs::exists(folder.path() / "down_ugm" / "10008.ugm"));
    QVERIFY(!fs::exists(folder.path() / "down_ugm" / "10008.ugm.part"));

    // Half an archive ended by the close (no length to check it by), and a body that is no
    // archive, leave nothing either: either would stand as a scene that never loads.
    const std::string whole = PackedScene(10011, scratch);
    server.answers["/ugm/10011.ugm"] = {200, whole.substr(0, whole.size() / 2), false, true};
    server.answers["/ugm/10012.ugm"] = {200, "<html>an error page of the host</html>"};
    server.answers["/ugm/10013.ugm"] = {200, whole, false, false, true};  // never answers
    loader.LoadScene(10011);
    loader.LoadScene(10012);
    QTest::qWait(1500);
    QVERIFY(!fs::exists(folder.path() / "down_ugm" / "10011.ugm"));
    QVERIFY(!fs::exists(folder.path() / "down_ugm" / "10012.ugm"));

    // A download that hangs is waited for: asking for its scene again neither sends another
    // request nor uses up the downloads of the run.
    const int counted = loader.DownloadCount();
    const int sent = server.requests;
    for (int attempt = 0; attempt < 5; ++attempt) {
      QVERIFY(GbkToUtf8(JoinLinesCrLf(loader.LoadScene(10013))).find("下载游戏场景超时") != std::string::npos);
      QTest::qWait(100);
    }
    QCOMPARE(loader.DownloadCount(), counted + 1);
    QCOMPARE(server.requests, sent + 1);
  }

  void aSearchTakesTheFirstLinkThatIsItsOwnPicture() {
    Folder folder;
    TinyServer server;
    const std::string base = server.Base().toStdString();
    server.answers["/search"] = {200, "<a href=\"" + base + "/a.jpg\"><img src=\"" + base + "/b.jpg\"></a>" +
                                          "<a href=\"" + base + "/pics/c.jpg\"><img src=\"" + base + "/pics/c.jpg\"></a>"};
    server.answers["/pics/c.jpg"] = {200, "\xFF\xD8\xFF\xE0JPEGDATA"};
    const ProgramFolder programFolder(folder.path());
    QtHttpClient http;
    ContentDownloads downloads(programFolder, http);
    fs::path arrived;
    downloads.SetPictureArrived([&arrived](const fs::path& picture, bool) { arrived = picture; });
    downloads.StartSearch(base + "/search", true);
    QTRY_VERIFY_WITH_TIMEOUT(!arrived.empty(), 10000);
    QCOMPARE(QString::fromStdString(arrived.string()), QString::fromStdString((folder.path() / "down_img" / "c.jpg").string()));

    // A result whose "picture" is a page (a login wall, an error page) is not stored, and the
    // search counts as failed.
    server.answers["/search2"] = {200, "<a href=\"" + base + "/d.jpg\"><img src=\"" + base + "/d.jpg\"></a>"};
    server.answers["/d.jpg"] = {200, "<html><body>please log in</body></html>"};
    bool failed = false;
    downloads.SetSearchFailed([&failed] { failed = true; });
    downloads.StartSearch(base + "/search2", true);
    QTRY_VERIFY_WITH_TIMEOUT(failed, 10000);
    QVERIFY(!fs::exists(folder.path() / "down_img" / "d.jpg"));

    // A page with a keyword of its own passes over the result of a search started without one.
    server.answers["/search3"] = {200, "<a href=\"" + base + "/e.jpg\"><img src=\"" + base + "/e.jpg\"></a>"};
    server.answers["/e.jpg"] = {200, "\xFF\xD8\xFF\xE0JPEG"};
    downloads.SetPageHasKeyword([] { return true; });
    const int before = server.requests;
    downloads.StartSearch(base + "/search3", false);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests, before + 1, 10000);
    QTest::qWait(500);
    QCOMPARE(server.requests, before + 1);  // the result page only, not its picture
    QVERIFY(!fs::exists(folder.path() / "down_img" / "e.jpg"));
  }
};

}  // namespace
}  // namespace duvelin

QTEST_MAIN(duvelin::ContentDownloadsTest)
#include "content_downloads_qtest.moc"
