// How the learner stands with a library: the words in each of the eight review stages, those
// never asked and those learned (out of the schedule after stage 8), the reviews that fall due
// each day of the next 30 days, the answers of each of the last 30 days with how many were
// right, the days in a row with study and the words most often missed. Made from the library,
// its schedule and the answer history; drawing it is the statistics window's, printing it the
// tool's.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "battle/abhs_table.h"
#include "battle/answer_history.h"
#include "battle/word_library.h"
#include "common/clock.h"

namespace duvelin {

struct LearningStatistics {
  std::string library;                        // UTF-8, as the history names it
  int words = 0;                              // lines that can be asked
  std::array<int, AbhsTable::kStageCount> stages{};
  int neverAsked = 0;
  int learned = 0;
  std::array<int, 30> dueByDay{};             // [0] today
  std::vector<DayCount> lastDays;             // 30 days, oldest first, days without answers as 0
  int streak = 0;
  std::vector<MissedWord> mostMissed;         // at most 10

  // The figures as text lines (UTF-8), as the tool prints them.
  std::vector<std::string> Lines() const;
};

// The day (0 = today, up to 29) on which an entry of `stage` stamped `packedTime` falls due by
// the schedule's rule, or -1 when that is later. Already due counts as today.
int DueDay(int stage, int32_t packedTime, const LocalDateTime& now);

// "YYYY-MM-DD" of the day `offset` days after `now`.
std::string DayText(const LocalDateTime& now, int offset);

LearningStatistics ComputeStatistics(const std::string& library, const WordLibrary& words, const AbhsTable& table,
                                     const AnswerHistory* history, const LocalDateTime& now);

}  // namespace duvelin
