// What the battle commands ask of the word-battle window: run a battle modally and report its
// outcome, and give the HTML of an inline battle for a maze page and of each answer in it. The
// battle window implements it; UnfoughtBattles stands in where there is none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace duvelin {

enum class BattleOpening { Plain, Zoom };

struct BattleRequest {
  int32_t mode = 1;       // 1 quiz, 2 dig, 3 fight, 4 game, 5 love, 6 bubble, 7 gomoku
  int32_t parameter = 0;
  int32_t fight = 0;      // the fight number, for the modes that have one
  BattleOpening opening = BattleOpening::Plain;
  std::string partner;    // GBK; mode 5
  int32_t weather = 0;    // the game's Weather value, for the battle's particles
  bool noEscape = false;  // closing early never succeeds
  int32_t playerMoney = 0;  // what the paid hint may spend
  int32_t playerPills = 0;  // time speed-up pills the choices may use
};

// The window's modal result (1 won, 2 lost or closed) and its counters after the battle.
struct BattleOutcome {
  int32_t result = 2;
  int32_t rightCount = 0;   // right answers (field work and exams)
  int32_t digCounter = 0;   // the window's dig counter
  std::vector<std::string> finds;  // GBK item names found in field work, one per piece
  // What the battle announced to the player: experience, money, spirit in % of its maximum.
  int32_t experience = 0;
  int32_t money = 0;
  int32_t spiritPercent = 0;
  int32_t pillsUsed = 0;
};

class BattleRunner {
 public:
  virtual ~BattleRunner() = default;
  virtual BattleOutcome RunBattle(const BattleRequest& request) = 0;
  // The inline battle's HTML (GBK) for the chat layer's cell.
  virtual std::string InlineBattleHtml(int32_t parameter) = 0;
  // The HTML (GBK) the chat layer's cell shows after answer `answer` of the inline battle.
  virtual std::string InlineAnswerHtml(int32_t /*answer*/) { return std::string(); }
};

// Battles before there is a battle kind to fight: each ends at once with result 2, as a lost
// battle, and an inline battle shows nothing.
class UnfoughtBattles final : public BattleRunner {
 public:
  BattleOutcome RunBattle(const BattleRequest&) override { return BattleOutcome{}; }
  std::string InlineBattleHtml(int32_t) override { return std::string(); }
};

// Battles handed to a runner that comes later (the battle window is made after the game): until
// then, and without one, battles go unfought.
class ForwardingBattles final : public BattleRunner {
 public:
  void SetTarget(BattleRunner* target) { m_target = target; }
  BattleOutcome RunBattle(const BattleRequest& request) override { return Target().RunBattle(request); }
  std::string InlineBattleHtml(int32_t parameter) override { return Target().InlineBattleHtml(parameter); }
  std::string InlineAnswerHtml(int32_t answer) override { return Target().InlineAnswerHtml(answer); }

 private:
  BattleRunner& Target() { return m_target ? *m_target : m_unfought; }
  BattleRunner* m_target = nullptr;
  UnfoughtBattles m_unfought;
};

}  // namespace duvelin
