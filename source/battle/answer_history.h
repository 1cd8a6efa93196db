// The learner's answer history: every quiz answer (time, library, line, word, right or wrong,
// how it was asked, the review stage before and after, how long it took) as one row of an
// SQLite file in WAL mode, committed as it is written, so that a kill at any moment loses at
// most the answer being written. A damaged file is set aside (renamed with ".damaged-" and the
// time) and a new one started: the history never stands in the way of learning. Queries give
// the figures the statistics and the session summary show. Where the file lies is the caller's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

struct sqlite3;

namespace duvelin {

struct AnswerRecord {
  std::string time;      // local "YYYY-MM-DD HH:MM:SS"
  std::string library;   // the schedule name without ".abhs" (UTF-8): "四级词汇.ini", "words.ini"
  int64_t line = 0;
  std::string word;      // UTF-8
  bool right = false;
  std::string way;       // "battle 1" … "battle 7", "page", "trainer"
  bool typing = false;
  bool listening = false;
  int stageBefore = 0;   // 0: not in the schedule; 1..8 its stage
  int stageAfter = 0;
  int64_t answerMs = 0;
};

struct DayCount {
  std::string day;  // "YYYY-MM-DD"
  int answers = 0;
  int right = 0;
};

struct MissedWord {
  std::string word;
  int64_t line = 0;
  int misses = 0;
};

class AnswerHistory {
 public:
  struct Opened;
  ~AnswerHistory();
  AnswerHistory(const AnswerHistory&) = delete;
  AnswerHistory& operator=(const AnswerHistory&) = delete;

  // Opens or creates the file. A file that is not a sound history is renamed aside and a new
  // one made; `setAside` then names the old file's new path. Fails only when no file can be
  // made at all (an unwritable folder).
  static Result<std::unique_ptr<AnswerHistory>> Open(const std::filesystem::path& file,
                                                     std::filesystem::path* setAside = nullptr);

  Status Record(const AnswerRecord& answer);

  // Answers per day of `library` from `firstDay` on (inclusive), days without answers left out.
  std::vector<DayCount> AnswersPerDay(const std::string& library, const std::string& firstDay) const;
  // The words of `library` most often answered wrong, most first, at most `count`.
  std::vector<MissedWord> MostMissed(const std::string& library, int count) const;
  // The days in a row, ending today or yesterday, on which any answer was given.
  int StudyStreak(const std::string& today) const;
  // Every row of a library, oldest first (for tests and the tool).
  std::vector<AnswerRecord> Rows(const std::string& library) const;
  int64_t RowCount() const;

 private:
  explicit AnswerHistory(sqlite3* database) : m_database(database) {}
  sqlite3* m_database;
};

// The history's data path below the program folder.
inline constexpr char kAnswerHistoryPath[] = "dat\\answers.sqlite";

}  // namespace duvelin
