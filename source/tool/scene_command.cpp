// duvelin-tool scene: lint scene texts or packed scenes, and print the page the game composes for
// a scene of a program folder, on the game's own scene loader.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/line_list.h"
#include "common/program_folder.h"
#include "common/random.h"
#include "common/settings_file.h"
#include "content/adventure_lint.h"
#include "content/goods_catalogue.h"
#include "content/protected_text.h"
#include "content/scene_lint.h"
#include "content/scene_loader.h"
#include "script/browser/memory_browser.h"
#include "script/game_session.h"
#include "script/page_composer.h"
#include "settings/game_options.h"
#include "settings/settings_store.h"
#include "tool/console_services.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {
namespace fs = std::filesystem;

// Help text for the scene command: printed on standard error with status 2 for no arguments, or on
// standard output with status 0 for --help or -h.
const char kUsage[] =
    "usage: duvelin-tool scene lint [--goods CATALOGUE] FILE...\n"
    "       duvelin-tool scene page N [--program-folder DIR]\n"
    "\n"
    "lint  checks scene texts (content/scene/<N>.txt: GBK or UTF-8 with a byte-order mark) and packed\n"
    "      scenes (<N>.ugm): the ID line, balanced blocks, if/then/else/end in every action and\n"
    "      link, known command names, text arguments without blanks around their quotes, and\n"
    "      five-digit links naming a scene beside the file, and Chinese characters whose second byte\n"
    "      the command language reads on its own. Over all the files together: every scene a scene\n"
    "      leads to is among them, every one is reached from 10001, every task completed is handed\n"
    "      out, and with --goods (goods.txt or goods.usp) every goods number is in the catalogue.\n"
    "      Prints '<file>:<line>: <message>' for each finding; exit status 1 when there are findings.\n"
    "page  prints the page of scene N as the browser receives it (UTF-8), after a new game has\n"
    "      started, from the program folder DIR (default: $DUVELIN_PROGRAM_FOLDER, else the\n"
    "      folder of this program).\n";

// Labels the message with "scene" through the shared tool::Fail and returns its status.
int Fail(const std::string& message) { return tool::Fail("scene", message); }

// Takes a scene number from a file stem of 1 to 9 digits. Nine digits always fit an int32, so stoi
// cannot overflow. For example, "10001.txt" gives 10001, while "intro.txt" or a 10-digit stem
// gives no number.
std::optional<int32_t> NumberOf(const fs::path& file) {
  const std::string stem = file.stem().string();
  if (stem.empty() || stem.size() > 9 || stem.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoi(stem);
}

// The goods catalogue named by --goods: a text (goods.txt) or its packed form (goods.usp).
Result<GoodsCatalogue> ReadCatalogue(const fs::path& file) {
  LineList lines;
  // A .usp catalogue is unpacked with the derived password and member limit. Any other extension
  // is read as a text file and converted to GBK.
  if (file.extension() == ".usp") {
    auto bytes = UnpackMember(file, PasswordOf(PasswordKind::Derived), kDerivedMemberLimit);
    if (!bytes.ok()) return Error{bytes.message()};
    lines = SplitLines(*bytes);
    if (!lines.empty()) lines.pop_back();  // the watermark
  } else {
    auto bytes = ReadWholeFile(file);
    if (!bytes.ok()) return Error{bytes.message()};
    auto text = SourceTextToGbk(*bytes);
    if (!text) return Error{file.string() + ": " + text.message()};
    lines = SplitLines(*text);
  }
  // Every line that contains ";;" anywhere is dropped whole before the catalogue loads the rest.
  std::erase_if(lines, [](const std::string& line) { return line.find(";;") != std::string::npos; });
  GoodsCatalogue catalogue;
  // LoadLines rejecting the lines turns into the "not a goods catalogue" error.
  if (!catalogue.LoadLines(lines)) return Error{"not a goods catalogue"};
  return catalogue;
}

int RunLint(const Arguments& args) {
  Arguments files;
  std::optional<GoodsCatalogue> catalogue;
  // --goods may appear anywhere, and a later one replaces the earlier catalogue. Every other
  // argument, including one starting with "--", is treated as a file to lint.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--goods") {
      if (i + 1 >= args.size()) return Fail("--goods needs a catalogue file");
      auto read = ReadCatalogue(args[++i]);
      if (!read.ok()) return Fail(args[i] + ": " + read.message());
      catalogue = std::move(*read);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) return Fail("lint needs FILE (try --help)");
  // Both maps are keyed by scene number. A second file with the same number replaces the first
  // one's facts and file name.
  std::map<int32_t, SceneFacts> facts;
  std::map<int32_t, std::string> fileOf;
  MemoryBrowser browser;
  ConsolePrompter prompter;
  TGameOptions options;
  const ProgramFolder folder(ExecutableFolder());
  // The session exists only so knownCommand can look names up in its command table. It is built
  // with default options and the executable's folder.
  GameSession session(GameSessionServices{browser, prompter, options, folder});
  int total = 0;
  for (const std::string& name : files) {
    const fs::path file = name;
    LineList lines;
    // A packed scene is unpacked with the scene password. A watermark mismatch is reported at a
    // line equal to the line count and counted as a finding, but the scene is still linted.
    if (file.extension() == ".ugm") {
      auto bytes = UnpackMember(file, kScenePassword);
      if (!bytes.ok()) {
        std::printf("%s:0: cannot be read: %s\n", name.c_str(), bytes.message().c_str());
        ++total;
        continue;
      }
      lines = SplitLines(*bytes);
      if (!TestWatermark(lines, kSceneWatermarkAddress)) {
        std::printf("%s:%zu: the watermark does not match\n", name.c_str(), lines.size());
        ++total;
      }
    } else {
      auto bytes = ReadWholeFile(file);
      if (!bytes.ok()) {
        std::printf("%s:0: cannot be read: %s\n", name.c_str(), bytes.message().c_str());
        ++total;
        continue;
      }
      auto text = SourceTextToGbk(*bytes);
      if (!text) {
        // "line N is …": reported at that line.
        const std::string& message = text.message();
        const size_t number = std::strtoul(message.c_str() + 5, nullptr, 10);
        std::printf("%s:%zu: the text is neither UTF-8 nor GBK\n", name.c_str(), number);
        ++total;
        continue;
      }
      lines = SplitLines(*text);
    }
    LintContext context;
    context.number = NumberOf(file);
    context.knownCommand = [&session](std::string_view command) { return session.Commands().Find(command) != nullptr; };
    // Linked scenes are looked for in the file's own folder, with "." for a bare file name. For
    // example, a link 10002 in "scene/10001.txt" is satisfied by "scene/10002.txt" or
    // "scene/10002.ugm".
    context.sceneExists = [&file](int32_t number) {
      std::error_code error;
      const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
      return fs::exists(folder / (std::to_string(number) + ".txt"), error) ||
             fs::exists(folder / (std::to_string(number) + ".ugm"), error);
    };
    for (const LintFinding& finding : LintScene(lines, context)) {
      // Finding messages are GBK and are converted to UTF-8 for the console.
      std::printf("%s:%zu: %s\n", name.c_str(), finding.line, GbkToUtf8(finding.message).c_str());
      ++total;
    }
    // Only files whose names give a scene number take part in the adventure check.
    if (context.number) {
      facts[*context.number] = CollectSceneFacts(lines);
      fileOf[*context.number] = name;
    }
  }
  // The adventure as a whole, when more than one scene was given.
  if (facts.size() > 1) {
    // Without --goods every goods number is accepted. With a catalogue, a number counts as known
    // only when its Record is not empty.
    const auto goodsExists = [&catalogue](int32_t number) {
      return !catalogue || !catalogue->Record(number).empty();
    };
    for (const AdventureFinding& finding : LintAdventure(facts, goodsExists)) {
      std::printf("%s:0: %s\n", fileOf[finding.scene].c_str(), finding.message.c_str());
      ++total;
    }
  }
  std::fflush(stdout);
  // Every printed finding, unreadable file and watermark mismatch adds one to total, so any of
  // them gives status 1.
  return total > 0 ? 1 : 0;
}

int RunPage(const Arguments& args) {
  std::optional<int32_t> number;
  fs::path programFolder;
  if (const char* env = std::getenv("DUVELIN_PROGRAM_FOLDER"); env && *env) programFolder = env;
  else programFolder = ExecutableFolder();
  // --program-folder overrides the environment variable or the executable's folder chosen just
  // above. The first all-digit argument under 10 characters becomes N, and any further argument is
  // refused.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--program-folder") {
      if (i + 1 >= args.size()) return Fail("--program-folder needs a value");
      programFolder = args[++i];
    } else if (!number && args[i].find_first_not_of("0123456789") == std::string::npos && !args[i].empty() &&
               args[i].size() < 10) {
      number = std::stoi(args[i]);
    } else {
      return Fail("unknown argument '" + args[i] + "' (try --help)");
    }
  }
  if (!number) return Fail("page needs the scene number N");
  const ProgramFolder folder(programFolder);
  TGameOptions options;
  // The settings file is optional. The startup settings get their own generator seeded 1, so they
  // draw nothing from the generator the page is composed with.
  if (auto settings = SettingsFile::Load(folder.Resolve(kSettingsFile)); settings) {
    SeededRandom random(1);
    ApplyStartupSettings(*settings, options, random);
  }
  options.general.gum_path.clear();  // nothing is fetched from here
  MemoryBrowser browser;
  ConsolePrompter prompter;
  SeededRandom random(1);
  // The forwarding pages go into the services before the session exists. They are pointed at the
  // loader only once it is built, because the loader needs the session's state and script.
  ForwardingScenePages scenes;
  GameSessionServices services{browser, prompter, options, folder};
  services.scenes = &scenes;
  services.random = &random;
  GameSession session(services);
  PageComposer composer(folder, options, session.State(), session.Notices().Advertisement(), random);
  composer.LoadBackgrounds();
  // The composer is told the browser is 1024 wide, so the layout does not depend on any window.
  composer.SetBrowserWidth([] { return 1024; });
  SceneLoader loader(SceneLoaderServices{session.State(), session.Script(), composer, options, folder});
  scenes.SetTarget(&loader);
  // CurrentScene is set after StartNewGame, so scene N, not the new game's starting scene, is
  // current while the page loads.
  session.State().StartNewGame();
  session.State().CurrentScene = *number;
  // A page whose commands fail (an unknown command, a call without its parenthesis) is reported
  // as the game reports it, not carried out half.
  LineList page;
  try {
    page = loader.LoadScene(*number);
  } catch (const std::exception& error) {
    std::printf("error: %s\n", error.what());
    std::fflush(stdout);
    return 1;
  }
  for (const std::string& line : page) std::printf("%s\n", GbkToUtf8(line).c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace

// Dispatches on the first argument and passes only the remaining arguments to the subcommand.
int RunSceneCommand(const Arguments& args) {
  if (args.empty()) return std::fputs(kUsage, stderr), 2;
  if (args[0] == "--help" || args[0] == "-h") return std::fputs(kUsage, stdout), 0;
  const Arguments rest(args.begin() + 1, args.end());
  if (args[0] == "lint") return RunLint(rest);
  if (args[0] == "page") return RunPage(rest);
  return Fail("unknown subcommand '" + args[0] + "' (try --help)");
}

}  // namespace duvelin::tool
