// Save games: the check digit, the folder name, a save written and read back equal, a damaged
// save refused without touching the running game, the password, the save procedure's messages
// and places, counting saves, a save killed while it is written, and the goods catalogue.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "content/goods_catalogue.h"
#include "content/protected_text.h"
#include "script/save_games.h"
#include "script/save_procedure.h"
#include "support/fake_clock.h"
#include "support/fake_prompter.h"
#include "support/temp_folder.h"
#include "support/tool_runner.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;
using testing::FakeClock;
using testing::FakePrompter;
using testing::TempFolder;

std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

GameState PlayedGame() {
  GameState state;
  state.StartNewGame();
  state.CurrentScene = 10002;
  state.HomeScene = 10001;
  state.events->WriteInteger(kEventsSection, 2001, 45);
  state.events->Write(kFoodsSection, 3001, "1");
  state.goods.Change(1, 3);
  state.goods.Change(5, 1);
  state.tasks.open = std::vector<std::string>{"2001"};
  state.tasks.completed = std::vector<std::string>{"2002"};
  state.tasks.messages = std::vector<std::string>{Gbk("掌柜：欢迎再来。")};
  return state;
}

TEST(SaveGamesTest, TheCheckDigitAndTheFolderName) {
  GoodsCounts goods;
  EXPECT_EQ(GoodsCheckDigit(goods), 0);
  goods.Change(1, 1);
  EXPECT_EQ(GoodsCheckDigit(goods), 7);
  goods.Change(2, 4);
  EXPECT_EQ(GoodsCheckDigit(goods), 3);  // 3 + 4 = 7

  const LocalDateTime now{2026, 3, 4, 5, 6, 7, 0};
  EXPECT_EQ(GbkToUtf8(SaveFolderName(Gbk("青石镇"), now)), "青石镇20260304050607");
  EXPECT_EQ(GbkToUtf8(SaveFolderName(Gbk("a/b:c"), now, std::string_view("key"))), "abc20260304050607!key");
  EXPECT_EQ(SaveFolderName("x!y", now, std::string_view("key")), "x!y20260304050607");  // already has "!"
  EXPECT_EQ(SaveFolderName("..", now), "20260304050607");
  // A long title gives way, whole characters only, so the name fits the file system.
  std::string longTitle;
  for (int i = 0; i < 300; ++i) longTitle += i % 3 ? "镇" : "a";
  const std::string cut = GbkToUtf8(SaveFolderName(Gbk(longTitle), now, std::string_view("key")));
  EXPECT_LE(cut.size(), kMaxSaveFolderNameBytes);
  EXPECT_GT(cut.size(), kMaxSaveFolderNameBytes - 3);
  EXPECT_TRUE(cut.ends_with("20260304050607!key")) << cut;
  EXPECT_TRUE(longTitle.starts_with(cut.substr(0, cut.size() - 18))) << cut;
}

TEST(SaveGamesTest, ASaveComesBackWholeAndADamagedOneIsRefused) {
  TempFolder folder;
  GameState played = PlayedGame();
  const fs::path save = folder.path() / "save" / "game";
  ASSERT_TRUE(WriteSaveFolder(save, played, nullptr, std::nullopt).ok());
  for (const char* file : {"event.fpp", "wp.upp", "task_uncomp.upp", "task_comp.upp", "message.upp"})
    EXPECT_TRUE(fs::exists(save / file)) << file;
  EXPECT_FALSE(fs::exists(save / "role.dat"));

  auto loaded = ReadSaveFolder(save);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  GameState fresh;
  ApplySave(std::move(*loaded), fresh);
  EXPECT_EQ(fresh.CurrentScene, 10002);
  EXPECT_EQ(fresh.HomeScene, 10001);
  EXPECT_EQ(fresh.events->ReadInteger(kEventsSection, 2001, 0), 45);
  EXPECT_EQ(fresh.events->Read(kFoodsSection, 3001), "1");
  EXPECT_EQ(fresh.goods.Count(1), 3);
  EXPECT_EQ(fresh.goods.Count(5), 1);
  EXPECT_EQ(fresh.goods.Count(0), 0);
  EXPECT_EQ(fresh.tasks.open, played.tasks.open);
  EXPECT_EQ(fresh.tasks.completed, played.tasks.completed);
  EXPECT_EQ(fresh.tasks.messages, played.tasks.messages);

  // A goods file whose check digit no longer matches: refused, the running game untouched.
  std::string goods = folder.Read("save/game/wp.upp");
  goods[7] = 9;
  folder.Write("save/game/wp.upp", goods);
  FakePrompter prompter;
  FakeClock clock;
  SaveServices services{fresh, prompter, clock, ProgramFolder(folder.path()), {}};
  fresh.goods.Change(9, 1);
  EXPECT_EQ(LoadGame(save, "", services), LoadOutcome::Damaged);
  EXPECT_EQ(fresh.goods.Count(9), 1);
  ASSERT_EQ(prompter.shown.size(), 1u);
  // Chinese for the player first; the technical reason on a line of its own.
  EXPECT_EQ(prompter.shown[0].text.substr(0, prompter.shown[0].text.find('\n')), kDamagedSaveMessage);
  EXPECT_NE(prompter.shown[0].text.find("\nwp.upp: the check digit does not match"), std::string::npos);
  // A broken archive says so too.
  folder.Write("save/game/event.fpp", "PK broken");
  EXPECT_FALSE(ReadSaveFolder(save).ok());
}

// The player's row goes into every save and comes back with the load; a save without it (made
// before the player was kept) loads with a fresh player, a damaged one is refused.
TEST(SaveGamesTest, ThePlayerComesBackWithTheSave) {
  TempFolder folder;
  GameState played = PlayedGame();
  played.party.StartPlayer();
  played.party.SetAttribute(0, PartyTable::kMoney, 77);
  played.party.SetAttribute(0, PartyTable::kExperience, 130);
  played.party.SetAttribute(0, PartyTable::kCompletedTasks, 4);
  const fs::path save = folder.path() / "save" / "game";
  ASSERT_TRUE(WriteSaveFolder(save, played, nullptr, std::nullopt).ok());
  EXPECT_TRUE(fs::exists(save / "party.upp"));
  auto loaded = ReadSaveFolder(save);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  GameState fresh;
  ApplySave(std::move(*loaded), fresh);
  EXPECT_EQ(fresh.party.Money(), 77);
  EXPECT_EQ(fresh.party.Level(), 3);
  EXPECT_EQ(fresh.party.Attribute(0, PartyTable::kCompletedTasks), 4);
  EXPECT_EQ(fresh.party.Attribute(0, PartyTable::kSpiritMaximum), PartyTable::kStartSpirit);

  ASSERT_TRUE(WriteProtectedText(save / "party.upp", PasswordKind::Derived, LineList{"19=lots"}).ok());
  auto damaged = ReadSaveFolder(save);
  ASSERT_FALSE(damaged.ok());
  EXPECT_NE(damaged.message().find("party.upp"), std::string::npos);
  fs::remove(save / "party.upp");
  auto older = ReadSaveFolder(save);
  ASSERT_TRUE(older.ok());
  GameState again;
  ApplySave(std::move(*older), again);
  EXPECT_EQ(again.party.Money(), PartyTable::kStartMoney);
  EXPECT_EQ(again.party.MemberCount(), 1);
}

TEST(SaveGamesTest, AProtectedSaveLoadsOnlyWithItsPassword) {
  TempFolder folder;
  GameState played = PlayedGame();
  const fs::path save = folder.path() / "save" / "locked";
  ASSERT_TRUE(WriteSaveFolder(save, played, nullptr, PasswordDigest("secret")).ok());
  EXPECT_TRUE(IsProtectedSave(save));
  EXPECT_EQ(CheckSavePassword(save, ""), PasswordCheck::NoPasswordGiven);
  EXPECT_EQ(CheckSavePassword(save, "wrong"), PasswordCheck::Wrong);
  EXPECT_EQ(CheckSavePassword(save, "secret"), PasswordCheck::Passed);

  GameState fresh;
  FakePrompter prompter;
  FakeClock clock;
  SaveServices services{fresh, prompter, clock, ProgramFolder(folder.path()), {}};
  bool ticked = false;
  EXPECT_EQ(LoadGame(save, "", services, [&ticked] { ticked = true; }), LoadOutcome::Refused);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(prompter.shown.back().caption, "输入密码");
  EXPECT_EQ(LoadGame(save, "nope", services), LoadOutcome::Refused);
  EXPECT_EQ(prompter.shown.back().text, "密码错误。");
  EXPECT_EQ(fresh.CurrentScene, 0);
  EXPECT_EQ(LoadGame(save, "secret", services), LoadOutcome::Loaded);
  EXPECT_EQ(fresh.CurrentScene, 10002);
}

class SaveProcedureTest : public ::testing::Test {
 protected:
  SaveProcedureTest() {
    clock.now = {2026, 5, 1, 9, 0, 0, 0};
    services.title = [] { return Gbk("青石镇"); };
    services.sharedText = [] { return std::string("card"); };
  }
  TempFolder folder, userFolder;
  GameState state = PlayedGame();
  FakePrompter prompter;
  FakeClock clock;
  SaveServices services{state, prompter, clock, ProgramFolder(folder.path()), userFolder.path()};
};

TEST_F(SaveProcedureTest, RefusalsComeWithTheirMessagesAndWriteNothing) {
  state.SceneAttributes = SCENE_MAZE | 1;
  EXPECT_EQ(SaveGame(SaveRequest{}, services), SaveOutcome::Refused);
  EXPECT_EQ(prompter.shown.back().text, "迷宫内不能存盘，需要退出迷宫或者使用游戏道具存储卡存盘。");
  EXPECT_EQ(prompter.shown.back().caption, "提示");
  SaveRequest card;
  card.memoryCard = true;
  EXPECT_EQ(SaveGame(card, services), SaveOutcome::Saved);  // the memory card may
  state.SceneAttributes = 1;

  SaveRequest differ;
  differ.protectedSave = true;
  differ.password = "a";
  differ.repeat = "b";
  const int32_t before = CountSaves(SavePlaces(services));
  EXPECT_EQ(SaveGame(differ, services), SaveOutcome::Refused);
  EXPECT_EQ(prompter.shown.back().caption, "不相同的密码");
  differ.password.clear();
  EXPECT_EQ(SaveGame(differ, services), SaveOutcome::Refused);
  EXPECT_EQ(prompter.shown.back().caption, "输入密码");
  EXPECT_EQ(CountSaves(SavePlaces(services)), before);
}

// A save that cannot be made in "save\" (here its name is taken by a folder that is no save)
// goes to the per-user place under the title and time only; when neither place takes it, the
// game says so and nothing is written.
TEST_F(SaveProcedureTest, TheUserPlaceTakesTheSaveWhenSaveCannot) {
  SaveRequest request;
  request.protectedSave = true;
  request.password = request.repeat = "secret";
  folder.Write("save/" + GbkToUtf8(Gbk("青石镇")) + "20260501090000!card/notes.txt", "mine");
  fs::path saved;
  ASSERT_EQ(SaveGame(request, services, &saved), SaveOutcome::Saved);
  EXPECT_EQ(saved, userFolder.path() / "青石镇20260501090000");
  EXPECT_TRUE(fs::exists(saved / "event.fpp"));
  EXPECT_EQ(prompter.shown.front().text.rfind("创建文件夹失败：", 0), 0u) << prompter.shown.front().text;
  EXPECT_EQ(folder.Read("save/青石镇20260501090000!card/notes.txt"), "mine");

  // Neither place: "save" and the user place are files.
  TempFolder blocked;
  blocked.Write("save", "a file");
  blocked.Write("user", "a file");
  SaveServices nowhere{state, prompter, clock, ProgramFolder(blocked.path()), blocked.path() / "user"};
  EXPECT_EQ(SaveGame(SaveRequest{}, nowhere), SaveOutcome::Failed);
  EXPECT_EQ(prompter.shown.back().caption, "失败");
  EXPECT_EQ(prompter.shown.back().text.rfind("创建存盘目录失败。", 0), 0u);
}

TEST_F(SaveProcedureTest, TheMainWindowMakesANewFolderEveryTimeAndTheListCountsBothPlaces) {
  SaveRequest now;
  now.fromMainWindow = true;
  now.target = folder.path() / "save" / "ignored";
  fs::path first, second;
  ASSERT_EQ(SaveGame(now, services, &first), SaveOutcome::Saved);
  clock.AdvanceSeconds(1);
  ASSERT_EQ(SaveGame(now, services, &second), SaveOutcome::Saved);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.filename().string(), "青石镇20260501090000");
  EXPECT_TRUE(prompter.asked.empty());
  EXPECT_TRUE(std::none_of(prompter.shown.begin(), prompter.shown.end(),
                           [](const auto& shown) { return shown.caption == "询问"; }));
  EXPECT_FALSE(state.UnsavedGame);
  fs::create_directories(userFolder.path() / "other20250101000000");
  // Newer than both saves, whatever the file system's clock resolution.
  fs::last_write_time(userFolder.path() / "other20250101000000", fs::last_write_time(second) + std::chrono::seconds(5));
  fs::create_directories(folder.path() / "save" / ".half.writing");  // a save being written is none
  EXPECT_EQ(CountSaves(SavePlaces(services)), 3);
  const auto saves = ListSaves(SavePlaces(services));
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_EQ(saves[0].folder, userFolder.path() / "other20250101000000");  // newest first

  // The window's overwrite: the question, and the chosen save goes under its new name.
  SaveRequest overwrite;
  overwrite.target = first;
  clock.AdvanceSeconds(60);
  fs::path third;
  ASSERT_EQ(SaveGame(overwrite, services, &third), SaveOutcome::Saved);
  EXPECT_EQ(prompter.shown.back().caption, "询问");
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(third / "event.fpp"));
  EXPECT_EQ(CountSaves(SavePlaces(services)), 3);
}

// A save is written only over a save (or into a new or empty folder): "save copy FROM save"
// once swapped the whole save place out and removed it, and reported "ok".
TEST(SaveGamesTest, OnlyASaveIsReplaced) {
  TempFolder folder;
  GameState played = PlayedGame();
  const fs::path place = folder.path() / "save";
  ASSERT_TRUE(WriteSaveFolder(place / "a", played, nullptr, std::nullopt).ok());
  ASSERT_TRUE(WriteSaveFolder(place / "b", played, nullptr, std::nullopt).ok());
  folder.Write("other/notes.txt", "mine");
  const Status refused = WriteSaveFolder(place, played, nullptr, std::nullopt);
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.message().find("不是存盘目录"), std::string::npos);
  EXPECT_FALSE(WriteSaveFolder(folder.path() / "other", played, nullptr, std::nullopt).ok());
  EXPECT_FALSE(WriteSaveFolder(folder.path() / "other" / "notes.txt", played, nullptr, std::nullopt).ok());
  EXPECT_EQ(folder.Read("other/notes.txt"), "mine");
  EXPECT_TRUE(fs::exists(place / "a" / "event.fpp"));
  EXPECT_TRUE(fs::exists(place / "b" / "event.fpp"));
  fs::create_directories(folder.path() / "empty");
  EXPECT_TRUE(WriteSaveFolder(folder.path() / "empty", played, nullptr, std::nullopt).ok());

  // The tool as the report ran it.
  const auto run = [&](const std::string& to) {
    return testing::RunShellCommand(testing::ShellQuoted(DUVELIN_TOOL_PATH) + " save copy " +
                                        testing::ShellQuoted((place / "a").string()) + " " + testing::ShellQuoted(to),
                                    folder);
  };
  const testing::ToolRun wrong = run(place.string());
  EXPECT_NE(wrong.status, 0);
  EXPECT_EQ(wrong.out.find("ok"), std::string::npos);
  EXPECT_EQ(ListSaves({place}).size(), 2u);
  EXPECT_EQ(run((place / "b").string()).status, 0);
  EXPECT_EQ(run((place / "c").string()).status, 0);
  EXPECT_EQ(ListSaves({place}).size(), 3u);
}

// Hostile files in a save place: a sparse giant, a link to a device and a pipe as "role.dat",
// a giant goods file, a link to a folder outside. Listing, counting, the password test and
// reading never read them, never wait on them and never follow the link.
TEST(SaveGamesTest, HostileSaveFilesAreRefusedWithoutReadingThem) {
  TempFolder folder;
  GameState played = PlayedGame();
  const fs::path place = folder.path() / "save";
  for (const char* name : {"sparse", "device", "pipe", "goods"})
    ASSERT_TRUE(WriteSaveFolder(place / name, played, nullptr, std::nullopt).ok());
  {
    std::FILE* sparse = std::fopen((place / "sparse" / "role.dat").c_str(), "w");
    ASSERT_NE(sparse, nullptr);
    ASSERT_EQ(::ftruncate(fileno(sparse), off_t{3} << 30), 0);
    std::fclose(sparse);
  }
  fs::create_symlink("/dev/zero", place / "device" / "role.dat");
  ASSERT_EQ(::mkfifo((place / "pipe" / "role.dat").c_str(), 0600), 0);
  {
    std::FILE* goods = std::fopen((place / "goods" / "wp.upp").c_str(), "w");
    ASSERT_EQ(::ftruncate(fileno(goods), off_t{2} << 30), 0);
    std::fclose(goods);
  }
  folder.Write("elsewhere/x/event.fpp", "not ours");
  fs::create_directory_symlink(folder.path() / "elsewhere", place / "link");

  const std::vector<SaveEntry> saves = ListSaves({place});
  EXPECT_EQ(saves.size(), 4u);  // the link is not followed
  EXPECT_EQ(CountSaves({place}), 4);
  for (const SaveEntry& save : saves) {
    const bool hostileRole = save.name != "goods";
    EXPECT_EQ(save.protectedSave, hostileRole) << save.name;
    if (hostileRole) {
      EXPECT_EQ(CheckSavePassword(save.folder, ""), PasswordCheck::NoPasswordGiven) << save.name;
      EXPECT_EQ(CheckSavePassword(save.folder, "x"), PasswordCheck::Wrong) << save.name;
    }
  }
  auto goods = ReadSaveFolder(place / "goods");
  ASSERT_FALSE(goods.ok());
  EXPECT_NE(goods.message().find("wp.upp"), std::string::npos);
}

// What a killed run leaves is cleaned at the next start, and nothing else: a half-written save,
// a half-removed one (removed by renaming aside first, so it is never listed half gone), and
// the temporary siblings of the settings file.
TEST(SaveGamesTest, LeftoversOfAKilledRunAreCleanedAndNothingElse) {
  TempFolder folder;
  GameState played = PlayedGame();
  const fs::path place = folder.path() / "save";
  ASSERT_TRUE(WriteSaveFolder(place / "kept", played, nullptr, std::nullopt).ok());
  ASSERT_TRUE(WriteSaveFolder(place / "gone", played, nullptr, std::nullopt).ok());
  folder.Write("save/.half.writing/event.fpp", "x");
  folder.Write("save/.old.deleting/wp.upp", "x");
  folder.Write("save/.hidden-by-the-user/notes", "mine");
  folder.Write("dat/set.txt.0123456789abcdef.tmp", "half");
  folder.Write("dat/set.txt", "whole");
  folder.Write("dat/notes.tmp", "mine");
  ASSERT_TRUE(DeleteSave(place / "gone").ok());
  EXPECT_FALSE(fs::exists(place / "gone"));
  EXPECT_FALSE(fs::exists(place / ".gone.deleting"));
  EXPECT_EQ(CleanSaveLeftovers({place}), 2);
  EXPECT_EQ(RemoveTemporarySiblings(folder.path() / "dat"), 1);
  EXPECT_FALSE(fs::exists(place / ".half.writing"));
  EXPECT_FALSE(fs::exists(place / ".old.deleting"));
  EXPECT_TRUE(fs::exists(place / ".hidden-by-the-user" / "notes"));
  EXPECT_TRUE(fs::exists(place / "kept" / "event.fpp"));
  EXPECT_EQ(folder.Read("dat/set.txt"), "whole");
  EXPECT_EQ(folder.Read("dat/notes.tmp"), "mine");
  EXPECT_FALSE(fs::exists(folder.path() / "dat" / "set.txt.0123456789abcdef.tmp"));
}

TEST(SaveGamesTest, ASaveKilledWhileItIsWrittenLeavesTheOldOrTheNewOneWhole) {
  TempFolder folder;
  GameState played = PlayedGame();
  ASSERT_TRUE(WriteSaveFolder(folder.path() / "a", played, nullptr, std::nullopt).ok());
  ASSERT_TRUE(WriteSaveFolder(folder.path() / "b", played, nullptr, std::nullopt).ok());
  // Enough to write that a kill lands in the middle of it.
  folder.Write("a/5words.ini.abhs", std::string(4 << 20, 'x'));
  const std::string tool = testing::ShellQuoted(DUVELIN_TOOL_PATH);
  const std::string a = testing::ShellQuoted((folder.path() / "a").string());
  const std::string b = testing::ShellQuoted((folder.path() / "b").string());
  const testing::ToolRun run = testing::RunShellCommand(
      "for i in $(seq 200); do timeout -s KILL 0.0$(( $(od -An -N1 -tu1 /dev/urandom) % 40 + 1 )) " + tool + " save copy " +
          a + " " + b + " >/dev/null 2>&1; " + tool + " save check " + b + " || exit 1; done; echo done",
      folder);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("done"), std::string::npos) << run.out;
}

TEST(GoodsCatalogueTest, RecordsFieldsAndTheDisplayText) {
  TempFolder folder;
  LineList lines{"[GOODS]", Gbk("1=木剑,4,0,0,0,0,0,12,0,0,0,0,一把木剑，练功用的。"), "2=short,1,2",
                 Gbk("3=人参,2,0,50,0,0,99999999,0,0,7,0,0,山里的老参"), Gbk("4=丹药,2,0,0,0,0,9999999,0,0,0,0,0,"),
                 Gbk(";; 5=注释,2,0,0,0,0,0,0,0,0,0,0,x")};
  AddWatermark(lines, kCatalogueWatermarkAddress);
  ASSERT_TRUE(WriteProtectedText(folder.path() / "goods.usp", PasswordKind::Derived, lines).ok());
  GoodsCatalogue catalogue;
  ASSERT_TRUE(catalogue.Load(ProgramFolder(folder.path())));
  EXPECT_EQ(catalogue.Record(2), "");  // 9 characters: no record
  EXPECT_EQ(catalogue.Record(5), "");  // a comment
  EXPECT_EQ(GbkToUtf8(catalogue.FieldText(1, 12)), "一把木剑，练功用的。");
  EXPECT_EQ(GbkToUtf8(catalogue.FieldText(1, 0)), "木剑");
  EXPECT_EQ(catalogue.FieldNumber(1, 7), 12);
  EXPECT_EQ(catalogue.FieldNumber(1, 0), 0);
  EXPECT_EQ(GbkToUtf8(catalogue.Title(1)), "木剑, 一把木剑，练功用的。");
  EXPECT_EQ(GbkToUtf8(catalogue.Text(1)), "木剑,攻+12,一把木剑，练功用的。");
  EXPECT_EQ(GbkToUtf8(catalogue.Text(3)), "人参,体+50,命+回生半满,7,山里的老参");
  EXPECT_EQ(GbkToUtf8(catalogue.Text(4)), "丹药,命+全满,");
  EXPECT_EQ(catalogue.Text(0), "");
  EXPECT_EQ(GbkToUtf8(GoodsListLine(catalogue.Text(1), 3)), "木剑,数量：3,攻+12,一把木剑，练功用的。");
  EXPECT_EQ(catalogue.NumberOf(Gbk("人参")), 3);

  GoodsCatalogue missing;
  EXPECT_FALSE(missing.Load(ProgramFolder(folder.path() / "nowhere")));
}

}  // namespace
}  // namespace duvelin
