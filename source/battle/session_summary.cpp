/*
 * Builds the end-of-session summary from the quiz's answer records. A right answer adds to the
 * right count, and also to the scheduled count when it moved the word's stage. A wrong answer adds
 * to the wrong count, and to the queued count while queueing is on; each missed line is listed
 * once with its meaning. The minutes to the next review come from the schedule's stage heads and
 * are worded by DueText, and CountsLine and ScheduleLine turn the totals into UTF-8 text.
 */
#include "battle/session_summary.h"

#include <algorithm>
#include <set>

#include "battle/quiz_question.h"
#include "common/gbk_text.h"

namespace duvelin {

std::optional<int64_t> MinutesToNextReview(const AbhsTable& table, int32_t nowPacked) {
  std::optional<int64_t> soonest;
  for (int stage = 1; stage <= AbhsTable::kStageCount; ++stage) {
    if (table.StageEntries(stage).empty()) continue;
    const int32_t head = table.HeadTime(stage);
    // Due once now − head exceeds the threshold; in packed units of the same day 32 make a
    // minute, 2048 an hour, and each day adds 65536.
    const int64_t left = std::max<int64_t>(0, int64_t{head} + AbhsTable::Threshold(stage) + 1 - nowPacked);
    // Partial minutes round up: 1 day, 3 hours and 40 units gives 1440 + 180 + (40 + 31) / 32 =
    // 1622 minutes.
    const int64_t minutes = left / 65536 * 1440 + (left % 65536) / 2048 * 60 + (left % 2048 + 31) / 32;
    soonest = soonest ? std::min(*soonest, minutes) : minutes;
  }
  return soonest;
}

std::string DueText(int64_t minutes) {
  if (minutes <= 0) return "现在";
  if (minutes < 60) return std::to_string(minutes) + " 分钟后";
  // Hours round to the nearest: 89 minutes gives (89 + 30) / 60 = 1, and 90 gives 2. From 48 hours
  // on days round the same way: 3600 minutes gives (3600 + 720) / 1440 = 3.
  if (minutes < 48 * 60) return std::to_string((minutes + 30) / 60) + " 小时后";
  return std::to_string((minutes + 720) / 1440) + " 天后";
}

SessionSummary SummariseSession(const std::vector<AnswerRecord>& answers, const WordLibrary& library,
                                const AbhsTable& table, int32_t nowPacked, bool queueing, bool scheduleOn) {
  SessionSummary summary;
  summary.scheduleOn = scheduleOn;
  std::set<int64_t> seen;
  for (const AnswerRecord& answer : answers) {
    if (answer.right) {
      ++summary.right;
      // Raising the stage counts as scheduled, and so does taking a word from a stage above 0 back
      // to 0.
      if (answer.stageAfter > answer.stageBefore || (answer.stageBefore > 0 && answer.stageAfter == 0)) ++summary.scheduled;
      continue;
    }
    ++summary.wrong;
    if (queueing) ++summary.queued;
    // Repeats are keyed by line number, so a line missed twice adds 2 to wrong but appears once in
    // missed.
    if (!seen.insert(answer.line).second) continue;
    SummaryWord word{answer.word, {}};
    // A line number outside the library leaves the meaning empty.
    if (answer.line >= 0 && static_cast<size_t>(answer.line) < library.Size())
      word.meaning = GbkToUtf8(ChoiceTextOf(library.Line(static_cast<size_t>(answer.line)), false));
    summary.missed.push_back(std::move(word));
  }
  if (scheduleOn) summary.nextReviewMinutes = MinutesToNextReview(table, nowPacked);
  return summary;
}

std::string SessionSummary::CountsLine() const {
  const int total = right + wrong;
  std::string line = "答对 " + std::to_string(right) + " 题，答错 " + std::to_string(wrong) + " 题";
  // Rounds to the nearest percent: 2 right of 3 gives (200 + 1) / 3 = 67%. With no answers the
  // percentage is left out.
  if (total > 0) line += "，正确率 " + std::to_string((right * 100 + total / 2) / total) + "%";
  return line;
}

std::string SessionSummary::ScheduleLine() const {
  std::string line = "进入重复队列 " + std::to_string(queued) + " 个";
  if (!scheduleOn) return line + "；复习计划（艾宾浩斯）未开启";
  line += "，进入或升入复习计划 " + std::to_string(scheduled) + " 个；下次复习：";
  line += nextReviewMinutes ? DueText(*nextReviewMinutes) : std::string("暂无");
  return line;
}

}  // namespace duvelin
