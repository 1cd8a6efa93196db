#include "common/qt/single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace duvelin {
namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr int kWaitMs = 1000;

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& programFolder, std::function<void()> raise)
    : m_name(ServerName(programFolder)), m_raise(std::move(raise)) {}

SingleInstance::~SingleInstance() {
  if (m_server) m_server->close();
}

QString SingleInstance::ServerName(const std::filesystem::path& programFolder) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(programFolder, error);
  const QByteArray folder = QByteArray::fromStdString((error ? programFolder : canonical).string());
  const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Md5).toHex().left(12);
  return QString::fromLatin1(kInstanceName) + QLatin1Char('-') + QString::fromLatin1(digest);
}

bool SingleInstance::Claim() {
  {
    QLocalSocket other;
    other.connectToServer(m_name);
    if (other.waitForConnected(kWaitMs)) {
      other.write(kRaiseRequest);
      other.waitForBytesWritten(kWaitMs);
      other.disconnectFromServer();
      return false;
    }
  }
  m_server = new QLocalServer(this);
  if (!m_server->listen(m_name)) {
    // Nobody answered: a socket left by a copy that ended without cleaning up.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) return true;  // run on without the guard rather than not at all
  }
  connect(m_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->readAll().contains("raise") && m_raise) m_raise();
      });
    }
  });
  return true;
}

}  // namespace duvelin
