/*
 * Fetches content over plain HTTP: scene archives, downloaded pictures and search pages. FetchFile
 * sends one request per target path, checks that the body arrived whole and passes the caller's
 * test, then writes it through a temporary ".part" file; FetchScene and StartSearch both build on
 * it. StartSearch fetches a search page, finds a picture that is both linked and shown there,
 * names a file after it under down_img and fetches that file, reporting through the object's
 * callbacks. The free functions split addresses, pick file names and check bytes for these steps.
 */
#include "content/content_downloads.h"

#include "content/protected_text.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace duvelin {

DownloadAddress SplitDownloadAddress(std::string_view address) {
  std::string lower(address);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("http://") != std::string::npos) address.remove_prefix(std::min<size_t>(7, address.size()));
  const size_t slash = address.find('/');
  if (slash == std::string_view::npos) return {std::string(address), std::string()};
  return {std::string(address.substr(0, slash)), std::string(address.substr(slash))};
}

std::optional<std::string> FindSearchPicture(std::string_view page) {
  // The address in double quotes after `attribute` from `from`, and where it ends.
  auto quoted = [page](std::string_view attribute, size_t from) -> std::optional<std::pair<std::string, size_t>> {
    const size_t at = page.find(attribute, from);
    if (at == std::string_view::npos) return std::nullopt;
    const size_t open = at + attribute.size();
    // An attribute without an opening quote gives an empty address, which never matches, and the
    // search goes on from that point.
    if (open >= page.size() || page[open] != '"') return std::pair<std::string, size_t>{std::string(), open};
    const size_t close = page.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::pair<std::string, size_t>{std::string(page.substr(open + 1, close - open - 1)), close + 1};
  };
  size_t from = 0;
  while (true) {
    const auto link = quoted("href=", from);
    if (!link) return std::nullopt;
    const auto picture = quoted("src=", link->second);
    if (!picture) return std::nullopt;
    // Example: '<a href="p.jpg"><img src="p.jpg">' gives "p.jpg"; a pair with different addresses
    // is passed over, and the next href after that src is tried.
    if (!link->first.empty() && link->first == picture->first) return picture->first;
    from = picture->second;
  }
}

std::optional<std::string> PictureFileName(std::string_view address) {
  std::string name(address);
  std::replace(name.begin(), name.end(), '/', '\\');
  name = name.substr(name.rfind('\\') == std::string::npos ? 0 : name.rfind('\\') + 1);
  name = name.substr(0, name.find_first_of("?#"));
  // Only a plain file name stays in the folder.
  std::erase_if(name, [](char c) { return c == ':' || c == '*' || c == '"' || c == '<' || c == '>' || c == '|' || c < 32; });
  // A name that is empty, or only a folder reference, is refused.
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}

bool WriteDownloadedFile(const std::filesystem::path& target, const std::string& bytes,
                         std::optional<int64_t> announcedLength) {
  // A body whose size differs from the announced length is refused before anything is written.
  if (announcedLength && *announcedLength != static_cast<int64_t>(bytes.size())) return false;
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  std::filesystem::path partial = target;
  // Writing goes to the target plus ".part" and is renamed at the end, so the target name only
  // holds a completely written file; a failed write removes the partial file.
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      out.close();
      std::filesystem::remove(partial, error);
      return false;
    }
  }
  std::filesystem::rename(partial, target, error);
  if (error) std::filesystem::remove(partial, error);
  return !error;
}

HttpRequest ContentDownloads::RequestFor(const std::string& address, const std::filesystem::path& target) const {
  const DownloadAddress split = SplitDownloadAddress(address);
  HttpRequest request;
  // Requests always use plain http; an address with no object asks for the root "/".
  request.url = "http://" + split.host + (split.object.empty() ? "/" : split.object);
  request.headers = {{"Accept", "*/*"},
                     {"User-Agent", kDownloadAgent},
                     {"Cache-Control", "no-cache"},
                     {"Pragma", "no-cache"}};
  // Search requests pass an empty target and so send no Referer; file requests send the target's
  // folder.
  if (!target.empty()) request.headers.push_back({"Referer", target.parent_path().string()});
  return request;
}

bool LooksLikePicture(const std::string& bytes) {
  const std::string_view head(bytes.data(), std::min<size_t>(bytes.size(), 12));
  // Checks the opening signature bytes of JPEG, PNG, GIF, BMP and WebP; anything shorter or
  // different is refused.
  return head.starts_with("\xFF\xD8\xFF") || head.starts_with("\x89PNG\r\n\x1A\n") || head.starts_with("GIF87a") ||
         head.starts_with("GIF89a") || head.starts_with("BM") ||
         (head.starts_with("RIFF") && head.size() >= 12 && head.substr(8, 4) == "WEBP");
}

bool ArrivedWhole(const HttpResponse& response) {
  // With a Content-Length the body must match it exactly: 1000 announced and 998 received counts
  // as a broken download.
  if (response.contentLength) return *response.contentLength == static_cast<int64_t>(response.body.size());
  // Without a length only a clean end of chunks, or a compressed stream the client unpacked
  // (the file's own check follows), tells a whole body from a connection that broke off.
  return response.chunked || response.encoded;
}

bool ContentDownloads::FetchFile(const std::string& address, const std::filesystem::path& target,
                                 std::function<bool(const std::string&)> accept, std::function<void(bool)> done) {
  // Only one fetch per target runs at a time: a second call for a path already in flight returns
  // false, and its `done` is never called.
  if (!m_inFlight.insert(target).second) return false;
  HttpRequest request = RequestFor(address, target);
  request.maxBodyBytes = kMaxDownloadBytes;
  request.stallTimeoutMs = kDownloadStallMs;
  m_http.Send(std::move(request), [this, target, accept = std::move(accept), done = std::move(done)](
                                      Result<HttpResponse> response) {
    // The target leaves the in-flight set before any check, so `done` may start a new fetch of the
    // same path.
    m_inFlight.erase(target);
    // Each check runs only when the ones before it passed, so the file is written only for a
    // complete 200 reply that `accept` takes.
    const bool whole = response.ok() && response->status == 200 && ArrivedWhole(*response) &&
                       (!accept || accept(response->body)) &&
                       WriteDownloadedFile(target, response->body, response->contentLength);
    if (done) done(whole);
  });
  return true;
}

bool ContentDownloads::FetchScene(const std::string& address, const std::filesystem::path& target) {
  // Only an archive that opens and holds its scene is kept: anything else would stand in the
  // folder as a scene that never loads, and is never fetched again.
  return FetchFile(address, target, [target](const std::string& bytes) {
    return UnpackArchiveBytes(bytes, target, kScenePassword, kSceneMemberLimit).ok();
  }, {});
}

void ContentDownloads::StartSearch(const std::string& address, bool keywordFlag) {
  m_http.Send(RequestFor(address, {}), [this, keywordFlag](Result<HttpResponse> response) {
    // A failed, non-200 or empty reply counts as a failed search.
    if (!response.ok() || response->status != 200 || response->body.empty()) {
      if (m_searchFailed) m_searchFailed();
      return;
    }
    // Without keywordFlag, the result is dropped silently when m_pageHasKeyword reports true.
    if (!keywordFlag && m_pageHasKeyword && m_pageHasKeyword()) return;
    const auto picture = FindSearchPicture(response->body);
    // A page with no matching picture, or a picture with no usable name, ends the search without
    // calling m_searchFailed.
    if (!picture) return;
    const auto name = PictureFileName(*picture);
    if (!name) return;
    const std::filesystem::path target = m_folder.Resolve("down_img\\" + *name);
    // When a fetch of the same target is already running, FetchFile refuses it and neither
    // callback fires.
    FetchFile(*picture, target, LooksLikePicture, [this, target, keywordFlag](bool whole) {
      // Only a whole picture that passed LooksLikePicture reaches m_pictureArrived, together with
      // the keywordFlag the search began with.
      if (whole && m_pictureArrived) m_pictureArrived(target, keywordFlag);
      if (!whole && m_searchFailed) m_searchFailed();
    });
  });
}

}  // namespace duvelin
