#include "content/goods_catalogue.h"

#include "content/protected_text.h"

namespace duvelin {
namespace {
constexpr char kGoodsSection[] = "GOODS";
constexpr int32_t kLastGoods = 1023;
}  // namespace

bool GoodsCatalogue::Load(const ProgramFolder& folder) {
  if (m_loaded) return true;
  const LineList lines = ReadCatalogueText(folder.Resolve(kGoodsCatalogueFile));
  if (lines.size() <= 1) return false;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  m_ini = IniFile::Parse(text);
  m_loaded = true;
  return true;
}

std::string GoodsCatalogue::Record(int32_t number) const {
  std::string value = m_ini.ReadString(kGoodsSection, std::to_string(number), "");
  return value.size() < 10 ? std::string() : value;
}

std::string GoodsCatalogue::Name(int32_t number) const {
  const std::string record = Record(number);
  return record.substr(0, record.find(','));
}

std::optional<int32_t> GoodsCatalogue::NumberOf(std::string_view name) const {
  if (!m_loaded || name.empty()) return std::nullopt;
  for (int32_t number = 1; number <= kLastGoods; ++number)
    if (Name(number) == name) return number;
  return std::nullopt;
}

}  // namespace duvelin
