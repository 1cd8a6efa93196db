// What the game adds around a scene's own page: the background body line from the picture list
// "save\bg_img.txt" (or the search picture), the picture line with its search, the hidden chat
// layer, and the advertisement row of maze scenes. The scene loader asks for each at its place;
// the texts are GBK and byte for byte as the game has always written them. Fetching the search
// pictures is the downloads' work (SearchDownloads).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/line_list.h"
#include "common/program_folder.h"
#include "common/random.h"
#include "settings/game_options.h"

namespace duvelin {

struct AdvertisementState;
struct GameState;

// Starts a search-result download (the page's own keyword or not); the downloads call back with
// the picture's path through PageComposer::PictureArrived.
class SearchDownloads {
 public:
  virtual ~SearchDownloads() = default;
  virtual void StartSearch(const std::string& address, bool keywordFlag) = 0;
};

class PageComposer {
 public:
  PageComposer(const ProgramFolder& folder, TGameOptions& options, GameState& state, AdvertisementState& advertisement,
               Random& random);

  // The background list, read once at start; a missing file switches bg_img off.
  void LoadBackgrounds();
  const LineList& Backgrounds() const { return m_backgrounds; }

  void SetSearch(SearchDownloads* downloads) { m_search = downloads; }
  // The browser band's width in pixels (for the chat layer).
  void SetBrowserWidth(std::function<int32_t()> width) { m_width = std::move(width); }

  // The scene's "TempKey" (GBK), empty for none.
  void SetPageKeyword(std::string keyword) { m_pageKeyword = std::move(keyword); }
  const std::string& PageKeyword() const { return m_pageKeyword; }

  // BodyLine: the body line given, or its replacement. `inPlace`: the scene is redisplayed in place.
  std::string BodyLine(const std::string& line, bool inPlace);
  // PictureLine: the picture line, or empty. A downloaded picture whose file is gone counts as
  // none.
  std::string PictureLine(bool inPlace);
  std::string ChatLayer() const;
  // AdRow: the advertisement row for a maze scene, counted; nothing otherwise.
  std::optional<std::string> AdRow(bool inPlace);

  // The search address of the next search (the counter moves on), empty for none.
  std::string NextSearchAddress();
  // A search picture was downloaded to `path`; true when the page's picture is to be refreshed.
  bool PictureArrived(const std::string& path, bool keywordFlag);
  const std::string& PicturePath() const { return m_picturePath; }
  void SetPicturePath(std::string path) { m_picturePath = std::move(path); }
  // A search failed: when the page shows the waiting picture, its path becomes the failure
  // picture of the same folder, returned for the refresh; otherwise nothing changes.
  std::optional<std::string> SearchFailed();
  // Starts the next search (after a picture refresh), when a search address is set.
  void StartSearch();

 private:
  // Whether a picture address (of the band's scheme, or a path) names a file that is there.
  bool PictureFileExists(const std::string& address) const;

  ProgramFolder m_folder;
  TGameOptions& m_options;
  GameState& m_state;
  AdvertisementState& m_advertisement;
  Random& m_random;
  SearchDownloads* m_search = nullptr;
  std::function<int32_t()> m_width;
  LineList m_backgrounds;
  bool m_backgroundsRead = false;
  std::string m_pageKeyword;
  std::string m_picturePath;  // the last downloaded search picture, as the page addresses it
  std::string m_lastPictureLine;
};

// The advertisement pages' address stem (a number 1–20 and ".htm" follow).
std::string AdvertisementAddress(int number);

}  // namespace duvelin
