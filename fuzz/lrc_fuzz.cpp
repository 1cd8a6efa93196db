// Fuzz harness of the LRC parser: any bytes as a lyric file. A crash, an endless parse or a
// broken invariant (no negative time, texts of at most 200 bytes, times in order unless a
// positive offset left the lines before it where they were) is a finding; the lookup is asked
// for a few times.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "music/lyric.h"

using duvelin::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  duvelin::TLyric lyric;
  lyric.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto& lines = lyric.Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    Require(lines[i].Time >= 0, "a negative time");
    Require(lines[i].Text.size() <= duvelin::TLyric::kMaxText, "a text longer than 200 bytes");
    // A positive offset moves only the lines at or after it, so those before it may then stand
    // later than moved ones; otherwise the order as read holds (times before the start all
    // become 0).
    if (i > 0 && lyric.Offset() <= 0) Require(lines[i - 1].Time <= lines[i].Time, "lines out of order");
  }
  std::optional<int32_t> draw;
  for (int32_t time : {0, 1, 1000, 60000, INT32_MAX}) lyric.ShowAt(time, draw);
  return 0;
}
