/*
 * Turns a Gomocup engine's output bytes into lines and picks out the move lines. Feed keeps any
 * partial line in m_pending between calls and closes a line at each line feed, without its
 * trailing carriage returns. It hands each line to ParseEngineMove, which reads the two numbers
 * with Number and SkipBlanks.
 */
#include "gomoku/engine_output.h"

namespace duvelin {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A decimal number at `text`'s start, capped so that it cannot overflow.
std::optional<int> Number(std::string_view& text) {
  size_t used = 0;
  int value = 0;
  while (used < text.size() && text[used] >= '0' && text[used] <= '9') {
    // Digits after the value reaches 100000 are consumed but not added, so the result stays at
    // most 999999: "1234567" gives 123456.
    if (value < 100000) value = value * 10 + (text[used] - '0');
    ++used;
  }
  if (used == 0) return std::nullopt;
  text.remove_prefix(used);
  return value;
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

}  // namespace

std::optional<EngineMove> ParseEngineMove(std::string_view line) {
  SkipBlanks(line);
  const auto column = Number(line);
  if (!column) return std::nullopt;
  SkipBlanks(line);
  if (line.empty() || line.front() != ',') return std::nullopt;
  line.remove_prefix(1);
  SkipBlanks(line);
  const auto row = Number(line);
  if (!row) return std::nullopt;
  SkipBlanks(line);
  if (!line.empty()) return std::nullopt;
  return EngineMove{*column, *row};
}

std::vector<EngineOutputReader::Line> EngineOutputReader::Feed(std::string_view bytes) {
  std::vector<Line> lines;
  for (char c : bytes) {
    if (c == '\n') {
      // A moved-from string is left unspecified, so the clear below is what empties m_pending for
      // the next line.
      std::string text = std::move(m_pending);
      m_pending.clear();
      while (!text.empty() && text.back() == '\r') text.pop_back();
      auto move = ParseEngineMove(text);
      lines.push_back(Line{std::move(text), move});
    } else if (m_pending.size() < kLongestLine) {
      m_pending += c;
    }
  }
  return lines;
}

}  // namespace duvelin
