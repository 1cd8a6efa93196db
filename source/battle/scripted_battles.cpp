/*
 * Runs a battle with no window. It opens the battle kind's rules, and while the rules want another
 * question it has the quiz build one, prints it, answers with the slot the script calls for and
 * hands the verdict back to the rules. The rules call back through the BattleStage overrides:
 * AskNext sets m_askPending, which is all that keeps the loop going, and ShowStatus and ShowFind
 * print GBK texts as UTF-8 lines. When the script runs out, the window is asked to close.
 */
#include "battle/scripted_battles.h"

#include "battle/word_library_state.h"
#include "common/gbk_text.h"

namespace duvelin {
namespace {
// Close requests tried once the script has run out of answers, before the battle is given up.
constexpr int kCloseAttempts = 60;
}  // namespace

ScriptedBattles::ScriptedBattles(WordLibraryState& libraries, Random& random,
                                 std::function<void(const std::string&)> print)
    : m_quiz(libraries, random), m_rules(*this, random), m_print(std::move(print)) {}

void ScriptedBattles::ShowStatus(StatusLine, std::optional<std::string> text) {
  if (text && !text->empty()) m_print("status " + GbkToUtf8(*text));
}

void ScriptedBattles::ShowFind(const std::string& text) { m_print("find " + GbkToUtf8(text)); }

BattleOutcome ScriptedBattles::RunBattle(const BattleRequest& request) {
  m_rules.Open(request.mode, request.parameter);
  bool closed = false;
  if (m_rules.AsksAtOpening()) {
    m_askPending = true;
    int closeAttempts = 0;
    while (m_askPending && !m_rules.Ended() && !closed) {
      // Cleared before asking, so only an AskNext made by the rules while this answer is handled
      // brings another question.
      m_askPending = false;
      const QuizQuestion& question = m_quiz.Build();
      m_print("question " + GbkToUtf8(question.display));
      if (m_rules.ShowsChoicePrompts()) {
        ShowStatus(StatusLine::Upper, Utf8ToGbk(kChoicesDelayedText));
        ShowStatus(StatusLine::Upper, Utf8ToGbk(kChooseAnswerText));
      }
      int slot = 2;
      if (m_nextAnswer < m_answers.size()) {
        const bool right = m_answers[m_nextAnswer++] == ScriptedAnswer::Right;
        // A scripted wrong answer takes the slot after the correct one, wrapping: correct slot 2
        // gives slot 0.
        slot = right ? question.correctSlot : (question.correctSlot + 1) % 3;
      } else {
        // Out of answers: the window is closed, as often as the escape rule asks.
        while (!closed) {
          // Only failed requests are counted, over the whole battle; the 61st failure is taken as
          // closed.
          if (m_rules.RequestClose(request.noEscape) == BattleRules::CloseAnswer::Closes || ++closeAttempts > kCloseAttempts)
            closed = true;
          else
            break;  // the escape failed: the third choice answers the open question
        }
        if (closed) break;
      }
      switch (m_quiz.Answer(slot, QuizForm::Window)) {
        case AnswerVerdict::Right: m_rules.Right(); break;
        case AnswerVerdict::Wrong: m_rules.Wrong(); break;
        case AnswerVerdict::NoQuestion: break;
      }
    }
  }
  BattleOutcome outcome;
  // A battle the rules have not ended reports result 2.
  outcome.result = m_rules.Ended() ? m_rules.Result() : 2;
  outcome.rightCount = m_rules.RightCount();
  outcome.finds = m_rules.Finds();
  m_print("battle mode " + std::to_string(request.mode) + " parameter " + std::to_string(request.parameter) +
          " fight " + std::to_string(request.fight) + " => " + std::to_string(outcome.result));
  return outcome;
}

}  // namespace duvelin
