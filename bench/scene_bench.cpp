// How long the game takes to find, unpack, verify, parse and compose a scene of about 200 KB —
// the whole of LoadScene on a program folder made here. The archive is left in the temporary
// folder printed at the start, for comparing with `unzip -p` on the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "common/gbk_text.h"
#include "common/line_list.h"
#include "common/prompter.h"
#include "content/protected_text.h"
#include "content/scene_loader.h"
#include "script/browser/memory_browser.h"
#include "script/game_session.h"
#include "script/page_composer.h"
#include "settings/game_options.h"

namespace {

namespace fs = std::filesystem;

// Gives Ok to every message and an empty answer to every question and to every file or folder
// choice, so prompts during loading need no person.
class SilentPrompter final : public duvelin::Prompter {
 public:
  Answer ShowMessage(std::string_view, std::string_view, Buttons, Icon) override { return Answer::Ok; }
  std::optional<std::string> AskLine(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> ChooseOpenFile(std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> ChooseSaveFile(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> ChooseFolder(std::string_view) override { return {}; }
};

// Builds scene 10001 in the temporary folder: header lines, an opening brace, GBK paragraphs of
// HTML, closing lines and a sixteen-character line, then a watermark, all packed with the scene
// password into scene/10001.ugm.
fs::path MakeProgramFolder() {
  const fs::path folder = fs::temp_directory_path() / "duvelin-scene-bench";
  fs::create_directories(folder / "scene");
  duvelin::LineList lines{"ID=10001", duvelin::Utf8ToGbk("名称=大场景"), duvelin::Utf8ToGbk("属性=1"),
                          duvelin::Utf8ToGbk("描述="), "{", "<html><head></head>", "<body>"};
  size_t bytes = 0;
  // bytes counts only the paragraph lines, so the loop stops at the first paragraph that takes the
  // total to 200 × 1024 or beyond; the header and closing lines come on top of that.
  for (int i = 0; bytes < 200 * 1024; ++i) {
    lines.push_back(duvelin::Utf8ToGbk("<p>第" + std::to_string(i) +
                                       "段：青石板路两旁挂着红灯笼，<a href=\"game_page(1)\">往前走</a>。</p>"));
    bytes += lines.back().size();
  }
  lines.insert(lines.end(), {"</body>", "</html>", "}", "0000000000000000"});
  duvelin::AddWatermark(lines, duvelin::kSceneWatermarkAddress);
  (void)duvelin::PackMember(folder / "scene" / "10001.ugm", duvelin::kScenePassword, duvelin::JoinLinesCrLf(lines));
  std::fprintf(stderr, "scene archive: %s\n", (folder / "scene" / "10001.ugm").c_str());
  return folder;
}

void LoadScene(benchmark::State& state) {
  // The static builds the folder and archive once for the whole run, however often the benchmark
  // function is entered.
  static const fs::path root = MakeProgramFolder();
  const duvelin::ProgramFolder folder(root);
  duvelin::TGameOptions options;
  duvelin::MemoryBrowser browser;
  SilentPrompter prompter;
  duvelin::SeededRandom random(1);
  duvelin::ForwardingScenePages scenes;
  duvelin::GameSessionServices services{browser, prompter, options, folder};
  services.scenes = &scenes;
  services.random = &random;
  duvelin::GameSession session(services);
  duvelin::PageComposer composer(folder, options, session.State(), session.Notices().Advertisement(), random);
  // The composer and loader work on the session's own state and script, so what the loader
  // composes reads the same game the session holds.
  duvelin::SceneLoader loader(duvelin::SceneLoaderServices{session.State(), session.Script(), composer, options, folder});
  // The game is started once, after all services are wired and before timing; loads in the loop
  // then run on whatever state earlier loads leave.
  session.State().StartNewGame();
  size_t lines = 0;
  for (auto _ : state) {
    const auto page = loader.LoadScene(10001);
    // Only the last page's line count is kept; it is reported as page_lines.
    lines = page.size();
    benchmark::DoNotOptimize(page);
  }
  state.counters["page_lines"] = static_cast<double>(lines);
}
BENCHMARK(LoadScene)->Unit(benchmark::kMicrosecond);

}  // namespace
