// The settings window TForm_set, made once at start after the battle window and the content
// store; its controls are built when it is first shown or asked for (start-up only reads the
// file and settles the voice): the six pages of "系统设置" (shortcut keys, memory, download, local background pictures,
// music, options) and the speech group "语音 TTS 设置". Boxes marked "at once" change the options
// record as they are clicked; the rest are written by "保存设置" in the store's save order, and
// "关闭" leaves the file alone. It edits the picture and music lists, starts the background music
// (it owns the music controller) and chooses and tests the English voice. Every control carries
// the object name it is known by (Edit5, CheckBox14, TrackBar3, …). Other windows are reached
// through SettingsPeers; web pages go to the desktop's browser.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "music/music_backend.h"
#include "settings/media_lists.h"
#include "settings/settings_form.h"
#include "settings/settings_store.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace duvelin {

struct ShellServices;
class MusicController;
class SettingsPeers;
class ShortcutEdit;

inline constexpr char kSettingsCaption[] = "设置";
inline constexpr int kSettingsWidth = 632;
inline constexpr int kSettingsHeight = 545;
// The two command entries after the voices.
inline constexpr char kRefreshVoicesEntry[] = "刷新列表";
inline constexpr char kBetterVoicesEntry[] = "下载音质更好的TTS";
// The maker's pages the window opens in the desktop's browser.
inline constexpr char kSpeechHelpPage[] = "https://duvelin.invalid/help/speech.htm";
inline constexpr char kVoiceDownloadPage[] = "https://duvelin.invalid/download/voices.htm";
inline constexpr char kPictureExtensions[] = ".jpg,.gif,.bmp,.png";
inline constexpr char kMusicExtensions[] = ".mp3,.wma";

class TForm_set final : public QDialog {
 public:
  // `backend` makes the music player's audio library (libmpv on the default output when empty).
  TForm_set(ShellServices& services, SettingsPeers& peers, MusicBackendFactory backend = {},
            QWidget* parent = nullptr);
  ~TForm_set() override;  // music goes off: a running player ends

  // The creation steps: the settings file read for the controls, the voice check and the voice
  // chosen. A settings file that cannot be read is returned (the store has already shown its
  // error).
  Status OnCreate();
  // Builds the pages and fills them from the creation's file, once; showing the window and
  // SelectPage do it themselves.
  void EnsurePages();
  // Selects a page (0 shortcut keys … 5 options) before the window is shown; others do nothing.
  void SelectPage(int page);
  // Starts the music at start-up when the settings say it was on (and the list has tracks).
  void ResumeMusic();

  MusicController& Music() const { return *m_music; }
  // Whether the Ctrl key is held as a folder dialog returns (tests replace it).
  std::function<bool()> ctrlHeld;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPages();
  void FillFromCreationFile();
  // The voice list box, the voice creation chose, and the speech controls off without a voice.
  void ShowVoiceState();
  QWidget* BuildShortcutPage();
  QWidget* BuildMemoryPage();
  QWidget* BuildDownloadPage();
  QWidget* BuildPicturePage();
  QWidget* BuildMusicPage();
  QWidget* BuildOptionsPage();
  QGroupBox* BuildSpeechGroup();
  void ConnectControls();

  // Creation, showing and saving.
  void RefreshOnShow();
  SettingsFormValues FormValues() const;
  void Save();

  // Voices and speech (settings_window_speech.cpp).
  void FillVoiceList();
  void VoiceChosen(int index);
  void SpeechSliderMoved();
  void TestVoice();
  void StopSpeaking();
  void RealVoiceClicked(bool checked);
  void OnlineSoundClicked(bool checked);

  // Picture and music lists (settings_window_lists.cpp).
  void FillListBoxes();
  // What differs between the picture page and the music page (texts UTF-8).
  struct ListPage {
    MediaKind kind;
    QListWidget* box;
    const char* extensions;
    const char* folderTitle;
    const char* filesTitle;
    const char* filesFilter;
    const char* deleteQuestion;
    const char* clearQuestion;
  };
  ListPage PicturePage() const;
  ListPage MusicPage() const;
  MediaList& ListOf(const ListPage& page) const;
  void SaveList(const ListPage& page);
  void Added(const ListPage& page);
  void ImportFolder(const ListPage& page);
  void ImportFiles(const ListPage& page);
  void DeleteEntry(const ListPage& page);
  void ClearEntries(const ListPage& page);
  void TogglePictures();
  void ToggleMusic();
  void PlayChosenTrack();
  void ChooseLyricFolder();
  void ClearPictureCache();
  void ShowMusicButton();
  void ShowPictureButton();
  void OpenProgramFolder(const char* gbkFolder);
  bool CtrlHeld() const;

  ShellServices& m_services;
  SettingsPeers& m_peers;
  std::unique_ptr<MusicController> m_music;
  // The settings file as creation read it, until the pages are built.
  std::optional<SettingsFile> m_creationFile;
  // The playing entry and lyric slider the music last reported, for pages built later.
  int32_t m_playingEntry = -1;
  int32_t m_lyricSlider = 10;

  QTabWidget* m_pages = nullptr;
  std::array<ShortcutEdit*, 14> m_shortcutEdits{};  // in kShortcutSaveOrder
  // Memory and download.
  QCheckBox* m_ebbinghaus = nullptr;
  QCheckBox* m_searchEnable = nullptr;
  QLineEdit* m_searchKey = nullptr;
  QLineEdit* m_pictureHeight = nullptr;
  std::array<QRadioButton*, 3> m_placement{};
  // Pictures and music.
  QListWidget* m_pictureList = nullptr;
  QPushButton* m_pictureSwitch = nullptr;
  QPushButton* m_pictureDelete = nullptr;
  QCheckBox* m_pictureRandom = nullptr;
  QSlider* m_transparency = nullptr;
  QLabel* m_transparencyLabel = nullptr;
  QListWidget* m_musicList = nullptr;
  QPushButton* m_musicSwitch = nullptr;
  QPushButton* m_musicDelete = nullptr;
  QSlider* m_musicVolume = nullptr;
  QLabel* m_musicVolumeLabel = nullptr;
  QCheckBox* m_echo = nullptr;
  QCheckBox* m_musicRandom = nullptr;
  QSlider* m_lyricSync = nullptr;
  QCheckBox* m_noLyrics = nullptr;
  // Options.
  QLineEdit* m_delay = nullptr;
  QLineEdit* m_englishSize = nullptr;
  QLineEdit* m_chineseSize = nullptr;
  QComboBox* m_colouring = nullptr;
  QComboBox* m_repeat = nullptr;
  QComboBox* m_listening = nullptr;
  QRadioButton* m_fast = nullptr;
  QRadioButton* m_slow = nullptr;
  QCheckBox* m_popWords = nullptr;
  QCheckBox* m_typing = nullptr;
  QCheckBox* m_noImage = nullptr;
  QCheckBox* m_noTransitions = nullptr;
  QCheckBox* m_noFillIn = nullptr;
  QCheckBox* m_inOrder = nullptr;
  QCheckBox* m_doubleWidth = nullptr;
  QCheckBox* m_black = nullptr;
  QCheckBox* m_typingFlash = nullptr;
  QCheckBox* m_typingSpeak = nullptr;
  QCheckBox* m_desktopWord = nullptr;
  QLabel* m_readerFont = nullptr;
  // Speech.
  QComboBox* m_voices = nullptr;
  QSlider* m_rate = nullptr;
  QSlider* m_volume = nullptr;
  QLabel* m_rateNumber = nullptr;
  QLabel* m_volumeNumber = nullptr;
  QLineEdit* m_testText = nullptr;
  QPushButton* m_listen = nullptr;
  QPushButton* m_stop = nullptr;
  QCheckBox* m_realVoice = nullptr;
  QCheckBox* m_onlineSound = nullptr;
  QLabel* m_noVoice = nullptr;
  QLabel* m_poorVoice = nullptr;
  QLabel* m_getVoice = nullptr;

  bool m_widthChanged = false;
  std::string m_keywordOnEntry;  // GBK
  int m_previousVoice = 0;
  bool m_chineseVoice = false;
  bool m_speechDisabled = false;
};

}  // namespace duvelin
