// The player's DATA folder closed to other users at start: game folders and
// what they hold, whatever an earlier version left open, without following a
// link out of the folder.
#include "client/session/gamefolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return 07777;
  return info.st_mode & 07777;
}

void Make(const std::string& path, mode_t mode, bool folder = false) {
  if (folder) ::mkdir(path.c_str(), 0700);
  else TestSupport::WriteFileBytes(path, "x");
  ::chmod(path.c_str(), mode);
}

TEST(GameFolders, AreClosedToOtherUsersWithoutFollowingLinks) {
  TestSupport::TempDir root;
  const std::string data = root.File("DATA");
  const std::string outside = root.File("outside");
  Make(outside, 0755, true);
  Make(outside + "/shared.txt", 0644);
  Make(data, 0755, true);
  Make(data + "/SERVERS.INI", 0644);
  Make(data + "/1F", 0755, true);
  Make(data + "/1F/PLAYER.INI", 0644);
  Make(data + "/1F/CACHE.IN", 0664);
  Make(data + "/1F/tool", 0755);
  Make(data + "/1F/MAIL", 0775, true);
  Make(data + "/1F/MAIL/SENT.TXT", 0640);
  fs::create_symlink(outside, data + "/LINKED");
  fs::create_symlink(outside + "/shared.txt", data + "/1F/shared.txt");

  Game::CloseDataToOthers(data);

  const struct {
    const char* name;
    mode_t mode;
  } expected[] = {
      {"", 0700},
      {"/SERVERS.INI", 0600},
      {"/1F", 0700},
      {"/1F/PLAYER.INI", 0600},
      {"/1F/CACHE.IN", 0600},
      {"/1F/tool", 0700},
      {"/1F/MAIL", 0700},
      {"/1F/MAIL/SENT.TXT", 0600},
  };
  for (const auto& e : expected) EXPECT_EQ(ModeOf(data + e.name), e.mode) << e.name;
  // What the links point to is not the player's game.
  EXPECT_EQ(ModeOf(outside), 0755u);
  EXPECT_EQ(ModeOf(outside + "/shared.txt"), 0644u);

  // Another user's file is his to keep as it is (only root can make one here).
  if (::geteuid() == 0) {
    Make(data + "/1F/THEIRS", 0644);
    ASSERT_EQ(::chown((data + "/1F/THEIRS").c_str(), 65534, 65534), 0);
    Game::CloseDataToOthers(data);
    EXPECT_EQ(ModeOf(data + "/1F/THEIRS"), 0644u);
  }
}

}  // namespace
