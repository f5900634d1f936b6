/*
 * Checks the helpers that tie a form's controls to their names, their captions to a language file,
 * and 8-bit text to Unicode. The tests on controls build a TForm, whose object names serve as
 * lookup keys and as keys of the caption file. Lookup failures are read back through the captured
 * reports, and the code page in force decides how caption bytes are read.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

#include "client/foundation/base/report.h"
#include "client/foundation/config/settings.h"
#include "platform/text/codepage.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/qtext.h"
#include "support/capturedreports.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

class UiHelpersTest : public TestSupport::QtAppTest {
 protected:
  // The code page outlives a test, so the Cyrillic one set by some tests must not reach the next.
  void TearDown() override { Platform::SetCodePage(Platform::CodePageWestern); }

  // Made anew with the fixture for each test, which empties the list of texts and sets the hook.
  TestSupport::CapturedReports reports{Game::Program()};
};

// A small window: a group box holding a label and a check box, and a button.
struct TForm {
  // Held by value and parent of the controls, directly or through gbInfo, so it deletes them; the
  // pointers below own nothing.
  QDialog form;
  QGroupBox* gbInfo;
  QLabel* sName;
  QCheckBox* chShow;
  QPushButton* bnOK;
  TForm() {
    // Selects the [FTest] section when captions are loaded.
    form.setObjectName("FTest");
    form.setWindowTitle("layout title");
    gbInfo = new QGroupBox("layout group", &form);
    gbInfo->setObjectName("gbInfo");
    sName = new QLabel("layout name", gbInfo);
    sName->setObjectName("sName");
    chShow = new QCheckBox("layout show", gbInfo);
    chShow->setObjectName("chShow");
    bnOK = new QPushButton("OK", &form);
    bnOK->setObjectName("bnOK");
  }
};

TEST_F(UiHelpersTest, FindsControlsByNameAndReportsMissingOnes) {
  TForm f;
  EXPECT_EQ(Platform::FindFormComponent(&f.form, "sName"), f.sName);  // nested
  EXPECT_EQ(Platform::FindFormComponent<QCheckBox>(&f.form, "chShow"), f.chShow);
  EXPECT_TRUE(reports.All().empty());
  EXPECT_EQ(Platform::FindFormComponent(&f.form, "vDescr"), nullptr);
  EXPECT_EQ(Platform::FindFormComponent<QLabel>(&f.form, "bnOK"), nullptr);  // another class
  // A control of the wrong class is reported just as an absent one, in the order of the calls.
  EXPECT_EQ(reports.All(), (std::vector<std::string>{"component vDescr not found", "component bnOK not found"}));
  reports.Clear();
  // The false turns the report off; the result is still null.
  EXPECT_EQ(Platform::FindFormComponent(&f.form, "vCanHold", false), nullptr);
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(UiHelpersTest, CaptionsComeFromTheLanguageAndKeepTheLayoutWhenAbsent) {
  TempDir lang;
  Game::LangPath = lang.Path().c_str();
  // Windows-1251: "Имя" for sName.
  ASSERT_TRUE(WriteFileBytes(lang.File("CONTROLS.TXT"),
                             "[FTest]\n_caption=Test window\ngbInfo=Information\n"
                             "sName=\xC8\xEC\xFF\nchShow=\nbnOK=Accept\n"
                             "[Other]\nbnOK=Wrong section\n"));
  // Must come before the captions load: C8 EC FF is "Имя" in 1251 but "Èìÿ" in 1252.
  Platform::SetCodePage(Platform::CodePageCyrillic);
  TForm f;
  Platform::LoadControlCaptions(&f.form);
  EXPECT_EQ(f.form.windowTitle(), QString("Test window"));
  EXPECT_EQ(f.gbInfo->title(), QString("Information"));
  EXPECT_EQ(f.sName->text(), QString::fromUtf8("Имя"));
  EXPECT_EQ(f.chShow->text(), QString("layout show"));  // empty text: the layout's
  EXPECT_EQ(f.bnOK->text(), QString("Accept"));
  // Section and key are found whatever their case: "other" and "BNOK" reach bnOK under [Other].
  EXPECT_EQ(Platform::ReadControlText("other", "BNOK"), "Wrong section");
  EXPECT_EQ(Platform::ControlText("FTest", "missing", "fallback"), QString("fallback"));
}

TEST_F(UiHelpersTest, EightBitTextsBecomeUnicodeInTheirCodePage) {
  // The last byte, 80, tells the pages apart beyond the letters: Ђ in 1251, € in 1252.
  const char* text = "\xCF\xEB\xE0\xED\xE5\xF2\xE0 \x80";
  EXPECT_EQ(Platform::ToQString(text, 1251), QString::fromUtf8("Планета Ђ"));
  EXPECT_EQ(Platform::ToQString(text, 1252), QString::fromUtf8("Ïëàíåòà €"));
  Platform::SetCodePage(Platform::CodePageCyrillic);
  EXPECT_EQ(Platform::ToQString(text), QString::fromUtf8("Планета Ђ"));
  EXPECT_EQ(Platform::FromQString(QString::fromUtf8("Планета Ђ")), text);
  EXPECT_TRUE(Platform::ToQString(nullptr).isEmpty());
}

}  // namespace
