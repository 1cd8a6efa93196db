#include "shell/qt/application.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "common/file_io.h"
#include "common/user_save_folder.h"
#include "script/save_games.h"
#include "common/program_folder.h"
#include "common/user_program_folder.h"
#include "common/qt/chinese_translations.h"
#include "common/qt/single_instance.h"
#include "common/qt/font_substitutions.h"
#include "common/qt/picture_preloader.h"
#include "common/qt/qt_message_poster.h"
#include "common/qt/qt_prompter.h"
#include "common/qt/qt_scheduler.h"
#include "music/mpv_music_backend.h"
#include "reader/material_file.h"
#include "reader/qt/material_tree_widget.h"
#include "reader/reading_package.h"
#include "reader/speech/espeak_speech_engine.h"
#include "reader/speech/voice_catalogue.h"
#include "script/browser/qt/browser_rendering.h"
#include "script/browser/qt/local_scheme_handler.h"
#include "script/browser/browser_addresses.h"
#include "script/browser/qt/web_browser.h"
#include "settings/game_options.h"
#include "battle/qt/battle_renderer.h"
#include "battle/qt/battle_window.h"
#include "battle/word_library_state.h"
#include "shell/error_trap.h"
#include "shell/process_clock.h"
#include "settings/qt/settings_window.h"
#include "shell/qt/application_windows.h"
#include "shell/qt/main_window.h"
#include "shell/qt/program_icon.h"
#include "shell/qt/program_speech_devices.h"
#include "shell/qt/splash_window.h"
#include "shell/qt/trapping_application.h"

namespace duvelin {

StartOptions ParseStartOptions(int argc, char** argv) {
  StartOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--exit-after-start") {
      options.exitAfterStart = true;
    } else if (argument == "--program-folder" && i + 1 < argc) {
      options.programFolder = std::filesystem::path(argv[++i]);
    } else if (argument.starts_with("--program-folder=")) {
      options.programFolder = std::filesystem::path(std::string(argument.substr(17)));
    } else if (argument == "--post" && i + 2 < argc) {
      char* end = nullptr;
      const long code = std::strtol(argv[i + 1], &end, 10);
      const bool codeRead = *argv[i + 1] && *end == '\0';
      const long long number = std::strtoll(argv[i + 2], &end, 10);
      if (codeRead && *argv[i + 2] && *end == '\0') options.post = {static_cast<int32_t>(code), number};
      i += 2;
    }
  }
  return options;
}

std::vector<std::string> WindowArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> left;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--exit-after-start" || argument.starts_with("--program-folder=")) continue;
    if (argument == "--program-folder") {
      ++i;
      continue;
    }
    if (argument == "--post") {
      i += 2;
      continue;
    }
    left.push_back(argument);
  }
  return left;
}

std::optional<bool> ImportStartPackage(const ProgramFolder& folder, const std::vector<std::string>& arguments,
                                       Prompter& prompter) {
  return ImportPackageFromArguments(folder, WindowArguments(arguments), prompter);
}

std::filesystem::path ChooseProgramFolder(const StartOptions& options) {
  std::filesystem::path folder;
  if (options.programFolder) {
    folder = *options.programFolder;
  } else if (const char* fromEnvironment = std::getenv("DUVELIN_PROGRAM_FOLDER");
             fromEnvironment && *fromEnvironment) {
    folder = fromEnvironment;
  } else {
    folder = ExecutableFolder();
    // An installed copy, or one in a folder the user cannot write, works on the user's own copy.
    if (!FolderIsOwnProgramFolder(folder)) {
      const std::filesystem::path user = UserProgramFolderPath();
      if (Result<UserFolderSync> synced = SyncUserProgramFolder(folder, user); synced)
        folder = user;
      else
        std::fprintf(stderr, "duvelin: %s\n", synced.message().c_str());
    }
  }
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  return error ? folder : absolute.lexically_normal();
}

namespace {

// How long --exit-after-start waits for the browser band's first page.
constexpr int kFirstPageWaitMs = 20000;

constexpr char kUsage[] =
    "usage: duvelin [--program-folder DIR] [--exit-after-start] [--post CODE NUMBER] [PACKAGE.red]\n"
    "\n"
    "Duvelin: bilingual reading, vocabulary training and a word game for Chinese-speaking\n"
    "learners of English.\n"
    "\n"
    "  --program-folder DIR  work on the program folder DIR (default: $DUVELIN_PROGRAM_FOLDER,\n"
    "                        else the folder of this program)\n"
    "  --post CODE NUMBER    tell the Duvelin running on that folder to redisplay its game page\n"
    "                        (CODE 1086 or 1087, NUMBER the page's scene number or twice it)\n"
    "  --exit-after-start    start, print 'started in <N> ms' once the main window shows, and end\n"
    "  PACKAGE.red           import a reading package before the main window shows\n"
    "  --help, --version     this text, the version\n";

// --exit-after-start: started means shown with the start text and the browser band's first page
// (the maker's page, which the first show navigates to) loaded; the blank page before it may
// finish late and does not count. A page that never loads still ends the check, and says so.
void ReportStartOnceFirstPageLoads(TForm1& mainWindow) {
  QObject::connect(&mainWindow, &TForm1::firstShowCompleted, &mainWindow, [&mainWindow] {
    auto ended = std::make_shared<bool>(false);
    auto finish = [ended](const char* note) {
      if (*ended) return;
      *ended = true;
      std::printf("started in %lld ms%s\n", static_cast<long long>(MillisecondsSinceProcessStart()), note);
      std::fflush(stdout);
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    };
    WebBrowser& band = mainWindow.BrowserBand();
    const QUrl firstPage(QString::fromLatin1(kMakerPageAddress));
    QObject::connect(&band, &QWebEngineView::loadFinished, &band, [&band, firstPage, finish](bool) {
      if (band.url() == firstPage) finish("");
    });
    QTimer::singleShot(kFirstPageWaitMs, &band, [finish] { finish(" (the browser band's first page did not load)"); });
  });
}

}  // namespace

int RunApplication(int argc, char** argv) {
  // The process's age here (which also fixes the fallback's zero as early as possible).
  const int64_t ageAtMain = MillisecondsSinceProcessStart();
  const auto mainReached = std::chrono::steady_clock::now();
  // DUVELIN_TRACE_START=1: every start-up step with the milliseconds since the process began,
  // to a tenth (the age at main, in whole clock ticks, plus the precise time since).
  const bool tracing = std::getenv("DUVELIN_TRACE_START") != nullptr;
  auto trace = [tracing, ageAtMain, mainReached](std::string_view step) {
    if (!tracing) return;
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - mainReached;
    std::fprintf(stderr, "start %7.1f ms  %.*s\n", static_cast<double>(ageAtMain) + since.count(),
                 static_cast<int>(step.size()), step.data());
  };
  // The usual answers, before anything needs a display.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return std::fputs(kUsage, stdout) >= 0 ? 0 : 1;
    if (argument == "--version") return std::printf("Duvelin %s\n", DUVELIN_VERSION) >= 0 ? 0 : 1;
  }
  const StartOptions start = ParseStartOptions(argc, argv);
  ProgramFolder::FixCurrent(ChooseProgramFolder(start));
  const ProgramFolder& folder = ProgramFolder::Current();
  if (start.post) {
    // Another program's notice for the copy running on this folder; no window of our own.
    QCoreApplication core(argc, argv);
    if (SingleInstance::Post(folder.Root(), start.post->first, start.post->second)) return 0;
    std::fprintf(stderr, "duvelin: no running Duvelin on %s took the notice\n", folder.Root().string().c_str());
    return 1;
  }

  LocalSchemeHandler::RegisterScheme();
  const bool softwareBrowser = ChooseBrowserRendering();
  trace(softwareBrowser ? "program folder fixed (browser drawn in software)" : "program folder fixed");
  // The installed voices (espeak-ng's set-up and its voice files) are read while Qt starts; the
  // windows that need them are made after this thread has ended.
  std::jthread voiceList([] { (void)EspeakSpeechEngine::InstalledVoices(); });
  TrappingApplication application(argc, argv);
  trace("application made");
  InstallFontSubstitutions();
  InstallChineseTranslations(application);
  // Every window, the splash's taskbar entry and the tray show our icon.
  QApplication::setWindowIcon(ProgramIcon(folder));

  // One copy per program folder: a second start brings the running one forward and ends. A
  // start that only checks itself (--exit-after-start) runs beside it.
  TForm1* mainWindowForRaise = nullptr;
  SingleInstance instance(
      folder.Root(),
      [&mainWindowForRaise] {
        if (mainWindowForRaise) mainWindowForRaise->BringForward();
      },
      [&mainWindowForRaise](int32_t code, int64_t number) {
        // The page reloads other programs may post reach the main window as its own notices.
        if (mainWindowForRaise) mainWindowForRaise->PostGameNotice(code, number);
      });
  if (!start.exitAfterStart && !instance.Claim()) return 0;
  // What a killed run left: saves half written or half removed, temporary settings files.
  if (!start.exitAfterStart) {
    CleanSaveLeftovers({folder.Resolve("save"), UserSaveFolder()});
    RemoveTemporarySiblings(folder.Resolve("dat"));
  }

  // The battle window's first pictures are decoded while the splash and the browser get ready,
  // and the reading-material tree's images drawn once the splash shows (they need the fonts the
  // splash sets up first); both are done before the application object goes, however start-up
  // ends.
  PicturePreloader::Shared().Start(BattleRenderer::StartPictures(folder));
  struct WorkAhead {
    ~WorkAhead() {
      PicturePreloader::Shared().Finish();
      MaterialTreeWidget::FinishPreparedImages();
    }
  } workAhead;

  TForm_show splash(&folder);
  splash.ShowAndPaint();
  MaterialTreeWidget::PrepareImages();
  trace("splash shown");
  // The application title is kApplicationTitle, which the windows' captions carry themselves:
  // a display name would make Qt append it to every caption a second time. The application's
  // name keeps the per-user folders under "Duvelin".
  QApplication::setApplicationName(QStringLiteral("Duvelin"));

  QtPrompter prompter;
  QtMessagePoster poster;
  QtScheduler scheduler;
  SeededRandom random;  // seeded from the clock
  VoiceCatalogue voices;
  ProgramSpeechDevices speech;
  TGameOptions& options = GameOptions();

  auto openExternal = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  ErrorTrap trap(prompter, options, [&folder, openExternal](std::string_view dataPath) {
    openExternal(QUrl::fromLocalFile(QString::fromStdString(folder.Resolve(dataPath).string())));
  });
  application.SetTrap([&trap](std::string_view message) { trap.Handle(message); });

  ShellServices services{prompter, poster, scheduler, random, options, folder, voices, speech, openExternal,
                         [&splash](std::string_view text) { splash.SetProgressText(text); }};
  // The music plays on the same audio driver as speech (DUVELIN_AUDIO_OUTPUT names mpv's "ao").
  services.musicBackend = [] {
    const char* driver = std::getenv("DUVELIN_AUDIO_OUTPUT");
    return std::make_unique<MpvMusicBackend>(driver ? driver : "");
  };
  if (tracing) services.trace = trace;
  voiceList.join();
  trace("windows to be made");
  ApplicationWindows windows(services);
  if (Status created = windows.CreateAll(); !created) return 1;
  // A word the speech engine rejects is named from the battle window's libraries.
  trap.SetWordSource(windows.BattleWindow()->Libraries());
  trace("windows made");
  TForm1& mainWindow = *windows.MainWindow();
  mainWindowForRaise = &mainWindow;
  prompter.SetFallbackParent(&mainWindow);
  splash.close();

  // The authoring window's creation: a reading package named first on the command line is
  // imported before the main window shows, so that its materials are in the first tree.
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments()) arguments.push_back(argument.toStdString());
  ImportStartPackage(folder, arguments, prompter);

  if (start.exitAfterStart) ReportStartOnceFirstPageLoads(mainWindow);
  // The program ends when the main window closes, whichever other windows are still open.
  QObject::connect(&mainWindow, &TForm1::closed, &application, [] { QCoreApplication::exit(0); },
                   Qt::QueuedConnection);
  trace("main window to be shown");
  QObject::connect(&mainWindow, &TForm1::firstShowCompleted, &application, [trace] { trace("first show done"); });
  mainWindow.show();
  // Music left switched on plays again, once the main window is up.
  QTimer::singleShot(0, windows.SettingsWindow(), [&windows] { windows.SettingsWindow()->ResumeMusic(); });
  return application.exec();
}

}  // namespace duvelin
