// Saving and loading a game as the player asks for it: the maze refusal, the protected save's
// password checks, the overwrite question, the folder in "save\" or else in the per-user place,
// writing it whole, and loading a save back after its password and every file have been tested,
// each with the game's own messages. The save window gives the choices; the main window saves
// at once through the same procedure.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/clock.h"
#include "common/prompter.h"
#include "common/program_folder.h"
#include "script/save_games.h"

namespace duvelin {

struct SaveServices {
  GameState& state;
  Prompter& prompter;
  Clock& clock;
  ProgramFolder folder;
  std::filesystem::path userSaveFolder;          // the per-user place; empty: none
  SaveRecords* records = nullptr;               // the battle window's records
  std::function<std::string()> title = {};       // the game panel's caption (GBK)
  std::function<std::string()> sharedText = {};  // the interpreter's shared text result (GBK)
};

struct SaveRequest {
  bool fromMainWindow = false;                  // game_save(1), the exit dialog: a new folder, no questions
  bool memoryCard = false;                      // the memory card may save in a maze
  std::optional<std::filesystem::path> target;  // the save selected in the list
  bool protectedSave = false;
  std::string password, repeat;                 // GBK as typed
};

enum class SaveOutcome { Saved, Refused, Failed };

// SaveGame; `saved` gets the folder written.
SaveOutcome SaveGame(const SaveRequest& request, SaveServices& services, std::filesystem::path* saved = nullptr);

enum class LoadOutcome { Loaded, Refused, Damaged };

// What a player reads when a save cannot be loaded; the technical reason follows on a line of
// its own.
inline constexpr char kDamagedSaveMessage[] = "存档已损坏，不能读取。";
// Loads the save after its password test; `protectedBox` is ticked when the save asks for a
// password that was not given.
LoadOutcome LoadGame(const std::filesystem::path& folder, const std::string& password, SaveServices& services,
                     const std::function<void()>& tickProtectedBox = {});

// The places of saves: "save\" of the program folder, then the per-user place.
std::vector<std::filesystem::path> SavePlaces(const SaveServices& services);

}  // namespace duvelin
