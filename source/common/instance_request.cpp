/*
 * Builds and reads the one-line requests sent to the running copy: PostRequestLine writes "post
 * CODE NUMBER\n" and ParseInstanceRequest reads it back, taking "raise" and only the two reload
 * codes.
 */
#include "common/instance_request.h"

#include <charconv>

#include "common/private_messages.h"

namespace duvelin {
namespace {

std::optional<int64_t> WholeNumber(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses empty text, a leading "+", blanks and any trailing characters; a leading "-" is
  // accepted.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string PostRequestLine(int32_t code, int64_t number) {
  return "post " + std::to_string(code) + " " + std::to_string(number) + "\n";
}

std::optional<InstanceRequest> ParseInstanceRequest(std::string_view line) {
  // A sender that ends its line with CRLF still matches.
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line == "raise") return RaiseRequest{};
  if (!line.starts_with("post ")) return std::nullopt;
  line.remove_prefix(5);
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto code = WholeNumber(line.substr(0, blank));
  // The split is at the first blank: "post 1086 5" gives code 1086 and number 5, while a second
  // blank leaves text after the number and fails.
  const auto number = WholeNumber(line.substr(blank + 1));
  if (!code || !number || (*code != GAME_RELOAD_PAGE_A && *code != GAME_RELOAD_PAGE_B)) return std::nullopt;
  return PostRequest{static_cast<int32_t>(*code), *number};
}

}  // namespace duvelin
