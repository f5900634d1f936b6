// A registration through the real program start against the demo server,
// from a program folder an older version left open to everyone: the game
// folder, everything in it and the DATA folder it lives in are the player's
// alone, the race file he registered with keeps its password sealed, and no
// copy of the password stays behind in the server list once the game has it.
// Where the sandbox has a second user, that user can open nothing of the game.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/foundation/config/secrets.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "platform/ini/inifile.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;

// The user other than the player: "nobody".
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

class PrivateFolders : public TestSupport::DemoProgramTest {
 protected:
  // Before the program starts: what an older version left, open to all.
  void OpenEverything() {
    data = folder + "/DATA";
    older = data + "/0A0B0C0D";
    fs::create_directories(older);
    TestSupport::WriteFileBytes(older + "/PLAYER.INI", "[Step1]\nRaceName=Old\n");
    TestSupport::WriteFileBytes(older + "/MAIL.DAT", "old mail");
    for (const std::string& path : {folder, data, older}) ::chmod(path.c_str(), 0755);
    for (const std::string& path :
         {older + "/PLAYER.INI", older + "/MAIL.DAT", data + "/SERVERS.INI", data + "/RACE1.DRC"})
      ::chmod(path.c_str(), 0644);
  }

  // Logs in by registering the demo race, and notes what the server list
  // and the game session hold of the password once the game is open.
  void Register() {
    TWatch run;
    run.step = [&](const std::function<void()>& finish) {
      if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || Session().Universe == nullptr ||
          !(Server().UniverseState & usLoaded) || TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0)
        return;
      gamePath = GamePath.c_str();
      sessionPassword = Session().Universe->Registration.Password;
      const RaceRecord& kept = Session().FServers->PendingRegistration();
      keptPassword.assign(kept.Password, sizeof kept.Password);
      finish();
    };
    ASSERT_EQ(RunWatched(run), 0);
    EXPECT_TRUE(run.modals.empty());
    ASSERT_FALSE(gamePath.empty());
  }

  std::string data, older, gamePath, sessionPassword, keptPassword;
};

// Then, where the sandbox has a second user (the test runs as root), that
// user, finding his way to the game folders (the DATA folder opened for
// passing through, as a careless hand might leave it), can open nothing of
// them; without one, that part is skipped.
TEST_F(PrivateFolders, AGameAndItsRaceFileAreThePlayersAloneAndAnotherUserOpensNothing) {
  OpenEverything();
  Register();

  // Every folder 0700 and every file 0600: the new game's, the older one's,
  // and the DATA folder's own.
  EXPECT_EQ(ModeOf(data), 0700u);
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    const std::string path = entry.path().string();
    if (entry.is_symlink()) continue;
    const mode_t mode = ModeOf(path);
    EXPECT_EQ(mode & 077, 0u) << path << " " << std::oct << mode;
    if (entry.is_directory()) EXPECT_EQ(mode, 0700u) << path;
    else ++files;
  }
  EXPECT_GE(files, 5u);
  for (const char* name : {"/PLAYER.INI", "/CACHE.IN"}) EXPECT_TRUE(fs::exists(gamePath + name)) << name;

  // The race file the registration read: its password sealed as PLAYER.INI's.
  for (const std::string& file : {data + "/RACE1.DRC", gamePath + "/PLAYER.INI"}) {
    Platform::TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("Step1", "Password", "").rfind(kProtectedPrefix, 0), 0u) << file;
    EXPECT_EQ(TestSupport::ReadFileBytes(file).find("DEMO1"), std::string::npos) << file;
  }

  // The game session keeps the password for its logins; the server list,
  // which handed it over, keeps nothing of it.
  EXPECT_EQ(sessionPassword, "DEMO1");
  EXPECT_EQ(keptPassword, std::string(sizeof(RaceRecord::Password), '\0'));

  if (::geteuid() != 0) GTEST_SKIP() << "no second user to switch to (the test runs as a user, not as root)";
  server->Stop();
  if (thread.joinable()) thread.join();
  ::chmod(data.c_str(), 0711);
  std::vector<std::string> paths = {gamePath, older};
  for (const std::string& game : {gamePath, older})
    for (const auto& entry : fs::directory_iterator(game)) paths.push_back(entry.path().string());
  ASSERT_GE(paths.size(), 6u);

  // The child only calls the system: the test process has threads, and
  // nothing that takes a lock may run after a fork.
  std::vector<const char*> names;
  for (const std::string& path : paths) names.push_back(path.c_str());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) ::_exit(200);
    int opened = 0;
    for (const char* name : names) {
      const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        ++opened;
        ::close(fd);
      } else if (errno != EACCES) {
        ::_exit(201);
      }
    }
    ::_exit(opened);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 200) GTEST_SKIP() << "the sandbox does not let the test become user " << kOtherUser;
  EXPECT_NE(WEXITSTATUS(status), 201) << "a path failed other than by refusal";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "paths another user could open";
}

}  // namespace
