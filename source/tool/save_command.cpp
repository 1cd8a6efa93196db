// duvelin-tool save: the save games of a program folder and the per-user place listed, a save
// folder checked file by file, and a save copied onto another the way the game writes saves
// (whole or not at all).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/program_folder.h"
#include "common/user_save_folder.h"
#include "script/save_games.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {
namespace fs = std::filesystem;

// Help text: printed on standard error with status 2 when there are no arguments, and on standard
// output with status 0 for --help or -h.
const char kUsage[] =
    "usage: duvelin-tool save list [--program-folder DIR]\n"
    "       duvelin-tool save check FOLDER\n"
    "       duvelin-tool save copy FROM TO\n"
    "\n"
    "list   prints one line per save game of DIR\\save\\ and of the per-user place, newest first:\n"
    "       '<folder> <protected|open> scene <N> <yyyy-mm-dd hh:mm>'.\n"
    "check  tests every file of a save folder (the archives with their passwords, the goods\n"
    "       counts' check digit, the lists); prints 'ok', or each fault and exits 1.\n"
    "copy   reads the save FROM whole and writes it as TO, replacing TO only once the copy is\n"
    "       complete, as the game writes its saves.\n";

// Labels the message with "save" through the shared tool::Fail and returns its status.
int Fail(const std::string& message) { return tool::Fail("save", message); }

// Converts the file_clock time to system_clock seconds since the epoch, breaks it into local time
// with localtime_r, and formats it as "yyyy-mm-dd hh:mm". That is 16 characters, which fits the
// 32-byte buffer.
std::string TimeText(fs::file_time_type time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::file_clock::to_sys(time).time_since_epoch())
                           .count();
  const std::time_t flat = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&flat, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// The battle window's records of a save, copied as files.
class CopiedRecords final : public SaveRecords {
 public:
  explicit CopiedRecords(fs::path from) : m_from(std::move(from)) {}
  Status WriteRecords(const fs::path& folder, const fs::path&) override {
    std::error_code error;
    // The error_code overload means a source folder that cannot be listed gives an empty loop, and
    // Ok is returned without copying anything.
    for (const auto& entry : fs::directory_iterator(m_from, error)) {
      const std::string name = entry.path().filename().string();
      const bool ownFile = name == kSaveEventFile || name == kSaveGoodsFile || name == kSaveOpenTasksFile ||
                           name == kSaveCompletedTasksFile || name == kSaveMessagesFile || name == kSavePasswordFile ||
                           name == kSavePartyFile;
      if (ownFile || !entry.is_regular_file(error)) continue;
      auto bytes = ReadWholeFile(entry.path());
      // The first file that cannot be read or written stops the copy with its error. Files copied
      // before it are left in place.
      if (!bytes.ok()) return Error{"cannot copy " + name + ": " + bytes.message()};
      if (Status written = WriteFileAtomically(folder / name, *bytes); !written) return written;
    }
    return Status::Ok();
  }
  // Reading records is not needed for a copy, so it reports success and does nothing.
  Status ReadRecords(const fs::path&) override { return Status::Ok(); }

 private:
  fs::path m_from;
};

}  // namespace

int RunSaveCommand(const Arguments& args) {
  // The comma operator prints the usage and then returns 2.
  if (args.empty()) return std::fputs(kUsage, stderr), 2;
  if (args[0] == "--help" || args[0] == "-h") return std::fputs(kUsage, stdout), 0;
  if (args[0] == "list") {
    fs::path programFolder = ExecutableFolder();
    // The environment variable overrides the executable's folder, and --program-folder overrides
    // both. Every argument after "list" must belong to a --program-folder DIR pair.
    if (const char* env = std::getenv("DUVELIN_PROGRAM_FOLDER"); env && *env) programFolder = env;
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] != "--program-folder" || i + 1 >= args.size()) return Fail("list takes --program-folder DIR");
      programFolder = args[++i];
    }
    // Saves come from the program folder's save directory and the per-user save folder, in the
    // order ListSaves returns them. Each save is read again only to show its current scene, and a
    // save that fails to read shows scene 0.
    for (const SaveEntry& save : ListSaves({ProgramFolder(programFolder).Resolve("save"), UserSaveFolder()})) {
      auto loaded = ReadSaveFolder(save.folder);
      std::printf("%s %s scene %d %s\n", save.folder.string().c_str(), save.protectedSave ? "protected" : "open",
                  loaded.ok() ? loaded->currentScene : 0, TimeText(save.time).c_str());
    }
    return 0;
  }
  if (args[0] == "check") {
    if (args.size() != 2) return Fail("check takes one FOLDER");
    auto loaded = ReadSaveFolder(args[1]);
    // A failed read prints its reason on standard output and returns 1. Only a full successful
    // read prints "ok".
    if (!loaded.ok()) return std::printf("%s\n", loaded.message().c_str()), 1;
    std::printf("ok\n");
    return 0;
  }
  if (args[0] == "copy") {
    if (args.size() != 3) return Fail("copy takes FROM and TO");
    // The source is read and checked in full before anything is written, so an unreadable FROM
    // leaves TO untouched.
    auto loaded = ReadSaveFolder(args[1]);
    if (!loaded.ok()) return std::printf("%s\n", loaded.message().c_str()), 1;
    GameState state;
    // The loaded save is applied to a fresh game state, and WriteSaveFolder writes TO from that
    // state.
    ApplySave(std::move(*loaded), state);
    std::optional<std::string> digest;
    // The first line of the source's password file, if that file has any lines, is passed on as
    // the digest. A missing or empty file leaves the digest unset.
    if (auto lines = ReadLineList(fs::path(args[1]) / kSavePasswordFile); lines && !lines->empty()) digest = lines->front();
    CopiedRecords records(args[1]);
    if (Status written = WriteSaveFolder(args[2], state, &records, digest); !written)
      return std::printf("%s\n", written.message().c_str()), 1;
    std::printf("ok\n");
    return 0;
  }
  return Fail("unknown subcommand '" + args[0] + "' (try --help)");
}

}  // namespace duvelin::tool
