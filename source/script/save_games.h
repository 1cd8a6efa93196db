// Save games: the folder name from the save title and the time, the goods counts' check digit,
// writing a save folder (event store with the home and current scene, goods counts, task and
// message lists, the battle window's records, the password digest) so that it is always whole —
// the new save is written into a hidden folder beside it and swapped in at once when every file
// is on disk — and reading one back with its tests, the password test, the list of saves in
// both places, counting and deleting them. The save window and its messages are the window's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/line_list.h"
#include "common/result.h"
#include "script/event_store.h"
#include "script/game_state.h"

namespace duvelin {

// The files of a save folder.
inline constexpr char kSaveEventFile[] = "event.fpp";
inline constexpr char kSaveGoodsFile[] = "wp.upp";
inline constexpr char kSaveOpenTasksFile[] = "task_uncomp.upp";
inline constexpr char kSaveCompletedTasksFile[] = "task_comp.upp";
inline constexpr char kSaveMessagesFile[] = "message.upp";
inline constexpr char kSavePasswordFile[] = "role.dat";
// The player's row of the party table: money, experience, spirit, tasks, pills.
inline constexpr char kSavePartyFile[] = "party.upp";
inline constexpr int32_t kHomeSceneEntry = 999;
inline constexpr int32_t kCurrentSceneEntry = 1000;

// What the word-battle window writes into a save and reads back from it: its quick slots,
// review lists and state record. `folder` is where the files go; `finalFolder` is the name the
// save will have (the review lists of a protected save follow it).
class SaveRecords {
 public:
  virtual ~SaveRecords() = default;
  virtual Status WriteRecords(const std::filesystem::path& folder, const std::filesystem::path& finalFolder) = 0;
  virtual Status ReadRecords(const std::filesystem::path& folder) = 0;
};

// The check digit of the goods counts: bytes 1–1023, the odd-numbered ones three times.
uint8_t GoodsCheckDigit(const GoodsCounts& goods);

// A save folder's name on disk is at most this long, so that the hidden names it takes while
// it is written or removed (".<name>.deleting") stay within the file system's 255 bytes.
inline constexpr size_t kMaxSaveFolderNameBytes = 245;

// The folder name: the title with the time text ("yyyy-MM-dd hh:mm:ss" with its blanks, "-",
// ":", "/" and "\" removed), and for a protected save "!" and `protectText` unless the name
// already holds a "!". Characters a file name cannot hold are taken out of the title, and a
// title too long for the limit above is cut by whole characters.
std::string SaveFolderName(std::string_view gbkTitle, const LocalDateTime& now,
                           std::optional<std::string_view> protectText = std::nullopt);

// The MD5 digest of a password as "role.dat" holds it (32 upper-case hexadecimal digits).
std::string PasswordDigest(std::string_view password);

// Writes the save of `state` as `folder`, whole or not at all. The event store gets entries 999
// and 1000 first. `passwordDigest` makes it a protected save.
Status WriteSaveFolder(const std::filesystem::path& folder, GameState& state, SaveRecords* records,
                       const std::optional<std::string>& passwordDigest);

// A save read back, every file tested; nothing of the running game is touched.
struct LoadedSave {
  EventStore events = EventStore::NewGame();
  GoodsCounts goods;
  TaskLists tasks;
  int32_t homeScene = 0;
  int32_t currentScene = 0;
  // The player's row; nothing for a save made before the player was kept (a fresh player).
  std::optional<std::vector<std::string>> party;
};
Result<LoadedSave> ReadSaveFolder(const std::filesystem::path& folder);
// Puts a read save into the running game (the battle window's records are read separately).
void ApplySave(LoadedSave save, GameState& state);

// The password test: the digest of "role.dat" (when it has one) against the entered password.
enum class PasswordCheck { Passed, NoPasswordGiven, Wrong };
PasswordCheck CheckSavePassword(const std::filesystem::path& folder, std::string_view enteredPassword);
bool IsProtectedSave(const std::filesystem::path& folder);

struct SaveEntry {
  std::filesystem::path folder;
  std::string name;  // the folder's name (GBK as on disk)
  bool protectedSave = false;
  std::filesystem::file_time_type time;
};
// Every save folder of the places given, newest first; hidden folders (a save being written)
// are not saves.
std::vector<SaveEntry> ListSaves(const std::vector<std::filesystem::path>& places);
int32_t CountSaves(const std::vector<std::filesystem::path>& places);
// Removes a save folder whole: first renamed aside (hidden), so that a kill in the middle never
// leaves it listed half-removed.
Status DeleteSave(const std::filesystem::path& folder);
// What a killed run left in the save places: saves half written (".<name>.writing") or half
// removed (".<name>.deleting"). Only those names are touched. Returns how many went.
int CleanSaveLeftovers(const std::vector<std::filesystem::path>& places);

}  // namespace duvelin
