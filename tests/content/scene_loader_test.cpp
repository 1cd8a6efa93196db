// Scenes as the game loads them from their archives: finding the file and the downloads, the
// tests of ID line, watermark and game id with their error pages, parsing with blocks and
// comments, the entry rules and actions, and the page with its background, chat layer,
// advertisement row and bottom space. Also the author's lint.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/gbk_text.h"
#include "common/line_list.h"
#include "content/protected_text.h"
#include "content/scene_lint.h"
#include "content/scene_loader.h"
#include "script/browser/memory_browser.h"
#include "script/game_session.h"
#include "script/page_composer.h"
#include "settings/game_options.h"
#include "support/fake_prompter.h"
#include "support/recording_poster.h"
#include "support/scripted_random.h"
#include "support/temp_folder.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;
using testing::FakePrompter;
using testing::RecordingPoster;
using testing::ScriptedRandom;
using testing::TempFolder;

std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

LineList GbkLines(std::initializer_list<const char*> utf8) {
  LineList lines;
  for (const char* line : utf8) lines.push_back(Gbk(line));
  return lines;
}

// A scene text around a description block: the ID line, the keys given, the block.
LineList SceneText(int32_t number, std::initializer_list<const char*> keys, std::initializer_list<const char*> page) {
  LineList lines{"ID=" + std::to_string(number)};
  for (const char* key : keys) lines.push_back(Gbk(key));
  lines.push_back(Gbk("描述="));
  lines.push_back("{");
  for (const char* line : page) lines.push_back(Gbk(line));
  lines.push_back("}");
  lines.push_back("0000000000000000");
  return lines;
}

class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    services.scenes = &scenes;
    services.random = &random;
    session = std::make_unique<GameSession>(services);
    composer = std::make_unique<PageComposer>(programFolder, options, session->State(),
                                              session->Notices().Advertisement(), random);
    composer->SetBrowserWidth([] { return 640; });
    SceneLoaderServices loaderServices{session->State(), session->Script(), *composer, options, programFolder};
    loaderServices.poster = &poster;
    loaderServices.setCaption = [this](const std::string& caption) { this->caption = caption; };
    loaderServices.wait = [this](int) { ++waits; };
    loaderServices.downloads = &downloads;
    loader = std::make_unique<SceneLoader>(std::move(loaderServices));
    scenes.SetTarget(loader.get());
    session->State().StartNewGame();
  }

  void Pack(const std::string& relative, LineList lines, bool watermark = true) {
    if (watermark) AddWatermark(lines, kSceneWatermarkAddress);
    fs::create_directories((folder.path() / relative).parent_path());
    ASSERT_TRUE(PackMember(folder.path() / relative, kScenePassword, JoinLinesCrLf(lines)).ok());
  }
  void Install(int32_t number, const LineList& lines) { Pack("scene/" + std::to_string(number) + ".ugm", lines); }

  LineList Show(int32_t number) {
    session->State().CurrentScene = number;
    return loader->LoadScene(number);
  }
  std::string ShowText(int32_t number) {
    std::string text = GbkToUtf8(JoinLinesCrLf(Show(number)));
    if (text.ends_with("\r\n")) text.resize(text.size() - 2);
    return text;
  }

  class RecordingDownloads final : public SceneDownloads {
   public:
    std::vector<std::pair<std::string, fs::path>> fetched;
    bool FetchScene(const std::string& address, const fs::path& target) override {
      fetched.emplace_back(address, target);
      return true;
    }
  };

  TempFolder folder;
  ProgramFolder programFolder{folder.path()};
  FakePrompter prompter;
  MemoryBrowser browser;
  TGameOptions options;
  ScriptedRandom random;
  RecordingPoster poster;
  RecordingDownloads downloads;
  ForwardingScenePages scenes;
  GameSessionServices services{browser, prompter, options, programFolder};
  std::unique_ptr<GameSession> session;
  std::unique_ptr<PageComposer> composer;
  std::unique_ptr<SceneLoader> loader;
  std::string caption;
  int waits = 0;
};

TEST_F(SceneLoaderTest, ATownBecomesHomeAndItsPageGetsTheChatLayerAndTheBottomSpace) {
  Install(10001, SceneText(10001, {"名称=青石镇", "属性=65"},
                           {"<html><head></head>", "<body>", "<p>铜钱 string game_inttostr(7)</p>",
                            "<img src=\"$apppath$img/x.jpg\">", "</body>", "</html>"}));
  const LineList page = Show(10001);
  EXPECT_EQ(GbkToUtf8(caption), "青石镇");
  EXPECT_EQ(session->State().HomeScene, 10001);
  EXPECT_EQ(session->State().SceneAttributes, 65);
  ASSERT_GE(page.size(), 8u);
  EXPECT_EQ(page[1], "<body>");
  EXPECT_EQ(page[2], composer->ChatLayer());
  EXPECT_NE(page[2].find("width:600px; height:160px;"), std::string::npos);
  EXPECT_EQ(GbkToUtf8(page[3]), "<p>铜钱 7</p>");
  EXPECT_EQ(page[4], "<img src=\"duvelin://local/img/x.jpg\">");
  EXPECT_EQ(page[page.size() - 3], "<p>&nbsp;<p>&nbsp;<p>&nbsp;<p>&nbsp;<p>&nbsp;");
  EXPECT_EQ(page[page.size() - 2], "</body>");
}

TEST_F(SceneLoaderTest, TheEntryRulesAndTheActions) {
  // Without "属性": attribute 1, temps cleared, no action runs.
  session->State().temps.Write(3, "x");
  Install(10002, SceneText(10002, {"载入前=game_write_temp(5,1)"}, {"<body>", "</body>", "</html>"}));
  Show(10002);
  EXPECT_EQ(session->State().SceneAttributes, 1);
  EXPECT_TRUE(session->State().temps.Empty());

  // Before load (16), the after-exit action kept (128) and after load (32) with notice 29.
  Install(10003, SceneText(10003, {"属性=180", "载入前=game_write_temp(5,1)", "退出后=game_write_temp(6,2)",
                                   "载入后=game_write_temp(7,3)"},
                           {"<body>", "</body>", "</html>"}));
  Show(10003);
  EXPECT_EQ(session->State().temps.ReadInteger(5), 1);
  EXPECT_EQ(session->State().afterExitAction, "game_write_temp(6,2)");
  ASSERT_EQ(poster.posted.size(), 1u);
  EXPECT_EQ(poster.posted[0].second.wParam, GAME_RUN_AFTER_LOAD);
  EXPECT_EQ(session->State().afterLoadAction, "game_write_temp(7,3)");

  // Scene 10000 runs neither the stored after-exit action nor its own.
  Install(10000, SceneText(10000, {"属性=16", "载入前=game_write_temp(8,1)"}, {"<body>", "</body>", "</html>"}));
  Show(10000);
  EXPECT_EQ(session->State().temps.ReadInteger(8), 0);
  EXPECT_TRUE(session->State().afterExitAction.has_value());
  // The next scene runs the stored action first; a "D" after-load action only posts notice 31.
  Install(10004, SceneText(10004, {"属性=36", "载入后=Dnothing"}, {"<body>", "</body>", "</html>"}));
  Show(10004);
  EXPECT_EQ(session->State().temps.ReadInteger(6), 2);
  EXPECT_FALSE(session->State().afterExitAction.has_value());
  EXPECT_EQ(poster.posted.back().second.wParam, GAME_NO_WORK_D);
  // A temp of the scene's number set to 1 switches its after-load action off.
  session->State().temps.Write(10003, "1");
  poster.posted.clear();
  Show(10003);
  EXPECT_TRUE(poster.posted.empty());
}

TEST_F(SceneLoaderTest, TheErrorPagesOfAFileThatFailsItsTests) {
  const std::string home = "<a href=\"game_goto_home(0)\" title=\"\">回城</a>";
  // "XX=10001" passes the ID test; a foreign number does not.
  LineList other = SceneText(10001, {}, {"<body>", "</body>", "</html>"});
  other[0] = "XX=10001";
  Install(10001, other);
  EXPECT_EQ(ShowText(10001).find("ID"), std::string::npos);
  Install(10002, SceneText(10009, {}, {"<body>"}));
  EXPECT_EQ(ShowText(10002), "游戏场景ID不匹配。" + home);
  // A watermark that does not match.
  LineList forged = SceneText(10003, {}, {"<body>"});
  forged.push_back("Code=00000000000000000000000000000000");
  Pack("scene/10003.ugm", forged, false);
  EXPECT_EQ(ShowText(10003), "游戏场景文件无效。" + home);
  // The game id: a line before the watermark of 16 characters and the id, or it fails.
  options.general.game_id = "GAME7";
  LineList shortLine = SceneText(10004, {}, {"<body>"});
  shortLine.back() = "0123456789GAME7";
  Install(10004, shortLine);
  EXPECT_NE(ShowText(10004).find("游戏场景CRC校验失败"), std::string::npos);
  LineList good = SceneText(10005, {}, {"<body>", "</body>", "</html>"});
  good.back() = "0123456789ABCDEFGAME7";
  Install(10005, good);
  EXPECT_EQ(ShowText(10005).find("CRC"), std::string::npos);
  options.general.game_id.clear();
  // No content line in any block.
  Install(10006, LineList{"ID=10006", Gbk("名称=空")});
  EXPECT_NE(ShowText(10006).find("场景文件解析失败。可能文件已经被破坏。"), std::string::npos);
  // An archive that never gives lines: six attempts, five pauses between them.
  fs::create_directories(folder.path() / "scene");
  folder.Write("scene/10007.ugm", "not an archive");
  EXPECT_EQ(ShowText(10007), "空的场景文件。" + home);
  EXPECT_EQ(waits, 5);
  // A scene larger than any page: damaged, at once.
  LineList huge = SceneText(10008, {}, {"<body>", "</body>", "</html>"});
  huge.insert(huge.begin() + 4, std::string(kSceneMemberLimit, 'x'));
  Install(10008, huge);
  EXPECT_EQ(ShowText(10008), "游戏场景文件无效。" + home);
  EXPECT_EQ(waits, 5);
}

TEST_F(SceneLoaderTest, BlocksCommentsAndTheBodyLine) {
  Install(10001, SceneText(10001, {}, {"<html><head>", "{ not a block", ";; a comment <p>hidden</p>", "</head>",
                                       "<p>after head</p>", "  }  ", "<p>outside</p>", "{", "<p>again</p>", "}",
                                       "</html>"}));
  const std::string page = ShowText(10001);
  // "</head" without "<body" on it or the next line: a "<body>" line is added with the chat layer.
  EXPECT_NE(page.find("</head>\r\n<body>\r\n<div id=layer_chat1"), std::string::npos);
  EXPECT_EQ(page.find("hidden"), std::string::npos);
  EXPECT_NE(page.find("{ not a block"), std::string::npos);  // a brace with text is content
  EXPECT_EQ(page.find("outside"), std::string::npos);        // the block closed at "  }  "
}

TEST_F(SceneLoaderTest, BackgroundsInTurnAndTheAdvertisementRow) {
  options.pictures.bg_img = 1;
  options.pictures.bg_img_index = 0;
  folder.Write("save/bg_img.txt", "pic\\a.jpg\r\npic\\b.jpg\r\npic\\c.jpg\r\n");
  composer->LoadBackgrounds();
  Install(10001, SceneText(10001, {"属性=258", "TempKey=dragon"}, {"<body>", "</body>", "</html>"}));
  options.pictures.sch_enable = 1;
  std::vector<std::string> bodies;
  for (int i = 0; i < 4; ++i) bodies.push_back(Show(10001)[0]);
  EXPECT_EQ(bodies, (std::vector<std::string>{
                        "<BODY style=\"background:url(pic/b.jpg) fixed no-repeat center center;\">",
                        "<BODY style=\"background:url(pic/c.jpg) fixed no-repeat center center;\">",
                        "<BODY style=\"background:url(pic/a.jpg) fixed no-repeat center center;\">",
                        "<BODY style=\"background:url(pic/b.jpg) fixed no-repeat center center;\">"}));
  // 258: the advertisement row, no picture line.
  const std::string page = ShowText(10001);
  EXPECT_NE(page.find("<iframe id=ad_layer1"), std::string::npos);
  EXPECT_EQ(page.find("img_shc"), std::string::npos);
  // After the close button no row any more; an empty list gives a plain body.
  session->Notices().Advertisement() = {1, 10};
  EXPECT_EQ(ShowText(10001).find("ad_layer1"), std::string::npos);
  folder.Write("save/bg_img.txt", "");
  composer->LoadBackgrounds();
  options.pictures.bg_img = 1;
  EXPECT_EQ(Show(10001)[0], "<body>");
  // A picture chosen anywhere on the disk is addressed through the band's scheme.
  folder.Write("save/bg_img.txt", "/home/learner/sea.jpg\r\n");
  composer->LoadBackgrounds();
  options.pictures.bg_img = 1;
  EXPECT_EQ(Show(10001)[0],
            "<BODY style=\"background:url(duvelin://local/user-picture/0/sea.jpg) fixed no-repeat center center;\">");
}

// The search picture: a page with a keyword waits with wait.gif, which a failed search turns
// into error.gif once; a downloaded picture whose file has gone counts as none and a new search
// starts.
TEST_F(SceneLoaderTest, TheSearchPictureWaitsFailsAndIsLookedForAgain) {
  struct Searches final : SearchDownloads {
    std::vector<std::pair<std::string, bool>> started;
    void StartSearch(const std::string& address, bool keywordFlag) override { started.emplace_back(address, keywordFlag); }
  } searches;
  composer->SetSearch(&searches);
  options.pictures.sch_pic = "http://pictures.invalid/search?q=:name&page=:number";
  options.pictures.sch_key = "dragon";
  options.pictures.sch_MAX = 5;

  composer->SetPageKeyword("tiger");
  EXPECT_NE(composer->PictureLine(false).find("src=\"duvelin://local/img/wait.gif\""), std::string::npos);
  ASSERT_EQ(searches.started.size(), 1u);
  EXPECT_TRUE(searches.started[0].second);
  EXPECT_EQ(composer->SearchFailed(), std::optional<std::string>("duvelin://local/img/error.gif"));
  EXPECT_EQ(composer->SearchFailed(), std::nullopt);  // only the waiting picture gives way

  composer->SetPageKeyword("");
  composer->SetPicturePath("duvelin://local/down_img/gone.jpg");
  EXPECT_EQ(composer->PictureLine(false), "");
  EXPECT_EQ(searches.started.size(), 2u);
  folder.Write("down_img/here.jpg", "\xFF\xD8\xFF");
  composer->SetPicturePath("duvelin://local/down_img/here.jpg");
  EXPECT_NE(composer->PictureLine(false).find("down_img/here.jpg"), std::string::npos);
  EXPECT_EQ(composer->SearchFailed(), std::nullopt);
}

TEST_F(SceneLoaderTest, MissingScenesAreDownloadedUpToTenTimes) {
  const std::string tail =
      "<p>\r\n下载<p>\r\n<a href=\"https://duvelin.org/game/\" title=\"上游戏的主页看看是否有新的可以下载了\" "
      "target=\"_blank\">上主页查看新版本</a>\r\n<a href=\"game_page(-1)\" title=\"\">返回前页</a><p>\r\n<a "
      "href=\"game_goto_home(0)\" title=\"\">回城</a><p>\r\n</body></html>";
  options.general.gum_only = 1;
  EXPECT_EQ(ShowText(10001), "<html><body>\r\n该场景不存在，且不存在可供自动下载的网址信息。\r\n" + tail);
  options.general.gum_path = "http://scenes.example/ugm/";
  EXPECT_EQ(ShowText(10001), "<html><body>\r\n下载游戏场景超时，已累计超时1次。\r\n" + tail);
  ASSERT_EQ(downloads.fetched.size(), 1u);
  EXPECT_EQ(downloads.fetched[0].first, "http://scenes.example/ugm/10001.ugm");
  EXPECT_EQ(downloads.fetched[0].second, folder.path() / "down_ugm" / "10001.ugm");
  for (int i = 0; i < 9; ++i) Show(10001);
  EXPECT_EQ(ShowText(10001), "<html><body>\r\n多次下载场景失败,将不会再次尝试下载了。请检查网络是否通畅，或者上游戏主页留言反映问题。\r\n" + tail);
  // A downloaded scene is shown, and the next one is fetched ahead without counting.
  Pack("down_ugm/10002.ugm", SceneText(10002, {}, {"<body>", "</body>", "</html>"}));
  downloads.fetched.clear();
  EXPECT_EQ(ShowText(10002).find("html><body>\r\n下载"), std::string::npos);
  ASSERT_EQ(downloads.fetched.size(), 1u);
  EXPECT_EQ(downloads.fetched[0].first, "http://scenes.example/ugm/10003.ugm");
  EXPECT_EQ(loader->DownloadCount(), 10);
}

TEST(SceneLintTest, EveryFaultOfABrokenSceneIsFound) {
  const LineList broken = GbkLines({"ID=10002", "载入前=if game_check_temp(1,1) then game_page(2)",
                                    "描述=", "{", "<a href=\"game_nonsense(1)\">x</a>", "<a href=\"game_write_temp_string(3, 'hi')\">y</a>",
                                    "<a href=\"10009\">z</a>",
                                    "<:if game_check_temp(1,1) then <a href=\"if game_pop(1) then game_page(2) end\">fight</a> end:>",
                                    "<:if game_check_temp(1,1) then <a href=\"game_page(2)\">notify</a> end:><a href=\"if game_pop(1) then game_page(2) end\">x</a>",
                                    "<a href=\"10001\">home</a>", "{", "}"});
  LintContext context;
  context.number = 10001;
  context.knownCommand = [](std::string_view name) { return name != "game_nonsense"; };
  context.sceneExists = [](int32_t number) { return number == 10001; };
  std::vector<std::string> found;
  for (const LintFinding& finding : LintScene(broken, context)) found.push_back(std::to_string(finding.line) + ": " + GbkToUtf8(finding.message));
  EXPECT_EQ(found, (std::vector<std::string>{
                       "1: the ID line does not name scene 10001", "2: if/then/else/end not balanced (1 if, 1 then, 0 else, 0 end)",
                       "5: unknown command game_nonsense", "6: a blank before the quote of a text argument",
                       "7: the link names scene 10009, which is not here",
                       "8: a link inside an inline block has an if of its own, which runs when the page is composed: put "
                       "the link outside the block",
                       "4: a block that is never closed", "2: 载入前 is given but 属性 lacks 16: it never runs"}));
}

// The slips an author makes that the game would carry out silently wrong, each at its line;
// and what is fine stays quiet.
TEST(SceneLintTest, TheAuthorsCommonSlipsAreFound) {
  const LineList slips = GbkLines({"ID=10003", "属性=1", "载入前=game_page(2)",
                                   "<a href=\"game_infobox('a;b')\">x</a>",
                                   "<a href=\"game_reload\">x</a>",
                                   "<a href=\"game_reload()\">x</a>",
                                   "<a href=\"if !game_check_temp(1,1) then game_page(2) end\">x</a>",
                                   "<a href='10001'>x</a>",
                                   "<a href=\"game_infobox( 'fine')\">x</a>"});
  const LineList page = GbkLines({"ID=10004", "描述=", "{", "<p>string game_nope(1)</p>", "<p>run game_nope(2)</p>",
                                  "<:if game_nope(3) then <a href=\"game_page(1)\">x</a> end:>", "}"});
  LintContext context;
  context.knownCommand = [](std::string_view name) { return name != "game_nope"; };
  std::vector<std::string> found;
  for (const LineList* scene : {&slips, &page})
    for (const LintFinding& finding : LintScene(*scene, context))
      found.push_back(std::to_string(finding.line) + ": " + GbkToUtf8(finding.message));
  EXPECT_EQ(found, (std::vector<std::string>{
                       "4: a \";\" inside a quoted text ends the statement there: write \"；\"",
                       "5: the command game_reload without its \"(\": it is never called",
                       "6: the command game_reload with nothing between its parentheses: it is never called",
                       "7: a \"!\" right before game_check_temp in a condition does not negate it: write \"not "
                       "game_check_temp(...)\"",
                       "8: a link written href='...': the game reads links in double quotes only",
                       "0: the scene has no description block (描述=): its page is empty",
                       "3: 载入前 is given but 属性 lacks 16: it never runs",
                       "4: unknown command game_nope", "5: unknown command game_nope", "6: unknown command game_nope"}));
}

}  // namespace
}  // namespace duvelin
