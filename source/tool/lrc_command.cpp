// duvelin-tool lrc: a lyric file as the music player reads it — its tags and its timed lines in
// the order held after loading — and the line the lookup finds for given times.
#include <cstdio>
#include <string>
#include <vector>

#include "common/gbk_text.h"
#include "common/settings_file.h"
#include "music/lyric.h"
#include "tool/tool_commands.h"

namespace duvelin::tool {
namespace {

// Loads one lyric file with TLyric and prints either its tags and timed lines, or, after --at, the
// line index LineAt gives for each time. Every argument after FILE must follow an --at, and text
// is converted from GBK to UTF-8 for printing.
const char kUsage[] =
    "usage: duvelin-tool lrc FILE [--at MS...]\n"
    "\n"
    "Prints the lyric file's tags as 'ar=', 'ti=', 'al=', 'by=' and 'offset=' lines, then every\n"
    "timed line in the order held after loading as '<milliseconds> <text>' (UTF-8). With --at,\n"
    "prints instead, for each time given, the index of the line the lookup finds, or 'none'.\n";

int Fail(const std::string& message) { return tool::Fail("lrc", message); }

}  // namespace

int RunLrcCommand(const Arguments& args) {
  // No arguments print the usage to stderr and return 2.
  if (args.empty()) return std::fputs(kUsage, stderr), 2;
  if (args[0] == "--help" || args[0] == "-h") return std::fputs(kUsage, stdout), 0;
  std::vector<int32_t> times;
  bool lookup = false;
  // Starts at 1 because args[0] is FILE. Once --at is seen, every later argument is a time:
  // "song.lrc --at 0 1500" gives 0 and 1500, and "song.lrc 1500" fails because no --at came first.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--at") {
      lookup = true;
      continue;
    }
    if (!lookup) return Fail("unknown argument '" + args[i] + "' (try --help)");
    auto time = ParseInteger(args[i]);
    if (!time) return Fail("'" + args[i] + "' is not a time in milliseconds");
    times.push_back(*time);
  }
  // A bare --at with no times is refused before the file is loaded.
  if (lookup && times.empty()) return Fail("--at needs at least one time");
  TLyric lyric;
  // The file is loaded only after all arguments are valid.
  if (Status loaded = lyric.LoadFromFile(args[0]); !loaded) return Fail(loaded.message());
  if (lookup) {
    for (int32_t time : times) {
      // An empty optional means no line is found for that time, printed as "none".
      const auto line = lyric.LineAt(time);
      if (line)
        std::printf("%d\n", *line);
      else
        std::printf("none\n");
    }
    return 0;
  }
  std::printf("ar=%s\nti=%s\nal=%s\nby=%s\noffset=%d\n", GbkToUtf8(lyric.Artist()).c_str(),
              GbkToUtf8(lyric.Title()).c_str(), GbkToUtf8(lyric.Album()).c_str(), GbkToUtf8(lyric.By()).c_str(),
              lyric.Offset());
  for (const TLyricLine& line : lyric.Lines()) std::printf("%d %s\n", line.Time, GbkToUtf8(line.Text).c_str());
  return 0;
}

}  // namespace duvelin::tool
