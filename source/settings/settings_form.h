// What the settings window saves: the values of its controls, the keys they are written under
// in the save order (sizes, speed, delay, speech, lists, boxes, the options record's music and
// picture fields, shortcuts, the reader font), and the options record brought in line with
// what was stored. Also the folder scan of the picture and music imports. The window reads
// its controls into SettingsFormValues and writes the entries; it owns nothing of this.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/font_text.h"
#include "settings/game_options.h"
#include "settings/settings_store.h"

namespace duvelin {

// The fourteen shortcut fields in the order they are saved.
inline constexpr std::array<std::string_view, 14> kShortcutSaveOrder = {
    "game_word1", "game_word2", "game_word3", "game_gong", "game_fang", "game_shu", "game_wu",
    "game_tao",   "game_del",   "game_key1",  "game_key2", "game_key3", "game_key4", "game_key5"};

// Entries of the three lists of the options page (UTF-8).
inline constexpr std::array<std::string_view, 5> kColouringEntries = {
    "不分色", "前缀优先，二取一", "后缀优先，二取一", "前缀优先，全部", "后缀优先，全部"};
inline constexpr std::array<std::string_view, 8> kRepeatEntries = {
    "错词不重复", "立即重复", "隔一个再重复", "隔二个再重复", "隔三个再重复", "隔四个再重复", "隔五个再重复", "隔六个再重复"};
inline constexpr std::array<std::string_view, 12> kListeningEntries = {
    "不随机听读",   "全部听读",   "二分之一听读", "三分之一听读", "四分之一听读", "五分之一听读",
    "六分之一听读", "七分之一听读", "八分之一听读", "九分之一听读", "十分之一听读", ""};

// The controls' values at the press of "保存设置". Texts are GBK; shortcut texts portable
// ("Ctrl+F1").
struct SettingsFormValues {
  std::string englishSize, chineseSize, wordDelay;  // digits only; may be empty
  bool fastAnimation = false;
  int speechRate = 0, speechVolume = 0;
  int voiceIndex = -1;  // -1: the list is empty
  bool realVoice = false;  // game_tts_sooth
  int colouring = 0, repeat = 0, listening = 0;
  bool blackBackground = false, doubleWidth = false, inOrder = false, ebbinghaus = false;
  bool noImage = false, noTransitions = false;
  bool noFillIn = false, typing = false, typingFlash = false, typingSpeak = false, desktopWord = false;
  bool onlineSound = false;
  std::array<std::string, 14> shortcuts;  // in kShortcutSaveOrder
  std::optional<FontSpec> readerFont;
};

// The keys and values in the save order; an empty value deletes its line.
std::vector<SettingsEntry> SettingsSaveEntries(const SettingsFormValues& values, const TGameOptions& options);

// The options record after a save: every value the window wrote, as it was stored (the width
// of the word strip waits for the next start).
void ApplySavedSettings(const SettingsFormValues& values, TGameOptions& options);

// The delay field's stored value: its number when at least 3000, else 3000.
int32_t StoredWordDelay(std::string_view field);

// Files of `folder` whose extension in lower case is one of `extensions` (".mp3,.wma"), as
// GBK paths folder + "/" + name, by name; then, when `subfolders`, those of each subfolder
// the same way. Folders whose listing fails are passed over.
std::vector<std::string> ScanFolder(const std::filesystem::path& folder, std::string_view extensions, bool subfolders);

}  // namespace duvelin
