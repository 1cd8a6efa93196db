// Fuzz harness of the settings texts: any bytes as the settings file (read, applied to the
// options record, changed and read again), as an INI file, as a font text (which must write
// back to a text that reads as the same font) and as entries of the music list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/line_list.h"
#include "common/random.h"
#include "common/settings_file.h"
#include "fuzz_support.h"
#include "settings/font_text.h"
#include "settings/game_options.h"
#include "settings/ini_file.h"
#include "settings/media_lists.h"
#include "settings/settings_store.h"

using duvelin::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto parts = duvelin::fuzz::Parts(bytes, 3);

  // The settings file.
  duvelin::SettingsFile settings(duvelin::SplitLines(parts[0]));
  duvelin::TGameOptions options;
  duvelin::SeededRandom random(1);
  duvelin::ApplyStartupSettings(settings, options, random);
  const duvelin::LineList lines = settings.Lines();
  for (const std::string& line : lines) {
    const std::string name = line.substr(0, line.find('='));
    settings.Integer(name);
    settings.Flag(name);
    settings.Set(name, "7");
    Require(name.empty() || settings.Text(name) == "7", "a value written is not read back");
  }

  // An INI file.
  const duvelin::IniFile ini = duvelin::IniFile::Parse(parts[1]);
  ini.ReadString("word", "a", "");
  ini.ReadInteger("EVENTS", "1001", 0);
  ini.ReadBool("set", "x", false);

  // A font text, and a music entry.
  if (auto font = duvelin::ParseFontText(parts[2])) {
    auto again = duvelin::ParseFontText(duvelin::WriteFontText(*font));
    Require(again.has_value() && *again == *font, "a font text does not read back as written");
  }
  const duvelin::MusicEntry entry = duvelin::ParseMusicEntry(parts[2]);
  duvelin::FormatMusicEntry(entry);
  return 0;
}
