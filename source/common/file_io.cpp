/*
 * Whole-file reads, atomic replacement of files with POSIX calls, and clean-up of the temporaries
 * that replacement leaves behind. Writes go through TemporarySibling, whose "<path>.<16 hex
 * digits>.tmp" name is the very pattern RemoveTemporarySiblings looks for, so the two must change
 * together. Failures come back as an Error whose text names the action, the path and the system's
 * reason.
 */
#include "common/file_io.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

namespace duvelin {
namespace fs = std::filesystem;
namespace {

// Gives texts such as "cannot open /save/a.dat: No such file or directory".
Error FileError(const char* what, const fs::path& path, int error) {
  return Error{std::string(what) + " " + path.string() + ": " + std::strerror(error)};
}

std::string TemporarySibling(const fs::path& path) {
  // Seeded once per process and shared by every call.
  static std::mt19937_64 generator{std::random_device{}()};
  char suffix[32];
  // %016llx zero-pads, so the suffix always holds exactly 16 hex digits, which the clean-up's name
  // check relies on.
  std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(generator()));
  return path.string() + suffix;
}

}  // namespace

Result<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The stream may leave errno unset, hence ENOENT as the fallback reason.
  if (!in) return FileError("cannot open", path, errno ? errno : ENOENT);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return FileError("cannot read", path, EIO);
  return bytes;
}

Result<std::string> ReadRegularFile(const fs::path& path, size_t maxBytes) {
  // Not following a link, and not waiting for a writer of a pipe: the kind is judged first.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return FileError("cannot open", path, errno);
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return Error{"not a regular file: " + path.string()};
  }
  // The measured size is checked first, so an oversized file is refused before any buffer is made.
  if (static_cast<uintmax_t>(status.st_size) > maxBytes) {
    ::close(fd);
    return Error{"larger than such a file can be: " + path.string()};
  }
  std::string bytes(static_cast<size_t>(status.st_size), '\0');
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      // The file may have grown since it was measured: one byte more tells.
      if (bytes.size() >= maxBytes + 1) break;
      bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
    }
    const ssize_t read = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (read < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return FileError("cannot read", path, error);
    }
    if (read == 0) break;
    got += static_cast<size_t>(read);
  }
  ::close(fd);
  if (got > maxBytes) return Error{"larger than such a file can be: " + path.string()};
  bytes.resize(got);
  return bytes;
}

Status WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  const std::string temporary = TemporarySibling(path);
  // O_EXCL makes the open fail rather than write through a file that already has this name.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return FileError("cannot create", temporary, errno);
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // write may take fewer bytes than asked; the loop advances by what it actually wrote.
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      return FileError("cannot write", path, error);
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  const int syncResult = ::fsync(fd);
  // errno is saved before close, which may overwrite it.
  const int syncError = errno;
  const int closeResult = ::close(fd);
  if (syncResult != 0 || closeResult != 0) {
    int error = syncResult != 0 ? syncError : errno;
    ::unlink(temporary.c_str());
    return FileError("cannot write", path, error);
  }
  // The temporary sits in the same folder, so rename replaces the target in one step on the same
  // file system.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    return FileError("cannot replace", path, error);
  }
  return Status::Ok();
}

Status RemoveFileIfPresent(const fs::path& path) {
  std::error_code error;
  // A missing file makes fs::remove return false without setting the error, so it passes as
  // success.
  fs::remove(path, error);
  if (error) return Error{"cannot delete " + path.string() + ": " + error.message()};
  return Status::Ok();
}

}  // namespace duvelin

namespace duvelin {

int RemoveTemporarySiblings(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  int removed = 0;
  std::error_code error;
  std::vector<fs::path> leftovers;
  // A folder that cannot be read leaves the loop empty, and the function then returns 0.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // "<name>." + 16 hexadecimal digits + ".tmp"
    if (name.size() < 22 || !name.ends_with(".tmp")) continue;
    const std::string_view digits = std::string_view(name).substr(name.size() - 20, 16);
    const bool ours = name[name.size() - 21] == '.' &&
                      std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    // Links and entries that are not regular files are left alone even when the name matches.
    if (ours && entry.is_regular_file(error) && !entry.is_symlink(error)) leftovers.push_back(entry.path());
  }
  // Removal waits until the scan ends so the folder is not changed while it is iterated; each bool
  // result adds 0 or 1.
  for (const fs::path& leftover : leftovers) removed += fs::remove(leftover, error);
  return removed;
}

}  // namespace duvelin
