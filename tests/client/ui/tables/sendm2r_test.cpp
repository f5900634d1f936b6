// The send-marker dialog: the list of the other races sorted by name, the
// chosen count, the check images that flip a race and the share command with
// the chosen races in list order.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "client/model/world/base/worldplayers.h"
#include "client/model/world/space/marker.h"
#include "client/ui/tables/sendm2r.h"
#include "support/commandcapture.h"
#include "support/freshgame.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

// The fixture leaves only the own race in the shared player table, and tests add others before
// FormShow, which builds the list from it. Choice keeps the chosen rows, and the count label and
// the Send button follow it when the list is clicked. bnSendClick needs an edited marker in the
// world and a command that goes out; only then does the dialog close as accepted.
class SendMarker : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    DefaultWorldPlayers().Clear();
    DefaultWorldPlayers().Self = 1;
    DefaultWorldPlayers().Set(1, "Self");
    SetWorldPlayers(nullptr);
  }
  void TearDown() override { DefaultWorldPlayers().Clear(); }

  TestSupport::TFreshGame m_Game;
};

TEST_F(SendMarker, OnlyTheOwnRaceGivesAnEmptyListAndNoSend) {
  TFSendM2R dialog(nullptr);
  dialog.FormShow();
  // The own race is never offered, so the list is empty though the table is not.
  EXPECT_EQ(dialog.lbRace->count(), 0);
  EXPECT_EQ(dialog.vTotalInfo->text(), "0/0");
  EXPECT_FALSE(dialog.bnSend->isEnabled());
}

TEST_F(SendMarker, TheCheckImageFlipsARaceAndTheTextOnlySelects) {
  DefaultWorldPlayers().Set(2, "Zeta");
  DefaultWorldPlayers().Set(3, "Alpha");
  TFSendM2R dialog(nullptr);
  dialog.resize(300, 300);
  dialog.FormShow();
  ASSERT_EQ(dialog.lbRace->count(), 2);
  // Alpha has the higher number, 3, so its first place shows that names decide the order and not
  // numbers.
  EXPECT_TRUE(dialog.lbRace->item(0)->text().startsWith("Alpha")) << dialog.lbRace->item(0)->text().toStdString();
  EXPECT_EQ(dialog.vTotalInfo->text(), "0/2");
  const QRect first = dialog.lbRace->visualItemRect(dialog.lbRace->item(0));
  // 60 pixels in lies past the check image and 3 pixels in lies on it; only the latter may flip
  // the race.
  dialog.lbRaceMouseDown(first.left() + 60, first.center().y());  // on the text
  EXPECT_EQ(dialog.Choice.Chosen(), 0);
  dialog.lbRaceMouseDown(first.left() + 3, first.center().y());
  EXPECT_EQ(dialog.vTotalInfo->text(), "1/2");
  EXPECT_TRUE(dialog.bnSend->isEnabled());
  dialog.lbRaceMouseDown(first.left() + 3, first.center().y());
  EXPECT_EQ(dialog.vTotalInfo->text(), "0/2");
  EXPECT_FALSE(dialog.bnSend->isEnabled());
}

TEST_F(SendMarker, TheCommandListsTheChosenRacesByName) {
  DefaultWorldPlayers().Set(2, "Cyan");
  DefaultWorldPlayers().Set(4, "Amber");
  DefaultWorldPlayers().Set(5, "Bronze");
  TMarker marker(mtLine);
  marker.Object.IdOwner = 1;
  marker.Object.IdName = 0x0102;
  TestSupport::CommandCapture sent;
  TFSendM2R dialog(nullptr);
  dialog.FormShow();
  // Chosen C first, then A.
  ASSERT_TRUE(dialog.Choice.Toggle(2));
  ASSERT_TRUE(dialog.Choice.Toggle(0));
  // The sorted rows are Amber, Bronze and Cyan, 0 to 2, so row 3 does not exist and the toggle is
  // refused.
  EXPECT_FALSE(dialog.Choice.Toggle(3));
  // Without an edited marker nothing goes.
  dialog.bnSendClick();
  EXPECT_TRUE(sent.blocks.empty());
  m_Game.World.EditedMarker = &marker;
  // With sending refused, the dialog must stay open so that the choice is not lost.
  sent.Allow(false);
  dialog.bnSendClick();
  EXPECT_TRUE(sent.blocks.empty());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  sent.Allow(true);
  dialog.bnSendClick();
  ASSERT_EQ(sent.blocks.size(), 1u);
  const std::vector<uint8_t>& b = sent.blocks[0];
  ASSERT_EQ(b.size(), 13u);
  EXPECT_EQ(b[0], 4);
  // The marker's name number goes out low byte first: 0x02, then 0x01.
  EXPECT_EQ(b[5] | b[6] << 8, 0x0102);
  // The last two bytes are the chosen race numbers in list order: Amber's 4 before Cyan's 2,
  // although Cyan was chosen first.
  const std::vector<uint8_t> tail = {28, 2, 4, 2};
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 9, b.end()), tail);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
