// The notice codes of MSG_GAME_COMMAND, also with links going through the real link
// interception first.
#include <gtest/gtest.h>

#include "script/browser/browser_addresses.h"
#include "script/browser/link_interceptor.h"
#include "script_fixture.h"
#include "support/recording_poster.h"

namespace duvelin {
namespace {

using testing::ScriptFixture;

// Fixture that sends each link through the real LinkInterceptor with a RecordingPoster, so every
// notice the interception posts can be checked and then handed to the session as the main window
// would.
class NoticeTest : public ScriptFixture {
 protected:
  // Follows a link in one of our pages: the interception posts a notice, which is delivered.
  std::optional<intptr_t> Click(std::string_view url) {
    // Cleared first so the loop below sees only the notices posted by this one navigation.
    m_poster.posted.clear();
    const LinkDecision decision = m_links.BeforeNavigate(url, MemoryPageAddress(1));
    // Each recorded notice must go to the main window as MSG_GAME_COMMAND, and is delivered with
    // the interceptor's PendingLink as its text, so the link's script runs before the code is
    // returned.
    for (const auto& [target, message] : m_poster.posted) {
      EXPECT_EQ(target, MessageTarget::MainWindow);
      EXPECT_EQ(message.number, MSG_GAME_COMMAND);
      EXPECT_TRUE(m_session.HandleGameCommand(message.wParam, message.lParam, m_links.PendingLink()));
    }
    // A navigation the interceptor lets through gives nullopt, so tests can tell a passed-through
    // link from any notice code.
    if (!decision.cancel) return std::nullopt;
    return decision.code;
  }

  // Declared before m_links, which takes it in its initializer, so it is built first.
  testing::RecordingPoster m_poster;
  LinkInterceptor m_links{m_poster, m_folder};
};

TEST_F(NoticeTest, LinksRunTheirTexts) {
  EXPECT_EQ(Click("about:blankgame_page(2)"), GAME_RUN_LINK_G);
  EXPECT_EQ(State().CurrentScene, 2);
  EXPECT_EQ(Click("about:game_write_temp(1,4)"), GAME_RUN_LINK_G);
  EXPECT_EQ(State().temps.Find(1), "4");
  // Temp 1 was set to "4" by the click above, so the check passes and temp 2 is written; this only
  // works if the %20 escapes are decoded before the text runs.
  EXPECT_EQ(Click("about:blankif%20game_check_temp(1,4)%20then%20game_write_temp(2,1)%20end"), GAME_RUN_LINK_I);
  EXPECT_EQ(State().temps.Find(2), "1");
  EXPECT_EQ(Click(std::string(kLocalBase) + "game_write_temp(3,3)"), GAME_RUN_LINK_G);
  EXPECT_EQ(State().temps.Find(3), "3");
}

// A five-character tail after the prefix, or a bare five-character link, gives GAME_SHOW_SCENE; a
// tail that is not a number shows scene 0.
TEST_F(NoticeTest, FiveCharacterLinksShowThatScene) {
  EXPECT_EQ(Click("about:blank10001"), GAME_SHOW_SCENE);
  EXPECT_EQ(State().CurrentScene, 10001);
  EXPECT_EQ(m_browser.ElementInnerHtml("bo_1"), "10001");
  EXPECT_EQ(Click("10002"), GAME_SHOW_SCENE);
  EXPECT_EQ(State().CurrentScene, 10002);
  EXPECT_EQ(Click("about:abcde"), GAME_SHOW_SCENE);  // not a number: scene 0
  EXPECT_EQ(State().CurrentScene, 0);
}

TEST_F(NoticeTest, LinksThatRunNothing) {
  State().CurrentScene = 10001;
  // The "D" after about:blank cancels the navigation with GAME_NO_WORK_D but runs nothing, so the
  // scene stays 10001 and no command call is recorded.
  EXPECT_EQ(Click("about:blankDgame_page(5)"), GAME_NO_WORK_D);
  EXPECT_EQ(Click("https://example.com/game_page(5)"), std::nullopt);  // a remote address
  EXPECT_EQ(Click("about:blank"), std::nullopt);
  EXPECT_EQ(State().CurrentScene, 10001);
  EXPECT_TRUE(m_calls.empty());
}

TEST_F(NoticeTest, AfterLoadActionAndNamedCommands) {
  State().afterLoadAction = "game_write_temp(1,1);game_write_temp(2,2)";
  // The text argument is ignored here; the session's afterLoadAction runs instead, and both of its
  // statements take effect.
  ASSERT_TRUE(m_session.HandleGameCommand(GAME_RUN_AFTER_LOAD, 0, "ignored"));
  EXPECT_EQ(State().temps.Find(2), "2");
  ASSERT_TRUE(m_session.HandleGameCommand(GAME_RUN_NAMED, 0, "Pstart"));
  EXPECT_EQ(State().CurrentScene, 10001);
  // Codes 31, 35 and 99 are accepted but do not run their text, so the scene stays 10001.
  for (intptr_t code : {31, 35, 99}) ASSERT_TRUE(m_session.HandleGameCommand(code, 0, "game_page(3)"));
  EXPECT_EQ(State().CurrentScene, 10001);
}

// Reload codes act only when lParam matches the scene. In these cases A matches 10003 itself, and
// B matches 20006, twice 10003. Neither code changes CurrentScene.
TEST_F(NoticeTest, ReloadCodesCompareWithTheCurrentScene) {
  ASSERT_TRUE(Run("game_page(10003)"));
  struct Case {
    intptr_t code, lParam;
    int pagesAdded;
    bool bodyRewritten;
  };
  const Case cases[] = {
      {GAME_RELOAD_PAGE_A, 10003, 0, true},  // in place
      {GAME_RELOAD_PAGE_B, 20006, 1, false},  // in full
      {GAME_RELOAD_PAGE_A, 10004, 0, false},  // anything else: nothing
      {GAME_RELOAD_PAGE_B, 0, 0, false},
  };
  for (const Case& c : cases) {
    // The marker is reset each round so that a rewritten body shows as the marker being gone.
    m_browser.SetElementInnerHtml("bo_1", "marked");
    const int before = m_browser.PagesWritten();
    ASSERT_TRUE(m_session.HandleGameCommand(c.code, c.lParam, ""));
    EXPECT_EQ(m_browser.PagesWritten() - before, c.pagesAdded) << c.code << " " << c.lParam;
    EXPECT_EQ(m_browser.ElementInnerHtml("bo_1") == "marked", !c.bodyRewritten && c.pagesAdded == 0)
        << c.code << " " << c.lParam;
    EXPECT_EQ(State().CurrentScene, 10003);
  }
}

TEST_F(NoticeTest, AdvertisementRowIsHidden) {
  m_browser.WritePage("<html><body><iframe id=ad_layer1 src=\"x\"></iframe></body></html>");
  ASSERT_TRUE(m_session.HandleGameCommand(GAME_HIDE_AD, 0, ""));
  EXPECT_EQ(m_browser.ElementStyle("ad_layer1", "display"), "none");
  EXPECT_EQ(m_session.Notices().Advertisement().count, 2);

  // Not there yet: looked up once more after 200 ms.
  m_browser.WritePage("<html><body></body></html>");
  // Count 14 is set before a failed lookup; state drops to 0 and a second look is scheduled.
  m_session.Notices().Advertisement().count = 14;
  ASSERT_TRUE(m_session.HandleGameCommand(GAME_HIDE_AD, 0, ""));
  EXPECT_EQ(m_session.Notices().Advertisement().state, 0);
  m_browser.SetBodyInnerHtml("<iframe id=ad_layer1></iframe>");
  // One millisecond short of the 200 ms retry, so the iframe added above is still untouched.
  m_scheduler.Advance(199);
  EXPECT_EQ(m_browser.ElementStyle("ad_layer1", "display"), "");
  m_scheduler.Advance(1);
  EXPECT_EQ(m_browser.ElementStyle("ad_layer1", "display"), "none");
  EXPECT_EQ(m_session.Notices().Advertisement().state, 1);
}

// The main window's "关闭广告" button: it explains before any advertisement was opened; after
// one it closes the row for the run and redisplays the scene once.
TEST_F(NoticeTest, TheCloseAdvertisementsButton) {
  int redisplays = 0;
  // Replaced with a counter so that redisplays are observable without writing pages.
  m_session.Commands().Add("game_reload_direct", "n", [&redisplays](const CommandArguments&) {
    ++redisplays;
    return ScriptValue(1);
  });
  struct Case {
    AdvertisementState before;
    const char* message;
    bool redisplay;
    AdvertisementState after;
  };
  const Case cases[] = {
      {{0, 3}, "一般在点击过一次感兴趣的广告，然后再点此按钮就可关闭广告。", false, {0, 3}},
      {{2, 3}, "广告已关闭。", true, {1, 10}},
      {{1, 12}, "广告已经关闭", false, {1, 12}},
      {{2, 10}, "广告已经关闭", false, {1, 10}},
  };
  for (const Case& c : cases) {
    GameCommandHandler& notices = m_session.Notices();
    notices.Advertisement() = c.before;
    // The button only reports whether to redisplay; the single redisplay counted below comes from
    // RedisplayInPlace, which goes through game_reload_direct.
    const auto outcome = notices.CloseAdvertisementsByButton();
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.redisplay, c.redisplay);
    EXPECT_EQ(notices.Advertisement().state, c.after.state);
    EXPECT_EQ(notices.Advertisement().count, c.after.count);
  }
  EXPECT_TRUE(m_session.Notices().RedisplayInPlace().ok());
  EXPECT_EQ(redisplays, 1);
}

TEST_F(NoticeTest, SecondLooksAtTheAdvertisementRowEndWithTheSession) {
  m_browser.WritePage("<html><body></body></html>");
  const size_t timersBefore = m_scheduler.ActiveTimers();
  {
    // Each GAME_HIDE_AD on a page without the advertisement row schedules one retry timer on the
    // shared scheduler, and ending the session must cancel the ones still pending.
    GameSession ended(GameSessionServices{m_browser, m_prompter, m_options, m_folder, &m_scheduler});
    ASSERT_TRUE(ended.HandleGameCommand(GAME_HIDE_AD, 0, ""));
    ASSERT_TRUE(ended.HandleGameCommand(GAME_HIDE_AD, 0, ""));
    EXPECT_EQ(m_scheduler.ActiveTimers(), timersBefore + 2);
  }
  // Both looks were still to come: they must not run on the session that is gone.
  EXPECT_EQ(m_scheduler.ActiveTimers(), timersBefore);
  // Had any look survived the session, this advance would run it on the destroyed session.
  m_scheduler.Advance(kAdvertisementRetryMs);

  // A look that has run leaves the one still to come, which the end cancels.
  {
    GameSession ended(GameSessionServices{m_browser, m_prompter, m_options, m_folder, &m_scheduler});
    ASSERT_TRUE(ended.HandleGameCommand(GAME_HIDE_AD, 0, ""));
    m_scheduler.Advance(kAdvertisementRetryMs);
    // The look that ran found no row either; it leaves the count at 2.
    EXPECT_EQ(ended.Notices().Advertisement().count, 2);
    ASSERT_TRUE(ended.HandleGameCommand(GAME_HIDE_AD, 0, ""));
    EXPECT_EQ(m_scheduler.ActiveTimers(), timersBefore + 1);
  }
  EXPECT_EQ(m_scheduler.ActiveTimers(), timersBefore);
}

TEST_F(NoticeTest, ReadingMaterialNotice) {
  int opened = 0;
  // GAME_SHOW_AUTHORING only calls this callback, once per notice.
  m_session.Notices().SetAddReadingMaterial([&] { ++opened; });
  ASSERT_TRUE(m_session.HandleGameCommand(GAME_SHOW_AUTHORING, 0, ""));
  EXPECT_EQ(opened, 1);
}

TEST_F(NoticeTest, ErrorsAreReturnedForTheTrap) {
  // Statements before the failing one keep their effect and later ones never run; the Status
  // carries the error text back to the caller.
  const Status status = m_session.HandleGameCommand(GAME_RUN_LINK_G, 0, "game_write_temp(1,1);game_a(x);game_write_temp(2,1)");
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.message(), "'x' is not a valid integer value");
  EXPECT_EQ(State().temps.Find(1), "1");
  EXPECT_FALSE(State().temps.Find(2));
  // A failure inside a command that is not a script error reaches the trap too.
  m_session.Commands().Add("game_broken", "n", [](const CommandArguments&) -> ScriptValue {
    throw std::runtime_error("broken");
  });
  // An exception thrown inside a command is turned into a failed Status carrying its what() text.
  EXPECT_EQ(m_session.HandleGameCommand(GAME_RUN_LINK_G, 0, "game_broken(1)").message(), "broken");
}

}  // namespace
}  // namespace duvelin
