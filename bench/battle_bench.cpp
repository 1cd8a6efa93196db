// The battle scene's frame: background, word bar, three choice bars, both status lines and 300
// weather particles drawn by the battle window's renderer into a 640 × 480 image, with the
// particles moving each frame. Time per frame (a tenth of a 60 fps frame is the budget).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "battle/battle_scene.h"
#include "battle/qt/battle_renderer.h"
#include "common/gbk_text.h"
#include "common/program_folder.h"
#include "common/qt/font_substitutions.h"
#include "common/random.h"
#include "settings/effect_presets.h"
#include "settings/game_options.h"

namespace {

void BM_BattleFrame(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "battle_bench";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  duvelin::InstallFontSubstitutions();
  const duvelin::ProgramFolder folder(DUVELIN_PROGRAM_FOLDER);
  duvelin::TGameOptions options;
  options.display.game_en_size = 20;
  options.display.game_cn_size = 12;
  const duvelin::EffectPresets effects;
  duvelin::BattleRenderer renderer(folder, options.display, effects);
  if (!renderer.Start()) {
    state.SkipWithError("the program folder has no particle picture");
    return;
  }
  renderer.DrawWordBar("unhelpful");
  renderer.DrawChoiceBar(duvelin::Utf8ToGbk("adj. 无益的"), 1, duvelin::ChoiceColour::Normal);
  renderer.DrawChoiceBar(duvelin::Utf8ToGbk("n. 帮助"), 2, duvelin::ChoiceColour::Red);
  renderer.DrawChoiceBar(duvelin::Utf8ToGbk("v. 展开"), 3, duvelin::ChoiceColour::Green);
  renderer.SetStatusText(duvelin::StatusLine::Upper, duvelin::Utf8ToGbk("正确！ 完成 1 总计 3"));
  renderer.SetStatusText(duvelin::StatusLine::Lower, duvelin::Utf8ToGbk("增加经验值5"));
  duvelin::SeededRandom random(1);
  duvelin::WeatherParticles particles;
  // A crowd of 300 at every height, topped up on each frame as the oldest go.
  int added = 0;
  auto topUp = [&] {
    for (; particles.Particles().size() < 300; ++added)
      particles.Add({static_cast<double>(added * 7 % 600), static_cast<double>(added * 37 % 470), 0.1, 1.0, 0.002,
                     0.01, added % 170, added % 4});
  };
  renderer.SetParticles(&particles);
  QImage frame;
  for (auto _ : state) {
    topUp();
    renderer.Render(frame);
    particles.Step(random);
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["particles"] = static_cast<double>(particles.Particles().size());
}
BENCHMARK(BM_BattleFrame)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace
