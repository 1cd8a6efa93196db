/*
 * Reads a scene's GBK lines as the game reads them. ParseSceneText walks the lines after the ID
 * line and tracks the current section from marker text. It also tracks the brace depth and records
 * the content lines of description blocks. Key and Attributes search the raw lines without regard
 * to sections.
 */
#include "content/scene_text.h"
#include "common/text_edit.h"

#include <cctype>
#include <charconv>

namespace duvelin {
namespace {

// A marker is found anywhere in a line. When a line holds several, the later test wins:
// description over action, dialogue over both.
constexpr char kActionSection[] = "\xB6\xAF\xD7\xF7=";                  // 动作=
constexpr char kDescriptionSection[] = "\xC3\xE8\xCA\xF6=";             // 描述=
constexpr char kDialogueSection[] = "\xB6\xD4\xBB\xB0\xD7\xCA\xD4\xB4=";  // 对话资源=
enum SectionKind { kNoSection = 0, kActions = 1, kDescription = 2, kDialogue = 3 };

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Every line is searched, including the ID line and comment lines. The name is everything before
// the first '=', and the value is returned untrimmed.
std::optional<std::string> SceneDocument::Key(std::string_view name) const {
  for (const std::string& line : lines) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos && EqualNoCase(std::string_view(line).substr(0, equals), name))
      return line.substr(equals + 1);
  }
  return std::nullopt;
}

// Examples: " 12 " gives 12, "12a" gives 1, and a blank value gives 1.
int32_t SceneDocument::Attributes() const {
  const auto value = Key(kSceneAttributesKey);
  if (!value) return 1;
  const std::string_view text = TrimBlanks(*value);
  int32_t bits = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bits);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 1;
  return bits;
}

// A first line of 3 bytes or fewer compares empty text with the number, which never matches.
bool SceneIdMatches(std::string_view firstLine, int32_t number) {
  const std::string_view rest = firstLine.size() > 3 ? TrimBlanks(firstLine.substr(3)) : std::string_view();
  return EqualNoCase(rest, std::to_string(number));
}

SceneDocument ParseSceneText(LineList lines) {
  SceneDocument document;
  document.lines = std::move(lines);
  SectionKind section = kNoSection;
  int depth = 0;
  for (size_t index = 1; index < document.lines.size(); ++index) {
    const std::string& line = document.lines[index];
    // A ";;" anywhere makes the line a comment, checked before the section markers, so a marker on
    // a comment line is ignored.
    if (line.find(";;") != std::string::npos) continue;
    if (line.find(kActionSection) != std::string::npos) section = kActions;
    if (line.find(kDescriptionSection) != std::string::npos) section = kDescription;
    if (line.find(kDialogueSection) != std::string::npos) section = kDialogue;
    const std::string_view trimmed = TrimBlanks(line);
    // Only the outermost braces are dropped. For "{", "{", "x", "}", "}", the inner pair and x are
    // all content lines, and a stray "}" at depth 0 is skipped.
    if (trimmed == "{") {
      if (depth++ == 0) continue;  // opens a block
    } else if (trimmed == "}") {
      if (depth == 0) continue;
      if (--depth == 0) continue;  // closes it
    }
    if (depth == 0) continue;
    document.anyContent = true;
    if (section == kDescription) document.description.push_back({index, line});
  }
  return document;
}

}  // namespace duvelin
