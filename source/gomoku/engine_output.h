// What a Gomocup engine writes, read line by line: the move lines ("7,8") picked out of
// everything else an engine may print before them (its acknowledgement, MESSAGE, DEBUG, ERROR
// lines), whatever pieces the pipe delivers them in. A line is complete at its line feed; a
// line that never ends is dropped when it grows too long.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duvelin {

struct EngineMove {
  int column = 0;
  int row = 0;
};

// A move line: two decimal numbers separated by a comma, blanks allowed around them. Numbers
// too long for a board are still moves (off the board, for the game to refuse).
std::optional<EngineMove> ParseEngineMove(std::string_view line);

class EngineOutputReader {
 public:
  static constexpr size_t kLongestLine = 4096;

  struct Line {
    std::string text;  // without its line end
    std::optional<EngineMove> move;
  };
  // The complete lines in `bytes` together with what came before.
  std::vector<Line> Feed(std::string_view bytes);
  void Reset() { m_pending.clear(); }

 private:
  std::string m_pending;
};

}  // namespace duvelin
