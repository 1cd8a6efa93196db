// The party table's commands and the names and roles: the player is the party's only member, so
// money, experience and spirit change on the player, and changes of a member beyond the player
// are refused; the bet plays its quiz for the player's money; scenes read the player's attributes,
// level and goods counts. Last, every command that only yields a constant.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/gbk_text.h"
#include "common/random.h"
#include "script/battle_runner.h"
#include "script/command_groups.h"
#include "script/core_commands.h"
#include "script/game_state.h"
#include "script/interpreter.h"
#include "settings/game_options.h"

namespace duvelin {
namespace {

using Args = CommandArguments;

// Runs `change` on member a − 1, or on every member for a = 0. False (nothing done) for an a
// beyond the member count + 1.
template <typename Change>
bool ForMembers(const PartyTable& party, int32_t a, Change change) {
  if (a > party.MemberCount() + 1) return false;
  const int32_t first = a == 0 ? 0 : a - 1;
  const int32_t last = a == 0 ? party.MemberCount() - 1 : first;
  for (int32_t member = std::max(first, 0); member <= last && member < party.MemberCount(); ++member) change(member);
  return true;
}

}  // namespace

void RegisterPartyCommands(CommandTable& table, CoreCommands& core) {
  CoreCommandServices& services = core.Services();
  GameState& state = services.state;
  PartyTable& party = state.party;

  table.Add("game_move_money", "", [](const Args&) { return 1; });
  table.Add("game_clear_money", "", [](const Args&) { return 1; });
  table.Add("game_attribute_change", "abc", [&party, &core](const Args& a) {
    const bool done = ForMembers(party, a.Integer(0), [&](int32_t member) {
      const int64_t value = int64_t{party.Attribute(member, a.Integer(1))} + a.Integer(2);
      party.SetAttribute(member, a.Integer(1), value < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)));
    });
    if (a.Integer(1) == PartyTable::kExperience) core.CheckLevel();
    return Flag(done);
  });
  table.Add("game_lingli_add", "ab", [&party](const Args& a) {
    return Flag(ForMembers(party, a.Integer(0), [&](int32_t member) {
      const int64_t maximum = party.Attribute(member, PartyTable::kSpiritMaximum);
      const int64_t rise = std::llround(static_cast<double>(maximum) * a.Integer(1) / 100.0);
      const int64_t value = std::min(party.Attribute(member, PartyTable::kSpirit) + rise, maximum);
      party.SetAttribute(member, PartyTable::kSpirit, value < 0 ? 0 : static_cast<int32_t>(value));
    }));
  });
  table.Add("game_role_value_half", "a", [&party](const Args& a) {
    return Flag(ForMembers(party, a.Integer(0), [&](int32_t member) {
      party.SetAttribute(member, PartyTable::kHalved, party.Attribute(member, PartyTable::kHalved) / 2);
    }));
  });
  table.Add("game_bet", "ab", [&](const Args& a) {
    if (!state.temps.Find(a.Integer(0))) {
      state.temps.Write(a.Integer(0), std::to_string(party.Money()));
      state.TempsMark = 1;
    }
    const int32_t stake = state.temps.ReadInteger(a.Integer(0)) & 0xFF;
    const bool quizWon = services.battles.RunBattle({1, 1, 0, BattleOpening::Plain, {}}).result == 1;
    const bool won = quizWon && services.random.Below(3) == (a.Integer(1) == 1 ? 1u : 0u);
    party.SetAttribute(0, PartyTable::kMoney, party.Money() + (won ? stake : -stake));
    return Flag(won);
  });
  table.Add("game_add_user_dwjh", "abc", [&](const Args& a) -> ScriptValue {
    if (a.Integer(0) == 1 && party.CompanionSlotsFull()) {
      core.Chat(Utf8ToGbk(kPartyFullChat));
      return 0;
    }
    return 1;
  });

  // What scenes read of the player and the bag: an attribute of member a − 1 (attribute 1 is the
  // level, worked out from the experience), whether it reaches c, and how many of goods n are
  // carried. Members beyond the player read 0.
  const auto attribute = [&party](int32_t a, int32_t number) -> int32_t {
    if (a != 1 || !party.HasPlayer()) return 0;
    return number == PartyTable::kLevel ? party.Level() : party.Attribute(0, number);
  };
  table.Add("game_get_role_suxing", "ab", [attribute](const Args& a) {
    return ScriptValue(attribute(a.Integer(0), a.Integer(1)));
  });
  table.Add("game_check_role_values", "abc", [attribute](const Args& a) {
    return Flag(attribute(a.Integer(0), a.Integer(1)) >= a.Integer(2));
  });
  table.Add("game_get_goods_count", "n", [&state](const Args& a) {
    const int32_t number = a.Integer(0);
    return ScriptValue(number >= 1 && number < GoodsCounts::kSize ? state.goods.Count(number) : 0);
  });

  Interpreter& interpreter = services.interpreter;
  table.Add("game_newname_from_oldname", "t", [&interpreter](const Args& a) {
    return interpreter.SetSharedTextResult(a.TextOrEmpty(0));
  });
  for (const char* name : {"game_get_newname_at_id", "game_get_oldname_at_id"}) {
    table.Add(name, "", [&interpreter](const Args&) {
      return interpreter.SetSharedTextResult(interpreter.SharedTextResult());
    });
  }
  table.Add("game_id_from_oldname", "", [](const Args&) { return ScriptValue(-1); });

  // Commands kept for content written for the online game: they only yield a constant.
  for (const char* name :
       {"game_talk", "game_accouter1_wid", "game_add_friend", "game_del_friend", "game_rename", "game_checkname_abc",
        "game_not_rename", "game_role_is_exist", "game_role_count", "game_role_sex_count", "game_id_is_name",
        "game_sex_from_id", "game_change_sex", "game_get_accoutre", "game_check_role_values_byid",
        "game_goods_change_n", "game_is_online"})
    table.Add(name, "", [](const Args&) { return ScriptValue(0); });
  for (const char* name :
       {"game_trade", "game_prop_enbd", "game_set_role_0_hide", "game_role_only_show", "game_role_reshow",
        "game_role_all_mtl", "game_kill_game_time", "game_set_game_time", "game_rename_byid", "game_show_note",
        "game_netuserinfo"})
    table.Add(name, "", [](const Args&) { return ScriptValue(1); });
  TGameOptions& options = services.options;
  table.Add("game_is_net_hide", "", [&options](const Args&) { return Flag(options.general.game_net_hide == 1); });
  table.Add("game_show_logon", "t", [&state](const Args& a) {
    state.logonText = a.TextOrEmpty(0);
    return 1;
  });
}

}  // namespace duvelin
