/*
 * Builds and parses the band's own addresses. Memory-page addresses carry a decimal number after a
 * query. Local addresses map to a backslash-separated GBK data path inside the program folder.
 * User-picture addresses carry an index into the background list and a percent-encoded file name,
 * which is checked against that list when requested. Each parser returns nothing, never a partial
 * result, when any part fails.
 */
#include "script/browser/browser_addresses.h"

#include "common/gbk_text.h"
#include "common/line_list.h"
#include "script/browser/load_policy.h"

#include <algorithm>
#include <vector>

namespace duvelin {
namespace {

// Returns a digit's value in either case, or -1 so that PercentDecode keeps a malformed escape as
// text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kMemoryQuery = "?memory=";

}  // namespace

std::string MemoryPageAddress(unsigned number) {
  return std::string(kLocalBase) + std::string(kMemoryQuery) + std::to_string(number);
}

std::optional<unsigned> MemoryPageNumber(std::string_view url) {
  const std::string prefix = std::string(kLocalBase) + std::string(kMemoryQuery);
  if (!url.starts_with(prefix)) return std::nullopt;
  std::string_view digits = url.substr(prefix.size());
  // Allows at most nine digits, so the number stays below 10^9 and fits a 32-bit unsigned; an
  // address with no digits is refused.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  unsigned number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  return number;
}

bool IsLocalAddress(std::string_view url) { return url.starts_with(kLocalBase); }

bool NamesProgramSite(std::string_view text) { return text.find(kProgramSiteMark) != std::string_view::npos; }

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the percent sign: in "a%4" the test fails and "%4" is copied
    // unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        // Example: "%2F" gives 2*16+15 = 47, a slash, and the two digits are skipped.
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

std::optional<std::string> LocalDataPath(std::string_view url) {
  if (!IsLocalAddress(url)) return std::nullopt;
  std::string_view path = url.substr(std::string_view(kLocalBase).size());
  const size_t end = path.find_first_of("?#");
  if (end != std::string_view::npos) path = path.substr(0, end);
  if (path.empty()) return std::nullopt;
  std::string gbk = Utf8ToGbk(PercentDecode(path));
  std::string result;
  size_t start = 0;
  // The <= also reads the part after the last separator: "web/a.htm" gives "web" and "a.htm",
  // joined as "web\a.htm".
  while (start <= gbk.size()) {
    size_t slash = gbk.find_first_of("/\\", start);
    if (slash == std::string::npos) slash = gbk.size();
    const std::string component = gbk.substr(start, slash - start);
    // A ".." component refuses the whole address, and it is checked after decoding, so "%2E%2E" is
    // caught too; empty and "." components are dropped.
    if (component == "..") return std::nullopt;
    if (!component.empty() && component != ".") {
      if (!result.empty()) result += '\\';
      result += component;
    }
    start = slash + 1;
  }
  if (result.empty()) return std::nullopt;
  return result;
}

namespace {
constexpr std::string_view kUserPictureFolder = "user-picture/";

std::string FileNameOf(std::string_view gbkPath) {
  const size_t slash = gbkPath.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? gbkPath : gbkPath.substr(slash + 1));
}

std::string PercentEncode(std::string_view utf8) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : utf8) {
    // Keeps only letters, digits, '-', '_' and '.'; every other byte, each byte of a multibyte
    // UTF-8 character included, becomes upper-case %XX.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.')
      encoded += static_cast<char>(c);
    else
      encoded += {'%', kHex[c >> 4], kHex[c & 15]};
  }
  return encoded;
}
}  // namespace

bool IsOutsideProgramFolder(std::string_view gbkPath) {
  // True for a leading slash or backslash, or a drive letter as in "C:\x".
  return gbkPath.starts_with('/') || gbkPath.starts_with('\\') || (gbkPath.size() > 2 && gbkPath[1] == ':');
}

std::string UserPictureAddress(size_t index, std::string_view gbkPath) {
  return std::string(kLocalBase) + std::string(kUserPictureFolder) + std::to_string(index) + "/" +
         PercentEncode(GbkToUtf8(FileNameOf(gbkPath)));
}

std::optional<std::filesystem::path> UserPicturePath(std::string_view url, const ProgramFolder& folder) {
  if (!IsLocalAddress(url)) return std::nullopt;
  std::string_view rest = url.substr(std::string_view(kLocalBase).size());
  if (!rest.starts_with(kUserPictureFolder)) return std::nullopt;
  rest.remove_prefix(kUserPictureFolder.size());
  const size_t slash = rest.find('/');
  // The index must be one to six digits ending at a slash, so it cannot overflow size_t.
  if (slash == std::string_view::npos || slash == 0 || slash > 6) return std::nullopt;
  size_t index = 0;
  for (char c : rest.substr(0, slash)) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + static_cast<size_t>(c - '0');
  }
  const std::string name = Utf8ToGbk(PercentDecode(rest.substr(slash + 1)));
  // The list is read on every request, so a picture taken out of the settings stops being served
  // at once.
  auto lines = ReadLineList(folder.Resolve(kBackgroundListFile));
  if (!lines) return std::nullopt;
  std::vector<std::string> entries;
  // Blank lines are skipped before indexing, so index 0 is the first non-blank line.
  for (const std::string& line : *lines)
    if (!line.empty()) entries.push_back(line);
  if (index >= entries.size()) return std::nullopt;
  const std::string& entry = entries[index];
  // The current entry must still lie outside the program folder, end in exactly the requested
  // name, and be a served picture; a changed entry makes an old address fail.
  if (!IsOutsideProgramFolder(entry) || FileNameOf(entry) != name || !MayServeFile(name) || !IsPictureName(name))
    return std::nullopt;
  std::string path = GbkToUtf8(entry);
  std::replace(path.begin(), path.end(), '\\', '/');
  return std::filesystem::path(path);
}

}  // namespace duvelin
