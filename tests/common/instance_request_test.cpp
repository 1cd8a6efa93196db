// The lines another program may send to the running copy: raise, and the two page reloads.
#include "common/instance_request.h"

#include <gtest/gtest.h>

namespace duvelin {
namespace {

TEST(InstanceRequest, OnlyRaiseAndThePageReloadsAreTaken) {
  EXPECT_TRUE(std::holds_alternative<RaiseRequest>(*ParseInstanceRequest("raise")));
  EXPECT_TRUE(std::holds_alternative<RaiseRequest>(*ParseInstanceRequest("raise\r")));
  struct Case {
    const char* line;
    std::optional<std::pair<int32_t, int64_t>> post;
  };
  const Case cases[] = {
      {"post 1086 10001", std::pair<int32_t, int64_t>{1086, 10001}},
      {"post 1087 -20002", std::pair<int32_t, int64_t>{1087, -20002}},
      {"post 36 0", std::nullopt},  // notices of the program's own are not other programs' to send
      {"post 1086", std::nullopt},
      {"post 1086 x", std::nullopt},
      {"post 1086 10001 more", std::nullopt},
      {"post  1086 1", std::nullopt},
      {"post 1086 99999999999999999999", std::nullopt},
      {"POST 1086 1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto request = ParseInstanceRequest(c.line);
    if (!c.post) {
      EXPECT_FALSE(request) << c.line;
      continue;
    }
    ASSERT_TRUE(request && std::holds_alternative<PostRequest>(*request)) << c.line;
    EXPECT_EQ(std::get<PostRequest>(*request).code, c.post->first);
    EXPECT_EQ(std::get<PostRequest>(*request).number, c.post->second);
  }
  std::string line = PostRequestLine(1087, 42);
  EXPECT_EQ(line, "post 1087 42\n");
  line.pop_back();
  EXPECT_TRUE(ParseInstanceRequest(line));
}

}  // namespace
}  // namespace duvelin
