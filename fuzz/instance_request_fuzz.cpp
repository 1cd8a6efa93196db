// Fuzz harness of the lines other programs send to the running copy: any bytes, split at
// newlines as the server splits them. Every request taken is "raise" or one of the two page
// reloads, and its line reads back the same when written again.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string>
#include <string_view>

#include "common/instance_request.h"
#include "fuzz_support.h"

using duvelin::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  while (!bytes.empty()) {
    const size_t end = std::min(bytes.find('\n'), bytes.size());
    const auto request = duvelin::ParseInstanceRequest(bytes.substr(0, end));
    if (request && std::holds_alternative<duvelin::PostRequest>(*request)) {
      const auto& post = std::get<duvelin::PostRequest>(*request);
      Require(post.code == 1086 || post.code == 1087, "only the page reloads are taken");
      std::string again = duvelin::PostRequestLine(post.code, post.number);
      again.pop_back();
      const auto reread = duvelin::ParseInstanceRequest(again);
      Require(reread && std::get<duvelin::PostRequest>(*reread).number == post.number, "the line reads back");
    }
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  return 0;
}
