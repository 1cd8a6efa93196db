// The gomoku engine as a child process without a window (QProcess): started from its file in
// the program folder with "START 15", then the level's "INFO timeout_turn", the user's moves as
// "TURN x,y" and "END" at the close, every command in the protocol's upper case and ended by
// CR LF. What the engine writes is read whole, line by line; each line is handed on. After END
// the engine has a second to exit, then it is ended, so no process outlives its game: the engine
// leads a process group of its own, and what it started in that group is ended with it.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>
#include <string>

#include "gomoku/engine_output.h"

class QTimer;

namespace duvelin {

class GomokuEngineProcess final : public QObject {
 public:
  // The three failures of a start, with their messages (UTF-8), and a death during the game.
  enum class Failure { Missing, Pipes, Start, Died };
  static const char* FailureMessage(Failure failure);

  explicit GomokuEngineProcess(QObject* parent = nullptr);
  ~GomokuEngineProcess() override;

  // Every line the engine writes, and the end of the engine.
  void SetLineHandler(std::function<void(const EngineOutputReader::Line&)> handler) { m_onLine = std::move(handler); }
  void SetFailureHandler(std::function<void(Failure)> handler) { m_onFailure = std::move(handler); }

  // Starts the engine and sends "START 15"; false with the failure when it could not start.
  bool Start(const QString& enginePath, Failure* failure);
  // Sends a command (CR LF is added).
  void Send(const std::string& command);
  // END, a second to exit, then the process is ended. Safe to call twice.
  void Stop();
  bool Running() const { return m_process.state() != QProcess::NotRunning; }
  qint64 ProcessId() const { return m_process.processId(); }

 private:
  void ReadOutput();

  QProcess m_process;
  EngineOutputReader m_reader;
  std::function<void(const EngineOutputReader::Line&)> m_onLine;
  std::function<void(Failure)> m_onFailure;
  bool m_stopping = false;
  // The engine's process group (its own pid), killed whole once the engine has gone.
  qint64 m_group = 0;
  void EndGroup();
};

}  // namespace duvelin
