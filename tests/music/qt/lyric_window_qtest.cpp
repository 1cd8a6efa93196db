// The lyric band: its place on the screen, a window that never takes a click or the focus, lines
// shown while a track plays and the band gone when music is switched off or lyrics are off.
#include <QApplication>
#include <QtTest>

#include <fstream>

#include "common/gbk_text.h"
#include "music/qt/lyric_window.h"
#include "music/qt/music_controller.h"
#include "support/fake_prompter.h"
#include "support/scripted_music_backend.h"

namespace duvelin {
class LyricWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void BandPlaceAndFlags() {
    QCOMPARE(LyricWindow::BandFor(QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 770)), QRect(40, 712, 1200, 55));
    QCOMPARE(LyricWindow::BandFor(QRect(0, 0, 1024, 768), QRect(0, 30, 1024, 738)), QRect(40, 710, 944, 55));
    LyricWindow band;
    const Qt::WindowFlags flags = band.windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowTransparentForInput);
    QVERIFY(flags & Qt::FramelessWindowHint);
    QVERIFY(flags & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(QFontMetrics(band.font()).height() <= 55);
  }

  void LinesWhileMusicPlays() {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::ofstream(folder / "song.mp3") << "60000";
    std::ofstream(folder / "song.lrc", std::ios::binary) << Utf8ToGbk("[00:00.05]第一行 first\r\n");
    MusicOptions options;
    options.bg_music = 1;
    MediaList list;
    list.Append((folder / "song.mp3").string());
    testing::FakePrompter prompter;
    MusicController music(options, list, ProgramFolder(folder), prompter,
                          [] { return std::make_unique<testing::ScriptedMusicBackend>(); });
    int started = -1;
    music.onTrackStarted = [&started](int32_t entry, int32_t) { started = entry; };
    music.StartPlayer();
    QTRY_COMPARE(started, 0);
    QTRY_COMPARE(music.Lyrics().Line(), QStringLiteral("第一行 first"));
    QVERIFY(music.Lyrics().isVisible());
    // Lyrics off hides the band, on again brings the line back.
    options.bg_lrc = 1;
    music.LyricsSwitched();
    QVERIFY(!music.Lyrics().isVisible());
    options.bg_lrc = 0;
    music.LyricsSwitched();
    QVERIFY(music.Lyrics().isVisible());
    // Music off: the run ends and the band goes.
    options.bg_music = 0;
    music.MusicSwitchedOff();
    QTRY_VERIFY(!music.Playing());
    QVERIFY(!music.Lyrics().isVisible());
    QVERIFY(prompter.shown.empty());
  }
};

}  // namespace duvelin

QTEST_MAIN(duvelin::LyricWindowTest)
#include "lyric_window_qtest.moc"
