// What another program may ask of the running copy through its local server, one line each:
// "raise" (come to the front) and "post CODE NUMBER" (a game notice that other programs may
// send: only the page reloads 1086 and 1087 are taken). Reading the socket is the server's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace duvelin {

struct RaiseRequest {};
struct PostRequest {
  int32_t code = 0;
  int64_t number = 0;  // the notice's second parameter
};
using InstanceRequest = std::variant<RaiseRequest, PostRequest>;

// The line that asks for `code` with `number` (ending in "\n").
std::string PostRequestLine(int32_t code, int64_t number);

// The request of one line (without its "\n"); nothing for anything else, a code other programs
// may not post included.
std::optional<InstanceRequest> ParseInstanceRequest(std::string_view line);

}  // namespace duvelin
