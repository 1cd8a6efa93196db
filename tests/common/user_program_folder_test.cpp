// The user's copy of an installed program folder: made on the first start with programs
// linked, left alone when nothing was installed anew, and on an upgrade a file the user never
// changed is replaced while a changed one and the user's own files are kept.
#include "common/user_program_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

#include "support/temp_folder.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;

TEST(UserProgramFolder, FirstStartUpgradeAndTheUsersChanges) {
  testing::TempFolder root;
  const fs::path installed = root.path() / "installed";
  const fs::path user = root.path() / "user";
  root.Write("installed/dat/set.txt", "bg_music=0\r\n");
  root.Write("installed/dat/help.htm", "help 1");
  root.Write("installed/text/a.txt", "story");
  root.Write("installed/duvelin", "#!program");
  ::chmod((installed / "duvelin").c_str(), 0755);
  root.Write("installed/.duvelin-installed", "marker");
  EXPECT_FALSE(FolderIsOwnProgramFolder(installed));
  EXPECT_TRUE(FolderIsOwnProgramFolder(root.path()));

  Result<UserFolderSync> first = SyncUserProgramFolder(installed, user);
  ASSERT_TRUE(first) << first.message();
  EXPECT_EQ(first->copied, 3);
  EXPECT_EQ(first->linked, 1);
  EXPECT_EQ(root.Read("user/dat/set.txt"), "bg_music=0\r\n");
  EXPECT_TRUE(fs::is_symlink(user / "duvelin"));
  EXPECT_EQ(fs::read_symlink(user / "duvelin"), installed / "duvelin");
  EXPECT_FALSE(fs::exists(user / ".duvelin-installed"));

  // The user saves a setting and makes a file of their own; nothing new is installed.
  root.Write("user/dat/set.txt", "bg_music=1\r\n");
  root.Write("user/save/mine.txt", "mine");
  Result<UserFolderSync> second = SyncUserProgramFolder(installed, user);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->skipped);
  EXPECT_EQ(root.Read("user/dat/set.txt"), "bg_music=1\r\n");

  // A newer version installs both files: the unchanged one is taken, the changed one kept.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  root.Write("installed/dat/help.htm", "help 2");
  root.Write("installed/dat/set.txt", "bg_music=0\r\nnew_key=1\r\n");
  root.Write("installed/text/b.txt", "new story");
  Result<UserFolderSync> upgrade = SyncUserProgramFolder(installed, user);
  ASSERT_TRUE(upgrade) << upgrade.message();
  EXPECT_FALSE(upgrade->skipped);
  EXPECT_EQ(upgrade->copied, 2);
  EXPECT_EQ(upgrade->kept, 1);
  EXPECT_EQ(root.Read("user/dat/help.htm"), "help 2");
  EXPECT_EQ(root.Read("user/text/b.txt"), "new story");
  EXPECT_EQ(root.Read("user/dat/set.txt"), "bg_music=1\r\n");
  EXPECT_EQ(root.Read("user/save/mine.txt"), "mine");
}

TEST(UserProgramFolder, AnUnwritableUserFolderIsAnError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  testing::TempFolder root;
  root.Write("installed/dat/set.txt", "x");
  root.Write("locked/keep", "x");
  ::chmod((root.path() / "locked").c_str(), 0555);
  Result<UserFolderSync> synced = SyncUserProgramFolder(root.path() / "installed", root.path() / "locked" / "user");
  ::chmod((root.path() / "locked").c_str(), 0755);
  EXPECT_FALSE(synced);
}

}  // namespace
}  // namespace duvelin
