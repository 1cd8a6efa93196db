/*
 * Fetches an article page over HTTP, stores it in a temporary file under the program folder, reads
 * it back after a short delay and cuts out its title, Chinese text and English text for the sink.
 * Fetch checks the address, removes the old file and starts the request. Downloaded writes the
 * body and schedules ReadAndCut, which decodes the file to GBK, cuts it and hands the parts on.
 * Finish ends each of these paths. Callbacks reach the fetcher through a weak pointer to m_self,
 * so a reply or timer that arrives after destruction does nothing.
 */
#include "reader/article_fetch.h"
#include "common/text_edit.h"

#include <algorithm>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/line_list.h"
#include "reader/material_authoring.h"

namespace duvelin {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kHeadlineMarker = "id=\"headline\"";
// The headline text must begin within this many bytes of the marker's start; the scan for '>' and
// '<' stops there.
constexpr size_t kHeadlineWindow = 513;
constexpr std::string_view kChineseMarker = "bolder'>";
constexpr std::string_view kChineseEnd = "<br><br><I><B>";
constexpr std::string_view kChineseEndOther = "<br><br><B><I>";
constexpr std::string_view kEnglishMarker = "en_bodytext=\"";
constexpr std::string_view kEnglishEnd = "<br><br><";
constexpr std::string_view kErrorCaption = "错误";
constexpr uint32_t kReadDelayMs = 300;

// Every pass below builds its output in one walk over the input, so that a hostile page (a
// megabyte of "<a>") costs linear time.
void BreaksToLineEnds(std::string& text) {
  // Double breaks are replaced first, so "<br><br>" yields one line end, not two.
  ReplaceAll(text, "<br><br>", "\r\n");
  ReplaceAll(text, "<br>", "\r\n");
}

// Both passes walk the characters from the first to the last but one (the last is kept as it
// is). A tag that is removed takes everything from its "<" to its ">" with it, and the walk goes
// on with the character after the ">": what the text would hold at the tag's start once the tag
// was deleted (A<b>c</b>d becomes Acd, not Ac</b>d).
void RemoveFollowingBlocks(std::string& text) {
  if (text.size() < 2) return;
  std::string out;
  out.reserve(text.size());
  // Depth starts at 1, so the first closing tag brings it to 0. Only a "<d" or "<s" opened at
  // depth 0 records a start, and everything from there up to the '>' of the closing tag that
  // returns depth to 0 is cut. For example, "a</p><div>x</div>b" becomes "a</p>b".
  int depth = 1;
  size_t tagStart = std::string::npos;  // in `out`
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const char c = text[i], next = text[i + 1];
    if (c == '<' && next == '/') {
      --depth;
    } else if (c == '<' && (next == 'd' || next == 's')) {
      if (depth == 0) tagStart = out.size();
      ++depth;
    } else if (c == '>' && depth == 0 && tagStart != std::string::npos) {
      out.resize(tagStart);
      tagStart = std::string::npos;
      continue;
    }
    out += c;
  }
  out += text.back();
  text = std::move(out);
}

void RemoveTags(std::string& text) {
  if (text.size() < 2) return;
  std::string out;
  out.reserve(text.size());
  // Brackets nest: in "a<b<c>>d" everything from the first '<' to the '>' that brings depth back
  // to 0 goes, leaving "ad".
  int depth = 0;
  size_t tagStart = std::string::npos;  // in `out`
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (c == '>') {
      --depth;
      if (depth == 0 && tagStart != std::string::npos) {
        out.resize(tagStart);
        tagStart = std::string::npos;
        continue;
      }
    } else if (c == '<') {
      if (depth == 0) tagStart = out.size();
      ++depth;
    }
    out += c;
  }
  out += text.back();
  text = std::move(out);
}

bool DeclaresUtf8(std::string_view bytes) {
  // Only the first 8192 bytes are searched, lowercased in ASCII, so "Charset=UTF-8" matches. Each
  // "charset=" is tried in turn, with one opening quote skipped, so charset="utf-8" and
  // charset=utf8 both count.
  std::string head(bytes.substr(0, 8192));
  for (char& c : head)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (size_t at = head.find("charset="); at != std::string::npos; at = head.find("charset=", at + 1)) {
    size_t value = at + 8;
    if (value < head.size() && (head[value] == '"' || head[value] == '\'')) ++value;
    std::string_view rest = std::string_view(head).substr(value);
    if (rest.starts_with("utf-8") || rest.starts_with("utf8")) return true;
  }
  return false;
}

}  // namespace

std::string CutArticleTitle(std::string_view page) {
  const size_t marker = page.find(kHeadlineMarker);
  if (marker == std::string_view::npos) return {};
  size_t start = std::string_view::npos, end = std::string_view::npos;
  const size_t last = std::min(page.size(), marker + kHeadlineWindow);
  // start moves to just after each '>' until the first '<'. For id="headline">Title</h1>, the text
  // between them is "Title".
  for (size_t i = marker; i < last; ++i) {
    if (page[i] == '>') start = i + 1;
    if (page[i] == '<') {
      end = i;
      break;
    }
  }
  // Empty when no '>' comes before the first '<', when either one lies outside the window, or when
  // nothing lies between them.
  if (start == std::string_view::npos || end == std::string_view::npos || start >= end) return {};
  return std::string(page.substr(start, end - start));
}

std::string CutArticleChinese(std::string_view page) {
  const size_t marker = page.find(kChineseMarker);
  if (marker == std::string_view::npos) return {};
  const size_t start = marker + kChineseMarker.size();
  // The end is the first marker anywhere in the page; the other form is tried only when the first
  // is absent. An end at or before the start gives nothing.
  size_t end = page.find(kChineseEnd);
  if (end == std::string_view::npos) end = page.find(kChineseEndOther);
  if (end == std::string_view::npos || end <= start) return {};
  std::string text(page.substr(start, end - start));
  BreaksToLineEnds(text);
  // Blocks are cut while their tags still mark where they end; RemoveTags then strips the
  // remaining tags but keeps their text.
  RemoveFollowingBlocks(text);
  RemoveTags(text);
  return text;
}

std::string CutArticleEnglish(std::string_view page) {
  const size_t marker = page.find(kEnglishMarker);
  if (marker == std::string_view::npos) return {};
  const size_t start = marker + kEnglishMarker.size();
  // Searched from the start, so the end is the first "<br><br><" after the marker. Any other tags
  // stay in the English text.
  const size_t end = page.find(kEnglishEnd, start);
  if (end == std::string_view::npos) return {};
  std::string text(page.substr(start, end - start));
  BreaksToLineEnds(text);
  return text;
}

ArticleParts CutArticle(std::string_view page) {
  return {CutArticleTitle(page), CutArticleChinese(page), CutArticleEnglish(page)};
}

std::string PageTextFromFile(std::string_view fileBytes) {
  // A file with a UTF-8 byte-order mark goes through FileBytesToGbk. Otherwise, a UTF-8 charset in
  // the head selects Utf8ToGbk, and anything else is kept byte for byte. The lines are then
  // rejoined with CRLF.
  std::string text = HasUtf8Bom(fileBytes) ? FileBytesToGbk(fileBytes)
                     : DeclaresUtf8(fileBytes) ? Utf8ToGbk(fileBytes)
                                               : std::string(fileBytes);
  return JoinLinesCrLf(SplitLines(text));
}

ArticleFetcher::ArticleFetcher(const ProgramFolder& programFolder, HttpClient& http, Scheduler& scheduler,
                               Prompter& prompter, ArticleSink& sink)
    : m_programFolder(programFolder),
      m_http(http),
      m_scheduler(scheduler),
      m_prompter(prompter),
      m_sink(sink),
      m_self(std::make_shared<ArticleFetcher*>(this)) {}

ArticleFetcher::~ArticleFetcher() {
  // Cancels a pending read. A pending HTTP reply is dropped instead by the weak pointer, which
  // expires with m_self.
  if (m_waitTimer) m_scheduler.Cancel(m_waitTimer);
}

fs::path ArticleFetcher::DownloadFile() const { return m_programFolder.Resolve("tmp\\wsj.htm"); }

void ArticleFetcher::Fetch(std::string_view address) {
  using Buttons = Prompter::Buttons;
  using Icon = Prompter::Icon;
  // A Fetch while another is pending is ignored; only Finish clears m_fetching.
  if (m_fetching) return;
  if (address.empty()) {
    m_prompter.ShowMessage(kFetchAddressEmptyMessage, kAttentionCaption, Buttons::Ok, Icon::Warning);
    return;
  }
  // An address without "source=channel" is fetched only if the user answers Yes.
  if (address.find("source=channel") == std::string_view::npos &&
      m_prompter.ShowMessage(kFetchAddressQuestion, kAttentionCaption, Buttons::YesNo, Icon::Question) !=
          Prompter::Answer::Yes)
    return;
  (void)RemoveFileIfPresent(DownloadFile());
  // The old file is already gone at this point, so a failed store cannot leave an earlier page to
  // be read back.
  m_fetching = true;
  m_sink.SetFetching(true);
  std::weak_ptr<ArticleFetcher*> self = m_self;
  m_http.Get(std::string(address), [self](Result<HttpResponse> response) {
    if (auto alive = self.lock()) (*alive)->Downloaded(std::move(response));
  });
}

void ArticleFetcher::Downloaded(Result<HttpResponse> response) {
  // Stored only if the request succeeded with a success status, the folder could be created and
  // the write reported ok.
  bool stored = response.ok() && response->IsSuccess();
  if (stored) {
    const fs::path file = DownloadFile();
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    stored = !error && WriteFileAtomically(file, response->body).ok();
  }
  if (!stored) {
    m_prompter.ShowMessage(kFetchFailedMessage, kErrorCaption, Prompter::Buttons::Ok, Prompter::Icon::Error);
    Finish();
    return;
  }
  std::weak_ptr<ArticleFetcher*> self = m_self;
  // m_waitTimer keeps the timer so that the destructor can cancel a read that has not yet run.
  m_waitTimer = m_scheduler.RunAfter(kReadDelayMs, [self] {
    if (auto alive = self.lock()) (*alive)->ReadAndCut();
  });
}

void ArticleFetcher::ReadAndCut() {
  // Cleared first: the timer has fired, and the destructor must not cancel it again.
  m_waitTimer = 0;
  auto bytes = ReadWholeFile(DownloadFile());
  const std::string page = bytes.ok() ? PageTextFromFile(*bytes) : std::string();
  // A missing or unreadable file and an empty page give the same message.
  if (page.empty()) {
    m_prompter.ShowMessage(kFetchEmptyMessage, kErrorCaption, Prompter::Buttons::Ok, Prompter::Icon::Error);
    Finish();
    return;
  }
  ArticleParts parts = CutArticle(page);
  // A title can hold characters that no file name may (a colon, a question mark, a slash).
  std::string fileName = CleanFileName(parts.title);
  // An empty cleaned title leaves the sink's file name as it was.
  if (!fileName.empty()) m_sink.SetFileName(fileName);
  // It fails only when both texts are empty; a single text is inserted with the other left empty.
  if (parts.chinese.empty() && parts.english.empty()) {
    m_prompter.ShowMessage(kFetchAnalysisFailedMessage, kErrorCaption, Prompter::Buttons::Ok,
                           Prompter::Icon::Error);
  } else {
    m_sink.InsertTexts(parts.chinese, parts.english);
  }
  Finish();
}

void ArticleFetcher::Finish() {
  m_fetching = false;
  m_sink.SetFetching(false);
}

}  // namespace duvelin
