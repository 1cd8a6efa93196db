#include "content/scene_lint.h"
#include "common/text_edit.h"

#include <algorithm>
#include <cctype>

#include "content/scene_text.h"

namespace duvelin {
namespace {

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The statement texts of a line: the values of its action keys and the targets of its links.
std::vector<std::string> StatementTexts(const std::string& line) {
  std::vector<std::string> texts;
  for (const char* key : {kSceneBeforeLoadKey, kSceneAfterExitKey, kSceneAfterLoadKey}) {
    const std::string prefix = std::string(key) + "=";
    if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size()) texts.push_back(line.substr(prefix.size()));
  }
  for (size_t at = line.find("href=\""); at != std::string::npos; at = line.find("href=\"", at + 6)) {
    const size_t end = line.find('"', at + 6);
    if (end == std::string::npos) break;
    texts.push_back(line.substr(at + 6, end - at - 6));
  }
  return texts;
}

// A Chinese character whose second byte the command language reads on its own (the apostrophe
// stand-in "^", the block braces, the word character backslash, the "|" of conditions) changes
// what a command text means: found byte by byte, as the interpreter reads it.
void CheckSecondBytes(const std::string& text, size_t lineNumber, std::vector<LintFinding>& findings) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x81) continue;
    const char second = text[i + 1];
    if (second == '^' || second == '{' || second == '}' || second == '\\' || second == '|')
      findings.push_back({lineNumber, "the character " + text.substr(i, 2) +
                                          " ends in a byte the command language reads as \"" + second +
                                          "\": write it another way"});
    ++i;
  }
}

void CheckStatements(const std::string& text, size_t lineNumber, const LintContext& context,
                     std::vector<LintFinding>& findings) {
  CheckSecondBytes(text, lineNumber, findings);
  // The words if/then/else/end outside quotes, and the commands called.
  int ifs = 0, thens = 0, elses = 0, ends = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'') {
      // Blanks around a text argument's quotes make it something else.
      if (!quoted && i > 0 && text[i - 1] == ' ' && i >= 2 && (text[i - 2] == ',' || text[i - 2] == '('))
        findings.push_back({lineNumber, "a blank before the quote of a text argument"});
      if (quoted && i + 2 < text.size() && text[i + 1] == ' ' && (text[i + 2] == ',' || text[i + 2] == ')'))
        findings.push_back({lineNumber, "a blank after the quote of a text argument"});
      quoted = !quoted;
      ++i;
      continue;
    }
    if (quoted || !IsWordCharacter(c) || (i > 0 && IsWordCharacter(text[i - 1]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsWordCharacter(text[end])) ++end;
    const std::string word = text.substr(i, end - i);
    std::string lower = word;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower == "if") ++ifs;
    else if (lower == "then") ++thens;
    else if (lower == "else") ++elses;
    else if (lower == "end") ++ends;
    else if (lower.rfind("game_", 0) == 0 && end < text.size() && text[end] == '(' && context.knownCommand &&
             !context.knownCommand(word))
      findings.push_back({lineNumber, "unknown command " + word});
    i = end;
  }
  if (ifs != thens || ifs != ends || elses > ifs)
    findings.push_back({lineNumber, "if/then/else/end not balanced (" + std::to_string(ifs) + " if, " +
                                        std::to_string(thens) + " then, " + std::to_string(elses) + " else, " +
                                        std::to_string(ends) + " end)"});
}

// Page composition resolves every if/then/else/end inside an inline block "<:...:>", the
// targets of the links it holds included: such a link's condition would run (a battle fought)
// while the page is being composed. Found per line, where our blocks are written.
void CheckInlineBlockLinks(const std::string& line, size_t lineNumber, std::vector<LintFinding>& findings) {
  for (size_t open = line.find("<:"); open != std::string::npos; open = line.find("<:", open + 2)) {
    const size_t close = line.find(":>", open + 2);
    const std::string block = line.substr(open + 2, close == std::string::npos ? std::string::npos : close - open - 2);
    for (const std::string& target : StatementTexts(block)) {
      for (size_t at = 0; (at = target.find("if", at)) != std::string::npos; at += 2) {
        const bool wordStart = at == 0 || !IsWordCharacter(target[at - 1]);
        const bool wordEnd = at + 2 == target.size() || !IsWordCharacter(target[at + 2]);
        if (wordStart && wordEnd) {
          findings.push_back({lineNumber, "a link inside an inline block has an if of its own, which runs when the page "
                                          "is composed: put the link outside the block"});
          return;
        }
      }
    }
    if (close == std::string::npos) return;
  }
}

}  // namespace

std::vector<LintFinding> LintScene(const LineList& lines, const LintContext& context) {
  std::vector<LintFinding> findings;
  if (lines.empty()) return {{0, "the scene is empty"}};
  if (lines.front().rfind("ID=", 0) != 0)
    findings.push_back({1, "the first line is not the ID line"});
  else if (context.number && !SceneIdMatches(lines.front(), *context.number))
    findings.push_back({1, "the ID line does not name scene " + std::to_string(*context.number)});
  int depth = 0;
  size_t lastOpen = 0;
  for (size_t index = 1; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    const size_t number = index + 1;
    if (line.find(";;") != std::string::npos) continue;
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed == "{") {
      if (depth++ == 0) lastOpen = number;
    } else if (trimmed == "}") {
      if (depth == 0) findings.push_back({number, "a closing brace without a block"});
      else --depth;
    }
    CheckInlineBlockLinks(line, number, findings);
    for (const std::string& text : StatementTexts(line)) {
      if (text.size() == 5 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (context.sceneExists && !context.sceneExists(std::stoi(text)))
          findings.push_back({number, "the link names scene " + text + ", which is not here"});
        continue;
      }
      CheckStatements(text, number, context, findings);
    }
  }
  if (depth != 0) findings.push_back({lastOpen, "a block that is never closed"});
  return findings;
}

}  // namespace duvelin
