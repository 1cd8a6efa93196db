// The goods catalogue "goods.usp": loaded once (at the first new game, or when a battle's find
// must be named), its records by goods number, and the number of an item found by its name.
// The counts of the goods carried are the game state's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/line_list.h"
#include "common/program_folder.h"
#include "settings/ini_file.h"

namespace duvelin {

inline constexpr char kGoodsCatalogueFile[] = "goods.usp";
inline constexpr char kInvalidGoodsFile[] = "无效的物品文件";

class GoodsCatalogue {
 public:
  // LoadCatalogue: false (and nothing loaded) when the file is missing, cannot be unpacked or
  // fails its watermark test — the caller raises kInvalidGoodsFile. Later calls after a
  // success do nothing.
  bool Load(const ProgramFolder& folder);
  bool Loaded() const { return m_loaded; }
  // The catalogue from the lines of the text (after its watermark test); false for one line or none.
  bool LoadLines(const LineList& lines);

  // GoodsRecord: the raw value of number n (GBK), empty when absent or shorter than 10.
  std::string Record(int32_t number) const;
  // Field 0 of a record: the item's name.
  std::string Name(int32_t number) const;
  // GoodsField: fields 0 and 12 as text (12 is the rest of the record, commas and all), the
  // others as integers (0 when not a number); no record: 0 or empty.
  std::string FieldText(int32_t number, int index) const;
  int64_t FieldNumber(int32_t number, int index) const;
  // GoodsTitle: name + ", " + description, empty when absent.
  std::string Title(int32_t number) const;
  // GoodsText: the display text with the bonuses' labels and the special values.
  std::string Text(int32_t number) const;
  // The number of the first item (1 to 1023) with this name, nothing when none has it.
  std::optional<int32_t> NumberOf(std::string_view name) const;

 private:
  IniFile m_ini;
  bool m_loaded = false;
};

// GoodsListLine: the display text with "数量：" + count + "," after its first ",".
std::string GoodsListLine(std::string_view displayText, int32_t count);

}  // namespace duvelin
