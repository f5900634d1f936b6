/*
 * The language dialog is run against a LANGUAGE.INI in a temporary root folder. The dialog reads
 * the list when it is constructed, so a test writes the file first and only then makes the dialog.
 * Pressing OK has two results, which the tests read back: the row stored as Current in the file
 * and the folder put into Game::LangPath.
 */
#include "client/foundation/forms/chlang.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "client/foundation/config/settings.h"
#include "platform/ini/inifile.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using Game::TDlgChoiceLang;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

class ChoiceLangTest : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root.File("TEXT"));
    // Both paths are globals that outlive a test. They are set anew each time, so a folder chosen
    // by an earlier test cannot pass for this one's result.
    Game::RootPath = root.Path().c_str();
    Game::LangPath = "";
  }
  // Three languages, the last in Windows-1251.
  void WriteList(const std::string& head) {
    // The ASSERT leaves only this helper, not the test that called it. Deutsch has no CharSet key,
    // so the list also covers the default.
    ASSERT_TRUE(WriteFileBytes(root.File("TEXT/LANGUAGE.INI"),
                               "[Head]\n" + head +
                                   "[Lang0]\nId=ENG\nName=English\nCharSet=0\n"
                                   "[Lang1]\nId=DEU\nName=Deutsch\n"
                                   "[Lang2]\nId=RUS\nName=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\nCharSet=204\n"));
  }
  // Opens the file anew, so it sees what was really stored. -99 is no possible row and stands for
  // a missing key.
  int32_t StoredCurrent() {
    Platform::TIniFile ini(root.File("TEXT/LANGUAGE.INI"));
    return ini.ReadInteger("Head", "Current", -99);
  }

  TempDir root;
};

TEST_F(ChoiceLangTest, ListsEveryNameInItsOwnCodePage) {
  WriteList("Counter=3\nCurrent=1\n");
  TDlgChoiceLang dialog;
  ASSERT_EQ(dialog.lbLanguage->count(), 3);
  EXPECT_EQ(dialog.lbLanguage->item(0)->text(), QString("English"));
  EXPECT_EQ(dialog.lbLanguage->item(1)->text(), QString("Deutsch"));
  // The seven bytes in the file are Windows-1251 for this name; read in another code page they
  // would give other letters.
  EXPECT_EQ(dialog.lbLanguage->item(2)->text(), QString::fromUtf8("Русский"));
  EXPECT_EQ(dialog.lbLanguage->currentRow(), 1);
  EXPECT_EQ(dialog.findChild<QListWidget*>("lbLanguage"), dialog.lbLanguage);
  EXPECT_EQ(dialog.findChild<QPushButton*>("bnOK"), dialog.bnOK);
  EXPECT_TRUE(dialog.bnOK->isDefault());
  EXPECT_EQ(dialog.windowTitle(), QString("Choice of language"));
  EXPECT_EQ(dialog.size(), QSize(250, 173));
}

TEST_F(ChoiceLangTest, DrawsInTheFormColourWithTheDialogFont) {
  WriteList("Counter=3\nCurrent=0\n");
  TDlgChoiceLang dialog;
  const QImage image = dialog.grab().toImage();
  // 13282167 is 0xCAAB77 with blue in the high byte, so red is 0x77, green 0xAB and blue 0xCA. The
  // pixel lies near the corner, clear of the list and the button.
  EXPECT_EQ(image.pixelColor(2, 2), QColor(0x77, 0xAB, 0xCA));  // 13282167 as 0x00BBGGRR
  EXPECT_EQ(dialog.font().pixelSize(), 11);
  const QString family = QFontInfo(dialog.font()).family();
  EXPECT_TRUE(family == "Liberation Sans" || family == "DejaVu Sans") << family.toStdString();
}

// A damaged Counter lists only the entries the file holds, at once.
TEST_F(ChoiceLangTest, HugeCounterListsOnlyThePresentEntries) {
  WriteList("Counter=2000000000\nCurrent=1999999999\n");
  TDlgChoiceLang dialog;
  EXPECT_EQ(dialog.lbLanguage->count(), 3);
  // Current is held to the entries that were found, not to Counter, so 1999999999 ends at row 2.
  EXPECT_EQ(dialog.lbLanguage->currentRow(), 2);
}

// Current is brought into the range of the listed rows: too high gives the last row, negative or
// missing gives row 0. With Counter=2 the third language is not listed, so Current=2 selects row
// 1.
TEST_F(ChoiceLangTest, SelectsCurrentWithinTheList) {
  struct Case {
    const char* head;
    int row;
  };
  const Case cases[] = {
      {"Counter=3\nCurrent=5\n", 2},  // beyond the list: the last entry
      {"Counter=3\nCurrent=-3\n", 0}, {"Counter=3\n", 0},
      {"Counter=3\nCurrent=2\n", 2},  {"Counter=2\nCurrent=2\n", 1},  // only the first two are listed
  };
  for (const Case& c : cases) {
    WriteList(c.head);
    TDlgChoiceLang dialog;
    EXPECT_EQ(dialog.lbLanguage->currentRow(), c.row) << c.head;
  }
  WriteList("Counter=0\n");
  // An empty list has no row to select, and the dialog must still open.
  TDlgChoiceLang empty;
  EXPECT_EQ(empty.lbLanguage->count(), 0);
}

TEST_F(ChoiceLangTest, OkStoresTheChosenLanguage) {
  WriteList("Counter=3\nCurrent=0\n");
  TDlgChoiceLang dialog;
  dialog.lbLanguage->setCurrentRow(2);
  dialog.bnOK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The folder is the root, then TEXT, then the Id of the chosen entry, not its displayed name.
  EXPECT_STREQ(Game::LangPath.c_str(), (root.Path() + "/TEXT/RUS").c_str());
  EXPECT_EQ(StoredCurrent(), 2);
}

TEST_F(ChoiceLangTest, OkWithNothingSelectedTakesTheFirst) {
  WriteList("Counter=3\nCurrent=2\n");
  {
    TDlgChoiceLang dialog;
    // Row -1 leaves no current entry, so OK falls back to row 0 and does not return to the stored
    // 2.
    dialog.lbLanguage->setCurrentRow(-1);
    dialog.bnOK->click();
    EXPECT_STREQ(Game::LangPath.c_str(), (root.Path() + "/TEXT/ENG").c_str());
    EXPECT_EQ(StoredCurrent(), 0);
  }
  // The selection cleared by the player while the last row stays current.
  WriteList("Counter=3\nCurrent=2\n");
  // The first half left the ENG path here, which is also what is expected below, so it has to be
  // cleared.
  Game::LangPath = "";
  TDlgChoiceLang dialog;
  ASSERT_EQ(dialog.lbLanguage->currentRow(), 2);
  // Qt keeps the current row apart from the selection. Clearing the selection leaves row 2
  // current, so a dialog that asked only for the current row would store RUS.
  dialog.lbLanguage->item(2)->setSelected(false);
  ASSERT_EQ(dialog.lbLanguage->currentRow(), 2);
  dialog.bnOK->click();
  EXPECT_STREQ(Game::LangPath.c_str(), (root.Path() + "/TEXT/ENG").c_str());
  EXPECT_EQ(StoredCurrent(), 0);
}

// The Id becomes part of a path, and this one would lead out of the TEXT folder. OK then leaves
// LangPath empty.
TEST_F(ChoiceLangTest, AnIdThatIsNoFolderNameIsNotTaken) {
  ASSERT_TRUE(WriteFileBytes(root.File("TEXT/LANGUAGE.INI"),
                             "[Head]\nCounter=1\nCurrent=0\n[Lang0]\nId=../../etc\nName=Bad\n"));
  TDlgChoiceLang dialog;
  dialog.bnOK->click();
  EXPECT_TRUE(Game::LangPath.IsEmpty());
}

TEST_F(ChoiceLangTest, ModalRunEndsOnlyThroughOk) {
  WriteList("Counter=3\nCurrent=1\n");
  TDlgChoiceLang dialog;
  // Queued before exec, so it runs inside the modal loop. Escape must leave the dialog open;
  // Return then presses the default button, without which exec would not come back.
  QTimer::singleShot(0, &dialog, [&dialog] {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);  // the default button
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_STREQ(Game::LangPath.c_str(), (root.Path() + "/TEXT/DEU").c_str());
  EXPECT_EQ(StoredCurrent(), 1);
}

}  // namespace
