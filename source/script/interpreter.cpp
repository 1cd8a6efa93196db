/*
 * Interprets the command language. RunStatements first lets ResolveIfBlocks reduce if-blocks to
 * the branches they take, then splits the list at ";" and hands each statement to EvalCall.
 * EvalCall parses the name, splits the arguments (nested calls recurse, quoted texts go through
 * ExpandStringArgument), invokes the command through the table and applies an arithmetic tail.
 * EvalCondition rewrites a condition into one-byte operators that Reduce folds into a single
 * digit, and ExpandPageText handles inline blocks and command markers in page text. The recursing
 * entries each hold a NestingGuard on the shared m_nesting counter, so recursion through commands
 * is bounded.
 */
#include "script/interpreter.h"
#include "common/text_edit.h"

#include <limits>

#include "common/gbk_text.h"
#include "common/settings_file.h"
#include "script/game_state.h"
#include "script/if_block_index.h"
#include "script/script_error.h"
#include "settings/game_options.h"

namespace duvelin {
namespace {

// Any argument, operand or page text containing this prefix anywhere is treated as holding a call.
constexpr std::string_view kCallMarker = "game_";

// Stand-in numbers of the text references (never 0, the null reference).
constexpr int32_t kSharedTextHandle = 0x00D0'0010;
// An own buffer's handle is this base plus 16 times the buffer's position in the name-ordered map,
// so adding a buffer whose name sorts earlier shifts the handles of the ones after it.
constexpr int32_t kOwnTextHandleBase = 0x00D0'1000;
// All text arguments share this handle; each is told apart by the string it references, which the
// deque in EvalCallBody keeps alive.
constexpr int32_t kArgumentTextHandle = 0x00D0'8000;

// Bytes 0x00 to 0x20 count as blank; the byte is read as unsigned, so GBK bytes above 0x7F are
// never blank.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A GBK lead byte: the byte after it belongs to the same character, even when it equals "^".
bool IsLeadByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x81 && byte <= 0xFE;
}

// Every "^" becomes an apostrophe; the second byte of a double-byte character is left alone,
// so Chinese text keeps its bytes.
void CaretsToApostrophes(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // A lead byte in the last position has no partner and is examined as an ordinary byte.
    if (IsLeadByte(text[i]) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (text[i] == '^') text[i] = '\'';
  }
}

// Letter case of `what` (ASCII letters) ignored.
void ReplaceAllIgnoringCase(std::string& text, std::string_view what, std::string_view with) {
  // The match is searched in a lowercased copy and copied from the original, so only the keyword
  // is replaced and the rest keeps its case; this relies on the copy having the original's length,
  // and `what` must itself be lowercase to match.
  std::string lower = AsciiLower(text);
  std::string result;
  size_t from = 0, at = 0;
  while ((at = lower.find(what, from)) != std::string::npos) {
    result.append(text, from, at - from);
    result.append(with);
    from = at + what.size();
  }
  result.append(text, from, std::string::npos);
  text = std::move(result);
}

// Deletes every space from `start` on in place, keeping order and leaving the bytes before `start`
// alone: "1 & 0" becomes "1&0".
void RemoveBlanksFrom(std::string& text, size_t start) {
  size_t out = start;
  for (size_t i = start; i < text.size(); ++i)
    if (text[i] != ' ') text[out++] = text[i];
  text.resize(out < text.size() ? out : text.size());
}

// The ")" that balances the first "(" at or after `from`; npos when there is none.
size_t MatchingClose(std::string_view text, size_t from) {
  // Counting starts at that "(", so a ")" before it is ignored; an inner "(" that never closes
  // makes the result npos.
  const size_t open = text.find('(', from);
  if (open == std::string_view::npos) return std::string_view::npos;
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')') {
      if (--depth == 0) return i;
    }
  }
  return std::string_view::npos;
}

std::string UnclosedCallMessage(std::string_view text) {
  return "错误，函数" + GbkToUtf8(text) + "缺少右括号。";
}

// Keeps the low 32 bits as two's complement: 2147483647 + 1 becomes -2147483648, and 100000 *
// 100000 becomes 1410065408.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

// Division truncates toward zero (-7 / 2 is -3); the one quotient that does not fit, INT32_MIN /
// -1, yields INT32_MIN, as the wrapped result would.
int32_t Quotient(int32_t left, int32_t right) {
  if (right == 0) throw ScriptError("Division by zero");
  if (left == std::numeric_limits<int32_t>::min() && right == -1) return left;
  return left / right;
}

// Conditions: a literal is a run of digits and minus signs; one that is not a number is 0.
bool IsLiteralCharacter(char c) { return (c >= '0' && c <= '9') || c == '-'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int32_t LiteralValue(std::string_view literal) { return ParseInteger(literal).value_or(0); }

struct Operands {
  size_t leftStart;
  size_t rightEnd;
  int32_t left;
  int32_t right;
};

// Walks left down to `start` and right up to the first byte that is neither a digit nor "-". For
// "12*3" with the operator at 2, leftStart is 0, rightEnd is 4, left 12 and right 3; "3*-2" gives
// a right operand of -2.
Operands OperandsAround(const std::string& text, size_t op, size_t start) {
  size_t leftStart = op;
  while (leftStart > start && IsLiteralCharacter(text[leftStart - 1])) --leftStart;
  size_t rightEnd = op + 1;
  while (rightEnd < text.size() && IsLiteralCharacter(text[rightEnd])) ++rightEnd;
  return {leftStart, rightEnd, LiteralValue(std::string_view(text).substr(leftStart, op - leftStart)),
          LiteralValue(std::string_view(text).substr(op + 1, rightEnd - op - 1))};
}

// Replaces the operator and its two literals by `result`; returns the position after it.
size_t ReplaceOperation(std::string& text, const Operands& operands, int32_t result) {
  // The scan resumes just after the result, which becomes the left operand of the next operator,
  // so "2*3*4" becomes "6*4", then "24", left to right.
  const std::string digits = std::to_string(result);
  text.replace(operands.leftStart, operands.rightEnd - operands.leftStart, digits);
  return operands.leftStart + digits.size();
}

// Only a lone digit has a value, so a condition left as "12" or as several bytes is 0.
int32_t DigitValue(std::string_view text) {
  if (text.size() == 1 && IsDigit(text[0])) return text[0] - '0';
  return 0;
}

}  // namespace

// Counts the nesting of the interpreter's entries; beyond kMaxNesting the work is abandoned.
class Interpreter::NestingGuard {
 public:
  explicit NestingGuard(Interpreter& interpreter) : m_interpreter(interpreter) {
    // The count is restored before throwing because the destructor of an object whose constructor
    // throws never runs.
    if (++m_interpreter.m_nesting > kMaxNesting) {
      --m_interpreter.m_nesting;
      throw ScriptError("错误，命令嵌套超过" + std::to_string(kMaxNesting) + "层，已停止执行。");
    }
  }
  // Runs on normal return and while a ScriptError unwinds, so the count stays balanced either way.
  ~NestingGuard() { --m_interpreter.m_nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  Interpreter& m_interpreter;
};

Interpreter::Interpreter(const CommandTable* commands, GameState& state, TGameOptions& options, Prompter& prompter)
    : m_commands(commands), m_state(state), m_options(options), m_prompter(prompter) {}

ScriptValue Interpreter::SetSharedTextResult(std::string text) {
  // Each call overwrites the one slot, so references from earlier results now see the new text.
  m_sharedTextResult = std::move(text);
  return ScriptValue::TextReference(m_sharedTextResult, kSharedTextHandle);
}

ScriptValue Interpreter::SetOwnTextResult(std::string_view buffer, std::string text) {
  // The map's transparent comparator allows lookup by string_view; a buffer is created on first
  // use only.
  auto it = m_ownTextResults.find(buffer);
  if (it == m_ownTextResults.end()) it = m_ownTextResults.emplace(std::string(buffer), std::string()).first;
  it->second = std::move(text);
  const auto index = static_cast<int32_t>(std::distance(m_ownTextResults.begin(), it));
  return ScriptValue::TextReference(it->second, kOwnTextHandleBase + 16 * index);
}

std::string Interpreter::TakeDeferredStatements() {
  // Cleared explicitly because a moved-from string's contents are unspecified.
  std::string rest = std::move(m_deferredStatements);
  m_deferredStatements.clear();
  return rest;
}

void Interpreter::RunStatements(std::string_view input) {
  NestingGuard guard(*this);
  std::string text(input);
  // "%20" becomes a blank before the keyword search, so encoded blanks around "if", "then" and
  // "end" are recognised.
  ReplaceAll(text, "%20", " ");
  ResolveIfBlocks(text);
  std::string list(TrimBlanks(text));
  // The final ";" makes the find below always succeed and runs the last statement. An empty list
  // becomes ";", whose empty statement yields 0.
  if (list.empty() || list.back() != ';') list.push_back(';');

  size_t position = 0;
  while (position < list.size()) {
    const size_t end = list.find(';', position);  // always found: the list ends with ";"
    const std::string_view statement = std::string_view(list).substr(position, end - position);
    // EvalCall on a one-byte or empty statement yields 0, so ";;" stops the list at the empty
    // statement.
    const ScriptValue value = EvalCall(statement);
    if (m_observer) m_observer(TrimBlanks(statement), value);
    // A zero value ends the list; the statements after it are dropped, not deferred.
    if (value.IsZero()) return;
    position = end + 1;
    // Deferral needs the popup setting off, a maze scene and a statement that literally starts
    // with "game_pop_a(" (untrimmed, so a leading blank prevents it). What follows is stored, cut
    // to kDeferredStatementsMax bytes, for TakeDeferredStatements.
    if (value.Number() == kInlineBattleStarted && !m_options.quiz.mg_pop &&
        (m_state.SceneAttributes & SCENE_MAZE) && statement.starts_with("game_pop_a(")) {
      m_deferredStatements = list.substr(position, kDeferredStatementsMax);
      return;
    }
  }
}

// The text is read once, front to back: what lies before the first block at parenthesis depth 0
// is kept, the block's condition is evaluated and the branch it chooses is read next, followed
// by what came after the block's "end". The keywords are indexed once, so a text of many or
// deeply nested blocks takes time in proportion to its length.
void Interpreter::ResolveIfBlocks(std::string& text) {
  NestingGuard guard(*this);
  const IfBlockIndex index(text);
  struct Range {
    size_t begin, end;
  };
  std::vector<Range> pending;  // what follows the branch being read, innermost last
  // `current` is the range still to read; `pending` holds what follows each closed block, resumed
  // once the branch is read.
  Range current{0, text.size()};
  std::string out;
  // The depth carries over from one range to the next, so parentheses opened before a block still
  // count inside its branch.
  int depth = 0;
  auto keepTheRest = [&](size_t from) {
    out.append(text, from, current.end - from);
    // The innermost pending range is appended first, which is the text order.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) out.append(text, it->begin, it->end - it->begin);
    pending.clear();
  };
  for (;;) {
    // With the current range done, reading resumes with the text after the innermost closed block.
    if (current.begin >= current.end) {
      if (pending.empty()) break;
      current = pending.back();
      pending.pop_back();
      continue;
    }
    // The first "if" at parenthesis depth 0.
    size_t ifPosition = std::string::npos;
    // Both parentheses and braces count, so an "if" inside a call's argument or a brace group
    // stays plain text.
    for (size_t i = current.begin; i < current.end; ++i) {
      const char c = text[i];
      if (c == '(' || c == '{') {
        ++depth;
      } else if (c == ')' || c == '}') {
        --depth;
      } else if (depth == 0 && IfBlockIndex::IfAt(text, i)) {
        ifPosition = i;
        break;
      }
    }
    if (ifPosition == std::string::npos) {
      out.append(text, current.begin, current.end - current.begin);
      current.begin = current.end;
      continue;
    }
    out.append(text, current.begin, ifPosition - current.begin);

    // Skips "if" and the non-word byte that IfAt requires after it.
    const size_t conditionStart = ifPosition + 3;
    // The search covers the whole text, so a "then" beyond the current range is rejected by the
    // next check.
    const size_t thenPosition = conditionStart < current.end ? text.find("then", conditionStart) : std::string::npos;
    if (thenPosition == std::string::npos || thenPosition + 4 > current.end) {
      // The text from the "if" on, plus all pending ranges, is kept unchanged and reading stops.
      keepTheRest(ifPosition);  // not an if-statement: left for the caller to fail on
      break;
    }

    bool condition = false;
    {
      struct PopRestore {
        uint8_t& flag;
        uint8_t saved;
        ~PopRestore() { flag = saved; }
      } restore{m_options.quiz.mg_pop, m_options.quiz.mg_pop};
      // The condition sees mg_pop on, so a statement list run by a command inside it defers
      // nothing; the destructor restores the setting even when EvalCondition throws.
      m_options.quiz.mg_pop = 1;
      condition = EvalCondition(std::string_view(text).substr(conditionStart, thenPosition - conditionStart)) != 0;
    }

    // This level's "else" and its matching "end". A statement without its "end" runs to the
    // end of the text.
    const IfBlockIndex::Match match = index.Find(thenPosition + 4, current.end);
    const bool closed = match.endPosition != std::string::npos;
    // Example: "a;if x then b else c end;d" with x true appends "a;", reads the branch " b " and
    // then the pending ";d", giving "a; b ;d".
    const size_t endPosition = closed ? match.endPosition : current.end;
    Range branch{0, 0};
    if (condition)
      branch = {thenPosition + 4, match.elsePosition != std::string::npos ? match.elsePosition : endPosition};
    else if (match.elsePosition != std::string::npos)
      branch = {match.elsePosition + 4, endPosition};
    if (closed) {
      pending.push_back({endPosition + 3, current.end});
    } else if (branch.begin == branch.end) {
      pending.clear();  // an unclosed block that is not taken takes the rest with it
    }
    current = branch;
  }
  // Surrounding blanks left by the removed keywords are trimmed from the result.
  text = std::string(TrimBlanks(out));
}

ScriptValue Interpreter::EvalCall(std::string_view text) {
  NestingGuard guard(*this);
  return EvalCallBody(text);
}

ScriptValue Interpreter::EvalCallBody(std::string_view text) {
  // Zero or one byte is no call and yields 0, which ends a statement list.
  if (text.size() <= 1) return 0;
  // A statement starting with "D" yields 1 without calling anything, so a list goes on past it.
  if (text[0] == 'D') return 1;
  const size_t open = text.find('(');
  // A missing "(" is reported in a message box instead of thrown, and the 0 ends the list.
  if (open == std::string_view::npos) {
    m_prompter.ShowMessage("错误，函数" + GbkToUtf8(text) + "的参数不存在。", "错误", Prompter::Buttons::Ok,
                           Prompter::Icon::Error);
    return 0;
  }
  // The name is lowercased, so command names match regardless of ASCII case.
  std::string name = AsciiLower(TrimBlanks(text.substr(0, open)));
  const bool negate = name.starts_with("not ");
  if (negate) name.erase(0, 4);

  // The ")" that closes the call; the end of the text closes it when only its own "(" is open.
  int depth = 0;
  size_t close = std::string_view::npos;
  // Without a balancing ")", a depth of 1 means only the call's own "(" is open and the rest of
  // the text is the argument; any deeper imbalance leaves the argument empty.
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')' && --depth == 0) {
      close = i;
      break;
    }
  }
  std::string_view argumentText, tail;
  if (close != std::string_view::npos) {
    argumentText = text.substr(open + 1, close - open - 1);
    tail = text.substr(close + 1);
  } else if (depth == 1) {
    argumentText = text.substr(open + 1);
  }
  argumentText = TrimBlanks(argumentText);
  if (argumentText.empty()) return 0;  // every call carries an argument: the command is not called

  std::string arguments(argumentText);
  if (arguments.back() == ')') arguments.pop_back();
  // Carets are turned into apostrophes before the split, so "^text^" quotes like 'text'.
  CaretsToApostrophes(arguments);

  // push_back on a deque keeps the addresses of earlier elements, so references already handed out
  // stay valid.
  std::deque<std::string> texts;  // text arguments, alive until the command returns
  const std::vector<ScriptValue> values = EvalArguments(arguments, texts);
  ScriptValue value = InvokeCommand(name, values);
  value = ApplyTail(value, tail);
  // Negation applies after the tail, so "not game_x(1)+1" negates the sum.
  if (negate) value = value.IsZero() ? 1 : 0;
  return value;
}

std::vector<ScriptValue> Interpreter::EvalArguments(std::string_view text, std::deque<std::string>& texts) {
  // Split at top-level commas. An apostrophe opens a quoted part; inside one, an apostrophe
  // closes it only at the end or before ",", a blank or ")".
  std::vector<std::string_view> parts;
  bool quoted = false;
  int depth = 0;
  size_t start = 0;
  // Example: "1,'a,b',game_y(2,3)" splits into "1", "'a,b'" and "game_y(2,3)"; in 'it's' the inner
  // apostrophe is followed by "s" and does not close.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '\'' && (i + 1 == text.size() || text[i + 1] == ',' || text[i + 1] == ' ' || text[i + 1] == ')'))
        quoted = false;
      continue;
    }
    if (c == '\'') {
      quoted = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));

  std::vector<ScriptValue> values;
  values.reserve(parts.size());
  for (std::string_view part : parts) {
    if (!part.empty() && part.front() == '\'') {
      // The first and last bytes are dropped as the quotes; a lone apostrophe gives an empty inner
      // text.
      const std::string_view inner = part.size() >= 2 ? part.substr(1, part.size() - 2) : std::string_view();
      std::string expanded = ExpandStringArgument(inner);
      if (expanded.empty()) {
        values.emplace_back(0);  // the null text reference
      } else {
        texts.push_back(std::move(expanded));
        values.push_back(ScriptValue::TextReference(texts.back(), kArgumentTextHandle));
      }
    } else if (part.find(kCallMarker) != std::string_view::npos) {
      values.push_back(EvalCall(part));
    } else {
      // A plain part is trimmed and must parse whole as an integer, or the list is abandoned with
      // ScriptError.
      const std::string_view number = TrimBlanks(part);
      const auto parsed = ParseInteger(number);
      if (!parsed) throw ScriptError("'" + GbkToUtf8(number) + "' is not a valid integer value");
      values.emplace_back(*parsed);
    }
  }
  return values;
}

ScriptValue Interpreter::ApplyTail(ScriptValue value, std::string_view tail) {
  tail = TrimBlanks(tail);
  if (tail.empty()) return value;
  const char op = tail.front();
  // Any other leading byte leaves the value unchanged and the rest of the tail is ignored.
  if (op != '*' && op != '+' && op != '-' && op != '/') return value;
  std::string_view operand = tail.substr(1);
  while (!operand.empty() && IsBlankOrControl(operand.front())) operand.remove_prefix(1);
  // A zero left side yields 0 even for "/0", since the right side is never evaluated.
  if (op == '/' && value.IsZero()) return 0;  // the right operand is not evaluated
  const int32_t right = operand.find(kCallMarker) != std::string_view::npos ? EvalCall(operand).Number()
                                                                            : ParseInteger(operand).value_or(0);
  // The product and sum are computed in 64 bits and then wrapped to 32.
  const int64_t left = value.Number();
  switch (op) {
    case '*': return Wrap(left * right);
    case '+': return Wrap(left + right);
    case '-': return Wrap(left - right);
    default: return Quotient(value.Number(), right);
  }
}

ScriptValue Interpreter::InvokeCommand(std::string_view name, const std::vector<ScriptValue>& values) {
  if (!m_commands) throw ScriptError("对象参数错误！");
  const CommandEntry* entry = m_commands->Find(name);
  if (!entry) throw ScriptError("在 " + std::string(kCommandHolderName) + " 内的函数: " + GbkToUtf8(name) + " 不存在。");
  // The entry's parameter string and the evaluated values become the command's arguments; its
  // result is returned unchanged.
  return entry->run(CommandArguments(entry->parameters, values));
}

std::string Interpreter::ExpandStringArgument(std::string_view input) {
  NestingGuard guard(*this);
  std::string text(input);
  // Each round evaluates the first remaining call, whose result may hold further calls for later
  // rounds, so both a round limit and a size limit apply.
  for (int expansions = 0;; ++expansions) {
    const size_t at = text.find(kCallMarker);
    if (at == std::string::npos) return text;
    // A call right after "=" or a double quote, as in href="game_…", stays text, and expansion
    // stops there, leaving any later call as text too.
    if (at > 0 && (text[at - 1] == '=' || text[at - 1] == '"')) return text;  // an attribute with its own command
    if (expansions >= kMaxExpansions || text.size() > kMaxExpandedText)
      throw ScriptError("错误，文本参数展开次数过多，已停止执行。");
    const size_t close = MatchingClose(text, at);
    if (close == std::string::npos) throw ScriptError(UnclosedCallMessage(std::string_view(text).substr(at)));
    const std::string call = text.substr(at, close + 1 - at);
    const ScriptValue value = EvalCall(call);
    // After "ing " the seven bytes before the call (clamped to the start of the text) go too and
    // the call's text is inserted; elsewhere the call becomes its number in decimal.
    if (at >= 4 && std::string_view(text).substr(at - 4, 4) == "ing ") {
      const size_t markerStart = at >= 7 ? at - 7 : 0;
      text.replace(markerStart, close + 1 - markerStart, value.Text());
    } else {
      text.replace(at, close + 1 - at, std::to_string(value.Number()));
    }
  }
}

int32_t Interpreter::EvalCondition(std::string_view input) {
  NestingGuard guard(*this);
  if (input.empty()) return 0;
  std::string text(input);
  CaretsToApostrophes(text);

  // Each call, with the one character before it, becomes its value in decimal.
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(kCallMarker, from);
    if (at == std::string::npos) break;
    const size_t close = MatchingClose(text, at);
    if (close == std::string::npos) throw ScriptError(UnclosedCallMessage(std::string_view(text).substr(at)));
    // Example: " game_a(1)=2" with game_a yielding 5 becomes "5=2", the leading blank removed with
    // the call.
    const std::string digits = std::to_string(EvalCall(std::string_view(text).substr(at, close + 1 - at)).Number());
    const size_t start = at > 0 ? at - 1 : at;
    text.replace(start, close + 1 - start, digits);
    // Scanning resumes after the digits, so a result is never scanned for calls again.
    from = start + digits.size();
  }

  RemoveBlanksFrom(text, 0);
  // Example: "1<=2 AND 3<>4" becomes "1$2&3#4": one byte per operator, so Reduce reads "<" and ">"
  // only as strict comparisons.
  ReplaceAllIgnoringCase(text, "and", "&");
  ReplaceAllIgnoringCase(text, "or", "|");
  ReplaceAllIgnoringCase(text, "not", "!");
  ReplaceAll(text, "<>", "#");
  ReplaceAll(text, "<=", "$");
  ReplaceAll(text, ">=", "@");
  ReplaceAll(text, ";", "");
  if (text.size() == 1) return DigitValue(text);

  // Parenthesised groups, from the last "(" back to the first.
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] != '(') continue;
    text[i] = ' ';
    Reduce(text, i + 1);
    RemoveBlanksFrom(text, 0);
    // Folding shortens the text, so the index is kept within it.
    if (i > text.size()) i = text.size();
  }
  // At most 11 more rounds fold the top level; text still longer than one byte then yields 0
  // through DigitValue.
  for (int round = 0; round < 11 && text.size() > 1; ++round) Reduce(text, 0);
  return DigitValue(TrimBlanks(text));
}

// Three passes from `start` to the end of the text or the first ")": "!", "*" and "/"; then
// "&", "|", "+" and "-"; then the comparisons, where the ")" is consumed.
void Interpreter::Reduce(std::string& text, size_t start) {
  // Every pass stops at the first ")", so Reduce folds one group at a time.
  auto passEnd = [&](size_t i) { return i >= text.size() || text[i] == ')'; };

  for (size_t i = start; !passEnd(i);) {
    const char c = text[i];
    if (c == '!') {
      // Only the next byte flips: "0" becomes "1", any other byte "0".
      if (!passEnd(i + 1)) text[i + 1] = text[i + 1] == '0' ? '1' : '0';
      text[i] = ' ';
      ++i;
    } else if (c == '*' || c == '/') {
      const Operands operands = OperandsAround(text, i, start);
      const int32_t result = c == '*' ? Wrap(int64_t{operands.left} * operands.right)
                                      : Quotient(operands.left, operands.right);
      // Multiplication and division share the first pass, so they bind tighter than the operators
      // of the later passes and run left to right.
      i = ReplaceOperation(text, operands, result);
    } else {
      ++i;
    }
  }
  RemoveBlanksFrom(text, start);

  for (size_t i = start; !passEnd(i);) {
    const char c = text[i];
    if (c == '&' || c == '|') {
      // Only the one byte on each side is read; "1" is true, anything else false, and the result
      // replaces the right byte.
      const bool before = i > start && text[i - 1] == '1';
      const bool hasAfter = !passEnd(i + 1);
      const bool after = hasAfter && text[i + 1] == '1';
      const char result = (c == '&' ? before && after : before || after) ? '1' : '0';
      if (i > start) text[i - 1] = ' ';
      if (hasAfter) {
        text[i] = ' ';
        text[i + 1] = result;
      } else {
        text[i] = result;
      }
      ++i;
    } else if (c == '+' || (c == '-' && i > start && IsDigit(text[i - 1]))) {
      const Operands operands = OperandsAround(text, i, start);
      const int64_t result = c == '+' ? int64_t{operands.left} + operands.right : int64_t{operands.left} - operands.right;
      i = ReplaceOperation(text, operands, Wrap(result));
    } else {
      ++i;
    }
  }
  RemoveBlanksFrom(text, start);

  for (size_t i = start; i < text.size();) {
    const char c = text[i];
    // The first ")" closes the group; it is blanked so the enclosing level sees only the result.
    if (c == ')') {
      text[i] = ' ';
      break;
    }
    if (c == '=' || c == '#' || c == '<' || c == '>' || c == '$' || c == '@') {
      const Operands operands = OperandsAround(text, i, start);
      bool result = false;
      switch (c) {
        case '=': result = operands.left == operands.right; break;
        case '#': result = operands.left != operands.right; break;
        case '<': result = operands.left < operands.right; break;
        case '>': result = operands.left > operands.right; break;
        case '$': result = operands.left <= operands.right; break;
        default: result = operands.left >= operands.right; break;
      }
      // The operands and the operator become blanks, minus signs excepted, and the result digit
      // goes to the right operand's last byte, or to the operator when the right operand is empty.
      for (size_t k = operands.leftStart; k < operands.rightEnd; ++k)
        if (text[k] != '-') text[k] = ' ';
      const size_t resultAt = operands.rightEnd > i + 1 ? operands.rightEnd - 1 : i;
      text[resultAt] = result ? '1' : '0';
      i = operands.rightEnd;
    } else {
      ++i;
    }
  }
  RemoveBlanksFrom(text, start);
}

std::string Interpreter::ExpandInlineBlock(const std::string& inner) {
  // A block holding "if" and a "then" at byte 8 or later is resolved as if-blocks and its text
  // returned, not run.
  if (inner.find("if") != std::string::npos && inner.size() > 8 && inner.find("then", 8) != std::string::npos) {
    std::string text = inner;
    ResolveIfBlocks(text);
    return text;
  }
  if (!inner.empty() && inner.front() == 'D') return inner;
  // Otherwise the first call is evaluated: "game_a(1)yes else no" with a nonzero value gives "yes
  // ", with 0 gives " no", and without "else" a zero value gives nothing.
  size_t callEnd = MatchingClose(inner, 0);
  callEnd = callEnd == std::string::npos ? inner.size() : callEnd + 1;
  const ScriptValue value = EvalCall(std::string_view(inner).substr(0, callEnd));
  const std::string rest = inner.substr(callEnd);
  const size_t elsePosition = rest.find("else");
  if (!value.IsZero()) return elsePosition == std::string::npos ? rest : rest.substr(0, elsePosition);
  return elsePosition == std::string::npos ? std::string() : rest.substr(elsePosition + 4);
}

std::string Interpreter::ExpandPageText(std::string_view input) {
  NestingGuard guard(*this);
  // Inline blocks "<:" … ":>".
  std::string text;
  text.reserve(input.size());
  size_t position = 0;
  for (;;) {
    const size_t open = input.find("<:", position);
    // An "<:" with no later ":>" leaves the rest unchanged, "<:" included.
    const size_t close = open == std::string_view::npos ? open : input.find(":>", open + 2);
    if (close == std::string_view::npos) {
      text.append(input.substr(position));
      break;
    }
    text.append(input.substr(position, open - position));
    text.append(ExpandInlineBlock(std::string(input.substr(open + 2, close - open - 2))));
    position = close + 2;
  }

  // Command markers "run " and "string " (or "exeing ", whose result is expanded in turn).
  size_t from = 0;
  // Skipped markers count toward the limit as well.
  for (int marker = 0; marker < kMaxPageMarkers; ++marker) {
    const size_t at = text.find(kCallMarker, from);
    // A call in the first four bytes has no room for a marker, and the pass stops there, leaving
    // later markers too.
    if (at == std::string::npos || at < 4) break;
    const size_t close = MatchingClose(text, at);
    if (close == std::string::npos) {
      from = at + kCallMarker.size();
      continue;
    }
    const std::string call = text.substr(at, close + 1 - at);
    // "run ": the call runs for its effect and vanishes with its marker; scanning resumes where
    // the marker stood.
    if (std::string_view(text).substr(at - 4, 4) == "run ") {
      EvalCall(call);
      text.erase(at - 4, close + 1 - (at - 4));
      from = at - 4;
    } else if (at >= 7 && std::string_view(text).substr(at - 4, 4) == "ing ") {
      // Only "exeing " re-expands the call's text as page text, recursing under the nesting guard.
      const bool expand = std::string_view(text).substr(at - 7, 3) == "exe";
      std::string result = EvalCall(call).Text();
      if (expand) result = ExpandPageText(result);
      text.replace(at - 7, close + 1 - (at - 7), result);
      from = at - 7 + result.size();
    } else {
      from = at + kCallMarker.size();
      continue;
    }
    // A ";" at the end of the text is dropped after each handled marker.
    if (!text.empty() && text.back() == ';') text.pop_back();
    if (from > text.size()) from = text.size();
  }
  return text;
}

}  // namespace duvelin
