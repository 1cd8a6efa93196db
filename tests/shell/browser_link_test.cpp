// Link interception: the prefixes stripped, the code each link text posts, file links of our
// own scheme followed, and the data paths our scheme's addresses name.
#include <gtest/gtest.h>

#include "common/gbk_text.h"
#include "script/browser/browser_addresses.h"
#include "script/browser/link_interceptor.h"
#include "support/recording_poster.h"
#include "support/temp_folder.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;

using testing::RecordingPoster;
using testing::TempFolder;

// The interceptor gets a temporary program folder and a recording poster, so each test can read
// the messages it posted and add files of its own.
class LinkInterceptorTest : public ::testing::Test {
 protected:
  TempFolder temp;
  ProgramFolder folder{temp.path()};
  RecordingPoster poster;
  LinkInterceptor links{poster, folder};
};

TEST_F(LinkInterceptorTest, LinkTextsDecideTheCode) {
  struct Case {
    std::string url, page;
    std::string text;  // the pending link
    // No code means the navigation goes ahead and nothing is posted.
    std::optional<GameCommandCode> code;
  };
  const std::string memory = MemoryPageAddress(3);
  // The "about:" and "about:blank" prefixes and our scheme's "local/" and "local/web/" prefixes
  // are stripped and the rest percent-decoded; "game_" texts post GAME_RUN_LINK_G and "if_" texts
  // GAME_RUN_LINK_I. "Down" must match in case, "10001" is a scene but "1000" is not, and a
  // foreign address is kept whole as the pending link.
  const std::vector<Case> cases = {
      {"about:blankgame_page(2)", "about:blank", "game_page(2)", GAME_RUN_LINK_G},
      {"about:if_x()", "about:blank", "if_x()", GAME_RUN_LINK_I},
      {"about:blank", "about:blank", "about:blank", std::nullopt},
      {"duvelin://local/game_page(2)", memory, "game_page(2)", GAME_RUN_LINK_G},
      {"duvelin://local/web/game_cmd_execute('Pstart')", kMakerPageAddress, "game_cmd_execute('Pstart')",
       GAME_RUN_LINK_G},
      {"duvelin://local/web/game_cmd_execute(%27Psave%27)", kMakerPageAddress, "game_cmd_execute('Psave')",
       GAME_RUN_LINK_G},
      {"duvelin://local/Down", memory, "Down", GAME_NO_WORK_D},
      {"duvelin://local/10001", memory, "10001", GAME_SHOW_SCENE},
      {"duvelin://local/web/10002", kMakerPageAddress, "10002", GAME_SHOW_SCENE},
      {"duvelin://local/1000", memory, "1000", std::nullopt},
      {"duvelin://local/down", memory, "down", std::nullopt},
      {"https://example.invalid/game", memory, "https://example.invalid/game", std::nullopt},
      // Chinese text arrives percent-encoded UTF-8 and is kept as GBK.
      {"duvelin://local/game_say('%E4%B8%AD')", memory, "game_say('\xD6\xD0')", GAME_RUN_LINK_G},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    poster.posted.clear();
    const LinkDecision decision = links.BeforeNavigate(c.url, c.page);
    // The pending link is updated on every navigation, including those let through.
    EXPECT_EQ(links.PendingLink(), c.text);
    // A navigation is cancelled exactly when a code is decided.
    EXPECT_EQ(decision.cancel, c.code.has_value());
    EXPECT_EQ(decision.code, c.code);
    if (c.code) {
      ASSERT_EQ(poster.posted.size(), 1u);
      EXPECT_EQ(poster.posted[0].first, MessageTarget::MainWindow);
      // One MSG_GAME_COMMAND to the main window, the code as its first parameter and 0 as its
      // second.
      EXPECT_EQ(poster.posted[0].second, (PrivateMessage{MSG_GAME_COMMAND, *c.code, 0}));
    } else {
      EXPECT_TRUE(poster.posted.empty());
    }
  }
}

// Addresses of our scheme that name an existing file in the program folder are followed before any
// link-text rule is tried.
TEST_F(LinkInterceptorTest, LinksToOurOwnFilesAreFollowed) {
  temp.Write("web/tips/1.htm", "<p>tip</p>");
  temp.Write("web/game.htm", "<p>page</p>");
  // "1.htm" and "game.htm" would read as a scene number and a command.
  EXPECT_FALSE(links.BeforeNavigate("duvelin://local/web/tips/1.htm", "duvelin://local/web/tips/2.htm").cancel);
  EXPECT_FALSE(links.BeforeNavigate("duvelin://local/web/game.htm", kMakerPageAddress).cancel);
  // The file is found whatever the case of its path.
  EXPECT_FALSE(links.BeforeNavigate("duvelin://local/WEB/Game.htm", kMakerPageAddress).cancel);
  EXPECT_TRUE(poster.posted.empty());
  // "3.htm" names no file, so the link-text rules take it and the navigation is cancelled.
  EXPECT_TRUE(links.BeforeNavigate("duvelin://local/web/tips/3.htm", "duvelin://local/web/tips/2.htm").cancel);
}

// Addresses become relative paths with backslashes; the query and fragment are dropped, escapes
// decoded and text turned into GBK, and "." and empty segments skipped. Any "..", even encoded, an
// empty path or another scheme gives no path.
TEST(BrowserAddresses, LocalDataPaths) {
  EXPECT_EQ(LocalDataPath("duvelin://local/web/start.htm"), "web\\start.htm");
  EXPECT_EQ(LocalDataPath("duvelin://local/img/a%20b.jpg?x=1#top"), "img\\a b.jpg");
  EXPECT_EQ(LocalDataPath("duvelin://local/lib/%E7%94%9F.ini"), "lib\\\xC9\xFA.ini");  // 生
  EXPECT_EQ(LocalDataPath("duvelin://local/./web//a.htm"), "web\\a.htm");
  EXPECT_EQ(LocalDataPath("duvelin://local/../etc/passwd"), std::nullopt);
  EXPECT_EQ(LocalDataPath("duvelin://local/web/%2E%2E/%2E%2E/x"), std::nullopt);
  EXPECT_EQ(LocalDataPath("duvelin://local/"), std::nullopt);
  EXPECT_EQ(LocalDataPath("http://local/web/start.htm"), std::nullopt);
}

// The backgrounds chosen in the settings: served by their place in the list while the list
// names them, pictures outside the program folder only.
TEST(BrowserAddresses, UserPicturesAreOnlyThoseTheListNames) {
  // A user picture is served only while bg_img.txt names it: the number in the address picks the
  // list line and the file name must match it. Relative entries inside the folder and the
  // non-picture entries are refused too.
  testing::TempFolder folder;
  const ProgramFolder program(folder.path());
  const std::string outside = (folder.path().parent_path() / "山水.jpg").string();
  folder.Write("save/bg_img.txt", Utf8ToGbk(outside) + "\r\npic\\inside.jpg\r\n/etc/passwd\r\n/home/x/notes.txt\r\n");
  // The address carries the list index and the file name alone, its GBK text encoded as
  // percent-escaped UTF-8.
  const std::string address = UserPictureAddress(0, Utf8ToGbk(outside));
  EXPECT_EQ(address, "duvelin://local/user-picture/0/%E5%B1%B1%E6%B0%B4.jpg");
  EXPECT_EQ(UserPicturePath(address, program), std::optional<fs::path>(fs::path(outside)));
  for (const char* refused : {"duvelin://local/user-picture/0/other.jpg", "duvelin://local/user-picture/1/inside.jpg",
                              "duvelin://local/user-picture/2/passwd", "duvelin://local/user-picture/3/notes.txt",
                              "duvelin://local/user-picture/9/x.jpg", "duvelin://local/user-picture/x/y.jpg",
                              "duvelin://local/user-picture/0/..%2F..%2Fetc%2Fpasswd", "http://local/user-picture/0/x.jpg"})
    EXPECT_EQ(UserPicturePath(refused, program), std::nullopt) << refused;
  // An absolute path counts as outside, whether Unix-style or with a drive letter; a relative path
  // counts as inside.
  EXPECT_TRUE(IsOutsideProgramFolder("/home/x/a.jpg"));
  EXPECT_TRUE(IsOutsideProgramFolder("D:\\pics\\a.jpg"));
  EXPECT_FALSE(IsOutsideProgramFolder("pic\\a.jpg"));
}

TEST(BrowserAddresses, MemoryPagesAndPercentDecoding) {
  EXPECT_EQ(MemoryPageAddress(7), "duvelin://local/?memory=7");
  // The page number comes from the "memory=" query; a number that is not numeric, or a missing
  // query, gives nothing.
  EXPECT_EQ(MemoryPageNumber(MemoryPageAddress(7)), 7u);
  EXPECT_EQ(MemoryPageNumber("duvelin://local/?memory=x"), std::nullopt);
  EXPECT_EQ(MemoryPageNumber("duvelin://local/web/a.htm"), std::nullopt);
  // Escapes that are cut short or have no hex digits are kept as written.
  EXPECT_EQ(PercentDecode("a%27b%2"), "a'b%2");
  EXPECT_EQ(PercentDecode("%zz%41"), "%zzA");
}

}  // namespace
}  // namespace duvelin
