// The game's side of the main window's browser band: the scene loader with its page composer
// and the downloads of missing scenes and search pictures, wired to the band's browser and the
// window's game session; the scene's caption ("名称") handed to the window; the search picture
// refreshed in the page when it arrives. The window owns it and shows the caption; the band's
// browser and the session are the window's.
#pragma once

#include <QString>

class QWidget;

#include <functional>
#include <memory>
#include <string>

#include "common/http_client.h"
#include "content/content_downloads.h"
#include "content/scene_loader.h"
#include "script/page_composer.h"
#include "script/scene_pages.h"
#include "script/save_procedure.h"
#include "common/clock.h"

namespace duvelin {

struct ShellServices;
class GameSession;
class WebBrowser;

class GameBand {
 public:
  // `scenes` is the session's scene forwarder; from now on it loads the scene files.
  GameBand(ShellServices& services, WebBrowser& browser, GameSession& session, ForwardingScenePages& scenes);
  ~GameBand();

  // The caption of the scene shown ("名称"), as the save title takes it (GBK).
  const std::string& Caption() const { return m_caption; }
  void SetCaptionChanged(std::function<void(const QString&)> changed) { m_captionChanged = std::move(changed); }

  PageComposer& Composer() { return m_composer; }

  // Saving: the save window (game_save(0), "Psave"), a save at once into a new folder
  // (game_save(1), the exit dialog's "存盘退出"), and the battle window's records in saves.
  void SetSaveRecords(SaveRecords* records) { m_saves.records = records; }
  void OpenSaveWindow(QWidget* parent);
  bool SaveNow();
  SaveServices& Saves() { return m_saves; }
  SceneLoader& Loader() { return *m_loader; }

 private:
  void RefreshPicture(const std::filesystem::path& picture, bool keywordFlag);
  // The page's search picture becomes `address`; the stored path and keyword go, the next search starts.
  void ShowPicture(const std::string& address);

  ShellServices& m_services;
  WebBrowser& m_browser;
  ForwardingScenePages& m_scenes;
  PageComposer m_composer;
  // Before the HTTP client: pending downloads complete (or are dropped) while it goes.
  std::unique_ptr<ContentDownloads> m_downloads;
  std::unique_ptr<HttpClient> m_http;
  std::unique_ptr<SceneLoader> m_loader;
  std::string m_caption;
  std::function<void(const QString&)> m_captionChanged;
  GameSession& m_session;
  SystemClock m_clock;
  SaveServices m_saves;
};

}  // namespace duvelin
