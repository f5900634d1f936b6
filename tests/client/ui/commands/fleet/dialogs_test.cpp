// The battle-plan editor, the mass-driver limit dialog and the rename dialog:
// what enables Send, what each sends, and what closes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "client/foundation/text/labels.h"
#include "client/model/players/designs/battleplan.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/fleetfixture.h"
#include "client/ui/commands/fleet/fbplane.h"
#include "client/ui/commands/fleet/mdlimit.h"
#include "client/ui/commands/fleet/orename.h"
#include "support/commandcapture.h"
#include "support/qtapp.h"

namespace {

using namespace Game;
using Bytes = std::vector<uint8_t>;

// Fills the global target-class labels with "Class 0", "Class 1" and so on, so that a line's text
// tells which class it holds. TearDown empties them again for later tests.
class PlanDialogs : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < lblBTargetTypeCount; ++i) lblBTargetTypeF[i] = ("Class " + std::to_string(i)).c_str();
  }
  void TearDown() override {
    for (auto& label : lblBTargetTypeF) label = "";
  }
};

// The editor on a world with the own player's fleet and designs.
class PlanSending : public FleetTest::FleetWorld {
 protected:
  // The base fixture here is the fleet world, not the Qt one, so the application has to be set up
  // before the first form is built.
  static void SetUpTestSuite() {
    ConnectPlatformHooks();
    TestSupport::EnsureQtApplication();
  }
};

TEST_F(PlanDialogs, EditsEnableSendOnlyWhileThePlanDiffers) {
  TFBattlePlane form;
  TBattlePlan plan;
  plan.Design = 3;
  // The plan must be opened before FormShow, which fills the controls from it. The opened plan is
  // also what later edits are compared with.
  form.Plan.Open(plan);
  form.FormShow();
  EXPECT_FALSE(form.bnSend->isEnabled());
  EXPECT_TRUE(form.chSingleTrack->isChecked());
  form.chKamikaze->click();
  EXPECT_TRUE(form.bnSend->isEnabled());
  // The second click undoes the first. Send follows the difference from the opened plan, not the
  // fact that something was touched, and the same holds for the combo and the split value below.
  form.chKamikaze->click();
  EXPECT_FALSE(form.bnSend->isEnabled());
  form.cbS[2]->setCurrentIndex(4);
  EXPECT_EQ(form.Plan.Edited.Strategy[2], 4);
  EXPECT_TRUE(form.bnSend->isEnabled());
  form.cbS[2]->setCurrentIndex(0);
  EXPECT_FALSE(form.bnSend->isEnabled());
  form.udSplit->setValue(30);
  EXPECT_EQ(form.Plan.Edited.SplitAt, 30);
  EXPECT_EQ(form.eSplit->text(), "30");
  form.udSplit->setValue(0);
  EXPECT_FALSE(form.bnSend->isEnabled());
  // Line 0 up and the last line down do nothing.
  form.lbPriority->setCurrentRow(0);
  form.bnUpClick();
  // The list has 13 classes, so row 12 is the last.
  form.lbPriority->setCurrentRow(12);
  form.bnDownClick();
  EXPECT_FALSE(form.bnSend->isEnabled());
  EXPECT_EQ(form.lbPriority->currentRow(), 12);
}

TEST_F(PlanDialogs, MarksTravelWithTheirClassesAndOnlyTheCheckAreaFlipsThem) {
  TFBattlePlane form;
  form.Plan.Open(TBattlePlan());
  form.FormShow();
  // The arguments are the row and the x position in it. 40 lies on the text, while 14 and 2, used
  // below, lie in the check area.
  form.lbPriorityMouseDown(1, 40);  // on the text: selects only
  EXPECT_FALSE(form.Plan.Marked(1));
  EXPECT_FALSE(form.bnSend->isEnabled());
  form.lbPriorityMouseDown(1, 14);
  EXPECT_TRUE(form.Plan.Marked(1));
  EXPECT_TRUE(form.bnSend->isEnabled());
  form.lbPriority->setCurrentRow(1);
  form.bnUpClick();
  EXPECT_EQ(form.lbPriority->currentRow(), 0);
  // A priority byte holds the class number with the mark in its top bit: 0x80 + 1 = 0x81. The
  // unmarked class 0 that was pushed down stays 0x00.
  EXPECT_EQ(form.Plan.Edited.Priority[0], 0x81);
  EXPECT_EQ(form.Plan.Edited.Priority[1], 0x00);
  EXPECT_EQ(form.lbPriority->item(0)->text(), "Class 1");
  // The selection followed the class to row 0, so Down takes the same class back to row 1.
  // Clearing its mark there restores the opened plan exactly.
  form.bnDownClick();
  form.lbPriorityMouseDown(1, 2);
  EXPECT_FALSE(form.bnSend->isEnabled());  // back as opened
}

TEST_F(PlanSending, SendAddressesTheFleetOrTheDesignAndNothingThatHasGone) {
  TestSupport::CommandCapture sent;
  AddDesign(1, 2, {"Lancer"});
  TBattlePlan plan;
  plan.Design = 2;
  TFleet* fleet = PutFleet(1, 77, 500, 500, {{2, 3}});
  TByteWriter key;
  fleet->MakeKey().Write(key);
  // A plan for a fleet is addressed by the fleet's key, a plan for a design by the design alone.
  // Both heads end with design number 2, and the bytes after the head are the same.
  Bytes fleetHead = {4};
  fleetHead.insert(fleetHead.end(), key.Vector().begin(), key.Vector().end());
  fleetHead.insert(fleetHead.end(), {19, 0, 2});
  struct Case {
    TListObject* fleet;
    Bytes head;
  };
  for (const Case& c : {Case{fleet, fleetHead}, Case{nullptr, {3, 6, 2}}}) {
    sent.blocks.clear();
    TFBattlePlane form;
    form.Plan.Open(plan);
    form.EditFor(c.fleet);
    form.FormShow();
    // Makes the plan differ from the opened one, so that there is something to send.
    form.chKamikaze->click();
    // A refused send must leave the form open with its edits, because the second click below sends
    // them without any further input.
    sent.Allow(false);
    form.bnSendClick();
    EXPECT_TRUE(sent.blocks.empty());
    EXPECT_EQ(form.result(), 0);  // stays open
    sent.Allow(true);
    form.bnSendClick();
    ASSERT_EQ(sent.blocks.size(), 1u);
    Bytes expected = c.head;
    expected.insert(expected.end(), {3, 0, 0, 0, 0});
    // The priority list was not touched, so it goes out as classes 0 to 12 in order, none with the
    // mark bit. With the five bytes before it, 18 bytes follow the head.
    for (uint8_t i = 0; i < 13; ++i) expected.push_back(i);
    EXPECT_EQ(sent.blocks[0], expected);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  // Exit sends nothing.
  sent.blocks.clear();
  {
    TFBattlePlane form;
    form.Plan.Open(plan);
    form.FormShow();
    form.bnExit->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(sent.blocks.empty());
  }
  // The game goes on while the editor shows: a fleet that leaves the world,
  // and a design dropped and another made in its slot, get no plan.
  {
    TFBattlePlane form;
    form.Plan.Open(plan);
    form.EditFor(fleet);
    form.FormShow();
    form.chKamikaze->click();
    // The form still refers to this fleet when Send is pressed. Unlike a refused send, which keeps
    // the form open, a vanished target closes it as rejected.
    RemoveObjectFromWorld(fleet);
    form.bnSendClick();
    EXPECT_TRUE(sent.blocks.empty());
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  {
    TFBattlePlane form;
    form.Plan.Open(plan);
    form.EditFor(nullptr);
    form.FormShow();
    form.chKamikaze->click();
    // Slot 2 is filled again at once, so checking that the slot is in use would not be enough: the
    // plan was made for Lancer and must not reach Freighter.
    PlayerState().Players->Player(1)->Designs.DropDesign(2);
    AddDesign(1, 2, {"Freighter"});
    form.bnSendClick();
    EXPECT_TRUE(sent.blocks.empty());
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
}

TEST_F(PlanDialogs, MassDriverLimitTakesOnlyValuesTheCommandCarries) {
  struct Parse {
    const char* text;
    int32_t value;
  };
  // Leading blanks and a sign are accepted and reading stops at the first other character, so
  // "12x" gives 12. Text without digits gives 0, and a number too large for 32 bits is held at
  // 2147483647.
  for (const Parse& p : {Parse{"12x", 12}, Parse{"  7", 7}, Parse{"", 0}, Parse{"abc", 0}, Parse{"-5", -5},
                         Parse{"+40", 40}, Parse{"99999999999", 2147483647}})
    EXPECT_EQ(TypedLimit(p.text), p.value) << p.text;
  TFMDLimit dialog;
  dialog.CurrentLimit = 500;
  dialog.FormShow();
  EXPECT_EQ(dialog.eMDLimit->text(), "500");
  // The field starts out with the current limit, so there is no change to send yet.
  EXPECT_FALSE(dialog.bnSend->isEnabled());
  struct Case {
    const char* text;
    bool send;
  };
  // A negative or too large value would leave as its low 16 bits: never sent.
  for (const Case& c : {Case{"500", false}, Case{"12x", true}, Case{"0", true}, Case{"32766", true},
                        Case{"32767", false}, Case{"99999", false}, Case{"-1", false}, Case{"x", true}}) {
    dialog.eMDLimit->setText(c.text);
    EXPECT_EQ(dialog.bnSend->isEnabled(), c.send) << c.text;
  }
  // The same "0" that could be sent against 500 is now equal to the current limit.
  dialog.CurrentLimit = 0;
  dialog.eMDLimit->setText("0");
  EXPECT_FALSE(dialog.bnSend->isEnabled());
  // Without a planet Send does nothing; Escape closes without a message.
  TestSupport::CommandCapture sent;
  // 40 is a valid change, so it is only the missing planet that stops it.
  dialog.eMDLimit->setText("40");
  dialog.bnSendClick();
  EXPECT_TRUE(sent.blocks.empty());
  EXPECT_EQ(dialog.result(), 0);
  dialog.show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The key event goes straight to the dialog, so the test does not depend on which window has the
  // focus.
  QApplication::sendEvent(&dialog, &escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(sent.blocks.empty());
}

TEST_F(PlanDialogs, RenameRefusesABlankNameAndKeepsLeadingSpaces) {
  TFRename dialog;
  dialog.SecondCaption = "Rename";
  dialog.FirstCaption = "fleet";
  dialog.Name = "Old";
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Rename fleet");
  EXPECT_EQ(dialog.eName->text(), "Old");
  // The whole name is selected, so typing replaces it.
  EXPECT_EQ(dialog.eName->selectedText(), "Old");
  for (const char* blank : {"", "   "}) {
    dialog.eName->setText(blank);
    dialog.bnOKClick();
    // A result of 0 means the dialog was neither accepted nor rejected: OK on a blank name is
    // ignored.
    EXPECT_EQ(dialog.result(), 0) << "'" << blank << "'";
    EXPECT_TRUE(dialog.isVisible());
  }
  dialog.eName->setText("  New");
  dialog.bnOKClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Spaces matter only for deciding whether the name is blank; an accepted name is stored exactly
  // as typed.
  EXPECT_EQ(dialog.Name, "  New");
}

}  // namespace
