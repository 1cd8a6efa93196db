// The download worker of the game's content: a missing scene archive fetched into "down_ugm\",
// a picture search's result page fetched into memory and its first picture (a link and a
// picture of the same address) fetched into "down_img\". Each job is one HTTP GET with the
// game's headers; its result arrives on the main thread (the HTTP client's completion), so
// nothing is shared with another thread. A body is bounded in size and in the time it may stand
// still; a file is written under a temporary name and renamed only when it arrived whole (the
// announced length met, or a clean end of chunks) and, for a scene, opens as its archive, so a
// half-written, truncated or foreign file is never taken for a scene.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/http_client.h"
#include "common/program_folder.h"
#include "content/scene_loader.h"
#include "script/page_composer.h"

namespace duvelin {

inline constexpr char kDownloadAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Win32)";
// A scene archive or a picture is a few hundred kilobytes: a body past this is refused as it
// arrives. A transfer that moves nothing for the stall time is ended.
inline constexpr int64_t kMaxDownloadBytes = int64_t{8} << 20;
inline constexpr int kDownloadStallMs = 30000;

// The worker's split of an address: "http://" taken off (when the lower-case form holds it),
// the host up to the first "/", the object from there on.
struct DownloadAddress {
  std::string host;
  std::string object;
};
DownloadAddress SplitDownloadAddress(std::string_view address);

// The picture of a search result page: the first href="…" followed by a src="…" of the same
// address; pairs that differ are passed over.
std::optional<std::string> FindSearchPicture(std::string_view page);

// The file name a picture address is stored under in "down_img\": its last part, with anything
// that could leave the folder taken out; nothing when no name is left.
std::optional<std::string> PictureFileName(std::string_view address);

class ContentDownloads final : public SceneDownloads, public SearchDownloads {
 public:
  ContentDownloads(const ProgramFolder& folder, HttpClient& http) : m_folder(folder), m_http(http) {}

  // A search picture that arrived: its path for the picture line, and whether the page asked for it.
  void SetPictureArrived(std::function<void(const std::filesystem::path&, bool keywordFlag)> arrived) {
    m_pictureArrived = std::move(arrived);
  }
  // A search that failed while the page waits.
  void SetSearchFailed(std::function<void()> failed) { m_searchFailed = std::move(failed); }
  // Whether the page shown has a search keyword of its own: a result page of a search started
  // without it is then passed over.
  void SetPageHasKeyword(std::function<bool()> has) { m_pageHasKeyword = std::move(has); }

  bool FetchScene(const std::string& address, const std::filesystem::path& target) override;
  void StartSearch(const std::string& address, bool keywordFlag) override;

 private:
  HttpRequest RequestFor(const std::string& address, const std::filesystem::path& target) const;
  // Fetches into `target` once at a time: a second fetch of a target under way is dropped
  // (false). `accept` (when given) judges the whole body before it is written.
  bool FetchFile(const std::string& address, const std::filesystem::path& target,
                 std::function<bool(const std::string&)> accept, std::function<void(bool)> done);

  ProgramFolder m_folder;
  HttpClient& m_http;
  std::function<void(const std::filesystem::path&, bool)> m_pictureArrived;
  std::function<void()> m_searchFailed;
  std::function<bool()> m_pageHasKeyword;
  std::set<std::filesystem::path> m_inFlight;
};

// Whether the bytes begin as a picture does (JPEG, PNG, GIF, BMP or WebP): only such a body is
// stored in "down_img\", whatever its name says.
bool LooksLikePicture(const std::string& bytes);

// A file written whole or not at all: `bytes` go to a temporary name beside `target`, which is
// renamed to `target` only when `bytes` has the announced length (when one was announced).
bool WriteDownloadedFile(const std::filesystem::path& target, const std::string& bytes,
                         std::optional<int64_t> announcedLength);

}  // namespace duvelin
