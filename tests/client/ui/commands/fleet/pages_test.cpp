// The fleet information, merge and split pages on a real main window: what
// the information page shows of a fleet, the immediate splits with their
// question, the local rename, the battle-plan combo, the merge and the split
// with the bytes they queue and the states of the frame's Send and Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <memory>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/fleets/fleetfixture.h"
#include "client/ui/commands/fleet/fleetpages.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/gauges/cargogauge.h"
#include "platform/ini/inifile.h"
#include "platform/ui/formcomponent.h"
#include "support/commandcapture.h"
#include "support/pictures.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using namespace Game;
using Bytes = std::vector<uint8_t>;

class FleetPages : public FleetTest::FleetWorld {
 protected:
  static void SetUpTestSuite() {
    ConnectPlatformHooks();
    TestSupport::EnsureQtApplication();
  }

  void SetUp() override {
    FleetWorld::SetUp();
    root = folder.Path();
    std::filesystem::create_directories(root + "/TEXT/ENG");
    ASSERT_TRUE(TestSupport::WriteMainPictures(root));
    std::filesystem::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/TEXT/ENG/CONTROLS.TXT",
                               root + "/TEXT/ENG/CONTROLS.TXT");
    RootPath = root.c_str();
    LangPath = (root + "/TEXT/ENG").c_str();
    MainFormPlacement = {0, 10, 10, 1000, 760};
    lblCommonF[12] = "Are you sure?";
    lblObjectTypeF[7] = "fleet";
    TechnologyLabels[tlNone] = "None";
    m_Game.World.SelectedObject = nullptr;
    main = std::make_unique<TFMain>(nullptr, TDockedWindowFactories{}, m_Game.Mail);
    ASSERT_TRUE(main->Created());
    items = new TFleetItemsPage(*main);
    merge = new TFleetMergePage(*main);
    split = new TFleetSplitPage(*main);
    main->Pages().Install(cmdFleetItems, items);
    main->Pages().Install(cmdFleetMerge, merge);
    main->Pages().Install(cmdFleetSplit, split);
    Platform::TIniFile texts(root + "/TEXT/ENG/CONTROLS.TXT");
    for (TCommandPage* page :
         {static_cast<TCommandPage*>(items), static_cast<TCommandPage*>(merge), static_cast<TCommandPage*>(split)}) {
      page->LoadTexts(texts);
      page->Init();
    }
    items->Dialogs.Confirm = [this](const QString& title, const QString& text) {
      questions.push_back(title + "|" + text);
      return answer;
    };
    AddDesign(1, 0, {.name = "Scout", .armor = 100});
    AddDesign(1, 1, {.name = "Hauler", .cargo = 200, .rating = 33.3f, .armor = 100});
  }
  void TearDown() override {
    main.reset();
    lblCommonF[12] = "";
    lblObjectTypeF[7] = "";
    TechnologyLabels[tlNone] = "";
    FleetWorld::TearDown();
  }

  TFleet* Select(TFleet* fleet) {
    m_Game.World.SelectedObject = fleet;
    return fleet;
  }
  QWidget* Control(const char* name) { return Platform::FindFormComponent<QWidget>(main.get(), name); }
  bool Enabled(const char* name) { return Control(name)->isEnabled(); }
  static Bytes Key(const TFleet* f) {
    TByteWriter out;
    f->MakeKey().Write(out);
    return out.Take();
  }
  static Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }

  TestSupport::TempDir folder;
  std::string root;
  std::unique_ptr<TFMain> main;
  TFleetItemsPage* items = nullptr;
  TFleetMergePage* merge = nullptr;
  TFleetSplitPage* split = nullptr;
  std::vector<QString> questions;
  bool answer = true;
};

TEST_F(FleetPages, InformationPageShowsTheFleetsFigures) {
  TFleet* f = Select(PutFleet(1, 7, 5000, 5000, {{1, 4}, {0, 1}}));
  f->Groups[0].Damage = {10.0f, 30.0f};
  f->CargoAmounts[0] = 30;
  f->CargoAmounts[3] = 20;
  f->Fuel = 250;
  f->ScanRanges[0] = 300;
  items->Show();
  ASSERT_EQ(items->lbShips->count(), 2);
  EXPECT_EQ(items->lbShips->item(0)->text(), "Hauler");
  EXPECT_EQ(items->lbShips->currentRow(), 0);
  // Two damaged ships of 100 armour: 10% and 30%, their mean 20%; the line's
  // bar is ceil(40 x 100 / 400) = 10 percent of its width.
  EXPECT_EQ(items->vDamage->text(), "20.0%");
  EXPECT_EQ(items->lbShips->item(0)->data(Qt::UserRole + 2).toInt(), 10);
  EXPECT_EQ(items->vArmor->text(), "500dp");
  EXPECT_EQ(items->vPower->text(), "133dp");  // 4 x 33.3 truncated
  EXPECT_EQ(items->vSweepMine->text(), "None");
  EXPECT_EQ(items->vMnr[0]->text(), "30kT");
  EXPECT_EQ(items->gCargo->TotalCargo(), 50);
  EXPECT_EQ(items->gCargo->CargoCapacity(), 800);
  EXPECT_EQ(items->gFuel->CargoCapacity(), 500);
  EXPECT_EQ(items->gFuel->CargoAmount(), 250);
  EXPECT_TRUE(items->gFuel->ReadOnly());
  EXPECT_FALSE(items->bnMerge->isEnabled());  // alone at its point
  EXPECT_TRUE(items->bnSplitDesign->isEnabled());
  EXPECT_EQ(items->sERange->text(), "Estimated range:");
}

// A ship line's bar takes the damages as the wire sent them: past the
// group's armour it is full, a NaN among them leaves it empty.
TEST_F(FleetPages, ShipLineDamageBarsTakeAnyDamageTheWireSends) {
  TFleet* f = Select(PutFleet(1, 7, 5000, 5000, {{1, 4}, {0, 1}}));
  f->Groups[0].Damage = {1e30f, 10.0f};
  f->Groups[1].Damage = {std::nanf("")};
  items->Show();
  ASSERT_EQ(items->lbShips->count(), 2);
  EXPECT_EQ(items->lbShips->item(0)->data(Qt::UserRole + 2).toInt(), 100);
  EXPECT_EQ(items->lbShips->item(1)->data(Qt::UserRole + 2).toInt(), 0);
}

TEST_F(FleetPages, SplitButtonsFollowTheShipGroups) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint8_t, uint8_t>> groups;
    bool sample, design, all;
  };
  uint32_t id = 10;
  for (const Case& c :
       {Case{"one ship", {{0, 1}}, false, false, false}, Case{"one group of 12", {{0, 12}}, true, false, true},
        Case{"two groups", {{0, 1}, {1, 1}}, true, true, true}}) {
    ++id;
    Select(PutFleet(1, id, 100 * id, 100 * id, c.groups));
    items->Show();
    EXPECT_EQ(items->bnSplitSample->isEnabled(), c.sample) << c.what;
    EXPECT_EQ(items->bnSplitDesign->isEnabled(), c.design) << c.what;
    EXPECT_EQ(items->bnSplitAll->isEnabled(), c.all) << c.what;
  }
}

TEST_F(FleetPages, SplitAllAsksAndSendsOnlyOnOk) {
  TestSupport::CommandCapture sent;
  TFleet* f = Select(PutFleet(1, 7, 5000, 5000, {{1, 4}, {0, 1}}));
  items->Show();
  answer = false;
  items->bnSplitAll->click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Split all|Are you sure?");
  EXPECT_TRUE(sent.blocks.empty());
  EXPECT_TRUE(items->bnSplitAll->isEnabled());
  EXPECT_EQ(items->lbShips->count(), 2);
  answer = true;
  items->bnSplitAll->click();
  ASSERT_EQ(sent.blocks.size(), 1u);
  EXPECT_EQ(sent.blocks[0], Join({{4}, Key(f), {15}}));
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{items->bnMerge, items->bnSplitSample,
                                                                    items->bnSplitDesign, items->bnSplitAll})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(items->lbShips->count(), 0);
  // By design: the same question under its own caption, sub-code 16.
  items->Show();
  items->bnSplitDesign->click();
  ASSERT_EQ(sent.blocks.size(), 2u);
  EXPECT_EQ(sent.blocks[1], Join({{4}, Key(f), {16}}));
  EXPECT_EQ(questions.back(), "Split by design|Are you sure?");
  // Not logged in: no question, nothing sent.
  sent.Allow(false);
  items->Show();
  items->bnSplitAll->click();
  EXPECT_EQ(questions.size(), 3u);
  EXPECT_EQ(sent.blocks.size(), 2u);
}

// The question runs a loop of its own while the game goes on: the split goes
// to the fleet it was asked for, or to none when that fleet has left the world
// (and the selection moved on to another fleet) or is no longer selected.
TEST_F(FleetPages, SplitGoesToTheFleetAskedAboutOrNowhere) {
  TestSupport::CommandCapture sent;
  TFleet* first = Select(PutFleet(1, 7, 5000, 5000, {{1, 4}, {0, 1}}));
  TFleet* second = PutFleet(1, 8, 6000, 6000, {{1, 4}, {0, 1}});
  items->Show();
  items->Dialogs.Confirm = [&](const QString&, const QString&) {
    m_Game.World.SelectedObject = second;
    return true;
  };
  items->bnSplitAll->click();
  EXPECT_TRUE(sent.blocks.empty());
  items->Dialogs.Confirm = [&](const QString&, const QString&) {
    RemoveObjectFromWorld(second);
    m_Game.World.SelectedObject = first;
    return true;
  };
  Select(second);
  items->Show();
  items->bnSplitDesign->click();
  EXPECT_TRUE(sent.blocks.empty());
  // Still there and selected: sent to it.
  items->Dialogs.Confirm = [](const QString&, const QString&) { return true; };
  items->Show();
  items->bnSplitAll->click();
  ASSERT_EQ(sent.blocks.size(), 1u);
  EXPECT_EQ(sent.blocks[0], Join({{4}, Key(first), {15}}));
}

TEST_F(FleetPages, RenameChangesOnlyTheLocalName) {
  TestSupport::CommandCapture sent;
  TFleet* f = Select(PutFleet(1, 7, 5000, 5000, {{0, 1}}));
  f->FleetName = "Old";
  m_Game.Server.UniverseState = usDatabaseClean | usLoaded;
  std::string asked;
  items->Dialogs.Rename = [&](const std::string& kind, std::string& name) {
    asked = kind + ":" + name;
    name = "  Vanguard";
    return true;
  };
  game->Sent().clear();
  items->bnRename->click();
  EXPECT_EQ(asked, "fleet:Old");
  EXPECT_STREQ(f->FleetName.c_str(), "  Vanguard");
  EXPECT_TRUE(sent.blocks.empty());
  EXPECT_EQ(Server().UniverseState & usDatabaseClean, 0);
  EXPECT_EQ(game->Sent(), (std::vector<ModelTest::Notification>{{nkMain, mnSelection, 0}, {nkMain, mnFocus, 0}}));
  // Cancelled, or the selection gone while the dialog was open: nothing changes.
  items->Dialogs.Rename = [&](const std::string&, std::string& name) {
    name = "Other";
    m_Game.World.SelectedObject = nullptr;
    return true;
  };
  items->bnRename->click();
  EXPECT_STREQ(f->FleetName.c_str(), "  Vanguard");
}

TEST_F(FleetPages, BattlePlanComboOpensTheEditorOrDropsTheFleetsPlan) {
  TestSupport::CommandCapture sent;
  TFleet* f = Select(PutFleet(1, 7, 5000, 5000, {{1, 4}, {0, 1}}));
  std::vector<std::string> opened;
  items->Dialogs.BattlePlan = [&](const std::string& caption, const TBattlePlan& plan, TFleet* fleet) {
    opened.push_back(caption + " " + std::to_string(plan.Design) + (fleet == f ? " fleet" : " none"));
  };
  items->Show();
  EXPECT_EQ(items->cbBPlan->currentIndex(), 0);
  // The default item for a design without an own plan: nothing at all.
  items->cbBPlan->setCurrentIndex(0);
  items->cbBPlanChange();
  EXPECT_TRUE(sent.blocks.empty());
  EXPECT_TRUE(questions.empty());
  items->cbBPlan->setCurrentIndex(2);
  items->cbBPlanChange();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::string(f->GetName().c_str()) + "->Hauler 1 fleet");
  EXPECT_EQ(items->cbBPlan->currentIndex(), 0);
  // With the fleet's own plan for the design the combo shows item 1, and
  // the default item drops it after the question.
  TBattlePlan own;
  own.Design = 1;
  f->BattlePlans.push_back(own);
  items->UpdateBattlePlanCombo();
  EXPECT_EQ(items->cbBPlan->currentIndex(), 1);
  items->cbBPlan->setCurrentIndex(0);
  items->cbBPlanChange();
  ASSERT_EQ(sent.blocks.size(), 1u);
  EXPECT_EQ(sent.blocks[0], Join({{4}, Key(f), {19, 1, 1}}));
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(items->cbBPlan->currentIndex(), 1);  // until the server confirms
}

TEST_F(FleetPages, MergeListsOwnFleetsAtThePointAndSendsTheTicked) {
  TestSupport::CommandCapture sent;
  TFleet* f = Select(PutFleet(1, 7, 5000, 5000, {{0, 1}}));
  TFleet* a = PutFleet(1, 8, 5000, 5000, {{0, 2}});
  TFleet* b = PutFleet(1, 9, 5000, 5000, {{1, 1}});
  PutFleet(4, 10, 5000, 5000, {{0, 1}});  // an enemy's
  a->FleetName = "Bravo";
  b->FleetName = "Alpha";
  a->WayPoints.resize(1);
  b->WayPoints.resize(3);
  items->Show();
  EXPECT_TRUE(items->bnMerge->isEnabled());
  items->bnMerge->click();
  EXPECT_EQ(main->CurrentCommandPage, main->tsFleetMerge);
  merge->Show();
  ASSERT_EQ(merge->lbFleets->count(), 2);
  EXPECT_EQ(merge->lbFleets->item(0)->text(), "Alpha{WPT}");
  EXPECT_EQ(merge->lbFleets->item(1)->text(), "Bravo");
  EXPECT_FALSE(Enabled("bnSend_Merge"));
  merge->bnSelectClick();
  EXPECT_TRUE(Enabled("bnSend_Merge"));
  EXPECT_TRUE(Enabled("bnCancel_Merge"));
  main->bnCmdCancelClick();
  EXPECT_EQ(merge->TickedCount(), 0);
  EXPECT_FALSE(Enabled("bnSend_Merge"));
  merge->lbFleets->item(1)->setSelected(true);
  merge->lbFleetsClick();
  sent.Allow(false);
  main->bnCmdSendClick();  // not logged in: the ticks stay
  EXPECT_TRUE(sent.blocks.empty());
  EXPECT_EQ(merge->TickedCount(), 1);
  sent.Allow(true);
  merge->bnSelectClick();
  main->bnCmdSendClick();
  ASSERT_EQ(sent.blocks.size(), 1u);
  // Both in list order (alphabetical): Alpha (9), then Bravo (8).
  EXPECT_EQ(sent.blocks[0], Join({{4}, Key(f), {14, 2, 0}, Key(b), Key(a)}));
  EXPECT_EQ(merge->lbFleets->count(), 0);
  EXPECT_FALSE(Enabled("bnSend_Merge"));
}

// The merge and split pages are made after the main window's layout; their
// headings still show the fleet's name as it is, never as markup.
TEST_F(FleetPages, TheMergeAndSplitHeadingsShowTheFleetsNameAsItIs) {
  TFleet* f = Select(PutFleet(1, 7, 5000, 5000, {{0, 1}, {1, 5}}));
  PutFleet(1, 8, 5000, 5000, {{0, 2}});
  f->FleetName = "R&D <b>Eye</b><img src=x>";
  main->SetCommandMode(cmdFleetMerge);
  merge->Show();
  main->SetCommandMode(cmdFleetSplit);
  split->Show();
  for (QLabel* heading : {merge->sInfoMerge, split->sOldFleet}) {
    EXPECT_EQ(heading->textFormat(), Qt::PlainText) << heading->objectName().toStdString();
    EXPECT_TRUE(heading->text().endsWith(" R&D <b>Eye</b><img src=x>")) << heading->text().toStdString();
  }
}

TEST_F(FleetPages, SplitPageMovesShipsWithTheModifiersAndSendsTheNewFleet) {
  TestSupport::CommandCapture sent;
  TFleet* f = Select(PutFleet(1, 7, 5000, 5000, {{0, 1}, {1, 5}}));
  main->SetCommandMode(cmdFleetSplit);
  split->Show();
  ASSERT_EQ(split->lbOldFleet->count(), 2);
  EXPECT_FALSE(Enabled("bnSend_Split"));
  // One ship of a group of one: the group's line goes to the new fleet.
  split->lbOldFleet->setCurrentRow(0);
  split->bnAddClick(Qt::NoModifier);
  EXPECT_EQ(split->lbOldFleet->count(), 1);
  ASSERT_EQ(split->lbNewFleet->count(), 1);
  EXPECT_TRUE(Enabled("bnSend_Split"));
  // Ctrl on the one group left: all but one ship.
  split->lbOldFleet->setCurrentRow(0);
  split->bnAddClick(Qt::ControlModifier);
  EXPECT_EQ(split->lbOldFleet->item(0)->data(Qt::UserRole + 1).toInt(), 1);
  EXPECT_EQ(split->lbNewFleet->count(), 2);
  split->bnAddClick(Qt::ControlModifier);  // the last ship stays
  EXPECT_EQ(split->Tables.New()[1].Ships, 4);
  // Ctrl+Remove of the first entry brings the lone ship's line back.
  split->lbNewFleet->setCurrentRow(0);
  split->bnRemoveClick(Qt::ControlModifier);
  EXPECT_EQ(split->lbOldFleet->count(), 2);
  EXPECT_EQ(split->lbNewFleet->count(), 1);
  // Cancel restores the fleet as it is.
  main->bnCmdCancelClick();
  EXPECT_EQ(split->lbNewFleet->count(), 0);
  EXPECT_FALSE(Enabled("bnSend_Split"));
  split->lbOldFleet->setCurrentRow(1);
  split->bnAddClick(Qt::ShiftModifier);
  ASSERT_EQ(split->Tables.New().size(), 1u);
  sent.Allow(false);
  main->bnCmdSendClick();
  EXPECT_TRUE(sent.blocks.empty());
  EXPECT_TRUE(Enabled("bnSend_Split"));
  sent.Allow(true);
  main->bnCmdSendClick();
  ASSERT_EQ(sent.blocks.size(), 1u);
  EXPECT_EQ(sent.blocks[0], Join({{4}, Key(f), {17, 1, 1, 5}}));
  EXPECT_EQ(split->lbOldFleet->count(), 0);
  EXPECT_FALSE(Enabled("bnSend_Split"));
}

}  // namespace
