// Reading lyric files of many tags: n empty tags on one line, and n lines of their own time
// each. The time per tag stays flat from 10^5 to 10^6 when the reader is linear. Items are tags.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "music/lyric.h"

namespace {

std::string TagsOnOneLine(int64_t n) {
  std::string text;
  for (int64_t i = 0; i < n; ++i) text += "[]";
  return text + "text\n";
}

std::string TimedLines(int64_t n) {
  std::string text;
  char line[64];
  for (int64_t i = 0; i < n; ++i) {
    // Every line a time of its own: hundredths from 0 up.
    std::snprintf(line, sizeof line, "[%lld:%02lld.%02lld]line\n", static_cast<long long>(i / 6000),
                  static_cast<long long>(i / 100 % 60), static_cast<long long>(i % 100));
    text += line;
  }
  return text;
}

template <std::string (*Make)(int64_t)>
void BM_LoadLyric(benchmark::State& state) {
  const std::string bytes = Make(state.range(0));
  for (auto _ : state) {
    duvelin::TLyric lyric;
    lyric.LoadFromBytes(bytes);
    benchmark::DoNotOptimize(lyric.Lines().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(BM_LoadLyric, TagsOnOneLine)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LoadLyric, TimedLines)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
