// Look-ups in the dictionary we ship: inflected forms through the data's forms, irregular
// plurals and past forms, capitals, possessives, contractions, hyphens, suffix rules as the
// last resort, unknown words; and the reader's rules on a small damaged or odd text.
#include "dictionary/dictionary.h"

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "dictionary/dictionary_store.h"

namespace duvelin {
namespace {

// The shipped dict.tsv is parsed once, on the first call, and every test after that reuses the
// same object. A read failure is recorded as a test failure, and then an empty text is parsed in
// its place.
const Dictionary& Shipped() {
  static const Dictionary dictionary = [] {
    Result<std::string> text = ReadWholeFile(DUVELIN_WORDBOOKS_DIR "/dict.tsv");
    EXPECT_TRUE(text.ok());
    Result<Dictionary> parsed = Dictionary::Parse(text.ok() ? *text : std::string());
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.message());
    return std::move(parsed).value();
  }();
  return dictionary;
}

// The cases show the look-up order. "travelled" matches through the data's forms, while "emailed",
// "bookmarked" and "texting" are only reached by the suffix rules. Capitals, quotes, brackets,
// trailing punctuation and a possessive "'s" (straight or curly) are dropped before matching.
TEST(DictionaryTest, LooksUpAsWrittenThroughFormsAndBySuffixes) {
  struct Case {
    const char* query;
    const char* headword;  // nullptr: not found
    LookupRoute route;
    const char* lemma;  // the entry's own "form of", "" when none
  };
  const Case cases[] = {
      {"go", "go", LookupRoute::AsWritten, ""},
      {"went", "go", LookupRoute::Form, ""},
      {"gone", "go", LookupRoute::Form, ""},
      {"mice", "mouse", LookupRoute::Form, ""},
      {"stopped", "stop", LookupRoute::Form, ""},
      {"children", "children", LookupRoute::AsWritten, "child"},
      {"studies", "studies", LookupRoute::AsWritten, "study"},
      {"better", "better", LookupRoute::AsWritten, "good"},
      {"Monday", "Monday", LookupRoute::AsWritten, ""},
      {"monday", "Monday", LookupRoute::AsWritten, ""},
      {"MONDAY", "Monday", LookupRoute::AsWritten, ""},
      {"Teacher", "teacher", LookupRoute::AsWritten, ""},
      {"teacher's", "teacher", LookupRoute::AsWritten, ""},
      {"teacher\xE2\x80\x99s", "teacher", LookupRoute::AsWritten, ""},
      {"(teacher).", "teacher", LookupRoute::AsWritten, ""},
      {"\"well-known,\"", "well-known", LookupRoute::AsWritten, ""},
      {"e-mail", "email", LookupRoute::AsWritten, ""},
      {"o'clock", "o'clock", LookupRoute::AsWritten, ""},
      {"don't", "do", LookupRoute::SuffixRule, ""},
      {"won\xE2\x80\x99t", "will", LookupRoute::SuffixRule, ""},
      {"travelled", "travel", LookupRoute::Form, ""},
      {"emailed", "email", LookupRoute::SuffixRule, ""},
      {"bookmarked", "bookmark", LookupRoute::SuffixRule, ""},
      {"texting", "text", LookupRoute::SuffixRule, ""},
      {"qwzxvk", nullptr, LookupRoute::AsWritten, ""},
      {"...", nullptr, LookupRoute::AsWritten, ""},
      {"", nullptr, LookupRoute::AsWritten, ""},
  };
  // SCOPED_TRACE labels any failure with its query, so one broken case among the many can be
  // identified.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const std::optional<DictionaryMatch> found = Shipped().Find(c.query);
    // A null headword means no match is expected, and the route and lemma columns are ignored.
    if (!c.headword) {
      EXPECT_FALSE(found.has_value());
      continue;
    }
    // ASSERT ends the whole test here, so found is never dereferenced when it is empty.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->entry->word, c.headword);
    EXPECT_EQ(found->route, c.route);
    EXPECT_EQ(found->entry->lemma, c.lemma);
    EXPECT_FALSE(found->entry->meaning.empty());
  }
}

TEST(DictionaryTest, EntriesCarryPhoneticsBooksAndFrequency) {
  const DictionaryEntry* abandon = Shipped().Headword("abandon");
  ASSERT_NE(abandon, nullptr);
  EXPECT_EQ(abandon->phonetic, "\xC9\x99\xCB\x88\x62\xC3\xA6ndən");  // əˈbændən
  // books is a bit set. ExamBookCaptions joins the captions of the set bits with a space, giving
  // "中考 GRE" for kExamZk | kExamGre.
  EXPECT_TRUE(abandon->books & kExamCet4);
  EXPECT_GT(abandon->frequency, 0);
  EXPECT_NE(ExamBookCaptions(abandon->books).find("四级"), std::string::npos);
  EXPECT_EQ(ExamBookCaptions(kExamZk | kExamGre), "中考 GRE");
  // A bound on the size catches a shipped file that was cut short.
  EXPECT_GT(Shipped().size(), 30000u);
}

TEST(DictionaryTest, ReadsOddTextsWithoutFailing) {
  // CR LF ends, missing columns, an empty word, a form list with junk, a repeated spelling.
  const std::string text =
      "word\tphonetic\tmeaning\ttags\tfrequency\tforms\r\n"
      "Polish\t\tn. 波兰语\t\t\t\r\n"
      "polish\tˈpɒlɪʃ\tv. 磨光\tcet4 nonsense\tx\tp:polished/::/q/0:\r\n"
      "\tnothing\r\n"
      "bare\r\n"
      "run\trʌn\tv. 跑\t\t100\tp:ran/i:running\n";
  Result<Dictionary> parsed = Dictionary::Parse(text);
  ASSERT_TRUE(parsed.ok());
  const Dictionary& dictionary = *parsed;
  // Only four entries are kept: Polish, polish, bare and run. The header is not counted, and the
  // row with an empty word is dropped.
  EXPECT_EQ(dictionary.size(), 4u);
  EXPECT_EQ(dictionary.Find("Polish")->entry->meaning, "n. 波兰语");
  EXPECT_EQ(dictionary.Find("polish")->entry->meaning, "v. 磨光");
  EXPECT_EQ(dictionary.Find("POLISH")->entry->meaning, "n. 波兰语");  // the first of the spelling
  // The junk items in "p:polished/::/q/0:" are skipped, and the valid p:polished still maps to its
  // entry.
  EXPECT_EQ(dictionary.Find("polished")->entry->word, "polish");
  EXPECT_EQ(dictionary.Find("ran")->route, LookupRoute::Form);
  // The unknown tag "nonsense" adds no bit, so books holds exactly kExamCet4. Likewise the
  // non-numeric frequency "x" does not stop the row from loading.
  EXPECT_EQ(dictionary.Find("polish")->entry->books, kExamCet4);
  EXPECT_EQ(dictionary.Find("bare")->entry->meaning, "");
  EXPECT_EQ(dictionary.Find("run")->entry->frequency, 100);

  // Rejected inputs are an empty text, a text with no tab-separated header, and a header with only
  // two columns.
  for (const char* damaged : {"", "nonsense\n", "word\tphonetic\n"}) EXPECT_FALSE(Dictionary::Parse(damaged).ok()) << damaged;
}

// What the look-up popup shows, and what its "加入生词本" stores, for a known word, a form and
// a word the dictionary does not know.
TEST(DictionaryTest, LookupCardsForKnownFormAndUnknownWords) {
  // The trailing comma is stripped from word, which keeps the reader's capital, while headword is
  // the dictionary entry's spelling.
  const LookupCard known = MakeLookupCard(&Shipped(), "Ability,");
  EXPECT_TRUE(known.found);
  EXPECT_EQ(known.word, "Ability");
  EXPECT_EQ(known.headword, "ability");
  EXPECT_EQ(known.meaning, "n. 能力，才干");
  EXPECT_FALSE(known.phonetic.empty());
  EXPECT_NE(known.books.find("四级"), std::string::npos);
  EXPECT_EQ(known.formNote, "");
  // NewWordMeaning returns GBK text, so it is converted back before it is compared.
  EXPECT_EQ(GbkToUtf8(NewWordMeaning(known)), "n. 能力，才干");

  const LookupCard form = MakeLookupCard(&Shipped(), "went");
  EXPECT_EQ(form.headword, "go");
  EXPECT_EQ(form.formNote, "went → go");
  // For a form, the stored meaning starts with the headword in brackets, as "(go) vi. 去".
  EXPECT_EQ(GbkToUtf8(NewWordMeaning(form)).rfind("(go) vi. 去", 0), 0u);

  const LookupCard lemma = MakeLookupCard(&Shipped(), "children");
  // An entry that is itself listed as another word's form explains itself in formNote.
  EXPECT_EQ(lemma.formNote, "children 是 child 的变化形式");

  // A null dictionary gives the same not-found card as an unknown word, with the punctuation still
  // stripped.
  for (const Dictionary* dictionary : {&Shipped(), static_cast<const Dictionary*>(nullptr)}) {
    const LookupCard unknown = MakeLookupCard(dictionary, "qwzxvk.");
    EXPECT_FALSE(unknown.found);
    EXPECT_EQ(unknown.word, "qwzxvk");
    EXPECT_EQ(NewWordMeaning(unknown), "");
  }
}

}  // namespace
}  // namespace duvelin
