// The start-up order, the splash's progress texts, the left column's controls and the shared
// menu as the windows build them, and the process start time read from /proc.
#include <gtest/gtest.h>

#include "shell/main_window_controls.h"
#include "shell/process_clock.h"
#include "common/startup_order.h"

namespace duvelin {
namespace {

// Checks the fixed tables behind start-up and the main window: window class order, progress texts,
// reading-control keys and hints, and the shared menu's shape and hidden items. It also checks how
// a /proc stat line is parsed and how ticks become milliseconds for the start-up time.
TEST(StartupOrder, WindowsAndProgressTextsInTheirOrder) {
  EXPECT_EQ(StartupWindowClasses(), (std::vector<std::string_view>{"TForm1", "TForm_exit", "TForm_chinese", "TForm_pop",
                                                                   "TData2", "TForm_set", "TForm_create_read"}));
  EXPECT_EQ(BattleWindowProgressTexts(),
            (std::vector<std::string_view>{"初始化DirectX设备……5%", "加载配置信息……20%", "注册快捷键……35%",
                                           "初始化单词表……50%", "加载图片资源……65%", "载入abhs表……80%",
                                           "载入声音效果……85%"}));
}

TEST(MainWindowControls, KeysAndHintsOfTheLeftColumn) {
  std::vector<std::string_view> keys;
  for (const ReaderControl& control : ReaderControls())
    if (!control.key.empty()) keys.push_back(control.key);
  // Controls without a key are skipped, so the keys appear in control order.
  EXPECT_EQ(keys, (std::vector<std::string_view>{"F2", "F5", "F4", "F6", "F7", "F8", "F1", "F9"}));
  EXPECT_EQ(ReaderControls()[5].caption, "中英文切换-  全文 F7");
  for (const ReaderControl& control : ReaderControls())
    EXPECT_EQ(control.hint.empty(), control.command == ShellCommand::Help) << control.caption;
}

TEST(MainWindowControls, SharedMenuSeparatorsAndHiddenItems) {
  std::string layout;
  for (const MenuEntry& entry : SharedMenuEntries()) layout += entry.IsSeparator() ? "-" : "x";
  // One character per entry, x for an item and - for a separator: 19 top-level entries, four of
  // them separators.
  EXPECT_EQ(layout, "xxxx-xx-xxxx-xxx-xx");
  const MenuEntry& games = SharedMenuEntries()[2];
  ASSERT_EQ(games.children.size(), 2u);
  std::vector<int> gomokuLevels;
  std::vector<std::string_view> hidden;
  // The second child of the games entry holds the gomoku levels, numbered 0 to 4.
  for (const MenuEntry& level : games.children[1].children) {
    gomokuLevels.push_back(level.level);
    if (level.visibility == MenuVisibility::Hidden) hidden.push_back(level.caption);
  }
  EXPECT_EQ(gomokuLevels, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(hidden, (std::vector<std::string_view>{"中级", "高级"}));
  EXPECT_EQ(SharedMenuEntries()[0].visibility, MenuVisibility::Hidden);
}

TEST(ProcessClock, StartTimeIsField22EvenWithBlanksInTheName) {
  EXPECT_EQ(StartTimeTicksFromStat("1234 (duvelin) S 1 1234 1234 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 98765 1000 "
                                   "10 18446744073709551615"),
            98765u);
  // The name holds a blank and a ")", so fields are counted from the last ")": R is field 3, and
  // 4242 is field 22.
  EXPECT_EQ(StartTimeTicksFromStat("7 (a b) c) R 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 4242 1"), 4242u);
  // Too few fields, or an empty line, gives nullopt.
  EXPECT_EQ(StartTimeTicksFromStat("7 (short) R 1 2"), std::nullopt);
  EXPECT_EQ(StartTimeTicksFromStat(""), std::nullopt);
  EXPECT_GE(MillisecondsSinceProcessStart(), 0);
}

// The present moment is counted in whole ticks like the start: 1.0549 s after boot is tick 105.
TEST(ProcessClock, ElapsedTimeIsCountedInWholeTicks) {
  EXPECT_EQ(TickMillisecondsBetween(100, 1'054'900'000, 100), std::optional<int64_t>(50));
  // Exactly one second at 100 ticks per second is tick 100, the start tick itself, so zero
  // milliseconds.
  EXPECT_EQ(TickMillisecondsBetween(100, 1'000'000'000, 100), std::optional<int64_t>(0));
  // 999,999,999 ns is tick 99, before the start tick 100, so there is no elapsed time and the
  // result is nullopt.
  EXPECT_EQ(TickMillisecondsBetween(100, 999'999'999, 100), std::nullopt);
  // A zero tick rate gives nullopt.
  EXPECT_EQ(TickMillisecondsBetween(100, 2'000'000'000, 0), std::nullopt);
  // At 1000 ticks per second, 12.345 s is tick 12345; minus start tick 1000 that leaves 11345
  // ticks of one millisecond each.
  EXPECT_EQ(TickMillisecondsBetween(1000, 12'345'000'000, 1000), std::optional<int64_t>(11345));
}

}  // namespace
}  // namespace duvelin
