/*
 * Runs background music on a worker thread of its own. Start launches Run, which makes a backend
 * through the factory and alternates ChooseTrack and PlayTrack until one returns End. PlayTrack
 * polls the backend, the message queue and the lyric every kMusicPollMs. The UI thread posts
 * control messages into m_queue under m_queueMutex, and Cancel sets m_cancelled under the same
 * mutex and wakes the poll. Both threads share m_parts.options, where the worker writes the next
 * index and switches music off after an error. When Run finishes, m_finished makes further posts
 * fail and PlayerEnded informs the view.
 */
#include "music/music_player.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "common/random.h"

namespace duvelin {
namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

int32_t LyricSliderPosition(int32_t offsetMs) {
  // Integer division cuts toward zero: an offset of -2500 ms gives the centre minus 2, clamped to
  // the slider's range.
  const int32_t position = kLyricSliderCentre + offsetMs / 1000;
  return std::clamp(position, 0, kLyricSliderMaximum);
}

std::string LyricPathFor(std::string_view trackPath) {
  std::string path(trackPath);
  // Replaces the last three characters: "song.mp3" gives "song.lrc", and a path shorter than three
  // gives just "lrc".
  path.resize(path.size() < 3 ? 0 : path.size() - 3);
  return path + "lrc";
}

tr_music::tr_music(MusicPlayerParts parts) : m_parts(std::move(parts)) {}

tr_music::~tr_music() {
  // Cancel comes before Join; otherwise a playing track would keep the worker in its poll loop and
  // Join would wait for it.
  Cancel();
  Join();
}

void tr_music::Start() {
  // A finished thread is still joinable, so one object runs the player only once.
  if (m_thread.joinable()) return;
  m_thread = std::thread([this] { Run(); });
}

bool tr_music::PostThreadMessage(uint32_t message, int32_t command, int32_t parameter) {
  if (m_finished) return false;
  std::lock_guard lock(m_queueMutex);
  m_queue.push_back({message, command, parameter});
  return true;
}

void tr_music::Cancel() {
  {
    std::lock_guard lock(m_queueMutex);
    m_cancelled = true;
  }
  m_wake.notify_all();
}

void tr_music::Join() {
  // A thread cannot join itself, so the join is skipped when called from the worker thread.
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

bool tr_music::KeepPlaying() const { return m_parts.options.bg_music && !m_cancelled; }

uint32_t tr_music::RandomBelow(uint32_t n) {
  // splitmix64: the run's own generator, never shared with the UI thread.
  uint64_t z = (m_randomState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // An n of 0 gives 0 instead of a division by zero.
  return n == 0 ? 0 : static_cast<uint32_t>(z % n);
}

void tr_music::Run() {
  m_randomState = m_parts.seed ? m_parts.seed : static_cast<uint64_t>(NowNs());
  // Without a factory, or when Init fails, the run goes straight to cleanup.
  std::unique_ptr<MusicBackend> backend = m_parts.backend ? m_parts.backend() : nullptr;
  if (backend && backend->Init()) {
    std::string entry;
    Next next = Next::Choose;
    while (next != Next::End) {
      if (next == Next::Choose) next = ChooseTrack(entry);
      // PlayTrack can itself return Prepare with a new entry (an index the user picked), which
      // skips ChooseTrack.
      if (next == Next::Prepare) next = PlayTrack(*backend, entry);
    }
  }
  m_lyric.reset();
  // The backend is released before PlayerEnded, so the library is gone by the time the view hears
  // of the end.
  backend.reset();
  m_playingEntry = -1;
  {
    std::lock_guard lock(m_queueMutex);
    // Set under the mutex with the queue cleared, so any message posted after this is refused
    // rather than left unread.
    m_finished = true;
    m_queue.clear();
  }
  m_parts.view.PlayerEnded();
}

tr_music::Next tr_music::ChooseTrack(std::string& entry) {
  // Once music is off (the user, or an error box already shown) the run ends here: no further
  // track is opened, so a list of bad files never shows a second box.
  if (!KeepPlaying()) return Next::End;
  const size_t count = m_parts.list.Size();
  if (count == 0) return Next::End;
  MusicOptions& options = m_parts.options;
  int32_t playing = 0;
  if (options.bg_music_radm) {
    playing = static_cast<int32_t>(RandomBelow(static_cast<uint32_t>(count)));
    options.bg_music_index = playing;
  } else {
    playing = options.bg_music_index;
    // Sequential play wraps: with 3 entries and a stored index of 3, entry 0 plays and 1 is stored
    // for next time.
    if (playing < 0 || static_cast<size_t>(playing) >= count) playing = 0;
    options.bg_music_index = playing + 1;
  }
  std::optional<std::string> text = m_parts.list.At(static_cast<size_t>(playing));
  if (!text) return Next::End;
  m_playingEntry = playing;
  entry = std::move(*text);
  return Next::Prepare;
}

void tr_music::StopTrack(MusicBackend& backend) {
  backend.StopAndFree();
  m_lastStopNs = NowNs();
}

void tr_music::Fail(MusicBackend& backend) {
  m_parts.view.ShowError(kMusicErrorText + std::to_string(backend.ErrorCode()) + "\n(" + backend.ErrorText() + ")");
  // Turning bg_music off makes KeepPlaying false, so the run ends at the next ChooseTrack.
  m_parts.options.bg_music = 0;
}

void tr_music::LoadLyrics(const std::string& trackPath) {
  // Cleared first so the previous track's lyric is not shown if this track has none.
  m_startTick.reset();
  const std::string lyricPath = LyricPathFor(trackPath);
  // Entries may be absolute or below the program folder; Resolve takes both.
  std::filesystem::path file = m_parts.folder.Resolve(lyricPath);
  if (!FileExists(file)) {
    const std::string folder = m_parts.options.lrc_dir.Get();
    if (folder.empty()) return;
    // The second place tried is the lyric folder option joined with the entry's name.
    file = m_parts.folder.Resolve(folder + ListEntryName(lyricPath));
    if (!FileExists(file)) return;
  }
  if (!m_lyric) m_lyric.emplace();
  // A lyric file that cannot be read leaves the track without lyrics; the music plays on.
  if (!m_lyric->LoadFromFile(file)) return;
  // The start tick is set only after a successful load; without it PlayTrack shows no lines, even
  // though m_lyric may still hold an earlier file.
  m_startTick = NowMs();
}

std::optional<tr_music::Message> tr_music::TakeMessage() {
  std::lock_guard lock(m_queueMutex);
  if (m_queue.empty()) return std::nullopt;
  Message message = m_queue.front();
  m_queue.pop_front();
  return message;
}

tr_music::Next tr_music::PlayTrack(MusicBackend& backend, std::string& entry) {
  MusicOptions& options = m_parts.options;
  const MusicEntry parsed = ParseMusicEntry(entry);
  // An entry without an offset plays with none, whatever the previous track had.
  m_lyricOffset = parsed.hasOffset ? parsed.offsetMs : 0;
  const std::filesystem::path file = m_parts.folder.Resolve(parsed.path);
  if (!FileExists(file)) {
    ++m_failures;
    if (m_failures < kMusicFailureLimit) return Next::Choose;
    options.bg_music = 0;
  }
  // Fail shows the error box and switches music off, so the following ChooseTrack ends the run.
  if (!backend.Open(file)) {
    Fail(backend);
    ++m_failures;
    return Next::Choose;
  }

  const int32_t playing = m_playingEntry;
  m_parts.view.TrackStarted(playing, LyricSliderPosition(m_lyricOffset));
  m_parts.view.ShowLyricLine({});
  backend.SetVolume(options.bg_yl);
  backend.Play();
  // Every track takes the echo while the option is on.
  if (options.bg_music_base) backend.EchoOn();
  LoadLyrics(parsed.path);
  // A track that has already ended at this point is reported as an error.
  if (!backend.IsActive()) Fail(backend);

  while (KeepPlaying() && backend.IsActive()) {
    if (std::optional<Message> message = TakeMessage(); message && message->message == MSG_MUSIC_CONTROL) {
      const int32_t command = message->command;
      // Every command except the lyric offset acts only when the parameter equals
      // kMusicCheckValue.
      const bool checked = message->parameter == kMusicCheckValue;
      if (command == MUSIC_VOLUME && checked) {
        // The volume is read again from the shared options, not from the message.
        backend.SetVolume(options.bg_yl);
      } else if (command == MUSIC_ECHO_ON && checked) {
        backend.EchoOn();
      } else if (command == MUSIC_ECHO_OFF && checked) {
        backend.EchoOff();
      } else if (command == MUSIC_NEXT && checked) {
        StopTrack(backend);
        return Next::Choose;
      } else if (command == MUSIC_PLAY_INDEX && checked) {
        StopTrack(backend);
        // The index comes from the options the UI set before posting; an index the list lacks
        // falls back to ChooseTrack.
        const int32_t chosen = options.bg_music_index;
        std::optional<std::string> text =
            chosen >= 0 ? m_parts.list.At(static_cast<size_t>(chosen)) : std::optional<std::string>();
        if (!text) return Next::Choose;
        m_playingEntry = chosen;
        entry = std::move(*text);
        return Next::Prepare;
      } else if (command == MUSIC_LYRIC_OFFSET && message->parameter >= 0 &&
                 message->parameter <= kLyricSliderMaximum) {
        // The parameter is a slider position: the centre plus 3 gives 3000 ms. The offset is then
        // written back into the playing entry, so the list keeps it.
        m_lyricOffset = (message->parameter - kLyricSliderCentre) * 1000;
        m_parts.list.SetAt(static_cast<size_t>(playing), FormatMusicEntry(m_lyricOffset, parsed.path));
      }
    }
    // Lines are drawn only when a lyric loaded and bg_lrc is zero.
    if (m_startTick && !options.bg_lrc) {
      std::optional<int32_t> toDraw;
      // Track time is the time since the lyric loaded plus the offset, clamped to int32 for
      // ShowAt.
      const int64_t time = NowMs() - *m_startTick + m_lyricOffset;
      if (m_lyric->ShowAt(static_cast<int32_t>(std::clamp<int64_t>(time, INT32_MIN, INT32_MAX)), toDraw) && toDraw)
        m_parts.view.ShowLyricLine(m_lyric->Lines()[static_cast<size_t>(*toDraw)].Text);
    }
    std::unique_lock lock(m_queueMutex);
    // Posted messages do not wake this wait and are taken at the next poll; Cancel does wake it,
    // through the predicate.
    m_wake.wait_for(lock, std::chrono::milliseconds(kMusicPollMs), [this] { return m_cancelled.load(); });
  }
  StopTrack(backend);
  return KeepPlaying() ? Next::Choose : Next::End;
}

}  // namespace duvelin
