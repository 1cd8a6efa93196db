// The open quiz question of the battle window and of the in-page form: picking the line from the
// current library, building the question, and the bookkeeping of an answer (the click totals,
// the review schedule, the repeat queue). The in-page form's HTML is made here too, with its
// remaining and done counts. Showing the question — bars, delays, typing, keys — is the window's
// work; what an answer means for the battle is BattleRules'.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/answer_history_store.h"
#include "battle/quiz_question.h"
#include "common/clock.h"

namespace duvelin {

class WordLibraryState;
class TPopSaveRecord;

enum class AnswerVerdict { NoQuestion, Right, Wrong };
enum class QuizForm { Window, InPage };

// How the open question is asked, for the answer history: "battle 1".."battle 7", "page",
// "trainer"; typed or heard.
struct AnswerWay {
  std::string way;
  bool typing = false;
  bool listening = false;
};

class Quiz {
 public:
  Quiz(WordLibraryState& libraries, Random& random) : m_libraries(libraries), m_random(random) {}

  // The statistics' click totals; none: not counted.
  void SetCounters(TPopSaveRecord* record) { m_counters = record; }
  void SetSettings(const QuestionSettings& settings) { m_settings = settings; }
  // Every answer goes to the history (none: not recorded), timed by the clock.
  void SetHistory(AnswerHistoryStore* history, Clock* clock) {
    m_history = history;
    m_clock = clock;
  }
  void SetWay(AnswerWay way) { m_way = std::move(way); }
  AnswerWay& Way() { return m_way; }
  // The choices are in front of the learner: the answer's time counts from here.
  void MarkShown();
  // The answers since the last StartSession, as recorded (also without a history).
  void StartSession() { m_session.clear(); }
  const std::vector<AnswerRecord>& SessionAnswers() const { return m_session; }
  const QuestionSettings& Settings() const { return m_settings; }

  // BuildQuestion's choice of line and the question: picks until the line can be asked.
  const QuizQuestion& Build();
  const QuizQuestion& Question() const { return m_question; }
  bool Answered() const { return m_answered; }
  bool NoTyping() const { return m_question.noTyping; }
  // The window's typing mode puts the right choice on bar 1.
  void MoveCorrectChoiceToFirstSlot();

  // AnswerChoice's bookkeeping for slot 0–2. A right answer counts and goes to the review
  // schedule; a wrong one in the window counts, closes the question and queues the word for
  // repeating (when the repeat gap is 0 or more). A wrong in-page answer leaves it open.
  AnswerVerdict Answer(int slot, QuizForm form);
  // The typing countdown ran out: the word is queued for repeating.
  void QueueCurrentForRepeat();
  // The same, counted in the history as a wrong answer.
  void AnswerTimedOut() {
    QueueCurrentForRepeat();
    RecordAnswer(false);
  }

  // The in-page form. `speak` says the question text; `battleOver` runs after the last right
  // answer (the main window's notice 36).
  void SetInPageActions(std::function<void(const std::string&)> speak, std::function<void()> battleOver) {
    m_speak = std::move(speak);
    m_battleOver = std::move(battleOver);
  }
  void SetListeningEvery(int32_t every) { m_listeningEvery = every; }
  // game_pop_a in a maze page: the first question of `remaining` + 1, in its table.
  std::string StartInPage(int32_t remaining);
  // game_asw_html_in_pop: the answer's table.
  std::string AnswerInPage(int slot);
  int32_t Remaining() const { return m_remaining; }
  int32_t DoneCount() const { return m_done; }

 private:
  std::string InPageQuestion();
  void RecordAnswer(bool right);

  WordLibraryState& m_libraries;
  Random& m_random;
  TPopSaveRecord* m_counters = nullptr;
  QuestionSettings m_settings;
  QuizQuestion m_question;
  bool m_answered = false;
  std::function<void(const std::string&)> m_speak;
  std::function<void()> m_battleOver;
  int32_t m_listeningEvery = 0;
  int32_t m_remaining = 0;
  int32_t m_done = 1;
  AnswerHistoryStore* m_history = nullptr;
  Clock* m_clock = nullptr;
  AnswerWay m_way;
  int m_stageBefore = 0;
  uint32_t m_shownTick = 0;
  std::vector<AnswerRecord> m_session;
};

}  // namespace duvelin
