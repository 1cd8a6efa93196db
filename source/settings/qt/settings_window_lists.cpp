// The settings window's picture and music pages: switching pictures and music on and off,
// folder and file imports, deleting and clearing entries, the music commands, the lyric folder
// and the picture cache.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <system_error>

#include "common/gbk_text.h"
#include "common/qt/qt_text.h"
#include "common/qt/shell_services.h"
#include "music/qt/music_controller.h"
#include "settings/media_lists.h"
#include "settings/qt/settings_window.h"

namespace duvelin {
namespace {

// Rows are added in list order, so a row number in the box is also the entry's index in the list,
// which DeleteEntry and PlayChosenTrack rely on.
void FillBox(QListWidget* box, const MediaList& list) {
  box->clear();
  for (const std::string& entry : list.Entries()) box->addItem(FromGbk(ListEntryName(entry)));
}

// Deletes the files below `folder`, subfolders first; a file that cannot be deleted ends the
// deletion within its folder. Folders stay.
void DeleteFilesBelow(const std::filesystem::path& folder) {
  // The one error code serves both the iteration and the removals, so nothing here throws; a
  // folder that is missing or cannot be opened simply yields no entries.
  std::error_code error;
  std::vector<std::filesystem::path> files, folders;
  // The loop ends at the first iteration error, so entries after an unreadable one are skipped for
  // this folder.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    // A symbolic link is listed as a file even when it points to a folder, so the link itself is
    // removed and its target is never entered; an entry whose kind cannot be read also counts as a
    // file.
    if (it->is_symlink(kind) || !it->is_directory(kind))
      files.push_back(it->path());
    else
      folders.push_back(it->path());
  }
  // Subfolders are emptied before this folder's own files are removed.
  for (const auto& sub : folders) DeleteFilesBelow(sub);
  // remove returns false both on failure and when the file has already gone, and either case stops
  // the removals in this folder only.
  for (const auto& file : files)
    if (!std::filesystem::remove(file, error)) break;
}

}  // namespace

// The installed function wins when set; otherwise the keyboard is queried at the moment of the
// call, so Ctrl counts only if it is still held when a folder dialog has returned.
bool TForm_set::CtrlHeld() const {
  return ctrlHeld ? ctrlHeld() : (QApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

void TForm_set::OpenProgramFolder(const char* gbkFolder) {
  // The folder is created first so the desktop has something to open; a creation error is ignored
  // and the folder is still opened.
  const std::filesystem::path folder = m_services.folder.Resolve(gbkFolder);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  m_services.OpenExternal(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

// Both boxes are rebuilt from the shared lists, and no row is chosen after a refill, so the delete
// buttons start disabled.
void TForm_set::FillListBoxes() {
  FillBox(m_pictureList, BackgroundMediaLists().pictures);
  FillBox(m_musicList, BackgroundMediaLists().music);
  m_pictureDelete->setEnabled(false);
  m_musicDelete->setEnabled(false);
}

void TForm_set::ShowPictureButton() {
  const bool on = m_services.options.pictures.bg_img != 0;
  m_pictureSwitch->setText(FromUtf8(on ? "关闭背景" : "启用背景"));
  m_pictureSwitch->setToolTip(FromUtf8(on ? "图片背景已启用，点此关闭" : "图片背景已关闭，点此启用"));
}

void TForm_set::ShowMusicButton() {
  const bool on = m_services.options.music.bg_music != 0;
  m_musicSwitch->setText(FromUtf8(on ? "关闭音乐" : "播放音乐"));
  m_musicSwitch->setToolTip(FromUtf8(on ? "背景音乐已启用，点此关闭" : "背景音乐已关闭，点此播放"));
}

// Switching pictures off is always allowed, while switching them on needs at least one row in the
// box; the options record changes at once.
void TForm_set::TogglePictures() {
  PictureOptions& pictures = m_services.options.pictures;
  if (pictures.bg_img) {
    pictures.bg_img = 0;
  } else if (m_pictureList->count() == 0) {
    m_services.prompter.Inform("请先导入图片。", "图片");
    return;
  } else {
    pictures.bg_img = 1;
  }
  ShowPictureButton();
}

// Music, unlike pictures, also drives the controller: switching off silences the player, and
// switching on starts a run.
void TForm_set::ToggleMusic() {
  MusicOptions& music = m_services.options.music;
  if (music.bg_music) {
    music.bg_music = 0;
    m_music->MusicSwitchedOff();
    m_musicSwitch->setText(FromUtf8("播放音乐"));
    m_musicSwitch->setToolTip(FromUtf8("音乐背景已关闭，点此播放"));
  } else if (m_musicList->count() == 0) {
    m_services.prompter.Inform("请先导入音乐，支持mp3和wma。", "音乐");
  } else {
    music.bg_music = 1;
    m_musicSwitch->setText(FromUtf8("关闭音乐"));
    m_musicSwitch->setToolTip(FromUtf8("音乐背景播放中，点此关闭"));
    m_music->StartPlayer();
  }
}

void TForm_set::ResumeMusic() {
  // The shared list is checked rather than the box, because at start-up the pages may not have
  // been built yet.
  if (m_services.options.music.bg_music && !BackgroundMediaLists().music.Empty()) m_music->StartPlayer();
}

TForm_set::ListPage TForm_set::PicturePage() const {
  return {MediaKind::Pictures, m_pictureList, kPictureExtensions, "选择有图片的文件夹，按住CTRL键遍历子文件夹：", "导入图片",
          "图片 (*.jpg *.jpeg *.gif *.bmp *.png *.JPG *.GIF *.BMP *.PNG)",
          "确定要删除已选图片？注：此动作不会删除图片原文件。", "确定要清空全部图片？注：此动作不会删除图片原文件。"};
}

TForm_set::ListPage TForm_set::MusicPage() const {
  return {MediaKind::Music, m_musicList, kMusicExtensions, "选择一个有音乐的文件夹，按下CTRL键遍历子目录：", "添加音乐",
          "支持的音乐mp3,wma (*.MP3 *.WMA *.mp3 *.wma);;mp3音乐 (*.MP3 *.mp3);;wma音乐 (*.WMA *.wma)",
          "确定要删除已选音乐？注：此动作不会删除音乐原文件。", "确定要清空全部音乐？注：此动作不会删除音乐原文件。"};
}

// Both pages share the process-wide lists, and the page boxes are expected to mirror them row for
// row.
MediaList& TForm_set::ListOf(const ListPage& page) const {
  return page.kind == MediaKind::Pictures ? BackgroundMediaLists().pictures : BackgroundMediaLists().music;
}

void TForm_set::SaveList(const ListPage& page) {
  // A failed save is reported, but the in-memory list keeps its change.
  if (Status saved = SaveMediaList(m_services.folder, page.kind, ListOf(page)); !saved)
    m_services.prompter.ShowError(saved.message(), "错误");
}

// The box is refilled from the whole list. For example, with an empty list and a folder holding no
// matching files, the count is 0 and nothing is saved or switched on.
void TForm_set::Added(const ListPage& page) {
  FillBox(page.box, ListOf(page));
  // Nothing found and nothing there before: nothing is written and the switch stays off.
  if (page.box->count() == 0) return;
  SaveList(page);
  // The toggles are called only when the switch is off, and the box now has rows, so each of them
  // turns its switch on.
  if (page.kind == MediaKind::Pictures && !m_services.options.pictures.bg_img) TogglePictures();
  if (page.kind == MediaKind::Music && !m_services.options.music.bg_music) ToggleMusic();
}

void TForm_set::ImportFolder(const ListPage& page) {
  const std::optional<std::string> folder = m_services.prompter.ChooseFolder(page.folderTitle);
  if (!folder) return;
  MediaList& list = ListOf(page);
  // CtrlHeld is read after the folder dialog closes, so Ctrl decides whether subfolders are
  // scanned.
  for (std::string& entry : ScanFolder(std::filesystem::path(*folder), page.extensions, CtrlHeld()))
    list.Append(std::move(entry));
  Added(page);
}

void TForm_set::ImportFiles(const ListPage& page) {
  const std::vector<std::string> files = m_services.prompter.ChooseOpenFiles(page.filesTitle, page.filesFilter);
  if (files.empty()) return;
  // Dialog paths arrive in UTF-8 and are stored in GBK, like the rest of the list.
  for (const std::string& file : files) ListOf(page).Append(Utf8ToGbk(file));
  Added(page);
}

void TForm_set::DeleteEntry(const ListPage& page) {
  const int row = page.box->currentRow();
  if (row < 0) return;
  if (m_services.prompter.ShowMessage(page.deleteQuestion, "询问", Prompter::Buttons::YesNo, Prompter::Icon::Question) !=
      Prompter::Answer::Yes)
    return;
  // The entry is removed from both the list and the box so that rows and indices stay aligned;
  // takeItem hands the item over, hence the delete.
  ListOf(page).RemoveAt(static_cast<size_t>(row));
  delete page.box->takeItem(row);
  SaveList(page);
}

void TForm_set::ClearEntries(const ListPage& page) {
  if (m_services.prompter.ShowMessage(page.clearQuestion, "询问", Prompter::Buttons::YesNo, Prompter::Icon::Question) !=
      Prompter::Answer::Yes)
    return;
  // Music is switched off and the player stopped before its list is emptied, and it stays off even
  // if clearing fails.
  if (page.kind == MediaKind::Music) {
    m_services.options.music.bg_music = 0;
    m_music->MusicSwitchedOff();
  }
  if (Status cleared = ClearMediaList(m_services.folder, page.kind, ListOf(page), m_services.options); !cleared) {
    m_services.prompter.ShowError(cleared.message(), "错误");
    return;
  }
  page.box->clear();
}

void TForm_set::PlayChosenTrack() {
  MusicOptions& music = m_services.options.music;
  // While music is off, a click only switches it on (or asks for imports) and the chosen row is
  // ignored.
  if (!music.bg_music) {
    ToggleMusic();
    return;
  }
  const int row = m_musicList->currentRow();
  if (row < 0) return;
  // The index is stored before either path, so a posted command and a fresh run both begin at this
  // row.
  music.bg_music_index = row;
  // Music is on but its run has ended (or none was started): a new run begins with this entry.
  if (m_music->Playing())
    m_music->Post(MUSIC_PLAY_INDEX, kMusicCheckValue);
  else
    m_music->StartPlayer();
}

void TForm_set::ChooseLyricFolder() {
  if (m_services.prompter.ShowMessage(
          "只有当您把LRC歌词放在单独的文件夹内，才需要设定歌词目录，如果歌词是在和歌曲同一目录下的，无须设置。是否设置？", "设置",
          Prompter::Buttons::YesNo, Prompter::Icon::Question) != Prompter::Answer::Yes)
    return;
  const std::optional<std::string> folder = m_services.prompter.ChooseFolder("选择一个LRC歌词的文件夹：");
  if (!folder) return;
  // A slash is appended to the GBK path, and the result is cut to the short-text limit.
  m_services.options.music.lrc_dir.Set(CutText(Utf8ToGbk(*folder) + "/", kShortTextMaxLength));
}

void TForm_set::ClearPictureCache() {
  if (m_services.prompter.ShowMessage("是否清空图片缓存目录？", "询问", Prompter::Buttons::YesNo,
                                      Prompter::Icon::Question) != Prompter::Answer::Yes)
    return;
  // Only files are removed; the cache folder and its subfolders remain.
  DeleteFilesBelow(m_services.folder.Resolve("down_img"));
}

}  // namespace duvelin
