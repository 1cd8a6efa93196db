// The settings window: creation from the settings file, saving (empty sizes, the delay's floor,
// the repeat gap, the review schedule's refresh, the width warning), the picture folder import
// with and without Ctrl, the music page driving a player (the list box follows the order, the
// lyric slider rewrites the entry and the file, a double click plays an entry, clearing stops
// the music and deletes the list), the voice list's refresh, and the shortcut fields.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include <chrono>
#include <fstream>
#include <thread>

#include "music/qt/music_controller.h"
#include "settings/media_lists.h"
#include "settings/qt/settings_peers.h"
#include "settings/qt/settings_window.h"
#include "settings/qt/shortcut_edit.h"
#include "shell/qt/shell_qtest_support.h"
#include "speech/fake_speech_engine.h"
#include "support/scripted_music_backend.h"

namespace duvelin::testing {
namespace {

class FakePeers final : public SettingsPeers {
 public:
  explicit FakePeers(MainThreadPost post) : voice(std::move(post), {{"English (America)", kEnglishLanguageCode},
                                                                     {"English (Britain)", kEnglishLanguageCode},
                                                                     {"Chinese (Mandarin)", kChineseLanguageCode}}) {}
  SpeechEngine* EnglishVoice() override { return &voice; }
  void PronounceTest(const std::string& text) override { tested.push_back(text); }
  void PreferRealVoice(bool preferred) override { realVoice = preferred; }
  void SetOnlineSound(bool on) override { online = on; }
  void DisableReadAloud(const std::string&) override { readAloudDisabled = true; }
  std::array<std::string, 14> CurrentShortcuts() override { return keys; }
  void TakeSavedSettings() override { ++taken; }
  void RefreshReviewSchedule() override { ++refreshed; }
  void ImportLibrary(QWidget*) override { ++imports; }
  int imports = 0;
  Status ClearReviewSchedule() override {
    ++cleared;
    return Status::Ok();
  }
  QFont ReaderFont() override { return font; }
  void SetReaderFont(const QFont& f) override { font = f; }

  FakeSpeechEngine voice;
  std::vector<std::string> tested;
  bool realVoice = false, online = false, readAloudDisabled = false;
  std::array<std::string, 14> keys{"1", "2", "3", "A", "D", "S", "W", "Q", "Del"};
  int taken = 0, refreshed = 0, cleared = 0;
  QFont font;
};

struct SettingsFixture {
  ProgramFolderFixture folder;
  bool copied = [this] {
    folder.CopyBundled("dat/set.txt");
    return true;
  }();
  ServiceFixture fixture{folder.Folder()};
  FakePeers peers{[this](MainThreadTask task) { fixture.scheduler.Post(std::move(task)); }};
  TForm_set window{fixture.services, peers, [] { return std::make_unique<ScriptedMusicBackend>(); }};

  SettingsFixture() {
    BackgroundMediaLists().pictures.Clear();
    BackgroundMediaLists().music.Clear();
  }
  ~SettingsFixture() { fixture.options.music.bg_music = 0; }
  template <typename T>
  T* Find(const char* name) {
    window.EnsurePages();
    return window.findChild<T*>(QString::fromLatin1(name));
  }
  std::string SetTxtValue(const std::string& key) {
    const std::string text = folder.Read("dat/set.txt");
    const size_t at = text.find("\r\n" + key + "=");
    if (at == std::string::npos) return "<missing>";
    const size_t start = at + 2 + key.size() + 1;
    return text.substr(start, text.find("\r\n", start) - start);
  }
  // Shows the window without a modal loop.
  void Show() {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }
  void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
  // A track file of the scripted library and its list entry.
  std::string Track(const std::string& name, int lengthMs) {
    folder.Write("tracks/" + name, std::to_string(lengthMs));
    return folder.Path("tracks/" + name).string();
  }
};

}  // namespace

class SettingsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void CreationSelectsTheOptionsPageAndReadsTheFile() {
    SettingsFixture f;
    QVERIFY(f.window.OnCreate());
    QCOMPARE(f.Find<QTabWidget>("PageControl1")->currentIndex(), 5);
    QCOMPARE(f.Find<QTabWidget>("PageControl1")->count(), 6);
    QCOMPARE(f.window.size(), QSize(kSettingsWidth, kSettingsHeight));
    QCOMPARE(f.Find<QLineEdit>("Edit2")->text(), QStringLiteral("3000"));
    // Three voices and the two command entries.
    QCOMPARE(f.Find<QComboBox>("ComboBox1")->count(), 5);
    QCOMPARE(f.Find<QComboBox>("ComboBox1")->itemText(3), QString::fromUtf8(kRefreshVoicesEntry));
    QVERIFY(!f.peers.readAloudDisabled);
    f.window.SelectPage(2);
    QCOMPARE(f.Find<QTabWidget>("PageControl1")->currentIndex(), 2);
  }

  void PagesAreBuiltOnFirstNeedWithTheCreationsValues() {
    SettingsFixture f;
    f.fixture.options.speech.game_tts_index = 1;
    QVERIFY(f.window.OnCreate());
    // Creation chose the voice and built no control.
    QCOMPARE(f.peers.voice.Voice(), std::optional<size_t>(1));
    QVERIFY(!f.window.findChild<QTabWidget*>(QStringLiteral("PageControl1")));
    // The file changed after creation: the pages show what creation read.
    f.folder.Write("dat/set.txt", "delay_show_word=4500\r\n");
    f.Show();
    QCOMPARE(f.window.findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("3000"));
    QCOMPARE(f.window.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentIndex(), 1);
    QCOMPARE(f.window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 5);
  }

  void SavingWritesTheKeysInTheirRules() {
    SettingsFixture f;
    QVERIFY(f.window.OnCreate());
    f.Show();
    f.Find<QLineEdit>("Edit3")->clear();
    f.Find<QLineEdit>("Edit2")->setText(QStringLiteral("2999"));
    f.Find<QComboBox>("ComboBox_cuo")->setCurrentIndex(1);  // 立即重复
    f.Find<QCheckBox>("CheckBox5")->setChecked(true);
    // The width box clicked twice ends unchanged but still warns.
    QTest::mouseClick(f.Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
    QTest::mouseClick(f.Find<QCheckBox>("CheckBox3"), Qt::LeftButton);
    f.Click("Button2");
    QCOMPARE(f.SetTxtValue("game_en_size"), std::string("21"));
    QCOMPARE(f.fixture.options.display.game_en_size, 21);
    QCOMPARE(f.SetTxtValue("delay_show_word"), std::string("3000"));
    QCOMPARE(f.SetTxtValue("game_rep"), std::string("1"));
    QCOMPARE(f.fixture.options.quiz.game_rep, 0);
    QCOMPARE(f.SetTxtValue("game_abhs"), std::string("1"));
    QCOMPARE(f.peers.refreshed, 1);
    QCOMPARE(f.peers.taken, 1);
    QVERIFY(!f.fixture.prompter.shown.empty());
    QCOMPARE(f.fixture.prompter.shown.back().text, std::string("您修改了单词显示的宽度，该设置将在游戏重新启动后生效。"));
    QCOMPARE(f.Find<QCheckBox>("CheckBox3")->text(), QStringLiteral("单词栏双倍(重启后声效)"));
    QVERIFY(!f.window.isVisible());
    // The shortcut fields went back as the battle window had them; an empty one lost its line.
    QCOMPARE(f.SetTxtValue("game_del"), std::string("Del"));
    QCOMPARE(f.SetTxtValue("game_key1"), std::string("<missing>"));

    // "错词不重复" gives no repeat; a second save without width clicks does not warn.
    f.Show();
    f.Find<QComboBox>("ComboBox_cuo")->setCurrentIndex(0);
    const size_t boxes = f.fixture.prompter.shown.size();
    f.Click("Button2");
    QCOMPARE(f.fixture.options.quiz.game_rep, -1);
    QCOMPARE(f.fixture.prompter.shown.size(), boxes);
  }

  // A learner who slowed the voice down: opening the window, closing it and saving leave the
  // voice's rate and volume as they were (the first opening once set the volume to 0).
  void OpeningAndSavingKeepTheVoicesRateAndVolume() {
    SettingsFixture f;
    QVERIFY(f.window.OnCreate());
    f.peers.voice.SetRate(-4);
    f.peers.voice.SetVolume(80);
    f.Show();
    QCOMPARE(f.peers.voice.Rate(), -4);
    QCOMPARE(f.peers.voice.Volume(), 80);
    f.Click("Button3");  // 关闭
    QCOMPARE(f.peers.voice.Volume(), 80);
    f.Show();
    f.Click("Button2");  // 保存设置
    QCOMPARE(f.peers.voice.Rate(), -4);
    QCOMPARE(f.peers.voice.Volume(), 80);
    QCOMPARE(f.SetTxtValue("game_tts_rate"), std::string("-4"));
    QCOMPARE(f.SetTxtValue("game_tts_vol"), std::string("80"));
  }

  void PictureFolderImportWithAndWithoutCtrl() {
    for (bool ctrl : {false, true}) {
      SettingsFixture f;
      QVERIFY(f.window.OnCreate());
      f.Show();
      for (const char* file : {"pics/a.jpg", "pics/B.PNG", "pics/c.jp", "pics/notes.txt", "pics/deeper/d.GIF"})
        f.folder.Write(file, "x");
      f.window.ctrlHeld = [ctrl] { return ctrl; };
      f.fixture.prompter.lines.push_back(f.folder.Path("pics").string());
      f.Click("Button8");
      auto* list = f.Find<QListWidget>("ListBox1");
      QStringList names;
      for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
      const QStringList expected = ctrl ? QStringList{"B.PNG", "a.jpg", "d.GIF"} : QStringList{"B.PNG", "a.jpg"};
      QCOMPARE(names, expected);
      QVERIFY(f.folder.Read("save/bg_img.txt").find("a.jpg") != std::string::npos);
      QCOMPARE(f.fixture.options.pictures.bg_img, uint8_t{1});
      QCOMPARE(f.Find<QPushButton>("Button16")->text(), QStringLiteral("关闭背景"));
    }
  }

  void MusicPageDrivesThePlayer() {
    SettingsFixture f;
    QVERIFY(f.window.OnCreate());
    f.Show();
    MediaList& music = BackgroundMediaLists().music;
    // Switching on with an empty list only tells the user.
    f.Click("Button17");
    QCOMPARE(f.fixture.prompter.shown.back().text, std::string("请先导入音乐，支持mp3和wma。"));
    QCOMPARE(f.fixture.options.music.bg_music.load(), uint8_t{0});

    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) music.Append(f.Track(name, 150));
    f.window.hide();
    f.Show();
    auto* list = f.Find<QListWidget>("ListBox2");
    QCOMPARE(list->count(), 3);
    std::vector<int> rows;
    QObject::connect(list, &QListWidget::currentRowChanged, [&rows](int row) { rows.push_back(row); });
    f.Click("Button17");
    QCOMPARE(f.Find<QPushButton>("Button17")->text(), QStringLiteral("关闭音乐"));
    QTRY_VERIFY_WITH_TIMEOUT(rows.size() >= 4, 5000);
    QCOMPARE(std::vector<int>(rows.begin(), rows.begin() + 4), (std::vector<int>{0, 1, 2, 0}));

    // The lyric slider moved to 13 rewrites the playing entry; leaving it writes the list file.
    music.Clear();
    music.Append(f.Track("long.mp3", 60000));
    f.fixture.options.music.bg_music_index = 0;
    f.window.Music().StartPlayer();
    QTRY_VERIFY_WITH_TIMEOUT(f.window.Music().LastRun()->PlayingEntry() == 0, 3000);
    auto* slider = f.Find<QSlider>("TrackBar3");
    slider->setValue(13);
    QTRY_COMPARE_WITH_TIMEOUT(*music.At(0), "[3000]" + f.folder.Path("tracks/long.mp3").string(), 3000);
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(slider, &leave);
    QTRY_VERIFY(f.folder.Read("save/bg_music.txt").rfind("[3000]", 0) == 0);

    // A double-clicked entry plays at once.
    music.Append(f.Track("second.mp3", 60000));
    f.window.hide();
    f.Show();
    f.window.SelectPage(4);
    list->setCurrentRow(1);
    emit list->itemDoubleClicked(list->item(1));
    QTRY_COMPARE_WITH_TIMEOUT(f.window.Music().LastRun()->PlayingEntry(), 1, 3000);

    // Clearing the list while music plays stops it and deletes the list file.
    f.Click("Button11");
    QCOMPARE(f.fixture.options.music.bg_music.load(), uint8_t{0});
    QTRY_VERIFY_WITH_TIMEOUT(!f.window.Music().Playing(), 1000);
    QVERIFY(!std::filesystem::exists(f.folder.Path("save/bg_music.txt")));
    QCOMPARE(list->count(), 0);
  }

  void RefreshingTheVoiceListKeepsTheVoice() {
    SettingsFixture f;
    QVERIFY(f.window.OnCreate());
    f.Show();
    auto* voices = f.Find<QComboBox>("ComboBox1");
    voices->setCurrentIndex(1);
    emit voices->activated(1);
    QCOMPARE(f.peers.voice.Voice(), std::optional<size_t>(1));
    voices->setCurrentIndex(3);
    emit voices->activated(3);  // 刷新列表
    QCOMPARE(voices->currentIndex(), 1);
    QCOMPARE(voices->count(), 5);
    QCOMPARE(f.fixture.prompter.shown.back().caption, std::string("提示"));
    voices->setCurrentIndex(4);
    emit voices->activated(4);  // 下载音质更好的TTS
    QCOMPARE(voices->currentIndex(), 1);
    QCOMPARE(f.fixture.opened.back().toString(), QString::fromLatin1(kVoiceDownloadPage));
  }

  void ShortcutFieldsShowTheKeyAlone() {
    SettingsFixture f;
    QVERIFY(f.window.OnCreate());
    f.Show();
    f.window.SelectPage(0);
    auto* field = f.Find<ShortcutEdit>("Edit14");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("F"));
    QTest::keyClick(field, Qt::Key_F5);
    QCOMPARE(field->text(), QStringLiteral("F5"));
    QTest::keyClick(field, Qt::Key_Control);
    QCOMPARE(field->text(), QStringLiteral("F5"));
    QTest::keyClicks(field, QStringLiteral("xy"));
    QCOMPARE(field->text(), QStringLiteral("Y"));
  }

  // The speech page's "导入词库…" hands the import to the battle window, over the settings window.
  void ImportLibraryGoesToTheBattleWindow() {
    SettingsFixture f;
    QVERIFY(f.window.OnCreate());
    f.Show();
    QPushButton* import = f.Find<QPushButton>("ImportLibrary");
    QCOMPARE(import->text(), QString::fromUtf8("导入词库…"));
    for (QTabWidget* tabs : f.window.findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(import)) tabs->setCurrentIndex(i);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    if (qEnvironmentVariableIsSet("DUVELIN_SCREENSHOTS"))
      f.window.grab().save(qEnvironmentVariable("DUVELIN_SCREENSHOTS") + QStringLiteral("/settings_speech.png"));
    QVERIFY(import->isVisible());
    QTest::mouseClick(import, Qt::LeftButton);
    QCOMPARE(f.peers.imports, 1);
  }

  void NoVoiceDisablesTheSpeechControls() {
    SettingsFixture f;
    f.peers.voice = FakeSpeechEngine([](MainThreadTask) {}, {});
    QVERIFY(f.window.OnCreate());
    QVERIFY(f.peers.readAloudDisabled);
    QVERIFY(!f.Find<QPushButton>("Button1")->isEnabled());
    QVERIFY(!f.Find<QLabel>("Label8")->isHidden());
    QCOMPARE(f.fixture.opened.back().toString(), QString::fromLatin1(kSpeechHelpPage));
  }
};

}  // namespace duvelin::testing

DUVELIN_QTEST_MAIN(duvelin::testing::SettingsWindowTest)
#include "settings_window_qtest.moc"
