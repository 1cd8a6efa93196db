// The music player's run: choice of tracks in list order, after a picked entry and with missing
// files, the failure limit and the error box, the commands and their check values, the lyric
// offset's entry rewrite, lyrics beside the track or in the lyric folder, and stopping when
// music goes off — on a scripted audio library; then real MP3 and WMA tracks through libmpv.
#include "music/music_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "common/gbk_text.h"
#include "music/mpv_music_backend.h"
#include "support/scripted_music_backend.h"
#include "support/temp_folder.h"
#include "support/tool_runner.h"

namespace duvelin {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

// Each callback from the player's thread records under one mutex, and all but ShowError wake
// WaitFor. Empty lyric texts are dropped, and the others are converted from GBK so the tests
// compare UTF-8.
class RecordingView final : public MusicPlayerView {
 public:
  void TrackStarted(int32_t entry, int32_t slider) override {
    std::lock_guard lock(m_mutex);
    started.push_back(entry);
    sliders.push_back(slider);
    m_changed.notify_all();
  }
  void ShowLyricLine(const std::string& text) override {
    std::lock_guard lock(m_mutex);
    if (!text.empty()) lyrics.push_back(GbkToUtf8(text));
    m_changed.notify_all();
  }
  void ShowError(const std::string& message) override {
    std::lock_guard lock(m_mutex);
    errors.push_back(message);
  }
  void PlayerEnded() override {
    std::lock_guard lock(m_mutex);
    ended = true;
    m_changed.notify_all();
  }
  // Waits (at most 5 s) until `done` holds; the view's lock is held while it is asked.
  bool WaitFor(const std::function<bool()>& done) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, 5s, done);
  }
  std::vector<int32_t> Started() {
    std::lock_guard lock(m_mutex);
    return started;
  }

  std::vector<int32_t> started, sliders;
  std::vector<std::string> lyrics, errors;
  bool ended = false;

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
};

// The player is declared last, so it is destroyed first, while the view, list, options and log it
// was built with still exist. bg_yl 40 shows in the scripted log as "volume 40".
struct PlayerFixture {
  TempFolder folder;
  MusicOptions options;
  MediaList list;
  testing::ScriptedMusicBackend::Log log;
  RecordingView view;
  std::unique_ptr<tr_music> player;

  PlayerFixture() { options.bg_music = 1; options.bg_yl = 40; }
  // Adds a list entry for a track file below the folder (nothing written when `length` is empty).
  void Add(const std::string& name, const std::string& length, const std::string& prefix = {}) {
    if (!length.empty()) folder.Write(name, length);
    list.Append(prefix + (folder.path() / name).string());
  }
  void Start(MusicBackendFactory factory = {}) {
    if (!factory) factory = [this] { return std::make_unique<testing::ScriptedMusicBackend>(&log); };
    player = std::make_unique<tr_music>(MusicPlayerParts{options, list, ProgramFolder(folder.path()), factory, view, 7});
    player->Start();
  }
  bool WaitEnded() { return view.WaitFor([this] { return view.ended; }); }
};

// A command posted after the run has ended returns false, even with the check value.
TEST(MusicPlayer, EmptyListEndsAtOnceWithoutAMessage) {
  PlayerFixture f;
  f.Start();
  ASSERT_TRUE(f.WaitEnded());
  EXPECT_TRUE(f.view.errors.empty());
  EXPECT_TRUE(f.view.started.empty());
  EXPECT_FALSE(f.player->PostThreadMessage(MSG_MUSIC_CONTROL, MUSIC_NEXT, kMusicCheckValue));
}

// The missing entry counts one failure without an error box, and play goes on with entry 1.
TEST(MusicPlayer, MissingFirstEntryPlaysTheSecondWithOneFailure) {
  PlayerFixture f;
  f.Add("gone.mp3", "");
  f.Add("b.mp3", "5000");
  f.Start();
  ASSERT_TRUE(f.view.WaitFor([&] { return !f.view.started.empty(); }));
  EXPECT_EQ(f.view.started, std::vector<int32_t>{1});
  EXPECT_EQ(f.player->Failures(), 1);
  EXPECT_EQ(f.player->PlayingEntry(), 1);
  EXPECT_TRUE(f.view.errors.empty());
}

TEST(MusicPlayer, ListOrderWrapsAndAPickedEntryPlaysTwice) {
  PlayerFixture f;
  f.Add("a.mp3", "60");
  f.Add("b.mp3", "60");
  f.Add("c.mp3", "60");
  f.Start();
  ASSERT_TRUE(f.view.WaitFor([&] { return f.view.started.size() >= 4; }));
  EXPECT_EQ(std::vector<int32_t>(f.view.started.begin(), f.view.started.begin() + 4),
            (std::vector<int32_t>{0, 1, 2, 0}));
  // Clearing bg_music while tracks play ends the run.
  f.options.bg_music = 0;
  ASSERT_TRUE(f.WaitEnded());

  // A picked entry plays, plays once more when it ends, then the order moves on.
  PlayerFixture g;
  g.Add("a.mp3", "2000");
  g.Add("b.mp3", "60");
  g.Add("c.mp3", "60");
  g.Start();
  ASSERT_TRUE(g.view.WaitFor([&] { return g.view.started.size() == 1; }));
  // While the longer entry 0 plays, bg_music_index 2 and a checked MUSIC_PLAY_INDEX start entry 2.
  // It repeats once, then the order wraps: 0, 2, 2, 0.
  g.options.bg_music_index = 2;
  g.player->PostThreadMessage(MSG_MUSIC_CONTROL, MUSIC_PLAY_INDEX, kMusicCheckValue);
  ASSERT_TRUE(g.view.WaitFor([&] { return g.view.started.size() >= 4; }));
  EXPECT_EQ(std::vector<int32_t>(g.view.started.begin(), g.view.started.begin() + 4),
            (std::vector<int32_t>{0, 2, 2, 0}));
}

TEST(MusicPlayer, CommandsNeedTheirCheckValue) {
  PlayerFixture f;
  f.Add("a.mp3", "5000");
  f.Add("b.mp3", "5000");
  f.options.bg_music_base = 1;
  f.Start();
  ASSERT_TRUE(f.view.WaitFor([&] { return f.view.started.size() == 1; }));
  // Waits up to one second for the first track's open, volume and echo calls, so later log entries
  // come only from the commands below.
  for (int i = 0; i < 200 && f.log.Calls().size() < 3; ++i) std::this_thread::sleep_for(5ms);  // volume and echo set
  f.options.bg_yl = 75;
  struct Case {
    uint32_t message;
    int32_t command, parameter;
  };
  // Each refused case breaks one requirement: the parameter (887 or 1), the command (0 or 7) or
  // the message number. The checked volume reads bg_yl when it runs, so it logs 75.
  for (const Case& c : {Case{MSG_MUSIC_CONTROL, MUSIC_VOLUME, 887}, Case{MSG_MUSIC_CONTROL, 0, 888},
                        Case{MSG_MUSIC_CONTROL, 7, 888}, Case{0x6514, MUSIC_NEXT, 888},
                        Case{MSG_MUSIC_CONTROL, MUSIC_NEXT, 1}, Case{MSG_MUSIC_CONTROL, MUSIC_LYRIC_OFFSET, 21},
                        Case{MSG_MUSIC_CONTROL, MUSIC_VOLUME, 888}, Case{MSG_MUSIC_CONTROL, MUSIC_ECHO_OFF, 888},
                        Case{MSG_MUSIC_CONTROL, MUSIC_NEXT, 888}})
    f.player->PostThreadMessage(c.message, c.command, c.parameter);
  ASSERT_TRUE(f.view.WaitFor([&] { return f.view.started.size() == 2; }));
  f.options.bg_music = 0;
  ASSERT_TRUE(f.WaitEnded());
  // Only the checked volume, echo-off and next were carried out; every track takes the echo.
  EXPECT_EQ(f.log.Calls(), (std::vector<std::string>{"open a.mp3", "volume 40", "echo on", "volume 75", "echo off",
                                                      "open b.mp3", "volume 75", "echo on", "free"}));
  // LYRIC_OFFSET with 21 left the entry without an offset prefix.
  EXPECT_EQ(*f.list.At(0), (f.folder.path() / "a.mp3").string());
}

TEST(MusicPlayer, LyricOffsetRewritesThePlayingEntry) {
  PlayerFixture f;
  f.Add("a.mp3", "5000", "[-1500]");
  f.Start();
  ASSERT_TRUE(f.view.WaitFor([&] { return !f.view.started.empty(); }));
  // An entry prefixed "[-1500]" starts with that offset and the slider at 9. Posting 13 sets 3000
  // and rewrites the prefix, which the loop polls for up to two seconds.
  EXPECT_EQ(f.view.sliders, std::vector<int32_t>{9});  // the slider shows the entry's offset
  EXPECT_EQ(f.player->LyricOffset(), -1500);
  f.player->PostThreadMessage(MSG_MUSIC_CONTROL, MUSIC_LYRIC_OFFSET, 13);
  for (int i = 0; i < 400; ++i) {
    if (f.list.At(0)->rfind("[3000]", 0) == 0) break;
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(f.player->LyricOffset(), 3000);
  EXPECT_EQ(*f.list.At(0), "[3000]" + (f.folder.path() / "a.mp3").string());
}

TEST(MusicPlayer, LyricsBesideTheTrackOrInTheLyricFolder) {
  const std::string lrc = "[ti:Test]\r\n[00:00.05]first line\r\n[00:00.15]第二行\r\n";
  struct Case {
    bool beside;
    bool inFolder;
    std::vector<std::string> lyrics;
  };
  // The lyric is found by the track's base name beside it despite the upper-case extension, or in
  // lrc_dir, given with a trailing backslash. With neither, nothing is shown. Waiting for a second
  // start of the only entry lets the first play reach its end.
  for (const Case& c : {Case{true, false, {"first line", "第二行"}}, Case{false, true, {"first line", "第二行"}},
                        Case{false, false, {}}}) {
    PlayerFixture f;
    f.Add("song.WMA", "400");
    if (c.beside) f.folder.Write("song.lrc", Utf8ToGbk(lrc));
    if (c.inFolder) {
      f.folder.Write("lyrics/song.lrc", Utf8ToGbk(lrc));
      f.options.lrc_dir.Set((f.folder.path() / "lyrics").string() + "\\");
    }
    f.Start();
    ASSERT_TRUE(f.view.WaitFor([&] { return f.view.started.size() >= 2; }));
    f.options.bg_music = 0;
    ASSERT_TRUE(f.WaitEnded());
    ASSERT_GE(f.view.lyrics.size(), c.lyrics.size());
    EXPECT_EQ(std::vector<std::string>(f.view.lyrics.begin(), f.view.lyrics.begin() + c.lyrics.size()), c.lyrics);
    if (c.lyrics.empty()) EXPECT_TRUE(f.view.lyrics.empty());
  }
}

TEST(MusicPlayer, BadFilesShowOneErrorAndSwitchMusicOff) {
  PlayerFixture f;
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) f.Add(name, "bad");
  f.Start();
  ASSERT_TRUE(f.WaitEnded());
  ASSERT_EQ(f.view.errors.size(), 1u);
  // Three failing files give one error box whose text starts with kMusicErrorText and -13, and
  // music is switched off in the options.
  EXPECT_EQ(f.view.errors[0].rfind(std::string(kMusicErrorText) + "-13", 0), 0u) << f.view.errors[0];
  EXPECT_EQ(f.options.bg_music, 0);

  // Only missing files: the twentieth failure ends the run with the box.
  PlayerFixture g;
  // A single missing entry fails again each time the order wraps. The run stops after
  // kMusicFailureLimit + 1 failures with a single error box.
  g.Add("gone.mp3", "");
  g.Start();
  ASSERT_TRUE(g.WaitEnded());
  EXPECT_EQ(g.player->Failures(), kMusicFailureLimit + 1);
  EXPECT_EQ(g.view.errors.size(), 1u);
  EXPECT_EQ(g.options.bg_music, 0);
}

// Real tracks: a tone written as WAV, encoded to MP3 by lame and to WMA by ffmpeg.
std::filesystem::path WriteTone(const std::filesystem::path& file, double seconds) {
  // Builds a 16-bit mono PCM WAV at 22050 Hz: a 44-byte header whose RIFF size is 36 plus the data
  // size, then a square wave of ±8000 flipping every 50 samples. For 0.6 s that is 13230 samples,
  // 26460 data bytes and a RIFF size of 26496. Values are written lowest byte first.
  const int rate = 22050;
  const auto samples = static_cast<uint32_t>(seconds * rate);
  std::string wav = "RIFF";
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
  auto put16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
  put32(36 + samples * 2);
  wav += "WAVEfmt ";
  put32(16); put16(1); put16(1); put32(rate); put32(rate * 2); put16(2); put16(16);
  wav += "data";
  put32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * ((i / 50) % 2 ? 1 : -1))));
  std::ofstream(file, std::ios::binary) << wav;
  return file;
}

TEST(MusicPlayer, RealTracksThroughLibmpv) {
  PlayerFixture f;
  const auto wav = WriteTone(f.folder.path() / "tone.wav", 0.6);
  const auto mp3 = f.folder.path() / "tone.mp3";
  const auto wma = f.folder.path() / "tone.WMA";
  ASSERT_EQ(std::system(("lame --quiet '" + wav.string() + "' '" + mp3.string() + "'").c_str()), 0);
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -i '" + wav.string() + "' -c:a wmav2 -f asf '" + wma.string() + "'").c_str()), 0);
  f.list.Append(mp3.string());
  f.list.Append(wma.string());
  f.folder.Write("tone.lrc", "[00:00.10]tone\r\n");
  // libmpv with the "null" audio output needs no sound device.
  f.Start([] { return std::make_unique<MpvMusicBackend>("null"); });
  // Both play to their end, one after the other, and the order wraps.
  ASSERT_TRUE(f.view.WaitFor([&] { return f.view.started.size() >= 3; }));
  EXPECT_EQ(std::vector<int32_t>(f.view.started.begin(), f.view.started.begin() + 3), (std::vector<int32_t>{0, 1, 0}));
  EXPECT_TRUE(f.view.errors.empty());
  EXPECT_FALSE(f.view.lyrics.empty());
  // Music off: the track stops within one poll.
  const auto off = std::chrono::steady_clock::now();
  f.options.bg_music = 0;
  ASSERT_TRUE(f.WaitEnded());
  // LastStopNs is measured against the steady clock's time since its epoch, so the player must
  // record it on that clock. The bound is 40 ms after bg_music was cleared.
  const auto stoppedAfter = std::chrono::nanoseconds(f.player->LastStopNs()) - off.time_since_epoch();
  EXPECT_LT(stoppedAfter, 25ms + 15ms) << "stopped after " << stoppedAfter.count() / 1e6 << " ms";

  // A file that is no music: the error box carries libmpv's code.
  PlayerFixture g;
  // The file holds text, not audio. Only the box's prefix is checked, since the code after it
  // comes from libmpv.
  g.Add("noise.mp3", "this is not music");
  g.Start([] { return std::make_unique<MpvMusicBackend>("null"); });
  ASSERT_TRUE(g.WaitEnded());
  ASSERT_EQ(g.view.errors.size(), 1u);
  EXPECT_EQ(g.view.errors[0].rfind(kMusicErrorText, 0), 0u);
}

// Output must start with "play 0", the path and a "lyric " line, and carry the GBK lyric as UTF-8.
// It must show "play 0" nowhere after the first byte. A missing track exits with status 1 and
// prints "error " with the error text.
TEST(MusicPlayer, ToolPlaysEachTrackOnceWithItsLyrics) {
  TempFolder folder;
  const auto wav = WriteTone(folder.path() / "tone.wav", 0.5);
  ASSERT_EQ(std::system(("lame --quiet '" + wav.string() + "' '" + (folder.path() / "tone.mp3").string() + "'").c_str()), 0);
  folder.Write("lyrics/tone.lrc", Utf8ToGbk("[00:00.10]你好 hello\r\n"));
  const testing::ToolRun run = testing::RunToolProgram(
      {"music", (folder.path() / "tone.mp3").string(), "--ao", "null", "--lrc-dir", (folder.path() / "lyrics").string()},
      folder);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("play 0 " + (folder.path() / "tone.mp3").string() + "\nlyric ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find(" 你好 hello\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("play 0", 1), std::string::npos) << "played twice: " << run.out;

  const testing::ToolRun missing = testing::RunToolProgram({"music", (folder.path() / "none.mp3").string(), "--ao", "null"}, folder);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find(std::string("error ") + kMusicErrorText), std::string::npos) << missing.out;
}

}  // namespace
}  // namespace duvelin
