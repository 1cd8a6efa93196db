// The game's scene loader: finds a scene's archive ("scene\", then "down_ugm\" with its download
// and the prefetch of the next scene), reads it with the retry, tests its ID line, watermark and
// game id, and parses it — the entry rules applied to the game state, the scene's actions run or
// stored, the page built with the background, picture line, chat layer and advertisement row of
// the page composer — or gives the error page of what failed, byte for byte. Fetching files is
// the downloads' work (ContentDownloads); showing the page is the commands'.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "common/line_list.h"
#include "common/private_messages.h"
#include "common/program_folder.h"
#include "content/scene_text.h"
#include "script/scene_pages.h"

namespace duvelin {

class Interpreter;
class PageComposer;
struct GameState;
struct TGameOptions;

// Fetches a scene archive to `target` (nothing is told when it arrives).
class SceneDownloads {
 public:
  virtual ~SceneDownloads() = default;
  // Starts fetching `address` into `target`; false when that target is being fetched already.
  virtual bool FetchScene(const std::string& address, const std::filesystem::path& target) = 0;
};

// The game's home page on the program's web site (the error pages link to it).
inline constexpr char kGameHomePage[] = "https://duvelin.org/game/";
inline constexpr int kMaxSceneDownloads = 10;
inline constexpr int kSceneReadAttempts = 6;

struct SceneLoaderServices {
  GameState& state;
  Interpreter& interpreter;
  PageComposer& composer;
  TGameOptions& options;
  ProgramFolder folder;
  MessagePoster* poster = nullptr;                        // notices 29 and 31
  SceneDownloads* downloads = nullptr;                     // none: nothing is fetched
  std::function<void(const std::string&)> setCaption = {};  // the game panel's caption (GBK)
  std::function<void(int)> wait = {};                       // the retry's pause in ms; none: none
};

class SceneLoader final : public ScenePages {
 public:
  explicit SceneLoader(SceneLoaderServices services) : m_services(std::move(services)) {}

  LineList LoadScene(int32_t number) override;
  int DownloadCount() const { return m_downloadCount; }

  // The error pages (GBK lines).
  static LineList ErrorPage(const char* utf8Message);
  static LineList NotFoundPage(int status, int downloadCount);

 private:
  // The archive to read, or the not-found status (1 downloads exhausted, 2 nowhere to fetch it
  // from, 3 a download started).
  std::filesystem::path FindScene(int32_t number, int& status);
  LineList BuildPage(int32_t number, SceneDocument& scene);

  SceneLoaderServices m_services;
  int m_downloadCount = 0;
};

}  // namespace duvelin
