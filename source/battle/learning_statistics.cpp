/*
 * Summarises one library's learning for display. Each table entry is a "time,line" text: its stage
 * counts it, its line marks the word as scheduled, and DueDay places it in one of the next 30
 * days. The optional AnswerHistory adds asked and learned lines, the answers of the last 30 days,
 * the streak and the most-missed words; without it, the 30 days are zeros. Lines then turns the
 * result into seven display lines.
 */
#include "battle/learning_statistics.h"

#include <ctime>
#include <set>

namespace duvelin {
namespace {

// `now` moved by whole days, at the given time of day.
LocalDateTime DayAt(const LocalDateTime& now, int offset, int hour, int minute, int second) {
  // Noon with timegm lets a day offset past a month's end roll into the next month or year.
  std::tm t{};
  t.tm_year = now.year - 1900;
  t.tm_mon = now.month - 1;
  t.tm_mday = now.day + offset;
  t.tm_hour = 12;
  timegm(&t);  // normalises the day across months and years
  return LocalDateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, hour, minute, second, 0};
}

// Read as unsigned, packed values with the top bit set still compare in time order; the difference
// of two packed values goes straight to the threshold.
int64_t Unsigned(int32_t packed) { return static_cast<int64_t>(static_cast<uint32_t>(packed)); }

// The line number after the first comma, or -1 when there is no comma or it does not parse.
int64_t LineOf(const std::string& entry) {
  const size_t comma = entry.find(',');
  if (comma == std::string::npos) return -1;
  try {
    return std::stoll(entry.substr(comma + 1));
  } catch (...) {
    return -1;
  }
}

// The packed time before the first comma, or in the whole text when there is none; 0 when it does
// not parse.
int32_t TimeOf(const std::string& entry) {
  try {
    return static_cast<int32_t>(std::stoll(entry.substr(0, entry.find(','))));
  } catch (...) {
    return 0;
  }
}

}  // namespace

std::string DayText(const LocalDateTime& now, int offset) {
  const LocalDateTime day = DayAt(now, offset, 12, 0, 0);
  char text[40];  // room for any int the compiler cannot rule out
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

int DueDay(int stage, int32_t packedTime, const LocalDateTime& now) {
  const int64_t threshold = AbhsTable::Threshold(stage);
  // An entry already past its threshold now counts as due today, day 0.
  if (Unsigned(PackFatDateTime(now)) - Unsigned(packedTime) > threshold) return 0;
  // Otherwise the result is the first of days 0–29 whose last moment passes the threshold, or -1
  // when none does.
  for (int day = 0; day < 30; ++day) {
    // The last moment of the day the packed clock can show (seconds count in twos).
    const int32_t endOfDay = PackFatDateTime(DayAt(now, day, 23, 59, 58));
    if (Unsigned(endOfDay) - Unsigned(packedTime) > threshold) return day;
  }
  return -1;
}

LearningStatistics ComputeStatistics(const std::string& library, const WordLibrary& words, const AbhsTable& table,
                                     const AnswerHistory* history, const LocalDateTime& now) {
  LearningStatistics statistics;
  statistics.library = library;
  std::set<int64_t> scheduled, asked;
  for (int stage = 1; stage <= AbhsTable::kStageCount; ++stage) {
    for (const std::string& entry : table.StageEntries(stage)) {
      // Stage 1 counts at index 0.
      ++statistics.stages[static_cast<size_t>(stage - 1)];
      scheduled.insert(LineOf(entry));
      const int day = DueDay(stage, TimeOf(entry), now);
      if (day >= 0) ++statistics.dueByDay[static_cast<size_t>(day)];
    }
  }
  std::set<int64_t> learned;
  if (history) {
    for (const AnswerRecord& row : history->Rows(library)) {
      asked.insert(row.line);
      // A line counts as learned once an answer moved it from the last stage to 0; the set counts
      // each line once.
      if (row.stageBefore == AbhsTable::kStageCount && row.stageAfter == 0) learned.insert(row.line);
    }
    // The query starts 29 days back. Each of the 30 days, oldest first, takes its row from the
    // result or stays at zeros, the later row winning on duplicates.
    const std::vector<DayCount> days = history->AnswersPerDay(library, DayText(now, -29));
    for (int offset = -29; offset <= 0; ++offset) {
      DayCount count{DayText(now, offset), 0, 0};
      for (const DayCount& day : days)
        if (day.day == count.day) count = day;
      statistics.lastDays.push_back(count);
    }
    char today[16];
    std::snprintf(today, sizeof today, "%04d-%02d-%02d", now.year, now.month, now.day);
    statistics.streak = history->StudyStreak(today);
    statistics.mostMissed = history->MostMissed(library, 10);
  } else {
    for (int offset = -29; offset <= 0; ++offset) statistics.lastDays.push_back({DayText(now, offset), 0, 0});
  }
  statistics.learned = static_cast<int>(learned.size());
  // Only askable lines count; a line is never asked when no table entry and no history row names
  // it.
  for (size_t line = 0; line < words.Size(); ++line) {
    if (!words.IsAskable(line)) continue;
    ++statistics.words;
    const int64_t index = static_cast<int64_t>(line);
    if (!scheduled.count(index) && !asked.count(index)) ++statistics.neverAsked;
  }
  return statistics;
}

// Gives one line each for the library and its word count, the stage counts as stage:count,
// never-asked and learned, the 30 due counts, and the 30 right/total pairs, oldest first. Then
// come the streak and the most-missed words with their miss counts, or a fallback line when there
// are none.
std::vector<std::string> LearningStatistics::Lines() const {
  std::vector<std::string> lines;
  lines.push_back("词库：" + library + "，共 " + std::to_string(words) + " 个单词");
  std::string stagesLine = "复习阶段：";
  for (size_t i = 0; i < stages.size(); ++i)
    stagesLine += (i ? " " : "") + std::to_string(i + 1) + ":" + std::to_string(stages[i]);
  lines.push_back(stagesLine);
  lines.push_back("从未练习：" + std::to_string(neverAsked) + "，已经掌握（完成复习计划）：" + std::to_string(learned));
  std::string due = "今后30天每天到期的复习：";
  for (size_t i = 0; i < dueByDay.size(); ++i) due += (i ? " " : "") + std::to_string(dueByDay[i]);
  lines.push_back(due);
  std::string answered = "最近30天每天答题（答对/总数）：";
  for (size_t i = 0; i < lastDays.size(); ++i)
    answered += (i ? " " : "") + std::to_string(lastDays[i].right) + "/" + std::to_string(lastDays[i].answers);
  lines.push_back(answered);
  lines.push_back("连续学习：" + std::to_string(streak) + " 天");
  std::string missed = "最常答错：";
  for (size_t i = 0; i < mostMissed.size(); ++i)
    missed += (i ? "，" : "") + mostMissed[i].word + "（" + std::to_string(mostMissed[i].misses) + "）";
  lines.push_back(mostMissed.empty() ? "最常答错：暂无" : missed);
  return lines;
}

}  // namespace duvelin
