// Word lists brought in from elsewhere, made into a word library: a CSV or tab-separated file
// (word and meaning; UTF-8 with or without a byte-order mark, or GBK; a header line
// recognised and skipped; lines beginning with "#" skipped, as flash-card programs write them),
// or a plain list of words, one a line, whose meanings come from the dictionary. Every entry
// becomes a GBK line "word=meaning" that no library rule can misread; what could not come in is
// counted with its reason. Reading the file, the Anki packages and writing the library are the
// callers' (AnkiPackage, WordLibraryImport).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace duvelin {

class Dictionary;

struct ImportedWords {
  std::vector<std::string> lines;          // GBK "word=meaning"
  std::map<std::string, int> skipped;      // reason (UTF-8) → how many
  int cloze = 0;                           // Anki cloze and picture-occlusion notes left out
  std::set<std::string> seen;              // the GBK words already in `lines`

  int SkippedCount() const;
  // "导入 120 个单词；跳过 3 个（没有释义 2 个，…）" (UTF-8).
  std::string Report() const;
};

// The texts of a delimited line, RFC 4180 quoting honoured ("a, b" stays one field, "" is ").
std::vector<std::vector<std::string>> ParseDelimited(std::string_view utf8Text, char delimiter);

// The bytes of a text file as UTF-8: a byte-order mark or well-formed UTF-8 is taken as UTF-8,
// anything else as GBK.
std::string TextBytesToUtf8(std::string_view bytes);

// A word list file's bytes. `dictionary` fills the meanings of a plain list (null: none can).
ImportedWords ImportWordList(std::string_view bytes, const Dictionary* dictionary);

// Adds one entry; a word or meaning that cannot be one is counted as skipped. Shared by every
// kind of source.
void AddImportedEntry(ImportedWords& words, std::string_view utf8Word, std::string_view utf8Meaning);

// A field of a flash card as plain text: HTML tags and [sound:…] references taken out, line
// breaks and entities made plain, blanks squeezed.
std::string PlainCardText(std::string_view html);

// True when the text holds a CJK character.
bool HoldsChinese(std::string_view utf8);

}  // namespace duvelin
