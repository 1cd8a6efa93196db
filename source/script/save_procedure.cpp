/*
 * Runs the save and load procedures the player triggers, and turns each refusal or failure into a
 * prompter message plus an outcome value. SaveGame checks the maze rule and the password pair. It
 * then asks before overwriting a chosen save and tests that save's password. Next it tries each
 * save place in turn until WriteSaveFolder succeeds, and only after that removes the replaced
 * folder and clears the unsaved flag. LoadGame tests the password, reads every save file, then
 * reads the battle window's records, and applies the save to the game state only when both reads
 * succeed.
 */
#include "script/save_procedure.h"

#include "common/gbk_text.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;
using Buttons = Prompter::Buttons;
using Icon = Prompter::Icon;

void Tell(Prompter& prompter, const char* text, const char* caption, Icon icon = Icon::None) {
  prompter.ShowMessage(text, caption, Buttons::Ok, icon);
}

// Only Passed gives true; the other two outcomes show their message. For a missing password the
// callback, when one is set, runs before the message. The return after the switch covers a value
// outside the three enumerators.
bool PasswordPasses(const fs::path& folder, const std::string& password, Prompter& prompter,
                    const std::function<void()>& tickProtectedBox) {
  switch (CheckSavePassword(folder, password)) {
    case PasswordCheck::Passed: return true;
    case PasswordCheck::Wrong: Tell(prompter, "密码错误。", "密码错误"); return false;
    case PasswordCheck::NoPasswordGiven:
      if (tickProtectedBox) tickProtectedBox();
      Tell(prompter, "该档案被加密，请输入密码。", "输入密码");
      return false;
  }
  return false;
}

}  // namespace

// The order is relied on by SaveGame: index 0 gets the full name, with the protect text, and any
// later place gets the plain name.
std::vector<fs::path> SavePlaces(const SaveServices& services) {
  return {services.folder.Resolve("save"), services.userSaveFolder};
}

SaveOutcome SaveGame(const SaveRequest& request, SaveServices& services, fs::path* saved) {
  Prompter& prompter = services.prompter;
  // All three checks come before anything is written, so a refusal leaves every save folder as it
  // was.
  if ((services.state.SceneAttributes & SCENE_MAZE) && !request.memoryCard) {
    Tell(prompter, "迷宫内不能存盘，需要退出迷宫或者使用游戏道具存储卡存盘。", "提示");
    return SaveOutcome::Refused;
  }
  if (request.protectedSave && request.password.empty()) {
    Tell(prompter, "您选择了加密存档，但您没有输入密码。请在右下角的密码框内输入密码。", "输入密码");
    return SaveOutcome::Refused;
  }
  if (request.protectedSave && request.password != request.repeat) {
    Tell(prompter, "您前后两次输入的密码不同，密码和再次重复的密码必须相同。", "不相同的密码");
    return SaveOutcome::Refused;
  }
  const std::string title = services.title ? services.title() : std::string();
  std::optional<std::string> protectText;
  // The optional is set, even to an empty text, only for a protected save; that is what makes
  // SaveFolderName mark the name as protected.
  if (request.protectedSave) protectText = services.sharedText ? services.sharedText() : std::string();
  // The name in the file system's own encoding; the per-user place takes the title and time only.
  const LocalDateTime now = services.clock.Now();
  const std::string name = GbkToUtf8(
      SaveFolderName(title, now, protectText ? std::optional<std::string_view>(*protectText) : std::nullopt));
  // Both names use the same `now`, so the two places would differ only by the protect text.
  const std::string plainName = GbkToUtf8(SaveFolderName(title, now));

  std::optional<fs::path> replaced;
  // An overwrite only remembers the chosen folder: the new save gets its own name, and the old
  // folder is deleted after the write succeeds. The main window's save never asks.
  if (!request.fromMainWindow && request.target) {
    const std::string question = "是否覆盖档案：" + request.target->filename().string() + " ？";
    if (!prompter.AskYesNo(question, "询问")) return SaveOutcome::Refused;
    if (!PasswordPasses(*request.target, request.password, prompter, {})) return SaveOutcome::Refused;
    replaced = *request.target;
  }

  // "save\" first, the per-user place when the save cannot be made there (the place cannot be
  // made, or is not writable, or the name does not fit).
  std::optional<std::string> digest;
  if (request.protectedSave) digest = PasswordDigest(request.password);
  fs::path folder;
  std::error_code error;
  const std::vector<fs::path> places = SavePlaces(services);
  // The loop stops at the first place that is written. A failed place shows its message and the
  // next place is tried, so an error message can still end in Saved.
  for (size_t i = 0; i < places.size() && folder.empty(); ++i) {
    const fs::path& place = places[i];
    if (place.empty()) continue;
    const fs::path target = place / (i == 0 ? name : plainName);
    fs::create_directories(place, error);
    if (error) {
      prompter.ShowMessage("创建文件夹失败：" + target.string() + "\n" + error.message(), "", Buttons::Ok, Icon::Error);
      continue;
    }
    // The save chosen in the list takes the new name: it is written whole under it, then the
    // old folder goes.
    if (Status written = WriteSaveFolder(target, services.state, services.records, digest); !written) {
      prompter.ShowMessage("创建文件夹失败：" + target.string() + "\n" + written.message(), "", Buttons::Ok, Icon::Error);
      continue;
    }
    folder = target;
  }
  if (folder.empty()) {
    prompter.ShowMessage("创建存盘目录失败。如果是在 Vista 下，您可以以管理员身份运行游戏，或者对游戏安装目录内的save文件夹单独授予权限，或者不把游戏安装在系统盘，可以安装在D盘，E盘等。",
                         "失败", Buttons::Ok, Icon::Error);
    return SaveOutcome::Failed;
  }
  // If the new folder has the same absolute path as the replaced one (same title and second), the
  // write has already replaced it in place. Deleting it then would remove the new save. The result
  // of DeleteSave is not checked.
  if (replaced && fs::absolute(*replaced, error) != fs::absolute(folder, error)) DeleteSave(*replaced);
  services.state.UnsavedGame = false;
  if (saved) *saved = folder;
  return SaveOutcome::Saved;
}

LoadOutcome LoadGame(const fs::path& folder, const std::string& password, SaveServices& services,
                     const std::function<void()>& tickProtectedBox) {
  // The password is tested before any file is read, so a wrong or missing password is reported
  // without touching the save.
  if (!PasswordPasses(folder, password, services.prompter, tickProtectedBox)) return LoadOutcome::Refused;
  auto save = ReadSaveFolder(folder);
  if (!save.ok()) {
    services.prompter.ShowMessage(std::string(kDamagedSaveMessage) + "\n" + save.message(), "读取进度",
                                  Buttons::Ok, Icon::Error);
    return LoadOutcome::Damaged;
  }
  // Both reads must succeed before ApplySave; either failure returns Damaged with the game state
  // not yet changed.
  if (services.records)
    if (Status read = services.records->ReadRecords(folder); !read) {
      services.prompter.ShowMessage(std::string(kDamagedSaveMessage) + "\n" + read.message(), "读取进度",
                                    Buttons::Ok, Icon::Error);
      return LoadOutcome::Damaged;
    }
  ApplySave(std::move(*save), services.state);
  return LoadOutcome::Loaded;
}

}  // namespace duvelin
