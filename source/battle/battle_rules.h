// The battle kinds of the word-battle window and what an answer means in each: the plain quiz
// (kinds 1 and 5), field work and exams (kind 2) with their finds, the fight quizzes (kinds 3
// and 4); the counters, the window caption, the weather draw at the opening, the free-close mark,
// the escape rule when the window is closed early, and the result the commands get. The rules
// act on a BattleStage — status lines, pauses, the find's big text, the next question, the end —
// which the window implements with its scene and the command-line tool with printed lines. The
// bubble game and gomoku (kinds 6 and 7) have their own rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "common/line_list.h"
#include "common/random.h"

namespace duvelin {

enum BattleKind : int32_t { kQuizBattle = 1, kFieldWork = 2, kFightBattle = 3, kGameBattle = 4, kLoveBattle = 5,
                            kBubbleBattle = 6, kGomokuBattle = 7 };

inline constexpr int32_t kHerbGathering = 200;
inline constexpr int32_t kMeditation = 300;
inline constexpr int32_t kExamBase = 1000;
// A fight ends lost at this many wrong answers.
inline constexpr int32_t kFightLosingAnswers = 3;

class BattleStage {
 public:
  virtual ~BattleStage() = default;
  // Texts are GBK; no text hides the line.
  virtual void ShowStatus(StatusLine line, std::optional<std::string> text) = 0;
  virtual void Pause(int milliseconds) = 0;
  // A find: its sound and the big text item + " 挖到一" in green.
  virtual void ShowFind(const std::string& text) = 0;
  virtual void HideBigText() = 0;
  virtual void AskNext() = 0;
  virtual void End(int32_t result) = 0;
};

// The weather of a battle: particles on or off, and the particle picture and drift.
struct BattleWeather {
  bool on = false;
  int kind = 0;
  int picture = 0;
  int drift = 0;
};
// The draw from the game's Weather value; `previous` keeps its picture and drift for kinds
// above 4.
BattleWeather DrawBattleWeather(int32_t weather, const BattleWeather& previous, Random& random);

// The find of a right answer in field work: the walk over the list's lines.
std::optional<std::string> DrawFind(const LineList& lines, Random& random);

class BattleRules {
 public:
  BattleRules(BattleStage& stage, Random& random) : m_stage(stage), m_random(random) {}

  // The opening: counters reset, and for kind 5 the free-close mark and parameter − 1. The
  // find lists are those of the program folder (empty: no finds).
  void Open(int32_t kind, int32_t parameter);
  void SetFindLists(LineList herbs, LineList minerals) {
    m_herbFinds = std::move(herbs);
    m_mineralFinds = std::move(minerals);
  }
  // The window caption of the battle (UTF-8).
  std::string Caption() const;
  // The background picture number a battle of this kind asks for; nothing keeps the loaded one.
  std::optional<int> Background() const;
  // Kinds 1–5 ask their first question at once.
  bool AsksAtOpening() const { return m_kind >= kQuizBattle && m_kind <= kLoveBattle; }
  // The upper status line's choice prompts are shown in these kinds.
  bool ShowsChoicePrompts() const { return m_kind == kQuizBattle || m_kind == kFieldWork || m_kind == kLoveBattle; }

  // The outcomes of an answer.
  void Right();
  void Wrong();

  // A close request while the battle runs. Closes: the window may close (a free close has shown
  // its bonus). Otherwise the escape failed: the caller answers the open question with the third
  // choice.
  enum class CloseAnswer { Closes, Stays };
  CloseAnswer RequestClose(bool noEscape);
  void SetFreeClose() { m_freeClose = true; }

  int32_t Kind() const { return m_kind; }
  int32_t Parameter() const { return m_parameter; }
  int32_t DoneCount() const { return m_done; }
  int32_t RightCount() const { return m_right; }
  int32_t MonsterStrength() const { return m_monsterStrength; }
  bool FreeClose() const { return m_freeClose; }
  bool Ended() const { return m_result.has_value(); }
  int32_t Result() const { return m_result.value_or(2); }
  // The finds of this battle (GBK item names), one entry per piece, for the goods counts.
  const std::vector<std::string>& Finds() const { return m_finds; }
  // The rewards announced in this battle, for the player: experience, money, spirit (% of its
  // maximum). A mini-game's win adds its own.
  int32_t RewardExperience() const { return m_rewardExperience; }
  int32_t RewardMoney() const { return m_rewardMoney; }
  int32_t RewardSpiritPercent() const { return m_rewardSpiritPercent; }
  void AddRewards(int32_t experience, int32_t money) {
    m_rewardExperience += experience;
    m_rewardMoney += money;
  }

 private:
  void End(int32_t result);
  void FieldWorkAnswer(bool right);
  void FightAnswer(bool right);

  BattleStage& m_stage;
  Random& m_random;
  LineList m_herbFinds, m_mineralFinds;
  int32_t m_kind = kQuizBattle;
  int32_t m_parameter = 0;
  int32_t m_done = 1;
  int32_t m_right = 0;
  int32_t m_fightRight = 0, m_fightWrong = 0;
  int32_t m_monsterStrength = 0;
  bool m_freeClose = false;  // once set, for the rest of the run
  std::optional<int32_t> m_result;
  std::vector<std::string> m_finds;
  int32_t m_rewardExperience = 0;
  int32_t m_rewardMoney = 0;
  int32_t m_rewardSpiritPercent = 0;
};

}  // namespace duvelin
