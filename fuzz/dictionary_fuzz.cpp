// Fuzz harness of the dictionary reader and of the exam-library maker: any bytes as a
// dictionary text and as a word book. A crash, an endless read or a broken invariant (an entry
// without a word, a found entry that is not the dictionary's, a library line without "=" or
// with a distractor marker, a count that does not add up) is a finding. Each entry's word, its
// forms and a few bent spellings of it are looked up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/dictionary.h"
#include "dictionary/exam_library.h"
#include "fuzz_support.h"

using duvelin::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  duvelin::Result<duvelin::Dictionary> parsed = duvelin::Dictionary::Parse(std::string(bytes));
  if (parsed) {
    const duvelin::Dictionary& dictionary = *parsed;
    const auto& entries = dictionary.Entries();
    size_t asked = 0;
    for (const duvelin::DictionaryEntry& entry : entries) {
      Require(!entry.word.empty(), "an entry without a word");
      if (++asked > 64) break;
      const std::string word(entry.word);
      for (const std::string& query : {word, word + "s", word + "'s", word + "ed", "(" + word + ").", word + "n't",
                                       word + "-" + word, std::string(entry.lemma)}) {
        const auto found = dictionary.Find(query);
        if (found)
          Require(found->entry >= entries.data() && found->entry < entries.data() + entries.size(),
                  "a found entry outside the dictionary");
      }
    }
    dictionary.Find(bytes.substr(0, 80));
  }

  const duvelin::ExamLibrary library = duvelin::MakeExamLibrary(bytes);
  size_t lines = 0;
  size_t start = 0;
  while (start < library.text.size()) {
    const size_t end = library.text.find("\r\n", start);
    Require(end != std::string::npos, "a library line without CR LF");
    const std::string_view line(library.text.data() + start, end - start);
    Require(line.find('=') != std::string_view::npos && line.front() != '=', "a library line without a word");
    Require(line.find(";+") == std::string_view::npos && line.find(";-") == std::string_view::npos,
            "a distractor marker in a made library");
    Require(line.find('\n') == std::string_view::npos && line.find('\r') == std::string_view::npos,
            "a line break inside a library line");
    ++lines;
    start = end + 2;
  }
  Require(lines == library.lines, "the library's count does not match its lines");
  return 0;
}
