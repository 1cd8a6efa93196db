// The checks an author runs over a scene before it ships: the ID line, balanced blocks, a
// description block, actions given with their attribute bits, if/then/else/end balanced in every
// action and link, every command name known to the game (in links, actions, "string"/"run"
// markers and inline blocks), commands written without "(" or with nothing in it, a "!" before a
// command in a condition, a ";" inside quoted text, a blank between a comma and a text
// argument's quote, links in single quotes, Chinese characters whose second byte the command
// language would read on its own, links inside inline blocks that carry an if of their own, and
// five-digit links naming a scene that exists. Each finding names its line. Reading packed
// scenes and printing is the tool's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"

namespace duvelin {

struct LintFinding {
  size_t line = 0;  // 1-based; 0 for the whole file
  std::string message;
};

struct LintContext {
  std::optional<int32_t> number;                              // the scene's number, from its file name
  std::function<bool(std::string_view)> knownCommand;          // a command name of the game
  std::function<bool(int32_t)> sceneExists;                    // a scene beside this one
};

// The findings for the scene's lines (GBK, without the watermark line).
std::vector<LintFinding> LintScene(const LineList& lines, const LintContext& context);

}  // namespace duvelin
