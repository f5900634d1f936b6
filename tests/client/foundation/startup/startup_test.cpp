#include "client/foundation/startup/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "client/foundation/base/report.h"
#include "client/foundation/config/loginkey.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "platform/ini/inifile.h"
#include "platform/kernel/filewrite.h"
#include "platform/kernel/folders.h"
#include "platform/kernel/kernel.h"
#include "platform/text/codepage.h"
#include "support/capturedreports.h"
#include "support/childrun.h"
#include "support/freshgame.h"
#include "support/scopedenv.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::ReadFileBytes;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;
using Pairs = std::vector<std::pair<std::string, std::string>>;

int languageDialogs = 0;
// What the language dialog does when the player picks the first language.
void ChooseFirstLanguage() {
  ++languageDialogs;
  Platform::TIniFile list(std::string(Game::RootPath.c_str()) + "/TEXT/LANGUAGE.INI");
  Game::LangPath = (std::string(Game::RootPath.c_str()) + "/TEXT/" + list.ReadString("Lang0", "Id", "Error")).c_str();
  list.WriteInteger("Head", "Current", 0);
}
// The dialog closed without a choice.
void ChooseNothing() { ++languageDialogs; }

std::string crushWhenRepairShown;
int repairDialogs = 0;

// A program folder laid out as the build lays it out: two languages, each with
// its labels. The folder name has capitals and a blank: its case must survive.
class StartupSettingsTest : public ::testing::Test {
 protected:
  TestSupport::TFreshGame m_Game;

  void SetUp() override {
    folder = temp.File("Orvane Program");
    fs::create_directories(folder + "/TEXT/ENG");
    fs::create_directories(folder + "/TEXT/Rus");
    WriteFileBytes(folder + "/TEXT/LANGUAGE.INI",
                   "[Head]\nCounter=2\nCurrent=0\n[Lang0]\nId=ENG\nName=English\nCharSet=1\n"
                   "[Lang1]\nId=Rus\nName=Russian\nCharSet=204\n");
    WriteFileBytes(folder + "/TEXT/ENG/ELEMENT.TXT", "[Common]\nF00=Orvane says\n[ClientCrush]\nF00=Repair\n");
    WriteFileBytes(folder + "/TEXT/Rus/ELEMENT.TXT", "[Common]\nF00=RU\n");
    Game::SetProgramFolder(folder.c_str());
    Game::ConnectPlatformHooks();  // as the program start does before the settings
    Game::RootPath = "";
    Game::LangPath = "";
    Game::LastRace = "";
    m_Game.Program.ChooseLanguageHook = ChooseFirstLanguage;
    m_Game.Program.RepairFilesHook = [] {
      ++repairDialogs;
      crushWhenRepairShown = Platform::TIniFile(Game::ProgramFolder().c_str() + std::string("/STARTUP.INI"))
                                 .ReadString("Public", "Crush", "<none>");
    };
    Platform::SetBeepHandler([this](uint32_t type) { beeps.push_back(type); });
    languageDialogs = 0;
    repairDialogs = 0;
    crushWhenRepairShown.clear();
  }
  void TearDown() override {
    Game::SetProgramFolder("");
    Platform::SetBeepHandler(nullptr);
    Platform::SetCodePage(Platform::CodePageWestern);
    Game::RootPath = "";
    Game::LangPath = "";
  }

  std::string Ini() const { return folder + "/STARTUP.INI"; }
  Pairs Section(const char* name) {
    Platform::TIniFile ini(Ini());
    Pairs out;
    for (const std::string& key : ini.ReadSection(name)) out.emplace_back(key, ini.ReadString(name, key, ""));
    return out;
  }
  // A settings file naming this folder and its first language, plus extra lines.
  void WriteSettings(const std::string& publicExtra, const std::string& rest = "") {
    WriteFileBytes(Ini(), "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/ENG\n" + publicExtra + rest);
  }

  TempDir temp;
  TestSupport::CapturedReports reports{Game::Program()};
  std::string folder;
  std::vector<uint32_t> beeps;
};

TEST_F(StartupSettingsTest, FirstStartWritesEveryKeyWithItsDefaultInOrder) {
  ASSERT_TRUE(Game::LoadStartupSettings());

  EXPECT_EQ(languageDialogs, 1);
  Platform::TIniFile ini(Ini());
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Public", "Skin"}));
  const Pairs expectedPublic = {
      {"Port", "26777"},
      {"RootPath", folder},
      {"LangPath", folder + "/TEXT/ENG"},
      {"LastRace", folder + "/DATA/RACE1.DRC"},
      {"CommonSets", "369"},
      {"AutoSave", "10"},
      {"SvrTimeout", "3"},
      {"DataTimeout", "5"},
      {"PCSSize", "4096"},
      {"MFFR", "20"},
      {"SaveMailY", "2"},
  };
  EXPECT_EQ(Section("Public"), expectedPublic);
  const Pairs expectedSkin = {{"Name", "VaroVivov"}, {"HueOffset", "0"}, {"Saturation", "0"}};
  EXPECT_EQ(Section("Skin"), expectedSkin);

  // The folders keep their case; the labels of the chosen language are loaded.
  EXPECT_STREQ(Game::RootPath.c_str(), folder.c_str());
  EXPECT_EQ(std::string(Game::HelpFile.c_str()), folder + "/TEXT/ENG/ORVANE.HLP");
  EXPECT_STREQ(Game::lblCommonF[0].c_str(), "Orvane says");
  EXPECT_EQ(Game::MainFormPlacement.IsMaximized, 1);
  EXPECT_EQ(Game::MainFormPlacement.Width, 400);
  EXPECT_TRUE(reports.All().empty());
  EXPECT_EQ(repairDialogs, 0);

  // A second start finds everything settled: no dialog, the same file.
  const std::string before = ReadFileBytes(Ini());
  ASSERT_TRUE(Game::LoadStartupSettings());
  EXPECT_EQ(languageDialogs, 1);
  EXPECT_EQ(ReadFileBytes(Ini()), before);
}

TEST_F(StartupSettingsTest, NarrowSettingsKeepTheirLowBitsAndWriteThemBack) {
  WriteSettings("Port=92313\nAutoSave=300\nCommonSets=512\nMFFR=65556\nDataTimeout=256\nSvrTimeout=0\n",
                "[MainForm]\nIsMaximized=0\nLeft=-8\nTop=20\nWidth=1000\nHeight=700\n");
  ASSERT_TRUE(Game::LoadStartupSettings());

  EXPECT_EQ(Game::Port, 26777);
  EXPECT_EQ(Game::AutoSave, 44);
  EXPECT_EQ(Game::CommonSets, 512u);
  EXPECT_TRUE(Game::CommonSet(Game::csPlainBackground));
  EXPECT_FALSE(Game::CommonSet(Game::csAutoFocus));
  EXPECT_EQ(Game::MFFR, 20);
  EXPECT_EQ(Game::MainFormPlacement.IsMaximized, 0);
  EXPECT_EQ(Game::MainFormPlacement.Left, -8);
  EXPECT_EQ(Game::MainFormPlacement.Height, 700);
  Platform::TIniFile ini(Ini());
  EXPECT_EQ(ini.ReadString("Public", "Port", ""), "26777");
  EXPECT_EQ(ini.ReadString("Public", "AutoSave", ""), "44");
  EXPECT_EQ(ini.ReadString("Public", "CommonSets", ""), "512");
  EXPECT_EQ(ini.ReadString("Public", "MFFR", ""), "20");

  // A time-out of 0 stays in the file but means the default where it is used.
  EXPECT_EQ(ini.ReadString("Public", "DataTimeout", ""), "0");
  EXPECT_EQ(ini.ReadString("Public", "SvrTimeout", ""), "0");
  EXPECT_EQ(Game::DataTimeoutMinutes(), 5);
  EXPECT_EQ(Game::SvrTimeoutMinutes(), 3);
  Game::DataTimeout = 7;
  EXPECT_EQ(Game::DataTimeoutMinutes(), 7);
  EXPECT_EQ(languageDialogs, 0);
}

TEST_F(StartupSettingsTest, StaleFoldersAreReplaced) {
  const std::string race = folder + "/my.drc";
  WriteFileBytes(race, "x");
  // A root folder without "STARTUP.INI": root, language and race are reset and
  // the language is asked for again.
  WriteFileBytes(
      Ini(), "[Public]\nRootPath=" + temp.File("gone") + "\nLangPath=" + folder + "/TEXT/ENG\nLastRace=" + race + "\n");
  ASSERT_TRUE(Game::LoadStartupSettings());
  EXPECT_STREQ(Game::RootPath.c_str(), folder.c_str());
  EXPECT_EQ(std::string(Game::LastRace.c_str()), folder + "/DATA/RACE1.DRC");
  EXPECT_EQ(languageDialogs, 1);

  // A valid root keeps an existing race file; a language folder that lost its
  // labels brings the dialog back.
  Platform::TIniFile(Ini()).WriteString("Public", "LastRace", race);
  Platform::TIniFile(Ini()).WriteString("Public", "LangPath", folder + "/TEXT/Rus");
  fs::remove(folder + "/TEXT/Rus/ELEMENT.TXT");
  fs::create_directories(folder + "/TEXT/Rus");
  ASSERT_TRUE(Game::LoadStartupSettings());
  EXPECT_EQ(std::string(Game::LastRace.c_str()), race);
  EXPECT_EQ(languageDialogs, 2);
  EXPECT_EQ(std::string(Game::LangPath.c_str()), folder + "/TEXT/ENG");
}

TEST_F(StartupSettingsTest, TheLanguageSetsTheCodePage) {
  WriteSettings("", "");
  Platform::TIniFile(folder + "/TEXT/LANGUAGE.INI").WriteInteger("Head", "Current", 1);
  Platform::TIniFile(Ini()).WriteString("Public", "LangPath", folder + "/TEXT/Rus");
  ASSERT_TRUE(Game::LoadStartupSettings());
  EXPECT_EQ(Game::LoadedLanguage, 1);
  EXPECT_EQ(Game::CurrentLanguage, 1);
  EXPECT_EQ(Game::Program().DefaultCharSet, 204);
  EXPECT_EQ(Platform::GetCodePage(), Platform::CodePageCyrillic);
}

TEST_F(StartupSettingsTest, CrashFlagIsClearedBeforeTheRepairDialogShowsOnce) {
  WriteSettings("Crush=1\n");
  ASSERT_TRUE(Game::LoadStartupSettings());
  EXPECT_EQ(repairDialogs, 1);
  EXPECT_EQ(crushWhenRepairShown, "0");
  EXPECT_EQ(beeps, std::vector<uint32_t>{0x40});

  ASSERT_TRUE(Game::LoadStartupSettings());
  EXPECT_EQ(repairDialogs, 1);
}

// The cursor in force is remembered before the flag is cleared, and the
// hourglass comes only once the dialog has closed.
TEST_F(StartupSettingsTest, RepairDialogSitsBetweenRememberingTheCursorAndTheHourglass) {
  static std::vector<std::string> steps;
  steps.clear();
  m_Game.Program.StartupCursorHook = [](Game::TStartupCursor step) {
    const std::string crush = Platform::TIniFile(Game::ProgramFolder().c_str() + std::string("/STARTUP.INI"))
                                  .ReadString("Public", "Crush", "<none>");
    steps.push_back((step == Game::TStartupCursor::Remember ? "remember, Crush=" : "hourglass, Crush=") + crush);
  };
  m_Game.Program.RepairFilesHook = [] { steps.push_back("repair"); };
  WriteSettings("Crush=1\n");
  ASSERT_TRUE(Game::LoadStartupSettings());
  EXPECT_EQ(steps, (std::vector<std::string>{"remember, Crush=1", "repair", "hourglass, Crush=0"}));
  steps.clear();
  ASSERT_TRUE(Game::LoadStartupSettings());  // no crash, no dialog, no cursor change
  EXPECT_TRUE(steps.empty());
}

TEST_F(StartupSettingsTest, LoadFailuresReportOnceAndEndTheStart) {
  // No language chosen in the dialog.
  m_Game.Program.ChooseLanguageHook = ChooseNothing;
  EXPECT_FALSE(Game::LoadStartupSettings());
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Language resources not found..."});

  // No language resources at all.
  reports.Clear();
  fs::remove_all(folder + "/TEXT");
  EXPECT_FALSE(Game::LoadStartupSettings());
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Language resources not found..."});

  // A root folder elsewhere with its languages, but no language settled and no
  // language list in the program folder: the choice cannot be offered.
  reports.Clear();
  languageDialogs = 0;
  const std::string root = temp.File("Root");
  fs::create_directories(root + "/TEXT/ENG");
  WriteFileBytes(root + "/STARTUP.INI", "");
  WriteFileBytes(root + "/TEXT/LANGUAGE.INI", "[Head]\nCounter=1\nCurrent=0\n[Lang0]\nId=ENG\n");
  WriteFileBytes(root + "/TEXT/ENG/ELEMENT.TXT", "[Common]\nF00=x\n");
  WriteFileBytes(Ini(), "[Public]\nRootPath=" + root + "\n");
  EXPECT_FALSE(Game::LoadStartupSettings());
  EXPECT_EQ(reports.All(), std::vector<std::string>{"File TEXT/LANGUAGE.INI not found..."});
  EXPECT_EQ(languageDialogs, 0);

  // A program folder where "STARTUP.INI" cannot be created, and no per-user
  // folder to go to instead.
  reports.Clear();
  WriteFileBytes(temp.File("a file"), "");
  const TestSupport::TScopedEnv dataHome("XDG_DATA_HOME", temp.File("a file/data"));
  Game::SetProgramFolder(temp.File("missing/folder").c_str());
  EXPECT_FALSE(Game::LoadStartupSettings());
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error create STARTUP.INI..."});
  EXPECT_FALSE(fs::exists(temp.File("missing")));
}

TEST_F(StartupSettingsTest, WindowStateWritesPlacementOrCrashFlagOnly) {
  const std::string older = "[MainForm]\nIsMaximized=0\nLeft=1\nTop=2\nWidth=3\nHeight=4\n";
  WriteSettings("", older);
  Game::RootPath = folder.c_str();

  // Maximised, the normal place is kept too.
  Game::MainFormPlacement = {1, 50, 60, 700, 800};
  Game::SaveWindowState(false);
  EXPECT_EQ(Section("MainForm"),
            (Pairs{{"IsMaximized", "1"}, {"Left", "50"}, {"Top", "60"}, {"Width", "700"}, {"Height", "800"}}));

  Game::MainFormPlacement = {0, 50, -60, 700, 800};
  Game::SaveWindowState(false);
  EXPECT_EQ(Section("MainForm"),
            (Pairs{{"IsMaximized", "0"}, {"Left", "50"}, {"Top", "-60"}, {"Width", "700"}, {"Height", "800"}}));
  EXPECT_EQ(Platform::TIniFile(Ini()).ReadString("Public", "Crush", "<none>"), "<none>");

  const std::string beforeCrash = ReadFileBytes(Ini());
  Game::SaveWindowState(true);
  EXPECT_EQ(Platform::TIniFile(Ini()).ReadString("Public", "Crush", ""), "1");
  EXPECT_EQ(Section("MainForm").size(), 5u);
  Platform::TIniFile(Ini()).DeleteKey("Public", "Crush");
  EXPECT_EQ(ReadFileBytes(Ini()), beforeCrash);

  // Never creates the file.
  fs::remove(Ini());
  Game::SaveWindowState(false);
  Game::SaveWindowState(true);
  EXPECT_FALSE(fs::exists(Ini()));
}

TEST_F(StartupSettingsTest, SettingsDialogSaveWritesTheChosenLanguageFolder) {
  WriteSettings("");
  ASSERT_TRUE(Game::LoadStartupSettings());
  Game::CurrentLanguage = 1;
  Game::CommonSets = 512 | 1;
  Game::SkinName = "";
  Game::HueOffset = -30;
  Game::SaveStartupSettings();

  Platform::TIniFile ini(Ini());
  EXPECT_EQ(ini.ReadString("Public", "LangPath", ""), folder + "/TEXT/Rus");
  EXPECT_EQ(ini.ReadString("Public", "CommonSets", ""), "513");
  EXPECT_EQ(ini.ReadString("Skin", "Name", "<none>"), "");
  EXPECT_EQ(ini.ReadString("Skin", "HueOffset", ""), "-30");
  // The running program keeps its language until the next start.
  EXPECT_EQ(std::string(Game::LangPath.c_str()), folder + "/TEXT/ENG");

  // An entry whose Id is no plain folder name never becomes the language folder.
  Platform::TIniFile(folder + "/TEXT/LANGUAGE.INI").WriteString("Lang1", "Id", "../../elsewhere");
  Game::SaveStartupSettings();
  EXPECT_EQ(ini.ReadString("Public", "LangPath", ""), folder + "/TEXT/Rus");
}

}  // namespace

TEST_F(StartupSettingsTest, LoginKeyTableComesFromTheSettingsOrIsBuiltIn) {
  const uint8_t other[9] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x10};
  WriteSettings("LoginKeyTable=0123456789abcdef10\n");
  ASSERT_TRUE(Game::LoadStartupSettings());
  EXPECT_TRUE(std::equal(other, other + 9, Game::Program().LoginKeyTable));
  EXPECT_TRUE(reports.All().empty());
  // The key is read, never written back.
  EXPECT_NE(ReadFileBytes(Ini()).find("LoginKeyTable=0123456789abcdef10"), std::string::npos);

  for (const char* bad : {"LoginKeyTable=0123\n", "LoginKeyTable=zz23456789abcdef10\n", ""}) {
    WriteSettings(bad);
    reports.Clear();
    ASSERT_TRUE(Game::LoadStartupSettings());
    EXPECT_TRUE(std::equal(Game::kDefaultLoginKeyTable, Game::kDefaultLoginKeyTable + 9, Game::Program().LoginKeyTable))
        << bad;
    EXPECT_EQ(reports.All().size(), *bad ? 1u : 0u) << bad;
  }
}

// An installed program: its folder is only read; the settings, the language
// list and the choice of language go to the per-user folder, which the start
// lays out, and the next start finds them there.
TEST_F(StartupSettingsTest, AnInstalledProgramKeepsItsSettingsInThePerUserFolder) {
  const std::string dataHome = temp.File("data");
  const TestSupport::TScopedEnv env("XDG_DATA_HOME", dataHome);
  Platform::SetProgramFolder(folder, true);
  const std::string user = dataHome + "/orvane";
  const std::string shippedList = ReadFileBytes(folder + "/TEXT/LANGUAGE.INI");

  ASSERT_TRUE(Game::LoadStartupSettings());
  EXPECT_EQ(languageDialogs, 1);
  EXPECT_EQ(std::string(Game::RootPath.c_str()), user);
  EXPECT_EQ(std::string(Game::LangPath.c_str()), user + "/TEXT/ENG");
  EXPECT_EQ(std::string(Game::lblCommonF[0].c_str()), "Orvane says");  // the shipped labels, through the link
  Platform::TIniFile ini(user + "/STARTUP.INI");
  EXPECT_EQ(ini.ReadString("Public", "RootPath", ""), user);
  EXPECT_EQ(ini.ReadString("Public", "LastRace", ""), user + "/DATA/RACE1.DRC");
  Game::CurrentLanguage = 1;
  Game::SaveStartupSettings();
  Game::MainFormPlacement = {0, 5, 6, 700, 800};
  Game::SaveWindowState(false);
  EXPECT_EQ(ini.ReadString("Public", "LangPath", ""), user + "/TEXT/Rus");
  EXPECT_EQ(ini.ReadString("MainForm", "Width", ""), "700");
  // Nothing was written into the program folder.
  EXPECT_FALSE(fs::exists(Ini()));
  EXPECT_EQ(ReadFileBytes(folder + "/TEXT/LANGUAGE.INI"), shippedList);

  Game::RootPath = "";
  Game::LangPath = "";
  ASSERT_TRUE(Game::LoadStartupSettings());
  EXPECT_EQ(languageDialogs, 1);  // not asked again
  EXPECT_EQ(std::string(Game::LangPath.c_str()), user + "/TEXT/Rus");
  EXPECT_FALSE(fs::exists(Ini()));
}

namespace {

// Case: two clients started on one program folder ran side by side and both
// wrote the same game files. The second start now says so in the player's
// language and ends before it writes anything; the lock goes with the
// process that held it, even when it was killed.
TEST_F(StartupSettingsTest, ASecondClientOnTheSameFolderSaysSoAndEnds) {
  WriteSettings("AutoSave=3\n");
  WriteFileBytes(folder + "/TEXT/ENG/ELEMENT.TXT", "[Common]\nF00=Orvane says\n[FileError]\nF05=Folder %s is taken\n");
  Platform::UnlockFolder();
  const std::string before = ReadFileBytes(Ini());
  TestSupport::ChildRun first([this] {
    if (!Platform::LockFolder(folder)) return 1;
    TestSupport::ChildRun::Say("holding");
    ::pause();
    return 0;
  });
  std::string line;
  ASSERT_TRUE(first.NextLine(line, 10000));
  ASSERT_EQ(line, "holding");

  EXPECT_FALSE(Game::LoadStartupSettings());
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Folder " + folder + " is taken"});
  EXPECT_EQ(ReadFileBytes(Ini()), before);  // nothing written

  first.Kill();
  first.Wait();
  reports.Clear();
  EXPECT_TRUE(Game::LoadStartupSettings());
  EXPECT_TRUE(reports.All().empty());
  Platform::UnlockFolder();
}

}  // namespace
