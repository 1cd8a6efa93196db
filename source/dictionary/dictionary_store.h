// The program's dictionary, read from program folder + "dict\dictionary.tsv" on its first use
// (never at start), once; later uses share it. A missing or damaged file leaves no dictionary
// and a message saying why, and is not read again in this run.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "common/program_folder.h"
#include "dictionary/dictionary.h"

namespace duvelin {

class DictionaryStore {
 public:
  // The data path of the dictionary (GBK, "\" separators) below the program folder.
  static constexpr std::string_view kDataPath = "dict\\dictionary.tsv";

  explicit DictionaryStore(ProgramFolder folder) : m_folder(std::move(folder)) {}

  // The dictionary, read now if this is its first use; null when it cannot be read.
  const Dictionary* Get();
  // Why the dictionary could not be read (UTF-8), empty while it could or was not tried.
  const std::string& Failure() const { return m_failure; }

 private:
  ProgramFolder m_folder;
  std::once_flag m_once;
  std::unique_ptr<Dictionary> m_dictionary;
  std::string m_failure;
};

// What the look-up popup shows of a word (UTF-8): the dictionary's entry for it, or that the
// dictionary does not know it.
struct LookupCard {
  std::string word;        // as the reader shows it, cleaned of punctuation
  bool found = false;
  LookupRoute route = LookupRoute::AsWritten;
  std::string headword;    // the entry's word ("go" for "went")
  std::string phonetic;    // IPA, without slashes; may be empty
  std::string meaning;
  std::string formNote;    // "went → go" when found through a form or suffix, or "children 是 child 的变化形式"
  std::string books;       // "四级 六级 考研", empty when in none
};

LookupCard MakeLookupCard(const Dictionary* dictionary, std::string_view utf8Word);

// The text the new-word book stores for a card (GBK, without the word and "="): the meaning as
// a library holds it, led by the headword in brackets when the card came through a form. Empty
// for a word the dictionary does not know.
std::string NewWordMeaning(const LookupCard& card);

}  // namespace duvelin
