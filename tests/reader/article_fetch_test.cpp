// Fetching an article: the cutting rules over page text, and the fetch with its download into
// tmp\wsj.htm, its wait, questions and messages, against a scripted HTTP client.
#include "reader/article_fetch.h"

#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <random>
#include <filesystem>

#include "common/gbk_text.h"
#include "support/fake_prompter.h"
#include "support/manual_scheduler.h"
#include "support/temp_folder.h"

namespace duvelin {
namespace {

using testing::FakePrompter;
using testing::ManualScheduler;
using testing::TempFolder;
namespace fs = std::filesystem;

// Test text is written as UTF-8 in this source, but pages, cut parts and the sink's strings are
// GBK bytes, so every expected value goes through this function or through GbkToUtf8.
std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

// A page with the markers of the news site's bilingual articles (GBK, CR LF as read back).
std::string ArticlePage(bool withChinese = true) {
  // The headline marker starts the page. With withChinese, the "bolder'>" start and the
  // "<br><br><I><B>" end of the Chinese block follow. Last comes the en_bodytext attribute, whose
  // text ends at "<br><br><".
  std::string page =
      "<html><head><title>x</title></head><body>\r\n"
      "<h1 id=\"headline\">美联储: 加息?</h1>\r\n";
  // Without the Chinese block the page still has a headline and English, so a fetch of it inserts
  // an empty Chinese text rather than failing.
  if (withChinese)
    page +=
        "<div class='bolder'>美联储周三宣布加息。<br><br>市场反应平静。<br>分析师表示满意。</div>\r\n"
        "<div class=\"related\">相关文章</div>\r\n"
        "<br><br><I><B>More</B></I>\r\n";
  page +=
      "<div en_bodytext=\"The Fed raised rates on Wednesday.<br><br>Markets were calm.<br><br><div>\r\n"
      "</body></html>\r\n";
  return Gbk(page);
}

TEST(ArticleCut, TitleChineseAndEnglishFromAPage) {
  ArticleParts parts = CutArticle(ArticlePage());
  EXPECT_EQ(GbkToUtf8(parts.title), "美联储: 加息?");
  // The English is cut from en_bodytext up to the final "<br><br><". Both "<br><br>" and "<br>"
  // become one CR LF, so "Wednesday.<br><br>Markets" gives a single line break.
  EXPECT_EQ(GbkToUtf8(parts.english), "The Fed raised rates on Wednesday.\r\nMarkets were calm.");
  // Pass 1 takes the block after the article's closing tag, pass 2 that closing tag.
  EXPECT_EQ(GbkToUtf8(parts.chinese), "美联储周三宣布加息。\r\n市场反应平静。\r\n分析师表示满意。\r\n\r\n");
}

TEST(ArticleCut, TitleRules) {
  struct Case {
    std::string page, title;
  };
  const std::string far(600, 'x');
  const Case cases[] = {
      {"<h1 id=\"headline\">Big</h1>", "Big"},
      {"<h1 id=\"headline\" class=\"a\">Big <b>x</b>", "Big "},
      {"<h1 id=\"headline\"><a>Big</a></h1>", ""},        // nothing between the last ">" and "<"
      {"<h1 id=\"headline\">" + far + "</h1>", ""},      // no "<" within 513 characters
      {"<h1 id=\"title\">Big</h1>", ""},
  };
  // Only the first 40 characters are streamed so the 600-character case stays readable in a
  // failure message.
  for (const auto& c : cases) EXPECT_EQ(CutArticleTitle(c.page), c.title) << c.page.substr(0, 40);
}

TEST(ArticleCut, ChineseRules) {
  struct Case {
    std::string page, chinese;
  };
  const Case cases[] = {
      {"<p class='bolder'>A<br>B<br><br><B><I>", "A\r\nB"},                      // the other end marker
      {"<br><br><I><B><p class='bolder'>A<br><br><I><B>", ""},                   // end before start
      {"no marker here<br><br><I><B>", ""},                                      // never the page's beginning
      {"bolder'>A</div>\r\n<div>y</div>\r\n<br><br><I><B>", "A\r\n\r\n"},  // pass 1, then pass 2
      // After a deletion the walk goes on at the tag's start: every tag goes, all text stays.
      {"bolder'>A<b>c</b>d<br><br><I><B>", "Acd"},
      {"bolder'>x<b><i>y</i></b>z<br><br><I><B>", "xyz"},
      // Pass 1 takes both blocks after the article's closing tag, pass 2 that closing tag.
      {"bolder'>A</div><div>x</div><span>y</span>B<br><br><I><B>", "AB"},
      {"bolder'>A<i>B<br><br><I><B>", "AB"},
      {"bolder'>Ab>c<br><br><I><B>", "Ab>c"},  // a stray ">" drops the depth below 0
      {"bolder'>A<b><br><br><I><B>", "A<b>"},  // the last character is never examined
  };
  // Each page is streamed on failure so the failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(CutArticleChinese(c.page), c.chinese) << c.page;
}

TEST(ArticleCut, EnglishRules) {
  struct Case {
    std::string page, english;
  };
  const Case cases[] = {
      {"en_bodytext=\"One.<br><br>Two.<br>Three.<br><br><p>", "One.\r\nTwo.\r\nThree."},
      {"<br><br><x en_bodytext=\"One.<br><br><", "One."},  // the end is searched after the marker
      {"en_bodytext=\"One. no end", ""},
      {"en_bodytext=One.<br><br><", ""},
  };
  // In the last case "en_bodytext=" is not followed by a quote, so the marker is not found and the
  // result is empty.
  for (const auto& c : cases) EXPECT_EQ(CutArticleEnglish(c.page), c.english) << c.page;
}

// File bytes become lines, each closed by CR LF. UTF-8 is turned into GBK when a UTF-8 charset
// meta or a BOM is present, and other bytes are kept as GBK. An empty file stays empty, not a lone
// CR LF.
TEST(ArticleCut, PageTextIsLinesWithCrLfInGbk) {
  EXPECT_EQ(PageTextFromFile("a\nb"), "a\r\nb\r\n");
  EXPECT_EQ(PageTextFromFile(""), "");
  EXPECT_EQ(PageTextFromFile("<meta charset=\"UTF-8\">中"), "<meta charset=\"UTF-8\">" + Gbk("中") + "\r\n");
  EXPECT_EQ(PageTextFromFile("\xEF\xBB\xBF中"), Gbk("中") + "\r\n");
  EXPECT_EQ(PageTextFromFile(Gbk("中")), Gbk("中") + "\r\n");
}

// Answers requests from a script; a request stays pending until Answer() when asked to.
class ScriptedHttpClient : public HttpClient {
 public:
  std::vector<std::string> requested;
  std::deque<Result<HttpResponse>> script;
  bool answerAtOnce = true;

  // With answerAtOnce the completion runs inside Send, before Fetch returns, so a test sees the
  // download already written right after calling Fetch.
  void Send(HttpRequest request, Completion done) override {
    requested.push_back(request.url);
    m_pending.push_back(std::move(done));
    if (answerAtOnce) Answer();
  }
  // Pairs the oldest pending completion with the oldest scripted response. At least one of each
  // must be queued. With several fetches pending, the order of Serve calls decides which fetch
  // gets which response.
  void Answer() {
    Completion done = std::move(m_pending.front());
    m_pending.pop_front();
    Result<HttpResponse> response = std::move(script.front());
    script.pop_front();
    done(std::move(response));
  }

 private:
  std::deque<Completion> m_pending;
};

class RecordingSink : public ArticleSink {
 public:
  // Every SetFetching call is kept in order so a test can check the exact on/off sequence, e.g.
  // {true, false}.
  std::vector<bool> fetching;
  std::string fileName, chinese, english;
  // InsertTexts counts calls, so a late or repeated insertion shows up as a count other than one.
  int inserted = 0;
  void SetFetching(bool on) override { fetching.push_back(on); }
  void SetFileName(const std::string& name) override { fileName = name; }
  void InsertTexts(const std::string& c, const std::string& e) override {
    chinese = c;
    english = e;
    ++inserted;
  }
};

// The response defaults to status 200, and its third field is empty.
HttpResponse Page(std::string body, int status = 200) { return {status, std::move(body), std::nullopt}; }

class ArticleFetcherTest : public ::testing::Test {
 protected:
  void Serve(Result<HttpResponse> response) { http.script.push_back(std::move(response)); }

  TempFolder folder;
  ProgramFolder programFolder{folder.path()};
  ScriptedHttpClient http;
  ManualScheduler scheduler;
  FakePrompter prompter;
  RecordingSink sink;
  // Members are built in declaration order, so the fetcher, declared after folder, http,
  // scheduler, prompter and sink, gets references to objects that already exist.
  ArticleFetcher fetcher{programFolder, http, scheduler, prompter, sink};
  const std::string address = "http://127.0.0.1/article?source=channel";
};

TEST_F(ArticleFetcherTest, FillsBothEditorsAndTheFileNameAfterTheWait) {
  Serve(Page(ArticlePage()));
  fetcher.Fetch(address);
  EXPECT_EQ(http.requested, std::vector<std::string>{address});
  EXPECT_TRUE(fetcher.IsFetching());
  EXPECT_EQ(folder.Read("tmp/wsj.htm"), ArticlePage());
  // The download is already written, but the texts wait 300 ticks of scheduler time: after 299
  // nothing is inserted, and the 300th tick inserts.
  scheduler.Advance(299);
  EXPECT_EQ(sink.inserted, 0);
  scheduler.Advance(1);
  EXPECT_EQ(sink.inserted, 1);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(GbkToUtf8(sink.fileName), "美联储 加息");  // ":" and "?" cannot stand in a file name
  EXPECT_EQ(GbkToUtf8(sink.english), "The Fed raised rates on Wednesday.\r\nMarkets were calm.");
  EXPECT_TRUE(sink.chinese.starts_with(Gbk("美联储周三宣布加息。")));
  EXPECT_EQ(sink.fetching, (std::vector<bool>{true, false}));
  EXPECT_FALSE(fetcher.IsFetching());
}

TEST_F(ArticleFetcherTest, APageWithoutTheChineseMarkerYieldsNoChinese) {
  Serve(Page(ArticlePage(false)));
  fetcher.Fetch(address);
  scheduler.Advance(300);
  EXPECT_EQ(sink.inserted, 1);
  EXPECT_EQ(sink.chinese, "");
  EXPECT_FALSE(sink.english.empty());
}

TEST_F(ArticleFetcherTest, AnEmptyDownloadIsReportedAndTheButtonWorksAgain) {
  Serve(Page(""));
  fetcher.Fetch(address);
  scheduler.Advance(300);
  // The empty download is reported once, and fetching is switched on and then off, so the second
  // Fetch below is accepted and sends a second request.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "下载的文件为空");
  EXPECT_EQ(prompter.shown[0].caption, "错误");
  EXPECT_EQ(sink.fetching, (std::vector<bool>{true, false}));
  EXPECT_FALSE(fetcher.IsFetching());

  Serve(Page(ArticlePage()));
  fetcher.Fetch(address);
  scheduler.Advance(300);
  EXPECT_EQ(http.requested.size(), 2u);
  EXPECT_EQ(sink.inserted, 1);
}

TEST_F(ArticleFetcherTest, FailedDownloadsAreReportedAndLeaveNoOldPage) {
  folder.Write("tmp/wsj.htm", "an old page");
  const Result<HttpResponse> failures[] = {Error{"connection refused"}, Page("not found", 404)};
  // Each failure gets a fresh prompter and fetcher so its message count starts at zero, while the
  // sink and HTTP client are shared. The report comes before any scheduler advance, and the old
  // tmp/wsj.htm must be gone.
  for (const auto& failure : failures) {
    FakePrompter fresh;
    ArticleFetcher local(programFolder, http, scheduler, fresh, sink);
    Serve(failure);
    local.Fetch(address);
    ASSERT_EQ(fresh.shown.size(), 1u);
    EXPECT_EQ(fresh.shown[0].text, "下载失败，可能网址不正确或者网络不通");
    EXPECT_EQ(fresh.shown[0].caption, "错误");
    EXPECT_FALSE(local.IsFetching());
    EXPECT_FALSE(fs::exists(folder.path() / "tmp/wsj.htm"));
  }
  // Advancing far past 300 ticks proves no failed fetch left a timer that inserts texts.
  scheduler.Advance(1000);
  EXPECT_EQ(sink.inserted, 0);
}

TEST_F(ArticleFetcherTest, AddressChecksComeBeforeAnyDownload) {
  // An empty address gets a notice with the "注意" caption and no question.
  fetcher.Fetch("");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "下载页面网址不能为空");
  EXPECT_EQ(prompter.shown[0].caption, "注意");

  // Answering No stops before any request and before SetFetching, so the sink records nothing. Yes
  // goes on to download and insert.
  prompter.answers = {Prompter::Answer::No};
  fetcher.Fetch("http://127.0.0.1/other");
  EXPECT_EQ(prompter.shown.back().text, "该网址可能不是有效的双语阅读网页文章的网址，是否继续抓取？");
  EXPECT_TRUE(http.requested.empty());
  EXPECT_TRUE(sink.fetching.empty());

  prompter.answers = {Prompter::Answer::Yes};
  Serve(Page(ArticlePage()));
  fetcher.Fetch("http://127.0.0.1/other");
  scheduler.Advance(300);
  EXPECT_EQ(http.requested.size(), 1u);
  EXPECT_EQ(sink.inserted, 1);
}

TEST_F(ArticleFetcherTest, APageWithoutEitherTextIsReported) {
  // The page has a headline but neither text. Nothing is inserted, yet the file name is still set
  // from the title and fetching ends switched off.
  Serve(Page(Gbk("<html><h1 id=\"headline\">标题</h1></html>")));
  fetcher.Fetch(address);
  scheduler.Advance(300);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text,
            "网页自动分析失败，您可以手工在浏览器内打开此网页并复制相应的中文和英文到下面的框内。");
  EXPECT_EQ(sink.inserted, 0);
  EXPECT_EQ(GbkToUtf8(sink.fileName), "标题");
  EXPECT_EQ(sink.fetching.back(), false);
}

TEST_F(ArticleFetcherTest, ASecondClickWhileFetchingIsIgnoredAndLateAnswersAfterCloseAreHarmless) {
  // Requests now stay pending, so the second Fetch arrives while the first is still fetching and
  // must not send another request.
  http.answerAtOnce = false;
  fetcher.Fetch(address);
  fetcher.Fetch(address);
  EXPECT_EQ(http.requested.size(), 1u);
  Serve(Page(ArticlePage()));
  {
    RecordingSink otherSink;
    auto closing = std::make_unique<ArticleFetcher>(programFolder, http, scheduler, prompter, otherSink);
    closing->Fetch(address);
    Serve(Page(ArticlePage()));
    // The closing fetcher is destroyed while its request is pending. Its completion still runs at
    // the second Answer and must not reach the destroyed fetcher or otherSink.
    closing.reset();
  }
  http.Answer();  // the first fetcher's download
  http.Answer();  // the closed fetcher's download: nothing happens
  scheduler.Advance(300);
  EXPECT_EQ(sink.inserted, 1);
}

}  // namespace
}  // namespace duvelin

namespace duvelin {
namespace {

// The cutter as it was first written, erasing inside the string (quadratic on hostile pages):
// the one-pass cutter must give the same text for every page.
namespace reference {

// Scanning resumes after the inserted text, so replacement text that contains the searched string
// is not scanned again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

// The depth starts at 1 for the still-open article block. "</" lowers it, and "<d" or "<s" raises
// it. A "<d"/"<s" opened at depth 0 records its start, and the next ">" seen at depth 0 erases
// through it. For "A</d><d>x</d>B", "<d>x</d>" is erased, leaving "A</d>B".
void RemoveFollowingBlocks(std::string& text) {
  int depth = 1;
  size_t tagStart = std::string::npos;
  size_t i = 0;
  // The loop stops one short of the end, so reading next is always in range and the last character
  // is never examined.
  while (i + 1 < text.size()) {
    const char c = text[i], next = text[i + 1];
    if (c == '<' && next == '/') {
      --depth;
    } else if (c == '<' && (next == 'd' || next == 's')) {
      if (depth == 0) tagStart = i;
      ++depth;
    } else if (c == '>' && depth == 0 && tagStart != std::string::npos) {
      text.erase(tagStart, i - tagStart + 1);
      i = tagStart;
      tagStart = std::string::npos;
      continue;
    }
    ++i;
  }
}

// The depth counts "<" minus ">". A tag opened at depth 0 is erased when a ">" brings the depth
// back to 0, and the scan resumes at the erase point. A stray ">" drives the depth negative, so in
// "Ab>c" no later tag start is recorded.
void RemoveTags(std::string& text) {
  int depth = 0;
  size_t tagStart = std::string::npos;
  size_t i = 0;
  while (i + 1 < text.size()) {
    const char c = text[i];
    if (c == '>') {
      --depth;
      if (depth == 0 && tagStart != std::string::npos) {
        text.erase(tagStart, i - tagStart + 1);
        i = tagStart;
        tagStart = std::string::npos;
        continue;
      }
    } else if (c == '<') {
      if (depth == 0) tagStart = i;
      ++depth;
    }
    ++i;
  }
}

std::string Chinese(const std::string& body) {
  std::string text = body;
  // Double breaks are replaced before single ones, so "<br><br>" becomes one CR LF. The other
  // order would give two.
  ReplaceAll(text, "<br><br>", "\r\n");
  ReplaceAll(text, "<br>", "\r\n");
  RemoveFollowingBlocks(text);
  RemoveTags(text);
  return text;
}

}  // namespace reference

TEST(ArticleCutter, OnePassGivesTheTextOfTheFirstCutter) {
  // The fixed seed repeats the same 4000 bodies of 0 to 39 pieces on every run. The pieces build
  // partial markers, stray ">" characters and nested d/s blocks.
  std::mt19937 random(7);
  const std::string pieces[] = {"<", ">", "/", "d", "s", "a", " ", "<br>", "<br><br>", "</d>", "<d>", "<s x>", "中"};
  for (int round = 0; round < 4000; ++round) {
    std::string body;
    const int length = static_cast<int>(random() % 40);
    for (int k = 0; k < length; ++k) body += pieces[random() % std::size(pieces)];
    // The body is wrapped in text before the start marker and after the end marker, so both
    // markers are found away from the page's ends.
    const std::string page = "x bolder'>" + body + "<br><br><I><B> y";
    ASSERT_EQ(CutArticleChinese(page), reference::Chinese(body)) << body;
  }
}

TEST(ArticleCutter, AHostilePageOfAMegabyteIsCut) {
  std::string body;
  while (body.size() < (1u << 20)) body += "<a>";
  const std::string page = "bolder'>" + body + "z<br><br><I><B>";
  EXPECT_EQ(CutArticleChinese(page), "z");
  std::string divs;
  while (divs.size() < (1u << 20)) divs += "<d></d>";
  // Here the d blocks drive the depth up and down across the whole megabyte.
  EXPECT_EQ(CutArticleChinese("bolder'>" + divs + "z<br><br><I><B>"), "z");
}

}  // namespace
}  // namespace duvelin
