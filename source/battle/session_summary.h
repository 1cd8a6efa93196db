// What the battle window tells the learner when a battle or a mini-game ends: right and wrong
// answers, the words missed with their meanings, how many went into the repeat queue and the
// review schedule, when the next review is due, and the game's result. Made from the quiz's
// answers of the session and the schedule as it stands; showing it is the window's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/abhs_table.h"
#include "battle/answer_history.h"
#include "battle/word_library.h"

namespace duvelin {

struct SummaryWord {
  std::string word;     // UTF-8
  std::string meaning;  // UTF-8, without distractor markers
};

struct SessionSummary {
  std::string result;  // "您获胜！", "您输了。" or empty (UTF-8)
  int right = 0;
  int wrong = 0;
  std::vector<SummaryWord> missed;  // each word once, in the order first missed
  int queued = 0;                   // wrong answers that went into the repeat queue
  int scheduled = 0;                // answers that put a word into the schedule or moved it on
  bool scheduleOn = false;
  std::optional<int64_t> nextReviewMinutes;  // none: nothing in the schedule

  bool IsEmpty() const { return result.empty() && right == 0 && wrong == 0; }
  // "答对 3 题，答错 1 题", and the others, as shown (UTF-8).
  std::string CountsLine() const;
  std::string ScheduleLine() const;
};

// `queueing`: wrong answers are queued for repeating (the repeat gap is 0 or more).
SessionSummary SummariseSession(const std::vector<AnswerRecord>& answers, const WordLibrary& library,
                                const AbhsTable& table, int32_t nowPacked, bool queueing, bool scheduleOn);

// The minutes until the first stage of the schedule falls due (0: one is due now); none when
// the schedule is empty. Packed times are subtracted as the schedule does.
std::optional<int64_t> MinutesToNextReview(const AbhsTable& table, int32_t nowPacked);

// "现在", "12 分钟后", "3 小时后", "2 天后".
std::string DueText(int64_t minutes);

}  // namespace duvelin
