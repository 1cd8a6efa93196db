// Word lists into libraries and back: CSV and tab-separated files in UTF-8 (with or without a
// byte-order mark) and GBK, a header line, quoted fields; a plain list whose meanings come from
// the dictionary; Anki decks of each collection kind, made here after Anki's published schema
// (collection.anki2, .anki21, and the zstd-compressed .anki21b beside a placeholder .anki2),
// with HTML and sound references stripped, cloze notes skipped and fields chosen; damaged
// packages refused; export then import giving the same lines; an existing library kept.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include "battle/anki_package.h"
#include "battle/word_library_transfer.h"
#include "battle/word_list_import.h"
#include "common/gbk_text.h"
#include "dictionary/dictionary.h"
#include "support/temp_folder.h"

namespace duvelin {
namespace {

using testing::TempFolder;

// Library lines are GBK; converting them back lets the expectations be written as UTF-8 literals.
std::vector<std::string> Utf8Lines(const ImportedWords& words) {
  std::vector<std::string> lines;
  for (const std::string& line : words.lines) lines.push_back(GbkToUtf8(line));
  return lines;
}

TEST(WordListImportTest, DelimitedFilesInEachEncoding) {
  // The header row is skipped, a quoted comma stays in the meaning, doubled quotes become one, and
  // the "#" line is ignored; ",无词" lacks a word and "pear," a meaning, so two are skipped.
  const std::string utf8 = "word,meaning\r\napple,\"n. 苹果, 果实\"\r\n\"say \"\"hi\"\"\",打招呼\r\n# a comment\r\n,无词\r\npear,\r\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The same table in each encoding must be detected and give identical lines and report.
  const Case cases[] = {
      {"UTF-8", utf8},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8},
      {"GBK", Utf8ToGbk(utf8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null dictionary means meanings come only from the file.
    const ImportedWords words = ImportWordList(c.bytes, nullptr);
    EXPECT_EQ(Utf8Lines(words), (std::vector<std::string>{"apple=n. 苹果, 果实", "say \"hi\"=打招呼"}));
    EXPECT_EQ(words.SkippedCount(), 2);
    EXPECT_EQ(words.Report(), "导入 2 个单词；跳过 2 个（没有单词 1 个，没有释义 1 个）。");
  }
  // Tab-separated, as flash-card programs export: the Chinese field is the meaning even after a
  // phonetic column; a word with "=" or ";" cannot be a library word; repeats are kept once.
  const ImportedWords tabs = ImportWordList(
      "#separator:tab\n#html:false\nabandon\t/əˈbændən/\tvt. 放弃\na=b\t等式\nx;+1\t坏\nabandon\t再来\n", nullptr);
  EXPECT_EQ(Utf8Lines(tabs), (std::vector<std::string>{"abandon=vt. 放弃"}));
  EXPECT_EQ(tabs.SkippedCount(), 3);
}

TEST(WordListImportTest, APlainListTakesItsMeaningsFromTheDictionary) {
  // The dictionary is tab-separated; "p:went" in the forms column lets "went" be looked up under
  // "go".
  const Dictionary dictionary = Dictionary::Parse(
                                    "word\tphonetic\tmeaning\ttags\tfrequency\tforms\n"
                                    "go\tgəʊ\tv. 去\tzk\t1\tp:went\n"
                                    "apple\t\tn. 苹果；ɪ果\tzk\t2\t\n")
                                    .value();
  // "qwzxvk" is not in the dictionary and counts as skipped; the blank line is not counted at all.
  // A form found through its base word gets the base in brackets, and the ɪ in apple's meaning is
  // dropped.
  const ImportedWords words = ImportWordList("apple\r\nwent\r\nqwzxvk\r\n\r\n", &dictionary);
  EXPECT_EQ(Utf8Lines(words), (std::vector<std::string>{"apple=n. 苹果；果", "went=(go) v. 去"}));
  EXPECT_EQ(words.Report(), "导入 2 个单词；跳过 1 个（词典中没有找到 1 个）。");
  // Without a dictionary, a list with no meanings gives no lines.
  EXPECT_EQ(ImportWordList("apple\nwent\n", nullptr).lines.size(), 0u);
}

// A collection database after Anki's schema: col, notes, cards, revlog, graves; the newest
// schema keeps note types and their fields in tables of their own.
std::string MakeCollection(const std::vector<std::string>& notes, bool newest) {
  // Built in memory and serialized into file bytes, so no temporary file is needed.
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  std::string sql =
      "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null,"
      " ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null,"
      " models text not null, decks text not null, dconf text not null, tags text not null);"
      "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not null,"
      " usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer not null,"
      " flags integer not null, data text not null);"
      "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not null,"
      " mod integer not null, usn integer not null, type integer not null, queue integer not null, due integer not null,"
      " ivl integer not null, factor integer not null, reps integer not null, lapses integer not null, left integer not null,"
      " odue integer not null, odid integer not null, flags integer not null, data text not null);"
      "CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null, ease integer not null,"
      " ivl integer not null, lastIvl integer not null, factor integer not null, time integer not null, type integer not null);"
      "CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);"
      "INSERT INTO col VALUES(1,0,0,0,11,0,0,0,'{}','{\"1700\":{\"name\":\"Basic\",\"type\":0}}','{}','{}','{}');";
  // Only the newest schema carries note type 1700's field names, Front, Reading and Back; the
  // older ones name the type only in col's models JSON.
  if (newest)
    sql += "CREATE TABLE notetypes (id integer not null primary key, name text not null, mtime_secs integer not null,"
           " usn integer not null, config blob not null);"
           "CREATE TABLE fields (ntid integer not null, ord integer not null, name text not null, config blob not null,"
           " primary key (ntid, ord)) without rowid;"
           "INSERT INTO notetypes VALUES(1700,'Basic',0,0,x'');"
           "INSERT INTO fields VALUES(1700,0,'Front',x''),(1700,1,'Reading',x''),(1700,2,'Back',x'');";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_stmt* insert = nullptr;
  // Every note belongs to note type 1700; the ? slots take the id and the fields text.
  sqlite3_prepare_v2(db, "INSERT INTO notes VALUES(?, 'g', 1700, 0, 0, '', ?, 0, 0, 0, '')", -1, &insert, nullptr);
  int64_t id = 1;
  for (const std::string& fields : notes) {
    sqlite3_bind_int64(insert, 1, id++);
    // SQLITE_TRANSIENT makes SQLite copy the text, so binding a string that changes on the next
    // loop pass is fine.
    sqlite3_bind_text(insert, 2, fields.data(), static_cast<int>(fields.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_int64 size = 0;
  // With flags 0, sqlite3_serialize returns a copy the caller must release with sqlite3_free,
  // which happens once the bytes are in the string.
  unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
  std::string collection(reinterpret_cast<char*>(bytes), static_cast<size_t>(size));
  sqlite3_free(bytes);
  sqlite3_close(db);
  return collection;
}

std::string Zstd(const std::string& bytes) {
  // The buffer is sized to the worst case, then cut down to the compressed length at level 3.
  std::string out(ZSTD_compressBound(bytes.size()), '\0');
  out.resize(ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3));
  return out;
}

std::string Zip(const std::vector<std::pair<std::string, std::string>>& members) {
  zip_error_t error;
  zip_error_init(&error);
  // The archive is written into a growing memory buffer; zip_source_keep holds an extra reference
  // so the buffer outlives zip_close and can be read back below.
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(target);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  for (const auto& [name, bytes] : members) {
    // The member data is not copied here, so bytes must stay alive until zip_close writes the
    // archive, which it does since members outlives the call.
    zip_source_t* member = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_file_add(archive, name.c_str(), member, ZIP_FL_OVERWRITE);
  }
  zip_close(archive);
  zip_source_open(target);
  zip_source_seek(target, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(target);
  zip_source_seek(target, 0, SEEK_SET);
  std::string out(static_cast<size_t>(size), '\0');
  zip_source_read(target, out.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(target);
  zip_source_free(target);
  return out;
}

// Fields are separated by 0x1F; there are two plain notes, one cloze note and one image-occlusion
// note, the last two of which are skipped.
const std::vector<std::string> kNotes = {
    "abandon\x1f/əˈbændən/\x1f<b>vt.</b> 放弃[sound:abandon.mp3]<br>抛弃&nbsp;",
    "ability\x1f\x1f<div>n. 能力</div>",
    "{{c1::abandon}} ship\x1f\x1f弃船",
    "{{c1::image-occlusion:rect:left=.1}}\x1f\x1f",
};

TEST(AnkiPackageTest, EveryCollectionKindIsRead) {
  const std::string old = MakeCollection(kNotes, false);
  const std::string newest = MakeCollection(kNotes, true);
  // A newer package places this note-only collection under the old name beside its real
  // collection.
  const std::string placeholder = MakeCollection({"Please update to the latest Anki version\x1f"}, false);
  struct Case {
    const char* kind;
    std::string package;
    std::vector<std::string> fieldNames;
  };
  // Only the .anki21b deck yields field names; the older kinds give an empty list.
  const Case cases[] = {
      {"collection.anki2", Zip({{"collection.anki2", old}, {"media", "{}"}}), {}},
      {"collection.anki21", Zip({{"collection.anki2", placeholder}, {"collection.anki21", old}}), {}},
      {"collection.anki21b",
       Zip({{"collection.anki2", placeholder}, {"collection.anki21b", Zstd(newest)}, {"media", Zstd("")}}),
       {"Front", "Reading", "Back"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The package's newest collection is read, not the placeholder, as the collection name checked
    // below shows.
    Result<AnkiDeck> deck = ReadAnkiPackage(c.package);
    ASSERT_TRUE(deck.ok()) << deck.message();
    EXPECT_EQ(deck->collection, c.kind);
    EXPECT_EQ(deck->fieldNames, c.fieldNames);
    ASSERT_EQ(deck->notes.size(), 4u);
    const ImportedWords words = WordsFromAnki(*deck);
    // Tags, the sound reference, <br> and &nbsp; are stripped, so the first note's meaning becomes
    // "vt. 放弃 抛弃".
    EXPECT_EQ(Utf8Lines(words), (std::vector<std::string>{"abandon=vt. 放弃 抛弃", "ability=n. 能力"}));
    EXPECT_EQ(words.cloze, 2);
    EXPECT_EQ(words.Report(), "导入 2 个单词；跳过 2 个（填空卡和图片遮挡卡 2 个）。");
    // The learner's choice of fields: the phonetic as the meaning, its IPA signs left out as a
    // library must.
    EXPECT_EQ(Utf8Lines(WordsFromAnki(*deck, 0, 1)).front(), "abandon=/bndn/");
  }
}

TEST(AnkiPackageTest, DamagedPackagesAreRefusedWithAMessage) {
  const std::string newest = Zstd(MakeCollection(kNotes, true));
  // Empty input, a non-zip, a zip with no collection, a truncated zstd frame, bytes that are not
  // zstd, and an SQLite signature on a damaged database: each is refused with a message naming
  // Anki.
  const std::string cases[] = {
      "",
      "not a zip at all",
      Zip({{"media", "{}"}}),
      Zip({{"collection.anki21b", newest.substr(0, newest.size() / 2)}}),
      Zip({{"collection.anki21b", "garbage that is no zstd frame"}}),
      Zip({{"collection.anki21", "SQLite format 3 but not really"}}),
  };
  for (const std::string& bytes : cases) {
    Result<AnkiDeck> deck = ReadAnkiPackage(bytes);
    EXPECT_FALSE(deck.ok());
    if (!deck.ok()) EXPECT_NE(deck.message().find("Anki"), std::string::npos) << deck.message();
  }
}

TEST(WordLibraryTransferTest, ExportThenImportGivesTheSameLines) {
  // The section line and the line without "=" are not exported, nor are the ";+1;-1" markers, so
  // three lines come back.
  const LineList library = {"[word]", Utf8ToGbk("apple=n. 苹果, 果实;+1;-1"), Utf8ToGbk("say \"hi\"=打招呼"),
                            Utf8ToGbk("tab\tword=带\t制表"), "no equals sign"};
  for (ExportFormat format : {ExportFormat::Csv, ExportFormat::TabSeparated}) {
    const std::string exported = ExportLibrary(library, format);
    // Tab output starts with the same header lines the importer reads and skips.
    if (format == ExportFormat::TabSeparated) EXPECT_TRUE(exported.starts_with("#separator:tab\n#html:false\n"));
    // The markers stay behind; a tab, which no flash-card field keeps, comes back as a blank.
    EXPECT_EQ(Utf8Lines(ImportWordList(exported, nullptr)),
              (std::vector<std::string>{"apple=n. 苹果, 果实", "say \"hi\"=打招呼", "tab word=带 制表"}));
  }
  // The extension is compared regardless of case, and anything not .csv is exported tab-separated.
  EXPECT_EQ(ExportFormatFor("x.CSV"), ExportFormat::Csv);
  EXPECT_EQ(ExportFormatFor("x.txt"), ExportFormat::TabSeparated);
}

TEST(WordLibraryTransferTest, AnExistingLibraryIsKeptUnlessReplaced) {
  TempFolder folder;
  const ProgramFolder programFolder(folder.path());
  ImportedWords words;
  AddImportedEntry(words, "apple", "苹果");
  // Folder parts and the colon are removed and .ini is appended, while an existing .ini only has
  // its case changed; " .. " leaves nothing to name a file with.
  EXPECT_EQ(LibraryFileName("../我的/单词:表.csv"), "我的单词表.csv.ini");
  EXPECT_EQ(LibraryFileName("Teacher.INI"), "Teacher.ini");
  EXPECT_EQ(LibraryFileName(" .. "), "");
  // Keep writes a new file but refuses an existing one and leaves it intact; Replace overwrites
  // it.
  ASSERT_TRUE(StoreImportedLibrary(programFolder, "老师.ini", words, ExistingLibrary::Keep).ok());
  EXPECT_EQ(folder.Read("Lib/老师.ini"), Utf8ToGbk("apple=苹果\r\n"));
  ImportedWords other;
  AddImportedEntry(other, "pear", "梨");
  const Status kept = StoreImportedLibrary(programFolder, "老师.ini", other, ExistingLibrary::Keep);
  EXPECT_FALSE(kept.ok());
  EXPECT_EQ(folder.Read("Lib/老师.ini"), Utf8ToGbk("apple=苹果\r\n"));
  ASSERT_TRUE(StoreImportedLibrary(programFolder, "老师.ini", other, ExistingLibrary::Replace).ok());
  EXPECT_EQ(folder.Read("Lib/老师.ini"), Utf8ToGbk("pear=梨\r\n"));
  // An import with no words is refused even when no file exists yet.
  EXPECT_FALSE(StoreImportedLibrary(programFolder, "空.ini", ImportedWords{}, ExistingLibrary::Keep).ok());
}

}  // namespace
}  // namespace duvelin
