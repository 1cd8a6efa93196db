// Fuzz harness of the scene text: any bytes as the lines of a scene, parsed into its keys,
// sections and blocks, its attributes read, its ID line tested and the author's lint run over
// it. Every description line must be a line of the scene, and no check may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/line_list.h"
#include "content/scene_lint.h"
#include "content/scene_text.h"
#include "fuzz_support.h"

using duvelin::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const duvelin::LineList lines = duvelin::SplitLines(bytes);
  const duvelin::SceneDocument scene = duvelin::ParseSceneText(lines);
  for (const auto& line : scene.description) {
    Require(line.lineIndex > 0 && line.lineIndex < lines.size(), "a description line is a line of the scene");
    Require(lines[line.lineIndex] == line.text, "a description line as it stands");
  }
  Require(scene.description.empty() || scene.anyContent, "description lines are content");
  (void)scene.Attributes();
  (void)scene.Key("ID");
  if (!lines.empty()) (void)duvelin::SceneIdMatches(lines.front(), 10001);
  duvelin::LintContext context;
  context.number = 10001;
  context.knownCommand = [](std::string_view name) { return name.size() % 2 == 0; };
  context.sceneExists = [](int32_t number) { return number % 2 == 1; };
  for (const auto& finding : duvelin::LintScene(lines, context)) Require(finding.line <= lines.size(), "a finding names a line");
  return 0;
}
