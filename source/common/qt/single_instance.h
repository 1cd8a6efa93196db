// One running copy of the program per program folder: the first start listens on a local
// server named after the instance name and the folder; a later start finds it, asks it to come
// to the front and ends. A server left behind by a copy that died is cleaned up and taken over.
// Other programs may post the game's page reloads through the same server.
#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <map>

class QLocalServer;
class QByteArray;

namespace duvelin {

inline constexpr char kInstanceName[] = "quorvi_gameword";

class SingleInstance final : public QObject {
 public:
  // `raise` runs (on the main thread) whenever a later start asks this copy to come forward;
  // `post` when another program posts one of the game notices it may (code, number).
  SingleInstance(const std::filesystem::path& programFolder, std::function<void()> raise,
                 std::function<void(int32_t, int64_t)> post = {});
  ~SingleInstance() override;

  // True when this is the first copy (it now listens); false when another copy runs on the
  // same folder and has been asked to come forward.
  bool Claim();

  // The server's name for a program folder.
  static QString ServerName(const std::filesystem::path& programFolder);

  // Asks the copy running on `programFolder` to take game notice `code` with `number` (another
  // program's way in); false when none runs there or it could not be told.
  static bool Post(const std::filesystem::path& programFolder, int32_t code, int64_t number);

 private:
  QString m_name;
  std::function<void()> m_raise;
  std::function<void(int32_t, int64_t)> m_post;
  QLocalServer* m_server = nullptr;
  std::map<QObject*, QByteArray> m_pending;  // what each peer sent past its last whole line
};

}  // namespace duvelin
