// The English→Chinese dictionary: looks a word up as written (letter case ignored, the exact
// case preferred), then through the inflected forms the data lists (went → go, mice → mouse),
// then by plain English suffix rules (stopped → stop, studies → study); possessives,
// apostrophes and hyphens are handled. The data is a tab-separated UTF-8 text with a header
// line: word, phonetic, meaning, tags, frequency, forms. Texts stay UTF-8 (the phonetics are
// IPA, beyond GBK); converting a meaning for a word library is the caller's. Reading the file
// is left to the caller too: Parse takes its bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/result.h"

namespace duvelin {

// The exam word books a word belongs to, as bits in the order of ExamBookTags.
enum ExamBook : uint8_t {
  kExamZk = 1 << 0,
  kExamGk = 1 << 1,
  kExamCet4 = 1 << 2,
  kExamCet6 = 1 << 3,
  kExamKy = 1 << 4,
  kExamIelts = 1 << 5,
  kExamToefl = 1 << 6,
  kExamGre = 1 << 7,
};

struct ExamBookTag {
  ExamBook book;
  std::string_view dataTag;  // as in the data: "cet4"
  std::string_view caption;  // as a learner reads it (UTF-8): "四级"
};
// 中考 高考 四级 六级 考研 雅思 托福 GRE, in this order.
const std::vector<ExamBookTag>& ExamBookTags();
// The captions of the books in `books`, joined by a blank (UTF-8).
std::string ExamBookCaptions(uint8_t books);

struct DictionaryEntry {
  std::string_view word;
  std::string_view phonetic;  // IPA without slashes; may be empty
  std::string_view meaning;   // "n. 能力，才干；vt. …"
  std::string_view lemma;     // the word this one is a form of ("children" → "child"), or empty
  int32_t frequency = 0;      // corpus rank, 1 the most frequent; 0 unknown
  uint8_t books = 0;          // ExamBook bits
};

enum class LookupRoute {
  AsWritten,   // the word itself (after case, possessive and hyphen handling)
  Form,        // an inflected form the data lists under its lemma
  SuffixRule,  // a plain English suffix taken off
};

struct DictionaryMatch {
  const DictionaryEntry* entry = nullptr;
  LookupRoute route = LookupRoute::AsWritten;
};

class Dictionary {
 public:
  // Reads the data; an empty text or one without the header is an error.
  static Result<Dictionary> Parse(std::string text);

  Dictionary(Dictionary&&) = default;
  Dictionary& operator=(Dictionary&&) = default;

  std::optional<DictionaryMatch> Find(std::string_view word) const;
  // The entry of exactly this headword (letter case ignored, exact case preferred).
  const DictionaryEntry* Headword(std::string_view word) const;

  size_t size() const { return m_entries.size(); }
  const std::vector<DictionaryEntry>& Entries() const { return m_entries; }

  // The text between the word's edges that a look-up goes by: blanks, quotes, brackets and
  // sentence punctuation taken off, typographic apostrophes and hyphens made plain.
  static std::string CleanQuery(std::string_view word);

 private:
  Dictionary() = default;

  // Headwords and forms by their lower-case spelling. Entries sharing a spelling are chained
  // through m_sameSpelling in data order.
  std::optional<uint32_t> HeadwordIndex(std::string_view word) const;
  std::optional<DictionaryMatch> FindCleaned(const std::string& word) const;
  std::optional<DictionaryMatch> FindWord(std::string_view word) const;  // as written, then forms

  // The data, and the data in lower case for the keys; every view points into one of them, so
  // they stay put when the dictionary moves.
  std::unique_ptr<std::string> m_text;
  std::unique_ptr<std::string> m_lower;
  std::vector<DictionaryEntry> m_entries;
  std::vector<uint32_t> m_sameSpelling;  // next entry with the same lower-case word, or kNone
  std::unordered_map<std::string_view, uint32_t> m_headwords;
  std::unordered_map<std::string_view, uint32_t> m_forms;  // form → the entry of its lemma
};

}  // namespace duvelin
