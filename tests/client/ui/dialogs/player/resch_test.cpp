// The research window's logic and the window on a research record: the
// resources still needed, the estimate, the bounds of the player's choices,
// what Send queues and what a refresh keeps.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/ui/dialogs/player/resch.h"
#include "client/ui/dialogs/player/reschdata.h"
#include "support/commandcapture.h"
#include "support/freshgame.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

// Two records are in play: model, which the game state points at, and the copy that editor takes
// in Load. The cases change one side and look at the other, so a value set through Copy() must not
// be expected in model until it has been sent.
class ResearchEditor : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    m_Game.PlayerState.Research = &model;
    model.Init();
    editor.Load(model);
  }
  TestSupport::TFreshGame m_Game;
  TResearch model;
  TResearchEditor editor;
};

// Building a second editor with a copy of its own must not repoint the game state, which still has
// to lead to the fixture's model.
TEST_F(ResearchEditor, TheCopyLeavesTheGameRecordAlone) {
  TResearchEditor another;
  EXPECT_EQ(PlayerState().Research, &model);
}

TEST_F(ResearchEditor, NeededResources) {
  TResearchField& f = editor.Copy().Fields[2];
  f.Level = 3;  // cost 160
  f.OtherLevels = 20;
  f.Rate = 1.5f;
  f.Points = 10.5;
  // floor(floor((160 + 3 x 20) x 1.5) - 10.5) = floor(330 - 10.5)
  EXPECT_EQ(editor.Needed(2), 319);
  EXPECT_EQ(editor.Needed(9), 0);
}

// The estimate divides the points still needed by a rate per tick. In the second case 30 of 100
// resources over a year of 100 ticks make 0.3 a tick, and 50 / 0.3 = 166.7 is given as 167.
// Without spending there is no rate, and without a year length no time scale, so Known is false
// and Ticks stays 0.
TEST_F(ResearchEditor, Estimate) {
  TResearch& r = editor.Copy();
  r.CurrentField = 0;  // level 1, nothing gathered: 50 needed
  struct Case {
    const char* what;
    uint32_t lastSpent, lastTotal, spent, total, now, year;
    bool known;
    uint32_t ticks;
  } cases[] = {
      // Half a year gone: 10 extrapolates to 20, below 35, so 35 and 5.25;
      // rate = (20 / 15) x 20 % x 35 / 100.
      {"extrapolated below 35", 0, 0, 2, 10, 50, 100, true, 536},
      {"last year's share", 30, 100, 0, 0, 50, 100, true, 167},
      {"nothing spent", 0, 100, 0, 0, 50, 100, false, 0},
      {"no calendar", 30, 100, 0, 0, 50, 0, false, 0},
  };
  for (const Case& c : cases) {
    r.LastYearSpending = c.lastSpent;
    r.LastYearResources = c.lastTotal;
    r.YearSpending = c.spent;
    r.YearResources = c.total;
    const TResearchEstimate e = editor.Estimate(c.now, c.year);
    EXPECT_EQ(e.Known, c.known) << c.what;
    EXPECT_EQ(e.Ticks, c.ticks) << c.what;
  }
  // The percentage is the share of the second number, 30 / 120 = 25 %. With a total of 0 there is
  // no share to work out, so the bare figure is left.
  EXPECT_EQ(TResearchEditor::YearText(30, 120), "30 (25%)");
  EXPECT_EQ(TResearchEditor::YearText(30, 0), "30");
}

// The setters return the value they kept, which is how the limits show: 0 to 100 for the budget, 1
// to 100 for the levels. Text that is no number parses as 0, which the budget accepts and the
// levels raise to 1.
TEST_F(ResearchEditor, ChoicesAreClampedAndSendFollowsTheDifference) {
  EXPECT_EQ(editor.SetBudget(150), 100);
  EXPECT_EQ(editor.SetBudget(-3), 0);
  EXPECT_EQ(editor.SetBudget(TResearchEditor::ParseNumber("abc")), 0);
  EXPECT_TRUE(editor.Changed(model));
  // Changed compares values and does not remember edits, so putting the old budget back clears it.
  editor.SetBudget(model.Budget);
  EXPECT_FALSE(editor.Changed(model));
  EXPECT_EQ(editor.SetLevelsToGo(TResearchEditor::ParseNumber("x")), 1);
  EXPECT_EQ(editor.SetLevelsToGo(500), 100);
  EXPECT_EQ(TResearchEditor::ParseNumber(" 42"), 42);
  // One trailing letter spoils the whole number, while the leading blank above does no harm.
  EXPECT_EQ(TResearchEditor::ParseNumber("12a"), 0);

  TestSupport::CommandCapture capture;
  // The 500 above left the levels at 100, so they go back to 1 before the block is captured.
  editor.SetLevelsToGo(1);
  editor.SetCurrentField(4);
  editor.SetNextField(1);
  editor.SetBudget(40);
  ASSERT_TRUE(editor.Send(model));
  ASSERT_EQ(capture.blocks.size(), 1u);
  // Three commands share one block: budget 40, current field 4, and next field 1 for field 4.
  // Their order is Send's own, as the budget was set last here but comes first.
  EXPECT_EQ(capture.blocks[0], (std::vector<uint8_t>{2, 1, 40, 2, 2, 4, 2, 3, 4, 1}));
  // After a successful Send the copy and the record agree, which is why the second Send finds
  // nothing to queue.
  EXPECT_FALSE(editor.Changed(model));
  // Nothing to send: nothing queued, and that counts as done.
  EXPECT_TRUE(editor.Send(model));
  EXPECT_EQ(capture.blocks.size(), 1u);
}

TEST_F(ResearchEditor, ARefreshKeepsTheUnsentSettings) {
  editor.SetNextField(3);
  model.YearSpending = 77;
  model.Fields[model.CurrentField].Points = 12.5;
  // Only the current field's points are taken over by a refresh. The 99 of field 1 stays out and
  // the copy keeps its 0.
  model.Fields[1].Points = 99;
  editor.Refresh(model);
  EXPECT_EQ(editor.Copy().Fields[model.CurrentField].NextField, 3);
  EXPECT_EQ(editor.Copy().YearSpending, 77u);
  EXPECT_EQ(editor.Copy().Fields[model.CurrentField].Points, 12.5);
  EXPECT_EQ(editor.Copy().Fields[1].Points, 0);
  EXPECT_TRUE(editor.Changed(model));
}

TEST_F(ResearchEditor, TheWindowShowsTheRecordAndSendsTheBudget) {
  TestSupport::CommandCapture capture;
  m_Game.Server.ServerParams.UnitsPerYear = 100;
  model.CurrentField = 2;
  // The record counts levels one higher than the window shows them, so a stored 4 appears as 3.
  model.Fields[0].Level = 4;
  TFResearch window;
  window.show();
  EXPECT_EQ(window.vFSLevel[0]->text(), "3");
  EXPECT_TRUE(window.rbFS[2]->isChecked());
  EXPECT_TRUE(window.rbFS[2]->font().bold());
  EXPECT_FALSE(window.bnSend->isEnabled());
  EXPECT_EQ(window.eResBudg->text(), "15");
  // The change handler clamps the typed value and writes it back into the field, so the player
  // sees 100 at once.
  window.eResBudg->setText("150");
  EXPECT_EQ(window.eResBudg->text(), "100");
  EXPECT_TRUE(window.bnSend->isEnabled());
  window.eResBudg->setText("15");
  EXPECT_FALSE(window.bnSend->isEnabled());
  window.rbFS[0]->click();
  EXPECT_TRUE(window.bnSend->isEnabled());
  // The caption ends in the stored 4, one above the 3 shown in the level column.
  EXPECT_TRUE(window.vCurResch->text().endsWith(" 4")) << window.vCurResch->text().toStdString();
  // A refresh keeps the player's choice.
  window.OnNotify(nkResearch, rnRefresh, 0);
  EXPECT_TRUE(window.rbFS[0]->isChecked());
  EXPECT_TRUE(window.bnSend->isEnabled());
  window.bnSend->click();
  ASSERT_EQ(capture.blocks.size(), 1u);
  // The budget is back at 15, so the current field is the only difference and the only command.
  EXPECT_EQ(capture.blocks[0], (std::vector<uint8_t>{2, 2, 0}));
  EXPECT_FALSE(window.bnSend->isEnabled());
  // Commands may not go: the change stays and so does Send.
  window.rbFS[1]->click();
  capture.Allow(false);
  window.bnSend->click();
  EXPECT_TRUE(window.bnSend->isEnabled());
  window.bnExit->click();
  EXPECT_FALSE(window.isVisible());
  // Closing drops the choice that could not be sent: the copy is back on field 0, the last one
  // sent.
  EXPECT_EQ(window.Editor.Copy().CurrentField, 0);
}

// Before the first year has ended there is nothing to show for the last one:
// its caption goes with its figure.
TEST_F(ResearchEditor, LastYearShowsOnlyWithAYearBehind) {
  TFResearch window;
  window.show();
  // isHidden asks for the label's own state, so the answer does not depend on the window being on
  // screen.
  EXPECT_TRUE(window.sPrevRes->isHidden());
  EXPECT_TRUE(window.vPrevRes->isHidden());
  // The record is read when the window is shown, hence the hide and second show around the change.
  window.hide();
  model.LastYearResources = 200;
  model.LastYearSpending = 50;
  window.show();
  EXPECT_FALSE(window.sPrevRes->isHidden());
  EXPECT_EQ(window.vPrevRes->text(), "50 (25%)");
}

}  // namespace
