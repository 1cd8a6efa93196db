/*
 * Turns the window's control values into settings-file entries and into the in-memory options
 * record. SettingsSaveEntries lists keys in write order and copies the picture, music and some
 * general fields from the record unchanged. ApplySavedSettings then sets the record from the same
 * values, so the running program matches what was written. Both use the same defaults for empty
 * sizes, the minimum word delay and 0 for an empty voice list. ScanFolder lists import files of a
 * folder and, optionally, its subfolders.
 */
#include "settings/settings_form.h"

#include <algorithm>
#include <system_error>

#include "common/program_folder.h"
#include "common/settings_file.h"

namespace duvelin {
namespace {

std::string Flag(bool on) { return on ? "1" : "0"; }
// For byte flags, any nonzero value counts as on.
std::string Flag(uint8_t on) { return on ? "1" : "0"; }
std::string Number(int32_t value) { return std::to_string(value); }

// The sizes stored for empty fields.
constexpr char kDefaultEnglishSize[] = "21";
constexpr char kDefaultChineseSize[] = "16";
// An empty English size field stores "21" and an empty Chinese one "16".
std::string SizeOrDefault(const std::string& field, const char* fallback) { return field.empty() ? fallback : field; }

// Only ASCII letters are lowered; other bytes, such as GBK ones, stay as they are.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The extension includes its dot and is matched exactly against each comma-separated item, with no
// trimming. For ".mp3,.wma": start 0 finds a comma at 4, giving ".mp3"; start 5 finds none, so the
// end 9 gives ".wma"; start 10 ends the loop. The <= test is what checks the last item. A name
// with no extension never matches, even if the list has an empty item.
bool ExtensionListed(const std::filesystem::path& name, std::string_view extensions) {
  const std::string extension = LowerAscii(name.extension().string());
  if (extension.empty()) return false;
  size_t start = 0;
  while (start <= extensions.size()) {
    size_t comma = extensions.find(',', start);
    if (comma == std::string_view::npos) comma = extensions.size();
    if (extensions.substr(start, comma - start) == extension) return true;
    start = comma + 1;
  }
  return false;
}

}  // namespace

int32_t StoredWordDelay(std::string_view field) {
  const std::optional<int32_t> number = ParseInteger(field);
  // Text that doesn't parse, or a number below the minimum, becomes the minimum.
  return number && *number >= kMinimumWordDelayMs ? *number : kMinimumWordDelayMs;
}

std::vector<SettingsEntry> SettingsSaveEntries(const SettingsFormValues& v, const TGameOptions& o) {
  std::vector<SettingsEntry> e;
  // Entries keep the order of the add calls, and that is the order they are written.
  auto add = [&e](std::string_view key, std::string value) { e.push_back({std::string(key), std::move(value)}); };
  add("game_en_size", SizeOrDefault(v.englishSize, kDefaultEnglishSize));
  add("game_cn_size", SizeOrDefault(v.chineseSize, kDefaultChineseSize));
  add("game_speed_a", Flag(v.fastAnimation));
  add("delay_show_word", Number(StoredWordDelay(v.wordDelay)));
  add("game_tts_rate", Number(v.speechRate));
  add("game_tts_vol", Number(v.speechVolume));
  // An empty list (-1) is stored as voice 0.
  add("game_tts_index", Number(v.voiceIndex < 0 ? 0 : v.voiceIndex));
  add("game_tts_sooth", Flag(v.realVoice));
  add("game_m_color", Number(v.colouring));
  add("game_rep", Number(v.repeat));
  add("game_tingli_i", Number(v.listening));
  add("game_bk", Flag(v.blackBackground));
  add("game_width", Flag(v.doubleWidth));
  add("game_shunxu", Flag(v.inOrder));
  add("game_abhs", Flag(v.ebbinghaus));
  add("no_image", Flag(v.noImage));
  add("No_RevealTrans", Flag(v.noTransitions));
  const PictureOptions& p = o.pictures;
  const MusicOptions& m = o.music;
  add("bg_img", Flag(p.bg_img));
  add("bg_tm", Number(p.bg_tm));
  add("bg_music", Flag(m.bg_music.load()));
  add("bg_yl", Number(m.bg_yl));
  add("bg_lrc", Flag(m.bg_lrc.load()));
  add("mg_pop", Flag(o.quiz.mg_pop));
  add("pop_img", Flag(o.general.pop_img));
  add("pop_img_tm", Number(o.general.pop_img_tm));
  add("bg_img_radm", Flag(p.bg_img_radm));
  add("bg_music_radm", Flag(m.bg_music_radm.load()));
  add("bg_img_index", Number(p.bg_img_index));
  add("bg_music_index", Number(m.bg_music_index));
  add("bg_music_base", Flag(m.bg_music_base.load()));
  add("lrc_dir", m.lrc_dir.Get());
  add("sch_enable", Flag(p.sch_enable));
  add("sch_key", p.sch_key);
  add("sch_img_sty", Number(p.sch_img_sty));
  add("sch_img_height", Number(p.sch_img_height));
  add("not_tiankong", Flag(v.noFillIn));
  add("type_word", Flag(v.typing));
  add("type_word_flash", Flag(v.typingFlash));
  add("type_char_spk", Flag(v.typingSpeak));
  add("desktop_word", Flag(v.desktopWord));
  add("yodao_sound", Flag(v.onlineSound));
  // shortcuts[i] is stored under kShortcutSaveOrder[i]. An empty shortcut text therefore deletes
  // its line.
  for (size_t i = 0; i < kShortcutSaveOrder.size(); ++i) add(kShortcutSaveOrder[i], v.shortcuts[i]);
  // With no font chosen, the record's current font text is written back unchanged.
  add("synedit_font", v.readerFont ? WriteFontText(*v.readerFont) : o.general.synedit_font);
  return e;
}

void ApplySavedSettings(const SettingsFormValues& v, TGameOptions& o) {
  // The same defaults as on save keep the record equal to the file. value_or(0) applies only to
  // text that doesn't parse.
  o.display.game_en_size = ParseInteger(SizeOrDefault(v.englishSize, kDefaultEnglishSize)).value_or(0);
  o.display.game_cn_size = ParseInteger(SizeOrDefault(v.chineseSize, kDefaultChineseSize)).value_or(0);
  o.display.game_speed_a = v.fastAnimation;
  o.quiz.delay_show_word = StoredWordDelay(v.wordDelay);
  o.speech.game_tts_rate = v.speechRate;
  o.speech.game_tts_vol = v.speechVolume;
  o.speech.game_tts_index = v.voiceIndex < 0 ? 0 : v.voiceIndex;
  o.speech.game_tts_sooth = v.realVoice;
  o.speech.yodao_sound = v.onlineSound;
  o.display.game_m_color = v.colouring;
  // The file keeps the list index and the record one less, as startup reads it. For example, index
  // 2 gives 1.
  o.quiz.game_rep = v.repeat - 1;
  o.quiz.game_tingli_i = v.listening;
  o.display.game_bk = v.blackBackground;
  o.quiz.game_shunxu = v.inOrder;
  o.quiz.game_abhs = v.ebbinghaus;
  o.general.no_image = v.noImage;
  o.pictures.No_RevealTrans = v.noTransitions;
  o.quiz.not_tiankong = v.noFillIn;
  o.quiz.type_word = v.typing;
  o.quiz.type_word_flash = v.typingFlash;
  o.quiz.type_char_spk = v.typingSpeak;
  o.general.desktop_word = v.desktopWord;
  // Save-order keys with no entry in kShortcutKeys are skipped. The record field is reached
  // through the table's member pointer.
  for (size_t i = 0; i < kShortcutSaveOrder.size(); ++i)
    if (const auto key = ShortcutKeyIndex(kShortcutSaveOrder[i])) o.shortcuts.*kShortcutKeys[*key].field = v.shortcuts[i];
  // With no font chosen, the record keeps both its font text and its parsed font.
  if (v.readerFont) {
    o.general.synedit_font = WriteFontText(*v.readerFont);
    o.general.readerFont = v.readerFont;
  }
}

std::vector<std::string> ScanFolder(const std::filesystem::path& folder, std::string_view extensions, bool subfolders) {
  std::vector<std::filesystem::path> files, folders;
  std::error_code error;
  // The loop stops at the first error, so a folder that can't be listed contributes no files.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    if (it->is_directory(kindError)) {
      // A link to a folder is not followed: it could lead back up and never end.
      if (!it->is_symlink(kindError)) folders.push_back(it->path());
    } else if (it->is_regular_file(kindError) && ExtensionListed(it->path().filename(), extensions)) {
      files.push_back(it->path());
    }
  }
  // Sorting by path gives name order within the folder. This folder's files come before any file
  // from its subfolders.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  std::vector<std::string> found;
  const std::string base = GbkFromFileName(folder);
  for (const auto& file : files) found.push_back(base + "/" + GbkFromFileName(file.filename()));
  if (subfolders)
    for (const auto& sub : folders) {
      // Recursion goes as deep as the folder tree. Linked folders were left out above, so a loop
      // of links can't recurse forever.
      std::vector<std::string> more = ScanFolder(sub, extensions, true);
      found.insert(found.end(), more.begin(), more.end());
    }
  return found;
}

}  // namespace duvelin
