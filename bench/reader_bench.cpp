// The article cutter on hostile pages of a megabyte: "<a>" repeated (every tag removed) and
// nested blocks; items per second are pages per second.
#include <benchmark/benchmark.h>

#include <string>

#include "reader/article_fetch.h"

namespace {

std::string PageOf(const std::string& piece) {
  std::string body;
  while (body.size() < (1u << 20)) body += piece;
  return "bolder'>" + body + "z<br><br><I><B>";
}

void BM_CutMegabyteOfTags(benchmark::State& state) {
  const std::string page = PageOf("<a>");
  for (auto _ : state) benchmark::DoNotOptimize(duvelin::CutArticleChinese(page));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CutMegabyteOfTags)->Unit(benchmark::kMillisecond);

void BM_CutMegabyteOfBlocks(benchmark::State& state) {
  const std::string page = PageOf("<d><s>x</s></d>");
  for (auto _ : state) benchmark::DoNotOptimize(duvelin::CutArticleChinese(page));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CutMegabyteOfBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
