/*
 * Runs one quiz question at a time over WordLibraryState. Build picks a line, builds the question,
 * and notes the word's earlier stage and the moment it was shown. Answer updates the click
 * counters, the review schedule and the repeat queue. RecordAnswer writes an AnswerRecord to the
 * history, when there is one, and always to the session list. The in-page form builds on these:
 * StartInPage sets the count and builds the first question, and AnswerInPage answers and returns
 * the next HTML table. Answer reads the open question and the current line, so it has to follow
 * Build.
 */
#include "battle/quiz.h"

#include <cstdio>

#include "common/gbk_text.h"

#include "battle/pop_save_record.h"
#include "battle/word_library_state.h"

namespace duvelin {

const QuizQuestion& Quiz::Build() {
  m_answered = false;
  const size_t line = m_libraries.PickAskableWord();
  const PickerModes& modes = m_libraries.Picker().Modes();
  std::optional<int64_t> sequentialPrevious;
  // Only sequential order without the schedule passes a previous position, which makes the
  // neighbouring lines the distractors. For example, position 4 passes 3.
  if (modes.sequentialMode && !modes.scheduleMode)
    sequentialPrevious = static_cast<int64_t>(m_libraries.Picker().SequentialPosition()) - 1;
  m_question = BuildQuizQuestion(m_libraries.Library(), line, m_settings, sequentialPrevious, m_random);
  // The stage the word stood in before this pick: a scheduled pick has just moved it on.
  const WordPicker& picker = m_libraries.Picker();
  m_stageBefore = picker.ScheduledMark() ? picker.LastServedStage() : picker.Table().StageOf(static_cast<int64_t>(line));
  MarkShown();
  return m_question;
}

void Quiz::MarkShown() {
  // Without a clock the shown tick is not updated, and RecordAnswer leaves the record's time and
  // answerMs unset.
  if (m_clock) m_shownTick = m_clock->TickCount();
}

void Quiz::RecordAnswer(bool right) {
  AnswerRecord record;
  const size_t line = m_libraries.CurrentLineIndex();
  record.library = m_libraries.HistoryName();
  record.line = static_cast<int64_t>(line);
  // A current line outside the library gives an empty word. Otherwise the word is the GBK text
  // before the first '=' converted to UTF-8, or the whole line when it has no '='.
  const std::string& text = line < m_libraries.Library().Size() ? m_libraries.Library().Line(line) : std::string();
  record.word = GbkToUtf8(std::string_view(text).substr(0, text.find('=')));
  record.right = right;
  record.way = m_way.way;
  record.typing = m_way.typing;
  record.listening = m_way.listening;
  record.stageBefore = m_stageBefore;
  record.stageAfter = m_libraries.Picker().Table().StageOf(static_cast<int64_t>(line));
  if (m_clock) {
    const LocalDateTime now = m_clock->Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    record.time = stamp;
    record.answerMs = static_cast<int64_t>(m_clock->TickCount() - m_shownTick);
  }
  if (m_history) m_history->Record(record);  // a history that cannot write never stops the quiz
  m_session.push_back(std::move(record));
}

void Quiz::MoveCorrectChoiceToFirstSlot() {
  // Nothing happens when the right choice is already first, or when no question is open (a
  // negative slot).
  if (m_question.correctSlot <= 0) return;
  std::swap(m_question.choices[0], m_question.choices[static_cast<size_t>(m_question.correctSlot)]);
  m_question.correctSlot = 0;
}

AnswerVerdict Quiz::Answer(int slot, QuizForm form) {
  m_answered = true;
  m_question.noTyping = false;
  // A closed question returns NoQuestion and records nothing. A question is closed after a wrong
  // window answer or after the last right in-page answer.
  if (m_question.correctSlot < 0) return AnswerVerdict::NoQuestion;
  if (slot == m_question.correctSlot) {
    if (m_counters) m_counters->Set(TPopSaveRecord::kRightClicks, m_counters->Get(TPopSaveRecord::kRightClicks) + 1);
    m_libraries.NoteCorrectAnswer(m_libraries.CurrentLineIndex());
    RecordAnswer(true);
    return AnswerVerdict::Right;
  }
  if (form == QuizForm::Window) {
    // Setting the slot to −1 makes a second click on this question return NoQuestion.
    m_question.correctSlot = -1;
    if (m_counters) m_counters->Set(TPopSaveRecord::kWrongClicks, m_counters->Get(TPopSaveRecord::kWrongClicks) + 1);
    QueueCurrentForRepeat();
  }
  // A wrong in-page answer is recorded but neither counted nor queued for repeating.
  RecordAnswer(false);
  return AnswerVerdict::Wrong;
}

void Quiz::QueueCurrentForRepeat() {
  // A negative repeat gap turns repeating off.
  if (m_libraries.Picker().Modes().RepeatGap() >= 0) m_libraries.QueueForRepeat(m_libraries.CurrentLineIndex());
}

std::string Quiz::InPageQuestion() {
  Build();
  if (m_speak) m_speak(m_question.text);
  // A listening test is drawn only when the question has no blank and is not in reverse.
  const bool listening = m_question.blankPosition == 0 && !m_settings.reverse &&
                         DrawListeningTest(m_listeningEvery, m_random);
  return InlineQuestionRows(m_question, listening);
}

std::string Quiz::StartInPage(int32_t remaining) {
  m_remaining = remaining;
  // The first question counts as done number 1. Each right answer moves one question from
  // remaining to done.
  m_done = 1;
  return InlineAnswerTable(m_remaining, InPageQuestion());
}

std::string Quiz::AnswerInPage(int slot) {
  // The table shows the count from before the answer. For example, starting with 3, a right answer
  // shows 3 above the next question and leaves 2 remaining.
  const int32_t before = m_remaining;
  std::string rows;
  switch (Answer(slot, QuizForm::InPage)) {
    case AnswerVerdict::NoQuestion: break;
    case AnswerVerdict::Right:
      // A right answer with none remaining ends the form: the pass row is shown and battleOver
      // runs.
      if (m_remaining <= 0) {
        rows = kInlinePassRow;
        // The question is over: a second click on its rows changes nothing.
        m_question.correctSlot = -1;
        if (m_battleOver) m_battleOver();
      } else {
        --m_remaining;
        ++m_done;
        rows = InPageQuestion();
      }
      break;
    case AnswerVerdict::Wrong:
      // The question stays open, and its rows stay under the message so that it can be answered.
      rows = InlineWrongRows(m_question) + InlineQuestionRows(m_question, false);
      break;
  }
  return InlineAnswerTable(before, rows);
}

}  // namespace duvelin
