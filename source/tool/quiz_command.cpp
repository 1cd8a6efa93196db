// duvelin-tool quiz: builds questions from a word library with the quiz's own code and prints
// each as the battle window would show it, so that an author can check a library's distractors.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "battle/quiz.h"
#include "battle/word_library_state.h"
#include "common/clock.h"
#include "common/gbk_text.h"
#include "common/program_folder.h"
#include "tool/console_services.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {
namespace fs = std::filesystem;

// Help text for the quiz command: a first argument of --help or -h prints it on standard output
// with status 0, and no arguments at all print it on standard error with status 2.
const char kUsage[] =
    "usage: duvelin-tool quiz LIBRARY --count N --seed S [--reverse] [--type] [--listen I]\n"
    "                         [--mode random|sequential] [--no-fill-in] [--program-folder DIR]\n"
    "\n"
    "Builds N questions from the word library LIBRARY (a path, or a data path below the program\n"
    "folder such as 'Lib\\cet4.txt') and prints each as\n"
    "  <question> | <choice 1> | <choice 2> | <choice 3> | correct=<slot>\n"
    "with the question as the word bar shows it: '_' for the blank of a fill-in question, the\n"
    "listening test's text when one is drawn. Slots count from 1.\n"
    "  --reverse   reverse learning: the meaning is asked, words are offered\n"
    "  --type      typing mode: a question that may be typed shows the right choice first\n"
    "  --listen I  about one question in I is a listening test (game_tingli_i)\n"
    "  --mode      the order of the words (default random)\n"
    "  --no-fill-in  no fill-in questions (not_tiankong)\n";

// Labels the message with the command name through the shared tool::Fail and passes its status
// back, so each parse error can simply be returned.
int Fail(const std::string& message) { return tool::Fail("quiz", message); }

}  // namespace

int RunQuizCommand(const Arguments& args) {
  // Only the first argument is tested for help. A --help that comes later reaches the
  // unknown-option branch and fails.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  // count and seed start empty so their absence can be reported after the loop. listen defaults to
  // 0 and mode defaults to random.
  std::optional<long long> count, seed;
  long long listen = 0;
  bool typing = false;
  std::string mode = "random";
  QuestionSettings settings;
  fs::path programFolder = ExecutableFolder();
  std::optional<std::string> library;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The options that take a value are checked here for a following argument, so each branch
    // below can read args[++i] without its own bounds test.
    const bool valued = arg == "--count" || arg == "--seed" || arg == "--listen" || arg == "--mode" ||
                        arg == "--program-folder";
    if (valued && i + 1 >= args.size()) return Fail(arg + " needs a value");
    if (arg == "--count" || arg == "--seed" || arg == "--listen") {
      const auto value = WholeNumber(args[++i]);
      // A value that is not a whole number, or is below 0, fails the command. For example,
      // "--count x" stops before any library is opened.
      if (!value || *value < 0) return Fail(arg + " needs a number of 0 or more");
      if (arg == "--count") count = value;
      if (arg == "--seed") seed = value;
      if (arg == "--listen") listen = *value;
    } else if (arg == "--mode") {
      mode = args[++i];
      if (mode != "random" && mode != "sequential") return Fail("--mode must be random or sequential");
    } else if (arg == "--program-folder") {
      programFolder = args[++i];
    } else if (arg == "--reverse") {
      settings.reverse = true;
    } else if (arg == "--type") {
      typing = true;
    } else if (arg == "--no-fill-in") {
      settings.noFillIn = true;
    } else if (arg.starts_with("--")) {
      return Fail("unknown option '" + arg + "' (try --help)");
    } else if (library) {
      return Fail("only one LIBRARY may be given");
    } else {
      library = arg;
    }
  }
  if (!library) return Fail("missing LIBRARY (try --help)");
  if (!count) return Fail("needs --count N");
  if (!seed) return Fail("needs --seed S");

  const ProgramFolder folder(programFolder);
  fs::path file = *library;
  std::error_code error;
  // The argument is first tried as a path. Only when that is not a regular file is it converted
  // from UTF-8 to GBK and resolved below the program folder. The error_code overload keeps a
  // missing file from throwing.
  if (!fs::is_regular_file(file, error)) file = folder.Resolve(Utf8ToGbk(*library));
  if (!fs::is_regular_file(file, error)) return Fail("library file '" + *library + "' not found");

  ConsolePrompter prompter;
  NoOpener opener;
  SystemClock clock;
  // One seeded generator is shared by the library state, the quiz and the listening draw, so the
  // same seed and arguments print the same questions.
  SeededRandom random(static_cast<uint64_t>(*seed));
  WordLibraryState libraries(folder, prompter, clock, random, opener);
  PickerModes modes;
  modes.sequentialMode = mode == "sequential";
  libraries.SetModes(modes);
  libraries.ResetRepeatQueue();
  // The library state is given its picker modes and a reset repeat queue before the library file
  // is opened. A failed open ends the command with the status message.
  if (Status opened = libraries.OpenLibraryFile(file, "quiz.abhs"); !opened) return Fail(opened.message());

  Quiz quiz(libraries, random);
  quiz.SetSettings(settings);
  for (long long n = 0; n < *count; ++n) {
    quiz.Build();
    // The word bar's listening rule, then typing mode, as the window applies them.
    const bool listening = !quiz.NoTyping() && !settings.reverse && DrawListeningTest(static_cast<int32_t>(listen), random);
    // Typing mode reorders only questions that are not listening tests and not NoTyping, and it
    // does so before Question() is read, so the printed slot matches the new order.
    if (typing && !listening && !quiz.NoTyping()) quiz.MoveCorrectChoiceToFirstSlot();
    const QuizQuestion& question = quiz.Question();
    // For a listening test, the fixed listening text replaces the question's display. The choices
    // are still printed after it.
    std::string line = listening ? std::string(kListeningTestText) : GbkToUtf8(question.display);
    for (const std::string& choice : question.choices) line += " | " + GbkToUtf8(choice);
    // correctSlot counts from 0 and the output counts from 1, so slot 0 prints as "correct=1".
    line += " | correct=" + std::to_string(question.correctSlot + 1);
    std::printf("%s\n", line.c_str());
  }
  return 0;
}

}  // namespace duvelin::tool
