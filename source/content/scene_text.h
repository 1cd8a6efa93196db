// The text of a scene file read as the game reads it: the ID line test, the key lines (the first
// line whose name part matches, without regard to case), comment lines, the section lines and
// the brace blocks with their nesting, and the content lines of the description blocks that make
// up the page. What the keys and lines do to the game is SceneLoader's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_list.h"

namespace duvelin {

// The scene's keys (GBK).
inline constexpr char kSceneNameKey[] = "\xC3\xFB\xB3\xC6";              // 名称
inline constexpr char kSceneAuthorKey[] = "\xD7\xF7\xD5\xDF";            // 作者
inline constexpr char kSceneAttributesKey[] = "\xCA\xF4\xD0\xD4";        // 属性
inline constexpr char kSceneBeforeLoadKey[] = "\xD4\xD8\xC8\xEB\xC7\xB0";  // 载入前
inline constexpr char kSceneAfterExitKey[] = "\xCD\xCB\xB3\xF6\xBA\xF3";   // 退出后
inline constexpr char kSceneAfterLoadKey[] = "\xD4\xD8\xC8\xEB\xBA\xF3";   // 载入后
inline constexpr char kSceneTempKey[] = "TempKey";

struct SceneContentLine {
  size_t lineIndex = 0;  // in the scene's lines, from 0
  std::string text;
};

struct SceneDocument {
  LineList lines;
  // The content lines of the description blocks, in order.
  std::vector<SceneContentLine> description;
  // Any content line of any block was found.
  bool anyContent = false;

  // The value of the first key line named `name` (case-insensitive), nothing without one.
  std::optional<std::string> Key(std::string_view name) const;
  // "属性": the attribute bits, 1 when missing, empty or not a number.
  int32_t Attributes() const;
};

// The first line's test: its first three characters skipped, the rest trimmed equals the number.
bool SceneIdMatches(std::string_view firstLine, int32_t number);

// Reads lines 1 onwards (the first line is the ID line) into sections and blocks.
SceneDocument ParseSceneText(LineList lines);

}  // namespace duvelin
