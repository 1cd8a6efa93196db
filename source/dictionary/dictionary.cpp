/*
 * Builds a word lookup from tab-separated text with a "word\t" header line, and resolves typed
 * words to entries. Parse keeps the text and a lowercased copy behind unique_ptr, so their bytes
 * stay in place when the Dictionary moves. m_headwords maps lowercase spellings to their first
 * entry, m_sameSpelling chains later entries spelt alike, and m_forms maps inflected forms to
 * their entry. Find cleans the query, then FindCleaned tries the word, possessives, contractions,
 * hyphen variants and suffix stems in turn, each through FindWord, which checks headwords first,
 * then forms.
 */
#include "dictionary/dictionary.h"

#include <array>
#include <charconv>

#include "common/text_edit.h"

namespace duvelin {
namespace {

// Ends an m_sameSpelling chain.
constexpr uint32_t kNone = UINT32_MAX;

// Only ASCII capitals fold; bytes of other scripts pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Tags are separated by single blanks and compared exactly. Unknown or empty tags are ignored, so
// "cet4 ky" gives kExamCet4|kExamKy.
uint8_t BooksOf(std::string_view tags) {
  uint8_t books = 0;
  while (!tags.empty()) {
    const size_t blank = tags.find(' ');
    const std::string_view tag = tags.substr(0, blank);
    for (const ExamBookTag& known : ExamBookTags())
      if (tag == known.dataTag) books |= known.book;
    if (blank == std::string_view::npos) break;
    tags.remove_prefix(blank + 1);
  }
  return books;
}

// Every byte from 0x80 up counts, so letters of other scripts are never trimmed.
bool IsWordByte(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80; }

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// The text must be strictly longer than the ending, so a bare "s" or "'s" is never cut to nothing.
bool EndsWith(std::string_view text, std::string_view end) { return text.size() > end.size() && text.ends_with(end); }

// The stems a suffix rule offers for a lower-case word, likeliest first.
std::vector<std::string> SuffixStems(std::string_view word) {
  // The rules do not exclude one another: every matching rule appends its stems in rule order, and
  // the caller takes the first that is found. add drops bases shorter than 2 bytes.
  std::vector<std::string> stems;
  auto add = [&](std::string_view base, std::string_view ending) {
    if (base.size() < 2) return;
    stems.push_back(std::string(base) + std::string(ending));
  };
  auto cut = [&](size_t n) { return word.substr(0, word.size() - n); };
  // A doubled final consonant before -ed, -ing, -er, -est (stopped, running, bigger).
  auto undoubled = [&](std::string_view base) {
    // Drops one of a doubled final consonant other than 's' when the base has at least 3 bytes;
    // for "bigger", the er rule gives "bigg", "bigge", "big".
    if (base.size() >= 3 && base.back() == base[base.size() - 2] && !IsVowel(base.back()) && base.back() != 's' &&
        base.back() != 'l')
      add(base.substr(0, base.size() - 1), "");
    else if (base.size() >= 3 && base.back() == base[base.size() - 2] && base.back() == 'l')
      add(base.substr(0, base.size() - 1), "");  // travelled → travel
  };
  if (EndsWith(word, "ies")) add(cut(3), "y");
  if (EndsWith(word, "ves")) {
    add(cut(3), "f");
    add(cut(3), "fe");
  }
  // Also fires for "ies" and "ves" words, so "tries" yields "try", then "tri", then "trie" from
  // the "s" rule.
  if (EndsWith(word, "es")) add(cut(2), "");
  if (EndsWith(word, "s") && !EndsWith(word, "ss")) add(cut(1), "");
  if (EndsWith(word, "ied")) add(cut(3), "y");
  if (EndsWith(word, "ed")) {
    add(cut(2), "");
    add(cut(1), "");  // hoped → hope
    undoubled(cut(2));
  }
  if (EndsWith(word, "ing")) {
    add(cut(3), "");
    add(cut(3), "e");  // making → make
    undoubled(cut(3));
    // Example: "lying" gives "l", which add drops, then "lye", then "lie".
    if (EndsWith(word, "ying")) add(cut(4), "ie");  // lying → lie
  }
  if (EndsWith(word, "iest")) add(cut(4), "y");
  if (EndsWith(word, "ier")) add(cut(3), "y");
  if (EndsWith(word, "est")) {
    add(cut(3), "");
    add(cut(2), "");  // latest → late
    undoubled(cut(3));
  }
  if (EndsWith(word, "er")) {
    add(cut(2), "");
    add(cut(1), "");  // later → late
    undoubled(cut(2));
  }
  if (EndsWith(word, "ily")) add(cut(3), "y");
  if (EndsWith(word, "ly")) add(cut(2), "");
  return stems;
}

}  // namespace

const std::vector<ExamBookTag>& ExamBookTags() {
  // Built once; this order is the order of the captions ExamBookCaptions writes.
  static const std::vector<ExamBookTag> tags = {
      {kExamZk, "zk", "中考"},      {kExamGk, "gk", "高考"},     {kExamCet4, "cet4", "四级"},
      {kExamCet6, "cet6", "六级"},  {kExamKy, "ky", "考研"},     {kExamIelts, "ielts", "雅思"},
      {kExamToefl, "toefl", "托福"}, {kExamGre, "gre", "GRE"},
  };
  return tags;
}

// Example: the cet4 and gre bits give "四级 GRE".
std::string ExamBookCaptions(uint8_t books) {
  std::string captions;
  for (const ExamBookTag& tag : ExamBookTags()) {
    if (!(books & tag.book)) continue;
    if (!captions.empty()) captions += ' ';
    captions += tag.caption;
  }
  return captions;
}

Result<Dictionary> Dictionary::Parse(std::string text) {
  Dictionary dictionary;
  dictionary.m_text = std::make_unique<std::string>(std::move(text));
  const std::string& data = *dictionary.m_text;
  dictionary.m_lower = std::make_unique<std::string>(AsciiLower(data));
  const std::string& lower = *dictionary.m_lower;
  // The header line is never read as an entry, because the loop starts at the first '\n'.
  if (!std::string_view(data).starts_with("word\t")) return Error{"词典文件的格式不对：缺少表头。"};

  // About one entry per 85 bytes in the data we ship.
  dictionary.m_entries.reserve(data.size() / 80 + 16);
  dictionary.m_headwords.reserve(data.size() / 80 + 16);
  dictionary.m_forms.reserve(data.size() / 60 + 16);
  struct PendingForms {
    uint32_t entry;
    size_t offset;
    size_t length;
  };
  std::vector<PendingForms> pending;
  pending.reserve(data.size() / 100 + 16);

  // start always points at a '\n' and is stepped past it. A trailing newline yields one empty
  // line, which is skipped, and a last line without a newline is still read.
  size_t start = data.find('\n');
  while (start != std::string::npos && start < data.size()) {
    ++start;
    size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::string_view line(data.data() + start, end - start);
    const size_t lineStart = start;
    start = end;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view rest = line;
    DictionaryEntry entry;
    // The fields are word, phonetic, meaning, tags, frequency and forms; a line with an empty
    // first field is skipped. An unparsable frequency leaves entry.frequency as it was.
    entry.word = TakeField(rest, '\t');
    if (entry.word.empty()) continue;
    entry.phonetic = TakeField(rest, '\t');
    entry.meaning = TakeField(rest, '\t');
    entry.books = BooksOf(TakeField(rest, '\t'));
    const std::string_view frequency = TakeField(rest, '\t');
    std::from_chars(frequency.data(), frequency.data() + frequency.size(), entry.frequency);
    const std::string_view forms = TakeField(rest, '\t');

    const uint32_t index = static_cast<uint32_t>(dictionary.m_entries.size());
    // The key is read from the lowercased copy at the line's offset with the word's length.
    const std::string_view key(lower.data() + lineStart, entry.word.size());
    dictionary.m_entries.push_back(entry);
    dictionary.m_sameSpelling.push_back(kNone);
    // For a repeated lowercase spelling, the map keeps the first index and the new one joins the
    // end of the chain. For example, "Polish" at 5 and then "polish" at 9 set m_sameSpelling[5] to
    // 9.
    auto [found, inserted] = dictionary.m_headwords.emplace(key, index);
    if (!inserted) {
      uint32_t last = found->second;
      while (dictionary.m_sameSpelling[last] != kNone) last = dictionary.m_sameSpelling[last];
      dictionary.m_sameSpelling[last] = index;
    }
    if (!forms.empty())
      pending.push_back({index, static_cast<size_t>(forms.data() - data.data()), forms.size()});
  }
  if (dictionary.m_entries.empty()) return Error{"词典文件是空的。"};

  // Forms after every headword is known: "p:went/d:gone" points went and gone at go; "0:child"
  // names this entry's lemma.
  for (const PendingForms& forms : pending) {
    std::string_view list(data.data() + forms.offset, forms.length);
    std::string_view lowerList(lower.data() + forms.offset, forms.length);
    while (!list.empty()) {
      const size_t slash = list.find('/');
      const std::string_view item = list.substr(0, slash);
      const std::string_view lowerItem = lowerList.substr(0, slash);
      // Items of 2 bytes or fewer, or without ':' second, are skipped. Tag '1' is ignored, and
      // every other tag maps the lowercased form to this entry.
      if (item.size() > 2 && item[1] == ':') {
        const std::string_view form = item.substr(2);
        if (item[0] == '0')
          dictionary.m_entries[forms.entry].lemma = form;
        else if (item[0] != '1')
          dictionary.m_forms.emplace(lowerItem.substr(2), forms.entry);
      }
      if (slash == std::string_view::npos) break;
      list.remove_prefix(slash + 1);
      lowerList.remove_prefix(slash + 1);
    }
  }
  return Result<Dictionary>(std::move(dictionary));
}

std::optional<uint32_t> Dictionary::HeadwordIndex(std::string_view word) const {
  // Words over 64 bytes are rejected, since that is the buffer's size. "POLISH" has no exact-case
  // entry, so the chain's first index is returned.
  if (word.empty() || word.size() > 64) return std::nullopt;
  std::array<char, 64> buffer;
  for (size_t i = 0; i < word.size(); ++i) buffer[i] = Lower(word[i]);
  const auto found = m_headwords.find(std::string_view(buffer.data(), word.size()));
  if (found == m_headwords.end()) return std::nullopt;
  // Of the entries spelt alike ("Polish", "polish"), the one in the case written.
  for (uint32_t index = found->second; index != kNone; index = m_sameSpelling[index])
    if (m_entries[index].word == word) return index;
  return found->second;
}

const DictionaryEntry* Dictionary::Headword(std::string_view word) const {
  const std::optional<uint32_t> index = HeadwordIndex(word);
  return index ? &m_entries[*index] : nullptr;
}

std::optional<DictionaryMatch> Dictionary::FindWord(std::string_view word) const {
  if (const std::optional<uint32_t> index = HeadwordIndex(word))
    return DictionaryMatch{&m_entries[*index], LookupRoute::AsWritten};
  // A form is looked up in lowercase and reported as LookupRoute::Form.
  if (word.empty() || word.size() > 64) return std::nullopt;
  const std::string lower = AsciiLower(word);
  const auto form = m_forms.find(lower);
  if (form != m_forms.end()) return DictionaryMatch{&m_entries[form->second], LookupRoute::Form};
  return std::nullopt;
}

// Each three-byte UTF-8 mark is replaced and consumed by the i += 2 plus the loop's step. Leading
// non-word bytes are trimmed, and so are trailing ones other than apostrophes. For example,
// "'hello'" gives "hello", while "(students’)," gives "students'".
std::string Dictionary::CleanQuery(std::string_view word) {
  std::string text;
  text.reserve(word.size());
  for (size_t i = 0; i < word.size(); ++i) {
    const std::string_view rest = word.substr(i);
    // ’ ‘ ′ as apostrophes; ‐ ‑ – as hyphens.
    if (rest.starts_with("\xE2\x80\x99") || rest.starts_with("\xE2\x80\x98") || rest.starts_with("\xE2\x80\xB2")) {
      text += '\'';
      i += 2;
    } else if (rest.starts_with("\xE2\x80\x90") || rest.starts_with("\xE2\x80\x91") || rest.starts_with("\xE2\x80\x93")) {
      text += '-';
      i += 2;
    } else {
      text += word[i];
    }
  }
  size_t first = 0;
  while (first < text.size() && !IsWordByte(static_cast<unsigned char>(text[first]))) ++first;
  size_t last = text.size();
  while (last > first && !IsWordByte(static_cast<unsigned char>(text[last - 1])) && text[last - 1] != '\'') --last;
  text = text.substr(first, last - first);
  // A quote closing after the word ("word'") is not an apostrophe of it, unless a plural owns it.
  while (text.size() > 1 && text.back() == '\'' && !EndsWith(text, "s'")) text.pop_back();
  return text;
}

std::optional<DictionaryMatch> Dictionary::Find(std::string_view word) const {
  const std::string cleaned = CleanQuery(word);
  // A query that cleaning empties finds nothing.
  if (cleaned.empty()) return std::nullopt;
  return FindCleaned(cleaned);
}

std::optional<DictionaryMatch> Dictionary::FindCleaned(const std::string& word) const {
  if (auto found = FindWord(word)) return found;
  // Possessives: the teacher's book, the students' books.
  if (EndsWith(word, "'s")) {
    if (auto found = FindWord(std::string_view(word).substr(0, word.size() - 2))) return found;
  }
  if (EndsWith(word, "s'")) {
    if (auto found = FindWord(std::string_view(word).substr(0, word.size() - 1))) return found;
  }
  // Contractions: don't → do, won't → will, we'll → we, I'm → I.
  const size_t apostrophe = word.rfind('\'');
  if (apostrophe != std::string::npos && apostrophe > 0) {
    const std::string lowerWord = AsciiLower(word);
    std::string stem;
    if (EndsWith(lowerWord, "n't")) {
      stem = word.substr(0, word.size() - 3);
      const std::string lowerStem = AsciiLower(stem);
      if (lowerStem == "wo") stem = "will";
      else if (lowerStem == "sha") stem = "shall";
      else if (lowerStem == "ca") stem = "can";
    } else {
      // If several endings match, the last one checked sets the stem.
      for (std::string_view ending : {"'ll", "'re", "'ve", "'d", "'m"})
        if (EndsWith(lowerWord, ending)) stem = word.substr(0, word.size() - ending.size());
    }
    if (!stem.empty())
      if (auto found = FindWord(stem)) return DictionaryMatch{found->entry, LookupRoute::SuffixRule};
  }
  // Hyphenated words: as one word (e-mail → email), or written apart (ice-cream → ice cream).
  if (word.find('-') != std::string::npos) {
    // joined drops the hyphens, while apart turns them into blanks; joined is tried first.
    std::string joined, apart;
    for (char c : word) {
      if (c != '-') joined += c;
      apart += c == '-' ? ' ' : c;
    }
    if (auto found = FindWord(joined)) return found;
    if (auto found = FindWord(apart)) return found;
  }
  // Stems are made from the lowercased word, so their lookups are case-blind, and their matches
  // are reported as SuffixRule.
  const std::string lower = AsciiLower(word);
  for (const std::string& stem : SuffixStems(lower)) {
    if (auto found = FindWord(stem)) return DictionaryMatch{found->entry, LookupRoute::SuffixRule};
  }
  return std::nullopt;
}

}  // namespace duvelin
