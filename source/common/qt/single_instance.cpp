/*
 * Keeps one running copy per program folder through a local socket named after a hash of that
 * folder. Claim first connects as a client: an answer means another copy runs, which is sent a
 * raise line, and Claim returns false. Otherwise it listens and parses newline-ended requests from
 * each connection, calling the raise or post callback. The static Post sends one post line to the
 * running copy from another process.
 */
#include "common/qt/single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include "common/instance_request.h"

namespace duvelin {
namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr int kWaitMs = 1000;
// The most bytes a connection may buffer before it is cut off.
constexpr qsizetype kMaxPending = 4096;

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& programFolder, std::function<void()> raise,
                               std::function<void(int32_t, int64_t)> post)
    : m_name(ServerName(programFolder)), m_raise(std::move(raise)), m_post(std::move(post)) {}

bool SingleInstance::Post(const std::filesystem::path& programFolder, int32_t code, int64_t number) {
  QLocalSocket other;
  other.connectToServer(ServerName(programFolder));
  // False when no copy listens within a second, or the line could not be written.
  if (!other.waitForConnected(kWaitMs)) return false;
  other.write(QByteArray::fromStdString(PostRequestLine(code, number)));
  const bool written = other.waitForBytesWritten(kWaitMs);
  other.disconnectFromServer();
  return written;
}

SingleInstance::~SingleInstance() {
  if (m_server) m_server->close();
}

QString SingleInstance::ServerName(const std::filesystem::path& programFolder) {
  std::error_code error;
  // weakly_canonical so that different spellings of one folder give one name; on error the path is
  // hashed as given.
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(programFolder, error);
  const QByteArray folder = QByteArray::fromStdString((error ? programFolder : canonical).string());
  // The first 12 hex digits of the MD5 keep the server name short.
  const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Md5).toHex().left(12);
  return QString::fromLatin1(kInstanceName) + QLatin1Char('-') + QString::fromLatin1(digest);
}

bool SingleInstance::Claim() {
  {
    QLocalSocket other;
    other.connectToServer(m_name);
    // A copy answers: it is asked to come to the front, and this one should not run.
    if (other.waitForConnected(kWaitMs)) {
      other.write(kRaiseRequest);
      other.waitForBytesWritten(kWaitMs);
      other.disconnectFromServer();
      return false;
    }
  }
  // Parented to this object, which deletes it; the destructor only closes it.
  m_server = new QLocalServer(this);
  if (!m_server->listen(m_name)) {
    // Nobody answered: a socket left by a copy that ended without cleaning up.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) return true;  // run on without the guard rather than not at all
  }
  connect(m_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
      // A socket deletes itself once its peer disconnects; the destroyed hook below drops its
      // buffer.
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // Whole lines only; a peer that sends more than a few lines' worth is cut off.
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        // Checked before parsing, so once the buffer passes 4096 bytes even whole lines in it are
        // dropped.
        if (pending.size() > kMaxPending) {
          m_pending.erase(socket);
          socket->abort();
          return;
        }
        // Each pass takes one line off the front; a partial line stays for the next readyRead.
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
          const std::string line = pending.left(end).toStdString();
          pending.remove(0, end + 1);
          const auto request = ParseInstanceRequest(line);
          // A line that does not parse is skipped and the connection stays open.
          if (!request) continue;
          if (std::holds_alternative<RaiseRequest>(*request)) {
            if (m_raise) m_raise();
          } else if (m_post) {
            const PostRequest& post = std::get<PostRequest>(*request);
            m_post(post.code, post.number);
          }
        }
      });
      // Drops the buffer when the socket goes, on disconnect or abort.
      connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.erase(socket); });
    }
  });
  return true;
}

}  // namespace duvelin
