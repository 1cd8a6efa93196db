// The checks over a whole adventure: where scenes lead, reachability from 10001, goods in the
// catalogue and tasks handed out before they are completed; and the byte check of a scene's
// command texts; and the bundled find lists against the bundled catalogue.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.h"
#include "common/line_list.h"
#include "content/goods_catalogue.h"

#include "common/gbk_text.h"
#include "content/adventure_lint.h"
#include "content/scene_lint.h"

namespace duvelin {
namespace {

LineList Scene(int32_t number, int32_t attributes, const std::vector<std::string>& body) {
  LineList lines = {"ID=" + std::to_string(number), Utf8ToGbk("属性=") + std::to_string(attributes)};
  for (const std::string& line : body) lines.push_back(Utf8ToGbk(line));
  return lines;
}

std::vector<std::string> Messages(const std::map<int32_t, SceneFacts>& scenes, std::set<int32_t> goods = {1, 2}) {
  std::vector<std::string> messages;
  for (const AdventureFinding& finding : LintAdventure(scenes, [&](int32_t n) { return goods.count(n) > 0; }))
    messages.push_back(std::to_string(finding.scene) + " " + finding.message);
  return messages;
}

TEST(AdventureLintTest, FactsOfAScene) {
  const SceneFacts facts = CollectSceneFacts(Scene(
      10001, 65,
      {"<a href=\"10002\">x</a><a href=\"game_page(10003)\">y</a><a href=\"game_page(-1)\">back</a>",
       "<a href=\"if game_pop_fight(3,1) then game_show_scene(10004) else game_over(0) end\">z</a>",
       ";; game_show_scene(10099) in a comment",
       "<a href=\"game_add_task(2001);game_goods_change(7,1);game_get_goods_count(8)\">t</a>",
       "<a href=\"game_comp_task(2002);game_goto_home(0);game_start_now(0)\">u</a>"}));
  EXPECT_EQ(facts.leadsTo, (std::set<int32_t>{10001, 10002, 10003, 10004, 14444}));
  EXPECT_TRUE(facts.isHome);
  EXPECT_TRUE(facts.goesHome);
  EXPECT_EQ(facts.goods, (std::set<int32_t>{7, 8}));
  EXPECT_EQ(facts.tasksGiven, std::set<int32_t>{2001});
  EXPECT_EQ(facts.tasksCompleted, std::set<int32_t>{2002});
}

TEST(AdventureLintTest, FindingsOverTheScenes) {
  std::map<int32_t, SceneFacts> scenes;
  scenes[10001] = CollectSceneFacts(Scene(10001, 65, {"<a href=\"10002\">shop</a><a href=\"game_add_task(2001)\">t</a>"}));
  scenes[10002] = CollectSceneFacts(
      Scene(10002, 1, {"<a href=\"game_goods_change(1,1);game_goods_change(9,1);game_goto_home(0)\">buy</a>"}));
  scenes[10003] = CollectSceneFacts(Scene(10003, 1, {"<a href=\"game_comp_task(2001);game_comp_task(2002)\">c</a>",
                                                     "<a href=\"game_show_scene(10050)\">lost</a>"}));
  scenes[10000] = CollectSceneFacts(Scene(10000, 1, {}));
  EXPECT_EQ(Messages(scenes), (std::vector<std::string>{
                                  "10002 goods 9 is not in the catalogue",
                                  "10003 leads to scene 10050, which is not here",
                                  "10003 completes task 2002, which no scene hands out",
                                  "10003 cannot be reached from scene 10001",
                              }));
  // Linked from the shop, everything is in order but the goods, the task and the lost link.
  scenes[10002] = CollectSceneFacts(Scene(10002, 1, {"<a href=\"game_goods_change(1,1);game_goto_home(0)\">buy</a>",
                                                     "<a href=\"10003\">on</a>"}));
  EXPECT_EQ(Messages(scenes), (std::vector<std::string>{"10003 leads to scene 10050, which is not here",
                                                        "10003 completes task 2002, which no scene hands out"}));
}

TEST(AdventureLintTest, ASecondByteTheLanguageReadsIsFound) {
  // 0x8E 0x5E reads as "^" in the middle of a text argument; 0xB0 0xA1 (啊) is harmless.
  LineList lines = {"ID=10001", std::string("<a href=\"game_infobox('\x8E\x5E')\">a</a>"),
                    std::string("<a href=\"game_infobox('\xB0\xA1')\">b</a>"), Utf8ToGbk("描述="), "{", "}"};
  const std::vector<LintFinding> findings = LintScene(lines, LintContext{10001, nullptr, nullptr});
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].line, 2u);
  EXPECT_NE(findings[0].message.find("\"^\""), std::string::npos);
}

}  // namespace
}  // namespace duvelin

namespace duvelin {
namespace {

// What herb gathering and mining find is counted by its name in the goods catalogue: every name
// of the bundled find lists must be a goods of the bundled catalogue, or a find is announced
// and never reaches the bag.
TEST(BundledContentTest, EveryFindIsAGoodsOfTheCatalogue) {
  const std::filesystem::path content = std::filesystem::path(DUVELIN_WORDBOOKS_DIR).parent_path();
  auto goodsBytes = ReadWholeFile(content / "goods.txt");
  ASSERT_TRUE(goodsBytes.ok()) << goodsBytes.message();
  GoodsCatalogue catalogue;
  ASSERT_TRUE(catalogue.LoadLines(SplitLines(TextFileBytesToGbk(*goodsBytes))));
  int finds = 0;
  for (const char* list : {"dat/const_cy.txt", "dat/const.txt"}) {
    auto bytes = ReadWholeFile(content / list);
    ASSERT_TRUE(bytes.ok()) << bytes.message();
    for (const std::string& line : SplitLines(TextFileBytesToGbk(*bytes))) {
      const size_t equals = line.find('=');
      if (line.find(";;") != std::string::npos || equals == std::string::npos) continue;
      const std::string name = line.substr(equals + 1);
      EXPECT_TRUE(catalogue.NumberOf(name).has_value()) << list << ": " << GbkToUtf8(name);
      ++finds;
    }
  }
  EXPECT_GE(finds, 3);
}

}  // namespace
}  // namespace duvelin
