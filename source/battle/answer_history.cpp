/*
 * Keeps each quiz answer as a row of an SQLite table and answers the statistics queries from it.
 * Open first makes the folder. OpenSound then sets WAL and full sync, creates the table and index
 * when absent, runs quick_check and checks that the expected columns exist. When any step fails,
 * the file and its -wal and -shm companions are renamed aside with a time stamp and a new file is
 * opened. Every method prepares its own Statement, which is finalised when the method returns, and
 * Record's insert is a single autocommitted statement.
 */
#include "battle/answer_history.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

namespace duvelin {
namespace {

// Columns after `way` default to 0. The index on (library, time) matches the per-library queries,
// which filter on library and on the day prefix of time.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS answers("
    " id INTEGER PRIMARY KEY,"
    " time TEXT NOT NULL,"
    " library TEXT NOT NULL,"
    " line INTEGER NOT NULL,"
    " word TEXT NOT NULL,"
    " right INTEGER NOT NULL,"
    " way TEXT NOT NULL,"
    " typing INTEGER NOT NULL DEFAULT 0,"
    " listening INTEGER NOT NULL DEFAULT 0,"
    " stage_before INTEGER NOT NULL DEFAULT 0,"
    " stage_after INTEGER NOT NULL DEFAULT 0,"
    " answer_ms INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS answers_by_library ON answers(library, time);";

// A prepared statement that finalises itself.
class Statement {
 public:
  // When preparing fails, sqlite3_prepare_v2 leaves the handle null; ok() reports that, and each
  // caller checks it before binding or stepping.
  Statement(sqlite3* database, const char* sql) { sqlite3_prepare_v2(database, sql, -1, &m_statement, nullptr); }
  ~Statement() { sqlite3_finalize(m_statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return m_statement != nullptr; }
  sqlite3_stmt* get() const { return m_statement; }
  void Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may be gone before the statement
    // is stepped.
    sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void Bind(int index, int64_t number) { sqlite3_bind_int64(m_statement, index, number); }
  // False for SQLITE_DONE and for any error alike, so the read loops below stop on either; Record
  // needs to tell DONE apart and calls sqlite3_step itself.
  bool Step() { return sqlite3_step(m_statement) == SQLITE_ROW; }
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    // The length comes from sqlite3_column_bytes, so text with embedded NULs survives, and a NULL
    // column gives an empty string.
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(m_statement, column)))
                : std::string();
  }
  int64_t Number(int column) const { return sqlite3_column_int64(m_statement, column); }

 private:
  sqlite3_stmt* m_statement = nullptr;
};

// Opens the file as a history: WAL, full sync, the schema, and a check that it is sound.
sqlite3* OpenSound(const std::filesystem::path& file, std::string& why) {
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // A failed open may still return a handle, which carries the message and must be closed.
    why = database ? sqlite3_errmsg(database) : "cannot open";
    sqlite3_close(database);
    return nullptr;
  }
  // A lock held by another connection makes statements wait up to 2 s instead of failing at once
  // with SQLITE_BUSY.
  sqlite3_busy_timeout(database, 2000);
  char* error = nullptr;
  const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") + kSchema;
  bool sound = sqlite3_exec(database, setup.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
  if (!sound) why = error ? error : "schema";
  sqlite3_free(error);
  if (sound) {
    Statement check(database, "PRAGMA quick_check");
    // quick_check returns the single row "ok" for a sound file, and otherwise rows describing the
    // problems.
    sound = check.ok() && check.Step() && check.Text(0) == "ok";
    if (!sound) why = "quick_check failed";
  }
  if (sound) {
    // A table of the name with other columns is no history of ours.
    Statement columns(database, "SELECT time, library, line, word, right, way, typing, listening, stage_before, "
                                "stage_after, answer_ms FROM answers LIMIT 1");
    // Preparing is enough: the prepare fails when any listed column is missing from the table.
    sound = columns.ok();
    if (!sound) why = sqlite3_errmsg(database);
  }
  if (!sound) {
    sqlite3_close(database);
    return nullptr;
  }
  return database;
}

std::string StampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // The stamp has the form "YYYYMMDD-HHMMSS": 15 characters plus the terminator, well within the
  // buffer.
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

// Each Statement is finalised before its method returns, so no prepared statement is left open
// when the handle closes.
AnswerHistory::~AnswerHistory() { sqlite3_close(m_database); }

Result<std::unique_ptr<AnswerHistory>> AnswerHistory::Open(const std::filesystem::path& file,
                                                           std::filesystem::path* setAside) {
  std::error_code error;
  // The error is ignored on purpose: if the folder cannot be made, OpenSound fails and reports the
  // reason.
  std::filesystem::create_directories(file.parent_path(), error);
  std::string why;
  if (sqlite3* database = OpenSound(file, why)) return std::unique_ptr<AnswerHistory>(new AnswerHistory(database));
  // Not a sound history: keep it (and its journal files) aside and start anew.
  const std::filesystem::path aside = file.string() + ".damaged-" + StampNow();
  // When the damaged file cannot be moved, a reopen would meet the same file, so Open fails with
  // the first reason.
  std::filesystem::rename(file, aside, error);
  if (error) return Error{"答题记录文件无法使用：" + why};
  // The WAL and shared-memory files move with it, so the new database does not pick up the old
  // journal. They may not exist, hence the ignored errors.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::rename(file.string() + suffix, aside.string() + suffix, ignored);
  }
  if (setAside) *setAside = aside;
  sqlite3* database = OpenSound(file, why);
  if (!database) return Error{"答题记录文件无法建立：" + why};
  return std::unique_ptr<AnswerHistory>(new AnswerHistory(database));
}

Status AnswerHistory::Record(const AnswerRecord& answer) {
  Statement insert(m_database,
                   "INSERT INTO answers(time, library, line, word, right, way, typing, listening, stage_before, "
                   "stage_after, answer_ms) VALUES(?,?,?,?,?,?,?,?,?,?,?)");
  if (!insert.ok()) return Error{std::string("答题记录没有写入：") + sqlite3_errmsg(m_database)};
  insert.Bind(1, answer.time);
  insert.Bind(2, answer.library);
  insert.Bind(3, answer.line);
  insert.Bind(4, answer.word);
  // The bools are widened to int64_t to pick the numeric Bind overload; they are stored as 0 or 1.
  insert.Bind(5, int64_t{answer.right});
  insert.Bind(6, answer.way);
  insert.Bind(7, int64_t{answer.typing});
  insert.Bind(8, int64_t{answer.listening});
  insert.Bind(9, int64_t{answer.stageBefore});
  insert.Bind(10, int64_t{answer.stageAfter});
  insert.Bind(11, answer.answerMs);
  // For an INSERT, SQLITE_DONE is the only success.
  if (sqlite3_step(insert.get()) != SQLITE_DONE)
    return Error{std::string("答题记录没有写入：") + sqlite3_errmsg(m_database)};
  return {};
}

std::vector<DayCount> AnswerHistory::AnswersPerDay(const std::string& library, const std::string& firstDay) const {
  Statement query(m_database,
                  "SELECT substr(time, 1, 10) AS day, count(*), sum(right) FROM answers WHERE library = ? AND "
                  "substr(time, 1, 10) >= ? GROUP BY day ORDER BY day");
  std::vector<DayCount> days;
  if (!query.ok()) return days;
  query.Bind(1, library);
  query.Bind(2, firstDay);
  while (query.Step())
    days.push_back({query.Text(0), static_cast<int>(query.Number(1)), static_cast<int>(query.Number(2))});
  return days;
}

std::vector<MissedWord> AnswerHistory::MostMissed(const std::string& library, int count) const {
  Statement query(m_database,
                  "SELECT word, line, count(*) AS misses FROM answers WHERE library = ? AND right = 0 "
                  "GROUP BY word ORDER BY misses DESC, max(time) DESC, word LIMIT ?");
  std::vector<MissedWord> words;
  if (!query.ok()) return words;
  query.Bind(1, library);
  query.Bind(2, int64_t{count});
  while (query.Step()) words.push_back({query.Text(0), query.Number(1), static_cast<int>(query.Number(2))});
  return words;
}

int AnswerHistory::StudyStreak(const std::string& today) const {
  // The query reads every library, so the streak counts study in any library.
  Statement query(m_database, "SELECT DISTINCT substr(time, 1, 10) AS day FROM answers ORDER BY day DESC");
  if (!query.ok()) return 0;
  std::vector<std::string> days;
  while (query.Step()) days.push_back(query.Text(0));
  // Walk back day by day from today (or yesterday, when today has nothing yet).
  auto previous = [](const std::string& day) {
    std::tm t{};
    t.tm_year = std::stoi(day.substr(0, 4)) - 1900;
    t.tm_mon = std::stoi(day.substr(5, 2)) - 1;
    // Subtracting one from tm_mday and letting mktime normalise steps back a day. Day 01 gives
    // tm_mday 0, the last day of the month before, and this also crosses into the year before.
    // Noon keeps a daylight-saving shift from moving the date.
    t.tm_mday = std::stoi(day.substr(8, 2)) - 1;
    t.tm_hour = 12;
    std::mktime(&t);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &t);
    return std::string(text);
  };
  // A today shorter than "YYYY-MM-DD" holds no day.
  if (days.empty() || today.size() < 10) return 0;
  std::string expected = today.substr(0, 10);
  size_t i = 0;
  while (i < days.size() && days[i] > expected) ++i;  // a clock set back: days after today
  if (i == days.size()) return 0;
  // With nothing today the streak may still end yesterday. Example: days {yesterday, the day
  // before, four days ago} give a streak of 2, which stops at the gap.
  if (days[i] != expected) expected = previous(expected);
  int streak = 0;
  while (i < days.size() && days[i] == expected) {
    ++streak;
    ++i;
    expected = previous(expected);
  }
  return streak;
}

std::vector<AnswerRecord> AnswerHistory::Rows(const std::string& library) const {
  Statement query(m_database,
                  "SELECT time, library, line, word, right, way, typing, listening, stage_before, stage_after, "
                  "answer_ms FROM answers WHERE library = ? ORDER BY id");
  std::vector<AnswerRecord> rows;
  if (!query.ok()) return rows;
  query.Bind(1, library);
  while (query.Step()) {
    AnswerRecord row;
    row.time = query.Text(0);
    row.library = query.Text(1);
    row.line = query.Number(2);
    row.word = query.Text(3);
    row.right = query.Number(4) != 0;
    row.way = query.Text(5);
    row.typing = query.Number(6) != 0;
    row.listening = query.Number(7) != 0;
    row.stageBefore = static_cast<int>(query.Number(8));
    row.stageAfter = static_cast<int>(query.Number(9));
    row.answerMs = query.Number(10);
    rows.push_back(std::move(row));
  }
  return rows;
}

int64_t AnswerHistory::RowCount() const {
  Statement query(m_database, "SELECT count(*) FROM answers");
  // A failed query also gives 0, so it looks the same as an empty table.
  return query.ok() && query.Step() ? query.Number(0) : 0;
}

}  // namespace duvelin
