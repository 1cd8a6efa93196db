/*
 * Reads, imports and writes reading packages, zip archives of the material library's text folder,
 * through libzip. Each stored name is decoded to UTF-8 and classified: absolute paths, control
 * characters, ".." components, empty names and symbolic links are refused with a reason, the rest
 * become a relative path. Import resolves each accepted path below the library, refuses it again
 * when an existing link on disk would lead outside, and writes files while capping each entry and
 * the running total of unpacked bytes. Export packs a folder tree through PackageWriter into a
 * randomly named temporary file beside the target, renamed into place only once complete. The last
 * functions wrap import and export in the program's messages, questions and save dialog.
 */
#include "reader/reading_package.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <random>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "reader/material_tree.h"

namespace duvelin {
namespace fs = std::filesystem;
namespace {

struct ZipCloser {
  // zip_discard frees the archive without writing anything, which fits archives opened read-only;
  // the handle frees it on every early return.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

std::string ZipErrorText(int code) {
  zip_error_t error;
  // Turns an error code from zip_open into text; the zip_error_t has to be finalised after use.
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

Result<ZipHandle> OpenForReading(const fs::path& package) {
  std::error_code statusError;
  // The error code keeps is_regular_file from throwing; any failure reads as a missing package.
  if (!fs::is_regular_file(package, statusError)) return Error{"阅读包不存在：" + package.string()};
  int code = 0;
  zip_t* archive = zip_open(package.c_str(), ZIP_RDONLY, &code);
  if (!archive) return Error{"无法读取阅读包 " + package.string() + "：" + ZipErrorText(code)};
  return ZipHandle(archive);
}

// Well-formed UTF-8 whose characters are ASCII or at least U+0800 (Chinese is), the form that
// Info-ZIP's zip stores on Linux without setting the UTF-8 flag. GBK names rarely pass: their
// bytes seldom line up as UTF-8, and then mostly as two-byte sequences below U+0800.
bool LooksLikeUtf8Name(std::string_view name) {
  size_t i = 0;
  while (i < name.size()) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Only three- and four-byte lead bytes are taken; a two-byte lead (0xC0–0xDF), a stray
    // continuation byte or a lead above 0xF4 makes the name not UTF-8.
    size_t length = c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > name.size()) return false;
    char32_t value = c & (length == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(name[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    // Three-byte forms below U+0800, surrogates and values past U+10FFFF are refused. Example:
    // bytes E4 B8 AD give 0x4, then 0x138, then 0x4E2D, above 0x800, so they pass.
    if (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return false;
    if (length == 4 && value < 0x10000) return false;
    i += length;
  }
  return true;
}

// The entry's name in UTF-8. libzip hands out the raw bytes unchanged when the UTF-8 flag is
// set (or the name is ASCII) and a CP437 reading otherwise; a difference means no flag.
std::string DecodedName(zip_t* archive, zip_uint64_t index) {
  const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
  const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
  // A name libzip cannot give yields an empty string, which Classify then refuses as having no
  // name.
  if (!raw) return {};
  std::string rawName(raw);
  // When the strict and raw readings agree the name is taken as it is; otherwise the raw bytes are
  // tried as UTF-8 and, failing that, read as GBK.
  if (strict && rawName == strict) return rawName;
  if (LooksLikeUtf8Name(rawName)) return rawName;
  return GbkToUtf8(rawName);
}

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  // On entries made on Unix the upper 16 bits of the external attributes hold the file mode;
  // entries from other systems, or without attributes, never count as links.
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Normalises a stored name to a path below text\, or gives the reason for refusing it.
PackageEntry Classify(zip_t* archive, zip_uint64_t index) {
  PackageEntry entry;
  entry.index = index;
  entry.storedName = DecodedName(archive, index);
  std::string name = entry.storedName;
  // Backslashes count as separators, so names written with them split the same way.
  for (char& c : name)
    if (c == '\\') c = '/';
  // The kind comes from the trailing slash before the components are rebuilt, which drops it.
  entry.kind = !name.empty() && name.back() == '/' ? PackageEntryKind::Folder : PackageEntryKind::File;
  const bool drive = name.size() >= 2 && name[1] == ':' &&
                     ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  if (name.starts_with('/') || drive) {
    entry.refusal = "absolute path";
    return entry;
  }
  // A control character cannot stand in a name on every system, and an entry so named would
  // make every later export of the library fail.
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    entry.refusal = "control character in the name";
    return entry;
  }
  std::string path;
  size_t start = 0;
  // The loop runs once more at start == size so the last component is taken; empty and "."
  // components vanish, so "a//./b/" becomes "a/b".
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string component = name.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    // Any ".." refuses the whole entry, even one such as "a/../b" that would stay inside.
    if (component == "..") {
      entry.refusal = "climbs out of text/";
      return entry;
    }
    if (!path.empty()) path += '/';
    path += component;
  }
  if (path.empty()) {
    entry.refusal = "no name";
    return entry;
  }
  // The link check comes after the name checks, so a link with a bad name reports the name's
  // reason.
  if (IsSymbolicLink(archive, index)) {
    entry.refusal = "symbolic link";
    return entry;
  }
  entry.relativePath = path;
  return entry;
}

std::vector<PackageEntry> ClassifyAll(zip_t* archive) {
  std::vector<PackageEntry> entries;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  // Each entry keeps its archive index, so import reads it later without looking the name up
  // again.
  for (zip_int64_t i = 0; i < count; ++i) entries.push_back(Classify(archive, static_cast<zip_uint64_t>(i)));
  return entries;
}

bool IsWithin(const fs::path& inner, const fs::path& outer) {
  // Compares component by component: inner must begin with every component of outer. Example:
  // "/lib/text/a" is within "/lib/text", "/lib/textbook" is not.
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    // The empty last component a trailing separator gives is not compared.
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// True when the deepest existing folder on the way to `target` lies inside the library, so
// that creating the rest and writing the file cannot leave it through a link on disk.
bool StaysInside(const fs::path& canonicalLibrary, const fs::path& target) {
  std::error_code error;
  fs::path existing = target.parent_path();
  while (!existing.empty() && !fs::exists(existing, error)) existing = existing.parent_path();
  fs::path canonical = fs::canonical(existing, error);
  // Any error from canonical counts as leaving the library.
  return !error && IsWithin(canonical, canonicalLibrary);
}

std::string MegabytesText(uint64_t bytes) {
  char text[32];
  // Example: 3 MiB gives 3145728 / 1048576 = 3, printed as "3 MB"; %.3g keeps three significant
  // digits.
  std::snprintf(text, sizeof text, "%.3g MB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

constexpr char kTooLargeMark[] = "，未导入（太大）";
std::string TooLargeMessage(std::string_view name, uint64_t limit) {
  return std::string(name) + "：超过 " + MegabytesText(limit) + kTooLargeMark;
}

// Tells a size refusal from other read errors by its marker, so import can reword a refusal caused
// by the total limit.
bool IsTooLarge(const std::string& message) { return message.find(kTooLargeMark) != std::string::npos; }

// The entry's bytes, at most `limit` of them: checked from the directory entry and again while
// inflating, since the entry may understate what its data inflates to.
Result<std::string> ReadEntry(zip_t* archive, zip_uint64_t index, std::string_view name, uint64_t limit) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0)
    return Error{std::string(name) + ": " + zip_strerror(archive)};
  // Packages are not encrypted; an encrypted member is refused before libzip tries to open it.
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
    return Error{std::string(name) + ": encrypted"};
  // The stated size is checked first, so an oversized entry is refused before any inflating.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit) return Error{TooLargeMessage(name, limit)};
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) return Error{std::string(name) + ": " + zip_strerror(archive)};
  std::string bytes;
  if (stat.valid & ZIP_STAT_SIZE) bytes.reserve(static_cast<size_t>(stat.size));
  char buffer[65536];
  for (;;) {
    zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
    if (got < 0) {
      std::string reason = zip_file_strerror(file);
      zip_fclose(file);
      return Error{std::string(name) + ": " + reason};
    }
    if (got == 0) break;
    // Checked before each piece is appended, so at most limit bytes are ever held. Example: limit
    // 1 MiB, 960 KiB held, a 64 KiB piece gives exactly 1 MiB and passes; any further bytes are
    // refused.
    if (bytes.size() + static_cast<uint64_t>(got) > limit) {
      zip_fclose(file);
      return Error{TooLargeMessage(name, limit)};
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  // A failing close still fails the entry, even with all bytes read.
  if (zip_fclose(file) != 0) return Error{std::string(name) + ": " + zip_strerror(archive)};
  return bytes;
}

std::string TemporaryNameBeside(const fs::path& file) {
  // One generator per process, seeded once; ZIP_EXCL at open refuses a name that happens to exist
  // already.
  static std::mt19937_64 generator{std::random_device{}()};
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%016llx.partial", static_cast<unsigned long long>(generator()));
  // Example: "book.red" gives ".book.red.<16 hex digits>.partial" in the same folder, the form
  // IsOwnOutput recognises.
  return (file.parent_path() / ("." + file.filename().string() + suffix)).string();
}

// An archive with no entries: only the end-of-central-directory record (libzip writes no
// file at all for an empty archive).
std::string EmptyZip() { return std::string("PK\x05\x06", 4) + std::string(18, '\0'); }

time_t ModificationTime(const fs::path& path) {
  struct stat status;
  // A file that cannot be stat'ed gets time 0.
  if (::stat(path.c_str(), &status) != 0) return 0;
  return status.st_mtime;
}

// Adds folders and files to an open archive and counts them in report. libzip reads the file data
// only when the archive is closed, so each file's bytes stay in m_contents until then; a deque
// keeps earlier strings in place as more are appended.
class PackageWriter {
 public:
  PackageWriter(zip_t* archive, const fs::path& package) : m_archive(archive), m_package(package) {}

  Status AddFolder(const fs::path& folder, const std::string& name) {
    zip_int64_t index = zip_dir_add(m_archive, name.c_str(), ZIP_FL_ENC_UTF_8);
    if (index < 0) return Error{name + ": " + zip_strerror(m_archive)};
    // Folders carry the Unix directory mode and the MS-DOS directory bit.
    SetAttributes(static_cast<zip_uint64_t>(index), folder, S_IFDIR | 0755, kMsDosDirectory);
    ++report.folders;
    return Status::Ok();
  }

  Status AddFile(const fs::path& file, const std::string& name) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) return Error{bytes.message()};
    m_contents.push_back(std::move(bytes).value());
    const std::string& data = m_contents.back();
    zip_source_t* source = zip_source_buffer(m_archive, data.data(), data.size(), 0);
    if (!source) return Error{name + ": " + zip_strerror(m_archive)};
    zip_int64_t index = zip_file_add(m_archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      // A source that could not be added is still ours and freed here; after a successful add the
      // archive owns it.
      zip_source_free(source);
      return Error{name + ": " + zip_strerror(m_archive)};
    }
    SetAttributes(static_cast<zip_uint64_t>(index), file, S_IFREG | 0644, 0);
    ++report.files;
    return Status::Ok();
  }

  // Adds everything below `folder`, names prefixed with `prefix` ("" or "name/").
  Status AddTree(const fs::path& folder, const std::string& prefix) {
    std::error_code error;
    // The error-code iteration stops at the first read error, which is reported after the loop.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const fs::path& path = it->path();
      const std::string name = prefix + path.filename().string();
      if (IsOwnOutput(path)) continue;
      std::error_code statusError;
      // A link to a folder is skipped, so a link back up the tree cannot recurse forever; a link
      // to a file is followed and packed as a file.
      if (it->is_symlink(statusError) && it->is_directory(statusError)) continue;  // no loops
      if (it->is_directory(statusError)) {
        // Each folder becomes its own entry before its contents, so empty folders survive the
        // round trip.
        if (Status added = AddFolder(path, name + "/"); !added) return added;
        if (Status added = AddTree(path, name + "/"); !added) return added;
      } else if (it->is_regular_file(statusError)) {
        if (Status added = AddFile(path, name); !added) return added;
      }
    }
    if (error) return Error{"无法读取文件夹 " + folder.string() + "：" + error.message()};
    return Status::Ok();
  }

  ExportReport report;

 private:
  // The package being replaced and our temporary files are never packed into themselves.
  bool IsOwnOutput(const fs::path& path) const {
    std::error_code error;
    // equivalent catches the target package under another spelling of its path; on an error it
    // gives false.
    if (fs::equivalent(path, m_package, error)) return true;
    const std::string name = path.filename().string();
    // Matches the temporary names TemporaryNameBeside gives for this package, the one being
    // written included.
    return name.starts_with("." + m_package.filename().string() + ".") && path.parent_path() == m_package.parent_path();
  }

  // The file's time, and ordinary permissions for whoever unpacks it (libzip's default would
  // make everything writable by all).
  void SetAttributes(zip_uint64_t index, const fs::path& path, mode_t mode, zip_uint32_t msDos) {
    zip_file_set_mtime(m_archive, index, ModificationTime(path), 0);
    zip_file_set_external_attributes(m_archive, index, 0, ZIP_OPSYS_UNIX,
                                     (static_cast<zip_uint32_t>(mode) << 16) | msDos);
  }
  static constexpr zip_uint32_t kMsDosDirectory = 0x10;

  zip_t* m_archive;
  fs::path m_package;
  std::deque<std::string> m_contents;  // kept alive until the archive is written
};

}  // namespace

Result<std::vector<PackageEntry>> ListReadingPackage(const fs::path& package) {
  // Only lists and classifies the entries; nothing is written, and the archive is discarded on
  // return.
  auto archive = OpenForReading(package);
  if (!archive) return Error{archive.message()};
  return ClassifyAll(archive->get());
}

Result<ImportReport> ImportReadingPackage(const fs::path& package, const fs::path& libraryFolder,
                                          const PackageLimits& limits) {
  auto opened = OpenForReading(package);
  if (!opened) return Error{opened.message()};
  zip_t* archive = opened->get();
  std::error_code error;
  // The library folder is created first so it can be made canonical, the form StaysInside compares
  // against.
  fs::create_directories(libraryFolder, error);
  if (error) return Error{"无法创建文件夹 " + libraryFolder.string() + "：" + error.message()};
  const fs::path canonicalLibrary = fs::canonical(libraryFolder, error);
  if (error) return Error{"无法读取文件夹 " + libraryFolder.string() + "：" + error.message()};

  ImportReport report;
  uint64_t unpacked = 0;
  // One bad entry never stops the import: refusals and failures are collected per entry and the
  // report is returned whole.
  for (PackageEntry& entry : ClassifyAll(archive)) {
    if (entry.IsRefused()) {
      report.refused.push_back(std::move(entry));
      continue;
    }
    const fs::path target = ResolveCaseInsensitive(libraryFolder, Utf8ToGbk(entry.relativePath));
    // The trailing separator makes the target itself the first folder StaysInside checks, so a
    // folder entry that is a link on disk is caught too.
    if (!StaysInside(canonicalLibrary, target / "")) {
      entry.refusal = "leads out of text/ through a link";
      // The path is cleared so the refused entry is shown by its stored name only.
      entry.relativePath.clear();
      report.refused.push_back(std::move(entry));
      continue;
    }
    if (entry.kind == PackageEntryKind::Folder) {
      fs::create_directories(target, error);
      if (error) {
        report.failed.push_back(entry.relativePath + ": " + error.message());
        continue;
      }
      report.written.push_back(entry.relativePath + "/");
      continue;
    }
    // room is what the total has left, never below zero, and the entry may use the smaller of room
    // and the file limit. Example: total 100 MB, 95 MB unpacked, file limit 20 MB give room 5 MB,
    // so a 6 MB entry is refused.
    const uint64_t room = limits.total - std::min(unpacked, limits.total);
    auto bytes = ReadEntry(archive, entry.index, entry.storedName, std::min(limits.file, room));
    if (!bytes) {
      // When the total, not the per-file limit, was the binding one, the message names the total.
      report.failed.push_back(room < limits.file && IsTooLarge(bytes.message())
                                  ? entry.storedName + "：阅读包解开后超过 " + MegabytesText(limits.total) + "，未导入"
                                  : bytes.message());
      continue;
    }
    // The bytes count toward the total once read, even if writing them fails below.
    unpacked += bytes->size();
    fs::create_directories(target.parent_path(), error);
    if (error) {
      report.failed.push_back(entry.relativePath + ": " + error.message());
      continue;
    }
    // A file may not replace an existing folder of the same name.
    if (fs::is_directory(target, error)) {
      report.failed.push_back(entry.relativePath + ": a folder of that name exists");
      continue;
    }
    Status written = WriteFileAtomically(target, *bytes);
    if (!written) {
      report.failed.push_back(written.message());
      continue;
    }
    report.written.push_back(entry.relativePath);
  }
  return report;
}

Result<ExportReport> ExportReadingPackage(const fs::path& libraryFolder, std::string_view folderGbk,
                                          const fs::path& package) {
  std::string folderName = GbkToUtf8(folderGbk);
  for (char& c : folderName)
    if (c == '\\') c = '/';
  // Absolute and ".." forms are refused before the folder is resolved; backslashes count as
  // separators here as well.
  if (folderName.starts_with('/') || folderName == "." || folderName == ".." || folderName.starts_with("../") ||
      folderName.ends_with("/..") || folderName.find("/../") != std::string::npos)
    return Error{"文件夹不在 text 文件夹内：" + GbkToUtf8(folderGbk)};
  // An empty folder name exports the whole library.
  const fs::path source = folderGbk.empty() ? libraryFolder : ResolveCaseInsensitive(libraryFolder, folderGbk);
  std::error_code error;
  if (!fs::is_directory(source, error)) return Error{"文件夹不存在：" + source.string()};
  if (package.filename().empty()) return Error{"阅读包文件名为空"};

  const std::string temporary = TemporaryNameBeside(package);
  int code = 0;
  // ZIP_EXCL refuses a temporary name that exists already rather than overwriting it.
  zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!archive) return Error{"无法创建阅读包 " + temporary + "：" + ZipErrorText(code)};
  PackageWriter writer(archive, package);
  Status added;
  if (folderGbk.empty()) {
    added = writer.AddTree(source, "");
  } else {
    // Entry names start with the folder's path relative to the library, so import recreates it at
    // the same place; a result starting with ".." means the resolved folder lay outside.
    const std::string name = fs::relative(source, libraryFolder, error).generic_string() + "/";
    if (error || name.starts_with("..")) {
      zip_discard(archive);
      ::unlink(temporary.c_str());
      return Error{"文件夹不在 text 文件夹内：" + source.string()};
    }
    added = writer.AddFolder(source, name);
    if (added) added = writer.AddTree(source, name);
  }
  if (!added) {
    zip_discard(archive);
    return Error{added.message()};
  }
  // An export with no entries is written from EmptyZip to the temporary name, so the rename below
  // works the same in both cases.
  const bool empty = zip_get_num_entries(archive, 0) == 0;
  if (empty) {
    zip_discard(archive);
    if (Status written = WriteFileAtomically(temporary, EmptyZip()); !written) return Error{written.message()};
  } else if (zip_close(archive) != 0) {
    std::string reason = zip_strerror(archive);
    zip_discard(archive);
    ::unlink(temporary.c_str());
    return Error{"无法写入阅读包 " + package.string() + "：" + reason};
  }
  // The rename replaces an older package in one step, so the package name holds either the old
  // file or the complete new one.
  if (::rename(temporary.c_str(), package.c_str()) != 0) {
    std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    return Error{"无法写入阅读包 " + package.string() + "：" + reason};
  }
  return writer.report;
}

bool IsReadingPackageName(std::string_view name) {
  // Case-insensitive check of the last four characters: "Book.RED" passes, "red" (three
  // characters) does not.
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == ".red";
}

bool ImportPackageWithMessages(const ProgramFolder& programFolder, const fs::path& package, Prompter& prompter) {
  auto report = ImportReadingPackage(package, MaterialLibraryFolder(programFolder));
  // Refused entries are listed in a warning even when everything else was imported.
  if (report.ok() && !report->refused.empty()) {
    std::string text = "阅读包中的下列条目指向 text 文件夹以外，没有导入：";
    for (const PackageEntry& entry : report->refused) text += "\n" + entry.storedName;
    prompter.ShowMessage(text, "注意", Prompter::Buttons::Ok, Prompter::Icon::Warning);
  }
  // Success needs a report with no failures; otherwise the failure message is followed by the
  // first failure's reason, or by the error that stopped the import.
  if (report.ok() && report->failed.empty()) {
    prompter.ShowMessage(kImportDoneMessage, kImportDoneCaption, Prompter::Buttons::Ok, Prompter::Icon::Information);
    return true;
  }
  prompter.ShowMessage(kImportFailedMessage, kImportFailedCaption, Prompter::Buttons::Ok, Prompter::Icon::Error);
  std::string reason = report.ok() ? report->failed.front() : report.message();
  prompter.ShowMessage(reason, "错误", Prompter::Buttons::Ok, Prompter::Icon::Error);
  return false;
}

std::optional<bool> ImportPackageFromArguments(const ProgramFolder& programFolder,
                                               const std::vector<std::string>& arguments, Prompter& prompter) {
  // nullopt tells the caller the arguments name no package; true or false tell how the import
  // went.
  if (arguments.empty() || !IsReadingPackageName(arguments.front())) return std::nullopt;
  return ImportPackageWithMessages(programFolder, fs::path(arguments.front()), prompter);
}

Result<std::optional<fs::path>> ExportPackageWithQuestions(const ProgramFolder& programFolder,
                                                           std::string_view selectedFolderGbk, Prompter& prompter) {
  const std::optional<fs::path> cancelled;
  const std::string question = std::string(kExportScopeQuestion) + GbkToUtf8(selectedFolderGbk);
  Prompter::Answer scope =
      prompter.ShowMessage(question, kExportScopeCaption, Prompter::Buttons::YesNoCancel, Prompter::Icon::Question);
  if (scope == Prompter::Answer::Cancel) return cancelled;
  // Yes exports the whole library, No the selected folder only; Cancel returns an empty optional
  // rather than an error.
  const bool everything = scope == Prompter::Answer::Yes;
  // The dialog offers the selected folder's name (its last part), or the library's for all.
  std::string proposed = GbkToUtf8(selectedFolderGbk);
  // Example: a selected "novels\old" proposes "old.red"; an empty selection proposes "text.red".
  if (const size_t slash = proposed.find_last_of("\\/"); slash != std::string::npos) proposed.erase(0, slash + 1);
  if (proposed.empty()) proposed = "text";
  std::optional<std::string> chosen = prompter.ChooseSaveFile("导出阅读包", kExportPackageFilter, proposed + ".red");
  if (!chosen || chosen->empty()) return cancelled;
  fs::path package(*chosen);
  // A chosen name without an extension gets .red; one with another extension is kept as it is.
  if (!package.has_extension()) package += ".red";
  auto exported = ExportReadingPackage(MaterialLibraryFolder(programFolder),
                                       everything ? std::string_view() : selectedFolderGbk, package);
  if (!exported) return Error{exported.message()};
  return std::optional<fs::path>(package);
}

}  // namespace duvelin
