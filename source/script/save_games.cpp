#include "script/save_games.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/md5.h"
#include "content/protected_text.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;

// The hidden folder a save is written into before it takes the place of `folder`.
fs::path WritingFolder(const fs::path& folder) {
  return folder.parent_path() / ("." + folder.filename().string() + ".writing");
}
// A folder's entries on the disk. (Every file of a save is written by WriteFileAtomically,
// which has synced it already.)
Status SyncFolder(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return Error{"cannot open " + folder.string() + " to sync it"};
  const int synced = ::fsync(descriptor);
  ::close(descriptor);
  if (synced != 0) return Error{"cannot sync " + folder.string()};
  return Status::Ok();
}

// The most a file of a save may hold: every file has a known size or a sensible cap, so that a
// damaged or hostile save (a sparse giant, a device, a pipe) is refused before it is read.
size_t SaveFileCap(const fs::path& file) {
  const std::string name = file.filename().string();
  if (name == kSavePasswordFile) return 256;
  if (name == kSaveGoodsFile) return 1024;
  if (name == kSavePartyFile) return 64 << 10;
  return 16 << 20;  // the event store, the task and message lists
}

// Only a regular file within its cap is read: no link, device or pipe.
Status CheckSaveFile(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(file, error);
  if (error || !fs::is_regular_file(status)) return Error{file.filename().string() + ": 不是普通文件"};
  const uintmax_t size = fs::file_size(file, error);
  if (error || size > SaveFileCap(file)) return Error{file.filename().string() + ": 文件大小不对"};
  return Status::Ok();
}

Result<std::string> ReadSaveFile(const fs::path& file) {
  if (Status checked = CheckSaveFile(file); !checked) return Error{checked.message()};
  auto bytes = ReadWholeFile(file);
  if (!bytes) return Error{bytes.message()};
  if (bytes->size() > SaveFileCap(file)) return Error{file.filename().string() + ": 文件大小不对"};
  return bytes;
}

Result<LineList> ReadProtectedLines(const fs::path& file, std::string_view password, size_t limit) {
  if (Status checked = CheckSaveFile(file); !checked) return Error{checked.message()};
  auto bytes = UnpackMember(file, password, limit);
  if (!bytes.ok()) return Error{file.filename().string() + ": " + bytes.message()};
  return SplitLines(*bytes);
}

std::vector<std::string> ListOf(const LineList& lines) { return std::vector<std::string>(lines.begin(), lines.end()); }

}  // namespace

uint8_t GoodsCheckDigit(const GoodsCounts& goods) {
  uint32_t sum = 0;
  for (int32_t number = 1; number < GoodsCounts::kSize; ++number)
    sum += goods.Count(number) * (number % 2 ? 3u : 1u);
  return static_cast<uint8_t>((10 - sum % 10) % 10);
}

std::string SaveFolderName(std::string_view gbkTitle, const LocalDateTime& now, std::optional<std::string_view> protectText) {
  std::string title;
  for (char c : gbkTitle)
    if (c != '/' && c != '\\' && c != ':' && c != '*' && c != '?' && c != '"' && c != '<' && c != '>' && c != '|' &&
        static_cast<unsigned char>(c) >= 32)
      title += c;
  while (!title.empty() && title.front() == '.') title.erase(title.begin());
  char time[32];
  std::snprintf(time, sizeof time, "%04d%02d%02d%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                now.second);
  std::string suffix = time;
  if (protectText && title.find('!') == std::string::npos) {
    suffix += '!';
    for (char c : *protectText)
      if (c != '/' && c != '\\' && static_cast<unsigned char>(c) >= 32) suffix += c;
  }
  // The name on disk (UTF-8) and its hidden companions while it is written or removed stay
  // within the file system's 255 bytes: the title gives way, a whole character at a time.
  if (GbkToUtf8(title + suffix).size() > kMaxSaveFolderNameBytes) {
    std::vector<size_t> starts;  // where each character of the title begins
    for (size_t i = 0; i < title.size(); ++i) {
      starts.push_back(i);
      if (static_cast<unsigned char>(title[i]) >= 0x81 && i + 1 < title.size()) ++i;
    }
    // A UTF-8 name is never shorter than its GBK form: what lies past the limit goes at once.
    while (!starts.empty() && starts.back() >= kMaxSaveFolderNameBytes) {
      title.resize(starts.back());
      starts.pop_back();
    }
    while (!starts.empty() && GbkToUtf8(title + suffix).size() > kMaxSaveFolderNameBytes) {
      title.resize(starts.back());
      starts.pop_back();
    }
  }
  return title + suffix;
}

std::string PasswordDigest(std::string_view password) { return Md5Hex(password); }

Status WriteSaveFolder(const fs::path& folder, GameState& state, SaveRecords* records,
                       const std::optional<std::string>& passwordDigest) {
  std::error_code error;
  // Only a save folder (or an empty one) is ever replaced: a save place, the program folder or
  // anything else that holds no event store of a save keeps what it holds.
  if (fs::exists(folder, error)) {
    const bool save = fs::is_regular_file(folder / kSaveEventFile, error);
    if (!fs::is_directory(folder, error) || (!save && !fs::is_empty(folder, error)))
      return Error{"不是存盘目录，没有覆盖：" + folder.string()};
  }
  const fs::path writing = WritingFolder(folder);
  fs::remove_all(writing, error);  // what a save cut short left
  if (!fs::create_directories(writing, error) || error)
    return Error{"创建文件夹失败：" + writing.string() + "\n" + error.message()};

  if (!state.events) state.events = EventStore::NewGame();
  state.events->WriteInteger(kEventsSection, kHomeSceneEntry, state.HomeScene);
  state.events->WriteInteger(kEventsSection, kCurrentSceneEntry, state.CurrentScene);
  if (Status s = WriteProtectedText(writing / kSaveEventFile, PasswordKind::EventStore, state.events->Lines()); !s) return s;
  GoodsCounts goods = state.goods;
  goods.Bytes()[0] = GoodsCheckDigit(goods);
  const auto& bytes = goods.Bytes();
  if (Status s = WriteFileAtomically(writing / kSaveGoodsFile,
                                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      !s)
    return s;
  const std::pair<const char*, const std::optional<std::vector<std::string>>*> lists[] = {
      {kSaveOpenTasksFile, &state.tasks.open}, {kSaveCompletedTasksFile, &state.tasks.completed},
      {kSaveMessagesFile, &state.tasks.messages}};
  for (const auto& [name, list] : lists) {
    if (!*list) continue;
    if (Status s = WriteProtectedText(writing / name, PasswordKind::Derived, LineList((*list)->begin(), (*list)->end())); !s)
      return s;
  }
  if (state.party.HasPlayer()) {
    const std::vector<std::string> row = state.party.RowLines();
    // An empty row still makes the file: the player is there, with nothing.
    LineList lines(row.begin(), row.end());
    if (lines.empty()) lines.push_back("0=0");
    if (Status s = WriteProtectedText(writing / kSavePartyFile, PasswordKind::Derived, lines); !s) return s;
  }
  if (passwordDigest) {
    if (Status s = WriteFileAtomically(writing / kSavePasswordFile, *passwordDigest + "\r\n"); !s) return s;
  }
  if (records)
    if (Status s = records->WriteRecords(writing, folder); !s) return s;

  // The new save on the disk, then it takes the old one's place in one step.
  if (Status s = SyncFolder(writing); !s) return s;
  if (fs::exists(folder, error)) {
    if (::renameat2(AT_FDCWD, writing.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) != 0)
      return Error{"cannot put the new save in place of " + folder.string()};
    fs::remove_all(writing, error);  // now the old save
  } else {
    fs::rename(writing, folder, error);
    if (error) return Error{"cannot put the new save in place: " + error.message()};
  }
  (void)SyncFolder(folder.parent_path());
  return Status::Ok();
}

Result<LoadedSave> ReadSaveFolder(const fs::path& folder) {
  LoadedSave save;
  auto events = ReadProtectedLines(folder / kSaveEventFile, kEventStorePassword, kEventStoreMemberLimit);
  if (!events.ok()) return Error{events.message()};
  if (events->empty()) return Error{std::string(kSaveEventFile) + ": empty"};
  save.events = EventStore::FromLines(*events);
  save.homeScene = save.events.ReadInteger(kEventsSection, kHomeSceneEntry, 0);
  save.currentScene = save.events.ReadInteger(kEventsSection, kCurrentSceneEntry, 0);
  if (save.currentScene <= 0) return Error{std::string(kSaveEventFile) + ": no current scene"};

  auto goods = ReadSaveFile(folder / kSaveGoodsFile);
  if (!goods.ok()) return Error{std::string(kSaveGoodsFile) + ": " + goods.message()};
  if (goods->size() != static_cast<size_t>(GoodsCounts::kSize))
    return Error{std::string(kSaveGoodsFile) + ": " + std::to_string(goods->size()) + " bytes, not 1024"};
  std::copy(goods->begin(), goods->end(), save.goods.Bytes().begin());
  if (save.goods.Bytes()[0] != GoodsCheckDigit(save.goods)) return Error{std::string(kSaveGoodsFile) + ": the check digit does not match"};

  const std::string derived = PasswordOf(PasswordKind::Derived);
  const std::pair<const char*, std::optional<std::vector<std::string>>*> lists[] = {
      {kSaveOpenTasksFile, &save.tasks.open}, {kSaveCompletedTasksFile, &save.tasks.completed},
      {kSaveMessagesFile, &save.tasks.messages}};
  std::error_code error;
  for (const auto& [name, list] : lists) {
    if (!fs::exists(folder / name, error)) continue;
    auto lines = ReadProtectedLines(folder / name, derived, kDerivedMemberLimit);
    if (!lines.ok()) return Error{lines.message()};
    *list = ListOf(*lines);
  }
  if (fs::exists(folder / kSavePartyFile, error)) {
    auto lines = ReadProtectedLines(folder / kSavePartyFile, derived, kDerivedMemberLimit);
    if (!lines.ok()) return Error{lines.message()};
    std::vector<std::string> row(lines->begin(), lines->end());
    PartyTable check;
    if (Status read = check.ReadRowLines(row); !read) return Error{std::string(kSavePartyFile) + ": " + read.message()};
    save.party = std::move(row);
  }
  return save;
}

void ApplySave(LoadedSave save, GameState& state) {
  state.events = std::move(save.events);
  state.goods = save.goods;
  state.goods.Bytes()[0] = 0;
  state.tasks = std::move(save.tasks);
  state.HomeScene = save.homeScene;
  state.CurrentScene = save.currentScene;
  if (!save.party || !state.party.ReadRowLines(*save.party)) state.party.StartPlayer();
  state.UnsavedGame = false;
}

// The digest line of "role.dat", read only from a small regular file.
Result<LineList> ReadPasswordLines(const fs::path& folder) {
  auto bytes = ReadSaveFile(folder / kSavePasswordFile);
  if (!bytes) return Error{bytes.message()};
  return SplitLines(*bytes);
}

// True when the save folder holds something named "role.dat", whatever it is.
bool HasPasswordEntry(const fs::path& folder) {
  std::error_code error;
  return fs::exists(fs::symlink_status(folder / kSavePasswordFile, error));
}

PasswordCheck CheckSavePassword(const fs::path& folder, std::string_view enteredPassword) {
  auto lines = ReadPasswordLines(folder);
  // A "role.dat" that cannot be read as one (a link, a pipe, a giant) opens nothing.
  if (!lines && HasPasswordEntry(folder)) return enteredPassword.empty() ? PasswordCheck::NoPasswordGiven : PasswordCheck::Wrong;
  if (!lines || lines->empty() || lines->front().empty()) return PasswordCheck::Passed;
  if (enteredPassword.empty()) return PasswordCheck::NoPasswordGiven;
  return PasswordDigest(enteredPassword) == lines->front() ? PasswordCheck::Passed : PasswordCheck::Wrong;
}

bool IsProtectedSave(const fs::path& folder) {
  auto lines = ReadPasswordLines(folder);
  if (!lines) return HasPasswordEntry(folder);
  return !lines->empty() && !lines->front().empty();
}

std::vector<SaveEntry> ListSaves(const std::vector<fs::path>& places) {
  std::vector<SaveEntry> saves;
  std::error_code error;
  for (const fs::path& place : places) {
    if (place.empty()) continue;
    for (const auto& entry : fs::directory_iterator(place, error)) {
      // A link is never followed out of the save place.
      if (entry.is_symlink(error) || !entry.is_directory(error)) continue;
      const std::string name = entry.path().filename().string();
      if (name.empty() || name.front() == '.') continue;
      saves.push_back({entry.path(), name, IsProtectedSave(entry.path()), entry.last_write_time(error)});
    }
  }
  std::stable_sort(saves.begin(), saves.end(), [](const SaveEntry& a, const SaveEntry& b) { return a.time > b.time; });
  return saves;
}

int32_t CountSaves(const std::vector<fs::path>& places) { return static_cast<int32_t>(ListSaves(places).size()); }

Status DeleteSave(const fs::path& folder) {
  std::error_code error;
  const fs::path aside = folder.parent_path() / ("." + folder.filename().string() + ".deleting");
  fs::remove_all(aside, error);
  fs::rename(folder, aside, error);
  fs::remove_all(error ? folder : aside, error);
  if (error) return Error{"cannot delete " + folder.string() + ": " + error.message()};
  return Status::Ok();
}

int CleanSaveLeftovers(const std::vector<fs::path>& places) {
  int removed = 0;
  std::error_code error;
  for (const fs::path& place : places) {
    if (place.empty()) continue;
    std::vector<fs::path> leftovers;
    for (const auto& entry : fs::directory_iterator(place, error)) {
      const std::string name = entry.path().filename().string();
      const bool ours = name.size() > 1 && name.front() == '.' &&
                        (name.ends_with(".writing") || name.ends_with(".deleting"));
      if (ours && !entry.is_symlink(error) && entry.is_directory(error)) leftovers.push_back(entry.path());
    }
    for (const fs::path& leftover : leftovers) {
      fs::remove_all(leftover, error);
      removed += !error;
    }
  }
  return removed;
}

}  // namespace duvelin
