// Battles without a window, answered from a script of right and wrong answers: the questions are
// built and answered by the quiz and the battle kinds' rules as in the battle window, and every
// status line the battle shows and its result are told as lines of text. The command-line tool
// runs game scenes with it; the inline battle of a maze page is served by the same quiz.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_rules.h"
#include "battle/quiz.h"
#include "script/battle_runner.h"

namespace duvelin {

class WordLibraryState;

enum class ScriptedAnswer { Right, Wrong };

class ScriptedBattles final : public BattleRunner, private BattleStage {
 public:
  // `print` receives UTF-8 lines; the find lists are the program folder's.
  ScriptedBattles(WordLibraryState& libraries, Random& random, std::function<void(const std::string&)> print);

  void SetAnswers(std::vector<ScriptedAnswer> answers) { m_answers = std::move(answers); }
  void SetQuestionSettings(const QuestionSettings& settings) { m_quiz.SetSettings(settings); }
  void SetFindLists(LineList herbs, LineList minerals) { m_rules.SetFindLists(std::move(herbs), std::move(minerals)); }
  // The inline battle's end (notice 36).
  void SetInlineBattleOver(std::function<void()> over) { m_quiz.SetInPageActions({}, std::move(over)); }

  BattleOutcome RunBattle(const BattleRequest& request) override;
  std::string InlineBattleHtml(int32_t parameter) override { return m_quiz.StartInPage(parameter); }
  std::string InlineAnswerHtml(int32_t answer) override { return m_quiz.AnswerInPage(answer); }

 private:
  void ShowStatus(StatusLine line, std::optional<std::string> text) override;
  void Pause(int) override {}
  void ShowFind(const std::string& text) override;
  void HideBigText() override {}
  void AskNext() override { m_askPending = true; }
  void End(int32_t) override {}
  void Ask(bool noEscape);

  Quiz m_quiz;
  BattleRules m_rules;
  std::function<void(const std::string&)> m_print;
  std::vector<ScriptedAnswer> m_answers;
  size_t m_nextAnswer = 0;
  bool m_askPending = false;
};

}  // namespace duvelin
