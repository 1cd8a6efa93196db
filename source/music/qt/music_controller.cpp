/*
 * Turns each player run's calls into tasks queued on the UI thread, and drives the runs the
 * windows start. StartPlayer cancels every earlier run, drops the ones that have finished and
 * starts a new tr_music whose View carries a fresh serial. Post and MusicSwitchedOff act only on
 * the last run. The lyric window is built on the first line shown, and it is hidden rather than
 * destroyed when a run ends.
 */
#include "music/qt/music_controller.h"

#include <QMetaObject>
#include <QPointer>

#include "common/gbk_text.h"
#include "common/qt/qt_text.h"
#include "music/qt/lyric_window.h"

namespace duvelin {

// One run's view: hands each word of the player to the controller on the UI thread.
class MusicController::View final : public MusicPlayerView {
 public:
  View(MusicController& controller, size_t serial) : m_controller(&controller), m_serial(serial) {}

  void TrackStarted(int32_t entry, int32_t slider) override {
    Later([entry, slider](MusicController& c) {
      if (c.onTrackStarted) c.onTrackStarted(entry, slider);
    });
  }
  void ShowLyricLine(const std::string& gbkText) override {
    Later([text = FromUtf8(GbkToUtf8(gbkText))](MusicController& c) {
      // Lines are dropped while bg_lrc is true. LyricsSwitched hides the band in the same case, so
      // the two agree.
      if (c.m_options.bg_lrc) return;
      // An empty line clears and hides the band instead of showing an empty one.
      if (text.isEmpty())
        c.Lyrics().Clear();
      else
        c.Lyrics().ShowLine(text);
    });
  }
  void ShowError(const std::string& message) override {
    Later([message](MusicController& c) { c.m_prompter.ShowError(message, kMusicErrorCaption); });
  }
  void PlayerEnded() override {
    // The serial is copied now, so the queued task can compare the run it came from with the
    // controller's latest serial.
    const size_t serial = m_serial;
    Later([serial](MusicController& c) {
      if (serial != c.m_serial) return;  // a newer run took over
      c.HideLyrics();
      if (c.onPlayerEnded) c.onPlayerEnded();
    });
  }

 private:
  template <typename Task>
  void Later(Task task) {
    // The QPointer turns null if the controller is destroyed before the task runs, so a late call
    // from a player does nothing.
    QPointer<MusicController> controller = m_controller;
    QMetaObject::invokeMethod(
        m_controller,
        [controller, task = std::move(task)] {
          if (controller) task(*controller);
        },
        Qt::QueuedConnection);
  }

  MusicController* m_controller;
  size_t m_serial;
};

MusicController::MusicController(MusicOptions& options, MediaList& list, ProgramFolder folder, Prompter& prompter,
                                 MusicBackendFactory backend)
    : m_options(options),
      m_list(list),
      m_folder(std::move(folder)),
      m_prompter(prompter),
      m_backend(std::move(backend)) {}

LyricWindow& MusicController::Lyrics() const {
  // Built on the first call; m_lyrics is mutable so that this const accessor can create it.
  if (!m_lyrics) m_lyrics = std::make_unique<LyricWindow>();
  return *m_lyrics;
}

void MusicController::HideLyrics() {
  if (m_lyrics) m_lyrics->hide();
}

MusicController::~MusicController() {
  // All runs are cancelled before any is destroyed, so their threads wind down together. A Run
  // destroys its player, which waits for its thread, before its View.
  for (Run& run : m_runs) run.player->Cancel();
  m_runs.clear();  // each player is joined before its view goes
}

void MusicController::StartPlayer() {
  // Every earlier run is cancelled, not only the last, because several may still be ending.
  for (Run& run : m_runs) run.player->Cancel();
  // Runs that have ended are let go; a cancelled one ends within a poll and goes next time.
  std::erase_if(m_runs, [](const Run& run) { return run.player->Finished(); });
  Run run;
  // The serial is raised before the View exists, so PlayerEnded from any older run no longer
  // matches and cannot hide this run's band.
  run.view = std::make_unique<View>(*this, ++m_serial);
  run.player = std::make_unique<tr_music>(MusicPlayerParts{m_options, m_list, m_folder, m_backend, *run.view});
  run.player->Start();
  m_runs.push_back(std::move(run));
}

// Only the last run counts; an older run that is still ending does not make Playing true.
bool MusicController::Playing() const { return LastRun() && !LastRun()->Finished(); }

void MusicController::Post(int32_t command, int32_t parameter) {
  if (tr_music* run = LastRun()) run->PostThreadMessage(MSG_MUSIC_CONTROL, command, parameter);
}

void MusicController::MusicSwitchedOff() {
  // The band is hidden here as well, so it goes without waiting for the run's PlayerEnded.
  if (tr_music* run = LastRun()) run->Cancel();
  HideLyrics();
}

void MusicController::LyricsSwitched() {
  // The band is shown again only if it exists, holds a line and the last run is playing. Otherwise
  // the player's next line brings it back.
  if (m_options.bg_lrc)
    HideLyrics();
  else if (Playing() && m_lyrics && !m_lyrics->Line().isEmpty())
    m_lyrics->ShowLine(m_lyrics->Line());
}

}  // namespace duvelin
