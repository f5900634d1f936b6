// The settings dialog: what each tab's Save writes or sends, and the window's
// Save and Undo buttons following the working copy.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/foundation/config/racerecord.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/startup/startup.h"
#include "client/model/players/players/players.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "platform/ini/inifile.h"
#include "platform/ui/updown.h"
#include "support/bytes.h"
#include "support/commandcapture.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using namespace Game;
using Blocks = std::vector<std::vector<uint8_t>>;

// A program folder with STARTUP.INI and two languages, the start-up settings
// at their defaults, English (0) loaded.
class Settings : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    // The file starts with a single key, so any other key a test finds in it was written by the
    // code under test.
    TestSupport::WriteFileBytes(temp.File("STARTUP.INI"), "[Public]\nCommonSets=369\n");
    std::filesystem::create_directories(temp.File("TEXT"));
    TestSupport::WriteFileBytes(temp.File("TEXT/LANGUAGE.INI"),
                                "[Head]\nCounter=2\nCurrent=0\n[Lang0]\nId=ENG\nName=English\nCharSet=0\n"
                                "[Lang1]\nId=RUS\nName=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\nCharSet=204\n");
    // The braces fill the struct by position, so this list must keep the order of the fields of
    // "saved". The two timeouts need load() to be read as plain values.
    saved = {RootPath, CommonSets, AutoSave, SvrTimeout.load(), DataTimeout.load(), MFFR, SaveMailY};
    RootPath = temp.Path().c_str();
    CommonSets = DefaultCommonSets;
    AutoSave = DefaultAutoSave;
    SvrTimeout = DefaultSvrTimeout;
    DataTimeout = DefaultDataTimeout;
    MFFR = DefaultMFFR;
    SaveMailY = DefaultSaveMailY;
    LoadedLanguage = CurrentLanguage = 0;
  }
  // These settings are globals shared by the whole test program, so they are put back for the
  // tests that follow. The language numbers are not saved; they go back to 0.
  void TearDown() override {
    RootPath = saved.root;
    CommonSets = saved.sets;
    AutoSave = saved.autoSave;
    SvrTimeout = saved.svr;
    DataTimeout = saved.data;
    MFFR = saved.mffr;
    SaveMailY = saved.mail;
    LoadedLanguage = CurrentLanguage = 0;
  }
  // The file is opened again on each call, so the answer is what is on disk and not what the
  // dialog holds in memory. "(none)" tells a missing key from one stored empty, which the skin
  // test relies on.
  std::string Startup(const char* section, const char* key) {
    return Platform::TIniFile(temp.File("STARTUP.INI")).ReadString(section, key, "(none)");
  }
  int CurrentInList() { return Platform::TIniFile(temp.File("TEXT/LANGUAGE.INI")).ReadInteger("Head", "Current", -1); }

  TestSupport::TempDir temp;
  struct {
    TString root;
    uint32_t sets;
    uint8_t autoSave, svr, data;
    uint16_t mffr;
    uint32_t mail;
  } saved;
};

TEST_F(Settings, CommonTabSavesEveryKeyKeepsForeignBitsAndWritesTheLanguageOnlyWhenChosen) {
  CommonSets = DefaultCommonSets | 0xE00;  // bits 9..11 belong to no box of the dialog
  TParamsData data;
  data.Load(ptCommon);
  EXPECT_FALSE(data.Differs(ptCommon));
  data.SetCheck(ptCommon, csAutoFocus, false);
  data.SetCheck(ptCommon, csOfflineSend, true);
  // This call must change nothing; the exact value of CommonSets checked below would show a stray
  // bit.
  data.SetCheck(ptCommon, 12, true);  // no box has a tag this high
  data.Common.AutoSave = 0;
  data.Common.SvrTimeout = 120;
  data.Common.DataTimeout = 7;
  data.Common.MFFR = 100;
  data.Common.SaveMailY = 0;
  data.Common.Language = 1;
  EXPECT_TRUE(data.Differs(ptCommon));
  EXPECT_TRUE(data.SaveCommon());  // another language than the one running: the player is told
  EXPECT_FALSE(data.Differs(ptCommon));

  // The expected value is the old set with bit 4 (offline send) added and bit 1 (auto focus) taken
  // away. Bits 9 to 11 must come through unchanged, so a save cannot build the number from the
  // boxes alone.
  const uint32_t sets = (DefaultCommonSets | 0xE00 | 4) & ~1u;
  EXPECT_EQ(CommonSets, sets);
  EXPECT_EQ(Startup("Public", "CommonSets"), std::to_string(sets));
  EXPECT_EQ(Startup("Public", "AutoSave"), "0");
  EXPECT_EQ(Startup("Public", "SvrTimeout"), "120");
  EXPECT_EQ(Startup("Public", "DataTimeout"), "7");
  EXPECT_EQ(Startup("Public", "MFFR"), "100");
  EXPECT_EQ(Startup("Public", "SaveMailY"), "0");
  // The tab has no edit for this key or for the skin name, yet both are written from the running
  // values.
  EXPECT_EQ(Startup("Public", "PCSSize"), std::to_string(PCSSize));
  EXPECT_EQ(Startup("Public", "LangPath"), temp.Path() + "/TEXT/RUS");
  EXPECT_EQ(Startup("Skin", "Name"), SkinName.c_str());
  EXPECT_EQ(CurrentInList(), 1);
  EXPECT_EQ(LoadedLanguage, 0);  // the running texts stay until the next start

  // Back to the language the client started with: written, without a message.
  data.Common.Language = 0;
  // The result says whether the player must be told of a restart, not whether the list was
  // written: the choice now equals the running language, so it is false although Current goes back
  // to 0.
  EXPECT_FALSE(data.SaveCommon());
  EXPECT_EQ(CurrentInList(), 0);
  EXPECT_EQ(Startup("Public", "LangPath"), temp.Path() + "/TEXT/ENG");

  // A list changed behind the dialog's back is left alone when the choice
  // does not change.
  Platform::TIniFile(temp.File("TEXT/LANGUAGE.INI")).WriteInteger("Head", "Current", 1);
  // The language is still 0, as at the last save, so the list is not touched. Writing it each time
  // would put 0 over the 1 written here by other hands.
  EXPECT_FALSE(data.SaveCommon());
  EXPECT_EQ(CurrentInList(), 1);
}

TEST_F(Settings, SkinTabSavesTheSkinKeys) {
  TParamsData data;
  data.Load(ptSkins);
  // The three values are the skin's name, hue offset and saturation. An empty name and a negative
  // number are both legal and must be written as they are.
  data.Skin = {"", 40, -30};
  ASSERT_TRUE(data.Differs(ptSkins));
  data.SaveSkin();
  EXPECT_EQ(Startup("Skin", "Name"), "");
  EXPECT_EQ(Startup("Skin", "HueOffset"), "40");
  EXPECT_EQ(Startup("Skin", "Saturation"), "-30");
  EXPECT_FALSE(data.Differs(ptSkins));
  // The fixture does not save the skin globals, so they are put back to their defaults here, or
  // the values could reach later tests.
  SkinName = DefaultSkinName;
  HueOffset = Saturation = 0;
}

TEST(ParamsCommands, UpdateDataTabSendsItsSixBytesFromTheOwnPlayersDefaultsOnlyWhileLive) {
  RaceRecord race;
  // Nothing hands this object to the dialog's data: constructing the own player is enough for Load
  // to find it, so it must exist before the first Load.
  TSelfPlayer self(1, race);  // update flags 60, PeriodOldPI 10, PeriodOutScr 30
  TestSupport::CommandCapture sink;
  TParamsData data;
  data.Load(ptUpdData);
  EXPECT_EQ(data.Update, (TUpdateData{60, 10, 30}));
  data.SetCheck(ptUpdData, 128, true);
  // 3600 needs both bytes of the period: it is 0x0E10, sent low byte first as 0x10, 0x0E.
  data.Update.PeriodOutScr = 3600;
  ASSERT_TRUE(data.Differs(ptUpdData));

  // Not live: nothing is sent and nothing stored, whatever the offline setting.
  EXPECT_FALSE(data.SaveUpdateData(false));
  EXPECT_TRUE(sink.blocks.empty());
  EXPECT_TRUE(data.Differs(ptUpdData));

  EXPECT_TRUE(data.SaveUpdateData(true));
  // After the leading 1 and the command number 16 come the flags, 60 | 128 = 188, then the first
  // period in one byte and the second in two.
  EXPECT_EQ(sink.blocks, (Blocks{{1, 16, 60 | 128, 10, 0x10, 0x0E}}));
  EXPECT_FALSE(data.Differs(ptUpdData));
  // Later loads keep the stored copy; the own player is read only the first time.
  self.UMode = 1;
  data.Load(ptUpdData);
  EXPECT_EQ(data.Update.Flags, 60 | 128);
}

TEST(ParamsCommands, PlayerTabSendsWhatChangedInItsOrderAndStopsAtABlankText) {
  // The edited fields stand as password, name, emblem and modes, but the commands go out as name
  // (4), password (5), emblem (3) and modes (15). Only fields that differ from the stored ones are
  // sent. A blank text ends the save at its turn, and what went out before it is not taken back.
  struct Case {
    const char* what;
    TPlayerSettings edited;
    bool stored;
    Blocks sent;
  } cases[] = {
      {"all four",
       {"NEWPW", "Iron Men", 7, 9},
       true,
       {{1, 4, 'I', 'r', 'o', 'n', ' ', 'M', 'e', 'n', 0}, {1, 5, 'N', 'E', 'W', 'P', 'W', 0}, {1, 3, 7}, {1, 15, 9}}},
      {"emblem only", {"OLDPW", "Old Race", 7, 1}, true, {{1, 3, 7}}},
      {"blank name stops before anything", {"NEWPW", "   ", 7, 9}, false, {}},
      {"blank password stops after the name",
       {"", "Iron Men", 7, 9},
       false,
       {{1, 4, 'I', 'r', 'o', 'n', ' ', 'M', 'e', 'n', 0}}},
  };
  for (const Case& c : cases) {
    // A new capture and new data for each case keep blocks and stored values of one case out of
    // the next.
    TestSupport::CommandCapture sink;
    TParamsData data;
    data.StoredPlayer = {"OLDPW", "Old Race", 2, 1};
    data.Player = c.edited;
    EXPECT_EQ(data.SavePlayer(true), c.stored) << c.what;
    EXPECT_EQ(sink.blocks, c.sent) << c.what;
    // A save that stopped part way leaves the working copy different from the stored one, so the
    // tab still counts as changed.
    EXPECT_EQ(data.Differs(ptPlayer), !c.stored) << c.what;
  }
}

TEST(ParamsCommands, EditBoxesKeepOnlyWhatTheFiltersAllow) {
  // Both filters drop leading blanks and cut the text at the first character they do not allow, so
  // "ab?c" gives "ab" and not "abc". A name may hold blanks and hyphens and has up to 30
  // characters. A password is raised to capitals, ends at a blank or a hyphen and has up to 8.
  const struct {
    const char* typed;
    std::string name, password;
  } cases[] = {
      {"ab?c", "ab", "AB"},
      {"a1-b", "a1-b", "A1"},
      {"  Star Lords  ", "Star Lords  ", "STAR"},
      {"x@y", "x", "X"},
      {"toolongpassword", "toolongpassword", "TOOLONGP"},
      {"1234567890123456789012345678901234", "123456789012345678901234567890", "12345678"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FilteredRaceName(c.typed), c.name) << c.typed;
    EXPECT_EQ(FilteredPassword(c.typed), c.password) << c.typed;
  }
}

TEST_F(Settings, WindowShowsTheDefaultsAndItsButtonsFollowTheWorkingCopy) {
  TFParams dialog;
  dialog.show();
  EXPECT_EQ(dialog.ParamsTabs->currentIndex(), ptCommon);
  std::vector<std::string> checked;
  for (QCheckBox* box : dialog.commonChecks)
    if (box->isChecked()) checked.push_back(box->objectName().toStdString());
  EXPECT_EQ(checked,
            (std::vector<std::string>{"chAutoFocus", "chAutoSpeed", "chShowRBattle", "chADelBattle", "chSound"}));
  std::vector<std::string> numbers;
  for (auto* edit : dialog.commonEdits) numbers.push_back(edit->text().toStdString());
  EXPECT_EQ(numbers, (std::vector<std::string>{"10", "3", "5", "2", "20"}));
  // Nothing has been edited, so there is nothing to save. Save and Undo follow a comparison with
  // the stored values, and the second click on the same box below must disable them again.
  EXPECT_FALSE(dialog.bnSave[0]->isEnabled());
  // Each language is named in its own letters, whichever runs.
  ASSERT_EQ(dialog.cbLanguage->count(), 2);
  EXPECT_EQ(dialog.cbLanguage->itemText(1), QString::fromUtf8("Русский"));
  // No game: the server's tabs are hidden.
  EXPECT_FALSE(dialog.ParamsTabs->isTabVisible(ptUpdData));
  EXPECT_FALSE(dialog.ParamsTabs->isTabVisible(ptPlayer));

  dialog.commonChecks[1]->click();
  EXPECT_TRUE(dialog.bnSave[0]->isEnabled());
  EXPECT_TRUE(dialog.bnUndo[0]->isEnabled());
  dialog.commonChecks[1]->click();
  EXPECT_FALSE(dialog.bnSave[0]->isEnabled());
  // The up-down steps within its range and no further.
  for (int i = 0; i < 200; ++i) dialog.commonUpDowns[1]->Click(1);
  // From 3, 200 steps would reach 203; the text must stop at 120, the top of the range.
  EXPECT_EQ(dialog.commonEdits[1]->text(), "120");
  EXPECT_TRUE(dialog.bnSave[0]->isEnabled());
  dialog.bnUndo[0]->click();
  EXPECT_EQ(dialog.commonEdits[1]->text(), "3");
  EXPECT_FALSE(dialog.bnSave[0]->isEnabled());

  // Player modes: refusing all battles disables the unknown-races box, keeping its state.
  dialog.playerChecks[1]->setChecked(true);
  // click() runs the handler as a player's click does. Only the enabled state of the other box may
  // change, as its check mark has to survive.
  dialog.playerChecks[2]->click();
  EXPECT_FALSE(dialog.playerChecks[1]->isEnabled());
  EXPECT_TRUE(dialog.playerChecks[1]->isChecked());

  // Leaving a changed tab asks; Cancel stays, No goes on.
  int asked = 0;
  int answer = QMessageBox::Cancel;
  // This stands in for the message box, which would wait for a player. The comma expression counts
  // the question and then returns the answer; both are captured by reference, so a later change of
  // "answer" takes effect without setting the function again.
  dialog.Ask = [&](const QString&, const QString&, bool) { return ++asked, answer; };
  dialog.commonChecks[0]->click();
  dialog.ParamsTabs->setCurrentIndex(ptSkins);
  EXPECT_EQ(asked, 1);
  // The tab has to be put back after Cancel, and that move must not ask a second time: the count
  // above is still 1.
  EXPECT_EQ(dialog.ParamsTabs->currentIndex(), ptCommon);
  answer = QMessageBox::No;
  dialog.ParamsTabs->setCurrentIndex(ptSkins);
  EXPECT_EQ(dialog.ParamsTabs->currentIndex(), ptSkins);
  // No gives up the ticked box: the global setting keeps its default.
  EXPECT_EQ(CommonSets, DefaultCommonSets);
  // The function refers to two local variables that are destroyed before the dialog, so it is
  // cleared while they still exist.
  dialog.Ask = nullptr;
  dialog.hide();
}

}  // namespace
