// The checks that span the scenes of an adventure, run by the authors' tool over a whole scene
// folder: every scene a scene can lead to exists (five-digit links, game_show_scene, game_page
// with a scene number, game_over to 14444, a new game to 10001), every scene can be reached from
// 10001, every goods number a scene changes is in the catalogue, and every task a scene
// completes is handed out by some scene. Reading the files and the catalogue is the tool's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/line_list.h"

namespace duvelin {

// What one scene says about the others, gathered from its lines (GBK).
struct SceneFacts {
  std::set<int32_t> leadsTo;        // scenes it can show
  bool goesHome = false;            // game_goto_home: back to a home scene
  bool isHome = false;              // its attributes have bit 64
  std::set<int32_t> goods;          // goods numbers it changes or reads
  std::set<int32_t> tasksGiven;     // game_add_task
  std::set<int32_t> tasksCompleted; // game_comp_task
};

SceneFacts CollectSceneFacts(const LineList& lines);

struct AdventureFinding {
  int32_t scene = 0;  // the scene the finding is about
  std::string message;
};

// The findings over all scenes, by scene number; `goodsExists` answers for a goods number.
std::vector<AdventureFinding> LintAdventure(const std::map<int32_t, SceneFacts>& scenes,
                                            const std::function<bool(int32_t)>& goodsExists);

}  // namespace duvelin
