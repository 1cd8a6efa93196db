/*
 * Builds the save-game folder path from the environment without touching the disk: an absolute
 * XDG_DATA_HOME comes first, then HOME's .local/share, otherwise an empty path.
 */
#include "common/user_save_folder.h"

#include <cstdlib>

namespace duvelin {

std::filesystem::path UserSaveFolder() {
  std::filesystem::path data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    data = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    data = std::filesystem::path(home) / ".local" / "share";
  else
    return {};
  return data / "Duvelin" / kUserSaveFolderName;
}

}  // namespace duvelin
