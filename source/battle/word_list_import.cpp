/*
 * Turns word lists from other sources into library lines. ImportWordList decodes the bytes to
 * UTF-8, guesses the delimiter, splits the text into rows, and takes each row's word and meaning
 * from a later column or from the dictionary. Every candidate then goes through AddImportedEntry,
 * the only writer of ImportedWords: it checks the word, converts it to GBK and records either a
 * line or a skip reason, using `seen` to drop duplicates.
 */
#include "battle/word_list_import.h"

#include <algorithm>

#include "common/gbk_text.h"
#include "common/line_list.h"
#include "common/text_edit.h"
#include "dictionary/dictionary.h"
#include "dictionary/exam_library.h"

namespace duvelin {
namespace {

// Matched against the trimmed, ASCII-lowercased first field of the first delimited row, so "Word"
// and " 单词 " both count as a header.
bool IsHeaderField(std::string_view field) {
  static const char* kNames[] = {"word",  "words", "english", "front",   "term",   "单词", "英文", "词汇",
                                 "meaning", "meanings", "chinese", "back", "definition", "释义", "中文", "解释", "意思"};
  const std::string lower = AsciiLower(TrimBlanks(field));
  for (const char* name : kNames)
    if (lower == name) return true;
  return false;
}

// These strings are the keys of `skipped`; the map orders them by their bytes, which is the order
// Report lists them in.
constexpr const char* kReasonNoMeaning = "没有释义";
constexpr const char* kReasonNoWord = "没有单词";
constexpr const char* kReasonBadWord = "单词含有“=”、“;”或控制字符";
constexpr const char* kReasonNotInDictionary = "词典中没有找到";
constexpr const char* kReasonDuplicate = "重复的单词";

}  // namespace

int ImportedWords::SkippedCount() const {
  int count = 0;
  for (const auto& [reason, n] : skipped) count += n;
  return count + cloze;
}

std::string ImportedWords::Report() const {
  std::string report = "导入 " + std::to_string(lines.size()) + " 个单词";
  if (SkippedCount() == 0) return report + "。";
  report += "；跳过 " + std::to_string(SkippedCount()) + " 个（";
  bool first = true;
  for (const auto& [reason, n] : skipped) {
    report += (first ? "" : "，") + reason + " " + std::to_string(n) + " 个";
    first = false;
  }
  // Cloze notes are counted outside the map and listed last: 120 lines, 2 without meaning and 1
  // cloze end in "跳过 3 个（没有释义 2 个，填空卡和图片遮挡卡 1 个）。".
  if (cloze > 0) report += std::string(first ? "" : "，") + "填空卡和图片遮挡卡 " + std::to_string(cloze) + " 个";
  return report + "）。";
}

bool HoldsChinese(std::string_view utf8) {
  // Looks for three-byte sequences with lead byte 0xE3..0xE9 and keeps code points U+3400..U+9FFF;
  // "去" (E5 8E BB) decodes to U+53BB and counts. The loop bound leaves room for both following
  // bytes.
  for (size_t i = 0; i + 2 < utf8.size(); ++i) {
    const unsigned char a = static_cast<unsigned char>(utf8[i]);
    if (a < 0xE3 || a > 0xE9) continue;
    const unsigned code = ((a & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                          (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
    if (code >= 0x3400 && code <= 0x9FFF) return true;
  }
  return false;
}

std::string TextBytesToUtf8(std::string_view bytes) {
  if (HasUtf8Bom(bytes)) return std::string(bytes.substr(3));
  bool ascii = true;
  for (unsigned char c : bytes) ascii = ascii && c < 0x80;
  if (ascii || IsNonAsciiUtf8(bytes)) return std::string(bytes);
  return GbkToUtf8(bytes);
}

std::vector<std::vector<std::string>> ParseDelimited(std::string_view text, char delimiter) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;
  auto endField = [&] {
    row.push_back(std::move(field));
    field.clear();
    fieldStarted = false;
  };
  auto endRow = [&] {
    endField();
    rows.push_back(std::move(row));
    row.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
    } else if (c == delimiter) {
      endField();
    } else if (c == '\r' || c == '\n') {
      // CR LF counts as one break; a lone CR or LF also ends the row, and a blank line becomes a
      // row with one empty field.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  // A trailing line break adds no empty row, yet text ending in "a," still gives the row [a, ""].
  if (fieldStarted || !field.empty() || !row.empty()) endRow();
  return rows;
}

std::string PlainCardText(std::string_view html) {
  std::string text;
  text.reserve(html.size());
  for (size_t i = 0; i < html.size();) {
    if (html.substr(i).starts_with("[sound:")) {
      const size_t end = html.find(']', i);
      i = end == std::string_view::npos ? html.size() : end + 1;
      continue;
    }
    if (html[i] == '<') {
      const size_t end = html.find('>', i);
      if (end == std::string_view::npos) break;
      // Up to four characters of the tag name are looked at; br, div, p and li tags become a
      // blank, so words on separate lines do not run together.
      const std::string tag = AsciiLower(html.substr(i + 1, std::min<size_t>(end - i - 1, 4)));
      if (tag.starts_with("br") || tag.starts_with("div") || tag.starts_with("/div") || tag.starts_with("p") ||
          tag.starts_with("/p") || tag.starts_with("li"))
        text += ' ';
      i = end + 1;
      continue;
    }
    if (html[i] == '&') {
      static const std::pair<const char*, const char*> kEntities[] = {
          {"&nbsp;", " "}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}};
      bool replaced = false;
      for (const auto& [entity, plain] : kEntities) {
        if (html.substr(i).starts_with(entity)) {
          text += plain;
          i += std::string_view(entity).size();
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    const char c = html[i++];
    text += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
  }
  // Blanks squeezed to one, none at the ends.
  std::string squeezed;
  for (char c : text) {
    // Leading blanks are dropped because nothing comes before them: "<div>go</div>&nbsp;<br>去" is
    // " go   去" at this point and "go 去" after the squeeze.
    if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
    squeezed += c;
  }
  while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
  return squeezed;
}

void AddImportedEntry(ImportedWords& words, std::string_view utf8Word, std::string_view utf8Meaning) {
  // A tab inside a word is a blank, as in the tab-separated form.
  std::string spaced(utf8Word);
  for (char& c : spaced)
    if (c == '\t') c = ' ';
  const std::string_view word = TrimBlanks(spaced);
  if (word.empty()) {
    ++words.skipped[kReasonNoWord];
    return;
  }
  // A "=" would split the line into word and meaning at the wrong place, and a leading "[" would
  // read as a section line; ";", control characters and DEL are refused too.
  bool bad = word.find('=') != std::string_view::npos || word.find(';') != std::string_view::npos ||
             word.front() == '[';
  for (unsigned char c : word) bad = bad || c < ' ' || c == 0x7F;
  const std::string gbkWord = Utf8ToPlainGbk(word);
  if (bad || gbkWord.empty()) {
    ++words.skipped[kReasonBadWord];
    return;
  }
  const std::string meaning = LibraryMeaning(utf8Meaning);
  if (meaning.empty()) {
    ++words.skipped[kReasonNoMeaning];
    return;
  }
  // The same word twice is kept once: a library asks each line.
  if (!words.seen.insert(gbkWord).second) {
    ++words.skipped[kReasonDuplicate];
    return;
  }
  words.lines.push_back(gbkWord + "=" + meaning);
}

ImportedWords ImportWordList(std::string_view bytes, const Dictionary* dictionary) {
  const std::string text = TextBytesToUtf8(bytes);
  // Tab-separated when lines hold tabs outside quotes at least as often as commas; a comma list
  // when most lines hold a comma outside quotes; else a plain list of words.
  size_t lines = 0, withComma = 0, withTab = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = TrimBlanks(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    ++lines;
    bool quoted = false, comma = false, tab = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      comma = comma || (!quoted && c == ',');
      tab = tab || (!quoted && c == '\t');
    }
    withComma += comma;
    withTab += tab;
  }
  // Example: with 10 counted lines and no tabs, 6 comma lines pick ",", while 5 give a plain list
  // ('\0'); blank and "#" lines are not counted.
  const char delimiter = withTab > 0 && withTab >= withComma ? '\t' : (withComma * 2 > lines ? ',' : '\0');
  ImportedWords words;
  std::vector<std::vector<std::string>> rows;
  if (delimiter) {
    rows = ParseDelimited(text, delimiter);
  } else {
    for (std::string& line : SplitLines(text)) rows.push_back({std::move(line)});
  }
  bool first = true;
  for (const std::vector<std::string>& row : rows) {
    if (row.empty() || (row.size() == 1 && TrimBlanks(row[0]).empty())) continue;
    if (TrimBlanks(row[0]).starts_with("#")) continue;
    // Only the first remaining row of a delimited file can be a header; a plain list never has
    // one.
    if (first && delimiter && IsHeaderField(row[0])) {
      first = false;
      continue;
    }
    first = false;
    if (delimiter) {
      // The meaning: the first later field with text (a middle column may be a phonetic).
      std::string meaning;
      // For ["abandon", "/əˈbændən/", "放弃"] this loop takes the phonetic, and the next loop
      // replaces it with the first column holding Chinese.
      for (size_t i = 1; i < row.size() && meaning.empty(); ++i) meaning = std::string(TrimBlanks(row[i]));
      for (size_t i = 1; i < row.size(); ++i)
        if (HoldsChinese(row[i])) {
          meaning = std::string(TrimBlanks(row[i]));
          break;
        }
      AddImportedEntry(words, row[0], meaning);
    } else {
      const std::string_view word = TrimBlanks(row[0]);
      // With no dictionary, every word of a plain list is counted as not found.
      const std::optional<DictionaryMatch> found = dictionary ? dictionary->Find(word) : std::nullopt;
      if (!found || found->entry->meaning.empty()) {
        ++words.skipped[kReasonNotInDictionary];
        continue;
      }
      // A form is stored with its lemma's meaning, the lemma named first: "went=(go) v. 去".
      std::string meaning(found->entry->meaning);
      if (found->route != LookupRoute::AsWritten) meaning = "(" + std::string(found->entry->word) + ") " + meaning;
      AddImportedEntry(words, word, meaning);
    }
  }
  return words;
}

}  // namespace duvelin
