// Fuzz harness of the material and the bilingual document: any bytes are read as a material,
// then the display modes switch and positions are picked (lines, sentences, words,
// counterparts, which the view then shows). Every span the document reports must hold exactly
// the sentence or word it returned in the text as shown, and the view's position map must
// agree with the document on every place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/line_list.h"
#include "fuzz_support.h"
#include "reader/cnen_reader.h"
#include "reader/material_file.h"
#include "reader/view_position_map.h"

namespace {

using duvelin::fuzz::Require;

// A small generator seeded from the input, so that each input always does the same.
struct Steps {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const duvelin::Material material = duvelin::ParseMaterial(bytes);
  duvelin::Tcnen_reader document;
  document.Refill(material.english, material.chinese);
  Steps steps{std::hash<std::string_view>()(bytes)};

  for (int round = 0; round < 24; ++round) {
    const std::string shown = document.ShownText();
    const auto length = static_cast<int32_t>(shown.size());
    const int32_t position = static_cast<int32_t>(steps.Next() % static_cast<uint32_t>(length + 8)) - 2;
    auto spanText = [&] {
      const duvelin::TextSpan span = document.LastSpan();
      Require(span.start >= 0 && span.length >= 0 && span.start + span.length <= length, "span outside the text");
      return shown.substr(static_cast<size_t>(span.start), static_cast<size_t>(span.length));
    };
    switch (steps.Next() % 6) {
      case 0: document.ToggleWhole(); break;
      case 1: document.CycleInterleave(); break;
      case 2: {
        const std::string sentence = document.SentenceAt(position);
        if (!sentence.empty()) Require(spanText() == sentence, "the highlighted span is not the sentence");
        break;
      }
      case 3: {
        const auto word = document.WordSpanAt(position);
        if (word) Require(spanText() == *word, "the highlighted span is not the word");
        break;
      }
      case 4: {
        const auto located = document.LocateLine(position);
        if (located.found) Require(spanText() == located.text, "the located line is not the line shown");
        break;
      }
      case 5: {
        const auto wanted = steps.Next() % 2 ? duvelin::Language::English : duvelin::Language::Chinese;
        auto counterpart = document.Counterpart(position, wanted);
        if (counterpart.ok() && counterpart->has_value() && !(*counterpart)->text.empty())
          document.AcceptCounterpart(**counterpart, wanted);
        break;
      }
    }
  }

  // The view's map of the lines as shown agrees with the document's counting.
  const std::string shown = document.ShownText();
  const duvelin::ViewPositionMap map(duvelin::SplitLines(shown));
  for (int round = 0; round < 16; ++round) {
    const int32_t position = static_cast<int32_t>(steps.Next() % static_cast<uint32_t>(shown.size() + 4));
    const duvelin::ViewPoint point = map.PointAt(position);
    Require(map.PositionAt(map.PointAt(map.PositionAt(point))) == map.PositionAt(point), "map round trip");
    map.SelectionFor(duvelin::TextSpan{position, static_cast<int32_t>(steps.Next() % 64)});
    map.PositionAt(static_cast<int32_t>(steps.Next()), static_cast<int32_t>(steps.Next()));
  }
  return 0;
}
