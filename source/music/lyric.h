// TLyric: a lyric file in the LRC format — its tags (artist, title, album, by, offset) and its
// timed lines, kept sorted by time with the offset applied — and the lookup of the line for a
// playing time. Texts are GBK; a file saved as UTF-8 (with a byte-order mark, or well-formed and
// not plain ASCII) is converted. Showing the line is the lyric window's work.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/result.h"

namespace duvelin {

struct TLyricLine {
  int32_t Time = 0;  // milliseconds from the start of the track
  std::string Text;  // at most 200 bytes
  friend bool operator==(const TLyricLine&, const TLyricLine&) = default;
};

class TLyric {
 public:
  static constexpr size_t kMaxText = 200;

  // Reads the file and parses it; an error (and nothing changed) when it cannot be read.
  Status LoadFromFile(const std::filesystem::path& path);
  // Parses a whole file's bytes, replacing everything held.
  void LoadFromBytes(std::string_view bytes);

  // The line for `time`: the one whose time lies strictly before it with the next line's time
  // strictly after it, or the last line once the time has passed it; nothing otherwise.
  std::optional<int32_t> LineAt(int32_t time) const;
  // The lookup of a poll: true when a line was found; `toDraw` receives its index when it is not
  // the line drawn last (which it then becomes).
  bool ShowAt(int32_t time, std::optional<int32_t>& toDraw);

  const std::string& FileName() const { return m_fileName; }
  int32_t CurrentLine() const { return m_currentLine; }
  int32_t Offset() const { return m_offset; }
  const std::string& Artist() const { return m_artist; }
  const std::string& Title() const { return m_title; }
  const std::string& Album() const { return m_album; }
  const std::string& By() const { return m_by; }
  int32_t Count() const { return static_cast<int32_t>(m_lines.size()); }
  const std::vector<TLyricLine>& Lines() const { return m_lines; }

 private:
  std::string ParseLine(std::string line);
  void ApplyTag(std::string_view tag, const std::string& text, bool& addedLine);

  std::string m_fileName;
  int32_t m_currentLine = -1;
  int32_t m_offset = 0;
  std::string m_artist, m_title, m_album, m_by;
  std::vector<TLyricLine> m_lines;
  std::unordered_set<int32_t> m_times;  // the times of m_lines while a file is read
};

// The milliseconds of a time tag's "minutes:seconds.fraction" (the fraction read as exact
// decimals: 02.07 is 2070 ms); nothing when either part is not a number.
std::optional<int32_t> LyricTagTime(std::string_view tag);

}  // namespace duvelin
