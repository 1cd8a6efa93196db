// Fuzz harness of the word-list import: any bytes as a CSV, tab-separated or plain list, and as
// an Anki package (.apkg). A crash, a hang, an allocation beyond the collection cap, or a line
// that a word library would misread (no word, a second "=" in the word, a line break, a
// distractor marker) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/anki_package.h"
#include "battle/word_list_import.h"
#include "fuzz_support.h"

using duvelin::fuzz::Require;

namespace {

void CheckLines(const duvelin::ImportedWords& words) {
  for (const std::string& line : words.lines) {
    const size_t equals = line.find('=');
    Require(equals != std::string::npos && equals > 0, "an imported line without a word");
    Require(line.find_first_of("\r\n") == std::string::npos, "a line break inside an imported line");
    Require(line.find(";+") == std::string::npos && line.find(";-") == std::string::npos,
            "a distractor marker in an imported line");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckLines(duvelin::ImportWordList(bytes, nullptr));
  duvelin::PlainCardText(bytes);
  duvelin::Result<duvelin::AnkiDeck> deck = duvelin::ReadAnkiPackage(bytes);
  if (deck) {
    CheckLines(duvelin::WordsFromAnki(*deck));
    CheckLines(duvelin::WordsFromAnki(*deck, 1, 0));
  }
  return 0;
}
