// Anki decks (.apkg): a ZIP archive holding the collection as an SQLite database, named
// collection.anki2 (oldest), collection.anki21, or collection.anki21b compressed with zstd (the
// newest versions, whose collection.anki2 is then only a placeholder asking to update). The
// newest collection present is read; its notes come out as plain-text fields, with the field
// names where the collection keeps them apart. Choosing the word and the meaning among the
// fields, and writing a library, are the caller's (WordsFromAnki below, the import dialog).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/word_list_import.h"
#include "common/result.h"

namespace duvelin {

struct AnkiNote {
  std::vector<std::string> fields;  // UTF-8 as stored (HTML)
  bool cloze = false;               // a cloze or picture-occlusion note: no word and meaning
};

struct AnkiDeck {
  std::string collection;                 // the member read: "collection.anki21b" …
  std::vector<std::string> fieldNames;    // of the most used note type; may be empty
  std::vector<AnkiNote> notes;
};

// Largest collection read, compressed or not: decks of words are far smaller.
inline constexpr size_t kMaxAnkiCollectionBytes = 512u << 20;

Result<AnkiDeck> ReadAnkiPackage(std::string_view bytes);

// The entries of a deck: the word is `wordField` (default the first), the meaning `meaningField`
// (default the first later field that holds Chinese, else the first later one with text).
ImportedWords WordsFromAnki(const AnkiDeck& deck, std::optional<size_t> wordField = std::nullopt,
                            std::optional<size_t> meaningField = std::nullopt);

}  // namespace duvelin
