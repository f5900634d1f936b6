/*
 * Checks where the program looks for its shipped files, which folder it writes to, and how that
 * user folder is filled from the program folder. The first tests work on tables of cases and on
 * the folder named for the run, which is state of the whole process, so a test that names one
 * clears it with an empty path before it ends. The later tests share a fixture that lays out a
 * small program folder in a temporary folder, runs PrepareUserFolder once or more and compares
 * what lies on disk. The last one cuts that call at each file step in turn and lets a second call
 * finish the work.
 */
#include "platform/kernel/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/filefaults.h"
#include "support/scopedenv.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::ReadFileBytes;
using TestSupport::TempDir;
using TestSupport::TScopedEnv;
using TestSupport::WriteFileBytes;

// Makes a folder pass for one that holds the shipped files: TEXT/LANGUAGE.INI is the only thing
// these cases put in it. Missing parents are made too, so a nested path can be given.
void ShipLanguageList(const std::string& folder) {
  fs::create_directories(folder + "/TEXT");
  WriteFileBytes(folder + "/TEXT/LANGUAGE.INI", "[Head]\nCounter=0\n");
}

// Every entry under a folder, one a line in order, with a link's target or a
// file's content; links are not followed.
std::string Listing(const std::string& folder) {
  std::vector<std::string> lines;
  for (fs::recursive_directory_iterator it(folder), end; it != end; ++it) {
    std::string line = it->path().lexically_relative(folder).string();
    // The link is asked about first because is_regular_file() follows links: in the other order a
    // linked file would be listed with its content, as if it had been copied.
    if (it->is_symlink()) line += " -> " + fs::read_symlink(it->path()).string();
    else if (it->is_regular_file()) line += " = " + ReadFileBytes(it->path().string());
    lines.push_back(line);
  }
  // The directory iterator promises no order, so the lines are sorted to make two listings
  // comparable as plain strings.
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TEST(ProgramFolderTest, FoundBesideTheExecutableOrInTheInstalledSharedFolder) {
  TempDir temp;
  // The shared folder is a sibling of the executable's folder: for usr/bin it is usr/share/orvane,
  // for both/bin it is both/share/orvane.
  const std::string flat = temp.File("flat"), both = temp.File("both/bin"), bare = temp.File("bare/bin");
  const std::string installed = temp.File("usr/bin"), shared = temp.File("usr/share/orvane");
  ShipLanguageList(flat);
  ShipLanguageList(both);
  ShipLanguageList(temp.File("both/share/orvane"));
  ShipLanguageList(shared);
  fs::create_directories(installed);
  fs::create_directories(bare);
  fs::create_directories(temp.File("bare/share/orvane/TEXT"));  // no language list there
  struct Case {
    std::string executable;
    std::string folder;
    bool installed;
  };
  const Case cases[] = {
      {flat, flat, false},
      {installed, shared, true},
      {both, both, false},  // the executable's own folder comes first
      {bare, bare, false},  // nothing shipped anywhere: the executable's folder all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.executable);
    const Platform::TProgramFolder found = Platform::FindProgramFolder(c.executable);
    EXPECT_EQ(found.path, c.folder);
    EXPECT_EQ(found.installed, c.installed);
  }
}

TEST(ProgramFolderTest, AFolderNamedForTheRunHoldsUntilCleared) {
  // Taken before a folder is named, so that the end of the test can show that clearing brings back
  // this very answer.
  const std::string found = Platform::ProgramFolder();
  Platform::SetProgramFolder("/opt/somewhere/share/orvane", true);
  EXPECT_EQ(Platform::ProgramFolder(), "/opt/somewhere/share/orvane");
  EXPECT_TRUE(Platform::CurrentProgramFolder().installed);
  // The empty path is the signal to clear. It also drops the installed flag that was set along
  // with the path.
  Platform::SetProgramFolder("");
  EXPECT_EQ(Platform::ProgramFolder(), found);
  EXPECT_FALSE(Platform::CurrentProgramFolder().installed);
}

TEST(UserFolderTest, TheProgramsOwnWritableFolderElseThePerUserFolder) {
  struct Case {
    const char* what;
    bool installed;
    bool writable;
    // No value means the variable is not set at all, which is a different case from one set to the
    // empty string; both are in the table.
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::string user;
  };
  // An absolute XDG_DATA_HOME gives its own orvane subfolder, /data/orvane; unset, empty or
  // relative, it is passed over for .local/share under HOME. Whether the folder is writable counts
  // only for a program that is not installed.
  const Case cases[] = {
      {"own, writable", false, true, "/data", "/home/p", "/program"},
      {"own, read-only", false, false, "/data", "/home/p", "/data/orvane"},
      {"installed, even writable", true, true, "/data", "/home/p", "/data/orvane"},
      {"installed, no XDG_DATA_HOME", true, false, std::nullopt, "/home/p", "/home/p/.local/share/orvane"},
      {"installed, empty XDG_DATA_HOME", true, false, "", "/home/p", "/home/p/.local/share/orvane"},
      {"installed, relative XDG_DATA_HOME", true, false, "data", "/home/p", "/home/p/.local/share/orvane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TScopedEnv data("XDG_DATA_HOME", c.dataHome);
    TScopedEnv home("HOME", c.home);
    // Writability is passed in, not looked up, so /program need not exist on the machine that runs
    // the test.
    EXPECT_EQ(Platform::UserFolderOf({"/program", c.installed}, c.writable), c.user);
  }
}

TEST(UserFolderTest, TheRunsUserFolderFollowsTheProgramFolder) {
  TempDir temp;
  TScopedEnv data("XDG_DATA_HOME", temp.File("data"));
  Platform::SetProgramFolder(temp.Path());
  EXPECT_EQ(Platform::UserFolder(), temp.Path());  // a folder of the test's own: writable
  // The same folder, still writable: only the installed flag differs, so it alone moves the answer
  // to the data folder.
  Platform::SetProgramFolder(temp.Path(), true);
  EXPECT_EQ(Platform::UserFolder(), temp.File("data/orvane"));
  // Without this the tests that run later in the same process would still see the temporary folder
  // as the program's.
  Platform::SetProgramFolder("");
}

// Lays out a program folder with pictures, sounds, texts and races, and names a user folder beside
// it in the same temporary folder.
class PrepareUserFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = temp.File("share/orvane");
    // Only the path is set. The folder and its parents do not exist yet, so the first
    // PrepareUserFolder call has to make them.
    user = temp.File("home/.local/share/orvane");
    for (const char* folder : {"IMAGES", "SOUNDS", "TEXT/ENG", "TEXT/RUS", "DATA"})
      fs::create_directories(program + "/" + folder);
    WriteFileBytes(program + "/IMAGES/PLANETS.JPG", "picture");
    WriteFileBytes(program + "/SOUNDS/BOOM.WAV", "sound");
    WriteFileBytes(program + "/TEXT/LANGUAGE.INI", "languages");
    WriteFileBytes(program + "/TEXT/PLANET.TXT", "planets");
    WriteFileBytes(program + "/TEXT/ENG/ELEMENT.TXT", "labels");
    WriteFileBytes(program + "/DATA/RACE1.DRC", "race 1");
    WriteFileBytes(program + "/DATA/RACE2.DRC", "race 2");
    WriteFileBytes(program + "/STARTUP.INI", "settings");  // not the player's
    // Replaces the mode with 0440, so a copy that simply took over the mode would be one the
    // player cannot write.
    fs::permissions(program + "/DATA/RACE1.DRC", fs::perms::owner_read | fs::perms::group_read);
  }

  TempDir temp;
  std::string program, user;
};

TEST_F(PrepareUserFolderTest, ReadFoldersAreLinkedAndRewrittenFilesCopied) {
  const std::string shipped = Listing(program);
  ASSERT_TRUE(Platform::PrepareUserFolder(program, user));

  // IMAGES, SOUNDS and the language folders are single links, and nothing below them is listed
  // since links are not followed. DATA and TEXT are real folders, because files in them are
  // rewritten: the races and LANGUAGE.INI are copies, while PLANET.TXT stays a link. The fixture's
  // STARTUP.INI, a bare word with no section or keys, is not brought over.
  EXPECT_EQ(Listing(user),
            "DATA\n"
            "DATA/RACE1.DRC = race 1\n"
            "DATA/RACE2.DRC = race 2\n"
            "IMAGES -> " +
                program +
                "/IMAGES\n"
                "SOUNDS -> " +
                program +
                "/SOUNDS\n"
                "TEXT\n"
                "TEXT/ENG -> " +
                program +
                "/TEXT/ENG\n"
                "TEXT/LANGUAGE.INI = languages\n"
                "TEXT/PLANET.TXT -> " +
                program +
                "/TEXT/PLANET.TXT\n"
                "TEXT/RUS -> " +
                program + "/TEXT/RUS\n");
  // Preparing the user folder must only read from the program folder; the listing taken before the
  // call would show an added, removed or changed file.
  EXPECT_EQ(Listing(program), shipped);
  EXPECT_EQ(ReadFileBytes(user + "/IMAGES/PLANETS.JPG"), "picture");
  struct stat folder {};
  ASSERT_EQ(stat(user.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  // A shipped race is read-only; the player's copy is his to rewrite.
  EXPECT_NE(fs::status(user + "/DATA/RACE1.DRC").permissions() & fs::perms::owner_write, fs::perms::none);
}

// Each change made between the two calls stands for one rule: a changed copy is kept, a missing
// copy is brought again, a link to the wrong place is set right, and a real folder where a link
// would go is left alone.
TEST_F(PrepareUserFolderTest, TheNextStartKeepsThePlayersFilesAndRenewsTheLinks) {
  ASSERT_TRUE(Platform::PrepareUserFolder(program, user));
  WriteFileBytes(user + "/DATA/RACE1.DRC", "the player's race");
  WriteFileBytes(user + "/TEXT/LANGUAGE.INI", "[Head]\nCurrent=1\n");
  fs::remove(user + "/DATA/RACE2.DRC");
  // Removes the link itself and not what it points to, so the program's SOUNDS folder is still
  // there to be linked again.
  fs::remove(user + "/SOUNDS");
  fs::create_symlink("/moved/away/SOUNDS", user + "/SOUNDS");  // the program was moved
  fs::remove(user + "/IMAGES");
  fs::create_directory(user + "/IMAGES");  // a folder of the player's own

  ASSERT_TRUE(Platform::PrepareUserFolder(program, user));
  EXPECT_EQ(ReadFileBytes(user + "/DATA/RACE1.DRC"), "the player's race");
  EXPECT_EQ(ReadFileBytes(user + "/TEXT/LANGUAGE.INI"), "[Head]\nCurrent=1\n");
  EXPECT_EQ(ReadFileBytes(user + "/DATA/RACE2.DRC"), "race 2");
  EXPECT_EQ(fs::read_symlink(user + "/SOUNDS").string(), program + "/SOUNDS");
  EXPECT_FALSE(fs::is_symlink(user + "/IMAGES"));
}

// With both paths the same there is nothing to link or copy. The call must still succeed, and must
// not replace the shipped folders with links to themselves.
TEST_F(PrepareUserFolderTest, TheProgramsOwnFolderIsLeftAsItIs) {
  const std::string shipped = Listing(program);
  EXPECT_TRUE(Platform::PrepareUserFolder(program, program));
  EXPECT_EQ(Listing(program), shipped);
}

}  // namespace

namespace {

// Case: a program folder that stopped being writable moved the player to the
// per-user folder without the game's folder, and the player was asked to
// register again. The game folders come along once, whole; a later start
// leaves the player's copy as it is.
TEST_F(PrepareUserFolderTest, TheGameFoldersComeAlongOnce) {
  fs::create_directories(program + "/DATA/1F");
  WriteFileBytes(program + "/DATA/SERVERS.INI", "servers");
  WriteFileBytes(program + "/DATA/1F.XY", "star map");
  WriteFileBytes(program + "/DATA/1F/PLAYER.INI", "race");
  WriteFileBytes(program + "/DATA/1F/ORVANE.DAT", "database");
  ASSERT_TRUE(Platform::PrepareUserFolder(program, user));
  EXPECT_EQ(ReadFileBytes(user + "/DATA/SERVERS.INI"), "servers");
  EXPECT_EQ(ReadFileBytes(user + "/DATA/1F.XY"), "star map");
  EXPECT_EQ(ReadFileBytes(user + "/DATA/1F/PLAYER.INI"), "race");
  EXPECT_EQ(ReadFileBytes(user + "/DATA/1F/ORVANE.DAT"), "database");
  // No temporary folder may remain beside the finished copy of the game folder.
  EXPECT_FALSE(fs::exists(user + "/DATA/1F.tmp"));

  // Differs from the program's "database", so a second copy over the player's file would show.
  WriteFileBytes(user + "/DATA/1F/ORVANE.DAT", "played on");
  ASSERT_TRUE(Platform::PrepareUserFolder(program, user));
  EXPECT_EQ(ReadFileBytes(user + "/DATA/1F/ORVANE.DAT"), "played on");
}

}  // namespace

namespace {

// Cases: the server list was copied straight onto its place and never again,
// so a stop inside the copy left it empty for good (the game could no longer
// be reached); the player's settings stayed behind (the language was asked
// again, AutoSave reset). Stopped at any file step, the next start finishes
// the move: every file whole, the settings pointing into the user folder.
TEST_F(PrepareUserFolderTest, AMoveStoppedAtAnyStepIsFinishedByTheNextStart) {
  fs::create_directories(program + "/DATA/1F");
  WriteFileBytes(program + "/DATA/SERVERS.INI", "[Head]\nServers=1\n");
  WriteFileBytes(program + "/DATA/1F/PLAYER.INI", "race");
  WriteFileBytes(program + "/DATA/1F/ORVANE.DAT", "database");
  // The path appears in three forms: alone, followed by a slash and more, and in Note as the mere
  // beginning of a longer name.
  WriteFileBytes(program + "/STARTUP.INI", "[Public]\r\nRootPath=" + program + "\r\nLangPath=" + program +
                                               "/TEXT/RUS\r\nLastRace=" + program +
                                               "/DATA/RACE2.DRC\r\nAutoSave=3\r\nNote=" + program + "x\r\n");
  // RootPath, LangPath and LastRace now start with the user folder. Note keeps its value, since
  // the program path followed by "x" names another folder, and AutoSave and the line ends come
  // through unchanged.
  const std::string carried = "[Public]\r\nRootPath=" + user + "\r\nLangPath=" + user +
                              "/TEXT/RUS\r\nLastRace=" + user + "/DATA/RACE2.DRC\r\nAutoSave=3\r\nNote=" + program +
                              "x\r\n";
  // The state a finished move must reach, checked alike after an uninterrupted run and after each
  // one that was stopped and resumed.
  const auto moved = [&] {
    EXPECT_EQ(ReadFileBytes(user + "/DATA/SERVERS.INI"), "[Head]\nServers=1\n");
    EXPECT_EQ(ReadFileBytes(user + "/STARTUP.INI"), carried);
    EXPECT_EQ(ReadFileBytes(user + "/DATA/1F/PLAYER.INI"), "race");
    EXPECT_EQ(ReadFileBytes(user + "/DATA/1F/ORVANE.DAT"), "database");
    EXPECT_EQ(ReadFileBytes(user + "/DATA/RACE1.DRC"), "race 1");
    EXPECT_EQ(ReadFileBytes(user + "/TEXT/LANGUAGE.INI"), "languages");
    EXPECT_FALSE(fs::exists(user + "/DATA/1F.tmp"));
  };
  // The counting run is itself a full move into a user folder that does not exist yet, so its
  // count covers all the steps, and its result is checked at once.
  const uint64_t steps = TestSupport::StepsOf([&] { ASSERT_TRUE(Platform::PrepareUserFolder(program, user)); });
  moved();
  // A count of zero would let the loop below pass without testing a single stop.
  ASSERT_GE(steps, 6u);
  for (uint64_t n = 1; n <= steps; ++n) {
    SCOPED_TRACE("stopped at step " + std::to_string(n) + " of " + std::to_string(steps));
    // Each round starts from no user folder, as the counting run did, so that step n falls at the
    // same point of the move. remove_all deletes links without following them, which leaves the
    // program folder whole.
    fs::remove_all(temp.File("home"));
    // True means the run was cut at step n; with n no greater than the count, each run must be.
    EXPECT_TRUE(TestSupport::EndsAtStep(n, [&] { Platform::PrepareUserFolder(program, user); }));
    // Works on whatever the cut run left behind, with nothing cleaned up in between.
    ASSERT_TRUE(Platform::PrepareUserFolder(program, user));
    moved();
  }
  // The player's settings are his from then on.
  WriteFileBytes(user + "/STARTUP.INI", "[Public]\nAutoSave=0\n");
  ASSERT_TRUE(Platform::PrepareUserFolder(program, user));
  EXPECT_EQ(ReadFileBytes(user + "/STARTUP.INI"), "[Public]\nAutoSave=0\n");
}

}  // namespace
