// duvelin-tool battle frame: one frame of the quiz scene drawn by the battle window's own
// renderer into a PNG, so that frames can be looked at and compared without the program.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/qt/battle_renderer.h"
#include "common/gbk_text.h"
#include "common/program_folder.h"
#include "common/qt/font_substitutions.h"
#include "common/random.h"
#include "common/settings_file.h"
#include "settings/effect_presets.h"
#include "settings/game_options.h"
#include "settings/settings_store.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {
namespace fs = std::filesystem;

// Printed to standard output for --help, and to standard error when no arguments are given.
const char kUsage[] =
    "usage: duvelin-tool battle frame --out FILE.png [--word TEXT] [--choices A,B,C] [--status TEXT]\n"
    "                                 [--tick N] [--width 256|512] [--weather K] [--seed S]\n"
    "                                 [--program-folder DIR]\n"
    "\n"
    "Draws one frame of the quiz scene with the battle window's renderer: background 1, the word\n"
    "bar, the three choice bars and the upper status line, the bars at fly-in tick N (0-60,\n"
    "default 60; the movement is Chance(7) of the seed), the weather particles of kind K (0-4)\n"
    "after 120 steps when given. Colours, sizes and word-root colouring come from the program\n"
    "folder's settings; --width overrides the bar width. Texts are UTF-8.\n";

int Fail(const std::string& message) { return tool::Fail("battle", message); }

// Splits at commas into exactly three choices: text after the third comma is dropped and missing
// choices are empty. For example, "x,y" gives {"x", "y", ""} and "a,b,c,d" gives {"a", "b", "c"}.
std::vector<std::string> SplitChoices(const std::string& text) {
  std::vector<std::string> choices;
  size_t start = 0;
  while (choices.size() < 3) {
    const size_t comma = text.find(',', start);
    choices.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  while (choices.size() < 3) choices.emplace_back();
  return choices;
}

}  // namespace

int RunBattleCommand(const Arguments& args) {
  // No arguments prints the usage to standard error and exits 2; an explicit --help prints it to
  // standard output and exits 0.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  if (args[0] != "frame") return Fail("unknown battle command '" + args[0] + "' (try --help)");
  std::optional<std::string> out;
  std::string word = "unhelpful", choices = "adj. 无益的；没有帮助的,n. 帮助；助手,v. 展开；打开", status = "请选择正确的解释";
  // A width of 0 keeps the settings' bar width, and a weather of -1 means no particles.
  int tick = kFlyInTicks, width = 0, weather = -1;
  uint64_t seed = 1;
  // The program folder starts as the executable's folder, is replaced by a non-empty
  // DUVELIN_PROGRAM_FOLDER, and is replaced again by --program-folder.
  fs::path programFolder = ExecutableFolder();
  if (const char* env = std::getenv("DUVELIN_PROGRAM_FOLDER"); env && *env) programFolder = env;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return std::fputs(kUsage, stdout), 0;
    // Every option takes the next argument as its value, even one starting with --, so "--word
    // --help" sets the word to "--help".
    if (i + 1 >= args.size()) return Fail(arg + " needs a value (try --help)");
    const std::string value = args[++i];
    // Accepts a whole number within low to high inclusive.
    auto number = [&](int low, int high) -> std::optional<int> {
      auto parsed = ParseInteger(value);
      if (!parsed || *parsed < low || *parsed > high) return std::nullopt;
      return *parsed;
    };
    if (arg == "--out") {
      out = value;
    } else if (arg == "--word") {
      word = value;
    } else if (arg == "--choices") {
      choices = value;
    } else if (arg == "--status") {
      status = value;
    } else if (arg == "--tick") {
      auto parsed = number(0, kFlyInTicks);
      if (!parsed) return Fail("--tick must be 0 to 60");
      tick = *parsed;
    } else if (arg == "--width") {
      if (value != "256" && value != "512") return Fail("--width must be 256 or 512");
      width = value == "512" ? 512 : 256;
    } else if (arg == "--weather") {
      auto parsed = number(0, 4);
      if (!parsed) return Fail("--weather must be 0 to 4");
      weather = *parsed;
    } else if (arg == "--seed") {
      auto parsed = ParseInteger(value);
      if (!parsed) return Fail("--seed must be a number");
      seed = static_cast<uint64_t>(*parsed);
    } else if (arg == "--program-folder") {
      programFolder = value;
    } else {
      return Fail("unknown option '" + arg + "' (try --help)");
    }
  }
  // Checked after the loop, so a bad option is reported before a missing output file.
  if (!out) return Fail("missing --out FILE.png (try --help)");

  // Texts need fonts, and fonts a GUI application; no display is used.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to argc and argv, so both live on this stack frame for the
  // whole command; the name is a writable array because argv entries are char pointers.
  int argc = 1;
  char name[] = "duvelin-tool";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  InstallFontSubstitutions();

  const ProgramFolder folder(programFolder);
  TGameOptions options;
  // Without a readable settings file the options keep their defaults. The settings get their own
  // generator seeded with 1, so applying them does not consume values from the --seed generator
  // used for the frame.
  if (auto settings = SettingsFile::Load(folder.Resolve(kSettingsFile)); settings) {
    SeededRandom settingsRandom(1);
    ApplyStartupSettings(*settings, options, settingsRandom);
  }
  // --width 512 selects setting 1 and 256 selects setting 0.
  if (width) options.display.game_width = width == 512 ? 1 : 0;
  const EffectPresets effects = EffectPresets::Load(folder);
  BattleRenderer renderer(folder, options.display, effects);
  const Status started = renderer.Start();
  // A failed start stops the command only when weather was asked for; otherwise drawing goes on.
  if (!started && weather >= 0) return Fail(started.message());

  SeededRandom random(seed);
  renderer.DrawWordBar(Utf8ToGbk(word));
  const std::vector<std::string> texts = SplitChoices(choices);
  for (int bar = 1; bar <= 3; ++bar) renderer.DrawChoiceBar(Utf8ToGbk(texts[static_cast<size_t>(bar - 1)]), bar, ChoiceColour::Normal);
  if (!status.empty()) renderer.SetStatusText(StatusLine::Upper, Utf8ToGbk(status));
  // The seed's generator is used first here and then by the particle steps, so the same seed and
  // options always give the same movement kind and particles.
  const int kind = static_cast<int>(Chance(random, 7));
  renderer.SetBars(FlyInAt(kind, tick, renderer.Layout(), FlyInMovement::On, FlyInTransparency::On));
  WeatherParticles particles;
  if (weather >= 0) {
    // Weather kind K selects picture kPicture[K] and drift kDrift[K]; --weather 2 calls SetKind(1,
    // 1), while kinds 0 and 1 both use picture 0 with no drift.
    static constexpr int kPicture[5] = {0, 0, 1, 2, 3}, kDrift[5] = {0, 0, 1, 0, 0};
    particles.SetKind(kPicture[weather], kDrift[weather]);
    for (int step = 0; step < 120; ++step) particles.Step(random);
    // The renderer receives a pointer to the local particles, which stay alive until Render below.
    renderer.SetParticles(&particles);
  }
  const QImage frame = renderer.Render();
  if (!frame.save(QString::fromStdString(*out), "PNG")) return Fail("cannot write " + *out);
  // The summary gives the frame size, the bar layout and the movement kind chosen from the seed.
  std::printf("frame %dx%d, bars %d wide from x %d, fly-in movement %d at tick %d\n", frame.width(), frame.height(),
              renderer.Layout().width, renderer.Layout().left, kind, tick);
  return 0;
}

}  // namespace duvelin::tool
