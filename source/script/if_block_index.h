// The "if", "else" and "end" keywords of a statement text, found once, so that the end and the
// else belonging to any "then" are looked up without scanning the text again. Nesting counts
// every "if" and "end" wherever it stands (inside parentheses too), as the statement rules do.
// Choosing and evaluating the branches is the interpreter's.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace duvelin {

class IfBlockIndex {
 public:
  explicit IfBlockIndex(std::string_view text);

  struct Match {
    size_t elsePosition;  // npos when the block has no "else" of its own
    size_t endPosition;   // npos when no "end" closes it before the limit
  };
  // The block whose body starts at `from` (just after its "then"), looked for before `limit`.
  Match Find(size_t from, size_t limit) const;

  // "if" as a keyword at `at`: followed by a character that is not part of a word.
  static bool IfAt(std::string_view text, size_t at);

 private:
  enum class Kind { If, Else, End };
  struct Token {
    size_t position;
    Kind kind;
    int level;  // the count of "if" minus "end" before this token
  };
  std::vector<Token> m_tokens;
  // Token indexes by level, in text order: the "end" tokens and the "else" tokens.
  std::unordered_map<int, std::vector<size_t>> m_endsAt, m_elsesAt;
};

}  // namespace duvelin
