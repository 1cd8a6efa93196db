// duvelin-tool pack, unpack, verify, run and commands: protected texts packed from standard input and
// unpacked to standard output (GBK bytes as they are), their archives, watermarks and game id
// checked, and command texts run on a fresh game state with a browser that keeps its page in
// memory. Command texts and links on the command line are UTF-8; they are run as GBK and
// everything printed is UTF-8.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "battle/scripted_battles.h"
#include "content/scene_loader.h"
#include "script/page_composer.h"
#include "script/scene_pages.h"
#include "battle/word_library_state.h"
#include "common/clock.h"
#include "common/gbk_text.h"
#include "common/private_messages.h"
#include "common/program_folder.h"
#include "common/random.h"
#include "common/user_save_folder.h"
#include "common/settings_file.h"
#include "content/protected_text.h"
#include "script/browser/browser_addresses.h"
#include "script/browser/link_interceptor.h"
#include "script/browser/memory_browser.h"
#include "script/battle_runner.h"
#include "script/game_host.h"
#include "script/game_session.h"
#include "script/save_procedure.h"
#include "settings/game_options.h"
#include "settings/settings_store.h"
#include "tool/console_services.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {
namespace fs = std::filesystem;

// Help text for pack, printed whenever --help or -h appears among its arguments.
const char kPackUsage[] =
    "usage: duvelin-tool pack FILE --kind scene|event|derived [--watermark ADDRESS] < TEXT\n"
    "\n"
    "Packs the text on standard input (GBK, or UTF-8 with a byte-order mark; CR LF, LF or CR line\n"
    "ends) as the protected text FILE:\n"
    "a ZIP archive whose one member, named like FILE, is encrypted with the password of the kind\n"
    "(scene: scene archives, event: the event store of a save, derived: goods catalogue, tasks,\n"
    "messages and dat texts). Lines are written with CR LF. With --watermark the watermark line\n"
    "for ADDRESS is appended; ADDRESS 'goods' and 'scene' stand for the program's own catalogue\n"
    "and scene addresses. FILE is replaced atomically.\n";

const char kUnpackUsage[] =
    "usage: duvelin-tool unpack FILE --kind scene|event|derived\n"
    "\n"
    "Writes the member text of the protected text FILE to standard output, byte for byte (GBK),\n"
    "with nothing removed or tested.\n";

const char kVerifyUsage[] =
    "usage: duvelin-tool verify FILE --kind scene|event|derived [--watermark ADDRESS] [--game-id ID]\n"
    "\n"
    "Prints 'ok' when FILE unpacks to a text that is not empty, its watermark matches ADDRESS (when\n"
    "given; 'goods' and 'scene' as for pack) and, with --game-id, its last line (after the\n"
    "watermark) without its first 16 characters is ID. Otherwise prints the reason and exits 1.\n";

// Help text for run. It also states the output line formats that RunCommandTexts prints.
const char kRunUsage[] =
    "usage: duvelin-tool run [--program-folder DIR] [--answer yes|no] [--answers r,w,...] [--seed S]\n"
    "                        [--link TARGET | 'COMMAND TEXT']...\n"
    "\n"
    "Runs each COMMAND TEXT as a statement list, in order, on one fresh game state (a new game\n"
    "whose first scene is not shown; scenes come from DIR\\scene\\ when it exists, else they are\n"
    "placeholder pages) with a browser that keeps its\n"
    "page in memory. --link TARGET is a link followed in a game page: it goes through the link\n"
    "interception and the notice it posts is handled at once. Without --answers battles end at\n"
    "once as lost (result 2). With --answers each battle asks its questions from the program\n"
    "folder's built-in word library and answers them right (r) or wrong (w) in turn; when the\n"
    "answers run out the battle window is closed (the escape rule decides). --seed S fixes the\n"
    "draws (default 1). game_delay waits for real. Prints:\n"
    "  <statement> => <value>      for every statement evaluated (text results in apostrophes)\n"
    "  link <TARGET> => code <N>   or 'link <TARGET> => followed' for a link that runs nothing\n"
    "  message [<caption>] <text>  for every message box (answered OK, and Yes or as --answer says)\n"
    "  question <text>             for every question of a battle fought with --answers\n"
    "  status <text>               for every status line such a battle shows, find <text> a find\n"
    "  battle mode <M> parameter <P> fight <F> => <result>   for every battle\n"
    "  chat <text> | speak english <text> | speak chinese <text>\n"
    "  window settings <page> | window save                for what the windows would do\n"
    "  save now <folder> | save now failed                 game_save(1), a save made in DIR\\save\\\n"
    "  error: <text>               for an error that reached the error trap\n"
    "and at the end 'scene <current scene>', then 'temp <n>=<value>' for every temp,\n"
    "'event <SECTION> <n>=<value>' for every line of the event store, 'goods <n>=<count>' for\n"
    "every goods count that is not 0 and 'timer <delay> <text>' for every timed command.\n"
    "The settings are read from DIR\\dat\\set.txt when it exists. The program folder is DIR, else\n"
    "$DUVELIN_PROGRAM_FOLDER, else the folder of this program.\n"
    "Exit status: 0, 1 when an error reached the error trap, 2 for bad arguments.\n";


// Help is detected anywhere in the arguments, even where an option expects a value. For example,
// "run --link --help" shows the help instead of following a link.
bool WantsHelp(const Arguments& args) {
  for (const auto& arg : args)
    if (arg == "--help" || arg == "-h") return true;
  return false;
}

// Maps the three --kind words onto password kinds. Any other word gives no kind, which the parser
// reports.
std::optional<PasswordKind> ParseKind(const std::string& text) {
  if (text == "scene") return PasswordKind::Scene;
  if (text == "event") return PasswordKind::EventStore;
  if (text == "derived") return PasswordKind::Derived;
  return std::nullopt;
}

// "goods" and "scene" are shorthands for the program's own watermark addresses. Any other text is
// used as the address exactly as given.
std::string WatermarkAddress(const std::string& text) {
  if (text == "goods") return kCatalogueWatermarkAddress;
  if (text == "scene") return kSceneWatermarkAddress;
  return text;
}

// Filled by ParseArchiveRequest. kind always ends up set by --kind, because the parser refuses a
// request without it.
struct ArchiveRequest {
  fs::path file;
  PasswordKind kind = PasswordKind::Derived;
  std::optional<std::string> watermark;
  std::optional<std::string> gameId;
};

// Parses FILE --kind K [--watermark A] [--game-id ID]; the allowed options are named.
std::optional<std::string> ParseArchiveRequest(const Arguments& args, bool allowWatermark, bool allowGameId,
                                               ArchiveRequest& request) {
  // Returns the problem as text, or nothing when the request is complete. An option the caller
  // does not allow falls through to the unknown-option branch, so "unpack F --kind scene
  // --watermark A" is refused.
  bool haveFile = false, haveKind = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The value lambda advances i only when there is a next argument. A missing value gives
    // nothing, and the option's own message is returned.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (arg == "--kind") {
      auto text = value();
      auto kind = text ? ParseKind(*text) : std::nullopt;
      if (!kind) return "--kind must be scene, event or derived";
      request.kind = *kind;
      haveKind = true;
    } else if (arg == "--watermark" && allowWatermark) {
      auto text = value();
      if (!text || text->empty()) return "--watermark needs an address";
      request.watermark = WatermarkAddress(*text);
    } else if (arg == "--game-id" && allowGameId) {
      auto text = value();
      if (!text || text->empty()) return "--game-id needs an id";
      // The game id is stored in GBK so that verify can compare it with the GBK text of the
      // unpacked last line.
      request.gameId = Utf8ToGbk(*text);
    } else if (arg.starts_with("--")) {
      return "unknown option '" + arg + "' (try --help)";
    } else if (haveFile) {
      return "only one FILE may be given";
    } else {
      request.file = arg;
      haveFile = true;
    }
  }
  if (!haveFile) return "missing FILE (try --help)";
  if (!haveKind) return "missing --kind scene|event|derived";
  return std::nullopt;
}

// Reads standard input to the end through stream buffer iterators, keeping every byte, line ends
// included, exactly as given.
std::string ReadStandardInput() {
  std::cin >> std::noskipws;
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

// --- run --------------------------------------------------------------------------------------

const char kCommandsUsage[] =
    "usage: duvelin-tool commands\n"
    "\n"
    "Prints every command of the game's command table, one per line, as '<name> <parameters>' in\n"
    "the order of their names: the parameter kinds joined by ',' (n, a, b, c integers, t a text),\n"
    "or 'any' for a command that takes any argument.\n";

// Message boxes become lines of output, answered OK, and Yes or No as asked; dialogs are
// cancelled.
class PrintingPrompter final : public Prompter {
 public:
  // Set from --answer. It is used for every message box other than OK and OK-Cancel.
  Answer yesNoAnswer = Answer::Yes;
  Answer ShowMessage(std::string_view text, std::string_view caption, Buttons buttons, Icon) override {
    std::printf("message [%.*s] %.*s\n", static_cast<int>(caption.size()), caption.data(), static_cast<int>(text.size()),
                text.data());
    // OK and OK-Cancel boxes are answered OK. Any other button set gets yesNoAnswer, which is Yes
    // unless "--answer no" was given.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : yesNoAnswer;
  }
  // Every input or file dialog returns nothing, which stands for Cancel.
  std::optional<std::string> AskLine(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> ChooseOpenFile(std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> ChooseSaveFile(std::string_view, std::string_view, std::string_view) override {
    return {};
  }
  std::optional<std::string> ChooseFolder(std::string_view) override { return {}; }
};

// Keeps the notices the link interception posts, for the tool to handle at once.
class QueuePoster final : public MessagePoster {
 public:
  std::vector<PrivateMessage> posted;
  void Post(MessageTarget target, PrivateMessage message) override {
    // Only notices for the main window are kept. Notices for any other target are dropped.
    if (target == MessageTarget::MainWindow) posted.push_back(message);
  }
};

// What the windows and voices would do, as lines of output.
class PrintingHost final : public GameHost {
 public:
  void ShowSettings(int32_t page) override { std::printf("window settings %d\n", page); }
  void OpenSaveWindow() override { std::printf("window save\n"); }
  // A save made for real, as the main window makes it; the window's list is said only.
  void SaveNow() override {
    // When RunCommandTexts has installed saveNow, a real save is made and reported. Otherwise only
    // "save now" is printed.
    if (saveNow) return saveNow();
    std::printf("save now\n");
  }
  std::function<void()> saveNow;
  // Reporting read-aloud as available lets the speak commands reach SpeakEnglish and SpeakChinese,
  // which print their text.
  bool ReadAloudAvailable() override { return true; }
  void SpeakEnglish(std::string_view text) override { std::printf("speak english %s\n", GbkToUtf8(text).c_str()); }
  void SpeakChinese(std::string_view text) override { std::printf("speak chinese %s\n", GbkToUtf8(text).c_str()); }
  void Chat(std::string_view text) override { std::printf("chat %s\n", GbkToUtf8(text).c_str()); }
};

// Battles without a battle window: each ends at once as lost.
class PrintingBattles final : public BattleRunner {
 public:
  BattleOutcome RunBattle(const BattleRequest& request) override {
    // The outcome is default-constructed, so every battle ends at once with whatever result
    // BattleOutcome holds by default, and that result is what gets printed.
    const BattleOutcome outcome;
    std::printf("battle mode %d parameter %d fight %d => %d\n", request.mode, request.parameter, request.fight,
                outcome.result);
    return outcome;
  }
  std::string InlineBattleHtml(int32_t) override { return std::string(); }
};

// One command-line step: either statement text run directly, or a link target passed through link
// interception.
struct RunStep {
  enum class Kind { Statements, Link } kind;
  std::string text;  // UTF-8 as given
};

// A text value is converted from GBK and wrapped in apostrophes. Any other value prints as its
// number, so 5 shows as 5 and the text "a" as 'a'.
std::string ValueText(const ScriptValue& value) {
  if (value.IsText()) return "'" + GbkToUtf8(*value.TextPointer()) + "'";
  return std::to_string(value.Number());
}

int RunCommandTexts(const Arguments& args) {
  fs::path programFolder;
  if (const char* fromEnvironment = std::getenv("DUVELIN_PROGRAM_FOLDER"); fromEnvironment && *fromEnvironment)
    programFolder = fromEnvironment;
  else
    programFolder = ExecutableFolder();
  std::vector<RunStep> steps;
  std::optional<std::vector<ScriptedAnswer>> answers;
  uint64_t seed = 1;
  PrintingPrompter prompter;
  for (size_t i = 0; i < args.size(); ++i) {
    // These five options each take the next argument. A missing value fails before any of them is
    // interpreted.
    if (args[i] == "--program-folder" || args[i] == "--link" || args[i] == "--answer" || args[i] == "--answers" ||
        args[i] == "--seed") {
      if (i + 1 >= args.size()) return Fail("run", args[i] + " needs a value");
      if (args[i] == "--answers") {
        // A repeated --answers starts its list over, so only the last one counts.
        answers.emplace();
        std::string list = args[++i];
        // The loop runs while start <= size, so a trailing empty field is read too and refused.
        // "r,w" gives Right then Wrong, while "r," and "" both fail.
        for (size_t start = 0; start <= list.size();) {
          const size_t comma = std::min(list.find(',', start), list.size());
          const std::string answer = list.substr(start, comma - start);
          if (answer != "r" && answer != "w") return Fail("run", "--answers takes r and w separated by commas");
          answers->push_back(answer == "r" ? ScriptedAnswer::Right : ScriptedAnswer::Wrong);
          start = comma + 1;
        }
      } else if (args[i] == "--seed") {
        const std::string text = args[++i];
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
          return Fail("run", "--seed needs a number");
        // Only the first 18 digits are used, which keeps stoull from overflowing. A 20-digit seed
        // is cut to its first 18 digits.
        seed = std::stoull(text.substr(0, 18));
      } else if (args[i] == "--program-folder") {
        programFolder = args[++i];
      } else if (args[i] == "--answer") {
        const std::string answer = args[++i];
        if (answer != "yes" && answer != "no") return Fail("run", "--answer must be yes or no");
        prompter.yesNoAnswer = answer == "yes" ? Prompter::Answer::Yes : Prompter::Answer::No;
      } else {
        // The remaining option that reaches this branch is --link, so its value becomes a link
        // step.
        steps.push_back({RunStep::Kind::Link, args[++i]});
      }
    } else if (args[i].starts_with("--")) {
      return Fail("run", "unknown option '" + args[i] + "' (try --help)");
    } else {
      steps.push_back({RunStep::Kind::Statements, args[i]});
    }
  }
  if (steps.empty()) return Fail("run", "missing COMMAND TEXT (try --help)");
  std::error_code error;
  // A program folder that does not exist is refused before any game state is built.
  if (!fs::is_directory(programFolder, error))
    return Fail("run", "program folder '" + programFolder.string() + "' does not exist");

  const ProgramFolder folder(fs::absolute(programFolder, error));
  TGameOptions options;
  // The settings file is optional. The startup settings use a separate generator seeded 1, leaving
  // the seeded one for the run's own draws.
  if (auto settings = SettingsFile::Load(folder.Resolve(kSettingsFile)); settings) {
    SeededRandom random(1);
    ApplyStartupSettings(*settings, options, random);
  }
  MemoryBrowser browser;
  PrintingHost host;
  PrintingBattles lostBattles;
  SeededRandom random(seed);
  SystemClock clock;
  NoOpener opener;
  QueuePoster poster;
  // Battles fought from the answers: the built-in library, the settings' picker modes.
  WordLibraryState libraries(folder, prompter, clock, random, opener);
  // The word library is prepared only when --answers is given, because only then are the scripted
  // battles used.
  if (answers) {
    libraries.SetModes(PickerModes::FromOptions(options.quiz));
    libraries.ResetRepeatQueue();
    libraries.FillLibraryList();
    libraries.SelectLibraryAtStart(0);
  }
  // Every line the scripted battles report (questions, status lines, finds, battle results) is
  // printed as it stands.
  ScriptedBattles fought(libraries, random, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  fought.SetAnswers(answers.value_or(std::vector<ScriptedAnswer>{}));
  // Question settings for the scripted battles, with the fill-in choice taken from the options'
  // not_tiankong flag.
  fought.SetQuestionSettings({false, options.quiz.not_tiankong != 0});
  fought.SetFindLists(ReadProtectedText(folder.Resolve("dat\\const_cy.upp"), PasswordKind::Derived),
                      ReadProtectedText(folder.Resolve("dat\\const.upp"), PasswordKind::Derived));
  // When an inline battle ends, a queued-run notice is posted to the main window. handlePosted
  // runs it once the current step has finished.
  fought.SetInlineBattleOver([&poster] {
    poster.Post(MessageTarget::MainWindow, {MSG_GAME_COMMAND, GAME_RUN_QUEUED, 0});
  });
  GameSessionServices services{browser, prompter, options, folder};
  services.battles = answers ? static_cast<BattleRunner*>(&fought) : &lostBattles;
  services.random = &random;
  services.host = &host;
  services.userSaveFolder = UserSaveFolder();
  // A program folder with scenes shows them from their files (nothing is downloaded); one
  // without has placeholder pages.
  const bool withScenes = fs::is_directory(folder.Resolve("scene"), error);
  ForwardingScenePages sceneFiles;
  if (withScenes) services.scenes = &sceneFiles;
  // gum_path is cleared before the session and composer are built from these options.
  options.general.gum_path.clear();
  GameSession session(services);
  PageComposer composer(folder, options, session.State(), session.Notices().Advertisement(), random);
  composer.LoadBackgrounds();
  composer.SetBrowserWidth([] { return 1024; });
  SceneLoaderServices loaderServices{session.State(), session.Script(), composer, options, folder};
  loaderServices.poster = &poster;
  std::string caption;
  // The last caption is remembered as the save title. Only a non-empty caption is printed.
  loaderServices.setCaption = [&caption](const std::string& shown) {
    caption = shown;
    if (!shown.empty()) std::printf("caption %s\n", GbkToUtf8(shown).c_str());
  };
  SceneLoader loader(std::move(loaderServices));
  // game_save(1): a new save in the program folder's save\ (never the user's own place).
  SaveServices saves{session.State(), prompter, clock, folder, {}};
  saves.title = [&caption] { return caption; };
  saves.sharedText = [&session] { return session.Script().SharedTextResult(); };
  // The save hook captures saves by reference. Both saves and host live until this function
  // returns, so the hook stays valid for every step.
  host.saveNow = [&saves] {
    SaveRequest request;
    request.fromMainWindow = true;
    fs::path saved;
    if (SaveGame(request, saves, &saved) == SaveOutcome::Saved)
      std::printf("save now %s\n", saved.string().c_str());
    else
      std::printf("save now failed\n");
  };
  // The scene pages are connected to the loader only after it exists. When there are no scene
  // files, they were never given to the session.
  sceneFiles.SetTarget(&loader);
  session.State().StartNewGame();
  // The observer prints each evaluated statement and its value, converted to UTF-8, as the
  // statement runs.
  session.Script().SetStatementObserver([](std::string_view statement, const ScriptValue& value) {
    std::printf("%s => %s\n", GbkToUtf8(statement).c_str(), ValueText(value).c_str());
  });
  LinkInterceptor links(poster, folder);

  // Any non-ok status from handling a command prints "error: <text>" and sets the exit status to
  // 1. The remaining steps still run.
  bool trapped = false;
  auto report = [&](const Status& status) {
    if (status.ok()) return;
    std::printf("error: %s\n", status.message().c_str());
    trapped = true;
  };
  // Notices posted while a step ran (the end of an inline battle) are handled after it.
  auto handlePosted = [&] {
    // The queue is swapped out before anything is handled, so notices posted during this handling
    // are not handled in this call.
    std::vector<PrivateMessage> posted;
    posted.swap(poster.posted);
    for (const PrivateMessage& message : posted)
      if (message.number == MSG_GAME_COMMAND)
        report(session.HandleGameCommand(message.wParam, message.lParam, links.PendingLink()));
  };
  for (const RunStep& step : steps) {
    if (step.kind == RunStep::Kind::Statements) {
      // The same work as a link's notice, without the link.
      report(session.HandleGameCommand(GAME_RUN_LINK_G, 0, Utf8ToGbk(step.text)));
      handlePosted();
      continue;
    }
    // Leftover notices are cleared before each link, so only the notices this link posts are
    // handled after it.
    poster.posted.clear();
    // The link is judged as if clicked on in-memory page 1. When it is not cancelled or carries no
    // code, it only counts as followed and nothing runs.
    const LinkDecision decision = links.BeforeNavigate(step.text, MemoryPageAddress(1));
    if (!decision.cancel || !decision.code) {
      std::printf("link %s => followed\n", step.text.c_str());
      continue;
    }
    std::printf("link %s => code %d\n", step.text.c_str(), static_cast<int>(*decision.code));
    handlePosted();
  }

  const GameState& state = session.State();
  std::printf("scene %d\n", state.CurrentScene);
  for (const auto& [name, value] : state.temps.Lines())
    std::printf("temp %s=%s\n", GbkToUtf8(name).c_str(), GbkToUtf8(value).c_str());
  // The event store is optional. A plain entry prints its key only, and any other entry prints
  // key=value.
  if (state.events) {
    for (const auto& section : state.events->Sections())
      for (const auto& entry : section.entries) {
        if (entry.plain)
          std::printf("event %s %s\n", GbkToUtf8(section.name).c_str(), GbkToUtf8(entry.key).c_str());
        else
          std::printf("event %s %s=%s\n", GbkToUtf8(section.name).c_str(), GbkToUtf8(entry.key).c_str(),
                      GbkToUtf8(entry.value).c_str());
      }
  }
  // Goods numbers run from 1 to kSize - 1, skipping 0, and only non-zero counts are printed.
  for (int32_t number = 1; number < GoodsCounts::kSize; ++number)
    if (state.goods.Count(number) != 0) std::printf("goods %d=%d\n", number, state.goods.Count(number));
  for (const TimedCommand& timed : state.timedCommands)
    std::printf("timer %u %s\n", static_cast<unsigned>(timed.DelayBits()), GbkToUtf8(timed.text).c_str());
  std::fflush(stdout);
  return trapped ? 1 : 0;
}

}  // namespace

// Pack accepts --watermark but not --game-id.
int RunPackCommand(const Arguments& args) {
  if (WantsHelp(args)) return std::fputs(kPackUsage, stdout), 0;
  ArchiveRequest request;
  if (auto problem = ParseArchiveRequest(args, true, false, request)) return Fail("pack", *problem);
  // UTF-8 (with or without a byte-order mark) is converted, GBK taken as it is, anything else
  // refused: packed as it stands, its keys would never be found.
  auto text = SourceTextToGbk(ReadStandardInput());
  if (!text) return Fail("pack", text.message());
  // The watermark line, when requested, is appended after the text's own lines. WriteProtectedText
  // then writes the archive with the kind's password.
  LineList lines = SplitLines(*text);
  if (request.watermark) AddWatermark(lines, *request.watermark);
  if (Status written = WriteProtectedText(request.file, request.kind, lines); !written)
    return Fail("pack", written.message());
  return 0;
}

int RunUnpackCommand(const Arguments& args) {
  if (WantsHelp(args)) return std::fputs(kUnpackUsage, stdout), 0;
  ArchiveRequest request;
  if (auto problem = ParseArchiveRequest(args, false, false, request)) return Fail("unpack", *problem);
  // The member is unpacked with the password and member limit of the given kind, and its bytes are
  // written to standard output unchanged.
  auto text = UnpackMember(request.file, PasswordOf(request.kind), MemberLimitOf(request.kind));
  if (!text) return Fail("unpack", text.message());
  std::fwrite(text->data(), 1, text->size(), stdout);
  std::fflush(stdout);
  return 0;
}

// The checks run in order (unpack, non-empty text, watermark, game id). The first failure prints
// its reason on standard output and returns 1.
int RunVerifyCommand(const Arguments& args) {
  if (WantsHelp(args)) return std::fputs(kVerifyUsage, stdout), 0;
  ArchiveRequest request;
  if (auto problem = ParseArchiveRequest(args, true, true, request)) return Fail("verify", *problem);
  auto text = UnpackMember(request.file, PasswordOf(request.kind), MemberLimitOf(request.kind));
  auto reject = [](const std::string& reason) {
    std::printf("%s\n", reason.c_str());
    return 1;
  };
  if (!text) return reject(text.message());
  LineList lines = SplitLines(*text);
  if (lines.empty()) return reject("the text is empty");
  if (request.watermark && !TestWatermark(lines, *request.watermark))
    return reject("the watermark does not match " + *request.watermark);
  if (request.gameId) {
    const std::string last = lines.empty() ? std::string() : lines.back();
    // The last line minus its first 16 characters must equal ID. A line of 16 characters or fewer
    // always fails, and a 20-character line compares its last 4 characters.
    if (last.size() <= 16 || last.substr(16) != *request.gameId) return reject("the game id does not match");
  }
  std::printf("ok\n");
  return 0;
}

int RunRunCommand(const Arguments& args) {
  if (WantsHelp(args)) return std::fputs(kRunUsage, stdout), 0;
  return RunCommandTexts(args);
}

// Prints the command table of a session built with default options and the executable's folder,
// one name and its parameter description per line, in the order Names() gives.
int RunCommandsCommand(const Arguments& args) {
  if (WantsHelp(args)) return std::fputs(kCommandsUsage, stdout), 0;
  if (!args.empty()) return Fail("commands", "takes no arguments (try --help)");
  MemoryBrowser browser;
  PrintingPrompter prompter;
  TGameOptions options;
  const ProgramFolder folder(ExecutableFolder());
  GameSession session(GameSessionServices{browser, prompter, options, folder});
  const CommandTable& table = session.Commands();
  for (const std::string& name : table.Names())
    std::printf("%s %s\n", name.c_str(), CommandTable::DescribeParameters(*table.Find(name)).c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace duvelin::tool
