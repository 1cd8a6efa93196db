// Fuzz harness of the article cutter: any page bytes are cut into title, Chinese and English.
// A crash, a hang or quadratic time on a large page is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reader/article_fetch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  duvelin::CutArticleTitle(page);
  duvelin::CutArticleChinese(page);
  duvelin::CutArticleEnglish(page);
  duvelin::CutArticle(page);
  return 0;
}
