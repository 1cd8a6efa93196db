// duvelin-tool library import / export: a word list (CSV, tab-separated, a plain list of words,
// an Anki deck) made into a library of the program folder, and a library written for
// flash-card programs.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "battle/anki_package.h"
#include "battle/word_library_transfer.h"
#include "battle/word_list_import.h"
#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/line_list.h"
#include "common/program_folder.h"
#include "common/text_edit.h"
#include "dictionary/dictionary_store.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {
namespace fs = std::filesystem;

int Fail(const std::string& message) { return tool::Fail("library", message); }

// 64 MiB, 67,108,864 bytes, the limit for every non-Anki file.
constexpr size_t kMaxListBytes = 64u << 20;

// The extension is compared in lower case, so "DECK.APKG" counts as Anki.
bool IsAnki(const fs::path& file) { return AsciiLower(file.extension().string()) == ".apkg"; }

}  // namespace

int RunLibraryImport(const Arguments& args) {
  fs::path folder = ExecutableFolder();
  std::optional<fs::path> file;
  std::string name;
  bool replace = false;
  std::optional<size_t> wordField, meaningField;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    // These four options each take the next argument as their value; an option given last fails.
    if (arg == "--program-folder" || arg == "--name" || arg == "--word-field" || arg == "--meaning-field") {
      const auto text = value();
      if (!text) return Fail(arg + " needs a value");
      if (arg == "--program-folder") folder = *text;
      if (arg == "--name") name = *text;
      if (arg == "--word-field" || arg == "--meaning-field") {
        const auto number = WholeNumber(*text);
        // Field numbers 1 to 100 are accepted and stored counted from 0, so --word-field 2 stores
        // 1.
        if (!number || *number < 1 || *number > 100) return Fail(arg + ": a field number from 1");
        (arg == "--word-field" ? wordField : meaningField) = static_cast<size_t>(*number - 1);
      }
    } else if (arg == "--replace") {
      replace = true;
    } else if (arg.starts_with("--")) {
      return Fail("unknown option '" + arg + "'");
    } else if (!file) {
      file = arg;
    } else {
      return Fail("import takes one FILE");
    }
  }
  if (!file) return Fail("import needs a FILE");
  std::error_code error;
  if (!fs::is_regular_file(*file, error)) return Fail("'" + file->string() + "' is not a file");
  // The limit depends on the kind of file and is checked before the whole file is read into
  // memory.
  if (fs::file_size(*file, error) > (IsAnki(*file) ? kMaxAnkiCollectionBytes : kMaxListBytes))
    return Fail("'" + file->string() + "' is too large");
  Result<std::string> bytes = ReadWholeFile(*file);
  if (!bytes) return Fail(bytes.message());

  const ProgramFolder programFolder(folder);
  ImportedWords words;
  if (IsAnki(*file)) {
    Result<AnkiDeck> deck = ReadAnkiPackage(*bytes);
    if (!deck) return Fail(deck.message());
    words = WordsFromAnki(*deck, wordField, meaningField);
  } else {
    // The dictionary is only built for word lists, where it supplies meanings for a plain list of
    // words.
    DictionaryStore dictionary{programFolder};
    words = ImportWordList(*bytes, dictionary.Get());
  }
  // Without --name the file's stem is used, so words.csv gives "words", which LibraryFileName
  // turns into the stored file name.
  const std::string fileName = LibraryFileName(name.empty() ? file->stem().string() : name);
  if (Status stored = StoreImportedLibrary(programFolder, fileName, words,
                                           replace ? ExistingLibrary::Replace : ExistingLibrary::Keep);
      !stored) {
    // The report is printed even when storing fails, so the counts and the skip reasons are still
    // seen.
    std::printf("%s\n", words.Report().c_str());
    return Fail(stored.message() + (replace ? "" : " (--replace replaces it)"));
  }
  std::printf("Lib\\%s: %s\n", fileName.c_str(), words.Report().c_str());
  return 0;
}

int RunLibraryExport(const Arguments& args) {
  fs::path folder = ExecutableFolder();
  std::optional<std::string> library;
  std::optional<fs::path> target;
  // The first plain word is LIBRARY; --to and --program-folder each take the next argument.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--program-folder" || arg == "--to") {
      if (i + 1 >= args.size()) return Fail(arg + " needs a value");
      if (arg == "--to")
        target = args[++i];
      else
        folder = args[++i];
    } else if (arg.starts_with("--")) {
      return Fail("unknown option '" + arg + "'");
    } else if (!library) {
      library = arg;
    } else {
      return Fail("export takes one LIBRARY");
    }
  }
  if (!library) return Fail("export needs a LIBRARY (a file, or a name in Lib\\)");
  if (!target) return Fail("export needs --to FILE (.csv for CSV, anything else tab-separated)");
  const ProgramFolder programFolder(folder);
  fs::path file = *library;
  std::error_code error;
  // Three places are tried in turn: the path as given, a path below the program folder, then a
  // name in Lib\. The second and third are converted to GBK first.
  if (!fs::is_regular_file(file, error)) file = programFolder.Resolve(Utf8ToGbk(*library));
  if (!fs::is_regular_file(file, error)) file = programFolder.Resolve("Lib\\" + Utf8ToGbk(*library));
  if (!fs::is_regular_file(file, error)) return Fail("library '" + *library + "' not found");
  Result<LineList> lines = ReadLineList(file);
  if (!lines) return Fail(lines.message());
  const std::string bytes = ExportLibrary(*lines, ExportFormatFor(*target));
  // A failed write returns before the target's name is printed.
  if (Status written = WriteFileAtomically(*target, bytes); !written) return Fail(written.message());
  std::printf("%s\n", target->string().c_str());
  return 0;
}

}  // namespace duvelin::tool
