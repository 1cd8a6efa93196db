// The background music as the windows see it: starts a new player run (tr_music) when music is
// switched on, posts commands to the run started last, shows its lyric lines in the lyric
// window and its errors in a box, and tells whoever listens which entry plays. Every word of
// the player reaches the UI thread through a queued call; the controller joins its runs when it
// goes. Whether music should be on is bg_music's, which the settings window switches.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

#include "common/program_folder.h"
#include "common/prompter.h"
#include "music/music_player.h"

namespace duvelin {

class LyricWindow;

class MusicController final : public QObject {
 public:
  MusicController(MusicOptions& options, MediaList& list, ProgramFolder folder, Prompter& prompter,
                  MusicBackendFactory backend);
  ~MusicController() override;  // ends every run and waits for it

  // A new run, the earlier ones ended (music must be on).
  void StartPlayer();
  // A run has been started (the last one may have ended since).
  bool Started() const { return !m_runs.empty(); }
  // A run is playing now.
  bool Playing() const;
  // Posts a command to the run started last; lost when it has ended.
  void Post(int32_t command, int32_t parameter);
  // bg_music was switched off: the run ends at once instead of at its next poll.
  void MusicSwitchedOff();
  // bg_lrc changed: the band hides while lyrics are off and comes back with the last line.
  void LyricsSwitched();

  // The lyric band, made with its first line.
  LyricWindow& Lyrics() const;
  tr_music* LastRun() const { return m_runs.empty() ? nullptr : m_runs.back().player.get(); }

  // Runs on the UI thread when a track starts: the entry and the slider position of its offset.
  std::function<void(int32_t entry, int32_t sliderPosition)> onTrackStarted;
  // Runs on the UI thread when the run started last has ended.
  std::function<void()> onPlayerEnded;

 private:
  class View;
  // A player run and the view it talks to; the player (a thread) goes first.
  struct Run {
    std::unique_ptr<View> view;
    std::unique_ptr<tr_music> player;
  };

  MusicOptions& m_options;
  MediaList& m_list;
  ProgramFolder m_folder;
  Prompter& m_prompter;
  MusicBackendFactory m_backend;
  void HideLyrics();

  mutable std::unique_ptr<LyricWindow> m_lyrics;
  std::vector<Run> m_runs;  // oldest first; the last is the one commands go to
  size_t m_serial = 0;      // the serial of the run started last
};

}  // namespace duvelin
