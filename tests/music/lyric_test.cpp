// LRC lyrics: tags, the time rule, first time wins, the sort and the offset, the lookup, UTF-8
// files, and lines that once made the parse endless.
#include "music/lyric.h"

#include <gtest/gtest.h>

#include "common/gbk_text.h"
#include "support/temp_folder.h"
#include "support/tool_runner.h"

namespace duvelin {
namespace {

std::vector<TLyricLine> Lines(std::initializer_list<std::pair<int32_t, const char*>> lines) {
  std::vector<TLyricLine> result;
  for (const auto& [time, text] : lines) result.push_back({time, Utf8ToGbk(text)});
  return result;
}

TLyric Load(std::string_view utf8) {
  TLyric lyric;
  lyric.LoadFromBytes(Utf8ToGbk(utf8));
  return lyric;
}

TEST(Lyric, TimeTags) {
  struct Case {
    const char* tag;
    std::optional<int32_t> milliseconds;
  };
  const Case cases[] = {
      {"0:05.50", 5500}, {"00:12.00", 12000}, {"0:02.07", 2070}, {"1:02.5", 62500}, {"-1:30", -90000},
      {"2:10", 130000},  {"re:x", std::nullopt}, {"1:x", std::nullopt}, {"x", std::nullopt}, {"1:2.3.4", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LyricTagTime(c.tag), c.milliseconds) << c.tag;
}

TEST(Lyric, ParsingTagsAndLines) {
  const TLyric lyric = Load(
      "[ar:小明]\r\n[ti:Morning]\r\n[al:Album]\r\n[by:us]\r\n[re:tool]\r\n[ve:1.0]\r\n"
      "[00:12.00][00:30.50]两个时间\r\n"
      "[00:20.00]first\r\n[00:20.00]second\r\n"
      "[00:40.00]text [note] more\r\n"
      "[-1:30]early\r\n"
      "middle [00:50.00] tag\r\n");
  EXPECT_EQ(lyric.Artist(), Utf8ToGbk("小明"));
  EXPECT_EQ(lyric.Title(), "Morning");
  EXPECT_EQ(lyric.Album(), "Album");
  EXPECT_EQ(lyric.By(), "us");
  EXPECT_EQ(lyric.Offset(), 0);
  EXPECT_EQ(lyric.CurrentLine(), -1);
  EXPECT_EQ(lyric.Lines(), Lines({{0, "early"},
                                  {12000, "两个时间"},
                                  {20000, "first"},
                                  {30500, "两个时间"},
                                  {40000, ""},
                                  {50000, "middle  tag"}}));
}

TEST(Lyric, OffsetMovesLinesButNeverBelowZero) {
  const TLyric earlier = Load("[offset:500]\r\n[00:00.30]a\r\n[00:02.00]b\r\n");
  EXPECT_EQ(earlier.Offset(), 500);
  EXPECT_EQ(earlier.Lines(), Lines({{300, "a"}, {1500, "b"}}));
  const TLyric later = Load("[offset:-500]\r\n[00:00.30]a\r\n[offset:x]\r\n");
  EXPECT_EQ(later.Offset(), 0);  // the last offset tag read wins; x reads as 0
  EXPECT_EQ(Load("[offset:-500]\r\n[00:00.30]a\r\n").Lines(), Lines({{800, "a"}}));
  // The offset comes after the sort: a line it cannot move stays, also before moved ones.
  EXPECT_EQ(Load("[offset:500]\r\n[00:00.30]a\r\n[00:00.60]b\r\n").Lines(), Lines({{300, "a"}, {100, "b"}}));
}

TEST(Lyric, LookupAndShowing) {
  TLyric lyric = Load("[00:01.00]a\r\n[00:02.00]b\r\n[00:03.00]c\r\n");
  struct Case {
    int32_t time;
    std::optional<int32_t> line;
  };
  const Case cases[] = {{0, std::nullopt}, {1000, std::nullopt}, {1001, 0}, {2000, std::nullopt},
                        {2500, 1},         {3000, std::nullopt}, {3001, 2}, {999999, 2}};
  for (const Case& c : cases) EXPECT_EQ(lyric.LineAt(c.time), c.line) << c.time;
  std::optional<int32_t> draw;
  EXPECT_TRUE(lyric.ShowAt(1500, draw));
  EXPECT_EQ(draw, 0);
  EXPECT_TRUE(lyric.ShowAt(1600, draw));
  EXPECT_EQ(draw, std::nullopt);  // the same line is not drawn again
  EXPECT_FALSE(lyric.ShowAt(2000, draw));  // exactly at a line's time: the line before stays
  EXPECT_EQ(lyric.CurrentLine(), 0);
  EXPECT_TRUE(lyric.ShowAt(5000, draw));
  EXPECT_EQ(draw, 2);
}

TEST(Lyric, UnusualFilesEndAndKeepWhatTheyCan) {
  // A "]" before the first "[" closes nothing: the parse ends (it once grew the line forever).
  const TLyric closing = Load("]x[00:01.00]y\r\n]]]\r\n[[[\r\n[00:02.00]z]\r\n");
  EXPECT_EQ(closing.Lines(), Lines({{1000, "]xy"}, {2000, "z]"}}));
  // A file without time tags, and an empty one.
  EXPECT_EQ(Load("just text\r\n[ar:x]\r\n").Count(), 0);
  EXPECT_EQ(Load("").Count(), 0);
  // Texts are cut to 200 bytes.
  EXPECT_EQ(Load("[00:01.00]" + std::string(300, 'a')).Lines()[0].Text.size(), 200u);
}

TEST(Lyric, Utf8FilesAreConverted) {
  TLyric lyric;
  lyric.LoadFromBytes("\xEF\xBB\xBF[ti:歌]\n[00:01.00]你好\n");
  EXPECT_EQ(lyric.Title(), Utf8ToGbk("歌"));
  lyric.LoadFromBytes("[ti:歌]\n[00:01.00]你好\n");  // no mark, well-formed and not ASCII
  EXPECT_EQ(lyric.Lines(), Lines({{1000, "你好"}}));
  lyric.LoadFromBytes(Utf8ToGbk("[00:01.00]你好\n"));  // GBK stays GBK
  EXPECT_EQ(lyric.Lines(), Lines({{1000, "你好"}}));

  testing::TempFolder folder;
  EXPECT_FALSE(lyric.LoadFromFile(folder.path() / "missing.lrc").ok());
  EXPECT_EQ(lyric.Count(), 1);  // nothing changed
}

TEST(Lyric, TheToolPrintsTagsLinesAndLookups) {
  testing::TempFolder folder;
  const auto file = folder.Write("song.lrc", "\xEF\xBB\xBF[ar:歌手]\r\n[offset:200]\r\n[00:01.00][00:05.50]早上好\r\n[00:03.20]Hello\r\n");
  const testing::ToolRun shown = testing::RunToolProgram({"lrc", file.string()}, folder);
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, "ar=歌手\nti=\nal=\nby=\noffset=200\n800 早上好\n3000 Hello\n5300 早上好\n");
  const testing::ToolRun found = testing::RunToolProgram({"lrc", file.string(), "--at", "0", "900", "3000", "9000"}, folder);
  EXPECT_EQ(found.out, "none\n0\nnone\n2\n");
  const testing::ToolRun missing = testing::RunToolProgram({"lrc", (folder.path() / "none.lrc").string()}, folder);
  EXPECT_EQ(missing.status, 2);
}

}  // namespace
}  // namespace duvelin
