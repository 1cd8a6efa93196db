// Reading packages: export and import with libzip, checked against Info-ZIP's zip and unzip,
// names in UTF-8 and GBK, hostile and damaged packages, the window's flows and duvelin-tool red.
#include "reader/reading_package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <map>
#include <set>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "reader/material_tree.h"
#include "support/fake_prompter.h"
#include "support/temp_folder.h"
#include "support/zip_flags.h"

namespace duvelin {
namespace {

using testing::FakePrompter;
using testing::TempFolder;
namespace fs = std::filesystem;

// Converts the UTF-8 literals of these tests into GBK bytes, the form the source library's names
// and contents are written in and the form `ExportReadingPackage` takes its folder argument in.
std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

// A status of -1 means either that `popen` failed or that the child did not exit normally (for
// example, it was killed by a signal), so checks against 0, 1 or 2 cannot pass by accident.
struct CommandResult {
  int status = -1;
  std::string output;
};

// Runs a shell command, returning its exit status and what it printed on standard output.
CommandResult RunShell(const std::string& command) {
  CommandResult result;
  // `popen` hands the text to the shell, so every path in a command is passed through `Quoted`.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  // `pclose` returns a wait status rather than the exit code; the next line unpacks it, so
  // `RunShell("exit 2")` yields status 2.
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Single quotes keep temporary paths with spaces or Chinese characters as one shell word.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

struct ZipEntry {
  std::string name;  // bytes as stored
  std::string content;
  // A `Symlink` entry is written as a file whose content becomes the link target once its external
  // attributes mark it as a link.
  enum Kind { File, Folder, Symlink } kind = File;
  // The default marks the name as UTF-8; `ZIP_FL_ENC_CP437` is used to store raw GBK bytes with
  // the UTF-8 flag clear.
  zip_flags_t nameFlags = ZIP_FL_ENC_UTF_8;
};

// Writes a package with libzip, names stored exactly as given. libzip will not store a control
// character in a name: such a name is written with "~" in its place and patched afterwards.
void MakeZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  // `ZIP_TRUNCATE` replaces a package left by an earlier call at the same path.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // These `ASSERT`s return from this void helper on failure, so the calling test goes on and fails
  // on its own checks.
  ASSERT_NE(archive, nullptr);
  std::vector<std::pair<std::string, std::string>> patches;
  for (const ZipEntry& entry : entries) {
    std::string stored = entry.name;
    // Each byte below 0x20 becomes "~", so "ctl\x01name.txt" is stored as "ctl~name.txt" and is
    // recorded for patching.
    for (char& c : stored)
      if (static_cast<unsigned char>(c) < 0x20) c = '~';
    if (stored != entry.name) patches.emplace_back(stored, entry.name);
    zip_int64_t index;
    if (entry.kind == ZipEntry::Folder) {
      index = zip_dir_add(archive, stored.c_str(), entry.nameFlags);
    } else {
      // With `freep` 0 libzip does not free the buffer and reads it only at `zip_close`, so
      // `entries` must outlive this loop, which it does as the caller's argument.
      zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
      index = zip_file_add(archive, stored.c_str(), source, entry.nameFlags);
    }
    ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
    // The upper 16 bits of the Unix external attributes hold the file mode; `S_IFLNK | 0777` marks
    // the entry as a link to its content, such as "/etc/passwd".
    if (entry.kind == ZipEntry::Symlink)
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(archive), 0);
  if (patches.empty()) return;
  // The patch swaps byte for byte, so names keep their length and every stored offset and name
  // length stays valid.
  std::string bytes = *ReadWholeFile(path);
  // Each occurrence is replaced, which covers both the local header and the central directory
  // record of the entry.
  for (const auto& [stored, wanted] : patches)
    for (size_t at = bytes.find(stored); at != std::string::npos; at = bytes.find(stored, at + 1))
      bytes.replace(at, stored.size(), wanted);
  ASSERT_TRUE(WriteFileAtomically(path, bytes));
}

// The general-purpose flags and names of the central directory's records.
std::map<std::string, uint16_t> CentralFlags(const std::string& bytes) {
  std::map<std::string, uint16_t> flags;
  // Reads a little-endian 16-bit value; the bytes 0x00 0x08 give 0x0800, the bit that the tests
  // check for UTF-8 names.
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8); };
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
    std::string name = bytes.substr(at + 46, u16(at + 28));
    // Keyed by the stored name bytes, so two records with the same name keep only the later one's
    // flags.
    flags[name] = u16(at + 8);
  }
  return flags;
}

// Every file and folder below `root` except those below `skip`, with the files' contents.
std::map<std::string, std::string> Snapshot(const fs::path& root, const fs::path& skip) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    // `skip` itself is left out as well as its contents: `disable_recursion_pending` stops the
    // iterator from descending into it.
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    std::string content;
    if (it->is_regular_file()) {
      std::ifstream in(it->path(), std::ios::binary);
      content.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Keys are relative to `root`, so two snapshots of the same folder compare equal regardless of
    // where it is.
    files[fs::relative(it->path(), root).string()] = content;
  }
  return files;
}

// Flattens a listing into one string per entry: the stored name with a "refused: " prefix for
// refused entries, otherwise the relative path with "/" after folders.
std::vector<std::string> Names(const std::vector<PackageEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries)
    names.push_back(entry.IsRefused() ? "refused: " + entry.storedName
                                      : entry.relativePath + (entry.kind == PackageEntryKind::Folder ? "/" : ""));
  return names;
}

class ReadingPackageTest : public ::testing::Test {
 protected:
  // The library holds two files and three folders under 新闻, one of them empty, plus `other`, which
  // a 新闻-only export must leave out.
  void SetUp() override {
    source.Write("text/新闻/文章.txt", Gbk("Hello\r\n***分割符***\r\n你好\r\n"));
    source.Write("text/新闻/更多/b.TXT", "B\r\n");
    fs::create_directories(source.path() / "text/新闻/空");
    source.Write("text/other/x.txt", "X\r\n");
  }
  // The tests read imported files under "text/", so this yields the `text` folder below the
  // program folder.
  fs::path SourceText() const { return MaterialLibraryFolder(ProgramFolder(source.path())); }
  fs::path TargetText() const { return MaterialLibraryFolder(ProgramFolder(target.path())); }

  // `source` and `target` act as two program folders; `packages` lies outside both, so packages
  // never land inside a library unless a test puts them there.
  TempFolder source, target, packages;
};

TEST_F(ReadingPackageTest, AnExportedFolderListsWithUnzipUnderUtf8Names) {
  const fs::path package = packages.path() / "news.red";
  // The folder is named in GBK, as on disk, while the check below expects `unzip` to list UTF-8
  // names.
  auto report = ExportReadingPackage(SourceText(), Gbk("新闻"), package);
  ASSERT_TRUE(report.ok()) << report.message();
  // The two files are 文章.txt and 更多/b.TXT; the empty folder contributes only to the folder count.
  EXPECT_EQ(report->files, 2u);
  EXPECT_EQ(report->folders, 3u);  // 新闻/, 新闻/更多/, 新闻/空/

  CommandResult listed = RunShell("unzip -l " + Quoted(package));
  ASSERT_EQ(listed.status, 0) << listed.output;
  for (const char* name : {"新闻/", "新闻/文章.txt", "新闻/更多/b.TXT", "新闻/空/"})
    EXPECT_NE(listed.output.find(name), std::string::npos) << name << "\n" << listed.output;
  EXPECT_EQ(listed.output.find("other"), std::string::npos);
  // `unzip -tq` exits 0 only when every entry decompresses and passes its CRC check.
  EXPECT_EQ(RunShell("unzip -tq " + Quoted(package)).status, 0);

  for (const auto& [name, flags] : CentralFlags(packages.Read("news.red")))
    EXPECT_TRUE(flags & 0x800) << name << ": names are UTF-8 with the flag set";
}

TEST_F(ReadingPackageTest, ExportingAFolderAndImportingElsewhereRecreatesIt) {
  const fs::path package = packages.path() / "news.red";
  ASSERT_TRUE(ExportReadingPackage(SourceText(), Gbk("新闻"), package).ok());
  auto report = ImportReadingPackage(package, TargetText());
  ASSERT_TRUE(report.ok()) << report.message();
  EXPECT_TRUE(report->refused.empty());
  EXPECT_TRUE(report->failed.empty());
  EXPECT_EQ(target.Read("text/新闻/文章.txt"), source.Read("text/新闻/文章.txt"));
  EXPECT_EQ(target.Read("text/新闻/更多/b.TXT"), "B\r\n");
  EXPECT_TRUE(fs::is_directory(target.path() / "text/新闻/空"));
  EXPECT_FALSE(fs::exists(target.path() / "text/other"));
}

TEST_F(ReadingPackageTest, ExportingEverythingTakesAllFoldersAndNeverItself) {
  const fs::path package = source.path() / "text/all.red";  // saved inside the library
  // An empty folder name exports the whole library; the package is written inside that library,
  // and the expected names show it does not list itself.
  ASSERT_TRUE(ExportReadingPackage(SourceText(), "", package).ok());
  auto entries = ListReadingPackage(package);
  ASSERT_TRUE(entries.ok()) << entries.message();
  std::set<std::string> names;
  for (const auto& name : Names(*entries)) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"新闻/", "新闻/文章.txt", "新闻/更多/", "新闻/更多/b.TXT", "新闻/空/",
                                          "other/", "other/x.txt"}));
}

TEST_F(ReadingPackageTest, APackageMadeByInfoZipImports) {
  const fs::path package = packages.path() / "zipped.red";
  // Info-ZIP stores folder entries too, which is how the empty folder 空 is recreated on import.
  CommandResult zipped = RunShell("cd " + Quoted(source.path() / "text") + " && zip -qr " + Quoted(package) + " 新闻 other");
  ASSERT_EQ(zipped.status, 0);
  auto report = ImportReadingPackage(package, TargetText());
  ASSERT_TRUE(report.ok()) << report.message();
  EXPECT_TRUE(report->refused.empty());
  EXPECT_EQ(target.Read("text/新闻/文章.txt"), source.Read("text/新闻/文章.txt"));
  EXPECT_EQ(target.Read("text/other/x.txt"), "X\r\n");
  EXPECT_TRUE(fs::is_directory(target.path() / "text/新闻/空"));
}

TEST_F(ReadingPackageTest, GbkNamesWithoutTheFlagImportUnderTheirChineseNames) {
  const fs::path package = packages.path() / "gbk.red";
  MakeZip(package, {{Gbk("新闻/"), "", ZipEntry::Folder, ZIP_FL_ENC_CP437},
                    {Gbk("新闻/中文.txt"), "G", ZipEntry::File, ZIP_FL_ENC_CP437},
                    {"新闻/utf8.txt", "U", ZipEntry::File, ZIP_FL_ENC_UTF_8}});
  for (const auto& [name, flags] : CentralFlags(packages.Read("gbk.red")))
    if (name.starts_with(Gbk("新闻"))) EXPECT_FALSE(flags & 0x800) << "the GBK names carry no UTF-8 flag";
  auto entries = ListReadingPackage(package);
  ASSERT_TRUE(entries.ok());
  // Both the flagless GBK names and the flagged UTF-8 name list as the same UTF-8 text, in stored
  // order.
  EXPECT_EQ(Names(*entries), (std::vector<std::string>{"新闻/", "新闻/中文.txt", "新闻/utf8.txt"}));
  ASSERT_TRUE(ImportReadingPackage(package, TargetText()).ok());
  EXPECT_EQ(target.Read("text/新闻/中文.txt"), "G");
  EXPECT_EQ(target.Read("text/新闻/utf8.txt"), "U");
}

TEST_F(ReadingPackageTest, ImportReplacesFilesAndMatchesFoldersWithoutRegardToCase) {
  // The existing folder and file are spelled "News/a.txt" while the package says "news/A.txt"; the
  // import must overwrite this file rather than create a second folder.
  target.Write("text/News/a.txt", "old");
  const fs::path package = packages.path() / "case.red";
  MakeZip(package, {{"news/A.txt", "new"}});
  ASSERT_TRUE(ImportReadingPackage(package, TargetText()).ok());
  EXPECT_EQ(target.Read("text/News/a.txt"), "new");
  EXPECT_FALSE(fs::exists(target.path() / "text/news"));
}

TEST_F(ReadingPackageTest, EntriesThatWouldLeaveTextAreRefusedAndNothingOutsideChanges) {
  target.Write("dat/set.txt", "keep");
  target.Write("text/kept.txt", "kept");
  const fs::path package = packages.path() / "hostile.red";
  const std::string absolute = (target.path() / "dat/set.txt").string();
  // Seven of these eight entries are refused; "ok/./good.txt" is accepted and collapses to
  // "ok/good.txt".
  MakeZip(package, {{"../evil.txt", "x"},
                    {"a/../../evil2.txt", "x"},
                    {"..\\evil3.txt", "x"},
                    {absolute, "x"},
                    {"C:\\evil4.txt", "x"},
                    {"link.txt", "/etc/passwd", ZipEntry::Symlink},
                    {"ctl\x01name.txt", "x"},
                    {"ok/./good.txt", "good"}});
  // Everything in the target program folder outside `text` is recorded so that the check after the
  // import can prove none of it changed.
  const auto before = Snapshot(target.path(), target.path() / "text");
  auto listed = ListReadingPackage(package);
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(Names(*listed), (std::vector<std::string>{"refused: ../evil.txt", "refused: a/../../evil2.txt",
                                                      "refused: ..\\evil3.txt", "refused: " + absolute,
                                                      "refused: C:\\evil4.txt", "refused: link.txt",
                                                      "refused: ctl\x01name.txt", "ok/good.txt"}));
  auto report = ImportReadingPackage(package, TargetText());
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(report->refused.size(), 7u);
  EXPECT_EQ(report->written, std::vector<std::string>{"ok/good.txt"});
  EXPECT_EQ(Snapshot(target.path(), target.path() / "text"), before);
  EXPECT_EQ(target.Read("text/ok/good.txt"), "good");
  EXPECT_EQ(target.Read("dat/set.txt"), "keep");
  EXPECT_FALSE(fs::exists(target.path() / "text/link.txt"));
  // `evil.txt` would appear in the target's parent if "../" had been followed from the program
  // folder.
  EXPECT_FALSE(fs::exists(target.path().parent_path() / "evil.txt"));
}

// The library stays exportable after an import: no entry name that a package cannot hold got in.
TEST_F(ReadingPackageTest, AfterAHostileImportTheLibraryStillExports) {
  const fs::path package = packages.path() / "control.red";
  // The literal is split so that the escape stays `\x1f`; written as "a\x1fb.txt", the `b` would
  // become part of the hex escape.
  MakeZip(package, {{"a\x1f" "b.txt", "x"}, {"tab\there/c.txt", "y"}, {"fine.txt", "f"}});
  auto report = ImportReadingPackage(package, TargetText());
  ASSERT_TRUE(report.ok());
  // Both entries holding control characters (0x1f and a tab in a folder name) are refused; only
  // fine.txt is written.
  EXPECT_EQ(report->refused.size(), 2u);
  auto exported = ExportReadingPackage(TargetText(), "", packages.path() / "again.red");
  EXPECT_TRUE(exported.ok()) << exported.message();
}

// An entry flagged with strong encryption is refused from its entry, before libzip opens it.
TEST_F(ReadingPackageTest, AStronglyEncryptedEntryIsRefused) {
  const fs::path package = packages.path() / "strong.red";
  MakeZip(package, {{"a.txt", "secret"}});
  std::string bytes = *ReadWholeFile(package);
  testing::SetZipFlags(bytes, testing::kStrongEncryptionFlags);
  ASSERT_TRUE(WriteFileAtomically(package, bytes));
  auto report = ImportReadingPackage(package, TargetText());
  // The test passes if the import fails outright or if it succeeds without writing anything.
  EXPECT_FALSE(report.ok() && !report->written.empty());
  EXPECT_FALSE(fs::exists(TargetText() / "a.txt"));
}

// Each file and the whole package are bounded, by the directory entry and while inflating: a
// bomb that claims ten bytes is stopped at the limit.
TEST_F(ReadingPackageTest, FilesOverTheLimitsAreNotWritten) {
  const fs::path package = packages.path() / "large.red";
  MakeZip(package, {{"large.txt", std::string(3000, 'a')},
                    {"bomb.txt", std::string(100000, 'z')},
                    {"b.txt", std::string(600, 'b')},
                    {"c.txt", std::string(600, 'c')},
                    {"past the total.txt", std::string(600, 'e')}});
  std::string bytes = *ReadWholeFile(package);
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4))
    if (bytes.compare(at + 46, 8, "bomb.txt") == 0) bytes.replace(at + 24, 4, std::string("\x0a\0\0\0", 4));
  ASSERT_TRUE(WriteFileAtomically(package, bytes));
  // Only a per-file limit of 1000 and a total of 1500 fit the results: b and c (600 each) total
  // 1200, and the next 600 would make 1800.
  auto report = ImportReadingPackage(package, TargetText(), PackageLimits{1000, 1500});
  ASSERT_TRUE(report.ok()) << report.message();
  EXPECT_EQ(report->written, (std::vector<std::string>{"b.txt", "c.txt"}));
  // The failures follow entry order: large.txt (3000 > 1000), then bomb.txt, then the file over
  // the total.
  ASSERT_EQ(report->failed.size(), 3u);
  EXPECT_NE(report->failed[0].find("large.txt：超过"), std::string::npos) << report->failed[0];
  EXPECT_NE(report->failed[2].find("阅读包解开后超过"), std::string::npos) << report->failed[2];
  for (const char* name : {"large.txt", "bomb.txt", "past the total.txt"}) EXPECT_FALSE(fs::exists(TargetText() / name)) << name;
}

TEST_F(ReadingPackageTest, ALinkOnDiskCannotLeadAnEntryOutOfText) {
  TempFolder outside;
  fs::create_directories(target.path() / "text");
  // `text/link` points to a folder outside the library, so both entries under `link/` would escape
  // through it.
  fs::create_directory_symlink(outside.path(), target.path() / "text/link");
  const fs::path package = packages.path() / "through-link.red";
  MakeZip(package, {{"link/x.txt", "x"}, {"link/sub/", "", ZipEntry::Folder}, {"fine.txt", "f"}});
  auto report = ImportReadingPackage(package, TargetText());
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(report->refused.size(), 2u);
  EXPECT_TRUE(fs::is_empty(outside.path()));
  EXPECT_EQ(target.Read("text/fine.txt"), "f");
}

TEST_F(ReadingPackageTest, DamagedPackagesGiveClearErrorsAndWriteNothingHalf) {
  const fs::path good = packages.path() / "good.red";
  std::string content;
  for (int i = 0; i < 400; ++i) content += "line " + std::to_string(i * 7919 % 1000) + "\r\n";
  MakeZip(good, {{"a/first.txt", content}});
  const std::string bytes = packages.Read("good.red");

  packages.Write("garbage.red", "this is not a zip archive at all");
  // Cutting the package in half loses the central directory at its end; `missing.red` is never
  // written at all.
  packages.Write("truncated.red", bytes.substr(0, bytes.size() / 2));
  for (const char* name : {"garbage.red", "truncated.red", "missing.red"}) {
    auto listed = ListReadingPackage(packages.path() / name);
    ASSERT_FALSE(listed.ok()) << name;
    // Each error message must name the package file that failed.
    EXPECT_NE(listed.message().find(name), std::string::npos) << listed.message();
    EXPECT_FALSE(ImportReadingPackage(packages.path() / name, TargetText()).ok()) << name;
  }
  EXPECT_FALSE(fs::exists(target.path() / "text/a"));

  // A flipped byte in the compressed data: the entry fails its check and is not written.
  std::string corrupted = bytes;
  // The first local header starts at offset 0: 30 fixed bytes, then the name, then the extra field
  // whose length is at bytes 28–29, so with no extra field the data starts at 30 + 11 = 41.
  size_t data = 30 + std::string("a/first.txt").size() +
                (static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8);
  // Flipping one byte of the compressed data makes this entry fail, while the rest of the archive
  // still opens.
  corrupted[data + 20] = static_cast<char>(corrupted[data + 20] ^ 0x55);
  packages.Write("corrupted.red", corrupted);
  auto report = ImportReadingPackage(packages.path() / "corrupted.red", TargetText());
  // The import as a whole still succeeds; only the damaged entry is reported, under its name, and
  // is not left on disk.
  ASSERT_TRUE(report.ok());
  ASSERT_EQ(report->failed.size(), 1u);
  EXPECT_NE(report->failed[0].find("a/first.txt"), std::string::npos) << report->failed[0];
  EXPECT_FALSE(fs::exists(target.path() / "text/a/first.txt"));
}

TEST_F(ReadingPackageTest, AFailedExportLeavesTheOldPackageAndNoTemporaryFiles) {
  packages.Write("news.red", "old package");
  // A folder that does not exist must fail without touching the existing package at the same path.
  auto failed = ExportReadingPackage(SourceText(), Gbk("不存在"), packages.path() / "news.red");
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(packages.Read("news.red"), "old package");
  ASSERT_TRUE(ExportReadingPackage(SourceText(), Gbk("新闻"), packages.path() / "news.red").ok());
  EXPECT_TRUE(ListReadingPackage(packages.path() / "news.red").ok());
  size_t files = 0;
  // Only news.red may remain in the folder, which shows that both exports removed any temporary
  // files.
  for (const auto& entry : fs::directory_iterator(packages.path())) files += entry.exists();
  EXPECT_EQ(files, 1u);
  // ".." as the folder name is refused rather than exporting from above the library.
  EXPECT_FALSE(ExportReadingPackage(SourceText(), "..", packages.path() / "up.red").ok());
}

TEST_F(ReadingPackageTest, AnEmptyLibraryExportsAnEmptyPackage) {
  fs::create_directories(target.path() / "text");
  const fs::path package = packages.path() / "empty.red";
  auto report = ExportReadingPackage(TargetText(), "", package);
  ASSERT_TRUE(report.ok()) << report.message();
  auto entries = ListReadingPackage(package);
  ASSERT_TRUE(entries.ok()) << entries.message();
  EXPECT_TRUE(entries->empty());
}

TEST_F(ReadingPackageTest, TheWindowsImportTellsTheOutcome) {
  // The extension is given in upper case ("mixed.RED") and is still recognised as a package.
  const fs::path package = packages.path() / "mixed.RED";
  MakeZip(package, {{"../evil.txt", "x"}, {"fine.txt", "f"}});
  FakePrompter prompter;
  EXPECT_EQ(ImportPackageFromArguments(ProgramFolder(target.path()), {package.string()}, prompter),
            std::optional<bool>(true));
  // The first message reports the refused entry and the second reports success, in that order.
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_NE(prompter.shown[0].text.find("../evil.txt"), std::string::npos);
  EXPECT_EQ(prompter.shown[1].text, "导入完毕！");
  EXPECT_EQ(prompter.shown[1].caption, "成功");
  EXPECT_EQ(target.Read("text/fine.txt"), "f");

  FakePrompter missing;
  EXPECT_FALSE(ImportPackageWithMessages(ProgramFolder(target.path()), packages.path() / "none.red", missing));
  ASSERT_FALSE(missing.shown.empty());
  EXPECT_EQ(missing.shown[0].text, "导入失败。");
  EXPECT_EQ(missing.shown[0].caption, "失败");

  FakePrompter untouched;
  // An argument that is not a package, or no arguments at all, gives no value and shows nothing.
  EXPECT_FALSE(ImportPackageFromArguments(ProgramFolder(target.path()), {"notes.txt"}, untouched).has_value());
  EXPECT_FALSE(ImportPackageFromArguments(ProgramFolder(target.path()), {}, untouched).has_value());
  EXPECT_TRUE(untouched.shown.empty());
}

TEST_F(ReadingPackageTest, TheWindowsExportAsksScopeAndFile) {
  const ProgramFolder programFolder(source.path());
  FakePrompter cancel;
  cancel.answers = {Prompter::Answer::Cancel};
  auto cancelled = ExportPackageWithQuestions(programFolder, Gbk("新闻"), cancel);
  ASSERT_TRUE(cancelled.ok());
  EXPECT_FALSE(cancelled->has_value());
  // The scope question names the selected folder; cancelling it returns success with no path and
  // asks no further questions.
  EXPECT_EQ(cancel.shown[0].text, "选择“是”导出全部内容，选择“否”导出当前选中的文件夹 新闻");
  EXPECT_EQ(cancel.shown[0].caption, "选择");
  EXPECT_EQ(cancel.shown[0].buttons, Prompter::Buttons::YesNoCancel);
  EXPECT_TRUE(cancel.asked.empty());

  FakePrompter selected;
  selected.answers = {Prompter::Answer::No};
  selected.lines = {(packages.path() / "only-news").string()};
  auto exported = ExportPackageWithQuestions(programFolder, Gbk("新闻"), selected);
  ASSERT_TRUE(exported.ok()) << exported.message();
  ASSERT_TRUE(exported->has_value());
  // The path was typed without an extension, and ".red" is added to it.
  EXPECT_EQ(**exported, packages.path() / "only-news.red");
  auto entries = ListReadingPackage(**exported);
  ASSERT_TRUE(entries.ok());
  // The five entries are 新闻/, 文章.txt, 更多/, b.TXT and 空/; "Yes" below adds `other/` and `x.txt` for
  // seven.
  EXPECT_EQ(entries->size(), 5u);

  FakePrompter all;
  all.answers = {Prompter::Answer::Yes};
  all.lines = {(packages.path() / "all.red").string()};
  ASSERT_TRUE(ExportPackageWithQuestions(programFolder, Gbk("新闻"), all).ok());
  EXPECT_EQ(ListReadingPackage(packages.path() / "all.red")->size(), 7u);
}

// duvelin-tool red, the real program.
class RedCommandTest : public ReadingPackageTest {
 protected:
  CommandResult Tool(const std::string& arguments) {
    // Runs the built tool's `red` command; standard error goes to a file in `packages`, which each
    // call overwrites.
    return RunShell(std::string("'") + DUVELIN_TOOL_PATH + "' red " + arguments + " 2>" + Quoted(packages.path() / "stderr"));
  }
  std::string Stderr() { return packages.Read("stderr"); }
};

TEST_F(RedCommandTest, ExportListAndImportRoundTrip) {
  const fs::path package = packages.path() / "news.red";
  CommandResult exported = Tool("export 新闻 " + Quoted(package) + " --program-folder " + Quoted(source.path()));
  ASSERT_EQ(exported.status, 0) << Stderr();
  CommandResult listed = Tool("list " + Quoted(package));
  ASSERT_EQ(listed.status, 0) << Stderr();
  // One line per entry, in the order the file system listed the folder when exporting.
  std::set<std::string> lines;
  for (size_t start = 0, end; (end = listed.output.find('\n', start)) != std::string::npos; start = end + 1)
    lines.insert(listed.output.substr(start, end - start));
  EXPECT_EQ(lines, (std::set<std::string>{"新闻/", "新闻/文章.txt", "新闻/更多/", "新闻/更多/b.TXT", "新闻/空/"}));
  // This call uses the "--program-folder=PATH" form, while the export used the separate-argument
  // form; both must work.
  CommandResult imported = Tool("import " + Quoted(package) + " --program-folder=" + Quoted(target.path()));
  ASSERT_EQ(imported.status, 0) << Stderr();
  EXPECT_EQ(target.Read("text/新闻/文章.txt"), source.Read("text/新闻/文章.txt"));
}

TEST_F(RedCommandTest, RefusedEntriesAreMarkedAndBadInputExitsWithTwo) {
  const fs::path package = packages.path() / "hostile.red";
  MakeZip(package, {{"../evil.txt", "x"}, {"fine.txt", "f"}});
  CommandResult listed = Tool("list " + Quoted(package));
  EXPECT_EQ(listed.status, 0);
  // Listing exits 0 even when entries are refused, and gives the reason next to each refused name.
  EXPECT_EQ(listed.output, "refused: ../evil.txt (climbs out of text/)\nfine.txt\n");
  CommandResult imported = Tool("import " + Quoted(package) + " --program-folder " + Quoted(target.path()));
  // Import exits 1 when anything was refused, printing written entries first, then refused ones.
  EXPECT_EQ(imported.status, 1);
  EXPECT_EQ(imported.output, "fine.txt\nrefused: ../evil.txt (climbs out of text/)\n");
  EXPECT_FALSE(fs::exists(target.path() / "evil.txt"));

  packages.Write("bad.red", "not a zip");
  // Each case is bad input: a damaged package, missing or extra arguments, an unknown command or
  // option, or a folder that is not in the library.
  const std::string cases[] = {"list " + Quoted(packages.path() / "bad.red"), "list", "frobnicate x",
                               "import", "export", "list a b", "--bogus",
                               "export nothing-here " + Quoted(packages.path() / "x.red") + " --program-folder " +
                                   Quoted(source.path())};
  for (const auto& arguments : cases) {
    CommandResult result = Tool(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    std::string message = Stderr();
    EXPECT_TRUE(message.starts_with("duvelin-tool red: ")) << arguments << ": " << message;
    // Each failure writes exactly one line to standard error.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << arguments << ": " << message;
  }
  CommandResult help = Tool("--help");
  // `--help` succeeds and prints usage on standard output.
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("usage: duvelin-tool red list FILE"), std::string::npos);
}

}  // namespace
}  // namespace duvelin
