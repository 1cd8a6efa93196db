// duvelin-tool stats: how the learner stands with a library, as the statistics window shows it:
// the words in each review stage, never asked and learned, the reviews due on each of the next
// 30 days, the answers of the last 30 days, the days in a row with study, the words most often
// missed. The schedule is read from the program folder's save folder, the history from
// dat\answers.sqlite.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "battle/abhs_table.h"
#include "battle/answer_history.h"
#include "battle/learning_statistics.h"
#include "battle/schedule_location.h"
#include "battle/word_library.h"
#include "common/gbk_text.h"
#include "common/line_list.h"
#include "common/program_folder.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: duvelin-tool stats LIBRARY [--now \"YYYY-MM-DD HH:MM:SS\"] [--program-folder DIR]\n"
    "\n"
    "LIBRARY is words.ini or a library of Lib\\ (its file name, as the library box lists it).\n"
    "Prints the words in each of the eight review stages (stages 4-8 as saved; 1-3 live only\n"
    "while the program runs), never asked, learned; the reviews due on each of the next 30 days\n"
    "(today first); right/all answers on each of the last 30 days (today last); the days in a row\n"
    "with study; the ten words most often missed. --now sets the moment (default: now).\n";

// Binds the command name so every error here reads 'duvelin-tool stats: ...' and returns 2.
int Fail(const std::string& message) { return tool::Fail("stats", message); }

}  // namespace

int RunStatsCommand(const Arguments& args) {
  // Defaults to the executable's own folder; --program-folder replaces it.
  fs::path folder = ExecutableFolder();
  std::optional<std::string> library;
  std::optional<LocalDateTime> now;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help is honoured only when the loop reaches it: an error in an earlier argument returns
    // first.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--program-folder" || arg == "--now") {
      if (i + 1 >= args.size()) return Fail(arg + " needs a value");
      const std::string value = args[++i];
      if (arg == "--program-folder") {
        folder = value;
      } else {
        LocalDateTime moment;
        char tail = 0;
        // The trailing %c catches anything after the seconds: such text fills a seventh field,
        // sscanf returns 7 and the value is refused, so only exactly six fields pass. Each field
        // is then range-checked on its own.
        if (std::sscanf(value.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &moment.year, &moment.month, &moment.day,
                        &moment.hour, &moment.minute, &moment.second, &tail) != 6 ||
            moment.year < 1980 || moment.year > 2107 || moment.month < 1 || moment.month > 12 || moment.day < 1 ||
            moment.day > 31 || moment.hour > 23 || moment.minute > 59 || moment.second > 59)
          return Fail("--now must be \"YYYY-MM-DD HH:MM:SS\"");
        now = moment;
      }
    } else if (arg.starts_with("--")) {
      return Fail("unknown option '" + arg + "'");
    } else if (!library) {
      library = arg;
    } else {
      return Fail("stats takes one LIBRARY");
    }
  }
  // Without a library the usage goes to standard error with status 2, unlike --help, which prints
  // it to standard output with status 0.
  if (!library) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const ProgramFolder programFolder(folder);
  const bool builtIn = *library == "words.ini";
  // words.ini is looked up at the program folder's root; any other name is taken under Lib\,
  // converted to GBK for the file system.
  const fs::path file = programFolder.Resolve(builtIn ? std::string("words.ini") : "Lib\\" + Utf8ToGbk(*library));
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return Fail("library '" + *library + "' not found in the program folder");
  Result<LineList> lines = ReadLineList(file);
  if (!lines) return Fail(lines.message());
  const WordLibrary words(*lines);
  AbhsTable table;
  // The schedule file is the library's GBK name plus .abhs in the save folder, so words.ini reads
  // words.ini.abhs.
  table.Load(ScheduleLocation(ScheduleFolder(programFolder, {}), Utf8ToGbk(*library) + ".abhs"));
  std::unique_ptr<AnswerHistory> history;
  const fs::path historyFile = programFolder.Resolve(kAnswerHistoryPath);
  // The answer history is optional: when its file is absent the statistics get a null history, but
  // a file that exists and cannot be opened is an error.
  if (fs::is_regular_file(historyFile, error)) {
    Result<std::unique_ptr<AnswerHistory>> opened = AnswerHistory::Open(historyFile);
    if (!opened) return Fail(opened.message());
    history = std::move(opened).value();
  }
  if (!now) {
    const std::time_t clock = std::time(nullptr);
    std::tm local{};
    // tm counts years from 1900 and months from 0, hence the +1900 and +1 below.
    localtime_r(&clock, &local);
    now = LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
  }
  const LearningStatistics statistics = ComputeStatistics(*library, words, table, history.get(), *now);
  for (const std::string& line : statistics.Lines()) std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace duvelin::tool
