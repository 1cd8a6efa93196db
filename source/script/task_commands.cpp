// Tasks and messages: accepting a task marks it in the event store and lists it as open;
// completing one moves it to the completed list and reads its reward text from the task file
// "dat\task.upp" (money, experience and goods as the first three runs of digits), announced on
// the chat line, the goods named given when the catalogue knows them; messages are kept in their list. Saving the lists is the save games' work.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/gbk_text.h"
#include "common/line_list.h"
#include "content/protected_text.h"
#include "script/command_groups.h"
#include "script/core_commands.h"
#include "script/event_store.h"
#include "script/game_state.h"
#include "script/interpreter.h"
#include "settings/game_options.h"

namespace duvelin {
namespace {

using Args = CommandArguments;

void Append(std::optional<std::vector<std::string>>& list, std::string entry) {
  if (!list) list.emplace();
  list->push_back(std::move(entry));
}

// The reward text of task `number`: the value of its line in the task file, empty when the
// file or the line is missing.
std::string RewardText(const CoreCommandServices& services, int32_t number) {
  const GameIdCheck check{services.options.general.game_id, &services.prompter};
  const LineList lines = ReadProtectedText(services.folder.Resolve("dat\\task.upp"), PasswordKind::Derived, check);
  const std::string key = std::to_string(number);
  for (const std::string& line : lines) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos && TrimBlanks(std::string_view(line).substr(0, equals)) == key)
      return line.substr(equals + 1);
  }
  return std::string();
}

// The runs of decimal digits of a reward text; a run that the text's end cuts off is not one.
std::vector<int64_t> DigitRuns(std::string_view text) {
  std::vector<int64_t> runs;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == text.size()) break;
    int64_t value = 0;
    for (size_t k = start; k < i; ++k) value = std::min<int64_t>(value * 10 + (text[k] - '0'), INT32_MAX);
    runs.push_back(value);
  }
  return runs;
}

}  // namespace

void RegisterTaskCommands(CommandTable& table, CoreCommands& core) {
  CoreCommandServices& services = core.Services();
  GameState& state = services.state;

  table.Add("game_add_task", "n", [&](const Args& a) {
    const int32_t number = a.Integer(0);
    if (core.CheckResEvent(number) == 0) {
      if (!core.RefuseReservedNumber(number)) {
        core.StoreForWriting().WriteInteger(kFoodsSection, number, 1);
        state.UnsavedGame = true;
      }
      Append(state.tasks.open, std::to_string(number));
    }
    core.ReloadChatList();
    return 1;
  });

  table.Add("game_comp_task", "n", [&](const Args& a) -> ScriptValue {
    const int32_t number = a.Integer(0);
    if (core.CheckResEvent(number) == 0) return 0;
    const std::string key = std::to_string(number);
    core.StoreForWriting().Delete(kFoodsSection, number);
    Append(state.tasks.completed, key);
    if (state.tasks.open) {
      auto& open = *state.tasks.open;
      open.erase(std::remove(open.begin(), open.end(), key), open.end());
    }
    const std::string reward = RewardText(services, number);
    if (reward.empty()) {
      core.Chat(Utf8ToGbk(kTaskMissingChat));
      return 0;
    }
    PartyTable& party = state.party;
    const std::vector<int64_t> runs = DigitRuns(reward);
    if (runs.size() > 0) {
      party.SetAttribute(0, PartyTable::kMoney, static_cast<int32_t>(party.Money() + runs[0]));
      core.Chat(Utf8ToGbk("金钱增加：") + std::to_string(runs[0]));
    }
    if (runs.size() > 1) {
      for (int32_t member = 0; member < party.MemberCount(); ++member)
        party.SetAttribute(member, PartyTable::kExperience,
                           static_cast<int32_t>(party.Attribute(member, PartyTable::kExperience) + runs[1]));
      core.Chat(Utf8ToGbk("经验值增加：") + std::to_string(runs[1]));
      core.CheckLevel();
    }
    if (runs.size() > 2 && runs[2] > 0) {
      const std::string open = Utf8ToGbk("“"), close = Utf8ToGbk("”");
      const size_t from = reward.find(open);
      const size_t to = from == std::string::npos ? std::string::npos : reward.find(close, from + open.size());
      if (to != std::string::npos) {
        const std::string name = reward.substr(from + open.size(), to - from - open.size());
        // The goods announced reach the bag when the catalogue knows them.
        if (const std::optional<int32_t> number = core.Catalogue().NumberOf(name))
          state.goods.Change(*number, static_cast<int32_t>(std::min<int64_t>(runs[2], 255)));
        core.Chat(Utf8ToGbk("得到物品") + name + Utf8ToGbk(" 数量：") + std::to_string(runs[2]));
      }
    }
    for (int32_t member = 0; member < party.MemberCount(); ++member)
      party.SetAttribute(member, PartyTable::kCompletedTasks, party.Attribute(member, PartyTable::kCompletedTasks) + 1);
    core.ReloadChatList();
    return 1;
  });

  table.Add("game_add_message", "t", [&state](const Args& a) {
    Append(state.tasks.messages, a.TextOrEmpty(0));
    return 1;
  });
}

}  // namespace duvelin
