/*
 * Dispatches duvelin-tool. RunTool looks the first argument up in a fixed name table and hands the
 * remaining arguments to that subcommand's function, whose return value becomes the exit status.
 * The same table feeds the usage listing, so one entry both routes and lists a command. Fail and
 * WholeNumber are the shared helpers the subcommands use for error reporting and number parsing.
 */
#include "tool/tool_commands.h"

#include <cstdio>
#include <functional>
#include <map>

namespace duvelin::tool {
namespace {

// One table entry: the function run with the arguments after the command's name, and the one-line
// text printed in the usage listing.
struct Subcommand {
  std::function<int(const Arguments&)> run;
  const char* summary;
};

// A function-local static, so the table is built on first use; being a std::map, lookup is by
// exact name, and the usage lists commands in alphabetical order rather than in the order written
// here.
const std::map<std::string, Subcommand>& Subcommands() {
  static const std::map<std::string, Subcommand> table = {
      {"voices", {RunVoicesCommand, "list the installed speech voices with their language codes"}},
      {"say", {RunSayCommand, "synthesise a text into a WAV file with an installed voice"}},
      {"library", {RunLibraryCommand, "list the word libraries with their sizes, simulate the word picker and its review schedule"}},
      {"stats", {RunStatsCommand, "how a library stands: review stages, the next 30 days' reviews, answers, streak, missed words"}},
      {"dict", {RunDictCommand, "look words up in the dictionary as the reader does: phonetic, meaning, exam books"}},
      {"save", {RunSaveCommand, "list the save games, check a save folder, copy a save whole"}},
      {"scene", {RunSceneCommand, "lint scene texts and packed scenes, print the page the game composes for a scene"}},
      {"quiz", {RunQuizCommand, "build quiz questions from a word library and print their choices"}},
      {"red", {RunRedCommand, "list, import and export reading packages (.red) of the program folder's text/"}},
      {"doc", {RunDocCommand, "show a material in a display mode, locate positions, sentences and words"}},
      {"pack", {RunPackCommand, "pack a text as a protected archive (scene, event store or derived password)"}},
      {"unpack", {RunUnpackCommand, "print the text of a protected archive"}},
      {"verify", {RunVerifyCommand, "check a protected archive: password, member, watermark, game id"}},
      {"bubble", {RunBubbleCommand, "play bubble-game shots at given angles and print the board after each"}},
      {"gomoku", {RunGomokuCommand, "play gomoku moves against an engine program and print its replies"}},
      {"battle", {RunBattleCommand, "draw a frame of the quiz scene with the battle window's renderer"}},
      {"music", {RunMusicCommand, "play music files once through the background music player, printing their lyric lines"}},
      {"lrc", {RunLrcCommand, "show an LRC lyric file's tags and timed lines, and the line for given times"}},
      {"commands", {RunCommandsCommand, "list every command of the game with its parameter kinds"}},
      {"run", {RunRunCommand, "run command texts on a fresh game state and print values, temps and events"}},
  };
  return table;
}

void PrintUsage(FILE* out) {
  std::fprintf(out, "usage: duvelin-tool COMMAND [ARGS...]\n\ncommands:\n");
  // %-10s pads each name to ten columns so the summaries line up.
  for (const auto& [name, command] : Subcommands()) std::fprintf(out, "  %-10s %s\n", name.c_str(), command.summary);
  std::fprintf(out, "\nEach command has --help.\n");
}

}  // namespace

int Fail(const char* command, const std::string& message) {
  std::fprintf(stderr, "duvelin-tool %s: %s\n", command, message.c_str());
  // Status 2 is the same one RunTool gives for a missing or unknown command.
  return 2;
}

// stoll skips leading blanks and reads an optional sign, and used must reach the end, so '42' and
// '-7' pass while '42x' and '4 2' do not; a value beyond long long throws and becomes nothing.
std::optional<long long> WholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used, 10);
    if (used == text.size()) return value;
  } catch (...) {
  }
  return std::nullopt;
}

int RunTool(const Arguments& args) {
  // Help is recognised only as the first argument, so 'duvelin-tool say --help' goes to the say
  // command. With no argument at all the usage goes to standard error and the status is 2.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    PrintUsage(args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  auto it = Subcommands().find(args[0]);
  if (it == Subcommands().end()) {
    std::fprintf(stderr, "duvelin-tool: unknown command '%s' (try --help)\n", args[0].c_str());
    return 2;
  }
  // The command's own name is dropped, so every Run function sees only its own arguments.
  return it->second.run(Arguments(args.begin() + 1, args.end()));
}

}  // namespace duvelin::tool
