/*
 * Links the game band's browser to the game session. The constructor wires together a page
 * composer, a content downloader and a scene loader through callbacks, and points the forwarding
 * scene pages at the loader until the band is destroyed. A downloaded picture goes through
 * RefreshPicture, which rewrites folder paths to the local scheme and lets the composer decide
 * whether to show it. ShowPicture then puts the picture into the page and starts the next search.
 * Saving goes through m_saves, which gets its title from the band's caption and its shared text
 * from the session's script.
 */
#include "shell/qt/game_band.h"

#include <QThread>

#include "common/qt/qt_text.h"
#include "common/qt/shell_services.h"
#include "script/browser/browser_addresses.h"
#include "script/browser/qt/web_browser.h"
#include "script/game_session.h"
#include "common/user_save_folder.h"
#include "shell/qt/save_window.h"
#include <QUrl>

namespace duvelin {

GameBand::GameBand(ShellServices& services, WebBrowser& browser, GameSession& session, ForwardingScenePages& scenes)
    : m_services(services),
      m_browser(browser),
      m_scenes(scenes),
      m_composer(services.folder, services.options, session.State(), session.Notices().Advertisement(),
                 services.random),
      m_session(session),
      m_saves{session.State(), services.prompter, m_clock, services.folder, UserSaveFolder()} {
  m_saves.title = [this] { return m_caption; };
  m_saves.sharedText = [this] { return m_session.Script().SharedTextResult(); };
  // m_http is made before m_downloads, which is given a reference to it.
  m_http = services.speech.MakeHttpClient();
  m_downloads = std::make_unique<ContentDownloads>(services.folder, *m_http);
  m_downloads->SetPictureArrived(
      [this](const std::filesystem::path& picture, bool keywordFlag) { RefreshPicture(picture, keywordFlag); });
  m_downloads->SetSearchFailed([this] {
    // When a search fails, the composer can name a picture to show instead; nothing happens if it
    // names none.
    if (auto failure = m_composer.SearchFailed()) ShowPicture(*failure);
  });
  m_downloads->SetPageHasKeyword([this] { return !m_composer.PageKeyword().empty(); });
  m_composer.LoadBackgrounds();
  m_composer.SetSearch(m_downloads.get());
  // The width is read each time the composer asks, so it follows resizes.
  m_composer.SetBrowserWidth([this] { return static_cast<int32_t>(m_browser.width()); });

  SceneLoaderServices loader{session.State(), session.Script(), m_composer, services.options, services.folder};
  loader.poster = &services.poster;
  loader.downloads = m_downloads.get();
  // The caption is kept as given; listeners receive it converted with FromGbk.
  loader.setCaption = [this](const std::string& caption) {
    m_caption = caption;
    if (m_captionChanged) m_captionChanged(FromGbk(caption));
  };
  // Blocks the calling thread for the whole wait.
  loader.wait = [](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); };
  m_loader = std::make_unique<SceneLoader>(std::move(loader));
  m_scenes.SetTarget(m_loader.get());
}

// Clears the target, so the scene pages stop forwarding to the loader this band owns and is about
// to destroy.
GameBand::~GameBand() { m_scenes.SetTarget(nullptr); }

void GameBand::OpenSaveWindow(QWidget* parent) {
  TForm_save window(
      m_saves,
      [this] {
        // The saved game goes on where it was saved.
        const int32_t scene = m_session.State().CurrentScene;
        // After a load, the script shows the scene that the loaded state records.
        m_session.Script().EvalCall("game_show_scene(" + std::to_string(scene) + ")");
      },
      [this](const std::filesystem::path& folder) {
        m_services.OpenExternal(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
      },
      parent);
  // Runs modally; the window lives only for this call.
  window.exec();
}

bool GameBand::SaveNow() {
  SaveRequest request;
  request.fromMainWindow = true;
  // Only the Saved outcome counts as success; any other outcome gives false.
  return SaveGame(request, m_saves) == SaveOutcome::Saved;
}

void GameBand::RefreshPicture(const std::filesystem::path& picture, bool keywordFlag) {
  // The page addresses the program folder through the band's own scheme.
  std::string address = picture.string();
  const std::string root = m_services.folder.Root().string();
  // Example: root "/opt/d" and picture "/opt/d/pic/a.jpg" give kLocalBase + "pic/a.jpg". One extra
  // character is skipped unless the root already ends in "/". Paths outside the root are kept
  // unchanged.
  if (address.rfind(root, 0) == 0) address = std::string(kLocalBase) + address.substr(root.size() + (root.back() == '/' ? 0 : 1));
  // The composer may decline the picture, in which case the page is left as it is.
  if (!m_composer.PictureArrived(address, keywordFlag)) return;
  ShowPicture(address);
}

void GameBand::ShowPicture(const std::string& address) {
  // The picture goes into the page's "img_shc" element, at the height set in the options.
  m_browser.SetImage("img_shc", m_services.options.pictures.sch_img_height, address);
  m_composer.SetPicturePath(std::string());
  m_composer.SetPageKeyword(std::string());
  m_composer.StartSearch();  // the next picture, ready for the next page
}

}  // namespace duvelin
