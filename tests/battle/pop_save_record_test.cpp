// The battle window's saved state: exactly 72 little-endian bytes or a new record, reserved
// fields written back as read, play time added once per elapsed stretch, the statistics text.
#include "battle/pop_save_record.h"

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "settings/game_options.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace duvelin {
namespace {

using testing::FakeClock;
using testing::TempFolder;

// 72 bytes whose field i holds 0x01020300 + i (little-endian), with a negative library position.
std::string SampleBytes() {
  // Field enumerators serve as byte offsets, hence i * 4. The value 0x01020300 + i makes each
  // field different and shows its byte order.
  TPopSaveRecord record;
  for (size_t i = 0; i < TPopSaveRecord::kFieldCount; ++i)
    record.Set(static_cast<TPopSaveRecord::Field>(i * 4), static_cast<int32_t>(0x01020300 + i));
  // A negative position, so the test can check that reading turns it into 0.
  record.Set(TPopSaveRecord::kLibraryPosition, -1);
  return record.Bytes();
}

TEST(PopSaveRecord, OnlyAFileOfExactly72BytesIsTaken) {
  TempFolder folder;
  const std::string sample = SampleBytes();
  ASSERT_EQ(sample.size(), 72u);
  // Field 0 holds 0x01020300, stored lowest byte first.
  EXPECT_EQ(sample.substr(0, 4), std::string("\x00\x03\x02\x01", 4));  // little-endian
  struct Case {
    const char* name;
    std::string bytes;
    bool taken;
  };
  // Only the exact length is accepted. One byte short, one byte over or empty is rejected.
  const Case cases[] = {
      {"72 bytes", sample, true}, {"71 bytes", sample.substr(0, 71), false},
      {"73 bytes", sample + "x", false}, {"empty", "", false},
  };
  for (const Case& c : cases) {
    const auto file = folder.Write(std::string("state/") + c.name + ".sav", c.bytes);
    FakeClock clock;
    TGameOptions options;
    // A value preset before the read shows that a rejected file leaves the options untouched.
    options.pictures.bg_img_index = 77;
    BattleWindowState state(clock);
    EXPECT_EQ(state.Read(file, options), c.taken) << c.name;
    if (c.taken) {
      // The read copies fields into the options by their index: 0x01020301 is field 1, 0x01020305
      // is field 5 and 0x01020306 is field 6.
      EXPECT_EQ(options.pictures.searchPage, 0x01020301);
      EXPECT_EQ(options.music.bg_music_index.load(), 0x01020305);
      EXPECT_EQ(options.pictures.bg_img_index, 0x01020306);
      EXPECT_EQ(state.Record().LibraryPosition(), 0);  // −1 reads as 0
    } else {
      // A rejected file leaves a default record whose option bits are 195, with zero time and
      // clicks.
      EXPECT_EQ(state.Record(), TPopSaveRecord()) << c.name;
      EXPECT_EQ(state.Record().Get(TPopSaveRecord::kOptionBits), 195);
      EXPECT_EQ(options.pictures.bg_img_index, 77) << c.name;
      EXPECT_EQ(state.StatisticsText(), "累计游戏时间：0天 0小时：0分：0秒\n累计正确的点击：0\n累计错误的点击：0");
    }
  }
  FakeClock clock;
  TGameOptions options;
  // A missing file is rejected the same way.
  EXPECT_FALSE(BattleWindowState(clock).Read(folder.path() / "missing.sav", options));
}

TEST(PopSaveRecord, WritingKeepsTheReservedFieldsAndAddsPlayTimeOnce) {
  TempFolder folder;
  const auto file = folder.Write("default.sav", SampleBytes());
  FakeClock clock;
  // The read takes this tick as the start of the elapsed stretch.
  clock.tick = 5000;
  TGameOptions options;
  BattleWindowState state(clock);
  ASSERT_TRUE(state.Read(file, options));
  const int32_t before = state.Record().Get(TPopSaveRecord::kPlaySeconds);
  options.pictures.bg_img_index = 9;

  clock.tick += 30'500;
  ASSERT_TRUE(state.Write(folder.path() / "save1", options, BattleWindowState::OptionBits(true, false, true), 2));
  // Ticks go 5000 → 35500 → 56100, which is 51.1 s since the read. The total of 51 s shows that
  // the 30 s counted at the first save is not counted again at the second.
  clock.tick += 20'600;  // the second save within the same minute
  ASSERT_TRUE(state.Write(folder.path() / "save1", options, BattleWindowState::OptionBits(true, false, true), 2));
  EXPECT_EQ(state.Record().Get(TPopSaveRecord::kPlaySeconds), before + 51);

  const auto written = TPopSaveRecord::Parse(*ReadWholeFile(folder.path() / "save1" / "default.sav"));
  ASSERT_TRUE(written);
  const auto original = *TPopSaveRecord::Parse(SampleBytes());
  // These fields are written back exactly as they were read.
  for (auto field : {TPopSaveRecord::kReserved0, TPopSaveRecord::kWindowValue, TPopSaveRecord::kReserved16,
                     TPopSaveRecord::kRightClicks, TPopSaveRecord::kWrongClicks, TPopSaveRecord::kSequentialPosition})
    EXPECT_EQ(written->Get(field), original.Get(field)) << field;
  // As the calls shown give it: the first flag is 2, the second is 4, the third is 128, and 64 is
  // set in both samples.
  EXPECT_EQ(written->Get(TPopSaveRecord::kOptionBits), 2 | 64 | 128);
  // The last argument of Write becomes the library position.
  EXPECT_EQ(written->Get(TPopSaveRecord::kLibraryPosition), 2);
  EXPECT_EQ(written->Get(TPopSaveRecord::kPictureIndex), 9);
  EXPECT_EQ(written->Get(TPopSaveRecord::kPlaySeconds), before + 51);
}

TEST(PopSaveRecord, StatisticsShowDaysHoursMinutesSecondsAndClicks) {
  FakeClock clock;
  BattleWindowState state(clock);
  // The stored time is 2 d 3 h 4 min 5 s. The 2 s the clock runs before the text is added, which
  // shows 7 s.
  state.Record().Set(TPopSaveRecord::kPlaySeconds, 2 * 86400 + 3 * 3600 + 4 * 60 + 5);
  state.Record().Set(TPopSaveRecord::kRightClicks, 120);
  state.Record().Set(TPopSaveRecord::kWrongClicks, 7);
  clock.tick += 2'000;
  EXPECT_EQ(state.StatisticsText(), "累计游戏时间：2天 3小时：4分：7秒\n累计正确的点击：120\n累计错误的点击：7");
  EXPECT_EQ(BattleWindowState::OptionBits(false, true, false), 4 | 64);
}

}  // namespace
}  // namespace duvelin
