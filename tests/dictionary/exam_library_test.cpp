// The exam libraries made from the word books: most frequent first, GBK with CR LF, characters
// beyond GBK left out rather than turned into "?", no distractor markers by accident, and rows
// without a usable word or meaning left out and counted.
#include "dictionary/exam_library.h"

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/line_list.h"

namespace duvelin {
namespace {

TEST(ExamLibraryTest, OrdersByFrequencyAndKeepsMeaningsPlain) {
  const std::string book =
      "word\tphonetic\tmeaning\tfrequency_rank\n"
      "zebra\tˈziːbrə\tn. 斑马\t\n"
      "able\tˈeɪbl\ta. 能够的；有能力的\t900\n"
      "the\tðə\tart. 这；那\t1\n"
      "odd\tɒd\tn. 奇数;+3;-2 ɪ 单\t50\n"
      "a=b\t\tn. 等式\t5\n"
      "nothing\t\t\t7\n"
      "ipa\t\tɪʃ\t8\n"
      "line\rbreak\t\tn. 断行\t9\n"
      "yak\tjæk\tn. 牦牛\t\r\n";
  const ExamLibrary library = MakeExamLibrary(book);
  EXPECT_EQ(library.lines, 5u);
  EXPECT_EQ(library.skipped, 4u);
  EXPECT_EQ(GbkToUtf8(library.text),
            "the=art. 这；那\r\n"
            "odd=n. 奇数；+3；-2  单\r\n"
            "able=a. 能够的；有能力的\r\n"
            "zebra=n. 斑马\r\n"
            "yak=n. 牦牛\r\n");
}

TEST(ExamLibraryTest, EveryShippedBookBecomesALibraryOfItsRows) {
  struct Book {
    const char* file;
    size_t rows;
  };
  const Book books[] = {{"zk.tsv", 1603},   {"gk.tsv", 3677},    {"cet4.tsv", 3849},  {"cet6.tsv", 5407},
                        {"ky.tsv", 4801},   {"ielts.tsv", 5040}, {"toefl.tsv", 6974}, {"gre.tsv", 4355}};
  for (const Book& book : books) {
    SCOPED_TRACE(book.file);
    Result<std::string> tsv = ReadWholeFile(std::string(DUVELIN_WORDBOOKS_DIR "/") + book.file);
    ASSERT_TRUE(tsv.ok());
    const ExamLibrary library = MakeExamLibrary(*tsv);
    EXPECT_EQ(library.lines + library.skipped, book.rows);
    EXPECT_LT(library.skipped, book.rows / 100 + 1);
    EXPECT_EQ(library.text.find('?'), std::string::npos);
    EXPECT_EQ(library.text.find(";+"), std::string::npos);
    EXPECT_EQ(library.text.find(";-"), std::string::npos);
    const LineList lines = SplitLines(library.text);
    ASSERT_EQ(lines.size(), library.lines);
    for (const std::string& line : lines) {
      const size_t equals = line.find('=');
      ASSERT_NE(equals, std::string::npos) << line;
      ASSERT_GT(equals, 0u) << line;
      ASSERT_LT(equals + 1, line.size()) << line;
      // Every byte pair stays GBK: converting back loses nothing.
      ASSERT_EQ(GbkToUtf8(line).find("\xEF\xBF\xBD"), std::string::npos) << GbkToUtf8(line);
    }
  }
}

}  // namespace
}  // namespace duvelin
