// The goods catalogue "goods.usp": loaded once (at the first new game, or when a battle's find
// must be named), its records by goods number, and the number of an item found by its name.
// The counts of the goods carried are the game state's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

  // GoodsRecord: the raw value of number n (GBK), empty when absent or shorter than 10.
  std::string Record(int32_t number) const;
  // Field 0 of a record: the item's name.
  std::string Name(int32_t number) const;
  // The number of the first item (1 to 1023) with this name, nothing when none has it.
  std::optional<int32_t> NumberOf(std::string_view name) const;

 private:
  IniFile m_ini;
  bool m_loaded = false;
};

}  // namespace duvelin
