// What the browser band may go to, open and serve: the web and our own scheme, never file: or
// a desktop's schemes; new windows only for web addresses a user clicked; only pages, pictures
// and sounds of the program folder.
#include "script/browser/load_policy.h"

#include <gtest/gtest.h>

namespace duvelin {
namespace {

TEST(LoadPolicyTest, NavigationStaysOnTheWebAndOurScheme) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"duvelin://local/web/start.htm", true},
      {"DUVELIN://local/?memory=3", true},
      {"about:blank", true},
      {"about:game_page(2)", true},
      {"http://127.0.0.1:8080/a.htm", true},
      {"HTTPS://example.org/", true},
      {"file:///etc/passwd", false},
      {"  file:///etc/passwd", false},
      {"FILE://localhost/etc/passwd", false},
      {"ssh://host", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<p>x", false},
      {"blob:duvelin://local/1", false},
      {"mailto:a@b.c", false},
      {"game_page(2)", false},  // a relative text never reaches here unresolved
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MayNavigateTo(c.url), c.allowed) << c.url;
}

TEST(LoadPolicyTest, NewWindowsOnlyForWebAddressesTheUserClicked) {
  EXPECT_TRUE(MayOpenWindow("https://ads.example/offer", WindowRequest::FromUser));
  EXPECT_TRUE(MayOpenWindow("http://127.0.0.1/x", WindowRequest::FromUser));
  EXPECT_FALSE(MayOpenWindow("https://ads.example/offer", WindowRequest::FromScript));
  for (const char* url : {"file:///etc/passwd", "file:///usr/share/applications/x.desktop",
                          "duvelin://local/duvelin-tool", "duvelin://local/web/start.htm", "ssh://host", "about:blank"})
    EXPECT_FALSE(MayOpenWindow(url, WindowRequest::FromUser)) << url;
}

TEST(LoadPolicyTest, ServesPagesPicturesAndSoundsOnly) {
  for (const char* name : {"web\\start.htm", "a.HTML", "band.css", "x.js", "img\\wait.gif", "p.PNG", "b.jpeg",
                           "bg.bmp", "s.wav", "m.mp3"})
    EXPECT_TRUE(MayServeFile(name)) << name;
  for (const char* name : {"dat\\set.txt", "Lib\\words.ini", "scene\\10001.ugm", "goods.usp", "duvelin-tool", "pela",
                           "save\\a\\role.dat", "x.htm.bak", "noextension."})
    EXPECT_FALSE(MayServeFile(name)) << name;
}

TEST(LoadPolicyTest, SchemeIsReadAsBrowsersDo) {
  EXPECT_EQ(AddressScheme("HtTp://x"), "http");
  EXPECT_EQ(AddressScheme("\t file:x"), "file");
  EXPECT_EQ(AddressScheme("game_infobox('a:b')"), "");
  EXPECT_EQ(AddressScheme("1http://x"), "");
  EXPECT_EQ(AddressScheme(":x"), "");
}

}  // namespace
}  // namespace duvelin
