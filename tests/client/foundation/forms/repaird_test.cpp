/*
 * Exercises the repair dialog as a user meets it: its texts, the flags its check boxes add up to,
 * and what its two buttons do to a server's local files. The dialog takes its texts from global
 * labels and finds the files through the global root path and the server list, so the tests that
 * need these set them before building the dialog and clear them afterwards. Each local file holds
 * its own name as content, which shows afterwards which one ended up where.
 */
#include "client/foundation/forms/repaird.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/session/servers.h"
#include "platform/ini/inifile.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using Game::TFRepairFiles;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

class RepairFilesTest : public TestSupport::QtAppTest {};

// The state of the three exclusive boxes as "checked/enabled" letters:
// C checked, c unchecked but clickable, - unchecked and disabled.
std::string Boxes(const TFRepairFiles& d) {
  std::string s;
  // The order is restore, incoming cache, database, so "-C-" means that only the incoming cache is
  // chosen and the other two are locked.
  for (const QCheckBox* b : {d.chFromBack, d.chDelCacheI, d.chDelOrvane})
    s += b->isChecked() ? 'C' : (b->isEnabled() ? 'c' : '-');
  return s;
}

TEST_F(RepairFilesTest, TextsComeFromTheLabelsOfTheLanguage) {
  const char* texts[] = {"Caption",   "What happened", "From backup", "Cache in",
                         "Cache out", "Database",      "Continue",    "Delete"};
  for (int i = 0; i < Game::lblClientCrushCount; ++i) Game::lblClientCrushF[i] = texts[i];
  TFRepairFiles d(nullptr, Game::ClearServerFiles);
  EXPECT_EQ(d.windowTitle(), "Caption");
  EXPECT_EQ(d.sMsg->text(), "What happened");
  EXPECT_EQ(d.chFromBack->text(), "From backup");
  EXPECT_EQ(d.chDelCacheI->text(), "Cache in");
  EXPECT_EQ(d.chDelCacheO->text(), "Cache out");
  EXPECT_EQ(d.chDelOrvane->text(), "Database");
  EXPECT_EQ(d.bnContinue->text(), "Continue");
  EXPECT_EQ(d.bnDelete->text(), "Delete");
  EXPECT_EQ(d.HelpContext(), 596);
  EXPECT_EQ(d.palette().color(QPalette::Window), QColor(0x77, 0xAB, 0xCA));
  EXPECT_EQ(d.font().pixelSize(), 11);
  const QString family = QFontInfo(d.font()).family();
  // QFontInfo reports the font really in use, not the one asked for, so either of two families is
  // accepted.
  EXPECT_TRUE(family == "Liberation Sans" || family == "DejaVu Sans") << family.toStdString();
  EXPECT_EQ(d.sMsg->font().pixelSize(), 11);
  for (auto& label : Game::lblClientCrushF) label = "";
}

TEST_F(RepairFilesTest, ChoicesAreExclusiveAndGiveTheirFlags) {
  TFRepairFiles d(nullptr, Game::ClearServerFiles);
  // Initially the restore is chosen and the other two are locked.
  EXPECT_EQ(Boxes(d), "C--");
  // The flags are a sum with one value per box: 1 restore, 2 incoming cache, 4 outgoing cache, 8
  // database.
  EXPECT_EQ(d.Flags(), 1);

  d.chFromBack->click();
  // Clearing the chosen box unlocks the other two, so changing from one choice to another takes
  // two clicks.
  EXPECT_EQ(Boxes(d), "ccc");
  EXPECT_EQ(d.Flags(), 0);

  d.chDelCacheI->click();
  EXPECT_EQ(Boxes(d), "-C-");
  EXPECT_EQ(d.Flags(), 2);
  d.chDelCacheI->click();
  EXPECT_EQ(Boxes(d), "ccc");

  d.chDelOrvane->click();
  EXPECT_EQ(Boxes(d), "--C");
  EXPECT_EQ(d.Flags(), 8);
  // The outgoing cache combines with any choice.
  d.chDelCacheO->click();
  // 8 for the database plus 4 for the outgoing cache. Clearing the database leaves 4, and choosing
  // the restore then gives 4 + 1 = 5.
  EXPECT_EQ(d.Flags(), 12);
  d.chDelOrvane->click();
  EXPECT_EQ(d.Flags(), 4);
  d.chFromBack->click();
  EXPECT_EQ(Boxes(d), "C--");
  EXPECT_EQ(d.Flags(), 5);
}

// A server list whose current entry has a game folder with every local file.
class RepairWithFilesTest : public RepairFilesTest {
 protected:
  void SetUp() override {
    Game::RootPath = root.Path().c_str();
    game = root.File("DATA/G1");
    fs::create_directories(game);
    WriteFileBytes(root.File("DATA/SERVERS.INI"), "[Head]\nCurrent=0\n[Server0]\nGamePath=" + game + "\n");
    for (const char* name : {"CACHE.IN", "CACHE.OUT", "ORVANE.DAT", "ORVANE.DTB"})
      WriteFileBytes(game + "/" + name, name);
  }
  void TearDown() override { Game::RootPath = ""; }
  int Count() {
    int n = 0;
    for (const auto& e : fs::directory_iterator(game)) n += e.is_regular_file() ? 1 : 0;
    return n;
  }
  TempDir root;
  std::string game;
};

TEST_F(RepairWithFilesTest, DeleteCarriesOutTheChoiceAndAccepts) {
  TFRepairFiles d(nullptr, Game::ClearServerFiles);
  d.chDelCacheO->click();
  d.bnDelete->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Restore with the outgoing cache: the database is the former backup copy.
  EXPECT_EQ(TestSupport::ReadFileBytes(game + "/ORVANE.DAT"), "ORVANE.DTB");
  // Four files went in. The one left is the ORVANE.DAT just read, so both caches are gone and the
  // backup was moved, not copied.
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Platform::TIniFile(root.File("DATA/SERVERS.INI")).ReadString("Server0", "NeedRepair", ""), "1");
}

TEST_F(RepairWithFilesTest, EnterAndContinueChangeNothing) {
  {
    TFRepairFiles d(nullptr, Game::ClearServerFiles);
    d.show();
    // The event goes straight to the dialog, so the outcome does not depend on which child has the
    // focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&d, &press);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
  }
  {
    TFRepairFiles d(nullptr, Game::ClearServerFiles);
    d.bnContinue->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  {
    TFRepairFiles d(nullptr, Game::ClearServerFiles);
    d.chFromBack->click();
    d.bnDelete->click();  // nothing chosen
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(Platform::TIniFile(root.File("DATA/SERVERS.INI")).ReadString("Server0", "NeedRepair", "<none>"), "<none>");
}

}  // namespace
