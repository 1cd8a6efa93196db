/*
 * Decides whether a program folder may be written, and keeps a per-user copy of an installed tree
 * current. SyncUserProgramFolder lists the installed files and compares a stamp of their names,
 * sizes and times with the one saved last time, stopping early when they match. Otherwise it links
 * each executable and copies or keeps each other file, choosing by the MD5 sums of the installed
 * file, of the user's file and of the sum recorded in the manifest. The manifest is rewritten
 * after every run, but the stamp only after a run without error, so a failed run is repeated in
 * full on the next start.
 */
#include "common/user_program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "common/file_io.h"
#include "common/md5.h"

namespace duvelin {
namespace fs = std::filesystem;

namespace {

bool IsProgramFile(const fs::path& file) {
  struct stat info {};
  // Any file whose owner-execute bit is set counts as a program; stat follows links, and a file
  // stat cannot read counts as not a program.
  return ::stat(file.c_str(), &info) == 0 && (info.st_mode & S_IXUSR) != 0;
}

// Every regular file below `root`, relative, in a fixed order; the copy's own records excluded.
std::vector<fs::path> FilesBelow(const fs::path& root) {
  std::vector<fs::path> files;
  std::error_code error;
  // An error during the walk ends it, leaving only the files found before the error.
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    fs::path relative = it->path().lexically_relative(root);
    const std::string name = relative.filename().string();
    // The copy's record files are skipped by file name at any depth, so they never enter the stamp
    // and are never copied over the user's.
    if (name == kInstalledMarker || name == kUserManifest || name == kUserStamp) continue;
    files.push_back(std::move(relative));
  }
  // Sorting makes the stamp text come out the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// What the installed tree looks like from its names, sizes and times, without reading it.
std::string TreeStamp(const fs::path& root, const std::vector<fs::path>& files) {
  std::ostringstream text;
  for (const fs::path& file : files) {
    struct stat info {};
    // A file that vanished since the listing is left out of the stamp rather than failing it.
    if (::stat((root / file).c_str(), &info) != 0) continue;
    text << file.string() << '\t' << info.st_size << '\t' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec << '\n';
  }
  // Any change in a file's size or modification time (down to the nanosecond), and any added or
  // removed file, changes this sum and so forces a full sync.
  return Md5Hex(text.str());
}

std::map<std::string, std::string> ReadManifest(const fs::path& file) {
  std::map<std::string, std::string> manifest;
  Result<std::string> bytes = ReadWholeFile(file);
  if (!bytes) return manifest;
  std::istringstream lines(*bytes);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t tab = line.find('\t');
    // Each line reads "sum<TAB>path" and is keyed by its path; lines without a tab are ignored,
    // and a missing or unreadable manifest gives an empty map.
    if (tab != std::string::npos) manifest[line.substr(tab + 1)] = line.substr(0, tab);
  }
  return manifest;
}

}  // namespace

bool FolderIsOwnProgramFolder(const fs::path& folder) {
  std::error_code error;
  // An installed tree is refused even when it is writable; an error while checking for the marker
  // counts as no marker.
  if (fs::exists(folder / kInstalledMarker, error)) return false;
  return ::access(folder.c_str(), W_OK) == 0;
}

fs::path UserProgramFolderPath() {
  // XDG_DATA_HOME is used only when it is an absolute path; with no HOME either, /tmp stands in
  // for the home folder.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / "duvelin";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "duvelin";
}

Result<UserFolderSync> SyncUserProgramFolder(const fs::path& installed, const fs::path& user) {
  UserFolderSync report;
  std::error_code error;
  fs::create_directories(user, error);
  // Returns before listing anything when the user folder cannot be made.
  if (error) return Error{"无法建立用户程序目录 " + user.string() + "：" + error.message()};
  const std::vector<fs::path> files = FilesBelow(installed);
  const std::string stamp = TreeStamp(installed, files);
  // An equal stamp means nothing installed changed since the last completed sync, so no file is
  // read or compared.
  if (Result<std::string> last = ReadWholeFile(user / kUserStamp); last && *last == stamp) {
    report.skipped = true;
    return report;
  }
  std::map<std::string, std::string> manifest = ReadManifest(user / kUserManifest);
  Status failed = Status::Ok();
  for (const fs::path& relative : files) {
    const fs::path from = installed / relative;
    const fs::path to = user / relative;
    if (IsProgramFile(from)) {
      // Programs run from their installed place, so an upgrade reaches them at once.
      std::error_code linkError;
      // A link that already points at the installed file is left alone and not counted; anything
      // else at that place, a user's file included, is removed and replaced by the link.
      if (fs::is_symlink(to, linkError) && fs::read_symlink(to, linkError) == from) continue;
      fs::create_directories(to.parent_path(), linkError);
      fs::remove(to, linkError);
      fs::create_symlink(from, to, linkError);
      if (linkError) {
        failed = Error{"无法链接 " + to.string() + "：" + linkError.message()};
        break;
      }
      ++report.linked;
      continue;
    }
    Result<std::string> bytes = ReadWholeFile(from);
    if (!bytes) {
      failed = Error{bytes.message()};
      break;
    }
    const std::string installedSum = Md5Hex(*bytes);
    const std::string key = relative.string();
    if (fs::exists(to, error)) {
      Result<std::string> current = ReadWholeFile(to);
      const std::string currentSum = current ? Md5Hex(*current) : std::string();
      // A file already equal to the installed one is recorded under its sum, however it got there,
      // and is not counted.
      if (currentSum == installedSum) {
        manifest[key] = installedSum;
        continue;
      }
      auto recorded = manifest.find(key);
      // Example: the installed sum is X and the user's file has sum Y. If the manifest records Y,
      // the user never touched the file since it was copied, so it is replaced by X; if the
      // manifest records Z or nothing, the file is kept. An unreadable user file gets an empty sum
      // and is also kept.
      if (recorded == manifest.end() || recorded->second != currentSum) {
        ++report.kept;  // the user's own version
        continue;
      }
    }
    fs::create_directories(to.parent_path(), error);
    // A write failure ends the loop; files copied before it stay as they were written.
    if (Status written = WriteFileAtomically(to, *bytes); !written) {
      failed = written;
      break;
    }
    manifest[key] = installedSum;
    ++report.copied;
  }
  // The manifest is written even after a failure, so files already copied keep their records; its
  // own write error is reported only when no earlier error happened.
  std::string manifestText;
  for (const auto& [path, sum] : manifest) manifestText += sum + "\t" + path + "\n";
  if (Status written = WriteFileAtomically(user / kUserManifest, manifestText); !written && failed) failed = written;
  if (!failed) return Error{failed.message()};
  // The stamp is written last, and only when everything before it succeeded.
  if (Status written = WriteFileAtomically(user / kUserStamp, stamp); !written) return Error{written.message()};
  return report;
}

}  // namespace duvelin
