/*
 * Holds the goods catalogue as an INI section keyed by goods number, and turns its comma-separated
 * records into names, fields and display text. Load parses the unpacked, watermark-checked
 * catalogue once. Every accessor then goes through Record, which rereads the value from the parsed
 * INI on each call, and Fields, which splits it into at most 13 parts.
 */
#include "content/goods_catalogue.h"
#include "common/text_edit.h"

#include "content/protected_text.h"

#include <vector>

namespace duvelin {
namespace {
constexpr char kGoodsSection[] = "GOODS";
constexpr int32_t kLastGoods = 1023;
}  // namespace

bool GoodsCatalogue::Load(const ProgramFolder& folder) {
  if (m_loaded) return true;
  return LoadLines(ReadCatalogueText(folder.Resolve(kGoodsCatalogueFile)));
}

bool GoodsCatalogue::LoadLines(const LineList& lines) {
  // ReadCatalogueText gives no lines when unpacking fails and one line when the watermark does not
  // match, so both cases end here as false and m_loaded stays false.
  if (lines.size() <= 1) return false;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  m_ini = IniFile::Parse(text);
  m_loaded = true;
  return true;
}

std::string GoodsCatalogue::Record(int32_t number) const {
  std::string value = m_ini.ReadString(kGoodsSection, std::to_string(number), "");
  // A value of 0 to 9 characters counts as no record, so every accessor treats it like an absent
  // number.
  return value.size() < 10 ? std::string() : value;
}

std::string GoodsCatalogue::Name(int32_t number) const {
  const std::string record = Record(number);
  // Without a comma, find gives npos and the whole record is the name; an absent record gives an
  // empty name.
  return record.substr(0, record.find(','));
}

namespace {

// The 13 fields of a record; the last is the rest of the value after the twelfth comma.
std::vector<std::string> Fields(const std::string& record) {
  std::vector<std::string> fields;
  size_t start = 0;
  // A record with fewer than twelve commas yields fewer fields, and FieldText answers empty for an
  // index past them.
  while (fields.size() < 12) {
    const size_t comma = record.find(',', start);
    if (comma == std::string::npos) break;
    fields.push_back(record.substr(start, comma - start));
    start = comma + 1;
  }
  fields.push_back(record.substr(start));
  return fields;
}

}  // namespace

std::string GoodsCatalogue::FieldText(int32_t number, int index) const {
  const std::string record = Record(number);
  if (record.empty() || index < 0 || index > 12) return std::string();
  const std::vector<std::string> fields = Fields(record);
  return static_cast<size_t>(index) < fields.size() ? fields[static_cast<size_t>(index)] : std::string();
}

int64_t GoodsCatalogue::FieldNumber(int32_t number, int index) const {
  const std::string text = FieldText(number, index);
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used);
    // The whole text must parse: "12x" gives 0, and an empty field makes stoll throw, which also
    // gives 0.
    return used == text.size() ? value : 0;
  } catch (...) {
    return 0;
  }
}

std::string GoodsCatalogue::Title(int32_t number) const {
  if (Record(number).empty()) return std::string();
  return FieldText(number, 0) + ", " + FieldText(number, 12);
}

std::string GoodsCatalogue::Text(int32_t number) const {
  if (number == 0) return std::string();
  std::string value = Record(number);
  if (value.empty()) return std::string();
  const std::string description = FieldText(number, 12);
  // Field 1 goes with the comma before it.
  const size_t first = value.find(',');
  if (first == std::string::npos) return value + "," + description;
  const size_t second = value.find(',', first + 1);
  value.erase(first, (second == std::string::npos ? value.size() : second) - first);
  static const char* const kLabels[] = {"\xB7\xC0+", "\xCC\xE5+", "\xC1\xE9+", "\xCB\xD9+", "\xC3\xFC+", "\xB9\xA5+", "\xD6\xC7+"};  // 防+ 体+ 灵+ 速+ 命+ 攻+ 智+
  size_t at = value.find(',');
  // Example: "Sword,5,3,0,2,0,0,0,0,7,0,0,sharp" has already lost ",5". Fields 2 and 4 get their
  // labels, the zero fields are erased with their commas, the nonzero field 9 stays without a
  // label, and the cut at field 10 leaves "Sword,<label>3,<label>2,7" before ",sharp" is added.
  for (int field = 2; field <= 10 && at != std::string::npos; ++field) {
    const bool zero = at + 1 < value.size() && value[at + 1] == '0';
    if (field <= 8) {
      if (zero) {
        value.erase(at, 2);
        at = value.find(',', at);
      } else {
        const std::string label = kLabels[field - 2];
        value.insert(at + 1, label);
        at = value.find(',', at + 1 + label.size());
      }
    } else if (field == 9 && !zero) {
      at = value.find(',', at + 1);
    } else {
      // Field 10, or a zero field 9, cuts the value at its comma and drops everything after it;
      // the description is appended again below.
      value.resize(at);
      break;
    }
  }
  // Longer runs of nines are replaced first, so a nine-digit run is not partly taken by a shorter
  // pattern.
  ReplaceAll(value, "999999999", "\xBB\xD8\xC9\xFA\xC8\xAB\xC2\xFA");  // 回生全满
  ReplaceAll(value, "99999999", "\xBB\xD8\xC9\xFA\xB0\xEB\xC2\xFA");    // 回生半满
  ReplaceAll(value, "9999999", "\xC8\xAB\xC2\xFA");                        // 全满
  ReplaceAll(value, "999999", "\xB0\xEB\xC2\xFA");                         // 半满
  return value + "," + description;
}

std::string GoodsListLine(std::string_view displayText, int32_t count) {
  std::string line(displayText);
  const size_t comma = line.find(',');
  const std::string inserted = "\xCA\xFD\xC1\xBF\xA3\xBA" + std::to_string(count) + ",";  // 数量：
  if (comma == std::string::npos) return line;
  line.insert(comma + 1, inserted);
  return line;
}

std::optional<int32_t> GoodsCatalogue::NumberOf(std::string_view name) const {
  if (!m_loaded || name.empty()) return std::nullopt;
  // A linear scan that reparses every record: the lowest number wins when names repeat, and number
  // 0 is never matched.
  for (int32_t number = 1; number <= kLastGoods; ++number)
    if (Name(number) == name) return number;
  return std::nullopt;
}

}  // namespace duvelin
