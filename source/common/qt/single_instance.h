// One running copy of the program per program folder: the first start listens on a local
// server named after the instance name and the folder; a later start finds it, asks it to come
// to the front and ends. A server left behind by a copy that died is cleaned up and taken over.
#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

class QLocalServer;

namespace duvelin {

inline constexpr char kInstanceName[] = "quorvi_gameword";

class SingleInstance final : public QObject {
 public:
  // `raise` runs (on the main thread) whenever a later start asks this copy to come forward.
  SingleInstance(const std::filesystem::path& programFolder, std::function<void()> raise);
  ~SingleInstance() override;

  // True when this is the first copy (it now listens); false when another copy runs on the
  // same folder and has been asked to come forward.
  bool Claim();

  // The server's name for a program folder.
  static QString ServerName(const std::filesystem::path& programFolder);

 private:
  QString m_name;
  std::function<void()> m_raise;
  QLocalServer* m_server = nullptr;
};

}  // namespace duvelin
