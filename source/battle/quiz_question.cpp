/*
 * Builds quiz questions from GBK library lines of the form "word=meaning". The meaning may carry
 * ";+n" or ";-n" markers that name the lines to use as distractors. BuildQuizQuestion puts the
 * right choice in a random slot of three and sometimes blanks one letter of the word, in which
 * case the choices become letters. The other slots are filled from marked, neighbouring or random
 * lines. The remaining functions serve the window: matching typed answers, giving the paid-hint
 * and typing-flash steps by tick, and building the in-page HTML rows and table. Fixed messages are
 * converted from UTF-8 to GBK.
 */
#include "battle/quiz_question.h"
#include "common/text_edit.h"

#include <algorithm>
#include <cctype>

#include "common/gbk_text.h"

namespace duvelin {
namespace {

// A GBK lead byte; the byte after it belongs to the same character.
bool IsLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x81 && b <= 0xFE;
}

// At most `limit` bytes of `text`, ending on a whole character.
std::string_view WholeCharacters(std::string_view text, size_t limit) {
  // For example, with limit 3 on "ab" followed by a two-byte character, the character would end at
  // byte 4, past the limit, so "ab" is returned. A lead byte in the last position counts as one
  // byte.
  size_t end = 0;
  while (end < text.size()) {
    const size_t width = IsLeadByte(text[end]) && end + 1 < text.size() ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  return text.substr(0, end);
}

// The text before its first ";+" or ";-".
std::string CutAtMarker(std::string_view text) {
  const size_t plus = text.find(";+");
  const size_t minus = text.find(";-");
  // A missing marker is npos, so min picks the other one; with neither marker the whole text is
  // kept.
  return std::string(text.substr(0, std::min(plus, minus)));
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A random line for a distractor other than the ones in `taken`: an askable one when the
// library has some, any other line otherwise. The tries are bounded, so a tiny library can
// never hold the question up.
size_t RandomDistractor(const WordLibrary& library, std::initializer_list<size_t> taken, Random& random) {
  const size_t size = library.Size();
  const auto isTaken = [&taken](size_t line) { return std::find(taken.begin(), taken.end(), line) != taken.end(); };
  size_t line = 0;
  // The search makes 256 random tries first, accepting any untaken line when fewer than three
  // lines are askable. It then scans forward from the last try for an untaken askable line, then
  // for any untaken line. When every line is taken, the last try is returned unchanged.
  for (int attempt = 0; attempt < 256; ++attempt) {
    line = random.Below(static_cast<uint32_t>(size));
    if (!isTaken(line) && (library.IsAskable(line) || library.AskableCount() < 3)) return line;
  }
  for (size_t step = 0; step < size; ++step)
    if (!isTaken((line + step) % size) && library.IsAskable((line + step) % size)) return (line + step) % size;
  for (size_t step = 0; step < size; ++step)
    if (!isTaken((line + step) % size)) return (line + step) % size;
  return line;
}

// The line `offset` away from `line`, when it is inside the library and not one of `taken`.
std::optional<size_t> OffsetLine(const WordLibrary& library, size_t line, int offset) {
  if (offset == 0) return std::nullopt;
  const int64_t target = static_cast<int64_t>(line) + offset;
  if (target < 0 || target >= static_cast<int64_t>(library.Size())) return std::nullopt;
  return static_cast<size_t>(target);
}

// Only &, < and > are replaced; every other byte, including GBK bytes, is copied unchanged.
std::string EscapeHtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string ChoiceTextOf(std::string_view line, bool reverse) {
  const size_t equals = line.find('=');
  // In reverse the choice is the word before '=', and a line without '=' gives an empty choice.
  // Otherwise it is the meaning, cut to at most 128 bytes of whole characters.
  if (reverse) return CutAtMarker(equals == std::string_view::npos ? std::string_view() : line.substr(0, equals));
  if (equals == std::string_view::npos) return CutAtMarker(line);
  return CutAtMarker(WholeCharacters(line.substr(equals + 1), 128));
}

std::array<int, 2> DistractorOffsets(std::string_view line) {
  const size_t equals = line.find('=');
  const std::string_view meaning =
      equals == std::string_view::npos ? line : line.substr(equals + 1, 256);
  const auto valueAt = [meaning](size_t marker) {
    if (marker == std::string_view::npos || marker + 2 >= meaning.size()) return 0;
    const char digit = meaning[marker + 2];
    if (digit < '0' || digit > '9') return 0;
    return (meaning[marker + 1] == '-' ? -1 : 1) * (digit - '0');
  };
  size_t first = meaning.find(";+");
  if (first == std::string_view::npos) first = meaning.find(";-");
  if (first == std::string_view::npos) return {0, 0};
  size_t second = meaning.find(";+", first + 1);
  if (second == std::string_view::npos) second = meaning.find(";-", first + 1);
  // When ";-" comes before ";+", the fallback finds it here. So "x=y;-1;+2" gives {2, −1}, and a
  // lone marker gives its value and 0.
  if (second == std::string_view::npos) second = meaning.find(";-");
  if (second == first) second = std::string_view::npos;
  return {valueAt(first), valueAt(second)};
}

bool MustNotBeTyped(std::string_view text, size_t librarySize) {
  if (text.size() >= 15) return true;
  // For example, "cat" in a 900-line library has 3 bytes, which is at most 3, so it cannot be
  // typed. A word of 15 bytes or more cannot be typed either.
  const size_t shortest = librarySize < 2000 ? 3 : librarySize < 5000 ? 4 : 5;
  return text.size() <= shortest;
}

QuizQuestion BuildQuizQuestion(const WordLibrary& library, size_t line, const QuestionSettings& settings,
                               std::optional<int64_t> sequentialPrevious, Random& random) {
  QuizQuestion question;
  question.correctSlot = static_cast<int>(random.Below(3));
  question.line = line;
  const std::string_view text = line < library.Size() ? std::string_view(library.Line(line)) : std::string_view();
  const size_t equals = text.find('=');
  if (equals != std::string_view::npos)
    question.text = settings.reverse ? std::string(WholeCharacters(text.substr(equals + 1), 64))
                                     : std::string(text.substr(0, equals));
  // An empty text, or a line without '=', gets a GBK message naming the line number, so
  // question.text is never empty below.
  if (question.text.empty()) question.text = Utf8ToGbk("第" + std::to_string(line) + "行缺=符号");
  question.display = question.text;
  question.offsets = DistractorOffsets(text);

  // Fill-in: never for a Chinese question or in reverse learning. The blank takes one letter
  // (a single-byte character that is not a space), never half of a Chinese character.
  if (!settings.noFillIn && !settings.reverse && !IsLeadByte(question.text.front()) && random.Below(4) == 0) {
    std::vector<size_t> places;
    // Both bytes of a Chinese character are skipped, and so are spaces. For example, "ice cream"
    // offers 8 places.
    for (size_t i = 0; i < question.text.size(); ++i) {
      if (IsLeadByte(question.text[i])) {
        ++i;
        continue;
      }
      if (question.text[i] != ' ') places.push_back(i);
    }
    if (!places.empty()) {
      const size_t place = places[random.Below(static_cast<uint32_t>(places.size()))];
      question.display[place] = '_';
      // blankPosition counts from 1, so 0 means the question has no blank.
      question.blankPosition = static_cast<int>(place) + 1;
      question.noTyping = true;
    }
  }
  if (MustNotBeTyped(question.text, library.Size())) question.noTyping = true;

  // In sequential order the neighbours are the distractors, three lines a group.
  if (question.offsets == std::array<int, 2>{0, 0} && sequentialPrevious && *sequentialPrevious >= 0) {
    switch (*sequentialPrevious % 3) {
      case 0: question.offsets = {1, 2}; break;
      case 1: question.offsets = {-1, 1}; break;
      default: question.offsets = {-1, -2}; break;
    }
  }

  // An offset that gives no line falls back to a random distractor. The second distractor must
  // also differ from the first.
  size_t first = OffsetLine(library, line, question.offsets[0]).value_or(line);
  if (first == line) first = RandomDistractor(library, {line}, random);
  size_t second = OffsetLine(library, line, question.offsets[1]).value_or(line);
  if (second == line || second == first) second = RandomDistractor(library, {line, first}, random);
  question.distractorLines = {first, second};

  const std::string own = ChoiceTextOf(text, settings.reverse);
  std::array<std::string, 2> others{ChoiceTextOf(library.Line(first), settings.reverse),
                                    ChoiceTextOf(library.Line(second), settings.reverse)};
  if (question.blankPosition > 0) {
    // Three letters that a first-letter key tells apart: the other two differ from the blanked
    // character and from each other whatever their case.
    const char blanked = question.text[static_cast<size_t>(question.blankPosition - 1)];
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    char a = 0, b = 0;
    // The blanked letter is compared in lower case, so an uppercase blank still excludes its own
    // letter. The two wrong letters also differ from each other.
    do a = static_cast<char>('a' + random.Below(26)); while (a == lower(blanked));
    do b = static_cast<char>('a' + random.Below(26)); while (b == lower(blanked) || b == a);
    // With a blank, all three choices share the question's own meaning and differ only in their
    // leading letter; the texts of the distractor lines are dropped.
    others = {std::string(1, a) + kFillInMark + own, std::string(1, b) + kFillInMark + own};
    question.choices[static_cast<size_t>(question.correctSlot)] = std::string(1, blanked) + kFillInMark + own;
  } else {
    question.choices[static_cast<size_t>(question.correctSlot)] = own;
  }
  size_t next = 0;
  for (size_t slot = 0; slot < 3; ++slot)
    if (static_cast<int>(slot) != question.correctSlot) question.choices[slot] = others[next++];
  for (std::string& choice : question.choices) choice = CutAtMarker(choice);
  question.correctChoice = question.choices[static_cast<size_t>(question.correctSlot)];
  return question;
}

bool DrawListeningTest(int32_t every, Random& random) {
  // Returns true only for a positive `every` when Chance returns 0.
  return every > 0 && Chance(random, static_cast<uint32_t>(every)) == 0;
}

bool TypedTextMatches(std::string_view typed, std::string_view question, std::string_view correctChoice) {
  const std::string_view text = TrimBlanks(typed);
  if (text.empty()) return false;
  // After blanks are trimmed, an exact match with the question or the right choice counts,
  // ignoring ASCII case.
  if (EqualIgnoringAsciiCase(text, TrimBlanks(question)) || EqualIgnoringAsciiCase(text, TrimBlanks(correctChoice)))
    return true;
  // A text of at least 20 bytes that does not start with a Chinese character also counts when it
  // appears inside either text; this check is case-sensitive.
  return text.size() >= 20 && !IsLeadByte(text.front()) &&
         (correctChoice.find(text) != std::string_view::npos || question.find(text) != std::string_view::npos);
}

HintStep PaidHintAt(int tick, bool hoveringCorrect, int32_t money) {
  HintStep step;
  // Only ticks 1, 15 and 50 change the step; any other tick returns it as default-constructed.
  if (tick == 1) step.lowerStatus = "";
  if (tick == 15) step.lowerStatus = Utf8ToGbk("鼠标答案上停留5秒可显示提示");
  if (tick == 50) {
    // The hint is paid only when the pointer rests on the right answer and the money reaches
    // kHintPrice. When money is short, the shortage message wins whatever is hovered.
    const bool enough = money >= kHintPrice;
    if (hoveringCorrect && enough) {
      step.paid = true;
      step.lowerStatus = Utf8ToGbk("正确，扣了60金钱。");
    } else if (!hoveringCorrect && enough) {
      step.lowerStatus = Utf8ToGbk("鼠标下答案不正确。");
    } else {
      step.lowerStatus = Utf8ToGbk("您钱不够。不能显示答案");
    }
  }
  return step;
}

TypingFlashStep TypingFlashAt(int counter, bool flashMark) {
  TypingFlashStep step;
  // At −50 the flash ends: the displayed word returns and bar 3 gets the type-again text.
  if (counter == -50) {
    step.word = TypingFlashStep::Word::Display;
    step.bar3 = Utf8ToGbk(kTypeAgainText);
    step.flashEnds = true;
  } else if (counter < -50 && flashMark) {
    if (counter % 10 == 0) step.word = TypingFlashStep::Word::Correct;
    if (counter % 10 == -4) step.word = TypingFlashStep::Word::Display;
  }
  return step;
}

std::string InlineQuestionRows(const QuizQuestion& question, bool listening) {
  // The first row is a link that speaks the question text again. It shows the display with its
  // blank or, in a listening test, only the listening message.
  std::string rows = "<tr><td><a href=\"game_spk_string('" + question.text + "')\" title=\"" +
                     Utf8ToGbk("再次朗读") + "\" style=\"color:#000000;text-decoration:none\">";
  rows += listening ? Utf8ToGbk(kInlineListeningText) : EscapeHtmlText(question.display);
  rows += "</a></td></tr>";
  // Each choice links to the answer call with its slot, 0 to 2.
  for (size_t slot = 0; slot < 3; ++slot)
    rows += "<tr><td><a href=\"game_asw_html_in_pop(" + std::to_string(slot) + ")\">" +
            EscapeHtmlText(question.choices[slot]) + "</a></td></tr>";
  return rows;
}

std::string InlineAnswerTable(int32_t remaining, std::string_view rows) {
  // The remaining count sits in a small right-aligned row above the given rows.
  return "<table align=center style=\"font-size:28pt;\"><tr><td align=right><font size=3>" +
         std::to_string(remaining) + "</font></td></tr>" + std::string(rows) + "</table>";
}

std::string InlineWrongRows(const QuizQuestion& question) {
  // The wrong-answer rows repeat the question and name the right choice, both HTML-escaped.
  return Utf8ToGbk("<tr><td>答案错误</td></tr><tr><td>") + EscapeHtmlText(question.text) + Utf8ToGbk(" 正确答案是：") +
         EscapeHtmlText(question.CorrectChoice()) + "</td></tr>";
}

}  // namespace duvelin
