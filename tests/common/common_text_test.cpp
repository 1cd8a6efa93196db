// GBK text, line lists, atomic writes and the path resolver.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/line_list.h"
#include "common/program_folder.h"
#include "support/temp_folder.h"

namespace duvelin {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

const std::string kGbkZhong = "\xD6\xD0";  // 中 in GBK
const std::string kUtf8Zhong = "\xE4\xB8\xAD";

TEST(GbkText, RoundTripsChineseAndAscii) {
  EXPECT_EQ(GbkToUtf8("ab" + kGbkZhong + "c"), "ab" + kUtf8Zhong + "c");
  EXPECT_EQ(Utf8ToGbk("ab" + kUtf8Zhong + "c"), "ab" + kGbkZhong + "c");
}

TEST(GbkText, BadBytesAreReplacedNotFatal) {
  // A byte that can't be converted is replaced and conversion goes on, so the bytes after it, such
  // as "(b", come through unchanged.
  EXPECT_EQ(GbkToUtf8("a\xFF"), "a\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToGbk("a\xC3"), "a?");
  EXPECT_EQ(Utf8ToGbk("a\xC3(b"), "a?(b");
}

TEST(GbkText, ByteOrderMarkedFilesAreConverted) {
  // Only input that begins with the marker is converted from UTF-8; GBK bytes without it come back
  // exactly as they were.
  EXPECT_EQ(FileBytesToGbk("\xEF\xBB\xBF" + kUtf8Zhong), kGbkZhong);
  EXPECT_EQ(FileBytesToGbk(kGbkZhong), kGbkZhong);
}

TEST(LineList, SplitsOnEveryKindOfLineEnd) {
  struct Case {
    std::string text;
    LineList lines;
  };
  // One trailing line end adds no empty line, but each further one does: "a\r\n\r\n" gives two
  // lines and "\r\n" gives one empty line. CR, LF and CRLF each end a line, so "a\r\rb" has an
  // empty line between.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n", {""}},
      {"a\r\rb", {"a", "", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(LineList, WritesCrLfAndReadsBack) {
  TempFolder folder;
  fs::path file = folder.path() / "list.txt";
  // The empty entry and the GBK bytes show that each line is written as it is, with CRLF after
  // every line, the last one included.
  ASSERT_TRUE(WriteLineList(file, {"one", "", kGbkZhong}).ok());
  EXPECT_EQ(folder.Read("list.txt"), "one\r\n\r\n" + kGbkZhong + "\r\n");
  auto back = ReadLineList(file);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, (LineList{"one", "", kGbkZhong}));
}

TEST(FileIo, AtomicWriteLeavesNoTemporaryAndReportsFailure) {
  TempFolder folder;
  ASSERT_TRUE(WriteFileAtomically(folder.path() / "a.txt", "new").ok());
  // Counting every entry in the folder shows the write left only its target behind, with no side
  // file.
  int entries = 0;
  for (auto& entry : fs::directory_iterator(folder.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  // The parent folder doesn't exist, so the write must report failure rather than create it.
  Status failed = WriteFileAtomically(folder.path() / "missing" / "a.txt", "x");
  EXPECT_FALSE(failed.ok());
  EXPECT_FALSE(ReadWholeFile(folder.path() / "nothing").ok());
}

// Files a hostile save could hold in place of its records: only a regular file within the
// limit is read; a pipe is refused without waiting for a writer.
TEST(FileIo, ReadRegularFileTakesOnlyPlainFilesWithinTheLimit) {
  TempFolder folder;
  const fs::path plain = folder.Write("plain.sav", "record");
  const fs::path sparse = folder.Write("sparse.sav", "");
  // Resizing gives a 3 GiB file (3 << 30 bytes) without writing data, far past the 1 << 20 limit
  // used below.
  fs::resize_file(sparse, uintmax_t{3} << 30);
  const fs::path device = folder.path() / "device.sav";
  // A symlink to a device and one to the plain file are both refused, so a symlink is not read
  // even when it points at a regular file.
  fs::create_symlink("/dev/zero", device);
  const fs::path link = folder.path() / "link.sav";
  fs::create_symlink(plain, link);
  const fs::path pipe = folder.path() / "pipe.sav";
  // Opening a FIFO for reading blocks until a writer appears, so this case checks that the read
  // returns at all.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    fs::path file;
    bool read;
  };
  for (const Case& c : {Case{plain, true}, Case{sparse, false}, Case{device, false}, Case{link, false},
                        Case{pipe, false}, Case{folder.path() / "missing.sav", false}}) {
    auto bytes = ReadRegularFile(c.file, 1 << 20);
    EXPECT_EQ(bytes.ok(), c.read) << c.file;
    if (c.read) EXPECT_EQ(*bytes, "record");
  }
  // "record" is 6 bytes: a limit of 5 refuses it and a limit of 6 takes it.
  EXPECT_FALSE(ReadRegularFile(plain, 5).ok());
  EXPECT_TRUE(ReadRegularFile(plain, 6).ok());
}

TEST(ProgramFolderResolve, IgnoresLetterCasePerComponentAndTakesGbkNames) {
  TempFolder folder;
  folder.Write("Lib/Words.INI", "x");
  folder.Write("lib2/" + kUtf8Zhong + ".ini", "y");
  ProgramFolder program(folder.path());
  // Each component is matched to an existing entry regardless of letter case, and both backslash
  // and slash separate components.
  EXPECT_EQ(program.Resolve("lib\\words.ini"), folder.path() / "Lib" / "Words.INI");
  EXPECT_EQ(program.Resolve("LIB/WORDS.ini"), folder.path() / "Lib" / "Words.INI");
  // A GBK name in the request finds the file whose name on disk is the same text in UTF-8.
  EXPECT_EQ(program.Resolve("lib2\\" + kGbkZhong + ".ini"), folder.path() / "lib2" / (kUtf8Zhong + ".ini"));
  // Missing components are kept as written, below the best match found.
  EXPECT_EQ(program.Resolve("LIB\\new.ini"), folder.path() / "Lib" / "new.ini");
  // An absolute path comes back unchanged rather than being placed below the program folder.
  EXPECT_EQ(program.Resolve("/abs/file"), fs::path("/abs/file"));
}

}  // namespace
}  // namespace duvelin
