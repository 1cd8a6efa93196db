// Material files: the separator rule, line ends, byte-order-marked files, missing files and the
// caption.
#include <gtest/gtest.h>

#include <string>

#include "common/gbk_text.h"
#include "reader/cnen_reader.h"
#include "reader/material_file.h"
#include "support/temp_folder.h"

namespace duvelin {
namespace {

using testing::TempFolder;

// Cases are written as UTF-8 source text and converted here, both to make the file bytes and to
// form the expected GBK results.
std::string G(std::string_view utf8) { return Utf8ToGbk(utf8); }

// Text before the first line that starts with the separator is English and text after it is
// Chinese. Each line comes back with CRLF plus an empty line, whether the file used CRLF, LF or
// CR. The rest of a separator line is dropped. Later separator lines are dropped too, without
// ending the Chinese part. A separator not at a line start is ordinary text. Without a separator
// everything is English.
TEST(MaterialFile, SeparatorRuleAndLineEnds) {
  struct Case {
    const char* name;
    std::string file;  // UTF-8 here, written as GBK
    std::string english;
    std::string chinese;
  };
  const Case cases[] = {
      {"three lines", "A\r\n***分割符***\r\n甲\r\n", "A\r\n\r\n", "甲\r\n\r\n"},
      {"text after the marker is dropped", "A\r\n***分割符***xyz 乙\r\n甲", "A\r\n\r\n", "甲\r\n\r\n"},
      {"no separator: all English", "A\r\nB\r\n", "A\r\n\r\nB\r\n\r\n", ""},
      {"later separators dropped, still Chinese", "A\r\n***分割符***\r\n甲\r\n***分割符***2\r\n乙\r\n",
       "A\r\n\r\n", "甲\r\n\r\n乙\r\n\r\n"},
      {"marker not at the start is text", "x***分割符***\r\n", "x***分割符***\r\n\r\n", ""},
      {"empty lines are paragraphs", "A\r\n\r\nB\r\n***分割符***\r\n", "A\r\n\r\n\r\n\r\nB\r\n\r\n", ""},
      {"LF only", "A\nB\n***分割符***\n甲\n", "A\r\n\r\nB\r\n\r\n", "甲\r\n\r\n"},
      {"CR only", "A\rB\r***分割符***\r甲", "A\r\n\r\nB\r\n\r\n", "甲\r\n\r\n"},
      {"empty file", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Material material = ParseMaterial(G(c.file));
    EXPECT_EQ(material.english, G(c.english));
    EXPECT_EQ(material.chinese, G(c.chinese));
  }
}

TEST(MaterialFile, SeparatorConstantIsTheGbkMarker) {
  // The constant holds GBK bytes, so it matches the converted marker and not its UTF-8 form.
  EXPECT_EQ(std::string(kMaterialSeparator), G("***分割符***"));
}

// Refill splits each side into lines, so "A\r\n\r\n" becomes {"A", ""}. It returns the English
// lines, which are the ones shown first.
TEST(MaterialFile, ThreeLineFileFillsTheDocument) {
  TempFolder folder;
  auto file = folder.Write("a.txt", G("A\r\n***分割符***\r\n甲\r\n"));
  auto material = LoadMaterial(file);
  ASSERT_TRUE(material.ok()) << material.message();
  Tcnen_reader document;
  LineList shown = document.Refill(material->english, material->chinese);
  EXPECT_EQ(document.enLines(), (LineList{"A", ""}));
  EXPECT_EQ(document.cnLines(), (LineList{G("甲"), ""}));
  EXPECT_EQ(shown, (LineList{"A", ""}));
}

// A UTF-8 file with a mark is converted to GBK. The English is ASCII, so its bytes are the same in
// both encodings.
TEST(MaterialFile, ByteOrderMarkedUtf8FileIsConverted) {
  TempFolder folder;
  auto file = folder.Write("bom.txt", "\xEF\xBB\xBFHi\r\n***分割符***\r\n你好\r\n");
  auto material = LoadMaterial(file);
  ASSERT_TRUE(material.ok()) << material.message();
  EXPECT_EQ(material->english, "Hi\r\n\r\n");
  EXPECT_EQ(material->chinese, G("你好\r\n\r\n"));
}

// A missing path and a path naming a folder both fail with the same "文件不存在" message.
TEST(MaterialFile, MissingFileOrFolderIsReported) {
  TempFolder folder;
  folder.Write("sub/x.txt", "x");
  for (auto path : {folder.path() / "nothing.txt", folder.path() / "sub"}) {
    auto material = LoadMaterial(path);
    ASSERT_FALSE(material.ok()) << path;
    EXPECT_EQ(material.message(), "文件不存在");
  }
}

// Only the last path part is used, whether or not the path has folders.
TEST(MaterialFile, CaptionIsTitleAndFileName) {
  EXPECT_EQ(MaterialCaption("/data/text/美文.txt"), "Duvelin 1.2 - 美文.txt");
  EXPECT_EQ(MaterialCaption("new.dat"), "Duvelin 1.2 - new.dat");
}

}  // namespace
}  // namespace duvelin

namespace duvelin {
namespace {

// Materials saved as UTF-8 (with or without a byte-order mark) are read as UTF-8; GBK, plain
// ASCII and bytes that are not well-formed UTF-8 stay as they are.
TEST(MaterialFile, EncodingsOfTheFile) {
  // The same material in both encodings, so that each case can expect the same GBK result.
  const std::string gbk = Utf8ToGbk("Hi.\r\n***分割符***\r\n你好。\r\n");
  const std::string utf8 = "Hi.\r\n***分割符***\r\n你好。\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string english, chinese;  // GBK
  };
  // The three malformed cases each break UTF-8 in a different way: an overlong form, a surrogate
  // and a sequence cut short. Each file is then kept byte for byte instead of being converted.
  const Case cases[] = {
      {"GBK", gbk, "Hi.\r\n\r\n", Utf8ToGbk("你好。\r\n\r\n")},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + utf8, "Hi.\r\n\r\n", Utf8ToGbk("你好。\r\n\r\n")},
      {"UTF-8 without a mark", utf8, "Hi.\r\n\r\n", Utf8ToGbk("你好。\r\n\r\n")},
      {"ASCII", "Only English.\r\n", "Only English.\r\n\r\n", ""},
      {"an overlong form is not UTF-8", "A\xC0\x80\r\n", "A\xC0\x80\r\n\r\n", ""},
      {"a surrogate is not UTF-8", "A\xED\xA0\x80\r\n", "A\xED\xA0\x80\r\n\r\n", ""},
      {"a cut sequence is not UTF-8", "A\xE4\xBD\r\n", "A\xE4\xBD\r\n\r\n", ""},
  };
  for (const Case& c : cases) {
    const Material material = ParseMaterial(c.bytes);
    EXPECT_EQ(material.english, c.english) << c.name;
    EXPECT_EQ(material.chinese, c.chinese) << c.name;
  }
}

}  // namespace
}  // namespace duvelin
