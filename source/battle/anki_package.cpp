/*
 * Reads an Anki package from memory. The bytes are opened as a ZIP archive, the first collection
 * member found in preference order is read under the size cap, and an .anki21b collection is
 * zstd-decompressed. The collection is then loaded into a read-only in-memory SQLite database,
 * from which the notes are read in id order, split into fields and flagged as cloze or not. The
 * field names come from the note type used by the most notes. WordsFromAnki then turns the
 * non-cloze notes into word and meaning entries.
 */
#include "battle/anki_package.h"

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <map>
#include <memory>

namespace duvelin {
namespace {

constexpr char kBadPackage[] = "不是有效的 Anki 卡组文件（.apkg）";

struct ArchiveCloser {
  // zip_discard closes the archive without writing anything back, which suits an archive opened
  // read-only from a buffer.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct DatabaseCloser {
  void operator()(sqlite3* database) const { sqlite3_close(database); }
};

// A member of the archive, read whole up to the cap.
Result<std::string> ReadMember(zip_t* archive, zip_int64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) return Error{kBadPackage};
  // The declared size is checked only when the archive provides one. The read loop below enforces
  // the cap again, because the declared size may be absent.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxAnkiCollectionBytes) return Error{"卡组太大，无法导入。"};
  std::unique_ptr<zip_file_t, FileCloser> member(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
  if (!member) return Error{std::string(kBadPackage) + "：" + zip_strerror(archive)};
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const zip_int64_t got = zip_fread(member.get(), buffer, sizeof buffer);
    if (got < 0) return Error{std::string(kBadPackage) + "：" + zip_file_strerror(member.get())};
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    // The cap is checked after each 64 KiB chunk, so at most one chunk beyond it is held before
    // the read fails.
    if (bytes.size() > kMaxAnkiCollectionBytes) return Error{"卡组太大，无法导入。"};
  }
  return bytes;
}

// A zstd stream decompressed whole, up to the cap.
Result<std::string> Unzstd(std::string_view compressed) {
  std::unique_ptr<ZSTD_DStream, size_t (*)(ZSTD_DStream*)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
  if (!stream) return Error{kBadPackage};
  ZSTD_initDStream(stream.get());
  std::string out;
  std::string chunk(ZSTD_DStreamOutSize(), '\0');
  ZSTD_inBuffer input{compressed.data(), compressed.size(), 0};
  for (;;) {
    ZSTD_outBuffer output{chunk.data(), chunk.size(), 0};
    // A return of 0 means a frame has been completed and fully flushed. Concatenated frames keep
    // the loop going while input remains.
    const size_t left = ZSTD_decompressStream(stream.get(), &output, &input);
    if (ZSTD_isError(left)) return Error{std::string(kBadPackage) + "：" + ZSTD_getErrorName(left)};
    out.append(chunk.data(), output.pos);
    if (out.size() > kMaxAnkiCollectionBytes) return Error{"卡组太大，无法导入。"};
    const bool inputUsed = input.pos == input.size;
    if (inputUsed && left == 0) break;  // every frame complete
    // All input given and the decoder has nothing more to say: the stream was cut short.
    if (inputUsed && output.pos < output.size) return Error{std::string(kBadPackage) + "：压缩数据不完整"};
  }
  return out;
}

// The database held in `bytes`, opened read-only in memory.
Result<std::unique_ptr<sqlite3, DatabaseCloser>> OpenInMemory(const std::string& bytes) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed before
    // the error is returned.
    sqlite3_close(raw);
    return Error{kBadPackage};
  }
  std::unique_ptr<sqlite3, DatabaseCloser> database(raw);
  // At least one byte is allocated, so that an empty collection does not ask for zero bytes and
  // get a null read as out of memory.
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size() ? bytes.size() : 1));
  if (!copy) return Error{"内存不足，无法导入卡组。"};
  std::copy(bytes.begin(), bytes.end(), copy);
  // With FREEONCLOSE, SQLite takes the copied buffer and frees it when the database closes.
  // READONLY keeps the queries below from changing it.
  if (sqlite3_deserialize(database.get(), "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                          static_cast<sqlite3_int64>(bytes.size()),
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
    return Error{kBadPackage};
  return database;
}

bool IsClozeText(std::string_view text) {
  for (size_t at = text.find("{{c"); at != std::string_view::npos; at = text.find("{{c", at + 3)) {
    size_t i = at + 3;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // Needs at least one digit between "{{c" and "::": "{{c1::x}}" counts as cloze, while
    // "{{c::x}}" and "{{cat}}" do not. The search resumes three bytes past each match.
    if (i > at + 3 && text.substr(i).starts_with("::")) return true;
  }
  return false;
}

// Fields are separated by the 0x1f byte, and at least one part is always returned: "" gives one
// empty field, and "a\x1fb\x1f" gives "a", "b" and "".
std::vector<std::string> SplitFields(std::string_view fields) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = fields.find('\x1f', start);
    parts.emplace_back(fields.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

Result<AnkiDeck> ReadAnkiPackage(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The buffer is not copied or freed by the source (freep 0), so `bytes` must outlive the
  // archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) return Error{kBadPackage};
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  zip_error_fini(&error);
  if (!archive) {
    // A source that failed to open is still owned by the caller, so it is freed here. On success
    // the archive owns it.
    zip_source_free(source);
    return Error{std::string(kBadPackage) + "：不是 ZIP 压缩包"};
  }
  AnkiDeck deck;
  zip_int64_t index = -1;
  // The first name present wins, so a package holding several collections is read from its
  // .anki21b member. deck.collection records which member was chosen.
  for (const char* name : {"collection.anki21b", "collection.anki21", "collection.anki2"}) {
    index = zip_name_locate(archive.get(), name, 0);
    if (index >= 0) {
      deck.collection = name;
      break;
    }
  }
  if (index < 0) return Error{std::string(kBadPackage) + "：没有卡片集合"};
  Result<std::string> member = ReadMember(archive.get(), index);
  if (!member) return Error{member.message()};
  std::string database = std::move(member).value();
  if (deck.collection == "collection.anki21b") {
    Result<std::string> plain = Unzstd(database);
    if (!plain) return Error{plain.message()};
    database = std::move(plain).value();
  }
  auto opened = OpenInMemory(database);
  if (!opened) return Error{opened.message()};
  sqlite3* db = opened->get();

  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT mid, flds FROM notes ORDER BY id", -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return Error{std::string(kBadPackage) + "：" + sqlite3_errmsg(db)};
  }
  std::map<sqlite3_int64, int> typeUse;
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const sqlite3_int64 type = sqlite3_column_int64(statement, 0);
    const unsigned char* text = sqlite3_column_text(statement, 1);
    // A NULL flds column is read as an empty field list, which SplitFields turns into one empty
    // field.
    const std::string fields = text ? std::string(reinterpret_cast<const char*>(text),
                                                  static_cast<size_t>(sqlite3_column_bytes(statement, 1)))
                                    : std::string();
    AnkiNote note;
    note.fields = SplitFields(fields);
    note.cloze = IsClozeText(fields);
    deck.notes.push_back(std::move(note));
    ++typeUse[type];
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return Error{std::string(kBadPackage) + "：" + sqlite3_errmsg(db)};

  // Field names, where the collection has a table of them (newer schemas).
  sqlite3_int64 mostUsed = 0;
  int uses = -1;
  // The map iterates note types in ascending order and only a strictly larger count replaces the
  // pick, so ties go to the lowest type id. With no notes the type stays 0.
  for (const auto& [type, count] : typeUse)
    if (count > uses) {
      mostUsed = type;
      uses = count;
    }
  // Collections without a fields table fail to prepare here. That is not an error: fieldNames
  // simply stays empty.
  if (sqlite3_prepare_v2(db, "SELECT name FROM fields WHERE ntid = ? ORDER BY ord", -1, &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(statement, 1, mostUsed);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(statement, 0);
      deck.fieldNames.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    }
  }
  // After a failed prepare, statement is NULL, and finalizing NULL does nothing.
  sqlite3_finalize(statement);
  return deck;
}

// Cloze notes are only counted. The word comes from wordField (default 0) and is empty when that
// field is missing; an explicit meaningField out of range gives an empty meaning.
ImportedWords WordsFromAnki(const AnkiDeck& deck, std::optional<size_t> wordField, std::optional<size_t> meaningField) {
  ImportedWords words;
  for (const AnkiNote& note : deck.notes) {
    if (note.cloze) {
      ++words.cloze;
      continue;
    }
    const size_t wordAt = wordField.value_or(0);
    const std::string word = wordAt < note.fields.size() ? PlainCardText(note.fields[wordAt]) : std::string();
    std::string meaning;
    if (meaningField) {
      if (*meaningField < note.fields.size()) meaning = PlainCardText(note.fields[*meaningField]);
    } else {
      // Without a meaning field, the first later field holding Chinese is taken. Failing that, the
      // first later field whose plain text is not empty is used: for fields "apple", "<img>" and a
      // Chinese gloss, the third is chosen.
      for (size_t i = wordAt + 1; i < note.fields.size() && meaning.empty(); ++i)
        if (HoldsChinese(note.fields[i])) meaning = PlainCardText(note.fields[i]);
      for (size_t i = wordAt + 1; i < note.fields.size() && meaning.empty(); ++i) meaning = PlainCardText(note.fields[i]);
    }
    AddImportedEntry(words, word, meaning);
  }
  return words;
}

}  // namespace duvelin
