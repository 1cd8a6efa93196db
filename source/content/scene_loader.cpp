/*
 * Turns a scene number into the GBK lines of a page. LoadScene asks FindScene for an archive: the
 * installed "scene\" folder first, then "down_ugm\", where a missing scene starts a download and a
 * present one starts a prefetch of the next scene. It then unpacks the archive with retries and
 * checks the ID line, the watermark and the game id. It parses the text and hands the document to
 * BuildPage. BuildPage applies the entry rules to the shared GameState, runs or stores the scene's
 * actions, builds the page with the composer's additions, and posts the after-load action.
 * m_downloadCount lasts across calls and caps how many downloads are started.
 */
#include "content/scene_loader.h"
#include "common/text_edit.h"

#include <algorithm>
#include <cctype>

#include "common/gbk_text.h"
#include "content/protected_text.h"
#include "script/browser/browser_addresses.h"
#include "script/game_state.h"
#include "script/interpreter.h"
#include "script/page_composer.h"
#include "settings/game_options.h"

namespace duvelin {
namespace {

// Ends every error page and the not-found page, so the player always has a way back home.
constexpr char kHomeLink[] = "<a href=\"game_goto_home(0)\" title=\"\">回城</a>";
// Matched as text against both the scene number and the scene's "ID" key; a match skips the
// after-exit, before-load and after-load actions in BuildPage.
constexpr char kSpecialSceneText[] = "10000";

// Each byte is cast to unsigned char before tolower, so GBK bytes of 0x80 and above never reach it
// as negative values; only ASCII letters fold.
bool ContainsNoCase(std::string_view text, std::string_view what) {
  const auto found = std::search(text.begin(), text.end(), what.begin(), what.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return found != text.end();
}

}  // namespace

// The message and the home link are joined in UTF-8 first and converted to GBK in one piece,
// giving a one-line page.
LineList SceneLoader::ErrorPage(const char* utf8Message) { return {Utf8ToGbk(std::string(utf8Message) + kHomeLink)}; }

// Status 1 and 2 have their own texts; any other value, which is 3 from FindScene, gives the
// timeout text with the running download count.
LineList SceneLoader::NotFoundPage(int status, int downloadCount) {
  LineList page{"<html><body>"};
  switch (status) {
    case 1: page.push_back(Utf8ToGbk("多次下载场景失败,将不会再次尝试下载了。请检查网络是否通畅，或者上游戏主页留言反映问题。")); break;
    case 2: page.push_back(Utf8ToGbk("该场景不存在，且不存在可供自动下载的网址信息。")); break;
    default: page.push_back(Utf8ToGbk("下载游戏场景超时，已累计超时" + std::to_string(downloadCount) + "次。")); break;
  }
  page.push_back("<p>");
  page.push_back(Utf8ToGbk("下载<p>"));
  page.push_back(Utf8ToGbk(std::string("<a href=\"") + kGameHomePage +
                           "\" title=\"上游戏的主页看看是否有新的可以下载了\" target=\"_blank\">上主页查看新版本</a>"));
  page.push_back(Utf8ToGbk("<a href=\"game_page(-1)\" title=\"\">返回前页</a><p>"));
  page.push_back(Utf8ToGbk(std::string(kHomeLink) + "<p>"));
  page.push_back("</body></html>");
  return page;
}

// status is written only on failure, and every failure returns an empty path; LoadScene tests the
// path, not the status.
std::filesystem::path SceneLoader::FindScene(int32_t number, int& status) {
  const GeneralOptions& general = m_services.options.general;
  const std::string name = std::to_string(number) + ".ugm";
  std::error_code error;
  if (!general.gum_only) {
    const auto installed = m_services.folder.Resolve("scene\\" + name);
    if (std::filesystem::is_regular_file(installed, error)) return installed;
  }
  if (general.gum_path.empty()) {
    status = 2;
    return {};
  }
  const auto downloaded = m_services.folder.Resolve("down_ugm\\" + name);
  if (!std::filesystem::is_regular_file(downloaded, error)) {
    // The count also rises when there is no downloads object at all. With kMaxSceneDownloads at
    // 10, calls made while the count is 0 to 9 may fetch and give status 3; once it reaches 10,
    // every missing scene gives status 1.
    if (m_downloadCount < kMaxSceneDownloads) {
      // A download still under way is waited for, not started again and counted again.
      if (!m_services.downloads || m_services.downloads->FetchScene(general.gum_path + name, downloaded))
        ++m_downloadCount;
      status = 3;
    } else {
      status = 1;
    }
    return {};
  }
  // The next scene is fetched ahead, so that it is there when the player goes on.
  const std::string next = std::to_string(number + 1) + ".ugm";
  // Only exists() is tested here, the FetchScene result is ignored, and the prefetch never adds to
  // m_downloadCount.
  const auto following = m_services.folder.Resolve("down_ugm\\" + next);
  if (!std::filesystem::exists(following, error) && m_services.downloads)
    m_services.downloads->FetchScene(general.gum_path + next, following);
  return downloaded;
}

LineList SceneLoader::LoadScene(int32_t number) {
  int status = 0;
  const std::filesystem::path file = FindScene(number, status);
  if (file.empty()) return NotFoundPage(status, m_downloadCount);

  LineList lines;
  // Up to kSceneReadAttempts (6) reads, with a 100 ms wait between them but none after the last.
  // Both an empty unpack and a failed one other than "too large" are retried.
  for (int attempt = 1; attempt <= kSceneReadAttempts; ++attempt) {
    auto bytes = UnpackMember(file, kScenePassword, kSceneMemberLimit);
    if (bytes.ok()) lines = SplitLines(*bytes);
    // Too large is damage, not a scene still being written: no second try.
    else if (IsTooLargeError(bytes.message())) return ErrorPage("游戏场景文件无效。");
    if (!lines.empty()) break;
    // A scene still being written: a moment, then once more.
    if (attempt < kSceneReadAttempts && m_services.wait) m_services.wait(100);
  }
  if (lines.empty()) return ErrorPage("空的场景文件。");
  // The checks run in this order. The game id is compared with the last line from byte 16 onward,
  // so a last line of 16 bytes or fewer fails; for example, a 20-byte line compares its final 4
  // bytes. An empty game_id skips the check.
  if (!SceneIdMatches(lines.front(), number)) return ErrorPage("游戏场景ID不匹配。");
  if (!TestWatermark(lines, kSceneWatermarkAddress)) return ErrorPage("游戏场景文件无效。");
  const std::string& gameId = m_services.options.general.game_id;
  if (!gameId.empty() && (lines.back().size() <= 16 || lines.back().substr(16) != gameId))
    return ErrorPage("游戏场景CRC校验失败，重新安装游戏可以修正此问题。如果是vista操作系统，建议把游戏安装在非系统盘比如D盘试试。");

  SceneDocument scene = ParseSceneText(std::move(lines));
  LineList page = BuildPage(number, scene);
  // A scene with no block content still gets its page built and entry rules applied; the
  // parse-failure line is only appended after it.
  if (!scene.anyContent) page.push_back(Utf8ToGbk(std::string("场景文件解析失败。可能文件已经被破坏。") + kHomeLink));
  return page;
}

LineList SceneLoader::BuildPage(int32_t number, SceneDocument& scene) {
  GameState& state = m_services.state;
  Interpreter& interpreter = m_services.interpreter;
  PageComposer& composer = m_services.composer;
  const TGameOptions& options = m_services.options;
  // special is computed before anything runs, so both the number and the ID key are read from the
  // unchanged document.
  const bool special = std::to_string(number) == kSpecialSceneText ||
                       scene.Key("ID").value_or("") == kSpecialSceneText;

  // 1–2. Entry: no escape rule yet, the caption, the picture keyword.
  state.NoEscape = false;
  if (m_services.setCaption) m_services.setCaption(scene.Key(kSceneNameKey).value_or(""));
  composer.SetPageKeyword(scene.Key(kSceneTempKey).value_or(""));
  // 3. The last scene's after-exit action.
  if (!special && !state.DirectReload && state.afterExitAction) {
    const std::string action = std::move(*state.afterExitAction);
    state.afterExitAction.reset();
    interpreter.RunStatements(action);
  }
  // 4–5. Attributes, temps and home.
  const int32_t attributes = scene.Attributes();
  // NoEscape is saved across EnterScene, so whatever EnterScene does to it is undone, and the
  // value left by the after-exit action is kept.
  const bool noEscape = state.NoEscape;
  state.EnterScene(attributes);
  state.NoEscape = noEscape;
  // Must follow EnterScene, since it reads CurrentScene as EnterScene leaves it.
  if (attributes & SCENE_IS_HOME) state.HomeScene = state.CurrentScene;
  // 6–7. Before load, and the after-exit action kept for the next scene.
  if ((attributes & SCENE_RUN_BEFORE_LOAD) && !state.DirectReload && !special) {
    const std::string before = scene.Key(kSceneBeforeLoadKey).value_or("");
    if (!before.empty()) interpreter.RunStatements(before);
  }
  // A missing key stores an empty string, so the next scene still takes the after-exit branch and
  // runs nothing.
  if ((attributes & SCENE_KEEP_AFTER_EXIT) && !state.DirectReload)
    state.afterExitAction = scene.Key(kSceneAfterExitKey).value_or("");

  // 8. The page from the description blocks; its body line gets what the game adds.
  const bool inPlace = state.DirectReload;
  const bool pictures = options.pictures.sch_enable != 0;
  LineList page;
  bool bodyHandled = false;
  // Replaces the body line in place, then appends the style-0 picture line and the chat layer
  // right after it. bodyHandled makes every later line a plain copy.
  auto handleBody = [&](size_t bodyIndex) {
    page[bodyIndex] = composer.BodyLine(page[bodyIndex], inPlace);
    if (pictures && options.pictures.sch_img_sty == 0)
      if (std::string picture = composer.PictureLine(inPlace); !picture.empty()) page.push_back(picture);
    page.push_back(composer.ChatLayer());
    bodyHandled = true;
  };
  // A ListReload skips both this loop and step 9, so the returned page is empty.
  for (size_t i = 0; i < scene.description.size() && !state.ListReload; ++i) {
    const std::string& line = scene.description[i].text;
    page.push_back(line);
    if (bodyHandled) continue;
    // revealTrans lines are dropped only before the body is handled; after that, the continue
    // above copies them.
    if (options.pictures.No_RevealTrans && line.find("revealTrans") != std::string::npos) {
      page.pop_back();
      continue;
    }
    // Example: a "</head>" line followed by a "<body ...>" line adds nothing here, and the next
    // line is handled as the body. A "</head>" line with no body on it or on the next line gets a
    // synthetic "<body>" instead.
    const bool nextHasBody = i + 1 < scene.description.size() && ContainsNoCase(scene.description[i + 1].text, "<body");
    if (ContainsNoCase(line, "</head") && !ContainsNoCase(line, "<body") && !nextHasBody) {
      page.push_back("<body>");
      handleBody(page.size() - 1);
    } else if (ContainsNoCase(line, "<body")) {
      handleBody(page.size() - 1);
    }
  }

  // 9. The page's inline commands and program folder, then the bottom additions.
  if (!state.ListReload) {
    // Expansion works on the whole page joined with CRLF and is split again, so the line count can
    // change before the insertion point is chosen.
    std::string text = interpreter.ExpandPageText(JoinLinesCrLf(page));
    ReplaceAll(text, "$apppath$", kLocalBase);
    page = SplitLines(text);
    LineList bottom;
    if (pictures && options.pictures.sch_img_sty == 1)
      if (std::string picture = composer.PictureLine(inPlace); !picture.empty()) bottom.push_back(picture);
    if (auto advertisement = composer.AdRow(inPlace)) bottom.push_back(*advertisement);
    bottom.push_back("<p>&nbsp;<p>&nbsp;<p>&nbsp;<p>&nbsp;<p>&nbsp;");
    // The additions go before the last two lines, so those stay last. For example, with 10 lines
    // they go in at index 8; with fewer than 2 lines, at the top.
    const size_t at = page.size() >= 2 ? page.size() - 2 : 0;
    page.insert(page.begin() + static_cast<std::ptrdiff_t>(at), bottom.begin(), bottom.end());
  }

  // 10. After load, once the page is shown; a temp of the scene's number set to 1 stops it.
  state.afterLoadAction.clear();
  if ((attributes & SCENE_RUN_AFTER_LOAD) && !state.DirectReload && state.temps.ReadInteger(state.CurrentScene) != 1 &&
      !special) {
    const std::string after = scene.Key(kSceneAfterLoadKey).value_or("");
    if (!after.empty() && m_services.poster) {
      state.afterLoadAction = after;
      m_services.poster->Post(MessageTarget::MainWindow,
                              {MSG_GAME_COMMAND, after.front() == 'D' ? GAME_NO_WORK_D : GAME_RUN_AFTER_LOAD, 0});
    }
  }
  // 11.
  state.DirectReload = false;
  return page;
}

}  // namespace duvelin
