/*
 * Handle works as a small state machine over three flags. m_started keeps BEGIN, TURN and BOARD
 * refused until START or RESTART. m_inBoard sends the lines between BOARD and DONE to stone
 * placement. m_ended tells the main loop to stop. Each reply is a list of lines, empty when the
 * command needs none. Move asks the AI for a cell, places it as the engine's own stone and reports
 * it as "x,y".
 */
#include "gomoku/engine/gomocup_engine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace duvelin::engine {
namespace {

// isspace also takes off the CR that std::getline leaves on CR LF input.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The whole trimmed text must be the number: "15x" or an empty text give nothing, and from_chars
// takes no leading '+'.
std::optional<int> Integer(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "x,y" or "x,y,field": the numbers separated by commas.
std::vector<int> Numbers(std::string_view text) {
  // One bad piece empties the whole result: "3, 4" gives {3, 4}, but "3,4," gives {} because its
  // last piece is empty.
  std::vector<int> numbers;
  while (true) {
    const size_t comma = text.find(',');
    const auto value = Integer(text.substr(0, comma));
    if (!value) return {};
    numbers.push_back(*value);
    if (comma == std::string_view::npos) return numbers;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

std::vector<std::string> GomocupEngine::Move() {
  // The chosen cell is placed at once, so the board already holds it when the next TURN arrives.
  const auto move = m_ai.ChooseMove();
  if (!move) return {"ERROR the board is full"};
  m_ai.Place(*move, GomokuAi::kOwn);
  return {std::to_string(move->x) + "," + std::to_string(move->y)};
}

std::vector<std::string> GomocupEngine::Handle(std::string_view line) {
  line = Trim(line);
  if (line.empty()) return {};
  // Between BOARD and DONE, every line must be "x,y,field": field 1 is placed as the engine's
  // stone, 2 or 3 as the opponent's.
  if (m_inBoard) {
    if (Upper(line) == "DONE") {
      m_inBoard = false;
      return Move();
    }
    const std::vector<int> fields = Numbers(line);
    if (fields.size() != 3 || (fields[2] != 1 && fields[2] != 2 && fields[2] != 3))
      return {"ERROR bad board line"};
    m_ai.Place({fields[0], fields[1]}, fields[2] == 1 ? GomokuAi::kOwn : GomokuAi::kOpponent);
    return {};
  }
  // The command is the first word in upper case; rest is the trimmed remainder, empty when there
  // is no blank.
  const size_t space = line.find(' ');
  const std::string command = Upper(line.substr(0, space));
  const std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space + 1));

  if (command == "START") {
    const auto size = Integer(rest);
    if (!size || *size < 5 || *size > 32) return {"ERROR unsupported board size"};
    m_ai.Reset(*size);
    m_started = true;
    return {"OK"};
  }
  if (command == "RESTART") {
    // RESTART keeps the size of the last START, or 15 from the constructor.
    m_ai.Reset(m_ai.Size());
    m_started = true;
    return {"OK"};
  }
  if (command == "ABOUT") return {kEngineAbout};
  if (command == "END") {
    m_ended = true;
    return {};
  }
  // Only timeout_turn is taken, as the AI's budget in milliseconds; other keys and unreadable
  // values get no answer.
  if (command == "INFO") {
    const size_t gap = rest.find(' ');
    const std::string key = Upper(rest.substr(0, gap));
    if (key == "TIMEOUT_TURN" && gap != std::string_view::npos)
      if (const auto budget = Integer(rest.substr(gap + 1))) m_ai.SetBudget(*budget);
    return {};
  }
  if (command == "BEGIN" || command == "TURN" || command == "BOARD") {
    if (!m_started) return {"ERROR no START yet"};
    if (command == "BOARD") {
      // The board is cleared first, so the position comes only from the lines that follow.
      m_ai.Reset(m_ai.Size());
      m_inBoard = true;
      return {};
    }
    if (command == "TURN") {
      const std::vector<int> fields = Numbers(rest);
      if (fields.size() != 2) return {"ERROR bad coordinates"};
      // The opponent's stone goes on before the engine moves; an off-board or taken cell is
      // refused without a move. BEGIN falls through to a move directly.
      if (!m_ai.Place({fields[0], fields[1]}, GomokuAi::kOpponent)) return {"ERROR that cell is off the board or taken"};
    }
    return Move();
  }
  return {"UNKNOWN " + command};
}

}  // namespace duvelin::engine
