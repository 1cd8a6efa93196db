/*
 * Converts colours and font descriptions to and from settings text. A colour is written by its
 * name when the table has one, or else as "$" and eight upper-case hex digits. It is read by name
 * through NamesEqual, or else as a number through ParseInteger. Font text is
 * "name,charset,size,{styles},{colour}", with the styles joined by "|". WriteFontText drops commas
 * from the name because ParseFontText splits the name off at the first comma.
 */
#include "settings/font_text.h"

#include <array>
#include <cstdio>

#include "common/settings_file.h"

namespace duvelin {
namespace {

struct NamedColour {
  std::string_view name;
  ColourValue value;
};

// A system colour is its index with kSystemColourFlag added by bitwise or; for example System(15)
// is clBtnFace.
constexpr ColourValue System(uint32_t index) { return kSystemColourFlag | index; }

// The platform's colour names, in its own order; a value with two names (clSilver and
// clLtGray) is written with the one listed here.
constexpr std::array kNamedColours = {
    NamedColour{"clBlack", 0x000000},
    NamedColour{"clMaroon", 0x000080},
    NamedColour{"clGreen", 0x008000},
    NamedColour{"clOlive", 0x008080},
    NamedColour{"clNavy", 0x800000},
    NamedColour{"clPurple", 0x800080},
    NamedColour{"clTeal", 0x808000},
    NamedColour{"clGray", 0x808080},
    NamedColour{"clSilver", 0xC0C0C0},
    NamedColour{"clRed", 0x0000FF},
    NamedColour{"clLime", 0x00FF00},
    NamedColour{"clYellow", 0x00FFFF},
    NamedColour{"clBlue", 0xFF0000},
    NamedColour{"clFuchsia", 0xFF00FF},
    NamedColour{"clAqua", 0xFFFF00},
    NamedColour{"clWhite", 0xFFFFFF},
    NamedColour{"clMoneyGreen", 0xC0DCC0},
    NamedColour{"clSkyBlue", 0xF0CAA6},
    NamedColour{"clCream", 0xF0FBFF},
    NamedColour{"clMedGray", 0xA4A0A0},
    NamedColour{"clActiveBorder", System(10)},
    NamedColour{"clActiveCaption", System(2)},
    NamedColour{"clAppWorkSpace", System(12)},
    NamedColour{"clBackground", System(1)},
    NamedColour{"clBtnFace", System(15)},
    NamedColour{"clBtnHighlight", System(20)},
    NamedColour{"clBtnShadow", System(16)},
    NamedColour{"clBtnText", System(18)},
    NamedColour{"clCaptionText", System(9)},
    NamedColour{"clDefault", kColourDefault},
    NamedColour{"clGradientActiveCaption", System(27)},
    NamedColour{"clGradientInactiveCaption", System(28)},
    NamedColour{"clGrayText", System(17)},
    NamedColour{"clHighlight", System(13)},
    NamedColour{"clHighlightText", System(14)},
    NamedColour{"clHotLight", System(26)},
    NamedColour{"clInactiveBorder", System(11)},
    NamedColour{"clInactiveCaption", System(3)},
    NamedColour{"clInactiveCaptionText", System(19)},
    NamedColour{"clInfoBk", System(24)},
    NamedColour{"clInfoText", System(23)},
    NamedColour{"clMenu", System(4)},
    NamedColour{"clMenuBar", System(30)},
    NamedColour{"clMenuHighlight", System(29)},
    NamedColour{"clMenuText", System(7)},
    NamedColour{"clNone", kColourNone},
    NamedColour{"clScrollBar", System(0)},
    NamedColour{"cl3DDkShadow", System(21)},
    NamedColour{"cl3DLight", System(22)},
    NamedColour{"clWindow", System(5)},
    NamedColour{"clWindowFrame", System(6)},
    NamedColour{"clWindowText", System(8)},
};

// Empty text is turned down here, before ParseInteger. An empty font field then reads as 0 through
// value_or, and an empty colour text gives nothing.
std::optional<int32_t> ParseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return ParseInteger(text);
}

}  // namespace

// The table is searched in order and the first entry with the value wins, so 0xC0C0C0 is named
// clSilver. A value with no entry gives nothing.
std::optional<std::string_view> ColourName(ColourValue colour) {
  for (const auto& named : kNamedColours)
    if (named.value == colour) return named.name;
  return std::nullopt;
}

// A name in the table is tried before a number. Text that is neither a known name nor a parsable
// number gives nothing.
std::optional<ColourValue> ParseColour(std::string_view text) {
  for (const auto& named : kNamedColours)
    if (NamesEqual(named.name, text)) return named.value;
  auto number = ParseNumber(text);
  if (!number) return std::nullopt;
  return static_cast<ColourValue>(*number);
}

std::string ColourText(ColourValue colour) {
  if (auto name = ColourName(colour)) return std::string(*name);
  char text[16];
  // 16 bytes hold "$", eight hex digits and the terminator; for example 0x00123456 becomes
  // "$00123456".
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(colour));
  return text;
}

// Example: "Arial,1,9,{Bold|Italic},{clRed}" reads as name Arial, charset 1, size 9, bold and
// italic on, colour 0x0000FF. Missing commas or braces give nothing.
std::optional<FontSpec> ParseFontText(std::string_view text) {
  FontSpec font;
  size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  font.name = std::string(text.substr(0, comma));
  text.remove_prefix(comma + 1);

  comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  // A number that does not parse counts as 0; only a text without its parts cannot be read.
  font.charset = static_cast<uint8_t>(ParseNumber(text.substr(0, comma)).value_or(0));  // a byte
  text.remove_prefix(comma + 1);

  comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  font.size = ParseNumber(text.substr(0, comma)).value_or(0);
  text.remove_prefix(comma + 1);

  // "{" styles "}," then "{" colour "}": the styles end at the "}" just before the next ",".
  comma = text.find(',');
  // Here the text is "{Bold|Italic},{clRed}", with the comma at index 13 and "}" at 12. Requiring
  // comma >= 2 leaves room for "{" and "}", so "{}," (no styles) passes and "{," does not.
  if (text.empty() || text.front() != '{' || comma == std::string_view::npos || comma < 2 || text[comma - 1] != '}')
    return std::nullopt;
  // The leading "|" gives the first style a separator too, so each search below looks for a word
  // at the start of a style. substr(1, 11) here is "Bold|Italic".
  const std::string styles = "|" + std::string(text.substr(1, comma - 2));
  // The colour lies between the last "{" and the last "}". The "{" must come after the styles'
  // comma, so the styles' own brace never counts. An unknown colour text falls back to black.
  size_t open = text.rfind('{');
  size_t close = text.rfind('}');
  if (open == std::string_view::npos || open <= comma || close == std::string_view::npos || close < open)
    return std::nullopt;
  font.colour = ParseColour(text.substr(open + 1, close - open - 1)).value_or(kColourBlack);

  font.bold = styles.find("|Bold") != std::string::npos;
  font.italic = styles.find("|Italic") != std::string::npos;
  font.underline = styles.find("|Underline") != std::string::npos;
  font.strikeout = styles.find("|Strikeout") != std::string::npos;
  return font;
}

std::string WriteFontText(const FontSpec& font) {
  std::string styles;
  auto add = [&styles](bool on, std::string_view word) {
    if (!on) return;
    if (!styles.empty()) styles += '|';
    styles += word;
  };
  add(font.bold, "Bold");
  add(font.italic, "Italic");
  add(font.underline, "Underline");
  add(font.strikeout, "Strikeout");

  std::string name;
  // Commas are dropped from the name because the reader takes the name up to the first comma;
  // "A,B" is written as "AB".
  for (char c : font.name)
    if (c != ',') name += c;
  // std::to_string promotes the uint8_t charset to an integer, so it is written as a decimal
  // number and not as a character.
  return name + "," + std::to_string(font.charset) + "," + std::to_string(font.size) + ",{" + styles + "},{" +
         ColourText(font.colour) + "}";
}

}  // namespace duvelin
