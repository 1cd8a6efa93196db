#include "dictionary/exam_library.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "common/gbk_text.h"
#include "common/text_edit.h"

namespace duvelin {
namespace {

bool HasControlCharacter(std::string_view text) {
  for (unsigned char c : text)
    if (c < ' ' || c == 0x7F) return true;
  return false;
}

// True when the GBK text holds something besides blanks and punctuation.
bool HasReadableText(std::string_view gbk) {
  for (unsigned char c : gbk)
    if (c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return true;
  return false;
}

}  // namespace

std::string LibraryMeaning(std::string_view utf8Meaning) {
  std::string meaning;
  meaning.reserve(utf8Meaning.size());
  for (char c : TrimBlanks(utf8Meaning)) {
    if (c == ';')
      meaning += "\xEF\xBC\x9B";  // ；
    else if (static_cast<unsigned char>(c) < ' ' || c == 0x7F)
      meaning += ' ';
    else
      meaning += c;
  }
  std::string gbk = Utf8ToPlainGbk(meaning);
  if (!HasReadableText(gbk)) return {};
  return gbk;
}

ExamLibrary MakeExamLibrary(std::string_view bookTsv) {
  struct Row {
    std::string line;
    int64_t rank;
    size_t order;
  };
  std::vector<Row> rows;
  ExamLibrary library;
  size_t start = bookTsv.find('\n');  // past the header
  while (start != std::string_view::npos && start < bookTsv.size()) {
    ++start;
    size_t end = bookTsv.find('\n', start);
    if (end == std::string_view::npos) end = bookTsv.size();
    std::string_view rest = bookTsv.substr(start, end - start);
    start = end;
    if (TrimBlanks(rest).empty()) continue;
    const std::string_view word = TrimBlanks(TakeField(rest, '\t'));
    TakeField(rest, '\t');  // the phonetic: libraries carry none
    const std::string meaning = LibraryMeaning(TakeField(rest, '\t'));
    const std::string_view rankText = TrimBlanks(TakeField(rest, '\t'));
    // A word that would split wrongly at "=", that GBK cannot spell or that holds a control
    // character or a ";" (where a distractor marker could start) is no entry.
    const std::string gbkWord = Utf8ToPlainGbk(word);
    if (word.empty() || meaning.empty() || word.find('=') != std::string_view::npos || word.front() == '[' ||
        gbkWord.size() != word.size() || HasControlCharacter(word) || word.find(';') != std::string_view::npos) {
      ++library.skipped;
      continue;
    }
    int64_t rank = INT64_MAX;  // unknown ranks after every known one, in the book's order
    std::from_chars(rankText.data(), rankText.data() + rankText.size(), rank);
    if (rank <= 0) rank = INT64_MAX;
    rows.push_back({gbkWord + "=" + meaning, rank, rows.size()});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.rank < b.rank; });
  for (const Row& row : rows) {
    library.text += row.line;
    library.text += "\r\n";
  }
  library.lines = rows.size();
  return library;
}

}  // namespace duvelin
