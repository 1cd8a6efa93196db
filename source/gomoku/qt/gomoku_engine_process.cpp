/*
 * Runs the gomoku engine as a child process and exchanges text lines with it. Start launches it
 * and sends START 15, and Send writes further commands. Output goes through an EngineOutputReader,
 * and each line reaches the line handler. The finished signal ends the engine's process group and
 * reports Died, unless Stop set m_stopping first.
 */
#include "gomoku/qt/gomoku_engine_process.h"

#include <QFileInfo>

#include <signal.h>
#include <unistd.h>

namespace duvelin {

const char* GomokuEngineProcess::FailureMessage(Failure failure) {
  switch (failure) {
    case Failure::Missing: return "下棋引擎不存在。";
    case Failure::Pipes: return "与下棋引擎通讯的管道创建失败。";
    case Failure::Start: return "创建下棋引擎失败。";
    case Failure::Died: return "下棋引擎意外退出，本局结束。";
  }
  // Reached only for a value outside the enum's four.
  return "";
}

GomokuEngineProcess::GomokuEngineProcess(QObject* parent) : QObject(parent) {
  m_process.setProcessChannelMode(QProcess::SeparateChannels);
  m_process.setStandardErrorFile(QProcess::nullDevice());
  // The engine leads a process group of its own, so that what it starts ends with it.
  m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
  QObject::connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] { ReadOutput(); });
  QObject::connect(&m_process, &QProcess::finished, this, [this] {
    EndGroup();
    if (!m_stopping && m_onFailure) m_onFailure(Failure::Died);
  });
}

GomokuEngineProcess::~GomokuEngineProcess() { Stop(); }

bool GomokuEngineProcess::Start(const QString& enginePath, Failure* failure) {
  const QFileInfo file(enginePath);
  if (!file.isFile()) {
    if (failure) *failure = Failure::Missing;
    return false;
  }
  m_stopping = false;
  // A partial line left by a previous engine must not be joined to the new engine's first line.
  m_reader.Reset();
  m_process.start(file.absoluteFilePath(), QStringList());
  if (!m_process.waitForStarted(5000)) {
    if (failure) *failure = Failure::Start;
    m_process.kill();
    m_process.waitForFinished(1000);
    return false;
  }
  m_group = static_cast<qint64>(m_process.processId());
  Send("START 15");
  return true;
}

void GomokuEngineProcess::Send(const std::string& command) {
  if (m_process.state() != QProcess::Running) return;
  const std::string line = command + "\r\n";
  m_process.write(line.data(), static_cast<qint64>(line.size()));
}

void GomokuEngineProcess::ReadOutput() {
  const QByteArray bytes = m_process.readAllStandardOutput();
  for (const EngineOutputReader::Line& line : m_reader.Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
    if (m_onLine) m_onLine(line);
}

void GomokuEngineProcess::Stop() {
  if (m_process.state() == QProcess::NotRunning) return EndGroup();
  // Set before END so the finished handler does not report this exit as Died.
  m_stopping = true;
  Send("END");
  m_process.closeWriteChannel();
  if (!m_process.waitForFinished(1000)) {
    m_process.kill();
    m_process.waitForFinished(1000);
  }
  EndGroup();
}

void GomokuEngineProcess::EndGroup() {
  // Whatever the engine left running in its group goes with it.
  if (m_group > 1) ::kill(static_cast<pid_t>(-m_group), SIGKILL);
  m_group = 0;
}

}  // namespace duvelin
