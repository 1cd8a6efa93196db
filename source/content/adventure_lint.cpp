/*
 * Checks an adventure's scenes against one another in two stages. CollectSceneFacts reads one
 * scene's lines by plain text search, picking out links, scene calls, goods and task calls.
 * LintAdventure then takes the facts of all scenes, keyed by scene number, and reports missing
 * targets, missing home scenes, unknown goods, tasks that are never handed out, and scenes that
 * cannot be reached from the first scene.
 */
#include "content/adventure_lint.h"

#include <cctype>
#include <deque>
#include <optional>
#include <string_view>

#include "common/text_edit.h"
#include "content/scene_text.h"

namespace duvelin {
namespace {

constexpr int32_t kFirstScene = 10001;
constexpr int32_t kGameOverScene = 14444;
constexpr int32_t kHomeBit = 64;

std::optional<int32_t> Number(std::string_view text) {
  // At most nine characters of digits and '-' are accepted, so any value read fits in an int32.
  text = TrimBlanks(text);
  if (text.empty() || text.size() > 9 || text.find_first_not_of("-0123456789") != std::string_view::npos)
    return std::nullopt;
  return static_cast<int32_t>(std::stol(std::string(text)));
}

// The first argument of every call of `command` (case as written) in the text, when it is a number.
void FirstArguments(const std::string& text, std::string_view command, std::set<int32_t>& into) {
  const std::string opening = std::string(command) + "(";
  for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + opening.size())) {
    // A match directly after a letter, digit or underscore is part of a longer name and is
    // skipped, so "my_game_page(" is not read as game_page.
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
    const size_t from = at + opening.size();
    // The argument runs up to the first comma or closing parenthesis, so "game_page(10002, 1)"
    // gives 10002; a call left open at the end of the text gives nothing.
    const size_t end = text.find_first_of(",)", from);
    if (end == std::string::npos) continue;
    if (auto number = Number(std::string_view(text).substr(from, end - from))) into.insert(*number);
  }
}

bool IsFiveDigits(std::string_view text) {
  return text.size() == 5 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

SceneFacts CollectSceneFacts(const LineList& lines) {
  SceneFacts facts;
  const std::string attributes = std::string(kSceneAttributesKey) + "=";
  for (const std::string& line : lines) {
    // Any line containing ";;" is skipped as a whole, wherever the ";;" appears.
    if (line.find(";;") != std::string::npos) continue;
    if (line.rfind(attributes, 0) == 0) {
      // Example: an attributes value of 65 has bit 64 set, so the scene is a home scene.
      if (auto value = Number(std::string_view(line).substr(attributes.size())); value && (*value & kHomeBit))
        facts.isHome = true;
    }
    for (size_t at = line.find("href=\""); at != std::string::npos; at = line.find("href=\"", at + 6)) {
      const size_t end = line.find('"', at + 6);
      if (end == std::string::npos) break;
      const std::string_view target = std::string_view(line).substr(at + 6, end - at - 6);
      // Only quoted targets of exactly five digits count as scene links; all other hrefs are
      // ignored.
      if (IsFiveDigits(target)) facts.leadsTo.insert(static_cast<int32_t>(std::stol(std::string(target))));
    }
    FirstArguments(line, "game_show_scene", facts.leadsTo);
    FirstArguments(line, "game_direct_scene", facts.leadsTo);
    std::set<int32_t> pages;
    FirstArguments(line, "game_page", pages);
    // game_page arguments above 9999 are scene numbers; smaller ones are not treated as scenes.
    for (int32_t page : pages)
      if (page > 9999) facts.leadsTo.insert(page);
    // These calls lead to fixed scenes: game_over to the game-over scene, and a new game to the
    // first scene.
    if (line.find("game_over(") != std::string::npos) facts.leadsTo.insert(kGameOverScene);
    if (line.find("game_start_now(0)") != std::string::npos) facts.leadsTo.insert(kFirstScene);
    if (line.find("game_goto_home(") != std::string::npos) facts.goesHome = true;
    // Goods that are only read, as well as goods that are changed, must exist in the catalogue.
    FirstArguments(line, "game_goods_change", facts.goods);
    FirstArguments(line, "game_get_goods_count", facts.goods);
    FirstArguments(line, "game_add_task", facts.tasksGiven);
    FirstArguments(line, "game_comp_task", facts.tasksCompleted);
  }
  return facts;
}

std::vector<AdventureFinding> LintAdventure(const std::map<int32_t, SceneFacts>& scenes,
                                            const std::function<bool(int32_t)>& goodsExists) {
  std::vector<AdventureFinding> findings;
  std::set<int32_t> homes, given;
  // Home scenes and handed-out tasks are gathered over all scenes first, because a task may be
  // handed out by a scene that comes later in the map than the one completing it.
  for (const auto& [number, facts] : scenes) {
    if (facts.isHome) homes.insert(number);
    given.insert(facts.tasksGiven.begin(), facts.tasksGiven.end());
  }
  for (const auto& [number, facts] : scenes) {
    for (int32_t target : facts.leadsTo)
      if (!scenes.count(target)) findings.push_back({number, "leads to scene " + std::to_string(target) + ", which is not here"});
    if (facts.goesHome && homes.empty()) findings.push_back({number, "goes home, but no scene is a home scene"});
    for (int32_t goods : facts.goods)
      if (!goodsExists(goods)) findings.push_back({number, "goods " + std::to_string(goods) + " is not in the catalogue"});
    for (int32_t task : facts.tasksCompleted)
      if (!given.count(task)) findings.push_back({number, "completes task " + std::to_string(task) + ", which no scene hands out"});
  }
  // Reachable from the first scene; the special scene 10000 is never shown by a link.
  std::set<int32_t> reached;
  std::deque<int32_t> queue;
  // Breadth-first walk from the first scene; when that scene is missing nothing is reached, so
  // every scene except 10000 is reported.
  if (scenes.count(kFirstScene)) queue.push_back(kFirstScene);
  while (!queue.empty()) {
    const int32_t number = queue.front();
    queue.pop_front();
    // The reached set keeps a scene from being expanded twice, so loops between scenes end.
    if (!reached.insert(number).second) continue;
    const auto found = scenes.find(number);
    // A target that is not a scene is marked reached but has no facts to follow; its missing-scene
    // finding comes from the earlier pass.
    if (found == scenes.end()) continue;
    for (int32_t target : found->second.leadsTo) queue.push_back(target);
    // Going home can lead to any home scene, so all of them are queued.
    if (found->second.goesHome) queue.insert(queue.end(), homes.begin(), homes.end());
  }
  // Unreachable findings come after all the others, in scene-number order.
  for (const auto& [number, facts] : scenes)
    if (!reached.count(number) && number != 10000)
      findings.push_back({number, "cannot be reached from scene " + std::to_string(kFirstScene)});
  return findings;
}

}  // namespace duvelin
