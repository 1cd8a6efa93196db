// The per-user place of save games: the user's data folder (XDG_DATA_HOME, else
// ~/.local/share) + "Duvelin/背单词游戏存盘数据", the same folder the desktop's application-data
// location names for this program. The second choice of a save after the program folder's
// "save\"; empty when the user has no home.
#pragma once

#include <filesystem>

namespace duvelin {

inline constexpr char kUserSaveFolderName[] = "背单词游戏存盘数据";

std::filesystem::path UserSaveFolder();

}  // namespace duvelin
