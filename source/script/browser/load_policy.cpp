/*
 * Answers the band's loading questions from the address or file name text alone. It uses the
 * scheme parsed from the address, or the extension after the last dot, lower-cased and matched
 * against fixed lists.
 */
#include "script/browser/load_policy.h"

#include <array>

#include "script/browser/browser_addresses.h"

namespace duvelin {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSchemeCharacter(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return letter;
  return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool IsWebScheme(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

constexpr std::array<std::string_view, 15> kServedExtensions = {
    "htm", "html", "css", "js", "png", "jpg", "jpeg", "gif", "bmp", "ico", "svg", "webp", "mp3", "wav", "swf"};

}  // namespace

std::string AddressScheme(std::string_view url) {
  // Leading blanks and control characters are dropped by browsers before the scheme is read.
  while (!url.empty() && static_cast<unsigned char>(url.front()) <= ' ') url.remove_prefix(1);
  // No colon, or a leading colon, means no scheme; "C:\x" gives the one-letter scheme "c", which
  // MayNavigateTo refuses.
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    // A character outside letters, digits, '+', '-' and '.', or a non-letter first, means the text
    // before the colon is no scheme, as in "a/b:c".
    if (!IsSchemeCharacter(url[i], i == 0)) return {};
    scheme.push_back(Lower(url[i]));
  }
  return scheme;
}

bool MayNavigateTo(std::string_view url) {
  const std::string scheme = AddressScheme(url);
  return scheme == kBrowserScheme || scheme == "about" || IsWebScheme(scheme);
}

bool MayOpenWindow(std::string_view url, WindowRequest request) {
  return request == WindowRequest::FromUser && IsWebScheme(AddressScheme(url));
}

bool MayServeFile(std::string_view fileName) {
  // The last dot decides: "a.png.txt" has extension "txt" and is not served, and a name without a
  // dot never is.
  const size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension;
  for (char c : fileName.substr(dot + 1)) extension.push_back(Lower(c));
  for (std::string_view served : kServedExtensions)
    if (extension == served) return true;
  return false;
}

bool IsPictureName(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension;
  for (char c : fileName.substr(dot + 1)) extension.push_back(Lower(c));
  for (std::string_view picture : {"jpg", "jpeg", "png", "gif", "bmp", "webp"})
    if (extension == picture) return true;
  return false;
}

}  // namespace duvelin
