// duvelin-tool library: the library list of a program folder, and a simulated run of
// questions through the word picker (repeat queue, review schedule, sequential or random
// order) at chosen moments.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "battle/external_opener.h"
#include "battle/word_library_state.h"
#include "common/gbk_text.h"
#include "common/line_list.h"
#include "common/program_folder.h"
#include "common/settings_file.h"
#include "tool/console_services.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {
namespace fs = std::filesystem;

// Runs the library subcommands. RunLibraryCommand answers help itself and hands import and export
// their remaining arguments. For list, stats and picks it first parses one shared Options with
// ParseOptions, then picks the subcommand. list and stats read the program folder's library list.
// picks drives a WordLibraryState with a SteppingClock and a SeededRandom in place of the real
// clock and random source, so the same seed, start, step and wrong indices give the same sequence
// of printed indices.
constexpr const char* kUsage =
    "usage: duvelin-tool library list [--program-folder DIR]\n"
    "       duvelin-tool library stats [--program-folder DIR]\n"
    "       duvelin-tool library import FILE [--name NAME] [--replace] [--word-field N]\n"
    "                    [--meaning-field N] [--program-folder DIR]\n"
    "       duvelin-tool library export LIBRARY --to FILE [--program-folder DIR]\n"
    "       duvelin-tool library picks FILE --count N --mode random|sequential|schedule --seed S\n"
    "                    [--start \"YYYY-MM-DD HH:MM:SS\"] [--step SECONDS] [--rep G]\n"
    "                    [--wrong I,J...] [--show-stages] [--program-folder DIR]\n"
    "\n"
    "list   prints the entries of the word-library list in order.\n"
    "import makes Lib\\NAME.ini (NAME: the file's name unless given) from a CSV or tab-separated\n"
    "       file (word and meaning; UTF-8 or GBK), a plain list of words (meanings from the\n"
    "       dictionary) or an Anki deck (.apkg; --word-field and --meaning-field pick its fields,\n"
    "       counted from 1). An existing library is kept unless --replace. Prints how many words\n"
    "       came in and how many were skipped and why.\n"
    "export writes LIBRARY (a file, or a name in Lib\\) as CSV (--to *.csv) or as the\n"
    "       tab-separated text flash-card programs import (anything else).\n"
    "stats  prints each library of the list with its number of word lines (lines holding \"=\";\n"
    "       empty lines and [section] lines are not counted).\n"
    "picks  simulates N questions on the library FILE (a path, or a data path below the\n"
    "       program folder such as Lib\\cet4.ini) and prints each picked line index. The clock\n"
    "       starts at --start (default 2024-01-01 10:00:00) and advances --step seconds per\n"
    "       question (default 10). Indices in --wrong are answered wrong the first time they\n"
    "       come up, every other answer is right. --rep G is the setting game_rep (default 0,\n"
    "       no repeat). Stages 4-8 are loaded from the program folder's save folder; nothing\n"
    "       is written. --show-stages prints the eight stages afterwards.\n"
    "--program-folder defaults to the folder of this program.\n";

int Fail(const std::string& message) { return tool::Fail("library", message); }

// A wall clock that the simulation moves on.
class SteppingClock : public Clock {
 public:
  // The simulated wall time starts at the given moment, and the tick counter starts at zero.
  explicit SteppingClock(std::time_t start) : m_now(start) {}
  // Ticks move only through Advance, so the tick count is the simulated seconds so far times 1000.
  uint32_t TickCount() override { return m_ticks; }
  LocalDateTime Now() override {
    std::tm t{};
    // The calendar fields are taken as UTC, matching the timegm in ParseMoment, so the first Now()
    // gives back exactly the fields of the --start text with no time-zone shift.
    gmtime_r(&m_now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0};
  }
  // Both clocks move by the same amount. The tick counter is unsigned 32-bit and wraps modulo 2^32
  // ms, about 49.7 days: a step of 10 over 500000 questions (5,000,000 s) passes that point.
  void Advance(long seconds) {
    m_now += seconds;
    m_ticks += static_cast<uint32_t>(seconds) * 1000u;
  }

 private:
  std::time_t m_now;
  uint32_t m_ticks = 0;
};

// Accepts only the exact "YYYY-MM-DD HH:MM:SS" shape. The trailing %c must match nothing, so a
// result of 6 means no characters follow; "2024-01-01 10:00:00Z" gives 7 and is refused.
std::optional<std::time_t> ParseMoment(const std::string& text) {
  std::tm t{};
  int year, month, day, hour, minute, second;
  char tail;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6)
    return std::nullopt;
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59 || hour < 0 || minute < 0 || second < 0)
    return std::nullopt;
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // timegm normalises impossible dates instead of failing: 2024-02-31 becomes 2024-03-02.
  // Converting back and comparing the day of the month catches this.
  std::time_t flat = timegm(&t);
  std::tm back{};
  gmtime_r(&flat, &back);
  if (back.tm_mday != day) return std::nullopt;  // 2024-02-31 and the like
  return flat;
}

// Holds the options of list, stats and picks; list and stats use only programFolder and
// positional. count and seed are optional so RunPicks can tell a missing value from 0.
struct Options {
  fs::path programFolder = ExecutableFolder();
  std::vector<std::string> positional;
  std::optional<long long> count, seed;
  std::string mode;
  std::time_t start = 0;
  long long step = 10;
  long long rep = 0;
  std::set<size_t> wrong;
  bool showStages = false;
};

// Parses the options of both subcommands; a message on failure.
std::optional<std::string> ParseOptions(const Arguments& args, Options& options) {
  // The default start is set before the loop so a later --start replaces it. The literal passes
  // ParseMoment, so the optional holds a value.
  options.start = *ParseMoment("2024-01-01 10:00:00");
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as this option's value and moves i past it, so the loop does not see
    // the value again. It returns nullopt when the option is the last argument.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    // Returns a message on failure, else nullopt, and writes out only on success. For example,
    // "--rep 2000" fails the 0 to 1000 range and leaves options.rep at 0.
    auto number = [&](const char* name, long long low, long long high, long long& out) -> std::optional<std::string> {
      auto text = value();
      if (!text) return std::string(name) + " needs a value";
      auto parsed = WholeNumber(*text);
      if (!parsed || *parsed < low || *parsed > high) return std::string(name) + ": bad number '" + *text + "'";
      out = *parsed;
      return std::nullopt;
    };
    long long parsed = 0;
    if (arg == "--program-folder") {
      auto text = value();
      if (!text) return "--program-folder needs a folder";
      options.programFolder = *text;
    } else if (arg == "--count") {
      if (auto error = number("--count", 0, 100000000, parsed)) return error;
      options.count = parsed;
    } else if (arg == "--seed") {
      if (auto error = number("--seed", 0, INT64_MAX, parsed)) return error;
      options.seed = parsed;
    } else if (arg == "--step") {
      // The upper bound is 100 years in seconds, 3,153,600,000.
      if (auto error = number("--step", 0, 100LL * 365 * 86400, options.step)) return error;
    } else if (arg == "--rep") {
      if (auto error = number("--rep", 0, 1000, options.rep)) return error;
    } else if (arg == "--mode") {
      auto text = value();
      if (!text || (*text != "random" && *text != "sequential" && *text != "schedule"))
        return "--mode must be random, sequential or schedule";
      options.mode = *text;
    } else if (arg == "--start") {
      auto text = value();
      auto moment = text ? ParseMoment(*text) : std::nullopt;
      if (!moment) return "--start must be \"YYYY-MM-DD HH:MM:SS\" (1980-2107)";
      options.start = *moment;
    } else if (arg == "--wrong") {
      auto text = value();
      if (!text) return "--wrong needs a list of line indices";
      size_t begin = 0;
      // Runs while begin <= size so the piece after the last comma is read. "3,7" yields 3, then 7
      // with begin at 2, then begin becomes 4 and stops the loop. A trailing comma passes an empty
      // piece to WholeNumber.
      while (begin <= text->size()) {
        size_t end = text->find(',', begin);
        if (end == std::string::npos) end = text->size();
        auto index = WholeNumber(text->substr(begin, end - begin));
        if (!index || *index < 0) return "--wrong: bad line index in '" + *text + "'";
        // Repeated indices collapse into one set entry.
        options.wrong.insert(static_cast<size_t>(*index));
        begin = end + 1;
      }
    } else if (arg == "--show-stages") {
      options.showStages = true;
    } else if (arg.starts_with("--")) {
      return "unknown option '" + arg + "'";
    } else {
      options.positional.push_back(arg);
    }
  }
  // Checked after the loop, so the last --program-folder given wins. With the error_code overload
  // a filesystem failure gives false instead of throwing.
  std::error_code error;
  if (!fs::is_directory(options.programFolder, error))
    return "program folder '" + options.programFolder.string() + "' does not exist";
  return std::nullopt;
}

int RunList(const Options& options) {
  if (!options.positional.empty()) return Fail("list takes no file");
  LibraryList list;
  list.Fill(ProgramFolder(options.programFolder));
  // Entry texts are held as GBK and printed as UTF-8.
  for (const auto& entry : list.Entries()) std::printf("%s\n", GbkToUtf8(entry.text).c_str());
  return 0;
}

int RunStats(const Options& options) {
  if (!options.positional.empty()) return Fail("stats takes no file");
  const ProgramFolder programFolder(options.programFolder);
  LibraryList list;
  list.Fill(programFolder);
  for (const auto& entry : list.Entries()) {
    if (entry.kind == LibraryList::EntryKind::Action) continue;
    const std::string path = entry.kind == LibraryList::EntryKind::BuiltIn ? std::string("words.ini") : "Lib\\" + entry.text;
    Result<LineList> lines = ReadLineList(programFolder.Resolve(path));
    // An unreadable library prints its message on its own line, and the other libraries are still
    // counted.
    if (!lines) {
      std::printf("%s\tunreadable: %s\n", GbkToUtf8(entry.text).c_str(), lines.message().c_str());
      continue;
    }
    size_t words = 0;
    // "apple=n." counts as a word line; "[Words]", "" and "note" do not.
    for (const std::string& line : *lines)
      if (!line.empty() && line.front() != '[' && line.find('=') != std::string::npos) ++words;
    std::printf("%s\t%zu\n", GbkToUtf8(entry.text).c_str(), words);
  }
  return 0;
}

int RunPicks(const Options& options) {
  // The required arguments are checked in this order, and the first one missing is the one
  // reported.
  if (options.positional.size() != 1) return Fail("picks needs exactly one library FILE");
  if (!options.count) return Fail("picks needs --count N");
  if (options.mode.empty()) return Fail("picks needs --mode random|sequential|schedule");
  if (!options.seed) return Fail("picks needs --seed S");

  const ProgramFolder programFolder(options.programFolder);
  fs::path file = options.positional[0];
  std::error_code error;
  // The argument is tried first as a path as given. Only if that is not a regular file is it
  // converted to GBK and resolved below the program folder, for example Lib\cet4.ini.
  if (!fs::is_regular_file(file, error)) file = programFolder.Resolve(Utf8ToGbk(options.positional[0]));
  if (!fs::is_regular_file(file, error)) return Fail("library file '" + options.positional[0] + "' not found");

  ConsolePrompter prompter;
  NoOpener opener;
  SteppingClock clock(options.start);
  SeededRandom random(static_cast<uint64_t>(*options.seed));
  WordLibraryState state(programFolder, prompter, clock, random, opener);
  PickerModes modes;
  // Random mode is the case where neither flag is set.
  modes.scheduleMode = options.mode == "schedule";
  modes.sequentialMode = options.mode == "sequential";
  modes.repeatSetting = static_cast<int32_t>(options.rep);
  state.SetModes(modes);
  state.Picker().ResetRepeatQueue();
  // The second argument is the full file name plus ".abhs", so cet4.ini gives "cet4.ini.abhs".
  if (Status opened = state.OpenLibraryFile(file, GbkFromFileName(file.filename()) + ".abhs"); !opened)
    return Fail(opened.message());

  // A copy is consumed so each listed index is wrong only the first time it is picked: erase
  // returns 1 only then. With --wrong 3, the first pick of 3 is wrong and any later pick of 3 is
  // noted correct.
  std::set<size_t> wrongLeft = options.wrong;
  for (long long question = 0; question < *options.count; ++question) {
    const size_t index = state.PickAskableWord();
    std::printf("%zu\n", index);
    if (wrongLeft.erase(index)) {
      // When RepeatGap() is negative, a wrong answer is neither queued nor noted correct.
      if (modes.RepeatGap() >= 0) state.QueueForRepeat(index);
    } else {
      state.NoteCorrectAnswer(index);
    }
    // The clock moves after each answer, so the first question is asked at exactly the start
    // moment.
    clock.Advance(static_cast<long>(options.step));
  }
  if (options.showStages) {
    for (int stage = 1; stage <= AbhsTable::kStageCount; ++stage) {
      std::string line = "stage " + std::to_string(stage) + ":";
      // Each stage's entries are printed after the stage number, converted from GBK.
      for (const auto& entry : state.Picker().Table().StageEntries(stage)) line += " " + GbkToUtf8(entry);
      std::printf("%s\n", line.c_str());
    }
  }
  return 0;
}

}  // namespace

// With no arguments the usage goes to stderr with status 2. "--help" or "-h" anywhere, even after
// a subcommand, prints the usage to stdout and returns 0.
int RunLibraryCommand(const Arguments& args) {
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  // import and export parse their own options, so they are handed off before ParseOptions.
  if (args[0] == "import") return RunLibraryImport(Arguments(args.begin() + 1, args.end()));
  if (args[0] == "export") return RunLibraryExport(Arguments(args.begin() + 1, args.end()));
  Options options;
  // Options are parsed before the subcommand name is known, so an unknown subcommand with a bad
  // option reports the option error first.
  if (auto error = ParseOptions(Arguments(args.begin() + 1, args.end()), options)) return Fail(*error);
  if (args[0] == "list") return RunList(options);
  if (args[0] == "stats") return RunStats(options);
  if (args[0] == "picks") return RunPicks(options);
  return Fail("unknown subcommand '" + args[0] + "' (list, stats, import, export, picks; try --help)");
}

}  // namespace duvelin::tool
