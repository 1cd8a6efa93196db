// The download worker's rules: the address split, the search result's picture, a picture's file
// name that never leaves "down_img\", and a file written whole or not at all. Also the tool's
// scene lint over the scenes this program ships.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/gbk_text.h"
#include "common/line_list.h"
#include "content/content_downloads.h"
#include "content/protected_text.h"
#include "support/temp_folder.h"
#include "support/tool_runner.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;

TEST(ContentDownloadsTest, TheAddressSplitAndTheSearchPicture) {
  struct Case {
    const char* address;
    const char* host;
    const char* object;
  };
  // The four rows cover a plain http address, an upper-case scheme whose port stays part of the
  // host, an address with no scheme that splits the same way, and a bare host whose object is
  // empty rather than "/".
  for (const Case& c : {Case{"http://scenes.example/ugm/1.ugm", "scenes.example", "/ugm/1.ugm"},
                        Case{"HTTP://Host:8080/a", "Host:8080", "/a"}, Case{"scenes.example/ugm/2.ugm", "scenes.example", "/ugm/2.ugm"},
                        Case{"hostonly", "hostonly", ""}}) {
    const DownloadAddress split = SplitDownloadAddress(c.address);
    EXPECT_EQ(split.host, c.host) << c.address;
    EXPECT_EQ(split.object, c.object) << c.address;
  }
  // Only a link whose own picture names the same file counts: the first pair here differs (x.jpg
  // against y.jpg), so the answer is the second pair, which gives z.jpg for both.
  EXPECT_EQ(FindSearchPicture("<a href=\"x.jpg\"><img src=\"y.jpg\"></a><a href=\"z.jpg\"><img src=\"z.jpg\">"), "z.jpg");
  // A single pair that differs gives no result; it is never taken as a fallback.
  EXPECT_EQ(FindSearchPicture("<a href=\"x.jpg\"><img src=\"y.jpg\">"), std::nullopt);
  // Unquoted attributes are not recognised, so even a matching pair gives nothing, as empty input
  // does.
  EXPECT_EQ(FindSearchPicture("<a href=x.jpg><img src=x.jpg>"), std::nullopt);
  EXPECT_EQ(FindSearchPicture(""), std::nullopt);
}

TEST(ContentDownloadsTest, APictureNameStaysInItsFolder) {
  // Only the last part of the path is kept: the folders before it and a query after "?" are
  // dropped.
  EXPECT_EQ(PictureFileName("http://pics.example/a/b/cat.jpg"), "cat.jpg");
  EXPECT_EQ(PictureFileName("http://pics.example/cat.jpg?size=2"), "cat.jpg");
  // Dot-dot parts and backslash separators are cut away with the rest of the path, so the stored
  // name cannot climb out of the picture folder.
  EXPECT_EQ(PictureFileName("http://pics.example/../../etc/passwd"), "passwd");
  EXPECT_EQ(PictureFileName("http://pics.example/a\\..\\..\\x.png"), "x.png");
  // A last part of ".." or no last part at all leaves no name to store, and the answer is empty.
  EXPECT_EQ(PictureFileName("http://pics.example/.."), std::nullopt);
  EXPECT_EQ(PictureFileName("http://pics.example/"), std::nullopt);
}

TEST(ContentDownloadsTest, AFileIsWrittenWholeOrNotAtAll) {
  testing::TempFolder folder;
  const fs::path target = folder.path() / "down_ugm" / "10001.ugm";
  // The third argument is the announced length: five bytes against a promise of 100 are refused,
  // and neither the target nor its ".part" companion is left behind.
  EXPECT_FALSE(WriteDownloadedFile(target, "short", 100));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(fs::path(target.string() + ".part")));
  // A body of exactly the announced size is written, even though down_ugm did not exist until now.
  EXPECT_TRUE(WriteDownloadedFile(target, "whole", 5));
  EXPECT_EQ(folder.Read("down_ugm/10001.ugm"), "whole");
  // With no announced length there is nothing to compare against, so the body is taken as it is.
  EXPECT_TRUE(WriteDownloadedFile(target, "no length told", std::nullopt));
}

TEST(SceneToolTest, TheShippedScenesPassTheLintAndABrokenOneDoesNot) {
  testing::TempFolder scratch;
  std::vector<std::string> args{"scene", "lint"};
  // Every file of the shipped content/scene folder goes on the command line; the size check below
  // needs at least four of them besides the two command words.
  for (const auto& entry : fs::directory_iterator(fs::path(DUVELIN_DATA_DIR).parent_path() / "content" / "scene"))
    args.push_back(entry.path().string());
  ASSERT_GT(args.size(), 5u);
  // A clean lint exits with 0 and prints nothing at all.
  const testing::ToolRun clean = testing::RunToolProgram(args, scratch);
  EXPECT_EQ(clean.status, 0) << clean.out;
  EXPECT_EQ(clean.out, "");

  // Three faults in one scene: an unknown command on its fourth line, a link to scene 10009 on the
  // fifth, and the block opened on the third never closed.
  scratch.Write("10002.txt", "ID=10002\r\n\xC3\xE8\xCA\xF6=\r\n{\r\n<a href=\"game_nope(1)\">x</a>\r\n<a href=\"10009\">y</a>\r\n");
  const testing::ToolRun broken = testing::RunToolProgram({"scene", "lint", (scratch.path() / "10002.txt").string()}, scratch);
  // Findings give exit status 1, each reported as file:line: message on standard output.
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.out.find("10002.txt:4: unknown command game_nope"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("10002.txt:5: the link names scene 10009"), std::string::npos);
  EXPECT_NE(broken.out.find("10002.txt:3: a block that is never closed"), std::string::npos);
}

// A source saved as UTF-8 without a byte-order mark is packed as GBK like one with a mark;
// one that is neither UTF-8 nor GBK is refused at its line by pack and by lint.
TEST(SceneToolTest, SourcesAreUtf8OrGbkAndNothingElse) {
  testing::TempFolder scratch;
  const std::string utf8 = "ID=10003\r\n名称=书院\r\n描述=\r\n{\r\n<body>\r\n</body>\r\n</html>\r\n}\r\n0000000000000000\r\n";
  const fs::path packed = scratch.path() / "10003.ugm";
  // The UTF-8 text is handed to the tool as its input, with no byte-order mark in front.
  const testing::ToolRun pack =
      testing::RunToolProgram({"pack", packed.string(), "--kind", "scene", "--watermark", "scene"}, scratch, utf8);
  ASSERT_EQ(pack.status, 0) << pack.err;
  // Finding the GBK form of the name line in the unpacked member shows the UTF-8 source was
  // converted on the way in.
  auto unpacked = UnpackMember(packed, kScenePassword);
  ASSERT_TRUE(unpacked.ok()) << unpacked.message();
  EXPECT_NE(unpacked->find(Utf8ToGbk("名称=书院")), std::string::npos);
  const fs::path source = scratch.Write("10003.txt", utf8);
  EXPECT_EQ(testing::RunToolProgram({"scene", "lint", source.string()}, scratch).status, 0);

  const std::string neither = "ID=10004\r\n描述=\r\n\xFF\xFE{\r\n";
  const testing::ToolRun refused = testing::RunToolProgram(
      {"pack", (scratch.path() / "10004.ugm").string(), "--kind", "scene", "--watermark", "scene"}, scratch, neither);
  // Pack refuses with status 2, names the offending line on standard error and writes no archive;
  // lint, below, reports the same line with status 1 on standard output.
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("line 3 is neither UTF-8 nor GBK"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(scratch.path() / "10004.ugm"));
  const fs::path bad = scratch.Write("10004.txt", neither);
  const testing::ToolRun lint = testing::RunToolProgram({"scene", "lint", bad.string()}, scratch);
  EXPECT_EQ(lint.status, 1);
  EXPECT_NE(lint.out.find("10004.txt:3: the text is neither UTF-8 nor GBK"), std::string::npos) << lint.out;
}

TEST(SceneToolTest, RunShowsTheScenesOfItsProgramFolder) {
  testing::TempFolder folder;
  LineList scene{"ID=10001", Utf8ToGbk("名称=青石镇"), Utf8ToGbk("属性=65"), Utf8ToGbk("描述="), "{", "<body>",
                 "</body>", "</html>", "}", "0000000000000000"};
  // The watermark is added before packing, and the archive goes into the scene folder of the
  // program folder that run is pointed at.
  AddWatermark(scene, kSceneWatermarkAddress);
  fs::create_directories(folder.path() / "scene");
  ASSERT_TRUE(PackMember(folder.path() / "scene" / "10001.ugm", kScenePassword, JoinLinesCrLf(scene)).ok());
  const testing::ToolRun run = testing::RunToolProgram(
      {"run", "--program-folder", folder.path().string(), "game_start_now(0)", "game_goto_home(0)"}, folder);
  EXPECT_EQ(run.status, 0) << run.err;
  // The output must begin with the caption taken from the scene's name line, followed by the first
  // command and its result 1.
  EXPECT_EQ(run.out.rfind("caption 青石镇\ngame_start_now(0) => 1\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("scene 10001"), std::string::npos);

  // game_save(1) makes a save in the folder's save\, as the main window does, which save list shows.
  const testing::ToolRun saved = testing::RunToolProgram(
      {"run", "--program-folder", folder.path().string(), "game_start_now(0)", "game_save(1)", "game_save(0)"}, folder);
  EXPECT_EQ(saved.status, 0) << saved.err;
  // The save is announced under the folder's save folder, with the scene's name as its file name.
  const size_t line = saved.out.find("save now " + (folder.path() / "save").string() + "/青石镇");
  EXPECT_NE(line, std::string::npos) << saved.out;
  EXPECT_NE(saved.out.find("window save"), std::string::npos);
  const testing::ToolRun listed =
      testing::RunToolProgram({"save", "list", "--program-folder", folder.path().string()}, folder);
  // save list, pointed at the same folder, finds that save by its name and its scene.
  EXPECT_NE(listed.out.find("青石镇"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("scene 10001"), std::string::npos) << listed.out;

  // A page that calls a command the game does not know is reported, as run reports it.
  LineList broken{"ID=10002", Utf8ToGbk("描述="), "{", "<body>", "<p>string game_nonsense(1)</p>", "</body>", "</html>",
                  "}", "0000000000000000"};
  AddWatermark(broken, kSceneWatermarkAddress);
  ASSERT_TRUE(PackMember(folder.path() / "scene" / "10002.ugm", kScenePassword, JoinLinesCrLf(broken)).ok());
  const testing::ToolRun page =
      testing::RunToolProgram({"scene", "page", "10002", "--program-folder", folder.path().string()}, folder);
  // scene page renders a single scene by its number; the unknown command makes it exit with 1 and
  // print an error that names the command.
  EXPECT_EQ(page.status, 1) << page.err;
  EXPECT_NE(page.out.find("error: "), std::string::npos) << page.out;
  EXPECT_NE(page.out.find("game_nonsense"), std::string::npos) << page.out;
}

}  // namespace
}  // namespace duvelin
