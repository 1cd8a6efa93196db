/*
 * Registers the core commands (scenes, events, temps, goods and money, page and messages, numbers)
 * and then hands the same table to the other command groups, which work through this object's
 * shared operations. Each command closes over references to the services' game state, browser,
 * prompter or interpreter, so it reads and changes that state when it runs, not when it is
 * registered. Scene changes go through EnterScene, which moves the scene numbers and clears the
 * weather; the page is then written whole or as the body only. Event writes need the game's event
 * store and throw without it, while reads fall back to defaults.
 */
#include "script/core_commands.h"

#include "common/gbk_text.h"
#include "common/settings_file.h"
#include "content/protected_text.h"
#include "script/command_groups.h"
#include "script/game_host.h"
#include "script/event_store.h"
#include "script/game_state.h"
#include "script/interpreter.h"
#include "script/scene_pages.h"
#include "script/script_error.h"
#include "settings/game_options.h"

namespace duvelin {
namespace {

using Args = CommandArguments;

// A relative GBK path that names something inside its folder: not absolute, no drive, no ".."
// component.
bool StaysInsideFolder(std::string_view name) {
  // A leading slash or backslash makes an absolute path; an empty name passes here and the loop
  // sees a single empty component.
  if (!name.empty() && (name.front() == '\\' || name.front() == '/')) return false;
  // Any colon is refused, a drive letter or not.
  if (name.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  // The test is `<=` so the component after the last separator is checked too; start then ends at
  // size()+1. For "a\..\b" the components are "a" and "..", and the second is refused.
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    // Only a whole ".." component is refused; names such as "..a" or "a.." pass.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

enum class ListForm { And, Or };

// The list forms of the event checks: the stem applied to each number of a "," list.
ScriptValue ApplyToList(const std::optional<std::string>& list, ListForm form,
                        const std::function<int32_t(int32_t)>& stem) {
  // A null text yields 0 in both forms.
  if (!list) return 0;
  std::string_view rest = *list;
  // The search starts at position 1, so a comma as the first character does not end an empty item
  // but stays in the first item's text.
  for (size_t comma = rest.find(',', 1); comma != std::string_view::npos; comma = rest.find(',', 1)) {
    // An item that does not parse is handed to the stem as 0.
    const int32_t value = stem(ParseInteger(rest.substr(0, comma)).value_or(0));
    // And stops at the first 0 and Or at the first 1; any other stem value ends neither.
    if (form == ListForm::And && value == 0) return 0;
    if (form == ListForm::Or && value == 1) return 1;
    rest.remove_prefix(comma + 1);
  }
  // A list ending in a comma leaves an empty tail, which counts as And's 1 or Or's 0; "3,4," under
  // And with both present gives 1.
  if (rest.empty()) return form == ListForm::And ? 1 : 0;
  // The last item's stem value is returned as it is: with And over "12,15", stem(12) is 1, the
  // loop moves on, and stem(15) is the result.
  return stem(ParseInteger(rest).value_or(0));
}

}  // namespace

// The core groups are added first; Add replaces an entry of the same name, so a later group's
// command of that name is the one kept.
void CoreCommands::Register(CommandTable& table) {
  RegisterScenes(table);
  RegisterEvents(table);
  RegisterTemps(table);
  RegisterGoodsAndMoney(table);
  RegisterPageAndMessages(table);
  RegisterNumbers(table);
  RegisterPageCommands(table, *this);
  RegisterPartyCommands(table, *this);
  RegisterTimeCommands(table, *this);
  RegisterBattleCommands(table, *this);
  RegisterTaskCommands(table, *this);
}

// --- Scenes -----------------------------------------------------------------------------------

std::string CoreCommands::EnterScene(int32_t number) {
  GameState& state = m_services.state;
  // Re-entering the current scene keeps PreviousScene, so reloads do not overwrite where the
  // player came from.
  if (number != state.CurrentScene) {
    state.PreviousScene = state.CurrentScene;
    state.CurrentScene = number;
  }
  // The weather is cleared on every entry, reloads included.
  state.Weather = 0;
  return JoinLinesCrLf(m_services.scenes.LoadScene(number));
}

int32_t CoreCommands::ShowScene(int32_t number) {
  m_services.browser.WritePage(EnterScene(number));
  return 1;
}

int32_t CoreCommands::DirectScene(int32_t number) {
  const std::string page = EnterScene(number);
  // While ListReload is set the scene is still entered (numbers moved, page loaded), but the body
  // is not rewritten.
  if (!m_services.state.ListReload) m_services.browser.SetBodyInnerHtml(page);
  return 1;
}

int32_t CoreCommands::Page(int32_t offset) {
  // Above 9999 the argument is an absolute scene number, otherwise an offset from the current one:
  // with CurrentScene 120, Page(-1) shows 119 and Page(10001) shows 10001; 0 leaves the page as it
  // is.
  if (offset > 9999) return ShowScene(offset);
  if (offset != 0) return ShowScene(m_services.state.CurrentScene + offset);
  return 1;
}

int32_t CoreCommands::Reload() {
  GameState& state = m_services.state;
  // A mark of 1 left by a temp write is raised to 2 before the scene is redrawn; any other mark
  // stays.
  if (state.TempsMark == 1) state.TempsMark = 2;
  return ShowScene(state.CurrentScene);
}

int32_t CoreCommands::ReloadDirect() {
  GameState& state = m_services.state;
  if (state.TempsMark == 1) state.TempsMark = 2;
  // DirectReload is set here and not cleared in this method.
  state.DirectReload = true;
  return DirectScene(state.CurrentScene);
}

int32_t CoreCommands::ReloadChatList() {
  GameState& state = m_services.state;
  // Cleared again also when the load fails, or every later redisplay would write nothing.
  struct ListReloadScope {
    bool& flag;
    ~ListReloadScope() { flag = false; }
  } scope{state.ListReload};
  // Set after the scope object exists, so its destructor clears the flag however DirectScene ends.
  state.ListReload = true;
  return DirectScene(state.CurrentScene);
}

int32_t CoreCommands::StartNewGame(int32_t showFirstScene) {
  // The goods catalogue is loaded, if that hook is set, before the game state is reset.
  if (m_services.loadGoodsCatalogue) m_services.loadGoodsCatalogue();
  m_services.state.StartNewGame();
  // Only 0 shows the first scene; any other value starts the game without showing it.
  if (showFirstScene == 0) ShowScene(kFirstScene);
  return 1;
}

void CoreCommands::RegisterScenes(CommandTable& table) {
  GameState& state = m_services.state;
  table.Add("game_show_scene", "n", [this](const Args& a) { return ShowScene(a.Integer(0)); });
  table.Add("game_page", "n", [this](const Args& a) { return Page(a.Integer(0)); });
  table.Add("game_direct_scene", "n", [this](const Args& a) { return DirectScene(a.Integer(0)); });
  table.Add("game_direct_page", "n", [this](const Args& a) {
    HideChatLayer();
    return DirectScene(a.Integer(0));
  });
  table.Add("game_reload", "", [this](const Args&) { return Reload(); });
  table.Add("game_reload_direct", "", [this](const Args&) { return ReloadDirect(); });
  table.Add("game_reload_chatlist", "", [this](const Args&) { return ReloadChatList(); });
  // PreviousScene goes through Page, so a number above 9999 is shown as it is, a smaller one is
  // taken as an offset from the current scene, and 0 does nothing.
  table.Add("game_goto_oldpage", "", [this, &state](const Args&) { return Page(state.PreviousScene); });
  // Only reports the sum; the scene does not change.
  table.Add("game_get_pscene_id", "n", [&state](const Args& a) { return ScriptValue(state.CurrentScene + a.Integer(0)); });
  table.Add("game_get_pscene_id_s", "n", [this, &state](const Args& a) {
    // The sum is widened to 64 bits before it becomes text.
    return m_services.interpreter.SetOwnTextResult("game_get_pscene_id_s",
                                                   std::to_string(int64_t{state.CurrentScene} + a.Integer(0)));
  });
  table.Add("game_start_now", "n", [this](const Args& a) { return StartNewGame(a.Integer(0)); });
  table.Add("game_cmd_execute", "t", [this](const Args& a) -> ScriptValue {
    const std::string name = a.TextOrEmpty(0);
    // Only the exact names "Pstart" and "Psave" are known, letter case included; any other name
    // returns 0.
    if (name == "Pstart") return StartNewGame(0);
    if (name == "Psave") {
      m_services.host.OpenSaveWindow();
      return 1;
    }
    return 0;
  });
  table.Add("game_weather", "n", [&state](const Args& a) {
    state.Weather = a.Integer(0);
    return 1;
  });
  table.Add("game_run_off_no", "n", [&state](const Args& a) {
    // An argument of 0 sets NoEscape; any other value clears it.
    state.NoEscape = a.Integer(0) == 0;
    return 1;
  });
}

// --- Events -----------------------------------------------------------------------------------

EventStore& CoreCommands::StoreForWriting() {
  // Writing before a game has started throws a ScriptError.
  if (!m_services.state.events) throw ScriptError("错误，游戏尚未开始，不能记录事件。");
  return *m_services.state.events;
}

bool CoreCommands::RefuseReservedNumber(int32_t number) {
  // Only numbers above 1000 may be written; for 1000 and below an error box is shown and the
  // command returns 0 without writing.
  if (number > 1000) return false;
  m_services.prompter.ShowMessage(kReservedEventMessage, "错误", Prompter::Buttons::Ok, Prompter::Icon::Error);
  return true;
}

int32_t CoreCommands::CheckResEvent(int32_t number) const {
  const auto& events = m_services.state.events;
  // Without a store every resource event reads 0.
  return events ? events->ReadInteger(kFoodsSection, number, 0) : 0;
}

int32_t CoreCommands::CheckSceneEvent(int32_t number) const {
  const auto& events = m_services.state.events;
  // A missing entry reads -1 and is then mapped to 0, so a stored -1 also reads 0.
  const int32_t value = events ? events->ReadInteger(kEventsSection, number, -1) : -1;
  return value == -1 ? 0 : value;
}

void CoreCommands::RegisterEvents(CommandTable& table) {
  GameState& state = m_services.state;
  // Builds one writer per section: each stores 1 under the number and marks the game unsaved.
  auto adder = [this, &state](const char* section) {
    return [this, &state, section](const Args& a) -> ScriptValue {
      if (RefuseReservedNumber(a.Integer(0))) return 0;
      StoreForWriting().WriteInteger(section, a.Integer(0), 1);
      state.UnsavedGame = true;
      return 1;
    };
  };
  table.Add("game_add_res_event", "n", adder(kFoodsSection));
  table.Add("game_add_scene_event", "n", adder(kEventsSection));

  auto checkRes = [this](int32_t n) { return CheckResEvent(n); };
  // The "not" forms are 1 exactly when the check gives 0, so any nonzero stored value counts as
  // present.
  auto notRes = [this](int32_t n) { return CheckResEvent(n) == 0 ? 1 : 0; };
  auto checkScene = [this](int32_t n) { return CheckSceneEvent(n); };
  auto notScene = [this](int32_t n) { return CheckSceneEvent(n) == 0 ? 1 : 0; };
  table.Add("game_check_res_event", "n", [checkRes](const Args& a) { return ScriptValue(checkRes(a.Integer(0))); });
  table.Add("game_check_scene_event", "n", [checkScene](const Args& a) { return ScriptValue(checkScene(a.Integer(0))); });
  // Reads the same value as game_check_scene_event.
  table.Add("game_read_scene_integer", "n", [checkScene](const Args& a) { return ScriptValue(checkScene(a.Integer(0))); });
  table.Add("game_not_res_event", "n", [notRes](const Args& a) { return ScriptValue(notRes(a.Integer(0))); });
  table.Add("game_not_scene_event", "n", [notScene](const Args& a) { return ScriptValue(notScene(a.Integer(0))); });

  struct ListCommand {
    const char* name;
    std::function<int32_t(int32_t)> stem;
    ListForm form;
  };
  const ListCommand lists[] = {
      {"game_check_res_event_and", checkRes, ListForm::And},   {"game_not_res_event_and", notRes, ListForm::And},
      {"game_check_scene_event_and", checkScene, ListForm::And}, {"game_not_scene_event_and", notScene, ListForm::And},
      {"game_check_res_event_or", checkRes, ListForm::Or},     {"game_not_res_event_or", notRes, ListForm::Or},
      {"game_check_scene_event_or", checkScene, ListForm::Or},  {"game_not_scene_event_or", notScene, ListForm::Or},
  };
  for (const ListCommand& list : lists) {
    // The stem and form are copied into the command, because the lists array ends with this
    // method.
    table.Add(list.name, "t", [stem = list.stem, form = list.form](const Args& a) {
      return ApplyToList(a.Text(0), form, stem);
    });
  }

  table.Add("game_del_res_event", "n", [&state](const Args& a) {
    // Without a store the delete does nothing, and the command still returns 1.
    if (state.events) state.events->Delete(kFoodsSection, a.Integer(0));
    return 1;
  });
  table.Add("game_del_scene_event", "n", [&state](const Args& a) {
    if (state.events) state.events->Delete(kEventsSection, a.Integer(0));
    return 1;
  });
  table.Add("game_write_scene_integer", "na", [this, &state](const Args& a) -> ScriptValue {
    if (RefuseReservedNumber(a.Integer(0))) return 0;
    StoreForWriting().WriteInteger(kEventsSection, a.Integer(0), a.Integer(1));
    state.UnsavedGame = true;
    return 1;
  });
  table.Add("game_read_scene_string", "n", [this, &state](const Args& a) {
    std::string text;
    // No store or no entry gives an empty text.
    if (state.events) text = state.events->Read(kEventsSection, a.Integer(0)).value_or(std::string());
    return m_services.interpreter.SetSharedTextResult(std::move(text));
  });
  table.Add("game_write_scene_string", "nt", [this, &state](const Args& a) {
    StoreForWriting().Write(kEventsSection, a.Integer(0), a.TextOrEmpty(1));
    state.UnsavedGame = true;
    return 1;
  });
}

// --- Temps and the factor ---------------------------------------------------------------------

void CoreCommands::RegisterTemps(CommandTable& table) {
  GameState& state = m_services.state;
  table.Add("game_write_temp", "na", [&state](const Args& a) {
    // The integer is stored as its decimal text.
    state.temps.Write(a.Integer(0), std::to_string(a.Integer(1)));
    state.TempsMark = 1;
    return 1;
  });
  table.Add("game_read_temp", "n", [&state](const Args& a) { return ScriptValue(state.temps.ReadInteger(a.Integer(0))); });
  table.Add("game_check_temp", "na", [&state](const Args& a) {
    // The temp must exist: a missing temp gives 0 even when the bound is 0 or below.
    return Flag(state.temps.Find(a.Integer(0)).has_value() && state.temps.ReadInteger(a.Integer(0)) >= a.Integer(1));
  });
  table.Add("game_write_temp_string", "nt", [&state](const Args& a) {
    state.temps.Write(a.Integer(0), a.TextOrEmpty(1));
    state.TempsMark = 1;
    return 1;
  });
  table.Add("game_read_temp_string", "n", [this, &state](const Args& a) {
    // A missing temp reads as a single space.
    return m_services.interpreter.SetSharedTextResult(state.temps.Find(a.Integer(0)).value_or(" "));
  });
  table.Add("game_clear_temp", "", [&state](const Args&) {
    state.ClearTemps();
    return 1;
  });
  table.Add("game_read_factor", "", [&state](const Args&) { return ScriptValue(state.Factor); });
  table.Add("game_write_factor", "n", [&state](const Args& a) {
    state.Factor = a.Integer(0);
    return 1;
  });
}

// --- Goods and money --------------------------------------------------------------------------

void CoreCommands::RegisterGoodsAndMoney(CommandTable& table) {
  GameState& state = m_services.state;
  table.Add("game_goods_change", "na", [&state](const Args& a) {
    state.UnsavedGame = true;
    state.goods.Change(a.Integer(0), a.Integer(1));
    return 1;
  });
  table.Add("game_get_money", "", [&state](const Args&) { return ScriptValue(state.party.Money()); });
  table.Add("game_check_money", "a", [&state](const Args& a) { return Flag(state.party.Money() >= a.Integer(0)); });
  table.Add("game_change_money", "a", [&state](const Args& a) {
    // The sum is taken in 64 bits and clamped to [0, INT32_MAX]: money 50 changed by -80 becomes
    // 0.
    const int64_t money = int64_t{state.party.Money()} + a.Integer(0);
    state.party.SetAttribute(0, PartyTable::kMoney, static_cast<int32_t>(std::clamp<int64_t>(money, 0, INT32_MAX)));
    return 1;
  });
}

// --- The page, the chat layer and message boxes -----------------------------------------------

void CoreCommands::HideChatLayer() {
  // The cell is emptied before the layer is hidden; ShowChatLayer shows the layer before filling
  // it.
  m_services.browser.SetElementInnerHtml(kChatCellId, "&nbsp;");
  m_services.browser.SetElementStyle(kChatLayerId, "display", "none");
}

void CoreCommands::CheckLevel() {
  // A chat line is sent only when CheckLevel yields a level; the text is assembled in GBK.
  if (const std::optional<int32_t> level = m_services.state.party.CheckLevel())
    Chat(Utf8ToGbk("等级提升到：") + std::to_string(*level));
}

void CoreCommands::Chat(std::string_view gbkText) { m_services.host.Chat(gbkText); }

void CoreCommands::ShowChatLayer(std::string_view html) {
  m_services.browser.SetElementStyle(kChatLayerId, "display", "block");
  m_services.browser.SetElementInnerHtml(kChatCellId, html);
}

void CoreCommands::RegisterPageAndMessages(CommandTable& table) {
  Prompter& prompter = m_services.prompter;
  Browser& browser = m_services.browser;
  table.Add("game_infobox", "t", [&prompter](const Args& a) {
    prompter.ShowMessage(GbkToUtf8(a.TextOrEmpty(0)), kInfoBoxCaption, Prompter::Buttons::Ok, Prompter::Icon::Information);
    return 1;
  });
  table.Add("game_question", "t", [&prompter](const Args& a) {
    return Flag(prompter.ShowMessage(GbkToUtf8(a.TextOrEmpty(0)), "询问", Prompter::Buttons::YesNo,
                                     Prompter::Icon::Question) == Prompter::Answer::Yes);
  });
  table.Add("game_inner_html", "nt", [&browser](const Args& a) {
    // Without a document the command returns 0 and writes nothing; otherwise the element id is
    // "bo_" plus the number, so 7 targets "bo_7".
    if (!browser.HasDocument()) return Flag(false);
    return Flag(browser.SetElementInnerHtml("bo_" + std::to_string(a.Integer(0)), a.TextOrEmpty(1)));
  });
  table.Add("game_chat_cleans", "", [this](const Args&) {
    HideChatLayer();
    return 1;
  });
  table.Add("game_chat", "t", [this](const Args& a) {
    Chat(a.TextOrEmpty(0));
    return 1;
  });
  table.Add("game_include_str", "t", [this](const Args& a) {
    const std::string name = a.TextOrEmpty(0);
    // A name reaches files below dat\ only: never an absolute path or one that climbs out.
    if (!StaysInsideFolder(name)) throw ScriptError("错误，文件名 " + GbkToUtf8(name) + " 不在 dat 目录之内。");
    // The game id from the options and the prompter go with the read of the protected file.
    const GameIdCheck check{m_services.options.general.game_id, &m_services.prompter};
    const LineList lines = ReadProtectedText(m_services.folder.Resolve("dat\\" + name),
                                             PasswordKind::Derived, check);
    // A file that yields no lines gives kNoStringFound; otherwise the lines are joined with CRLF.
    return m_services.interpreter.SetSharedTextResult(lines.empty() ? std::string(kNoStringFound)
                                                                    : JoinLinesCrLf(lines));
  });
}

// --- Numbers ----------------------------------------------------------------------------------

void CoreCommands::RegisterNumbers(CommandTable& table) {
  Interpreter& interpreter = m_services.interpreter;
  table.Add("game_inttostr", "n", [&interpreter](const Args& a) {
    return interpreter.SetOwnTextResult("game_inttostr", std::to_string(a.Integer(0)));
  });
  table.Add("game_true", "n", [](const Args& a) { return Flag(a.Integer(0) != 0); });
  // The "atb" list reads the left side as an integer, the operator as text and the right side as
  // an integer; an unknown operator, or a null one, gives 0.
  table.Add("game_integer_comp", "atb", [](const Args& a) {
    const int32_t left = a.Integer(0), right = a.Integer(2);
    const std::string op = a.TextOrEmpty(1);
    if (op == "=") return Flag(left == right);
    if (op == ">") return Flag(left > right);
    if (op == "<") return Flag(left < right);
    if (op == "<>") return Flag(left != right);
    if (op == ">=") return Flag(left >= right);
    if (op == "<=") return Flag(left <= right);
    return Flag(false);
  });
  table.Add("game_functions_m", "t", [&interpreter](const Args& a) {
    // The text goes to the interpreter's condition evaluator, and the result is returned as the
    // command's value.
    return ScriptValue(interpreter.EvalCondition(a.TextOrEmpty(0)));
  });
}

}  // namespace duvelin
