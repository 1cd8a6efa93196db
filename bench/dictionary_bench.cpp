// The dictionary we ship: reading it ready for use (the file read and parsed, as a first
// look-up does), and one look-up of words found as written, through a form, by a suffix rule
// and not at all.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/file_io.h"
#include "dictionary/dictionary.h"

namespace duvelin {
namespace {

constexpr char kDictionary[] = DUVELIN_WORDBOOKS_DIR "/dict.tsv";

void BM_DictionaryReadyForUse(benchmark::State& state) {
  for (auto _ : state) {
    Result<std::string> text = ReadWholeFile(kDictionary);
    Result<Dictionary> dictionary = Dictionary::Parse(std::move(text).value());
    benchmark::DoNotOptimize(dictionary.ok());
  }
}
BENCHMARK(BM_DictionaryReadyForUse)->Unit(benchmark::kMillisecond);

void BM_DictionaryLookup(benchmark::State& state, std::vector<std::string> words) {
  static const Dictionary dictionary = Dictionary::Parse(ReadWholeFile(kDictionary).value()).value();
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dictionary.Find(words[next]));
    if (++next == words.size()) next = 0;
  }
}
BENCHMARK_CAPTURE(BM_DictionaryLookup, as_written, std::vector<std::string>{"ability", "Monday", "the", "government", "well-known"});
BENCHMARK_CAPTURE(BM_DictionaryLookup, through_forms, std::vector<std::string>{"went", "mice", "stopped", "happier", "gone"});
BENCHMARK_CAPTURE(BM_DictionaryLookup, suffix_rules, std::vector<std::string>{"emailed", "bookmarked", "texting", "don't", "teacher's"});
BENCHMARK_CAPTURE(BM_DictionaryLookup, unknown, std::vector<std::string>{"qwzxvk", "blorfing", "zzyzzx", "unfrobbed", "Xanadoodle"});

}  // namespace
}  // namespace duvelin
