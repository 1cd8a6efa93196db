#include "content/scene_lint.h"
#include "common/gbk_text.h"
#include "common/text_edit.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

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
      // A blank between a comma and the quote makes the argument something else (after "(" the
      // argument is trimmed, and so is a blank after the closing quote).
      if (!quoted && i >= 2 && text[i - 1] == ' ' && text[i - 2] == ',')
        findings.push_back({lineNumber, "a blank before the quote of a text argument"});
      quoted = !quoted;
      ++i;
      continue;
    }
    if (quoted && c == ';') {
      findings.push_back({lineNumber, Utf8ToGbk("a \";\" inside a quoted text ends the statement there: write \"；\"")});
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
    else if (lower.rfind("game_", 0) == 0) {
      size_t next = end;
      while (next < text.size() && text[next] == ' ') ++next;
      if (next >= text.size() || text[next] != '(') {
        findings.push_back({lineNumber, "the command " + word + " without its \"(\": it is never called"});
      } else {
        size_t inside = next + 1;
        while (inside < text.size() && text[inside] == ' ') ++inside;
        if (inside < text.size() && text[inside] == ')')
          findings.push_back({lineNumber, "the command " + word + " with nothing between its parentheses: it is never called"});
        if (context.knownCommand && !context.knownCommand(word)) findings.push_back({lineNumber, "unknown command " + word});
      }
      // In a condition a "!" right before a command is not its negation: the command's value
      // is taken as it is.
      size_t before = i;
      while (before > 0 && text[before - 1] == ' ') --before;
      if (ifs > thens && before > 0 && text[before - 1] == '!')
        findings.push_back({lineNumber, "a \"!\" right before " + word + " in a condition does not negate it: write \"not " +
                                            word + "(...)\""});
    }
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
// The commands a page line runs when it is composed: "string game_…", "run game_…" and the
// commands of its inline blocks outside their links.
void CheckPageCommands(const std::string& line, size_t lineNumber, const LintContext& context,
                       std::vector<LintFinding>& findings) {
  if (!context.knownCommand) return;
  auto check = [&](size_t at) {
    size_t end = at;
    while (end < line.size() && IsWordCharacter(line[end])) ++end;
    const std::string word = line.substr(at, end - at);
    if (!context.knownCommand(word)) findings.push_back({lineNumber, "unknown command " + word});
  };
  for (const char* marker : {"string game_", "run game_"}) {
    const size_t skip = std::string_view(marker).size() - 5;
    for (size_t at = line.find(marker); at != std::string::npos; at = line.find(marker, at + 1)) check(at + skip);
  }
  for (size_t open = line.find("<:"); open != std::string::npos; open = line.find("<:", open + 2)) {
    const size_t close = line.find(":>", open + 2);
    const size_t stop = close == std::string::npos ? line.size() : close;
    bool inTag = false;
    for (size_t i = open + 2; i < stop; ++i) {
      if (line[i] == '<') inTag = true;
      else if (line[i] == '>') inTag = false;
      else if (!inTag && line.compare(i, 5, "game_") == 0 && (i == 0 || !IsWordCharacter(line[i - 1]))) check(i);
    }
    if (close == std::string::npos) break;
  }
}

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
  bool description = false;
  int32_t attributes = 1;
  std::map<std::string, size_t> keyLines;  // action keys given a value, with their lines
  for (size_t index = 1; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    const size_t number = index + 1;
    if (line.find(";;") != std::string::npos) continue;
    if (depth == 0) {
      if (line.find("\xC3\xE8\xCA\xF6=") != std::string::npos) description = true;  // 描述=
      const std::string attributeKey = std::string(kSceneAttributesKey) + "=";
      if (line.rfind(attributeKey, 0) == 0) {
        const std::string value(TrimBlanks(std::string_view(line).substr(attributeKey.size())));
        attributes = value.empty() ? 1 : std::atoi(value.c_str());
      }
      for (const char* key : {kSceneBeforeLoadKey, kSceneAfterLoadKey, kSceneAfterExitKey}) {
        const std::string prefix = std::string(key) + "=";
        if (line.rfind(prefix, 0) == 0 && !TrimBlanks(std::string_view(line).substr(prefix.size())).empty())
          keyLines[key] = number;
      }
    }
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed == "{") {
      if (depth++ == 0) lastOpen = number;
    } else if (trimmed == "}") {
      if (depth == 0) findings.push_back({number, "a closing brace without a block"});
      else --depth;
    }
    CheckInlineBlockLinks(line, number, findings);
    if (depth > 0) CheckPageCommands(line, number, context, findings);
    if (line.find("href='") != std::string::npos)
      findings.push_back({number, "a link written href='...': the game reads links in double quotes only"});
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
  if (!description) findings.push_back({0, Utf8ToGbk("the scene has no description block (描述=): its page is empty")});
  // An action runs only when its bit of the attributes is set.
  struct Action {
    const char* key;
    int32_t bit;
    const char* name;
  };
  for (const Action& action : {Action{kSceneBeforeLoadKey, 16, "载入前"}, Action{kSceneAfterLoadKey, 32, "载入后"},
                               Action{kSceneAfterExitKey, 128, "退出后"}}) {
    const auto found = keyLines.find(action.key);
    if (found != keyLines.end() && (attributes & action.bit) == 0)
      findings.push_back({found->second, Utf8ToGbk(std::string(action.name) + " is given but 属性 lacks " +
                                                       std::to_string(action.bit) + ": it never runs")});
  }
  return findings;
}

}  // namespace duvelin
