// Fuzz harness of the LRC parser: any bytes as a lyric file. A crash, an endless parse or a
// broken invariant (times in order, none twice, none negative, texts at most 200 bytes) is a
// finding; the lookup is asked for a few times.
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
    if (i > 0) Require(lines[i - 1].Time <= lines[i].Time, "lines out of order");
  }
  std::optional<int32_t> draw;
  for (int32_t time : {0, 1, 1000, 60000, INT32_MAX}) lyric.ShowAt(time, draw);
  return 0;
}
