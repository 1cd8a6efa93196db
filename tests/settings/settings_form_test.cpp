// The settings window's save: the entries in their order with the rules for empty sizes, the
// delay's floor and the repeat gap; the options record afterwards; the folder scan of imports.
#include "settings/settings_form.h"

#include <gtest/gtest.h>

#include "settings/media_lists.h"
#include "support/temp_folder.h"

namespace duvelin {
namespace {

std::string ValueOf(const std::vector<SettingsEntry>& entries, std::string_view key) {
  for (const auto& entry : entries)
    if (entry.key == key) return entry.value;
  return "<none>";
}

TEST(SettingsForm, SaveEntriesFollowTheirRules) {
  struct Case {
    std::string englishSize, chineseSize, delay;
    const char* storedEnglish;
    const char* storedChinese;
    const char* storedDelay;
  };
  // Empty sizes store 21 and 16, a delay of 2999 is raised to the 3000 floor and an empty delay
  // also becomes 3000, while "0" is kept as a size rather than taken as empty; values inside the
  // rules pass through unchanged.
  for (const Case& c : {Case{"", "", "2999", "21", "16", "3000"}, Case{"30", "18", "4000", "30", "18", "4000"},
                        Case{"0", "", "", "0", "16", "3000"}}) {
    SettingsFormValues values;
    values.englishSize = c.englishSize;
    values.chineseSize = c.chineseSize;
    values.wordDelay = c.delay;
    TGameOptions options;
    const auto entries = SettingsSaveEntries(values, options);
    EXPECT_EQ(ValueOf(entries, "game_en_size"), c.storedEnglish);
    EXPECT_EQ(ValueOf(entries, "game_cn_size"), c.storedChinese);
    EXPECT_EQ(ValueOf(entries, "delay_show_word"), c.storedDelay);
    // The record gets the same numbers the entries carry, so its English size and delay print as
    // the stored strings.
    ApplySavedSettings(values, options);
    EXPECT_EQ(std::to_string(options.display.game_en_size), c.storedEnglish);
    EXPECT_EQ(std::to_string(options.quiz.delay_show_word), c.storedDelay);
  }
}

TEST(SettingsForm, OrderRepeatGapAndRecordFields) {
  SettingsFormValues values;
  // The repeat choice is stored as its index in game_rep but recorded as index minus one: index 1
  // records 0, and index 0 records -1 further down.
  values.repeat = 1;  // 立即重复
  // With no voice chosen (-1), game_tts_index is saved as 0.
  values.voiceIndex = -1;
  values.shortcuts[0] = "1";
  values.shortcuts[8] = "Del";
  TGameOptions options;
  // Fields the form does not edit, the lyrics folder and the music index, are saved from the
  // options record as they are.
  options.music.lrc_dir.Set("/home/me/lyrics/");
  options.music.bg_music_index = 4;
  const auto entries = SettingsSaveEntries(values, options);
  // The save order: sizes first, the font last, the shortcuts from game_word1 to game_key5.
  EXPECT_EQ(entries.front().key, "game_en_size");
  EXPECT_EQ(entries.back().key, "synedit_font");
  EXPECT_EQ(ValueOf(entries, "game_rep"), "1");
  EXPECT_EQ(ValueOf(entries, "game_tts_index"), "0");
  EXPECT_EQ(ValueOf(entries, "lrc_dir"), "/home/me/lyrics/");
  EXPECT_EQ(ValueOf(entries, "bg_music_index"), "4");
  EXPECT_EQ(ValueOf(entries, "game_key1"), "");  // deletes its line
  size_t word1 = 0, del = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].key == "game_word1") word1 = i;
    if (entries[i].key == "game_del") del = i;
  }
  // The shortcuts are saved as one run in form order, so shortcuts[8] lands eight entries after
  // game_word1, under game_del.
  EXPECT_EQ(del, word1 + 8);
  ApplySavedSettings(values, options);
  EXPECT_EQ(options.quiz.game_rep, 0);
  EXPECT_EQ(options.shortcuts.game_word1, "1");
  EXPECT_EQ(options.shortcuts.game_del, "Del");
  values.repeat = 0;
  ApplySavedSettings(values, options);
  EXPECT_EQ(options.quiz.game_rep, -1);
}

// Only .mp3 and .wma match, in any case and as the whole extension, so "c.mp" and "d.mp3.txt" are
// left out; results come sorted by path, and without recursion only the top level is read.
TEST(SettingsForm, FolderScanTakesListedExtensionsInAnyCase) {
  testing::TempFolder folder;
  for (const char* file : {"m/b.MP3", "m/a.wma", "m/c.mp", "m/d.mp3.txt", "m/sub/e.Mp3", "m/sub/deep/f.wma"})
    folder.Write(file, "x");
  const std::string base = (folder.path() / "m").string();
  EXPECT_EQ(ScanFolder(folder.path() / "m", ".mp3,.wma", false),
            (std::vector<std::string>{base + "/a.wma", base + "/b.MP3"}));
  EXPECT_EQ(ScanFolder(folder.path() / "m", ".mp3,.wma", true),
            (std::vector<std::string>{base + "/a.wma", base + "/b.MP3", base + "/sub/e.Mp3", base + "/sub/deep/f.wma"}));
  // A folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(ScanFolder(folder.path() / "missing", ".mp3", true).empty());
  // A link back up the tree is not followed.
  std::filesystem::create_directory_symlink(folder.path() / "m", folder.path() / "m" / "sub" / "loop");
  // Still four files with the loop in place: the link back to "m" is not entered, so nothing is
  // listed twice and the scan ends.
  EXPECT_EQ(ScanFolder(folder.path() / "m", ".mp3,.wma", true).size(), 4u);
  // The name after the last slash or backslash, whichever separator is used; a bare name comes
  // back whole.
  EXPECT_EQ(ListEntryName("/home/me/music\\song.mp3"), "song.mp3");
  EXPECT_EQ(ListEntryName("song.mp3"), "song.mp3");
}

}  // namespace
}  // namespace duvelin
