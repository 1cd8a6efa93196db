// Fuzz harness of the save folder reader and the task file: the parts of the input become the
// files of a save (the event store and the lists packed with their passwords, the goods counts
// and "role.dat" as they are) and the task file of a program folder. The save is read and its
// password tested; the game then accepts and completes tasks from the task file. A save that is
// read must carry a goods check digit that matches and a current scene.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/file_io.h"
#include "common/line_list.h"
#include "common/program_folder.h"
#include "content/protected_text.h"
#include "fuzz_support.h"
#include "script/browser/memory_browser.h"
#include "script/game_session.h"
#include "script/save_games.h"
#include "settings/game_options.h"

namespace fs = std::filesystem;
using duvelin::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto parts = duvelin::fuzz::Parts(bytes, 5);
  const fs::path root = duvelin::fuzz::FreshScratchFolder();
  const fs::path save = root / "save" / "game";
  std::error_code error;
  fs::create_directories(save, error);
  fs::create_directories(root / "dat", error);
  (void)duvelin::WriteProtectedText(save / duvelin::kSaveEventFile, duvelin::PasswordKind::EventStore,
                                    duvelin::SplitLines(parts[0]));
  (void)duvelin::WriteFileAtomically(save / duvelin::kSaveGoodsFile, std::string(parts[1]));
  (void)duvelin::WriteProtectedText(save / duvelin::kSaveOpenTasksFile, duvelin::PasswordKind::Derived,
                                    duvelin::SplitLines(parts[2]));
  (void)duvelin::WriteFileAtomically(save / duvelin::kSavePasswordFile, std::string(parts[3]));
  (void)duvelin::WriteProtectedText(root / "dat" / "task.upp", duvelin::PasswordKind::Derived,
                                    duvelin::SplitLines(parts[4]));

  auto loaded = duvelin::ReadSaveFolder(save);
  if (loaded.ok()) {
    Require(loaded->goods.Bytes()[0] == duvelin::GoodsCheckDigit(loaded->goods), "the check digit matches");
    Require(loaded->currentScene > 0, "a save names its scene");
  }
  (void)duvelin::CheckSavePassword(save, "secret");
  (void)duvelin::ListSaves({root / "save"});

  duvelin::MemoryBrowser browser;
  duvelin::fuzz::SilentPrompter prompter;
  duvelin::TGameOptions options;
  const duvelin::ProgramFolder folder(root);
  duvelin::GameSession session(duvelin::GameSessionServices{browser, prompter, options, folder});
  session.State().StartNewGame();
  if (loaded.ok()) duvelin::ApplySave(std::move(*loaded), session.State());
  for (int task = 1; task <= 3; ++task) {
    try {
      session.Script().RunStatements("game_add_task(100" + std::to_string(task) + ");game_comp_task(100" +
                                     std::to_string(task) + ")");
    } catch (const std::exception&) {
      // An error of the command language reaches the error trap in the program.
    }
  }
  return 0;
}
