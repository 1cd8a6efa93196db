// How long our gomoku engine thinks over a mid-game board at each level's budget, and how long
// a bubble shot takes to fly and resolve.
#include <benchmark/benchmark.h>

#include "battle/bubble_game.h"
#include "common/random.h"
#include "gomoku/engine/gomoku_ai.h"

namespace {

using duvelin::engine::GomokuAi;

// Puts six stones for each side around the centre, own stones first and then the opponent's, so
// every timed search starts from one crowded position instead of an empty board.
void SetMidGame(GomokuAi& ai) {
  const int own[][2] = {{7, 7}, {8, 8}, {6, 8}, {9, 6}, {5, 5}, {8, 5}};
  const int opponent[][2] = {{7, 8}, {8, 7}, {6, 6}, {9, 9}, {7, 6}, {6, 7}};
  for (const auto& p : own) ai.Place({p[0], p[1]}, GomokuAi::kOwn);
  for (const auto& p : opponent) ai.Place({p[0], p[1]}, GomokuAi::kOpponent);
}

// The board is set once, outside the loop, so each iteration asks ChooseMove about the same
// position; the benchmark argument becomes the search budget.
void EngineMove(benchmark::State& state) {
  GomokuAi ai;
  SetMidGame(ai);
  ai.SetBudget(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ai.ChooseMove());
}
BENCHMARK(EngineMove)->Arg(1000)->Arg(4000)->Arg(8000)->Arg(18000)->Unit(benchmark::kMillisecond);

// Drops every sound and status line, so the shot's timing holds no audio or text work.
class Silent final : public duvelin::BubbleEffects {
 public:
  void Sound(int) override {}
  void UpperStatus(const std::string&) override {}
  void LowerStatus(const std::string&) override {}
};

void BubbleShot(benchmark::State& state) {
  duvelin::SeededRandom random(3);
  Silent effects;
  for (auto _ : state) {
    duvelin::BubbleGame game;
    game.SetUp(120, random, effects);
    game.RightAnswer();
    game.SetAngle(-14);
    game.Shoot(random, effects);
    auto step = duvelin::BubbleGame::Step::Flying;
    // Keeps stepping while the shot is flying or resolving; the first other step ends the shot.
    while (step == duvelin::BubbleGame::Step::Flying || step == duvelin::BubbleGame::Step::Resolving)
      step = game.FlightStep(random, effects);
    benchmark::DoNotOptimize(step);
  }
}
BENCHMARK(BubbleShot);

}  // namespace
