// Turns an exam word book (tab-separated UTF-8: word, phonetic, meaning, frequency rank, with a
// header line) into a word library of the ordinary kind: GBK lines "word=meaning" joined by
// CR LF, the most frequent words first so that sequential learning meets the useful ones
// first. The build runs it for each bundled book; the file names and writing are the maker's.
#pragma once

#include <string>
#include <string_view>

namespace duvelin {

struct ExamLibrary {
  std::string text;     // GBK, CR LF after every line
  size_t lines = 0;     // entries written
  size_t skipped = 0;   // rows without a usable word or meaning
};

ExamLibrary MakeExamLibrary(std::string_view bookTsv);

// A dictionary meaning (UTF-8) as a library meaning (GBK): characters beyond GBK left out, and
// an ASCII ";" written as "；" so that no meaning can carry a distractor marker (";+3") by
// accident. Empty when nothing readable is left.
std::string LibraryMeaning(std::string_view utf8Meaning);

}  // namespace duvelin
