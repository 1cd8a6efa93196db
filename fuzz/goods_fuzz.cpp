// Fuzz harness of the goods catalogue: any bytes as the catalogue's text (after its watermark
// test), every goods number of it read as record, fields, title, display text and list line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/line_list.h"
#include "content/goods_catalogue.h"
#include "fuzz_support.h"

using duvelin::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  duvelin::GoodsCatalogue catalogue;
  if (!catalogue.LoadLines(duvelin::SplitLines(bytes))) return 0;
  for (int32_t number = 0; number <= 40; ++number) {
    const std::string record = catalogue.Record(number);
    Require(record.empty() || record.size() >= 10, "a record has 10 characters or more");
    for (int field = 0; field <= 12; ++field) {
      (void)catalogue.FieldText(number, field);
      (void)catalogue.FieldNumber(number, field);
    }
    const std::string text = catalogue.Text(number);
    Require(record.empty() == text.empty() || number == 0, "a display text exactly for a record");
    (void)duvelin::GoodsListLine(text, number);
    (void)catalogue.Title(number);
  }
  return 0;
}
