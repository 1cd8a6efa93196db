#include "music/lyric.h"

#include <algorithm>
#include <climits>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/line_list.h"
#include "common/settings_file.h"

namespace duvelin {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Seconds with an optional sign and fraction, as exact milliseconds (cut toward zero).
std::optional<int64_t> SecondsAsMilliseconds(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  int64_t milliseconds = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    milliseconds = std::min<int64_t>(milliseconds * 10 + (c - '0'), INT32_MAX);
  }
  milliseconds *= 1000;
  int64_t scale = 100;
  for (char c : fraction) {
    if (c < '0' || c > '9') return std::nullopt;
    milliseconds += (c - '0') * scale;
    scale /= 10;
  }
  return negative ? -milliseconds : milliseconds;
}

}  // namespace

std::optional<int32_t> LyricTagTime(std::string_view tag) {
  const size_t colon = tag.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto minutes = ParseInteger(tag.substr(0, colon));
  const auto seconds = SecondsAsMilliseconds(tag.substr(colon + 1));
  if (!minutes || !seconds) return std::nullopt;
  // Before the start the seconds count backwards too (−1:30 is a minute and a half early).
  const int64_t time = int64_t{*minutes} * 60000 + (*minutes < 0 ? -*seconds : *seconds);
  return static_cast<int32_t>(std::clamp<int64_t>(time, INT32_MIN, INT32_MAX));
}

Status TLyric::LoadFromFile(const std::filesystem::path& path) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return Error{bytes.message()};
  LoadFromBytes(*bytes);
  m_fileName = path.string();
  return Status::Ok();
}

void TLyric::LoadFromBytes(std::string_view bytes) {
  m_artist.clear();
  m_title.clear();
  m_album.clear();
  m_by.clear();
  m_offset = 0;
  m_lines.clear();
  m_times.clear();
  for (std::string& line : SplitLines(TextFileBytesToGbk(bytes))) ParseLine(std::move(line));
  std::sort(m_lines.begin(), m_lines.end(), [](const TLyricLine& a, const TLyricLine& b) { return a.Time < b.Time; });
  for (TLyricLine& line : m_lines) {
    if (line.Time < 0)
      line.Time = 0;
    else if (int64_t{line.Time} - m_offset >= 0)
      line.Time = static_cast<int32_t>(std::min<int64_t>(int64_t{line.Time} - m_offset, INT32_MAX));
  }
  m_times.clear();
  m_currentLine = -1;
}

// The tags of a line, taken from the front, each with the text the rest of the line leaves. A
// line is parsed tag by tag without recursion, so that no line can nest deeper than it is long.
std::string TLyric::ParseLine(std::string line) {
  struct Pending {
    std::string tag;
  };
  std::vector<Pending> tags;
  // What stands before the first "[" holds no "[": once a tag is taken out, the next "[" is
  // looked for from where it stood, so the line is read once whatever the number of tags.
  std::string text;
  size_t from = 0;
  for (;;) {
    const size_t open = line.find('[', from);
    if (open == std::string::npos) break;
    // The first "]" after the first "[": a "]" standing before every "[" closes no tag (taking
    // it would make the rest longer, and the parse endless).
    const size_t close = line.find(']', open + 1);
    if (close == std::string::npos) break;
    tags.push_back({line.substr(open + 1, close - open - 1)});
    text.append(line, from, open - from);
    from = close + 1;
  }
  text.append(line, from, std::string::npos);
  // The innermost rest is the whole remaining line; each tag, from the last taken to the first,
  // passes its text outwards only when it added a timed line.
  for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
    bool added = false;
    ApplyTag(it->tag, text, added);
    if (!added) text.clear();
  }
  return text;
}

void TLyric::ApplyTag(std::string_view tag, const std::string& text, bool& addedLine) {
  const std::string lower = Lower(tag.substr(0, 6));
  const std::string_view value = tag.size() > 3 ? tag.substr(3) : std::string_view();
  if (lower.starts_with("ar")) {
    m_artist = value;
  } else if (lower.starts_with("ti")) {
    m_title = value;
  } else if (lower.starts_with("al")) {
    m_album = value;
  } else if (lower.starts_with("by")) {
    m_by = value;
  } else if (lower == "offset") {
    m_offset = ParseInteger(tag.size() > 7 ? tag.substr(7) : std::string_view()).value_or(0);
  } else if (auto time = LyricTagTime(tag)) {
    addedLine = true;
    if (m_times.insert(*time).second) m_lines.push_back({*time, text.substr(0, kMaxText)});
  }
}

std::optional<int32_t> TLyric::LineAt(int32_t time) const {
  const auto count = static_cast<int32_t>(m_lines.size());
  for (int32_t i = 0; i < count; ++i) {
    const int32_t start = m_lines[static_cast<size_t>(i)].Time;
    if (i + 1 < count) {
      if (time > start && time < m_lines[static_cast<size_t>(i) + 1].Time) return i;
    } else if (time > start) {
      return i;
    }
  }
  return std::nullopt;
}

bool TLyric::ShowAt(int32_t time, std::optional<int32_t>& toDraw) {
  toDraw.reset();
  const auto line = LineAt(time);
  if (!line) return false;
  if (*line != m_currentLine) {
    toDraw = *line;
    m_currentLine = *line;
  }
  return true;
}

}  // namespace duvelin
