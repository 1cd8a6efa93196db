// The background music player tr_music: a run on a thread of its own that plays the music list
// one track after another through a MusicBackend, in list or random order, skips missing files
// (at most 20 failures a run), shows the lyrics of a track when an LRC file is found beside it
// or in lrc_dir, and carries out the commands posted to its queue (volume, echo, next, play an
// entry, lyric offset). It runs while bg_music is on. What the user sees — the playing entry,
// the lyric line, an error box — it hands to a MusicPlayerView, from its own thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/private_messages.h"
#include "common/program_folder.h"
#include "music/lyric.h"
#include "music/music_backend.h"
#include "settings/game_options.h"
#include "settings/media_lists.h"

namespace duvelin {

// The commands carried by the thread message MSG_MUSIC_CONTROL.
enum MusicCommand : int32_t {
  MUSIC_VOLUME = 1,
  MUSIC_ECHO_ON = 2,
  MUSIC_ECHO_OFF = 3,
  MUSIC_NEXT = 4,
  MUSIC_PLAY_INDEX = 5,
  MUSIC_LYRIC_OFFSET = 6,
};
// The second parameter commands 1 to 5 must carry.
inline constexpr int32_t kMusicCheckValue = 888;
// The lyric-sync slider: 0..20, 10 is no offset, a step is one second.
inline constexpr int32_t kLyricSliderCentre = 10;
inline constexpr int32_t kLyricSliderMaximum = 20;
inline constexpr int kMusicPollMs = 25;
inline constexpr int kMusicFailureLimit = 20;
// The error box (UTF-8); the library's error code follows.
inline constexpr char kMusicErrorCaption[] = "错误";
inline constexpr char kMusicErrorText[] = "播放背景音乐时出现了错误，请重试。错误号：";

// What the player shows, called from the player's thread: implementations hand it to the UI.
class MusicPlayerView {
 public:
  virtual ~MusicPlayerView() = default;
  // A track starts: the entry to select in the list box and the slider position of its offset.
  virtual void TrackStarted(int32_t entry, int32_t sliderPosition) = 0;
  // The lyric line to show now (GBK); an empty text clears the band.
  virtual void ShowLyricLine(const std::string& gbkText) = 0;
  // The error box's text (UTF-8).
  virtual void ShowError(const std::string& message) = 0;
  // The run has ended; nothing more comes from it.
  virtual void PlayerEnded() = 0;
};

// The slider position that shows a lyric offset (clamped to the slider).
int32_t LyricSliderPosition(int32_t offsetMs);
// The lyric file of a track: its path with the last three characters replaced by "lrc".
std::string LyricPathFor(std::string_view trackPath);

struct MusicPlayerParts {
  MusicOptions& options;
  MediaList& list;
  ProgramFolder folder;
  MusicBackendFactory backend;
  MusicPlayerView& view;
  uint64_t seed = 0;  // random order; 0 seeds from the clock
};

class tr_music {
 public:
  explicit tr_music(MusicPlayerParts parts);
  ~tr_music();  // ends the run (as Cancel) and waits for it
  tr_music(const tr_music&) = delete;
  tr_music& operator=(const tr_music&) = delete;

  void Start();
  // Posts a thread message; false (and lost) once the run has ended. Anything but
  // MSG_MUSIC_CONTROL with a known command and its check value is taken and ignored.
  bool PostThreadMessage(uint32_t message, int32_t command, int32_t parameter);
  // Ends this run as if bg_music had gone off, without touching bg_music (a newer run takes
  // over, or the program ends).
  void Cancel();
  bool Finished() const { return m_finished; }
  void Join();

  // For the tests: failures counted this run, the entry playing (−1 when none), the offset.
  int Failures() const { return m_failures; }
  int32_t PlayingEntry() const { return m_playingEntry; }
  int32_t LyricOffset() const { return m_lyricOffset; }
  // Steady-clock time of the last stop of a track (0 before any).
  int64_t LastStopNs() const { return m_lastStopNs; }

 private:
  enum class Next { Choose, Prepare, End };
  struct Message {
    uint32_t message;
    int32_t command;
    int32_t parameter;
  };

  void Run();
  bool KeepPlaying() const;
  Next ChooseTrack(std::string& entry);
  Next PlayTrack(MusicBackend& backend, std::string& entry);
  void LoadLyrics(const std::string& path);
  std::optional<Message> TakeMessage();
  void StopTrack(MusicBackend& backend);
  void Fail(MusicBackend& backend);
  uint32_t RandomBelow(uint32_t n);

  MusicPlayerParts m_parts;
  std::thread m_thread;
  std::atomic<bool> m_cancelled{false};
  std::atomic<bool> m_finished{false};

  std::mutex m_queueMutex;
  std::condition_variable m_wake;
  std::deque<Message> m_queue;  // guarded by m_queueMutex

  // The run's own state (player thread); atomics where the tests look.
  std::optional<TLyric> m_lyric;
  std::optional<int64_t> m_startTick;  // ms; nothing when the track has no lyrics
  std::atomic<int32_t> m_lyricOffset{0};
  std::atomic<int32_t> m_playingEntry{-1};
  std::atomic<int> m_failures{0};
  std::atomic<int64_t> m_lastStopNs{0};
  uint64_t m_randomState = 0;
};

}  // namespace duvelin
