// RunStatements on the typical list of ten statements (temps, an if-block, a text argument,
// arithmetic tails, negation, a text result and a page that does nothing), on a fresh game
// session for every list, and on a fresh state in one session; and a list of ten commands of
// the later groups (scene rules, time and chance, switches, party, names, messages), so that a
// bigger command table shows in no call's cost. Items per second are lists per second.
#include <benchmark/benchmark.h>

#include <string>

#include "common/program_folder.h"
#include "common/prompter.h"
#include "script/browser/memory_browser.h"
#include "script/game_session.h"
#include "settings/game_options.h"

namespace {

constexpr char kTypicalList[] =
    "game_write_temp(1,5);if game_check_temp(1,5) then game_write_temp(2,1) else game_write_temp(2,0) end;"
    "game_write_temp_string(3,'hello');game_read_temp(1)*game_read_temp(1)+3;game_check_money(0);"
    "game_write_temp(4,game_read_temp(1)-1);not game_check_temp(9,1);game_inttostr(42);game_page(0);"
    "game_write_factor(3)";

class SilentPrompter final : public duvelin::Prompter {
 public:
  Answer ShowMessage(std::string_view, std::string_view, Buttons, Icon) override { return Answer::Ok; }
  std::optional<std::string> AskLine(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> ChooseOpenFile(std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> ChooseSaveFile(std::string_view, std::string_view, std::string_view) override {
    return {};
  }
  std::optional<std::string> ChooseFolder(std::string_view) override { return {}; }
};

// A fresh session (command table built, new game) for every list.
void BM_TypicalListOnFreshSession(benchmark::State& benchState) {
  const duvelin::ProgramFolder folder("/nonexistent-duvelin-bench-folder");
  duvelin::MemoryBrowser browser;
  SilentPrompter prompter;
  for (auto _ : benchState) {
    duvelin::TGameOptions options;
    duvelin::GameSession session(duvelin::GameSessionServices{browser, prompter, options, folder});
    session.State().StartNewGame();
    session.Script().RunStatements(kTypicalList);
    benchmark::DoNotOptimize(session.State().temps.Lines().size());
  }
  benchState.SetItemsProcessed(benchState.iterations());
}
BENCHMARK(BM_TypicalListOnFreshSession);

// A fresh game state in one session: the temps, factor and event store reset before each list.
void BM_TypicalListOnFreshState(benchmark::State& benchState) {
  const duvelin::ProgramFolder folder("/nonexistent-duvelin-bench-folder");
  duvelin::MemoryBrowser browser;
  SilentPrompter prompter;
  duvelin::TGameOptions options;
  duvelin::GameSession session(duvelin::GameSessionServices{browser, prompter, options, folder});
  for (auto _ : benchState) {
    duvelin::GameState& state = session.State();
    state.ClearTemps();
    state.TempsMark = 0;
    state.StartNewGame();
    session.Script().RunStatements(kTypicalList);
    benchmark::DoNotOptimize(state.temps.Lines().size());
  }
  benchState.SetItemsProcessed(benchState.iterations());
}
BENCHMARK(BM_TypicalListOnFreshState);

constexpr char kLaterGroupsList[] =
    "game_can_fly(0);game_random_chance_2(5)+1;game_get_TickCount(1)+1;game_allow_gohome(1);game_set_var(1,1);"
    "game_talk_char_set('x');game_attribute_change(0,19,5);game_add_user_dwjh(2,0,0);"
    "game_newname_from_oldname('abc');game_int_datetime(0)";

void BM_LaterGroupsListOnFreshState(benchmark::State& benchState) {
  const duvelin::ProgramFolder folder("/nonexistent-duvelin-bench-folder");
  duvelin::MemoryBrowser browser;
  SilentPrompter prompter;
  duvelin::TGameOptions options;
  duvelin::GameSession session(duvelin::GameSessionServices{browser, prompter, options, folder});
  int64_t statements = 0;
  session.Script().SetStatementObserver([&statements](std::string_view, const duvelin::ScriptValue&) { ++statements; });
  for (auto _ : benchState) {
    duvelin::GameState& state = session.State();
    state.ClearTemps();
    state.TempsMark = 0;
    state.StartNewGame();
    session.Script().RunStatements(kLaterGroupsList);
  }
  if (statements != 10 * static_cast<int64_t>(benchState.iterations())) benchState.SkipWithError("the list stopped early");
  benchState.SetItemsProcessed(benchState.iterations());
}
BENCHMARK(BM_LaterGroupsListOnFreshState);

// if-blocks resolved in a text of n of them, one after another or nested n deep; the time per
// block stays flat from 10^5 to 10^6 when the resolution is linear. Items are blocks.
std::string SequentialBlocks(int64_t n) {
  std::string text;
  for (int64_t i = 0; i < n; ++i) text += i % 2 ? "if 1 then a(1) end;" : "if 0 then a(1) else b(2) end;";
  return text;
}
std::string NestedBlocks(int64_t n) {
  std::string text;
  for (int64_t i = 0; i < n; ++i) text += "if 1 then ";
  text += "a(1)";
  for (int64_t i = 0; i < n; ++i) text += " end";
  return text;
}

template <std::string (*Make)(int64_t)>
void BM_ResolveIfBlocks(benchmark::State& benchState) {
  const duvelin::ProgramFolder folder("/nonexistent-duvelin-bench-folder");
  duvelin::MemoryBrowser browser;
  SilentPrompter prompter;
  duvelin::TGameOptions options;
  duvelin::GameSession session(duvelin::GameSessionServices{browser, prompter, options, folder});
  const std::string text = Make(benchState.range(0));
  for (auto _ : benchState) {
    std::string resolved = text;
    session.Script().ResolveIfBlocks(resolved);
    benchmark::DoNotOptimize(resolved.size());
  }
  benchState.SetItemsProcessed(benchState.iterations() * benchState.range(0));
}
BENCHMARK_TEMPLATE(BM_ResolveIfBlocks, SequentialBlocks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ResolveIfBlocks, NestedBlocks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
