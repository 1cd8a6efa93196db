/*
 * Builds the HTML pieces the game adds around a scene's page: a body line with a background
 * picture, a picture line fed by keyword searches, a chat layer and a maze advertisement row. The
 * background list is read on the first BodyLine call that needs it. m_picturePath is shared state:
 * PictureArrived and SetPicturePath set it, BodyLine and PictureLine show it, and SearchFailed
 * swaps its waiting picture for the error picture. Showing a picture usually starts the next
 * search through m_search, so a fresh picture is ready for the next page.
 */
#include "script/page_composer.h"

#include <filesystem>
#include "common/text_edit.h"

#include <algorithm>
#include <cstdio>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "script/browser/browser_addresses.h"
#include "script/game_command_handler.h"
#include "script/game_state.h"

namespace duvelin {
namespace {

}  // namespace

// For example, number 7 gives the prefix followed by "7.htm".
std::string AdvertisementAddress(int number) {
  return std::string(kAdvertisementPagePrefix) + std::to_string(number) + ".htm";
}

PageComposer::PageComposer(const ProgramFolder& folder, TGameOptions& options, GameState& state,
                           AdvertisementState& advertisement, Random& random)
    : m_folder(folder), m_options(options), m_state(state), m_advertisement(advertisement), m_random(random) {}

// The list counts as read even when the file is missing, so BodyLine never retries. Blank lines
// are dropped, so indices count only non-empty lines.
void PageComposer::LoadBackgrounds() {
  m_backgroundsRead = true;
  auto lines = ReadLineList(m_folder.Resolve("save\\bg_img.txt"));
  if (!lines) {
    m_options.pictures.bg_img = 0;
    m_backgrounds.clear();
    return;
  }
  m_backgrounds.clear();
  for (const std::string& line : *lines)
    if (!line.empty()) m_backgrounds.push_back(line);
}

// The search picture wins over the list: when both apply, the list's path is overwritten. Without
// a random pick, the index moves on by one each call and wraps to 0. For example, with 3 pictures
// and bg_img_index 2, index 3 becomes 0, and 0 is stored for the next call.
std::string PageComposer::BodyLine(const std::string& line, bool inPlace) {
  PictureOptions& pictures = m_options.pictures;
  const bool fromList = pictures.bg_img != 0;
  const bool fromSearch = pictures.sch_enable && pictures.sch_img_sty == 2 && !m_picturePath.empty();
  if (!fromList && !fromSearch) return line;
  if (!m_backgroundsRead) LoadBackgrounds();
  // LoadBackgrounds may have just set bg_img to 0 because the list file was missing.
  if (!fromSearch && !pictures.bg_img) return "<body>";
  std::string path;
  if (fromList) {
    const int32_t count = static_cast<int32_t>(m_backgrounds.size());
    if (count == 0 && !fromSearch) return "<body>";
    int32_t index = pictures.bg_img_radm && count > 0 ? static_cast<int32_t>(m_random.Below(static_cast<uint32_t>(count)))
                                                      : pictures.bg_img_index + 1;
    if (index >= count || index < 0) index = 0;
    pictures.bg_img_index = index;
    if (count > 0) {
      path = m_backgrounds[static_cast<size_t>(index)];
      // A picture chosen anywhere on the disk is served by the band under its place in the list.
      if (IsOutsideProgramFolder(path)) path = UserPictureAddress(static_cast<size_t>(index), path);
    }
  }
  if (fromSearch) {
    path = m_picturePath;
    // Redisplaying in place reuses the picture and starts no new search.
    if (!inPlace) StartSearch();
  }
  // Backslashes become slashes so the path works inside a CSS url().
  std::replace(path.begin(), path.end(), '\\', '/');
  if (pictures.bg_tm == 0) return "<BODY style=\"background:url(" + path + ") fixed no-repeat center center;\">";
  return Utf8ToGbk("<BODY style=\"background:url(gpic://1,1,(隶书,134,22,{Bold},{clWindowText}),clWindow,") + path +
         ",AT1000,0," + std::to_string(pictures.bg_tm) + "/2007.bmp) fixed no-repeat center center;\">";
}

std::string PageComposer::ChatLayer() const {
  // The width is 0 when no width callback is set, less a 40 pixel margin, and clamped at 0.
  const int32_t width = (m_width ? m_width() : 0) - 40;
  return Utf8ToGbk(
      "<div id=layer_chat1 style=\"position:absolute; "
      "top:expression(document.body.clientHeight-this.style.pixelHeight+document.body.scrollTop); left:10px; width:" +
      std::to_string(std::max(width, 0)) +
      "px; height:160px; background-color:FFFFFF; overflow:auto; z-index:64;display:none;\"><table width=100% "
      "cellpadding=4 cellspacing=0 rules=none><tr><td id=cell_chat1></td><td valign=top><a "
      "href=\"game_chat_cleans2(0)\">关闭</a></td></tr></table></div>");
}

// The page keyword is preferred over sch_key. The counter wraps to 0 at sch_MAX before it is used
// and is raised afterwards: with sch_MAX 5 and searchPage 5, page 0 is asked for and searchPage
// becomes 1. Every byte of the UTF-8 keyword is percent-escaped, ASCII too: "ab" becomes "%61%62".
std::string PageComposer::NextSearchAddress() {
  PictureOptions& pictures = m_options.pictures;
  if (pictures.sch_pic.empty() || (pictures.sch_key.empty() && m_pageKeyword.empty())) return std::string();
  if (pictures.searchPage >= pictures.sch_MAX) pictures.searchPage = 0;
  std::string address = pictures.sch_pic;
  ReplaceAll(address, ":number", std::to_string(pictures.searchPage));
  const std::string keyword = GbkToUtf8(m_pageKeyword.empty() ? pictures.sch_key : m_pageKeyword);
  std::string escaped;
  for (unsigned char byte : keyword) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", byte);
    escaped += hex;
  }
  ReplaceAll(address, ":name", escaped);
  ++pictures.searchPage;
  return address;
}

void PageComposer::StartSearch() {
  const std::string address = NextSearchAddress();
  if (!address.empty() && m_search) m_search->StartSearch(address, !m_pageKeyword.empty());
}

// With a page keyword, the waiting picture is shown at height 44 while the search runs. With no
// keyword and no existing picture file, a search starts and the line stays empty.
std::string PageComposer::PictureLine(bool inPlace) {
  if (m_state.SceneAttributes & SCENE_NO_PICTURE) return std::string();
  if (!m_pageKeyword.empty()) {
    m_picturePath = std::string(kLocalBase) + "img/wait.gif";
  } else if (m_picturePath.empty() || !PictureFileExists(m_picturePath)) {
    StartSearch();
    return std::string();
  }
  const std::string picture = m_picturePath;
  // This returns the cached line, which is empty if no line has been built yet.
  if (inPlace) return m_lastPictureLine;
  const PictureOptions& pictures = m_options.pictures;
  const int32_t height = m_pageKeyword.empty() ? pictures.sch_img_height : 44;
  std::string line = "<img id=\"img_shc\" ";
  if (height > 0) line += "height=" + std::to_string(height);
  line += " src=\"" + picture + "\" style=\"float:right;\">";
  // The number shown is searchPage, which has already moved past the picture on display.
  if (!m_state.PictureTips) {
    line += Utf8ToGbk("图片来自关键字搜索：<b>") +
            (m_pageKeyword.empty() ? pictures.sch_key : Utf8ToGbk("页面指定：") + m_pageKeyword) + Utf8ToGbk("</b> 第") +
            std::to_string(pictures.searchPage) +
            Utf8ToGbk("幅 您可以<a href=\"game_show_set(2)\" title=\"更改喜欢的图片搜索关键字和显示方式\">更改关键字</a>&nbsp;<a "
                      "href=\"game_set_var(1,1);game_infobox('提示已取消，将在切换页面后消失')\" title=\"不再显示本行文字\">取消提示</a>"
                      "&nbsp;<a href=\"game_question('确定要关闭图片显示？您以后也可以在系统设置内恢复显示。');game_set_var(2,0);"
                      "game_infobox('图片已关闭，将在切换页面后消失')\" title=\"本局游戏内不再显示图片\">关闭图片</a><p>");
  }
  m_lastPictureLine = line;
  StartSearch();
  return line;
}

std::optional<std::string> PageComposer::AdRow(bool inPlace) {
  if (inPlace || !(m_state.SceneAttributes & SCENE_MAZE)) return std::nullopt;
  // With state 1, at most 10 rows are given. Every row given raises the count.
  if (m_advertisement.state == 1 && m_advertisement.count >= 10) return std::nullopt;
  ++m_advertisement.count;
  return "<p>&nbsp;<p>&nbsp;<hr><table style=\"width:100%; height:240; z-index:5;\"><tr><td id=ad_tabletd1><iframe "
         "id=ad_layer1 align=center src=\"" +
         AdvertisementAddress(m_random.Between(1, 20)) +
         "\" width=900 height=240 framespacing=0 frameborder=0></iframe></td></tr></table>";
}

// The kLocalBase prefix is stripped so band addresses resolve under the program folder. A
// filesystem error counts as a missing file.
bool PageComposer::PictureFileExists(const std::string& address) const {
  std::string relative = address;
  if (relative.rfind(kLocalBase, 0) == 0) relative = relative.substr(std::string_view(kLocalBase).size());
  std::error_code error;
  return std::filesystem::is_regular_file(m_folder.Resolve(relative), error);
}

std::optional<std::string> PageComposer::SearchFailed() {
  const size_t wait = m_picturePath.find("wait.gif");
  if (wait == std::string::npos) return std::nullopt;
  // The 8 characters of "wait.gif" become "error.gif" in the same folder.
  m_picturePath.replace(wait, 8, "error.gif");
  return m_picturePath;
}

bool PageComposer::PictureArrived(const std::string& path, bool keywordFlag) {
  // The path is always kept. A refresh is asked for only when the download was for the page's own
  // keyword and that keyword is still set.
  m_picturePath = path;
  if (!keywordFlag || m_pageKeyword.empty()) return false;
  return true;
}

}  // namespace duvelin
