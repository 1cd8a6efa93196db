/*
 * Builds and runs the settings dialog: six tabbed pages and a speech group. Many controls write
 * the shared options record the moment they change, while the rest are gathered by FormValues and
 * written to the settings file by Save. The pages are built lazily on first show or page
 * selection. OnCreate reads the settings file and chooses the voice; its file values reach the
 * controls once the pages exist. Playback belongs to a MusicController made in the constructor,
 * whose callbacks keep the music list and lyric slider in step. The other windows are reached only
 * through SettingsPeers, and a few fields are handled by focus and click events in eventFilter.
 */
#include "settings/qt/settings_window.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabWidget>

#include "common/qt/font_substitutions.h"
#include "common/qt/qt_text.h"
#include "common/qt/shell_services.h"
#include "music/mpv_music_backend.h"
#include "music/qt/music_controller.h"
#include "reader/speech/speech_engine.h"
#include "settings/media_lists.h"
#include "settings/qt/font_conversion.h"
#include "settings/qt/settings_peers.h"
#include "settings/qt/shortcut_edit.h"

namespace duvelin {
namespace {

// The fourteen shortcut fields: object name and label, in the order of kShortcutSaveOrder.
struct ShortcutField {
  const char* name;
  const char* label;
};
// Indices 9 to 13 are the five custom keys; BuildShortcutPage gives exactly those the
// spell-or-item tooltip by testing i >= 9.
constexpr ShortcutField kShortcutFields[14] = {
    {"Edit5", "选择第一个单词"}, {"Edit6", "选择第二个单词"}, {"Edit7", "选择第三个单词"}, {"Edit8", "攻击"},
    {"Edit9", "防护"},           {"Edit10", "使用法术"},      {"Edit11", "使用物品"},      {"Edit12", "逃走"},
    {"Edit13", "删除单词"},      {"Edit14", "自定快捷键1"},   {"Edit15", "自定快捷键2"},   {"Edit16", "自定快捷键3"},
    {"Edit17", "自定快捷键4"},   {"Edit18", "自定快捷键5"}};
// Where each field stands on the page (row, column pair), so that the word keys, the battle keys
// and the custom keys each keep together.
constexpr int kShortcutPlace[14][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                                       {4, 1}, {3, 0}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};

QCheckBox* Box(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr) {
  auto* box = new QCheckBox(FromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  if (hint) box->setToolTip(FromUtf8(hint));
  return box;
}

// With auto-default off, a focused button does not become the dialog's default, so Enter in a
// field does not click it.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr) {
  auto* button = new QPushButton(FromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  if (hint) button->setToolTip(FromUtf8(hint));
  return button;
}

QLabel* Label(QWidget* parent, const char* caption, const char* name = nullptr) {
  auto* label = new QLabel(FromUtf8(caption), parent);
  if (name) label->setObjectName(QString::fromLatin1(name));
  return label;
}

// A page step of 1 makes a click on the groove move the slider by a single unit.
QSlider* Slider(QWidget* parent, const char* name, int low, int high) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setRange(low, high);
  slider->setPageStep(1);
  return slider;
}

// `entries` is any range whose elements convert to std::string_view; each becomes one item, in
// order.
QComboBox* List(QWidget* parent, const char* name, const char* hint, const auto& entries) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setToolTip(FromUtf8(hint));
  for (std::string_view entry : entries) combo->addItem(FromUtf8(entry));
  return combo;
}

// An index outside the list, such as -1 or 7 for a five-entry box, falls back to the first entry.
void SelectIndex(QComboBox* combo, int index) { combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0); }

}  // namespace

// Only the music controller is made here; the pages wait for EnsurePages. An empty backend factory
// is replaced by one that makes the mpv backend.
TForm_set::TForm_set(ShellServices& services, SettingsPeers& peers, MusicBackendFactory backend, QWidget* parent)
    : QDialog(parent), m_services(services), m_peers(peers) {
  setObjectName(QStringLiteral("TForm_set"));
  setWindowTitle(FromUtf8(kSettingsCaption));
  setFont(WindowFont());
  setFixedSize(kSettingsWidth, kSettingsHeight);
  if (!backend) backend = [] { return std::make_unique<MpvMusicBackend>(); };
  m_music = std::make_unique<MusicController>(services.options.music, BackgroundMediaLists().music, services.folder,
                                              services.prompter, std::move(backend));
  // Track changes can arrive before the pages exist, so the entry and slider value are kept first;
  // EnsurePages applies them when it builds the pages.
  m_music->onTrackStarted = [this](int32_t entry, int32_t slider) {
    m_playingEntry = entry;
    m_lyricSlider = slider;
    if (!m_pages) return;
    if (entry >= 0 && entry < m_musicList->count()) m_musicList->setCurrentRow(entry);
    // Blocked so that a value coming from the player is not posted back to it as a
    // MUSIC_LYRIC_OFFSET message.
    const QSignalBlocker quiet(m_lyricSync);
    m_lyricSync->setValue(slider);
  };
  m_music->onPlayerEnded = [this] {
    if (m_pages) ShowMusicButton();
  };
}

// The order matters: widgets are built, then connected, then filled. Because connecting comes
// before filling, each box that the settings file turns on also runs its toggled handler and
// writes its flag into the options record. The kept track and lyric value are applied last.
void TForm_set::EnsurePages() {
  if (m_pages) return;
  BuildPages();
  ConnectControls();
  FillFromCreationFile();
  ShowVoiceState();
  if (m_playingEntry >= 0 && m_playingEntry < m_musicList->count()) m_musicList->setCurrentRow(m_playingEntry);
  const QSignalBlocker quiet(m_lyricSync);
  m_lyricSync->setValue(m_lyricSlider);
}

// bg_music is cleared before the controller is destroyed; the record's comment ties that flag to
// keeping the player running.
TForm_set::~TForm_set() {
  m_services.options.music.bg_music = 0;
  m_music.reset();
}

// The tab order fixes the indices SelectPage takes: 0 shortcuts through 5 options. Close rejects
// the dialog, so nothing is written to the settings file.
void TForm_set::BuildPages() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 6, 8, 8);
  outer->setSpacing(6);
  auto* system = new QGroupBox(FromUtf8("系统设置"), this);
  system->setObjectName(QStringLiteral("GroupBox1"));
  auto* systemLayout = new QVBoxLayout(system);
  systemLayout->setContentsMargins(6, 4, 6, 6);
  m_pages = new QTabWidget(system);
  m_pages->setObjectName(QStringLiteral("PageControl1"));
  m_pages->addTab(BuildShortcutPage(), FromUtf8("快捷键"));
  m_pages->addTab(BuildMemoryPage(), FromUtf8("记忆"));
  m_pages->addTab(BuildDownloadPage(), FromUtf8("下载"));
  m_pages->addTab(BuildPicturePage(), FromUtf8("本机背景图"));
  m_pages->addTab(BuildMusicPage(), FromUtf8("音乐"));
  m_pages->addTab(BuildOptionsPage(), FromUtf8("选项"));
  m_pages->setCurrentIndex(5);
  systemLayout->addWidget(m_pages);
  outer->addWidget(system, 1);
  outer->addWidget(BuildSpeechGroup());
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* save = Button(this, "Button2", "保存设置");
  QPushButton* close = Button(this, "Button3", "关闭");
  buttons->addWidget(save);
  buttons->addWidget(close);
  outer->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, &TForm_set::Save);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Each place pair becomes two grid columns, label then field. For example, entry 3 (attack) at {0,
// 1} puts its label in column 2 and its field in column 3. The stretches in row 5 and column 6
// push everything to the top left.
QWidget* TForm_set::BuildShortcutPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(4);
  for (size_t i = 0; i < 14; ++i) {
    auto* edit = new ShortcutEdit(page);
    edit->setObjectName(QString::fromLatin1(kShortcutFields[i].name));
    edit->setFixedWidth(80);
    if (i >= 9) edit->setToolTip(FromUtf8("法术或物品快捷键"));
    m_shortcutEdits[i] = edit;
    QLabel* label = Label(page, kShortcutFields[i].label);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (i >= 9) label->setToolTip(FromUtf8("法术或物品快捷键"));
    const int row = kShortcutPlace[i][0];
    const int column = kShortcutPlace[i][1] * 2;
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
  }
  grid->setRowStretch(5, 1);
  grid->setColumnStretch(6, 1);
  return page;
}

// The review schedule is cleared only on a Yes answer; a failure is shown as an error and the
// box's state is left alone.
QWidget* TForm_set::BuildMemoryPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  m_ebbinghaus = Box(page, "CheckBox5", "启用智能艾宾浩斯", "智能调整的根据艾宾浩斯遗忘曲线来学习以达到最佳单词记忆效果");
  QFont bold = m_ebbinghaus->font();
  bold.setBold(true);
  m_ebbinghaus->setFont(bold);
  m_ebbinghaus->setChecked(true);
  layout->addWidget(m_ebbinghaus);
  QPushButton* clear = Button(page, "Button5", "清空艾宾浩斯表",
                              "如果总是少量单词重复出现，可以试试把艾宾浩斯记忆表清空，重新开始学习进度。");
  auto* row = new QHBoxLayout;
  row->addWidget(clear);
  row->addStretch(1);
  layout->addLayout(row);
  layout->addStretch(1);
  connect(clear, &QPushButton::clicked, this, [this] {
    if (m_services.prompter.ShowMessage("是否清空学习进度？", "确认", Prompter::Buttons::YesNo,
                                        Prompter::Icon::Question) != Prompter::Answer::Yes)
      return;
    if (Status cleared = m_peers.ClearReviewSchedule(); !cleared) m_services.prompter.ShowError(cleared.message(), "错误");
  });
  return page;
}

// The key and height fields are filtered, so their values reach the record when focus leaves them,
// not on each keystroke.
QWidget* TForm_set::BuildDownloadPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->setVerticalSpacing(6);
  m_searchEnable = Box(page, "CheckBox_sch", "启用搜索引擎获取背景图片",
                       "该功能会自动从yahoo搜索引擎下载指定关键字的图片来做游戏背景");
  grid->addWidget(m_searchEnable, 0, 0, 1, 2);
  grid->addWidget(Label(page, "背景图搜索关键字："), 1, 0);
  m_searchKey = new QLineEdit(page);
  m_searchKey->setObjectName(QStringLiteral("Edit_sch_key"));
  m_searchKey->setToolTip(FromUtf8("您可以修改关键字来选择显示自己喜欢的图片"));
  m_searchKey->installEventFilter(this);
  grid->addWidget(m_searchKey, 1, 1);
  auto* placement = new QGroupBox(FromUtf8("背景图使用方式"), page);
  auto* placementLayout = new QHBoxLayout(placement);
  const char* captions[3] = {"显示在页首", "显示在页脚", "使用“本机背景图”设置"};
  for (int i = 0; i < 3; ++i) {
    // Named RadioButton3 to RadioButton5, because RadioButton1 and RadioButton2 are the
    // animation-speed buttons of the options page.
    m_placement[static_cast<size_t>(i)] = new QRadioButton(FromUtf8(captions[i]), placement);
    m_placement[static_cast<size_t>(i)]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 3));
    placementLayout->addWidget(m_placement[static_cast<size_t>(i)]);
  }
  grid->addWidget(placement, 2, 0, 1, 2);
  grid->addWidget(Label(page, "显示的图片高度，0表示自动："), 3, 0);
  m_pictureHeight = new QLineEdit(page);
  m_pictureHeight->setObjectName(QStringLiteral("Edit19"));
  m_pictureHeight->setToolTip(FromUtf8("单位，像素。为零表示自动。注：使用本机背景图设置时该值无效。"));
  m_pictureHeight->setMaximumWidth(80);
  m_pictureHeight->installEventFilter(this);
  grid->addWidget(m_pictureHeight, 3, 1, Qt::AlignLeft);
  auto* buttons = new QHBoxLayout;
  QPushButton* view = Button(page, "Button20", "查看图片缓存", "长期游戏后，可能会有太多的图片占用磁盘，点此查看");
  QPushButton* clear = Button(page, "Button21", "清空图片缓存");
  buttons->addWidget(view);
  buttons->addWidget(clear);
  buttons->addStretch(1);
  grid->addLayout(buttons, 4, 0, 1, 2);
  grid->setRowStretch(5, 1);
  grid->setColumnStretch(1, 1);
  connect(view, &QPushButton::clicked, this, [this] { OpenProgramFolder("down_img"); });
  connect(clear, &QPushButton::clicked, this, &TForm_set::ClearPictureCache);
  return page;
}

// The delete button starts disabled; ConnectControls enables it only while a row is selected.
QWidget* TForm_set::BuildPicturePage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(Label(page, "背景图列表："));
  m_pictureList = new QListWidget(page);
  m_pictureList->setObjectName(QStringLiteral("ListBox1"));
  listColumn->addWidget(m_pictureList, 1);
  grid->addLayout(listColumn, 0, 0);
  m_pictureSwitch = Button(page, "Button16", "停止");
  QPushButton* folder = Button(page, "Button8", "导入文件夹");
  QPushButton* pictures = Button(page, "Button13", "导入图片");
  m_pictureDelete = Button(page, "Button15", "删除");
  m_pictureDelete->setEnabled(false);
  QPushButton* clear = Button(page, "Button9", "清空");
  auto* buttonColumn = new QVBoxLayout;
  for (QPushButton* button : {m_pictureSwitch, folder, pictures, m_pictureDelete, clear}) buttonColumn->addWidget(button);
  buttonColumn->addStretch(1);
  grid->addLayout(buttonColumn, 0, 1);
  auto* options = new QHBoxLayout;
  m_pictureRandom = Box(page, "CheckBox11", "图片随机显示");
  options->addWidget(m_pictureRandom);
  m_transparencyLabel = Label(page, "背景透明度", "Label_tm");
  m_transparencyLabel->setMinimumWidth(90);
  options->addSpacing(12);
  options->addWidget(m_transparencyLabel);
  m_transparency = Slider(page, "TrackBar1", 0, 100);
  options->addWidget(m_transparency, 1);
  grid->addLayout(options, 1, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(0, 1);
  connect(m_pictureSwitch, &QPushButton::clicked, this, &TForm_set::TogglePictures);
  connect(folder, &QPushButton::clicked, this, [this] { ImportFolder(PicturePage()); });
  connect(pictures, &QPushButton::clicked, this, [this] { ImportFiles(PicturePage()); });
  connect(m_pictureDelete, &QPushButton::clicked, this, [this] { DeleteEntry(PicturePage()); });
  connect(clear, &QPushButton::clicked, this, [this] { ClearEntries(PicturePage()); });
  return page;
}

// The list spans the six rows taken by the six buttons in column 1; the volume, lyric and flag
// controls sit in column 2.
QWidget* TForm_set::BuildMusicPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  m_musicList = new QListWidget(page);
  m_musicList->setObjectName(QStringLiteral("ListBox2"));
  grid->addWidget(m_musicList, 0, 0, 6, 1);
  m_musicSwitch = Button(page, "Button17", "停止");
  QPushButton* folder = Button(page, "Button10", "导入文件夹");
  QPushButton* add = Button(page, "Button12", "添加音乐");
  QPushButton* next = Button(page, "Button18", "跳到下一首");
  m_musicDelete = Button(page, "Button14", "删除");
  m_musicDelete->setEnabled(false);
  QPushButton* clear = Button(page, "Button11", "清空");
  int row = 0;
  for (QPushButton* button : {m_musicSwitch, folder, add, next, m_musicDelete, clear}) grid->addWidget(button, row++, 1);
  auto* right = new QGridLayout;
  right->setVerticalSpacing(4);
  m_musicVolumeLabel = Label(page, "音量：", "Label_yl");
  m_musicVolumeLabel->setMinimumWidth(70);
  right->addWidget(m_musicVolumeLabel, 0, 0);
  m_musicVolume = Slider(page, "TrackBar2", 0, 100);
  right->addWidget(m_musicVolume, 0, 1);
  right->addWidget(Label(page, "歌词同步："), 1, 0);
  // The slider starts at its centre value until the player reports a track.
  m_lyricSync = Slider(page, "TrackBar3", 0, kLyricSliderMaximum);
  m_lyricSync->setValue(kLyricSliderCentre);
  m_lyricSync->setTickPosition(QSlider::TicksBelow);
  m_lyricSync->setTickInterval(10);
  // When this slider loses focus, eventFilter saves the whole music list with whatever its entries
  // hold at that moment.
  m_lyricSync->installEventFilter(this);
  right->addWidget(m_lyricSync, 1, 1);
  m_echo = Box(page, "CheckBox10", "回音", "产生类似山谷的回音效果");
  m_musicRandom = Box(page, "CheckBox12", "音乐随机播放");
  m_noLyrics = Box(page, "CheckBox8", "禁止显示歌词", "如需显示歌词，必须在同文件夹下保存有同名的LRC歌词文件");
  right->addWidget(m_echo, 2, 0);
  right->addWidget(m_musicRandom, 2, 1);
  right->addWidget(m_noLyrics, 3, 0, 1, 2);
  QPushButton* lyricFolder = Button(page, "Button19", "歌词目录", "如果您的lrc歌词保存到单独的目录内，请在这里设定");
  right->addWidget(lyricFolder, 4, 0, 1, 2, Qt::AlignLeft);
  right->setRowStretch(5, 1);
  grid->addLayout(right, 0, 2, 6, 1);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(2, 2);
  connect(m_musicSwitch, &QPushButton::clicked, this, &TForm_set::ToggleMusic);
  connect(folder, &QPushButton::clicked, this, [this] { ImportFolder(MusicPage()); });
  connect(add, &QPushButton::clicked, this, [this] { ImportFiles(MusicPage()); });
  // Skipping ahead is posted only while the player runs; a click with no player does nothing.
  connect(next, &QPushButton::clicked, this, [this] {
    if (m_music->Started()) m_music->Post(MUSIC_NEXT, kMusicCheckValue);
  });
  connect(m_musicDelete, &QPushButton::clicked, this, [this] { DeleteEntry(MusicPage()); });
  connect(clear, &QPushButton::clicked, this, [this] { ClearEntries(MusicPage()); });
  connect(m_musicList, &QListWidget::itemDoubleClicked, this, &TForm_set::PlayChosenTrack);
  connect(lyricFolder, &QPushButton::clicked, this, &TForm_set::ChooseLyricFolder);
  return page;
}

QWidget* TForm_set::BuildOptionsPage() {
  auto* page = new QWidget;
  auto* columns = new QHBoxLayout(page);
  columns->setSpacing(10);
  auto* left = new QGridLayout;
  left->setVerticalSpacing(3);
  // One validator is shared by the three number fields. It accepts only the digits 0 to 9 across
  // the whole text, so a minus sign cannot be typed, while empty text is still allowed.
  auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), page);
  auto field = [&](const char* name, const char* label, int row) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValidator(digits);
    edit->setMaximumWidth(64);
    edit->setMinimumWidth(64);
    left->addWidget(Label(page, label), row, 0);
    left->addWidget(edit, row, 1);
    return edit;
  };
  m_delay = field("Edit2", "单词延迟显示(毫秒):", 0);
  // Preset to the minimum word delay; FillFromCreationFile replaces it with the stored value when
  // one is read.
  m_delay->setText(QStringLiteral("3000"));
  m_englishSize = field("Edit3", "英文(单词)文字大小：", 1);
  m_chineseSize = field("Edit4", "中文(解释)文字大小：", 2);
  m_colouring = List(page, "ComboBox_fen", "单词按词根，词缀分色显示", kColouringEntries);
  m_repeat = List(page, "ComboBox_cuo", "出现错误单词时，是否再次重现该单词", kRepeatEntries);
  m_listening = List(page, "ComboBox_ting", "不显示单词，以听力为主", kListeningEntries);
  const std::pair<const char*, QComboBox*> lists[3] = {
      {"单词分色：", m_colouring}, {"错词重复：", m_repeat}, {"听力测试：", m_listening}};
  for (int i = 0; i < 3; ++i) {
    lists[i].second->setMaximumWidth(128);
    left->addWidget(Label(page, lists[i].first), 3 + i, 0);
    left->addWidget(lists[i].second, 3 + i, 1);
  }
  auto* speed = new QGroupBox(FromUtf8("过场动画显示速度"), page);
  auto* speedLayout = new QHBoxLayout(speed);
  speedLayout->setContentsMargins(6, 2, 6, 2);
  m_fast = new QRadioButton(FromUtf8("高速"), speed);
  m_fast->setObjectName(QStringLiteral("RadioButton1"));
  m_slow = new QRadioButton(FromUtf8("低速"), speed);
  m_slow->setObjectName(QStringLiteral("RadioButton2"));
  speedLayout->addWidget(m_fast);
  speedLayout->addWidget(m_slow);
  left->addWidget(speed, 6, 0, 1, 2);
  left->setRowStretch(7, 1);
  columns->addLayout(left);

  auto* boxes = new QGridLayout;
  boxes->setVerticalSpacing(3);
  m_popWords = Box(page, "CheckBox9", "弹出式单词窗", "在迷宫内使用弹出式样的背单词窗口");
  m_typing = Box(page, "CheckBox14", "启用单词拼写练习", "此项不打勾，那么全部显示为选择题样子的");
  m_noImage = Box(page, "CheckBox6", "禁止下载图片", "此项打钩，将不会从服务器下载场景图片");
  m_noTransitions = Box(page, "CheckBox7", "禁止转场效果", "禁止场景页面切换时的过场效果");
  m_noFillIn = Box(page, "CheckBox13", "禁止出现字母填空题", "此项打钩，将不会出现填空内容的选择题");
  m_inOrder = Box(page, "CheckBox4", "顺序背诵", "不勾选此栏，系统将会随机挑选单词");
  m_doubleWidth = Box(page, "CheckBox3", "单词栏双倍宽度", "勾选此栏，使单词显示位置加宽一倍");
  m_black = Box(page, "CheckBox2", "启用黑色背景", "纯黑山的战斗和背单词背景，是否使用看个人喜好。");
  m_typingFlash = Box(page, "CheckBox15", "启用单词闪烁", "在输入单词时，单词和解释之间交替出现");
  m_typingSpeak = Box(page, "CheckBox16", "启用输入时字母发音", "每输入一个字母就会念出来");
  m_desktopWord = Box(page, "CheckBox17", "游戏最小化时桌面背单词", "最小化游戏窗口时，在桌面显示一个背单词小窗口");
  // Two columns: the question and page options, then typing and the rest; the longest caption
  // takes a row of its own.
  QCheckBox* first[] = {m_popWords, m_noImage, m_noTransitions, m_noFillIn, m_inOrder, m_doubleWidth, m_black};
  for (int i = 0; i < 7; ++i) boxes->addWidget(first[i], i, 0);
  QCheckBox* second[] = {m_typing, m_typingFlash, m_typingSpeak};
  for (int i = 0; i < 3; ++i) boxes->addWidget(second[i], i, 1);
  boxes->addWidget(m_desktopWord, 7, 0, 1, 2);
  // Shows sample text in the reader font; a click opens the font dialog through eventFilter. It
  // sits in column 1 over rows 4 to 6, under the typing boxes.
  m_readerFont = Label(page, "阅读器字体 abc ABC", "Label34");
  m_readerFont->setCursor(Qt::PointingHandCursor);
  m_readerFont->setToolTip(FromUtf8("点此选择阅读器字体"));
  m_readerFont->installEventFilter(this);
  boxes->addWidget(m_readerFont, 4, 1, 3, 1, Qt::AlignLeft | Qt::AlignVCenter);
  boxes->setRowStretch(8, 1);
  columns->addLayout(boxes, 1);
  return page;
}

QGroupBox* TForm_set::BuildSpeechGroup() {
  auto* group = new QGroupBox(FromUtf8("语音 TTS 设置"), this);
  group->setObjectName(QStringLiteral("GroupBox2"));
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(8, 4, 8, 6);
  grid->setVerticalSpacing(4);
  grid->addWidget(Label(group, "发音引擎选择："), 0, 0);
  m_voices = new QComboBox(group);
  m_voices->setObjectName(QStringLiteral("ComboBox1"));
  m_voices->setToolTip(FromUtf8("选择一个TTS单词发音合成引擎"));
  m_voices->setMaxVisibleItems(20);
  grid->addWidget(m_voices, 0, 1, 1, 3);
  auto* properties = new QGroupBox(FromUtf8("属性"), group);
  auto* props = new QGridLayout(properties);
  props->setContentsMargins(6, 2, 6, 2);
  props->setVerticalSpacing(0);
  m_rate = Slider(properties, "tbRate", kMinimumSpeechRate, kMaximumSpeechRate);
  m_volume = Slider(properties, "tbVolume", 0, kMaximumSpeechVolume);
  m_rateNumber = Label(properties, "0", "Label_rate");
  m_volumeNumber = Label(properties, "0", "Label_vol");
  for (QLabel* number : {m_rateNumber, m_volumeNumber}) number->setMinimumWidth(24);
  props->addWidget(Label(properties, "语速："), 0, 0);
  props->addWidget(Label(properties, "-10"), 0, 1);
  props->addWidget(m_rate, 0, 2);
  props->addWidget(Label(properties, "10"), 0, 3);
  props->addWidget(m_rateNumber, 0, 4);
  props->addWidget(Label(properties, "音量："), 1, 0);
  props->addWidget(Label(properties, "0"), 1, 1);
  props->addWidget(m_volume, 1, 2);
  props->addWidget(Label(properties, "100"), 1, 3);
  props->addWidget(m_volumeNumber, 1, 4);
  grid->addWidget(properties, 1, 0, 2, 2);
  m_testText = new QLineEdit(FromUtf8("A quick brown fox jumps over the lazy dog."), group);
  m_testText->setObjectName(QStringLiteral("Edit1"));
  grid->addWidget(m_testText, 1, 2, 1, 2);
  m_listen = Button(group, "Button1", "试听");
  m_stop = Button(group, "Button4", "停止");
  QPushButton* library = Button(group, "Button6", "词库选择");
  QPushButton* editLibraries = Button(group, "Button7", "词库编辑");
  QPushButton* importLibrary = Button(group, "ImportLibrary", "导入词库…");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {m_listen, m_stop, library, editLibraries, importLibrary}) buttons->addWidget(button);
  grid->addLayout(buttons, 2, 2, 1, 2);
  m_realVoice = Box(group, "CheckBox1", "优先使用金山词霸的真人语音功能",
                    "有些软件比如金山词霸等会在您机器上安装有真人发音语音库。如果您安装并使用优质的发音引擎，那么请去掉此勾");
  m_onlineSound = Box(group, "CheckBox18", "优先使用网易有道单词发音（需上网）",
                      "仅支持单词朗读，不支持句子朗读，且必须宽带上网才能使用（语言从网易服务器读取）");
  grid->addWidget(m_realVoice, 3, 0, 1, 2);
  grid->addWidget(m_onlineSound, 3, 2, 1, 2);
  QLabel* note = Label(group, "注意：如果您安装并选用优质语音引擎了，那么请去掉下面的“优先使用本机安装的真人语音”的勾选。",
                       "Label13");
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("color: #555555;"));
  grid->addWidget(note, 4, 0, 1, 4);
  m_noVoice = Label(group, "单词朗读不可用", "Label8");
  m_noVoice->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  m_noVoice->setToolTip(FromUtf8("您的电脑可能没有安装语音合成组件，这个可以在微软网站免费下载，点此下载。"));
  m_noVoice->setCursor(Qt::PointingHandCursor);
  // Hidden until ShowVoiceState finds speech disabled; clicking it opens the speech help page.
  m_noVoice->hide();
  m_noVoice->installEventFilter(this);
  m_poorVoice = Label(group, "当前朗读引质较差", "Label32");
  m_poorVoice->hide();
  m_getVoice = Label(group, "立即下载优质TTS", "Label33");
  m_getVoice->setStyleSheet(QStringLiteral("color: red;"));
  m_getVoice->setCursor(Qt::PointingHandCursor);
  m_getVoice->hide();
  m_getVoice->installEventFilter(this);
  auto* warnings = new QHBoxLayout;
  for (QLabel* label : {m_noVoice, m_poorVoice, m_getVoice}) warnings->addWidget(label);
  warnings->addStretch(1);
  grid->addLayout(warnings, 5, 0, 1, 4);
  grid->setColumnStretch(3, 1);
  connect(library, &QPushButton::clicked, this, [this] {
    m_services.prompter.Inform("选择方法：在出现背单词或者战斗窗口时，在窗口的右上角那里下拉选择词库即可。", "词库选择");
  });
  connect(editLibraries, &QPushButton::clicked, this, [this] { OpenProgramFolder("lib\\"); });
  connect(importLibrary, &QPushButton::clicked, this, [this] {
    m_peers.ImportLibrary(this);
  });
  return group;
}

// Most handlers here write the options record at once, so changes take effect without Save. The
// checkbox bool is stored as 0 or 1 in the uint8_t fields.
void TForm_set::ConnectControls() {
  TGameOptions& o = m_services.options;
  connect(m_searchEnable, &QCheckBox::toggled, this, [&o](bool on) { o.pictures.sch_enable = on; });
  for (int i = 0; i < 3; ++i)
    connect(m_placement[static_cast<size_t>(i)], &QRadioButton::toggled, this, [&o, i](bool on) {
      if (on) o.pictures.sch_img_sty = i;
    });
  connect(m_pictureList, &QListWidget::currentRowChanged, this, [this](int row) { m_pictureDelete->setEnabled(row >= 0); });
  connect(m_musicList, &QListWidget::currentRowChanged, this, [this](int row) { m_musicDelete->setEnabled(row >= 0); });
  connect(m_pictureRandom, &QCheckBox::toggled, this, [&o](bool on) { o.pictures.bg_img_radm = on; });
  connect(m_transparency, &QSlider::valueChanged, this, [this, &o](int value) {
    o.pictures.bg_tm = value;
    m_transparencyLabel->setText(FromUtf8("背景透明度") + QString::number(value));
  });
  // While the player is stopped, only the record and the label change; otherwise the player is
  // told with a MUSIC_VOLUME message.
  connect(m_musicVolume, &QSlider::valueChanged, this, [this, &o](int value) {
    o.music.bg_yl = value;
    m_musicVolumeLabel->setText(FromUtf8("音量：") + QString::number(value));
    if (m_music->Started()) m_music->Post(MUSIC_VOLUME, kMusicCheckValue);
  });
  connect(m_echo, &QCheckBox::toggled, this, [this, &o](bool on) {
    o.music.bg_music_base = on;
    if (m_music->Started()) m_music->Post(on ? MUSIC_ECHO_ON : MUSIC_ECHO_OFF, kMusicCheckValue);
  });
  connect(m_musicRandom, &QCheckBox::toggled, this, [&o](bool on) { o.music.bg_music_radm = on; });
  // LyricsSwitched is called whether or not the player is running.
  connect(m_noLyrics, &QCheckBox::toggled, this, [this, &o](bool on) {
    o.music.bg_lrc = on;
    m_music->LyricsSwitched();
  });
  // The offset is passed as the message value rather than through the record; with no player
  // running, a move is not sent anywhere.
  connect(m_lyricSync, &QSlider::valueChanged, this, [this](int value) {
    if (m_music->Started()) m_music->Post(MUSIC_LYRIC_OFFSET, value);
  });
  connect(m_popWords, &QCheckBox::toggled, this, [&o](bool on) { o.quiz.mg_pop = on; });
  // The flash and speech boxes can be changed only while typing is on; turning typing off keeps
  // their checked state.
  connect(m_typing, &QCheckBox::toggled, this, [this, &o](bool on) {
    o.quiz.type_word = on;
    m_typingFlash->setEnabled(on);
    m_typingSpeak->setEnabled(on);
  });
  connect(m_noFillIn, &QCheckBox::toggled, this, [&o](bool on) { o.quiz.not_tiankong = on; });
  connect(m_typingFlash, &QCheckBox::toggled, this, [&o](bool on) { o.quiz.type_word_flash = on; });
  connect(m_typingSpeak, &QCheckBox::toggled, this, [&o](bool on) { o.quiz.type_char_spk = on; });
  connect(m_desktopWord, &QCheckBox::toggled, this, [&o](bool on) { o.general.desktop_word = on; });
  // Every click marks the width as changed, whatever state the box ends in.
  connect(m_doubleWidth, &QCheckBox::clicked, this, [this] { m_widthChanged = true; });
  // activated fires only on the user's choice, so setting the index in code never runs
  // VoiceChosen.
  connect(m_voices, &QComboBox::activated, this, &TForm_set::VoiceChosen);
  connect(m_rate, &QSlider::valueChanged, this, &TForm_set::SpeechSliderMoved);
  connect(m_volume, &QSlider::valueChanged, this, &TForm_set::SpeechSliderMoved);
  connect(m_listen, &QPushButton::clicked, this, &TForm_set::TestVoice);
  connect(m_stop, &QPushButton::clicked, this, &TForm_set::StopSpeaking);
  connect(m_realVoice, &QCheckBox::toggled, this, &TForm_set::RealVoiceClicked);
  connect(m_onlineSound, &QCheckBox::toggled, this, &TForm_set::OnlineSoundClicked);
}

// Builds the pages if needed; an index outside the tabs leaves the current tab shown.
void TForm_set::SelectPage(int page) {
  EnsurePages();
  if (page >= 0 && page < m_pages->count()) m_pages->setCurrentIndex(page);
}

// A read failure returns at once, before any voice is chosen. Otherwise the file is kept until the
// pages exist, or applied now if they already do.
Status TForm_set::OnCreate() {
  Result<SettingsFile> read = ReadSettingsFile(m_services.folder);
  if (!read) return read.status();
  m_creationFile = std::move(*read);
  if (m_pages) FillFromCreationFile();

  // The voice: the one the settings name, checked for a Chinese one; none at all disables
  // reading aloud. The list box follows when the pages are built.
  SpeechEngine* voice = m_peers.EnglishVoice();
  const int voices = voice ? static_cast<int>(voice->Voices().size()) : 0;
  // Having no voice is not an error: reading aloud is disabled, the help page is opened quietly
  // and the result is Ok.
  if (voices < 1) {
    m_speechDisabled = true;
    if (m_pages) ShowVoiceState();
    m_peers.DisableReadAloud("朗读不可用，可能您电脑上没有安装语音合成引擎或者语音引擎版本过低。");
    m_services.OpenExternalQuietly(QUrl(QString::fromLatin1(kSpeechHelpPage)));
    return Status::Ok();
  }
  const int32_t chosen = m_services.options.speech.game_tts_index;
  // A stored index outside the voices falls back to 0; for example, 7 with three voices selects
  // voice 0.
  int selected = chosen >= 0 && chosen < voices ? chosen : 0;
  // Only the selected voice is checked. m_chineseVoice is set whatever the answer, and if every
  // voice is Chinese the selection stays as it was.
  if (voice->Voices()[static_cast<size_t>(selected)].language == kChineseLanguageCode) {
    m_chineseVoice = true;
    if (m_services.prompter.ShowMessage("当前默认语音引擎可能是中文发音，是否更改为英文？本修改不会影响您电脑上的其他设置。",
                                        "提示", Prompter::Buttons::YesNo,
                                        Prompter::Icon::Question) == Prompter::Answer::Yes) {
      // The first voice that is not Chinese; the list's command entries are never chosen.
      for (int i = 0; i < voices; ++i)
        if (voice->Voices()[static_cast<size_t>(i)].language != kChineseLanguageCode) {
          selected = i;
          break;
        }
    }
  }
  (void)voice->SetVoice(static_cast<size_t>(selected));
  m_previousVoice = selected;
  if (m_pages) ShowVoiceState();
  return Status::Ok();
}

// FillVoiceList rebuilds the box. The stored index is shown only when it falls before the last two
// entries; with five entries, only 0 to 2 can be selected. A disabled voice shows the warning and
// turns off both the listen and stop buttons.
void TForm_set::ShowVoiceState() {
  FillVoiceList();
  {
    const QSignalBlocker quiet(m_voices);
    if (m_previousVoice < m_voices->count() - 2) m_voices->setCurrentIndex(m_previousVoice);
  }
  if (m_speechDisabled) {
    m_noVoice->show();
    m_stop->setEnabled(false);
    m_listen->setEnabled(false);
  }
}

// Runs once for each read file: the file is dropped at the end, so later calls do nothing until
// OnCreate reads again. game_speed_a selects fast only for the exact text "1". Any placement other
// than 1 or 2 selects the top.
void TForm_set::FillFromCreationFile() {
  if (!m_creationFile) return;
  const SettingsFile& file = *m_creationFile;
  m_englishSize->setText(FromGbk(file.Text("game_en_size")));
  m_chineseSize->setText(FromGbk(file.Text("game_cn_size")));
  (file.Text("game_speed_a") == "1" ? m_fast : m_slow)->setChecked(true);
  const std::pair<QCheckBox*, const char*> boxes[] = {
      {m_realVoice, "game_tts_sooth"}, {m_black, "game_bk"},         {m_doubleWidth, "game_width"},
      {m_inOrder, "game_shunxu"},      {m_ebbinghaus, "game_abhs"},  {m_noImage, "no_image"},
      {m_noTransitions, "No_RevealTrans"}, {m_noLyrics, "bg_lrc"},   {m_popWords, "mg_pop"}};
  for (const auto& [box, key] : boxes) box->setChecked(file.Flag(key));
  const int32_t delay = file.Integer("delay_show_word");
  // A stored delay below 3000 shows "3000"; otherwise the stored text is shown as written, so
  // "4000" stays "4000".
  m_delay->setText(delay >= kMinimumWordDelayMs ? FromGbk(file.Text("delay_show_word")) : QStringLiteral("3000"));
  SelectIndex(m_colouring, file.Integer("game_m_color"));
  SelectIndex(m_repeat, file.Integer("game_rep"));
  SelectIndex(m_listening, file.Integer("game_tingli_i"));
  m_searchEnable->setChecked(file.Flag("sch_enable"));
  m_searchKey->setText(FromGbk(file.Text("sch_key")));
  m_pictureHeight->setText(FromGbk(file.Text("sch_img_height")));
  const std::pair<QCheckBox*, const char*> more[] = {
      {m_noFillIn, "not_tiankong"},   {m_typing, "type_word"},          {m_typingFlash, "type_word_flash"},
      {m_typingSpeak, "type_char_spk"}, {m_desktopWord, "desktop_word"}, {m_onlineSound, "yodao_sound"}};
  for (const auto& [box, key] : more) box->setChecked(file.Flag(key));
  // Set directly because the typing box's toggled handler runs only when its state actually
  // changes.
  m_typingFlash->setEnabled(m_typing->isChecked());
  m_typingSpeak->setEnabled(m_typing->isChecked());
  const int32_t placement = file.Integer("sch_img_sty");
  m_placement[placement == 1 ? 1 : placement == 2 ? 2 : 0]->setChecked(true);
  m_creationFile.reset();
}

// The pages must exist before RefreshOnShow touches them, and this runs on every show.
void TForm_set::showEvent(QShowEvent* event) {
  EnsurePages();
  RefreshOnShow();
  QDialog::showEvent(event);
}

// Every show reloads these controls from live state: the voice, the record and the battle window.
// Unsaved shortcut edits from an earlier showing are replaced by the battle window's current keys,
// and the width flag starts afresh.
void TForm_set::RefreshOnShow() {
  TGameOptions& o = m_services.options;
  if (SpeechEngine* voice = m_peers.EnglishVoice()) {
    // Both sliders filled before either handler may run: the handler applies both to the voice,
    // and would give it the other slider's stale value (a volume of 0 the first time).
    const QSignalBlocker quietRate(m_rate), quietVolume(m_volume);
    m_rate->setValue(voice->Rate());
    m_volume->setValue(voice->Volume());
  }
  // Taken from the sliders, so without a voice the labels show whatever the sliders last held.
  m_rateNumber->setText(QString::number(m_rate->value()));
  m_volumeNumber->setText(QString::number(m_volume->value()));
  const std::array<std::string, 14> keys = m_peers.CurrentShortcuts();
  for (size_t i = 0; i < keys.size(); ++i) m_shortcutEdits[i]->setText(FromUtf8(keys[i]));
  m_widthChanged = false;
  FillListBoxes();
  // This one is not blocked: its handler writes the same value back to the record. The label is
  // also set directly, because valueChanged does not fire when the value is unchanged.
  m_transparency->setValue(o.pictures.bg_tm);
  m_transparencyLabel->setText(FromUtf8("背景透明度") + QString::number(o.pictures.bg_tm));
  {
    // Blocked so that showing the window does not post a MUSIC_VOLUME message to the player.
    const QSignalBlocker quiet(m_musicVolume);
    m_musicVolume->setValue(o.music.bg_yl);
  }
  m_musicVolumeLabel->setText(FromUtf8("音量：") + QString::number(o.music.bg_yl));
  ShowPictureButton();
  ShowMusicButton();
  const std::pair<QCheckBox*, bool> boxes[] = {{m_echo, o.music.bg_music_base != 0},
                                               {m_pictureRandom, o.pictures.bg_img_radm != 0},
                                               {m_musicRandom, o.music.bg_music_radm != 0},
                                               {m_onlineSound, o.speech.yodao_sound != 0}};
  // Blocked so that showing the window does not post echo messages or run OnlineSoundClicked.
  for (const auto& [box, on] : boxes) {
    const QSignalBlocker quiet(box);
    box->setChecked(on);
  }
  // Both hint labels show only when the selected entry's text equals the name in this line,
  // ignoring case.
  const bool poor = m_voices->currentText().compare(QStringLiteral("Microsoft Sam"), Qt::CaseInsensitive) == 0;
  m_poorVoice->setVisible(poor);
  m_getVoice->setVisible(poor);
  m_readerFont->setFont(m_peers.ReaderFont());
}

// Rate and volume come from the live voice, which the sliders act on directly; with no voice they
// come from the record. The voice index is -1 when the box is empty. The record's reader-font
// spec, or a default FontSpec when there is none, is passed along with the label's font.
SettingsFormValues TForm_set::FormValues() const {
  SettingsFormValues v;
  v.englishSize = ToGbk(m_englishSize->text());
  v.chineseSize = ToGbk(m_chineseSize->text());
  v.wordDelay = ToGbk(m_delay->text());
  v.fastAnimation = m_fast->isChecked();
  const SpeechEngine* voice = m_peers.EnglishVoice();
  v.speechRate = voice ? voice->Rate() : m_services.options.speech.game_tts_rate;
  v.speechVolume = voice ? voice->Volume() : m_services.options.speech.game_tts_vol;
  v.voiceIndex = m_voices->count() == 0 ? -1 : m_voices->currentIndex();
  v.realVoice = m_realVoice->isChecked();
  v.colouring = m_colouring->currentIndex();
  v.repeat = m_repeat->currentIndex();
  v.listening = m_listening->currentIndex();
  v.blackBackground = m_black->isChecked();
  v.doubleWidth = m_doubleWidth->isChecked();
  v.inOrder = m_inOrder->isChecked();
  v.ebbinghaus = m_ebbinghaus->isChecked();
  v.noImage = m_noImage->isChecked();
  v.noTransitions = m_noTransitions->isChecked();
  v.noFillIn = m_noFillIn->isChecked();
  v.typing = m_typing->isChecked();
  v.typingFlash = m_typingFlash->isChecked();
  v.typingSpeak = m_typingSpeak->isChecked();
  v.desktopWord = m_desktopWord->isChecked();
  v.onlineSound = m_onlineSound->isChecked();
  for (size_t i = 0; i < m_shortcutEdits.size(); ++i) v.shortcuts[i] = ToUtf8(m_shortcutEdits[i]->text());
  FontSpec previous;
  if (m_services.options.general.readerFont) previous = *m_services.options.general.readerFont;
  v.readerFont = SpecFromFont(m_readerFont->font(), previous);
  return v;
}

// The file is written first; only after it succeeds are the record and the battle window updated.
// The review schedule is refreshed only while the Ebbinghaus box is checked. A width change is
// flagged in red on the box and announced, then the dialog closes as accepted.
void TForm_set::Save() {
  const SettingsFormValues values = FormValues();
  if (Status written = WriteSettingsKeys(m_services.folder, SettingsSaveEntries(values, m_services.options)); !written) {
    // Nothing was changed: the file is as it was and the window stays open.
    m_services.prompter.ShowError(written.message(), "错误");
    return;
  }
  ApplySavedSettings(values, m_services.options);
  m_peers.TakeSavedSettings();
  if (values.ebbinghaus) m_peers.RefreshReviewSchedule();
  if (m_widthChanged) {
    m_doubleWidth->setText(FromUtf8("单词栏双倍(重启后声效)"));
    m_doubleWidth->setStyleSheet(QStringLiteral("color: red;"));
    m_services.prompter.ShowMessage("您修改了单词显示的宽度，该设置将在游戏重新启动后生效。", "注意",
                                    Prompter::Buttons::Ok, Prompter::Icon::Warning);
  }
  accept();
}

bool TForm_set::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  TGameOptions& o = m_services.options;
  // The text on entry is kept so that focus-out can tell whether the keyword really changed.
  if (watched == m_searchKey && type == QEvent::FocusIn) {
    m_keywordOnEntry = ToGbk(m_searchKey->text());
  } else if (watched == m_searchKey && type == QEvent::FocusOut) {
    const std::string text = ToGbk(m_searchKey->text());
    // The record gets at most 64 bytes of whole GBK characters. The search page goes back to 0
    // only when the full text differs from the text on entry; "cat" changed to "dog" resets it,
    // while leaving "cat" untouched keeps the current page.
    o.pictures.sch_key = CutText(text, kSearchKeyMaxLength);
    if (text != m_keywordOnEntry) {
      o.pictures.searchPage = 0;
      m_keywordOnEntry = text;
    }
  } else if (watched == m_pictureHeight && type == QEvent::FocusOut) {
    // This field has no validator, so text that does not parse as a number, such as "abc", stores
    // 0 (automatic height).
    o.pictures.sch_img_height = ParseInteger(ToGbk(m_pictureHeight->text())).value_or(0);
  } else if (watched == m_lyricSync && type == QEvent::FocusOut) {
    if (Status saved = SaveMediaList(m_services.folder, MediaKind::Music, BackgroundMediaLists().music); !saved)
      m_services.prompter.ShowError(saved.message(), "错误");
  } else if (type == QEvent::MouseButtonRelease) {
    // The font is applied to the label and the reading view at once, before any Save; a cancelled
    // dialog changes nothing. The release is consumed, so the label does no other handling of it.
    if (watched == m_readerFont) {
      bool ok = false;
      const QFont font = QFontDialog::getFont(&ok, m_readerFont->font(), this);
      if (ok) {
        m_readerFont->setFont(font);
        m_peers.SetReaderFont(font);
      }
      return true;
    }
    // Each label opens its own page: the no-voice label opens the speech help, the other the voice
    // download page.
    if (watched == m_noVoice || watched == m_getVoice) {
      m_services.OpenExternal(QUrl(QString::fromLatin1(watched == m_noVoice ? kSpeechHelpPage : kVoiceDownloadPage)));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace duvelin
