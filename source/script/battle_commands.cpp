// Battles and speech: each battle command opens the word-battle window with its kind, parameter
// and marks and turns the window's outcome into the command's value; game_pop_a runs inline in
// a maze page when battles may stay in the page. The two speaking commands go to the voices.
#include <algorithm>
#include <string>

#include "script/battle_runner.h"
#include "script/command_groups.h"
#include "script/core_commands.h"
#include "script/game_host.h"
#include "script/game_state.h"
#include "script/interpreter.h"
#include "settings/game_options.h"

namespace duvelin {
namespace {

using Args = CommandArguments;

// Only result 1 counts as won; 2 (lost or closed) and any other value give 0.
ScriptValue Won(const BattleOutcome& outcome) { return outcome.result == 1 ? 1 : 0; }

}  // namespace

void RegisterBattleCommands(CommandTable& table, CoreCommands& core) {
  CoreCommandServices& services = core.Services();
  BattleRunner& battles = services.battles;
  // The lambda keeps references to core, services and battles, so they must outlive the command
  // table. Every battle marks the game unsaved, then applies its finds, pills, money, spirit and
  // experience.
  auto run = [&battles, &core, &services](int32_t mode, int32_t parameter, int32_t fight, BattleOpening opening,
                                          std::string partner = {}) {
    GameState& state = services.state;
    // A battle changes the game, whatever its outcome.
    state.UnsavedGame = true;
    BattleOutcome outcome = battles.RunBattle(BattleRequest{mode, parameter, fight, opening, std::move(partner),
                                                            state.Weather, state.NoEscape, state.party.Money(),
                                                            state.party.Attribute(0, PartyTable::kSpeedUpPills)});
    // Each find is one piece of the item of that name in the goods catalogue.
    for (const std::string& find : outcome.finds) {
      // The catalogue is loaded before each find. If a load fails, the rest of the finds are
      // dropped, and a name the catalogue doesn't have adds nothing.
      if (!core.Catalogue().Load(services.folder)) break;
      if (auto number = core.Catalogue().NumberOf(find)) state.goods.Change(*number, 1);
    }
    // What the battle announced reaches the player.
    PartyTable& party = state.party;
    if (outcome.pillsUsed)
      party.SetAttribute(0, PartyTable::kSpeedUpPills, party.Attribute(0, PartyTable::kSpeedUpPills) - outcome.pillsUsed);
    if (outcome.money) party.SetAttribute(0, PartyTable::kMoney, party.Money() + outcome.money);
    if (outcome.spiritPercent) {
      const int32_t maximum = party.Attribute(0, PartyTable::kSpiritMaximum);
      // The gain is maximum * spiritPercent / 100 in integers, held at the maximum. For example,
      // maximum 200, spirit 150 and 40% give 150 + 80 = 230, which becomes 200.
      party.SetAttribute(0, PartyTable::kSpirit,
                         std::min(maximum, party.Attribute(0, PartyTable::kSpirit) + maximum * outcome.spiritPercent / 100));
    }
    if (outcome.experience) {
      party.SetAttribute(0, PartyTable::kExperience, party.Attribute(0, PartyTable::kExperience) + outcome.experience);
      // The level is checked only after the experience has been added.
      core.CheckLevel();
    }
    return outcome;
  };

  table.Add("game_pop", "n", [run](const Args& a) { return Won(run(1, a.Integer(0), 0, BattleOpening::Plain)); });
  table.Add("game_pop_a", "n", [&core, &services, &battles, run](const Args& a) -> ScriptValue {
    const GameState& state = services.state;
    // Inline battles happen only in maze scenes when the mg_pop option is off. The layer is
    // centred in the visible body: scroll top 100, client height 600 and height 200 give top 100 +
    // 200 = 300. The command returns at once without running a battle, so the game isn't marked
    // unsaved and no rewards are applied here.
    if (!services.options.quiz.mg_pop && (state.SceneAttributes & SCENE_MAZE)) {
      Browser& browser = services.browser;
      const int32_t top = browser.BodyScrollTop() + (browser.BodyClientHeight() - kInlineBattleHeight) / 2;
      browser.SetElementStyle(kChatLayerId, "height", std::to_string(kInlineBattleHeight) + "px");
      browser.SetElementStyle(kChatLayerId, "top", std::to_string(top) + "px");
      core.ShowChatLayer(battles.InlineBattleHtml(a.Integer(0)));
      return kInlineBattleStarted;
    }
    return Won(run(1, a.Integer(0), 0, BattleOpening::Zoom));
  });
  table.Add("game_pop_dig", "n", [run](const Args& a) -> ScriptValue {
    const int32_t code = a.Integer(0);
    const BattleOutcome outcome = run(2, code, 0, BattleOpening::Plain);
    // Codes below 1000 give the won flag. Other codes give 0 once the dig counter is past 35, and
    // otherwise the number of right answers.
    if (code < 1000) return Won(outcome);
    return outcome.digCounter > 35 ? 0 : outcome.rightCount;
  });
  struct Fight {
    const char* name;
    int32_t mode;
    BattleOpening opening;
  };
  for (const Fight& fight : {Fight{"game_pop_fight", 3, BattleOpening::Plain}, Fight{"game_pop_fight_a", 3, BattleOpening::Zoom},
                             Fight{"game_pop_game", 4, BattleOpening::Plain}}) {
    table.Add(fight.name, "ab", [run, fight](const Args& a) {
      // A parameter of 0 or below becomes 1, and the second argument is passed as the fight
      // number.
      return Won(run(fight.mode, std::max(a.Integer(0), 1), a.Integer(1), fight.opening));
    });
  }
  // The partner text is optional, and the command gives 1 whatever the outcome.
  table.Add("game_pop_love", "nt", [run](const Args& a) {
    run(5, a.Integer(0), 0, BattleOpening::Plain, a.TextOrEmpty(1));
    return 1;
  });
  table.Add("game_bubble", "n", [run](const Args& a) { return Won(run(6, a.Integer(0), 0, BattleOpening::Plain)); });
  table.Add("game_wuziqi", "n", [run](const Args& a) { return Won(run(7, a.Integer(0), 0, BattleOpening::Plain)); });

  GameHost& host = services.host;
  table.Add("game_spk_string", "t", [&host](const Args& a) {
    // English is spoken only when there is text and read-aloud is available. Chinese speech below
    // has no such availability check, and both commands always give 1.
    if (a.Text(0) && host.ReadAloudAvailable()) host.SpeakEnglish(*a.Text(0));
    return 1;
  });
  table.Add("game_chinese_spk", "t", [&host](const Args& a) {
    if (a.Text(0)) host.SpeakChinese(*a.Text(0));
    return 1;
  });
}

}  // namespace duvelin
