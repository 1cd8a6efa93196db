// duvelin-tool dict: looks words up in the program folder's dictionary as the reader's popup
// does, and prints "word [phonetic] meaning (books)" per word, the way it was found, or
// "not found".
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/program_folder.h"
#include "dictionary/dictionary_store.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {

// Printed to standard output for --help, and to standard error when no word is given.
constexpr const char* kUsage =
    "usage: duvelin-tool dict WORD... [--program-folder DIR]\n"
    "\n"
    "Looks each WORD up in the program folder's dictionary (dict\\dictionary.tsv): as written\n"
    "(letter case ignored), then as an inflected form the dictionary lists (went -> go), then\n"
    "by English suffix rules (emailed -> email). Prints per word\n"
    "  word [phonetic] meaning (exam books)\n"
    "preceded by \"form -> \" when it came through a form or a suffix, a line \"  (a form of\n"
    "LEMMA)\" when the entry names its lemma, or \"WORD: not found\". Exit status 1 when a word\n"
    "was not found.\n"
    "--program-folder defaults to the folder of this program.\n";

}  // namespace

int RunDictCommand(const Arguments& args) {
  std::filesystem::path folder = ExecutableFolder();
  Arguments words;
  // Arguments are read in order: --help returns at once, but an unknown option placed before it
  // fails first. Anything not starting with -- is a word, and a repeated --program-folder keeps
  // the last folder.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (args[i] == "--program-folder") {
      if (i + 1 >= args.size()) return Fail("dict", "--program-folder needs a folder");
      folder = args[++i];
    } else if (args[i].starts_with("--")) {
      return Fail("dict", "unknown option '" + args[i] + "'");
    } else {
      words.push_back(args[i]);
    }
  }
  // Options with no word print the usage and exit 2.
  if (words.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  DictionaryStore store{ProgramFolder(folder)};
  const Dictionary* dictionary = store.Get();
  // The dictionary is loaded once for all the words; if it cannot be loaded, the command fails
  // with the store's message.
  if (!dictionary) return Fail("dict", store.Failure());
  int status = 0;
  for (const std::string& word : words) {
    const LookupCard card = MakeLookupCard(dictionary, word);
    if (!card.found) {
      std::printf("%s: not found\n", card.word.c_str());
      // A missing word sets exit status 1, but the remaining words are still looked up.
      status = 1;
      continue;
    }
    std::string line;
    // A word reached through an inflected form or a suffix rule is printed as "went -> go ...",
    // with the typed form before the headword.
    if (card.route != LookupRoute::AsWritten) line = card.word + " -> ";
    line += card.headword;
    if (!card.phonetic.empty()) line += " [" + card.phonetic + "]";
    line += " " + card.meaning;
    if (!card.books.empty()) line += " (" + card.books + ")";
    std::printf("%s\n", line.c_str());
    // The lemma line comes from the headword's own entry, so it appears only when that entry names
    // a lemma.
    if (const DictionaryEntry* entry = dictionary->Headword(card.headword); entry && !entry->lemma.empty())
      std::printf("  (a form of %s)\n", std::string(entry->lemma).c_str());
  }
  return status;
}

}  // namespace duvelin::tool
