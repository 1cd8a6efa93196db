// Protected texts against Info-ZIP's zip and unzip, the readers' tests (game id, comments,
// watermark) and the atomic writer.
#include "content/protected_text.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/md5.h"
#include "support/fake_prompter.h"
#include "support/temp_folder.h"
#include "support/zip_flags.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;
using testing::FakePrompter;
using testing::TempFolder;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // Each single quote inside becomes '\'' (close, escaped quote, reopen), so paths and passwords
  // with any characters reach zip and unzip as one shell word.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  // The exit code, or -1 when the shell did not exit normally, for example when killed by a
  // signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Standard output of a shell command.
std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  // If popen fails, the result is simply an empty string.
  if (!pipe) return out;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  ::pclose(pipe);
  return out;
}

// Makes `archive` with Info-ZIP: one member `member` holding `bytes`, encrypted with `password`.
void InfoZip(const TempFolder& folder, const fs::path& archive, const std::string& member, const std::string& bytes,
             const std::string& password) {
  // The member is written under src/ and zip runs from inside src, so the stored name is the bare
  // member name with no folders.
  folder.Write("src/" + member, bytes);
  fs::create_directories(archive.parent_path());
  ASSERT_EQ(Shell("cd " + Quoted((folder.path() / "src").string()) + " && zip -q -P " + Quoted(password) + " " +
                  Quoted(archive.string()) + " " + Quoted(member)),
            0);
  fs::remove(folder.path() / "src" / member);
}

TEST(Md5Test, KnownDigests) {
  // Reference MD5 digests, compared in upper-case hex as Md5Hex returns them.
  EXPECT_EQ(Md5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9E107D9D372BB6826BD81D3542A419D6");
}

TEST(PasswordTest, DerivationRule) {
  // The expected values trace the rule: characters 1, 3, 5 and 7 of the source (B, D, F, H), then
  // the separator, the number and the suffix, so "ABCDEFGHIJKLM", '#', 7 and "Hv" give "BDFH#7Hv".
  EXPECT_EQ(DerivePassword("ABCDEFGHIJKLM", '#', 7, "Hv"), "BDFH#7Hv");
  EXPECT_EQ(DerivePassword("abcdefghijklm", '-', 3, "xy"), "bdfh-3xy");
  // Whatever the real derivation starts from, its result must be eight printable characters with
  // no space, and PasswordOf must hand out that same string for the Derived kind.
  const std::string derived = DerivedPassword();
  EXPECT_EQ(derived.size(), 8u);
  for (char c : derived) EXPECT_TRUE(c > ' ' && c < 127) << derived;
  EXPECT_EQ(PasswordOf(PasswordKind::Scene), "KTV5183W");
  EXPECT_EQ(PasswordOf(PasswordKind::EventStore), "Q7k4w!p&R");
  EXPECT_EQ(PasswordOf(PasswordKind::Derived), derived);
}

struct KindCase {
  PasswordKind kind;
  const char* file;
};
// One file per kind; the Derived kind serves both a .usp and a .upp name, one of them outside
// ASCII.
const KindCase kKinds[] = {
    {PasswordKind::Scene, "scene/10001.ugm"},
    {PasswordKind::EventStore, "save/1/event.fpp"},
    {PasswordKind::Derived, "goods.usp"},
    {PasswordKind::Derived, "dat/说明.upp"},
};

TEST(ProtectedTextTest, InfoZipArchivesAreRead) {
  TempFolder folder;
  const std::string text = Utf8ToGbk("ID=10001\r\n名称=小镇\r\n\r\nlast\r\n");
  for (const KindCase& c : kKinds) {
    const fs::path archive = folder.path() / "out" / c.file;
    // The member is named after the archive's own file name, which the reader requires, as the
    // unreadable cases further down show.
    InfoZip(folder, archive, archive.filename().string(), text, PasswordOf(c.kind));
    // CR LF ends are split into lines, and the empty line in the middle is kept.
    EXPECT_EQ(ReadProtectedText(archive, c.kind), (LineList{"ID=10001", Utf8ToGbk("名称=小镇"), "", "last"})) << c.file;
  }
  // LF and CR line ends are read too.
  const fs::path archive = folder.path() / "lf" / "10002.ugm";
  InfoZip(folder, archive, "10002.ugm", "a\nb\rc", kScenePassword);
  EXPECT_EQ(ReadProtectedText(archive, PasswordKind::Scene), (LineList{"a", "b", "c"}));
}

TEST(ProtectedTextTest, OursAreReadByUnzip) {
  TempFolder folder;
  const LineList lines{"[EVENTS]", "1001=1", Utf8ToGbk("1002=中文"), "", "[FOODS]", ""};
  for (const KindCase& c : kKinds) {
    const fs::path archive = folder.path() / c.file;
    fs::create_directories(archive.parent_path());
    ASSERT_TRUE(WriteProtectedText(archive, c.kind, lines)) << c.file;
    const std::string member = archive.filename().string();
    // unzip -p prints the member itself, which must be exactly the lines joined with CR LF.
    EXPECT_EQ(Capture("unzip -P " + Quoted(PasswordOf(c.kind)) + " -p " + Quoted(archive.string()) + " " + Quoted(member)),
              JoinLinesCrLf(lines))
        << c.file;
    // Encrypted: another password does not open it.
    EXPECT_NE(Shell("unzip -qq -P wrongpass -p " + Quoted(archive.string()) + " >/dev/null 2>&1"), 0) << c.file;
    // And one member only.
    const std::string listing = Capture("unzip -Z1 " + Quoted(archive.string()));
    // unzip -Z1 lists one name per line, so a single line proves a single member.
    EXPECT_EQ(listing, member + "\n") << c.file;
    // Reading our own archive back gives the lines unchanged.
    EXPECT_EQ(ReadProtectedText(archive, c.kind), lines) << c.file;
  }
}

// A member flagged with strong encryption (general-purpose flags 0x0041) is refused from its
// entry; libzip is never asked to open it.
TEST(ProtectedTextTest, StrongEncryptionIsRefused) {
  TempFolder folder;
  const fs::path file = folder.path() / "task.upp";
  // A valid archive is packed first and only its flags are rewritten, so the refusal can come from
  // the flags alone.
  ASSERT_TRUE(PackMember(file, DerivedPassword(), "line\r\n"));
  std::string bytes = *ReadWholeFile(file);
  testing::SetZipFlags(bytes, testing::kStrongEncryptionFlags);
  ASSERT_TRUE(WriteFileAtomically(file, bytes));
  const auto text = UnpackMember(file, DerivedPassword());
  ASSERT_FALSE(text.ok());
  // UnpackMember names the reason, while ReadProtectedText turns the same failure into an empty
  // text.
  EXPECT_NE(text.message().find("unsupported encryption"), std::string::npos) << text.message();
  EXPECT_TRUE(ReadProtectedText(file, PasswordKind::Derived).empty());
}

// A member over its kind's limit is refused, whether its directory entry says so or hides it
// (a bomb: an entry that claims 100 bytes and inflates to a megabyte).
TEST(ProtectedTextTest, MembersLargerThanTheirKindAllowAreRefused) {
  TempFolder folder;
  const fs::path tasks = folder.path() / "task.upp";
  // One byte over the Derived limit: the reader refuses it, and UnpackMember reports a too-large
  // error with that limit, yet the scene limit lets the same archive through, so the check follows
  // the limit given.
  ASSERT_TRUE(PackMember(tasks, DerivedPassword(), std::string(kDerivedMemberLimit + 1, 'x')));
  EXPECT_TRUE(ReadProtectedText(tasks, PasswordKind::Derived).empty());
  EXPECT_TRUE(IsTooLargeError(UnpackMember(tasks, DerivedPassword(), kDerivedMemberLimit).message()));
  EXPECT_TRUE(UnpackMember(tasks, DerivedPassword(), kSceneMemberLimit).ok());

  const fs::path scene = folder.path() / "10001.ugm";
  // A megabyte of one repeated byte compresses to very little, so the archive itself stays small.
  ASSERT_TRUE(PackMember(scene, kScenePassword, std::string(1 << 20, 'x')));
  std::string bytes = *ReadWholeFile(scene);
  // A central directory entry starts with the PK 1 2 signature, and its uncompressed size sits 24
  // bytes in, little-endian, here overwritten to claim 100 bytes.
  const size_t central = bytes.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  const char claimed[4] = {100, 0, 0, 0};
  bytes.replace(central + 24, 4, claimed, 4);  // the entry's uncompressed size
  ASSERT_TRUE(WriteFileAtomically(scene, bytes));
  // With a limit of 1000, the claimed 100 passes any check on the entry, so the refusal has to
  // come from counting the bytes actually inflated.
  const auto text = UnpackMember(scene, kScenePassword, 1000);
  EXPECT_FALSE(text.ok());
}

TEST(ProtectedTextTest, UnreadableArchivesGiveAnEmptyText) {
  TempFolder folder;
  const fs::path wrongPassword = folder.path() / "a" / "task.upp";
  InfoZip(folder, wrongPassword, "task.upp", "line\r\n", "another");
  const fs::path otherMember = folder.path() / "b" / "task.upp";
  // The archive is task.upp, but the member inside is tasks.upp.
  InfoZip(folder, otherMember, "tasks.upp", "line\r\n", DerivedPassword());
  const fs::path inFolder = folder.path() / "c" / "task.upp";
  folder.Write("src/sub/task.upp", "line\r\n");
  fs::create_directories(inFolder.parent_path());
  // zip is given sub/task.upp from src, so the stored name keeps its folder.
  ASSERT_EQ(Shell("cd " + Quoted((folder.path() / "src").string()) + " && zip -q -P " + Quoted(DerivedPassword()) + " " +
                  Quoted(inFolder.string()) + " sub/task.upp"),
            0);
  const fs::path garbage = folder.Write("d/task.upp", "PK\x03\x04 this is not an archive");
  const fs::path truncated = folder.path() / "e" / "task.upp";
  {
    const fs::path whole = folder.path() / "e" / "whole" / "task.upp";
    InfoZip(folder, whole, "task.upp", std::string(4000, 'x'), DerivedPassword());
    const std::string bytes = *ReadWholeFile(whole);
    // Halving the file drops its end, where a zip archive keeps its central directory.
    folder.Write("e/task.upp", bytes.substr(0, bytes.size() / 2));
  }
  struct Case {
    const char* name;
    fs::path file;
  };
  const Case cases[] = {
      {"missing", folder.path() / "none" / "task.upp"}, {"wrong password", wrongPassword},
      {"member named unlike the archive", otherMember},  {"member inside a folder", inFolder},
      {"not an archive", garbage},                       {"truncated", truncated},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ReadProtectedText(c.file, PasswordKind::Derived).empty()) << c.name;
    EXPECT_FALSE(UnpackMember(c.file, DerivedPassword()).ok()) << c.name;
  }
  // The misnamed member gets this exact message, since the reader looks only for a member named
  // like the archive file.
  EXPECT_EQ(UnpackMember(otherMember, DerivedPassword()).message(), "the archive holds no member named task.upp");
}

TEST(ProtectedTextTest, GameIdTestAndComments) {
  TempFolder folder;
  // The last line carries 16 characters followed by the game id; any line holding ";;" is expected
  // to vanish entirely, "b ;; trailing" included.
  const LineList stored{"a", ";; a comment", "b ;; trailing", "c", "0123456789ABCDEFmy-game"};
  const fs::path upp = folder.path() / "dat" / "task.upp";
  const fs::path usp = folder.path() / "goods.usp";
  fs::create_directories(upp.parent_path());
  ASSERT_TRUE(WriteProtectedText(upp, PasswordKind::Derived, stored));
  ASSERT_TRUE(WriteProtectedText(usp, PasswordKind::Derived, stored));
  struct Case {
    fs::path file;
    PasswordKind kind;
    const char* gameId;
    LineList expected;
    bool message;
  };
  // For .upp, the matching id and an empty id both pass, while "other" and "y-game" fail; "y-game"
  // is only the tail of "my-game", so the id after the 16 characters must match in full.
  const Case cases[] = {
      {upp, PasswordKind::Derived, "my-game", {"a", "c", "0123456789ABCDEFmy-game"}, false},
      {upp, PasswordKind::Derived, "", {"a", "c", "0123456789ABCDEFmy-game"}, false},
      {upp, PasswordKind::Derived, "other", {}, true},
      {upp, PasswordKind::Derived, "y-game", {}, true},
      {usp, PasswordKind::Derived, "other", stored, false},  // ".usp": neither test nor removal
  };
  for (const Case& c : cases) {
    FakePrompter prompter;
    EXPECT_EQ(ReadProtectedText(c.file, c.kind, {c.gameId, &prompter}), c.expected) << c.file << " " << c.gameId;
    // A failed test shows exactly one message, and a passing or skipped one shows none.
    ASSERT_EQ(prompter.shown.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(prompter.shown[0].text, "错误，upp文件被意外修改，重新安装游戏可以修正此问题。");
      EXPECT_EQ(prompter.shown[0].caption, "error");
    }
  }
  // An empty last line is not tested; a short one fails.
  ASSERT_TRUE(WriteProtectedText(upp, PasswordKind::Derived, {"a", "x;;", ""}));
  // The last line is empty, so no id is tested; "x;;" is dropped as a comment, leaving "a" and the
  // empty line.
  EXPECT_EQ(ReadProtectedText(upp, PasswordKind::Derived, {"id", nullptr}), (LineList{"a", ""}));
  ASSERT_TRUE(WriteProtectedText(upp, PasswordKind::Derived, {"a", "0123456789ABCDEF"}));
  // A last line of only the 16 characters has no id after it, fails the test and gives an empty
  // text.
  EXPECT_TRUE(ReadProtectedText(upp, PasswordKind::Derived, {"id", nullptr}).empty());
  // The event store keeps every line.
  const fs::path events = folder.path() / "event.fpp";
  ASSERT_TRUE(WriteProtectedText(events, PasswordKind::EventStore, stored));
  EXPECT_EQ(ReadProtectedText(events, PasswordKind::EventStore, {"other", nullptr}), stored);
}

TEST(ProtectedTextTest, CatalogueWatermark) {
  TempFolder folder;
  const fs::path file = folder.path() / "goods.usp";
  const LineList text{"[GOODS]", Utf8ToGbk("1=剑,一把剑"), ";; prices below", Utf8ToGbk("2=盾,一面盾")};
  const LineList expected{"[GOODS]", Utf8ToGbk("1=剑,一把剑"), Utf8ToGbk("2=盾,一面盾")};

  // The digest as md5sum computes it over the text with the address line, CR LF after each line.
  LineList withAddress = text;
  // The digest is computed here with md5sum over the lines plus a "Code=" line holding the
  // address, so AddWatermark is checked against an outside tool.
  withAddress.push_back(std::string("Code=") + kCatalogueWatermarkAddress);
  folder.Write("digest-input", JoinLinesCrLf(withAddress));
  std::string digest = Capture("md5sum " + Quoted((folder.path() / "digest-input").string())).substr(0, 32);
  // md5sum prints lower-case hex, while the watermark is expected in upper case.
  for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  LineList marked = text;
  // AddWatermark appends one "Code=" line carrying the digest, in place of the address line that
  // was hashed.
  AddWatermark(marked, kCatalogueWatermarkAddress);
  EXPECT_EQ(marked.back(), "Code=" + digest);

  struct Case {
    const char* name;
    LineList stored;
    LineList expected;
  };
  LineList lowerCase = marked;
  // Only the hex letters are lowered and "Code=" is left intact; the same digest in lower case is
  // still refused.
  for (char& c : lowerCase.back())
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  LineList withoutComment{text[0], text[1], text[3]};
  AddWatermark(withoutComment, kCatalogueWatermarkAddress);
  // This text was marked without the comment line, which is then put back, so the digest no longer
  // matches.
  LineList commentAddedLater = withoutComment;
  commentAddedLater.insert(commentAddedLater.begin() + 2, ";; prices below");
  LineList otherAddress = text;
  AddWatermark(otherAddress, kSceneWatermarkAddress);
  // Every failure gives a one-line text holding kInvalidCatalogueLine rather than an empty text,
  // and a missing file does the same.
  const LineList invalid{kInvalidCatalogueLine};
  const Case cases[] = {
      {"valid", marked, expected},
      {"lower-case digits", lowerCase, invalid},
      {"comment added after marking", commentAddedLater, invalid},  // ";;" lines count for the digest
      {"another address", otherAddress, invalid},
      {"no watermark", text, invalid},
      {"empty", {}, invalid},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteProtectedText(file, PasswordKind::Derived, c.stored));
    // A valid text comes back with neither the watermark line nor the ";;" lines.
    EXPECT_EQ(ReadCatalogueText(file), c.expected) << c.name;
  }
  EXPECT_EQ(ReadCatalogueText(folder.path() / "missing.usp"), invalid);
}

TEST(ProtectedTextTest, WritesReplaceTheArchiveWhole) {
  TempFolder folder;
  const fs::path file = folder.path() / "task.upp";
  InfoZip(folder, file, "task.upp", "old\r\n", DerivedPassword());
  // After this, the archive holds the encrypted task.upp plus a second member, extra.txt, added
  // without a password.
  ASSERT_EQ(Shell("cd " + Quoted(folder.path().string()) + " && echo extra > extra.txt && zip -q " +
                  Quoted(file.string()) + " extra.txt"),
            0);
  ASSERT_TRUE(WriteProtectedText(file, PasswordKind::Derived, {"new"}));
  EXPECT_EQ(ReadProtectedText(file, PasswordKind::Derived), (LineList{"new"}));
  // Only task.upp remains, so the whole archive was replaced rather than the member updated inside
  // it.
  EXPECT_EQ(Capture("unzip -Z1 " + Quoted(file.string())), "task.upp\n");
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 3u);  // src/, extra.txt and the archive: no temporary file left

  // A target whose folders do not exist makes the write fail, and none of those folders is
  // created.
  const Status failed = WriteProtectedText(folder.path() / "no" / "such" / "task.upp", PasswordKind::Derived, {"x"});
  EXPECT_FALSE(failed.ok());
  EXPECT_FALSE(fs::exists(folder.path() / "no"));
}

}  // namespace
}  // namespace duvelin
