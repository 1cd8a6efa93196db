// duvelin-tool music: plays tracks once, in order, through the program's music player — libmpv,
// the lyric lookup every 25 ms — and prints each track as it starts and each lyric line as the
// player shows it, with the milliseconds since the track began. For authors checking a lyric
// file against its song, and for measuring the player.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include "common/gbk_text.h"
#include "music/mpv_music_backend.h"
#include "music/music_player.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {

// Plays the given files once through tr_music with an mpv backend, reporting to stdout through a
// PrintingView. RunMusicCommand builds the MediaList and MusicOptions and starts the player. It
// then blocks in WaitForEnd until the player calls PlayerEnded, and joins the player. PrintingView
// handles every player callback under one mutex. It clears options.bg_music when the player
// returns to an earlier entry after every track has played, and it times lyric lines from the
// moment the current track started.
const char kUsage[] =
    "usage: duvelin-tool music FILE... [--ao DRIVER] [--lrc-dir DIR] [--volume N]\n"
    "\n"
    "Plays the files once each, in order, as the background music does, and prints\n"
    "'play <n> <file>' as a track starts, 'lyric <ms> <text>' as its lyric lines come (UTF-8;\n"
    "the LRC file beside the track, else in --lrc-dir), and 'error <message>' when a track\n"
    "cannot be played. --ao names mpv's audio driver ('null' plays silently, in real time).\n";

int Fail(const std::string& message) { return tool::Fail("music", message); }

class PrintingView final : public MusicPlayerView {
 public:
  // The number of tracks is taken once here and compared with the count of started tracks.
  PrintingView(MusicOptions& options, const MediaList& list) : m_options(options), m_list(list), m_count(list.Size()) {}

  void TrackStarted(int32_t entry, int32_t) override {
    std::lock_guard lock(m_mutex);
    // Back at an earlier entry: every track has played once.
    if (m_last >= 0 && entry <= m_last && m_played >= m_count) {
      m_options.bg_music = 0;
      return;
    }
    m_last = entry;
    ++m_played;
    m_start = std::chrono::steady_clock::now();
    // A negative entry is shown as entry 0's file, and an entry with no file shows an empty name.
    const std::string file = GbkToUtf8(m_list.At(static_cast<size_t>(std::max(entry, 0))).value_or(""));
    std::printf("play %d %s\n", entry, file.c_str());
    std::fflush(stdout);
  }
  void ShowLyricLine(const std::string& text) override {
    if (text.empty()) return;
    std::lock_guard lock(m_mutex);
    // Milliseconds are counted from the last TrackStarted on a steady clock.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start);
    std::printf("lyric %lld %s\n", static_cast<long long>(ms.count()), GbkToUtf8(text).c_str());
    std::fflush(stdout);
  }
  void ShowError(const std::string& message) override {
    std::lock_guard lock(m_mutex);
    std::printf("error %s\n", message.c_str());
    // Set under the lock and read by RunMusicCommand only after the player is joined, deciding the
    // exit status 1.
    failed = true;
  }
  void PlayerEnded() override {
    std::lock_guard lock(m_mutex);
    m_ended = true;
    m_changed.notify_all();
  }
  void WaitForEnd() {
    std::unique_lock lock(m_mutex);
    // The predicate also covers PlayerEnded coming before the wait starts.
    m_changed.wait(lock, [this] { return m_ended; });
  }
  bool failed = false;

 private:
  MusicOptions& m_options;
  const MediaList& m_list;
  size_t m_count;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int32_t m_last = -1;
  size_t m_played = 0;
  bool m_ended = false;
  std::chrono::steady_clock::time_point m_start;
};

}  // namespace

int RunMusicCommand(const Arguments& args) {
  if (args.empty()) return std::fputs(kUsage, stderr), 2;
  if (args[0] == "--help" || args[0] == "-h") return std::fputs(kUsage, stdout), 0;
  std::string driver, lyricFolder;
  int volume = 100;
  MediaList list;
  for (size_t i = 0; i < args.size(); ++i) {
    // These three options take the next argument as their value; values over 100 for --volume
    // fail.
    if (args[i] == "--ao" || args[i] == "--lrc-dir" || args[i] == "--volume") {
      if (i + 1 >= args.size()) return Fail(args[i] + " needs a value");
      const std::string& value = args[++i];
      if (args[i - 1] == "--ao") driver = value;
      else if (args[i - 1] == "--lrc-dir") lyricFolder = value;
      else if (auto number = WholeNumber(value); number && *number <= 100) volume = static_cast<int>(*number);
      else return Fail("--volume takes 0 to 100");
      continue;
    }
    // Every other word is a track, made absolute and converted to GBK in the order given.
    if (args[i].rfind("--", 0) == 0) return Fail("unknown option '" + args[i] + "' (try --help)");
    std::error_code error;
    list.Append(Utf8ToGbk(std::filesystem::absolute(args[i], error).string()));
  }
  if (list.Empty()) return Fail("no music file given");
  MusicOptions options;
  options.bg_music = 1;
  options.bg_yl = volume;
  // The lyric folder is stored in GBK with a trailing "/".
  if (!lyricFolder.empty()) options.lrc_dir.Set(Utf8ToGbk(lyricFolder) + "/");
  PrintingView view(options, list);
  // The backend factory copies the driver name; an empty --ao passes an empty name.
  tr_music player(MusicPlayerParts{options, list, ProgramFolder(std::filesystem::current_path()),
                                   [driver] { return std::make_unique<MpvMusicBackend>(driver); }, view});
  player.Start();
  // Start, then wait for PlayerEnded, then Join: the player's thread is joined only after it
  // reports its end.
  view.WaitForEnd();
  player.Join();
  return view.failed ? 1 : 0;
}

}  // namespace duvelin::tool
