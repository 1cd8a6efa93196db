// Pages, windows and the scene rules: going home, the end of a game, covering the page, the
// marker link, the chat layer's other forms, switches, the settings and save windows, and the
// partner list.
#include <filesystem>
#include <string>

#include "common/gbk_text.h"
#include "script/battle_runner.h"
#include "script/browser/browser_addresses.h"
#include "script/command_groups.h"
#include "script/core_commands.h"
#include "script/game_host.h"
#include "script/game_state.h"
#include "script/save_games.h"
#include "script/interpreter.h"
#include "settings/game_options.h"

namespace duvelin {
namespace {

using Args = CommandArguments;

// The half-transparent grey cover of game_enabled_scene: an iframe, then a div, over the page.
std::string CoverScript() {
  // Both layers share this style, covering the whole page at half opacity through both the
  // -moz-opacity and filter:alpha forms; the div at z-index 63 lies above the iframe at 62.
  const std::string style =
      "width:100%;background:#cccccc;position:absolute;left:0;right:0;top:0;bottom:0;-moz-opacity:0.5;"
      "filter:alpha(opacity=50);";
  return "var duvelinCover=document.createElement('iframe');duvelinCover.style.cssText='" + style +
         "z-index:62;height:100%;';document.body.appendChild(duvelinCover);"
         "duvelinCover=document.createElement('div');duvelinCover.style.cssText='" + style +
         "z-index:63;height:100%;';document.body.appendChild(duvelinCover);";
}

// The marker link of game_biao_html (GBK).
std::string MarkerLink(int32_t n, const CoreCommandServices& services) {
  // 1 gives a link that removes the mark, showing the flag picture and the current scene number
  // minus 10000, computed in 64 bits. Any other value gives the link that sets the mark; each href
  // writes the mark and redraws this link.
  if (n == 1) {
    // The program folder's picture through the band's own scheme: its pages cannot read file:.
    return Utf8ToGbk("<a href=\"game_write_temp(game_get_pscene_id(0),0);game_biao_html(0)\" title=\"取消标记\">"
                     "<img src=\"") +
           kLocalBase + "img/img_flag.gif\" border=\"0\">" +
           std::to_string(int64_t{services.state.CurrentScene} - 10000) + "</a>";
  }
  return Utf8ToGbk("<a href=\"game_write_temp(game_get_pscene_id(0),1);game_biao_html(1)\"title=\"在这里做个标记，"
                   "表明到过这里了。\">点此<b>做个标记</b></a>");
}

}  // namespace

// The lambdas capture references to the services, the state, the browser and the host, which must
// outlive the table. A returned 1 lets a running list continue and 0 stops it.
void RegisterPageCommands(CommandTable& table, CoreCommands& core) {
  CoreCommandServices& services = core.Services();
  GameState& state = services.state;
  Browser& browser = services.browser;
  GameHost& host = services.host;

  // Going home is refused while the dialogue is locked or home is forbidden.
  auto homeRefused = [&state] { return (state.SceneAttributes & SCENE_DIALOGUE_LOCKED) || state.HomeForbidden; };
  table.Add("game_goto_home", "n", [&, homeRefused](const Args& a) -> ScriptValue {
    if (homeRefused()) {
      // The refusal message appears only for argument 0; either way the 0 stops the list.
      if (a.Integer(0) == 0)
        services.prompter.ShowMessage(kHomeRefusedMessage, kHomeRefusedCaption, Prompter::Buttons::Ok,
                                      Prompter::Icon::None);
      return 0;
    }
    // A home scene of 0 is not visited, and the 0 stops the list.
    if (state.HomeScene == 0) return 0;
    core.Page(state.HomeScene);
    return 1;
  });
  table.Add("game_allow_gohome", "n", [&state](const Args& a) {
    // Only 1 allows going home; any other value forbids it.
    state.HomeForbidden = a.Integer(0) != 1;
    return 1;
  });
  table.Add("game_can_fly", "", [homeRefused](const Args&) { return Flag(!homeRefused()); });
  table.Add("game_over", "", [&](const Args&) {
    state.UnsavedGame = false;
    host.ClearPartners();
    core.Page(kGameOverScene);
    // Set after Page, so this one flag replaces whatever scene attributes the page left.
    state.SceneAttributes = SCENE_MAZE;
    return 1;
  });

  auto enableScene = [&](int32_t n) {
    // Without a document nothing happens, and the commands still yield 1.
    if (!browser.HasDocument()) return;
    // 1 reloads the page, dropping any cover; any other value lays the grey cover over it.
    if (n == 1)
      core.ReloadDirect();
    else
      browser.ExecScript(CoverScript(), "JavaScript");
  };
  table.Add("game_enabled_scene", "n", [enableScene](const Args& a) {
    enableScene(a.Integer(0));
    return 1;
  });
  table.Add("game_can_stop_chat", "n", [&state, enableScene](const Args& a) {
    // Nonzero unlocks and zero locks; the same value then reloads or covers the page.
    if (a.Integer(0) != 0)
      state.SceneAttributes &= ~SCENE_DIALOGUE_LOCKED;
    else
      state.SceneAttributes |= SCENE_DIALOGUE_LOCKED;
    enableScene(a.Integer(0));
    return 1;
  });
  table.Add("game_webform_isshow", "", [&host](const Args&) { return Flag(host.MainWindowActive()); });

  table.Add("game_biao_html", "n", [&](const Args& a) {
    return Flag(browser.SetElementInnerHtml("biao_1", MarkerLink(a.Integer(0), services)));
  });
  table.Add("game_chat_cleans2", "", [&](const Args&) {
    if (state.SceneAttributes & SCENE_DIALOGUE_LOCKED)
      core.Chat(Utf8ToGbk(kDialogueLockedChat));
    else
      core.HideChatLayer();
    return 1;
  });
  table.Add("game_talk_stop", "", [&browser](const Args&) {
    browser.SetElementInnerHtml(kChatCellId, Utf8ToGbk("……"));
    return 1;
  });
  table.Add("game_asw_html_in_pop", "n", [&](const Args& a) {
    core.ShowChatLayer(services.battles.InlineAnswerHtml(a.Integer(0)));
    return 1;
  });

  table.Add("game_set_var", "na", [&](const Args& a) {
    // Only 1 turns a setting on; other values turn it off. Settings 2 and 7 are the same option,
    // and unknown numbers change nothing.
    const uint8_t on = a.Integer(1) == 1 ? 1 : 0;
    TGameOptions& options = services.options;
    switch (a.Integer(0)) {
      case 1: state.PictureTips = on != 0; break;
      case 2:
      case 7: options.pictures.sch_enable = on; break;
      case 3: options.pictures.bg_img = on; break;
      case 4: options.music.bg_music = on; break;
      case 5: options.quiz.mg_pop = on; break;
      case 6: options.general.pop_img = on; break;
      case 8: options.quiz.not_tiankong = on; break;
      case 9: options.quiz.type_word = on; break;
      case 10: options.quiz.type_word_flash = on; break;
      case 11: options.quiz.type_char_spk = on; break;
      default: break;
    }
    return 1;
  });
  table.Add("game_show_set", "n", [&host](const Args& a) {
    host.ShowSettings(a.Integer(0));
    return 1;
  });
  table.Add("game_save", "n", [&host](const Args& a) {
    // 0 opens the save window, 1 saves at once and other values do nothing.
    if (a.Integer(0) == 0) host.OpenSaveWindow();
    if (a.Integer(0) == 1) host.SaveNow();
    return 1;
  });
  table.Add("game_save_count", "", [&services](const Args&) {
    // Saves are counted over the program's save folder and the user's save folder together.
    return ScriptValue(CountSaves({services.folder.Resolve("save"), services.userSaveFolder}));
  });

  table.Add("game_write_name", "t", [&host](const Args& a) {
    host.SelectPartner(a.TextOrEmpty(0));
    return 1;
  });
  table.Add("game_npc_talk", "t", [&host](const Args& a) {
    host.SelectPartner(a.TextOrEmpty(0));
    return 0;  // game_talk: the 0 stops the list
  });
  // Its text is accepted and ignored; the 1 lets the list go on.
  table.Add("game_talk_char_set", "t", [](const Args&) { return 1; });
}

}  // namespace duvelin
