// What the windows of the start-up sequence are given: the interfaces of the logic with their
// program implementations (tests hand in fakes), the options record, the program folder and
// the hooks the shell needs — opening a page outside the program, reporting splash progress,
// and a log of the windows created.
#pragma once

#include <QUrl>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/program_folder.h"
#include "common/prompter.h"
#include "common/qt/qt_message_poster.h"
#include "common/random.h"
#include "common/scheduler.h"
#include "music/music_backend.h"
#include "reader/speech/voice_catalogue.h"
#include "settings/game_options.h"
#include "common/qt/speech_devices.h"

namespace duvelin {

// What the user is told when the desktop cannot open a file or folder, or a web page (UTF-8;
// the place follows).
inline constexpr char kNoOpenerForFile[] = "这台电脑上没有能打开它的程序。它在这里：\n";
inline constexpr char kNoOpenerForPage[] = "这台电脑上没有能打开网页的浏览器。请自己打开这个地址：\n";

struct ShellServices {
  Prompter& prompter;
  QtMessagePoster& poster;
  Scheduler& scheduler;
  Random& random;
  TGameOptions& options;
  const ProgramFolder& folder;
  VoiceListing& voices;
  // Voices, recordings and the lookup's network.
  SpeechDevices& speech;
  // Opens a page or file in the desktop's own program (QDesktopServices when empty); false
  // when the desktop has nothing that opens it.
  std::function<bool(const QUrl&)> openExternal;
  // Shows a progress text (UTF-8) on the splash; may be empty.
  std::function<void(std::string_view)> reportProgress;
  // The class name of each window as it is created; may be null.
  std::vector<std::string>* creationLog = nullptr;
  // Makes the background music's audio library; empty for libmpv on the default output.
  MusicBackendFactory musicBackend = {};
  // Hears every start-up step (progress texts and windows made); may be empty.
  std::function<void(std::string_view)> trace = {};

  // Opens it; when the desktop cannot, the user is told where the file or folder is (or which
  // address to open) instead. False then.
  bool OpenExternal(const QUrl& url) const;
  // The same without telling the user anything.
  bool OpenExternalQuietly(const QUrl& url) const;
  void ReportProgress(std::string_view text) const {
    if (trace) trace(text);
    if (reportProgress) reportProgress(text);
  }
  void LogCreation(std::string_view className) const {
    if (trace) trace(className);
    if (creationLog) creationLog->emplace_back(className);
  }
};

}  // namespace duvelin
