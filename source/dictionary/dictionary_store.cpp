/*
 * Reads and parses the dictionary file lazily, once per store, and keeps either the parsed
 * dictionary or a message saying why it failed. MakeLookupCard turns a Find result into the
 * popup's UTF-8 strings, and NewWordMeaning turns such a card into the GBK meaning a word library
 * stores.
 */
#include "dictionary/dictionary_store.h"

#include "common/file_io.h"
#include "dictionary/exam_library.h"

namespace duvelin {

const Dictionary* DictionaryStore::Get() {
  // call_once lets threads calling Get together wait for one load; a failed load still returns
  // normally, so it is never retried and later calls get null.
  std::call_once(m_once, [this] {
    Result<std::string> text = ReadWholeFile(m_folder.Resolve(kDataPath));
    if (!text) {
      m_failure = "词典文件无法读取：" + text.message();
      return;
    }
    Result<Dictionary> parsed = Dictionary::Parse(std::move(text).value());
    if (!parsed) {
      m_failure = parsed.message();
      return;
    }
    m_dictionary = std::make_unique<Dictionary>(std::move(parsed).value());
  });
  return m_dictionary.get();
}

LookupCard MakeLookupCard(const Dictionary* dictionary, std::string_view utf8Word) {
  LookupCard card;
  card.word = Dictionary::CleanQuery(utf8Word);
  // When cleaning leaves nothing, for example a query of only punctuation, the raw text is shown
  // instead.
  if (card.word.empty()) card.word = std::string(utf8Word);
  if (!dictionary) return card;
  const std::optional<DictionaryMatch> match = dictionary->Find(utf8Word);
  if (!match) return card;
  const DictionaryEntry& entry = *match->entry;
  card.found = true;
  card.route = match->route;
  card.headword = std::string(entry.word);
  card.phonetic = std::string(entry.phonetic);
  card.meaning = std::string(entry.meaning);
  card.books = ExamBookCaptions(entry.books);
  // A match through a form gives "went → go"; a match as written whose entry names a lemma gives
  // "children 是 child 的变化形式".
  if (match->route != LookupRoute::AsWritten)
    card.formNote = card.word + " → " + card.headword;
  else if (!entry.lemma.empty())
    card.formNote = card.headword + " 是 " + std::string(entry.lemma) + " 的变化形式";
  return card;
}

std::string NewWordMeaning(const LookupCard& card) {
  if (!card.found) return {};
  std::string meaning = LibraryMeaning(card.meaning);
  if (meaning.empty()) return {};
  // The headword is converted to GBK too, so a form match stores something like "(go) 去".
  if (card.route != LookupRoute::AsWritten) meaning = "(" + LibraryMeaning(card.headword) + ") " + meaning;
  return meaning;
}

}  // namespace duvelin
