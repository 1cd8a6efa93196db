// The program folder of an installed copy. An installed tree (it carries kInstalledMarker, which
// the install step writes) or any folder the user cannot write is never written: the program
// works on a copy in the user's data directory instead ($XDG_DATA_HOME/duvelin, else
// ~/.local/share/duvelin). The copy is made on the first start and brought up to date on later
// ones: a file the user never changed is replaced by a newer installed one, a changed one is
// kept, and files the user made are left alone. A file counts as unchanged while its MD5 equals
// the one recorded in the copy's manifest when it was copied. Programs are linked, not copied.
// Choosing the folder at start is the shell's; this file knows no command line.
#pragma once

#include <filesystem>
#include <string>

#include "common/result.h"

namespace duvelin {

inline constexpr char kInstalledMarker[] = ".duvelin-installed";
inline constexpr char kUserManifest[] = ".duvelin-manifest";
inline constexpr char kUserStamp[] = ".duvelin-stamp";

// A file can be made in `folder` by this process (and the folder is not an installed tree).
bool FolderIsOwnProgramFolder(const std::filesystem::path& folder);

// $XDG_DATA_HOME/duvelin, else $HOME/.local/share/duvelin.
std::filesystem::path UserProgramFolderPath();

struct UserFolderSync {
  bool skipped = false;  // the installed tree has not changed since the last start
  int copied = 0;        // new files, and installed files that replaced unchanged ones
  int kept = 0;          // files the user changed, left as they are
  int linked = 0;        // programs linked to their installed files
};

// Brings `user` up to date with `installed` (made when missing). An error leaves what was
// already copied whole and says which file failed.
Result<UserFolderSync> SyncUserProgramFolder(const std::filesystem::path& installed, const std::filesystem::path& user);

}  // namespace duvelin
