// The command set beyond the core: scene rules and windows, the marker link, switches, the
// party table's commands and the constants, time and chance, timers, battles and speech,
// tasks and messages, and bad arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/file_date.h"
#include "content/protected_text.h"
#include "script/command_groups.h"
#include "script/script_fixture.h"

namespace duvelin {
namespace {

using testing::ScriptFixture;

// Evaluates one script call given in UTF-8. The interpreter works in GBK, so the call is converted
// on the way in and a text result on the way out.
class CommandSetTest : public ScriptFixture {
 protected:
  // Reads the result as a number; calls that yield text go through EvalText.
  int32_t Eval(std::string_view utf8) { return Script().EvalCall(Utf8ToGbk(utf8)).Number(); }
  std::string EvalText(std::string_view utf8) {
    const ScriptValue value = Script().EvalCall(Utf8ToGbk(utf8));
    // A result that is not text fails the test, but an empty string is still returned, so the
    // comparison after it reports instead of dereferencing.
    EXPECT_TRUE(value.IsText()) << utf8;
    return value.IsText() ? GbkToUtf8(*value.TextPointer()) : std::string();
  }
  std::string Inner(std::string_view id) { return m_browser.ElementInnerHtml(id).value_or("<none>"); }
  // A page with the chat layer, a marker element and a paragraph, written into the browser.
  void WriteGamePage() {
    // The commands below look up these ids. biao_1 takes the marker link, layer_chat1 is shown and
    // hidden, and cell_chat1 starts as &nbsp;, which game_chat_cleans2 writes back.
    m_browser.WritePage(
        "<html><body><p id=\"bo_1\">x</p><span id=\"biao_1\"></span>"
        "<div id=\"layer_chat1\"><table><tr><td id=\"cell_chat1\">&nbsp;</td></tr></table></div></body></html>");
  }
};

// Each row starts on scene 10050 with the given scene rules. game_goto_home moves to HomeScene
// only when all three hold: attributes 1 rather than 8, home not forbidden, a home scene set. A
// refusal with argument 0 shows one box; with argument 1 it shows none. A missing home scene gives
// 0 with no box. game_can_fly only reports and never moves.
TEST_F(CommandSetTest, GoingHomeFollowsTheSceneRules) {
  struct Case {
    int32_t attributes;
    bool forbidden;
    int32_t home;
    const char* call;
    int32_t value;
    size_t messages;
    int32_t sceneAfter;
  };
  const Case cases[] = {
      {1, false, 10001, "game_goto_home(0)", 1, 0, 10001},
      {1, false, 0, "game_goto_home(0)", 0, 0, 10050},
      {8, false, 10001, "game_goto_home(0)", 0, 1, 10050},  // dialogue locked: refused with its box
      {8, false, 10001, "game_goto_home(1)", 0, 0, 10050},  // refused without the box
      {1, true, 10001, "game_goto_home(0)", 0, 1, 10050},
      {1, false, 10001, "game_can_fly(0)", 1, 0, 10050},
      {8, false, 10001, "game_can_fly(0)", 0, 0, 10050},
      {1, true, 0, "game_can_fly(0)", 0, 0, 10050},
  };
  for (const Case& c : cases) {
    // These are reset on every row: a successful return home changes CurrentScene, and prompts
    // left from an earlier row would be counted.
    State().CurrentScene = 10050;
    State().SceneAttributes = c.attributes;
    State().HomeForbidden = c.forbidden;
    State().HomeScene = c.home;
    m_prompter.shown.clear();
    EXPECT_EQ(Eval(c.call), c.value) << c.call << " attributes " << c.attributes;
    EXPECT_EQ(m_prompter.shown.size(), c.messages) << c.call;
    if (!m_prompter.shown.empty()) {
      // Only the first prompt is checked; a refusal that shows a box always uses this text,
      // caption and no icon.
      EXPECT_EQ(m_prompter.shown[0].text, "回城失败，当前环境不允许回城。");
      EXPECT_EQ(m_prompter.shown[0].caption, "回城失败");
      EXPECT_EQ(m_prompter.shown[0].icon, Prompter::Icon::None);
    }
    EXPECT_EQ(State().CurrentScene, c.sceneAfter) << c.call;
  }
  State().HomeForbidden = false;
  // The argument is the reverse of the flag: 0 forbids going home and 1 allows it. Both return 1.
  EXPECT_EQ(Eval("game_allow_gohome(0)"), 1);
  EXPECT_TRUE(State().HomeForbidden);
  EXPECT_EQ(Eval("game_allow_gohome(1)"), 1);
  EXPECT_FALSE(State().HomeForbidden);
}

// The game ends with no unsaved mark, no partners on the host, and the player on kGameOverScene
// marked as a maze.
TEST_F(CommandSetTest, GameOverEndsTheGameOnItsPage) {
  State().UnsavedGame = true;
  ASSERT_TRUE(Run("game_over(0)"));
  EXPECT_FALSE(State().UnsavedGame);
  EXPECT_TRUE(m_host.partners.empty());
  EXPECT_EQ(State().CurrentScene, kGameOverScene);
  EXPECT_EQ(State().SceneAttributes, SCENE_MAZE);
}

TEST_F(CommandSetTest, CoveringThePageAndLockingTheDialogue) {
  // Without a document nothing happens.
  EXPECT_EQ(Eval("game_enabled_scene(0)"), 1);
  // With no page written, game_enabled_scene still returns 1 but sends the browser no script.
  EXPECT_TRUE(m_browser.Scripts().empty());

  WriteGamePage();
  State().CurrentScene = 10002;
  // Locking sets SCENE_DIALOGUE_LOCKED and sends one script. The style checks pin the
  // half-transparent layer at z-index 62 and a full-height element at 63 above it.
  EXPECT_EQ(Eval("game_can_stop_chat(0)"), 1);
  EXPECT_TRUE(State().SceneAttributes & SCENE_DIALOGUE_LOCKED);
  ASSERT_EQ(m_browser.Scripts().size(), 1u);
  const std::string& script = m_browser.Scripts()[0];
  const size_t frame = script.find("createElement('iframe')");
  const size_t cover = script.find("createElement('div')");
  ASSERT_NE(frame, std::string::npos);
  ASSERT_NE(cover, std::string::npos);
  // The iframe has to be created before the cover div, so the two finds are compared by their
  // place in the script.
  EXPECT_LT(frame, cover);
  EXPECT_NE(script.find("-moz-opacity:0.5;filter:alpha(opacity=50);z-index:62;height:100%;"), std::string::npos);
  EXPECT_NE(script.find("z-index:63;height:100%;"), std::string::npos);

  // Unlocking redisplays the scene in place.
  State().TempsMark = 1;
  // Unlocking clears the bit and sends no second script: the count stays at one.
  EXPECT_EQ(Eval("game_can_stop_chat(1)"), 1);
  EXPECT_FALSE(State().SceneAttributes & SCENE_DIALOGUE_LOCKED);
  EXPECT_EQ(m_browser.Scripts().size(), 1u);
  EXPECT_EQ(State().TempsMark, 0);  // the reload kept the temps once and entered the scene
}

// With no biao_1 element the command returns 0. On scene 10023, argument 1 writes a link that
// shows the flag and 23. Clicking that link writes 0 into the temp named by the scene and redraws
// with 0. Argument 0 writes the opposite link.
TEST_F(CommandSetTest, MarkerLinkByteForByte) {
  EXPECT_EQ(Eval("game_biao_html(1)"), 0);  // no element
  WriteGamePage();
  State().CurrentScene = 10023;
  EXPECT_EQ(Eval("game_biao_html(1)"), 1);
  EXPECT_EQ(GbkToUtf8(Inner("biao_1")),
            "<a href=\"game_write_temp(game_get_pscene_id(0),0);game_biao_html(0)\" title=\"取消标记\"><img "
            "src=\"duvelin://local/img/img_flag.gif\" border=\"0\">23</a>");
  EXPECT_EQ(Eval("game_biao_html(0)"), 1);
  // The comparison is byte for byte, with no space before title in this form, so any change to the
  // generated markup fails here.
  EXPECT_EQ(GbkToUtf8(Inner("biao_1")),
            "<a href=\"game_write_temp(game_get_pscene_id(0),1);game_biao_html(1)\"title=\"在这里做个标记，表明到过这里了。\">"
            "点此<b>做个标记</b></a>");
}

TEST_F(CommandSetTest, ChatLayerForms) {
  // While the dialogue is locked, the cell is left as it is and the host gets one chat line.
  // Otherwise the cell goes back to &nbsp; and the layer is hidden.
  WriteGamePage();
  State().SceneAttributes = SCENE_DIALOGUE_LOCKED;
  m_browser.SetElementInnerHtml("cell_chat1", "talk");
  EXPECT_EQ(Eval("game_chat_cleans2(0)"), 1);
  EXPECT_EQ(Inner("cell_chat1"), "talk");
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"chat 本次对话禁止中途退出，请先结束对话。"}));
  State().SceneAttributes = 1;
  EXPECT_EQ(Eval("game_chat_cleans2(0)"), 1);
  EXPECT_EQ(Inner("cell_chat1"), "&nbsp;");
  EXPECT_EQ(m_browser.ElementStyle("layer_chat1", "display"), "none");

  // game_talk_stop writes an ellipsis into the cell. game_asw_html_in_pop then fills the cell for
  // answer 2 and shows the layer again.
  EXPECT_EQ(Eval("game_talk_stop(0)"), 1);
  EXPECT_EQ(GbkToUtf8(Inner("cell_chat1")), "……");
  EXPECT_EQ(Eval("game_asw_html_in_pop(2)"), 1);
  EXPECT_EQ(Inner("cell_chat1"), "<i>answer 2</i>");
  EXPECT_EQ(m_browser.ElementStyle("layer_chat1", "display"), "block");
}

// Each game_set_var number is paired with a reader of the switch it drives; 2 and 7 both drive
// pictures.sch_enable. Each pair is set to 1, then to 2, and read after each.
TEST_F(CommandSetTest, SwitchesOfGameSetVar) {
  struct Case {
    int32_t n;
    std::function<int(const TGameOptions&, const GameState&)> read;
  };
  const Case cases[] = {
      {1, [](const TGameOptions&, const GameState& s) { return int{s.PictureTips}; }},
      {2, [](const TGameOptions& o, const GameState&) { return int{o.pictures.sch_enable}; }},
      {7, [](const TGameOptions& o, const GameState&) { return int{o.pictures.sch_enable}; }},
      {3, [](const TGameOptions& o, const GameState&) { return int{o.pictures.bg_img}; }},
      {4, [](const TGameOptions& o, const GameState&) { return int{o.music.bg_music.load()}; }},
      {5, [](const TGameOptions& o, const GameState&) { return int{o.quiz.mg_pop}; }},
      {6, [](const TGameOptions& o, const GameState&) { return int{o.general.pop_img}; }},
      {8, [](const TGameOptions& o, const GameState&) { return int{o.quiz.not_tiankong}; }},
      {9, [](const TGameOptions& o, const GameState&) { return int{o.quiz.type_word}; }},
      {10, [](const TGameOptions& o, const GameState&) { return int{o.quiz.type_word_flash}; }},
      {11, [](const TGameOptions& o, const GameState&) { return int{o.quiz.type_char_spk}; }},
  };
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.n);
    EXPECT_EQ(Eval("game_set_var(" + n + ",1)"), 1);
    EXPECT_EQ(c.read(m_options, State()), 1) << n;
    EXPECT_EQ(Eval("game_set_var(" + n + ",2)"), 1);  // only 1 switches on
    EXPECT_EQ(c.read(m_options, State()), 0) << n;
  }
  // Number 12 has no switch in the table and still returns 1.
  EXPECT_EQ(Eval("game_set_var(12,1)"), 1);
}

// The host records each window request as a string, and the whole list is compared in order.
// game_webform_isshow reports the host's active flag as 0 or 1.
TEST_F(CommandSetTest, WindowsAndTheSaveCount) {
  EXPECT_EQ(Eval("game_show_set(3)"), 1);
  EXPECT_EQ(Eval("game_save(0)"), 1);
  EXPECT_EQ(Eval("game_save(1)"), 1);
  EXPECT_EQ(Eval("game_save(2)"), 1);
  EXPECT_EQ(Eval("game_cmd_execute('Psave')"), 1);
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"settings 3", "save window", "save now", "save window"}));
  m_host.active = false;
  EXPECT_EQ(Eval("game_webform_isshow(0)"), 0);
  m_host.active = true;
  EXPECT_EQ(Eval("game_webform_isshow(0)"), 1);

  // Before any folder exists the count is 0.
  EXPECT_EQ(Eval("game_save_count(0)"), 0);
  namespace fs = std::filesystem;
  fs::create_directories(m_temp.path() / "save" / "第一个存档");
  fs::create_directories(m_temp.path() / "save" / "2");
  std::ofstream(m_temp.path() / "save" / "default.sav") << "not a folder";
  fs::create_directories(m_temp.path() / "user saves" / "3");
  // Folders are counted in both save and "user saves": the GBK-named folder and "2" under save,
  // plus "3", give 3. The file default.sav is not counted.
  EXPECT_EQ(Eval("game_save_count(0)"), 3);
}

TEST_F(CommandSetTest, PartnerNames) {
  // A name the host does not know leaves the selection as it was: after 'Nobody', Lily is still
  // selected.
  EXPECT_EQ(Eval("game_write_name('Lily')"), 1);
  EXPECT_EQ(m_host.selectedPartner, "Lily");
  EXPECT_EQ(Eval("game_write_name('Nobody')"), 1);
  EXPECT_EQ(m_host.selectedPartner, "Lily");
  // game_npc_talk selects Tom and returns 0, which ends the command list, so temp 1 is never
  // written.
  ASSERT_TRUE(Run("game_npc_talk('Tom');game_write_temp(1,1)"));
  EXPECT_EQ(m_host.selectedPartner, "Tom");
  EXPECT_FALSE(State().temps.Find(1));  // the 0 stopped the list
  EXPECT_EQ(Eval("game_talk_char_set('x')"), 1);
}

// The rows run in order on one shared state. Money starts at 100, so checking 101 fails;
// game_change_money then lifts it to 200. Slot 3 is refused by the attribute, spirit and halving
// commands, while lower slots return 1. game_id_from_oldname(0) gives -1.
TEST_F(CommandSetTest, ThePlayerIsThePartysOnlyMember) {
  struct Case {
    const char* call;
    int32_t value;
  };
  const Case cases[] = {
      {"game_get_money(0)", 100},         {"game_check_money(100)", 1},        {"game_check_money(101)", 0},
      {"game_change_money(100)", 1},      {"game_get_money(0)", 200},          {"game_move_money(5)", 1},
      {"game_clear_money(0)", 1},         {"game_attribute_change(0,19,5)", 1}, {"game_attribute_change(1,19,5)", 1},
      {"game_attribute_change(2,19,5)", 1}, {"game_attribute_change(3,19,5)", 0}, {"game_lingli_add(0,1)", 1},
      {"game_lingli_add(1,50)", 1},       {"game_lingli_add(3,1)", 0},         {"game_role_value_half(1)", 1},
      {"game_role_value_half(3)", 0},     {"game_add_user_dwjh(2,0,0)", 1},    {"game_id_from_oldname(0)", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.call), c.value) << c.call;
  // After the rows, experience reads 10 and spirit is held at 100.
  EXPECT_EQ(State().party.Attribute(0, PartyTable::kExperience), 10);
  EXPECT_EQ(State().party.Attribute(0, PartyTable::kSpirit), 100);  // already at its maximum

  // Experience that reaches a level says so once.
  m_host.calls.clear();
  // Adding 30 takes experience to 40 and crosses into level 2, announced once. The next point, to
  // 41, announces nothing.
  EXPECT_EQ(Eval("game_attribute_change(1,19,30)"), 1);
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"chat 等级提升到：2"}));
  EXPECT_EQ(Eval("game_attribute_change(1,19,1)"), 1);
  EXPECT_EQ(m_host.calls.size(), 1u);

  // What scenes read of the player and the bag: attribute 1 is the level.
  ASSERT_EQ(Eval("game_goods_change(5,3)"), 1);
  // Experience reads 41 and attribute 1 (the level) reads 2. Other slots and unknown attribute
  // numbers read 0. The value check holds for level 2 but not 3. Goods id 5 holds the 3 just
  // added, and ids 0, 6 and 1024 read 0.
  const Case reads[] = {
      {"game_get_role_suxing(1,19)", 41}, {"game_get_role_suxing(1,1)", 2},     {"game_get_role_suxing(2,19)", 0},
      {"game_get_role_suxing(1,99)", 0},  {"game_check_role_values(1,1,2)", 1}, {"game_check_role_values(1,1,3)", 0},
      {"game_check_role_values(1,0,200)", 1}, {"game_get_goods_count(5)", 3},   {"game_get_goods_count(6)", 0},
      {"game_get_goods_count(1024)", 0},  {"game_get_goods_count(0)", 0},
  };
  for (const Case& c : reads) EXPECT_EQ(Eval(c.call), c.value) << c.call;

  // All four companion slots hold role 0: the party counts as full.
  m_host.calls.clear();
  // Earlier game_add_user_dwjh(2,0,0) returned 1. With mode 1 it returns 0 and sends the team-size
  // message.
  EXPECT_EQ(Eval("game_add_user_dwjh(1,0,0)"), 0);
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"chat 队员数量已达上限（一个小队只能5人，包括自己）。"}));
}

// A battle's announced rewards reach the player when it is over: experience (with the level
// check), money (a bought hint takes it away), spirit by its maximum, pills used.
TEST_F(CommandSetTest, BattleRewardsReachThePlayer) {
  // The battle request carries the player's money (100) and pills (3) as they were before the
  // fight. Afterwards experience is 0+45, crossing into level 2; money is 100-60=40; pills are
  // 3-1=2.
  m_battles.outcome = BattleOutcome{};
  m_battles.outcome.result = 1;
  m_battles.outcome.experience = 45;
  m_battles.outcome.money = -60;
  m_battles.outcome.spiritPercent = 0;
  m_battles.outcome.pillsUsed = 1;
  State().party.SetAttribute(0, PartyTable::kSpeedUpPills, 3);
  State().party.SetAttribute(0, PartyTable::kSpirit, 50);
  m_host.calls.clear();
  EXPECT_EQ(Eval("game_pop(3)"), 1);
  ASSERT_EQ(m_battles.requests.size(), 1u);
  EXPECT_EQ(m_battles.requests[0].playerMoney, 100);
  EXPECT_EQ(m_battles.requests[0].playerPills, 3);
  EXPECT_EQ(State().party.Attribute(0, PartyTable::kExperience), 45);
  EXPECT_EQ(State().party.Money(), 40);
  EXPECT_EQ(State().party.Attribute(0, PartyTable::kSpeedUpPills), 2);
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"chat 等级提升到：2"}));
  // With no other rewards, spiritPercent 10 adds 10% of the maximum 100 to spirit: 50+10=60.
  m_battles.outcome.spiritPercent = 10;
  m_battles.outcome.experience = 0;
  m_battles.outcome.money = 0;
  m_battles.outcome.pillsUsed = 0;
  Eval("game_pop_dig(300)");
  EXPECT_EQ(State().party.Attribute(0, PartyTable::kSpirit), 60);
}

TEST_F(CommandSetTest, TheBetPlaysAQuizForThePlayersMoney) {
  struct Case {
    int32_t quiz;   // the battle's result
    uint32_t draw;  // the draw below 3
    int32_t side;   // b
    int32_t value;
    int32_t moneyAfter;
  };
  // The stake is the money as the first bet found it (100), its low byte.
  const Case cases[] = {{1, 1, 1, 1, 200}, {1, 0, 1, 0, 100}, {1, 0, 0, 1, 200}, {1, 2, 0, 0, 100}, {2, 1, 1, 0, 0}};
  // Temp 7 keeps the 100 from the first bet, so every stake is 100. A round is won only when the
  // quiz result is 1 and the draw equals the side. Row 1 wins (1 = 1): 100+100=200. Row 2 loses (0
  // ≠ 1): 100. Row 3 wins: 200. Row 4 loses: 100. Row 5 has a failed quiz: 100-100=0.
  for (const Case& c : cases) {
    m_battles.requests.clear();
    m_battles.outcome.result = c.quiz;
    m_random.values = {c.draw};
    EXPECT_EQ(Eval("game_bet(7," + std::to_string(c.side) + ")"), c.value) << c.quiz << " " << c.draw;
    ASSERT_EQ(m_battles.requests.size(), 1u);
    EXPECT_EQ(m_battles.requests[0].mode, 1);
    EXPECT_EQ(m_battles.requests[0].parameter, 1);
    // The temp stays "100" while the money moves, so the stake never follows the current money.
    EXPECT_EQ(State().temps.Find(7), std::optional<std::string>("100"));  // the money of the first bet
    EXPECT_EQ(Eval("game_get_money(0)"), c.moneyAfter) << c.quiz << " " << c.draw;
  }
}

TEST_F(CommandSetTest, NamesAndConstants) {
  // The name commands return the name they are given.
  EXPECT_EQ(EvalText("game_newname_from_oldname('小明')"), "小明");
  EXPECT_EQ(EvalText("game_get_newname_at_id(3)"), "小明");  // the shared result as it is
  EXPECT_EQ(EvalText("game_get_oldname_at_id(3)"), "小明");
  // The query commands return 0 whatever the arguments.
  for (const char* name : {"game_talk", "game_accouter1_wid", "game_add_friend", "game_del_friend", "game_rename",
                           "game_checkname_abc", "game_not_rename", "game_role_is_exist", "game_role_count",
                           "game_role_sex_count", "game_id_is_name", "game_sex_from_id", "game_change_sex",
                           "game_get_role_suxing", "game_get_accoutre", "game_check_role_values",
                           "game_check_role_values_byid", "game_goods_change_n", "game_get_goods_count",
                           "game_is_online", "game_is_net_hide"})
    EXPECT_EQ(Eval(std::string(name) + "(1,'x',3)"), 0) << name;
  // The action commands return 1. game_show_logon is called with 'x' and keeps that text in
  // logonText.
  for (const char* name : {"game_chat", "game_trade", "game_prop_enbd", "game_set_role_0_hide", "game_role_only_show",
                           "game_role_reshow", "game_role_all_mtl", "game_move_money", "game_clear_money",
                           "game_kill_game_time", "game_set_game_time", "game_rename_byid", "game_show_note",
                           "game_netuserinfo", "game_show_logon"})
    EXPECT_EQ(Eval(std::string(name) + "('x')"), 1) << name;
  EXPECT_EQ(State().logonText, "x");
  // game_is_net_hide reads the game_net_hide option.
  m_options.general.game_net_hide = 1;
  EXPECT_EQ(Eval("game_is_net_hide(0)"), 1);
}

TEST_F(CommandSetTest, TimeAndDates) {
  m_clock.tick = 123456;
  m_clock.now = LocalDateTime{2026, 3, 7, 9, 5, 8, 0};
  // Argument 0 gives the raw tick. Argument 1 gives whole seconds: 123456/1000=123.
  EXPECT_EQ(Eval("game_get_TickCount(0)"), 123456);
  EXPECT_EQ(Eval("game_get_TickCount(1)"), 123);
  // Month, day and hour are not padded; minutes and seconds are padded to two digits.
  EXPECT_EQ(EvalText("game_get_date(0)"), "2026/3/7");
  EXPECT_EQ(EvalText("game_get_time(0)"), "9:05:08");
  EXPECT_EQ(EvalText("game_get_datetime(0)"), "2026/3/7 9:05:08");

  // The packed form puts the year minus 1980 from bit 25 (2026 gives 46), the month at 21, the day
  // at 16, the hour at 11, the minute at 5, and half the seconds in the low bits: 8/2=4.
  const int32_t packed = Eval("game_int_datetime(0)");
  EXPECT_EQ(packed, static_cast<int32_t>((46u << 25 | 3u << 21 | 7u << 16) | (9u << 11 | 5u << 5 | 4u)));
  EXPECT_EQ(Eval("game_int_date(0)"), static_cast<int32_t>(46u << 25 | 3u << 21 | 7u << 16));
  EXPECT_EQ(Eval("game_int_time(0)"), 0);
  // With the clock moved on, a nonzero argument is decoded as a packed value instead of being read
  // from the clock.
  m_clock.now = LocalDateTime{2030, 1, 1, 0, 0, 0, 0};
  EXPECT_EQ(EvalText("game_get_datetime(" + std::to_string(packed) + ")"), "2026/3/7 9:05:08");
  EXPECT_EQ(EvalText("game_get_date(" + std::to_string(packed) + ")"), "2026/3/7");

  // A value that names no date is an error for the trap.
  const Status bad = Run("game_get_date(5)");
  EXPECT_FALSE(bad.ok());
}

TEST_F(CommandSetTest, ChanceOnTheRandomSourceAndTheCounter) {
  m_random.counter = 7;
  m_random.values = {4};
  // game_random_chance_2 returns the sum itself: (7 mod 5 + 4) mod 5 = (2+4) mod 5 = 1.
  EXPECT_EQ(Eval("game_random_chance_2(5)"), (7 % 5 + 4) % 5);
  m_random.values = {0};
  m_random.counter = 6;
  EXPECT_EQ(Eval("game_random_chance(5)"), 1);  // (6 mod 5 + 0) mod 5 = 1
  m_random.values = {0};
  // The sleep form takes the same draw and counter and gives the same 1.
  EXPECT_EQ(Eval("game_random_chance_at_sleep(5)"), 1);
  m_random.values = {1};
  EXPECT_EQ(Eval("game_random_chance(5)"), 0);

  // n = 1 (and 0) never yields 1, whatever the draws.
  SeededRandom real(42);
  GameSessionServices services = Services();
  services.random = &real;
  GameSession session(services);
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(session.Script().EvalCall("game_random_chance(1)").Number(), 0);
    ASSERT_EQ(session.Script().EvalCall("game_random_chance(0)").Number(), 0);
  }
  int ones = 0;
  for (int i = 0; i < 3000; ++i) ones += session.Script().EvalCall("game_random_chance(3)").Number();
  // With n=3, about a third of 3000 calls should yield 1; the bounds 800 to 1200 allow for noise.
  EXPECT_GT(ones, 800);
  EXPECT_LT(ones, 1200);
}

TEST_F(CommandSetTest, DelayLetsEventsFlowOnTheScheduler) {
  bool ran = false;
  // The 40 ms timer fires during the delay, because the scheduler moves on while the delay pumps
  // the host.
  m_scheduler.RunAfter(40, [&] { ran = true; });
  ASSERT_TRUE(Run("game_delay(100);game_write_temp(1,1)"));
  EXPECT_TRUE(ran);
  EXPECT_EQ(m_host.pumped, 100u);  // ten steps of 10 ms
  // The clock ends at exactly 100, no timer is left behind, and the command after the delay still
  // runs.
  EXPECT_EQ(m_scheduler.Now(), 100u);
  EXPECT_EQ(m_scheduler.ActiveTimers(), 0u);
  EXPECT_EQ(State().temps.ReadInteger(1), 1);
  // A negative delay returns 1 at once and pumps nothing: the count stays at 100.
  EXPECT_EQ(Eval("game_delay(-5)"), 1);
  EXPECT_EQ(m_host.pumped, 100u);
}

TEST_F(CommandSetTest, TimedCommandsAreKeptWithTheirRules) {
  // 60000 is accepted without a prompt. 60001 shows a warning and stores a delay of 60.
  EXPECT_EQ(Eval("game_time_exe(60000,'Dx')"), 1);
  EXPECT_TRUE(m_prompter.shown.empty());
  EXPECT_EQ(Eval("game_time_exe(60001,'Dy')"), 1);
  ASSERT_EQ(m_prompter.shown.size(), 1u);
  EXPECT_EQ(m_prompter.shown[0].text, "一个定时函数的参数不正确，不能大于5万，已经被修改为60秒");
  EXPECT_EQ(m_prompter.shown[0].caption, "注意");
  ASSERT_EQ(State().timedCommands.size(), 2u);
  EXPECT_EQ(State().timedCommands[0].DelayBits(), 60000);
  EXPECT_EQ(State().timedCommands[0].text, "Dx");
  EXPECT_EQ(State().timedCommands[1].DelayBits(), 60);
  EXPECT_EQ(State().timedCommands[1].delay, 60);

  while (State().timedCommands.size() < GameState::kMaxTimedCommands) State().timedCommands.push_back({1, "D"});
  m_prompter.shown.clear();
  EXPECT_EQ(Eval("game_time_exe(5,'Dz')"), 0);
  EXPECT_EQ(State().timedCommands.size(), GameState::kMaxTimedCommands);
  ASSERT_EQ(m_prompter.shown.size(), 1u);
  EXPECT_EQ(m_prompter.shown[0].text, "定时器数量过多，同时运行的不能多于512个");
}

// Each battle command sends exactly one request. The mode tells the command apart, 1 to 7, and the
// _a forms open with Zoom. Parameters below 1 are sent as 1: pop_fight(0,9) and pop_game(-3,2).
// Usually result 1 gives 1 and result 2 gives 0. pop_love returns 1 even when lost. For dig(1010)
// the other two outcome values decide between 7 and 0.
TEST_F(CommandSetTest, BattleCommandsOpenTheirKinds) {
  struct Case {
    const char* call;
    BattleOutcome outcome;
    int32_t mode, parameter, fight;
    BattleOpening opening;
    int32_t value;
  };
  const Case cases[] = {
      {"game_pop(3)", {1, 0, 0}, 1, 3, 0, BattleOpening::Plain, 1},
      {"game_pop(3)", {2, 0, 0}, 1, 3, 0, BattleOpening::Plain, 0},
      {"game_pop_a(2)", {1, 0, 0}, 1, 2, 0, BattleOpening::Zoom, 1},  // not a maze: in the window
      {"game_pop_dig(300)", {1, 5, 0}, 2, 300, 0, BattleOpening::Plain, 1},
      {"game_pop_dig(999)", {2, 5, 0}, 2, 999, 0, BattleOpening::Plain, 0},
      {"game_pop_dig(1010)", {2, 7, 10}, 2, 1010, 0, BattleOpening::Plain, 7},
      {"game_pop_dig(1010)", {2, 7, 36}, 2, 1010, 0, BattleOpening::Plain, 0},
      {"game_pop_fight(0,9)", {1, 0, 0}, 3, 1, 9, BattleOpening::Plain, 1},
      {"game_pop_fight_a(4,9)", {2, 0, 0}, 3, 4, 9, BattleOpening::Zoom, 0},
      {"game_pop_game(-3,2)", {1, 0, 0}, 4, 1, 2, BattleOpening::Plain, 1},
      {"game_pop_love(3,'Lily')", {2, 0, 0}, 5, 3, 0, BattleOpening::Plain, 1},
      {"game_bubble(60)", {1, 0, 0}, 6, 60, 0, BattleOpening::Plain, 1},
      {"game_wuziqi(2)", {2, 0, 0}, 7, 2, 0, BattleOpening::Plain, 0},
  };
  for (const Case& c : cases) {
    m_battles.requests.clear();
    m_battles.outcome = c.outcome;
    EXPECT_EQ(Eval(c.call), c.value) << c.call;
    ASSERT_EQ(m_battles.requests.size(), 1u) << c.call;
    const BattleRequest& request = m_battles.requests[0];
    EXPECT_EQ(request.mode, c.mode) << c.call;
    EXPECT_EQ(request.parameter, c.parameter) << c.call;
    EXPECT_EQ(request.fight, c.fight) << c.call;
    EXPECT_EQ(request.opening, c.opening) << c.call;
  }
  // requests[0] here comes from the last row, game_wuziqi, which sends no partner. pop_love sends
  // its name as the partner.
  EXPECT_EQ(m_battles.requests[0].partner, "");
  m_battles.requests.clear();
  Eval("game_pop_love(1,'Lily')");
  EXPECT_EQ(m_battles.requests[0].partner, "Lily");
}

// With no battle service, pop and dig read as lost, while pop_love still returns 1.
TEST_F(CommandSetTest, WithoutABattleWindowEveryBattleIsLost) {
  GameSessionServices services = Services();
  services.battles = nullptr;
  GameSession session(services);
  EXPECT_EQ(session.Script().EvalCall("game_pop(1)").Number(), 0);
  EXPECT_EQ(session.Script().EvalCall("game_pop_love(1,'x')").Number(), 1);
  EXPECT_EQ(session.Script().EvalCall("game_pop_dig(1005)").Number(), 0);
}

TEST_F(CommandSetTest, SpeakingCommands) {
  // English is spoken only while readAloud is on, so 'pear' after switching it off records
  // nothing, and neither does the empty string. Chinese is spoken either way and passed to the
  // host in GBK.
  EXPECT_EQ(Eval("game_spk_string('apple')"), 1);
  m_host.readAloud = false;
  EXPECT_EQ(Eval("game_spk_string('pear')"), 1);
  EXPECT_EQ(Eval("game_chinese_spk('苹果')"), 1);
  EXPECT_EQ(Eval("game_spk_string('')"), 1);
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"english apple", "chinese " + Utf8ToGbk("苹果")}));
}

class TaskCommandsTest : public CommandSetTest {
 protected:
  // Writes dat/task.upp as protected GBK text, the file the task commands read the reward text
  // from.
  void WriteTaskFile(const LineList& utf8Lines) {
    LineList lines;
    for (const std::string& line : utf8Lines) lines.push_back(Utf8ToGbk(line));
    std::filesystem::create_directories(m_temp.path() / "dat");
    ASSERT_TRUE(WriteProtectedText(m_temp.path() / "dat" / "task.upp", PasswordKind::Derived, lines));
  }
  // An open list that was never created reads as empty.
  std::vector<std::string> Open() { return State().tasks.open.value_or(std::vector<std::string>{}); }
};

TEST_F(TaskCommandsTest, AcceptingAndCompleting) {
  WriteTaskFile({";; rewards", "2001=奖励100金钱和50经验。", "2002=奖励100金钱和50", "2003=送你“木剑”1把，金钱20经验30物品7个",
                 "2004="});
  EXPECT_FALSE(State().tasks.open);
  // Completing a task that was never accepted returns 0 and creates no completed list.
  EXPECT_EQ(Eval("game_comp_task(2001)"), 0);  // never accepted
  EXPECT_FALSE(State().tasks.completed);

  EXPECT_EQ(Eval("game_add_task(2001)"), 1);
  // Accepting the same task twice lists it once, and the game is marked unsaved.
  EXPECT_EQ(Eval("game_add_task(2001)"), 1);
  EXPECT_EQ(Open(), (std::vector<std::string>{"2001"}));
  EXPECT_EQ(Eval("game_check_res_event(2001)"), 1);
  EXPECT_TRUE(State().UnsavedGame);

  // The rewards come from the task's text: 100 money (100 to 200) and 50 experience, which reaches
  // level 2. The task moves from open to completed and the completed-task count rises to 1.
  EXPECT_EQ(Eval("game_comp_task(2001)"), 1);
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"chat 金钱增加：100", "chat 经验值增加：50", "chat 等级提升到：2"}));
  EXPECT_EQ(Open(), std::vector<std::string>{});
  EXPECT_EQ(State().tasks.completed, std::optional(std::vector<std::string>{"2001"}));
  EXPECT_EQ(Eval("game_check_res_event(2001)"), 0);
  EXPECT_EQ(Eval("game_get_money(0)"), 200);
  EXPECT_EQ(State().party.Attribute(0, PartyTable::kCompletedTasks), 1);

  struct Case {
    int32_t task;
    int32_t value;
    std::vector<std::string> chat;
  };
  // The expected chat lines fix exactly what the reward parser takes from each text. Empty text
  // and a task missing from the file both give 0 and the read-failure chat.
  const Case cases[] = {
      {2002, 1, {"chat 金钱增加：100"}},  // the run at the very end is not counted
      {2003, 1, {"chat 金钱增加：1", "chat 经验值增加：20", "chat 得到物品木剑 数量：30"}},
      {2004, 0, {"chat 读取任务失败，可能任务文件被删除。"}},
      {2009, 0, {"chat 读取任务失败，可能任务文件被删除。"}},
  };
  for (const Case& c : cases) {
    m_host.calls.clear();
    ASSERT_EQ(Eval("game_add_task(" + std::to_string(c.task) + ")"), 1);
    EXPECT_EQ(Eval("game_comp_task(" + std::to_string(c.task) + ")"), c.value) << c.task;
    EXPECT_EQ(m_host.calls, c.chat) << c.task;
    EXPECT_EQ(Eval("game_check_res_event(" + std::to_string(c.task) + ")"), 0);
  }
  // Every completion attempt is listed, including the two that returned 0: 2001, 2002, 2003, 2004
  // and 2009 make five.
  EXPECT_EQ(State().tasks.completed->size(), 5u);
  // Without a catalogue entry for id 7, no goods reach the bag.
  EXPECT_EQ(State().goods.Count(7), 0);  // no catalogue names the sword

  // Goods the catalogue knows reach the bag.
  ASSERT_TRUE(m_session.Core().Catalogue().LoadLines(
      {"[GOODS]", Utf8ToGbk("7=木剑,256,0,0,0,0,0,5,0,0,0,0,一把木剑。")}));
  ASSERT_EQ(Eval("game_add_task(2003)"), 1);
  // With id 7 in the catalogue, completing 2003 again adds 30 to the bag and clears the open list.
  EXPECT_EQ(Eval("game_comp_task(2003)"), 1);
  EXPECT_EQ(State().goods.Count(7), 30);
  EXPECT_EQ(Open(), std::vector<std::string>{});
  EXPECT_GT(State().CurrentScene, -1);  // the chat list reloads ran on the current scene

  // A reserved number shows the message and is listed all the same.
  m_prompter.shown.clear();
  EXPECT_EQ(Eval("game_add_task(1000)"), 1);
  EXPECT_EQ(m_prompter.shown.size(), 1u);
  EXPECT_EQ(Open(), (std::vector<std::string>{"1000"}));

  EXPECT_FALSE(State().tasks.messages);
  // The message list does not exist until the first message is added, and the text is kept in GBK.
  EXPECT_EQ(Eval("game_add_message('到城门找守卫')"), 1);
  EXPECT_EQ(State().tasks.messages, std::optional(std::vector<std::string>{Utf8ToGbk("到城门找守卫")}));
}

TEST_F(CommandSetTest, IncludeStrStaysInsideDat) {
  std::filesystem::create_directories(m_temp.path() / "dat" / "talk");
  ASSERT_TRUE(WriteProtectedText(m_temp.path() / "dat" / "talk" / "hi.upp", PasswordKind::Derived, {"hello", "world"}));
  ASSERT_TRUE(WriteProtectedText(m_temp.path() / "secret.upp", PasswordKind::Derived, {"secret"}));
  // Lines of an included file under dat come back joined with CRLF, with one after the last line.
  // A missing file gives "no string find".
  EXPECT_EQ(EvalText("game_include_str('talk\\hi.upp')"), "hello\r\nworld\r\n");
  EXPECT_EQ(EvalText("game_include_str('missing.upp')"), "no string find");
  // Parent steps, absolute paths, a leading backslash and a drive letter make the whole command
  // fail, so the write that wraps the include never stores temp 1.
  for (const char* name : {"..\\secret.upp", "../secret.upp", "talk\\..\\..\\secret.upp", "/etc/passwd",
                           "\\secret.upp", "c:\\secret.upp"}) {
    const Status refused = Run(std::string("game_write_temp_string(1,string game_include_str('") + name + "'))");
    EXPECT_FALSE(refused.ok()) << name;
    EXPECT_FALSE(State().temps.Find(1)) << name;
  }
}

TEST_F(CommandSetTest, TextResultsInsidePageText) {
  std::filesystem::create_directories(m_temp.path() / "dat");
  ASSERT_TRUE(WriteProtectedText(m_temp.path() / "dat" / "note.upp", PasswordKind::Derived, {Utf8ToGbk("告示")}));
  State().CurrentScene = 10005;
  // Each "string" call inside page text is replaced by its text result. On scene 10005
  // game_get_pscene_id_s(1) gives 10006. Included text keeps its CRLF, and a missing file gives
  // "no string find".
  EXPECT_EQ(GbkToUtf8(Script().ExpandPageText(Utf8ToGbk(
                "<p>场景 string game_get_pscene_id_s(1)，string game_inttostr(7)，string game_include_str('note.upp')"
                "string game_include_str('none.upp')</p>"))),
            "<p>场景 10006，7，告示\r\nno string find</p>");
}

TEST_F(CommandSetTest, ArgumentsOfTheWrongKindOrMissing) {
  // A missing integer reads 0, a missing text the null text.
  EXPECT_EQ(Eval("game_integer_comp(3)"), 0);
  EXPECT_EQ(Eval("game_integer_comp(0,'=')"), 1);
  EXPECT_EQ(Eval("game_write_temp(4)"), 1);
  EXPECT_EQ(State().temps.Find(4), std::optional<std::string>("0"));
  // A number where a text is wanted is its decimal text.
  EXPECT_EQ(Eval("game_infobox(25)"), 1);
  ASSERT_EQ(m_prompter.shown.size(), 1u);
  EXPECT_EQ(m_prompter.shown[0].text, "25");
  // A text where a number is wanted reads as the text's stand-in number, as it always did: not 0.
  EXPECT_EQ(Eval("game_write_temp(5,'abc')"), 1);
  EXPECT_NE(State().temps.ReadInteger(5), 0);
  // A word that is neither a number, a text nor a call is an error.
  EXPECT_FALSE(Run("game_page(abc)").ok());
  EXPECT_FALSE(Run("game_no_such_command(1)").ok());
}

}  // namespace
}  // namespace duvelin
