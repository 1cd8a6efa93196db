// A quiz question made from one library line: the question text and what is shown of it, the
// three choices with the right one among them, the fill-in blank, the distractor offsets and the
// no-typing mark; with the rules that go with a question — the listening draw, the typing match,
// the paid hint's texts, the typing flash — and the in-page HTML of a question and an answer.
// Which line is asked, the bookkeeping of answers and all drawing belong to Quiz, the library
// state and the window. Texts are GBK.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "battle/word_library.h"
#include "common/random.h"

namespace duvelin {

struct QuestionSettings {
  bool reverse = false;   // the reverse box: ask the meaning, offer words
  bool noFillIn = false;  // not_tiankong
};

struct QuizQuestion {
  size_t line = 0;
  std::string text;     // the word, or in reverse learning the meaning
  std::string display;  // the text with the blank of a fill-in question
  std::array<std::string, 3> choices;
  int correctSlot = -1;    // -1: no question open
  int blankPosition = 0;   // 1-based; 0: not a fill-in question
  std::array<int, 2> offsets{};
  std::array<size_t, 2> distractorLines{};
  bool noTyping = false;
  // The right choice's text; it stays known after a wrong answer has closed the question.
  std::string correctChoice;

  const std::string& CorrectChoice() const { return correctChoice; }
};

// What follows " (填空)" in the three choices of a fill-in question.
inline constexpr char kFillInMark[] = " (\xCC\xEE\xBF\xD5)";  // " (填空)"

// The question for `line`. `sequentialPrevious` is the line just taken in sequential order (-1
// after the position wrapped to 0), nothing when sequential mode is off. The correct slot is
// drawn first; a distractor offset that leads outside the library falls back to a random line.
QuizQuestion BuildQuizQuestion(const WordLibrary& library, size_t line, const QuestionSettings& settings,
                               std::optional<int64_t> sequentialPrevious, Random& random);

// The choice text of a library line: in reverse learning the word, otherwise the meaning (at
// most 128 bytes, never half a character), cut before its first distractor marker.
std::string ChoiceTextOf(std::string_view line, bool reverse);

// The two distractor offsets written after a meaning (";+2", ";-1"); 0 means random.
std::array<int, 2> DistractorOffsets(std::string_view line);

// The no-typing rule by the text's length and the library's size.
bool MustNotBeTyped(std::string_view text, size_t librarySize);

// The listening draw (game_tingli_i): one question in about that many is a listening test.
bool DrawListeningTest(int32_t every, Random& random);

// The typing match: the typed text (GBK) against the question and the correct choice.
bool TypedTextMatches(std::string_view typed, std::string_view question, std::string_view correctChoice);

// The paid hint at 100 ms tick `tick` over a bar: the lower status line's new text, nothing for no
// change. Tick 50 decides; `money` is the player's (it reads 0 here, so nothing is ever paid).
struct HintStep {
  std::optional<std::string> lowerStatus;  // "" clears the line
  bool paid = false;                       // 60 money taken, the highlight turns to its second colour
};
HintStep PaidHintAt(int tick, bool hoveringCorrect, int32_t money);
inline constexpr int32_t kHintPrice = 60;

// The typing mode's flash after a wrong text: what the word bar shows on a countdown tick, and
// bar 3's text when it changes.
struct TypingFlashStep {
  enum class Word { Unchanged, Display, Correct } word = Word::Unchanged;
  std::optional<std::string> bar3;
  bool flashEnds = false;
};
TypingFlashStep TypingFlashAt(int counter, bool flashMark);

// In-page HTML. The question row (with "听力测试" for a listening test) and the three choice rows.
std::string InlineQuestionRows(const QuizQuestion& question, bool listening);
// What game_asw_html_in_pop shows: the remaining count before the answer, then the rows.
std::string InlineAnswerTable(int32_t remaining, std::string_view rows);
// The in-page rows after a wrong answer, and after the last right one.
std::string InlineWrongRows(const QuizQuestion& question);
inline constexpr char kInlinePassRow[] = "<tr><td>pass!</td></tr>";

// The status and bar texts of the quiz (UTF-8, for Utf8ToGbk at their use).
inline constexpr char kListeningTestText[] = "听力测试(按R键重听)";
inline constexpr char kInlineListeningText[] = "听力测试";
inline constexpr char kChooseAnswerText[] = "请选择一个正确的答案。";
inline constexpr char kChoicesDelayedText[] = "请稍等，备选答案延迟几秒后显示。";
inline constexpr char kSpeedUpsLeftHint[] = "当前剩余时间加速次数：";
inline constexpr char kTypePromptText[] = "请输英文 或按下Ctrl + P 关闭拼写";
inline constexpr char kTypeAgainText[] = "输入英文";
inline constexpr char kShowAgainIn5Text[] = "5秒后可再次显示单词";
inline constexpr char kShowAgainIn3Text[] = "3秒后可再次显示单词";
inline constexpr int kTypingCountdownTenths = 600;

}  // namespace duvelin
