/*
 * Drives the window that manages a player's eight transport templates, over a small game and
 * without real dialogs. The window gets the player and a callback that returns the transport task
 * to import, or null if there is none. On opening it picks a slot, and the buttons then work on
 * the slot whose radio button is checked. The tests check the results in the player's slots as
 * well as in the captions, buttons and drawn summary.
 */
#include "client/ui/commands/tasks/tsktempl.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/playerfixture.h"
#include "client/model/world/fleets/waypointtask.h"
#include "platform/gdi/colors.h"
#include "support/qtapp.h"

using namespace Game;

namespace {

class TaskTemplWindow : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    for (int k = 0; k < lblMovingMineralCount; ++k) lblMovingMineralF[k] = "Kind";
    // Kinds and actions share one text each because the summary is a picture and is checked by its
    // pixels. Durations are numbered because their label is read as text.
    for (int a = 0; a < lblActionTransportTaskCount; ++a) lblActionTransportTaskF[a] = "Action";
    for (int d = 0; d < lblDurationTaskCount; ++d)
      lblDurationTaskF[d] = TString(("Duration " + std::to_string(d)).c_str());
  }
  void TearDown() override {
    for (auto& l : lblMovingMineralF) l = "";
    for (auto& l : lblActionTransportTaskF) l = "";
    for (auto& l : lblDurationTaskF) l = "";
  }

  // Pixels of the summary other than the background.
  static int Inked(const QLabel* info) {
    const QImage image = info->pixmap().toImage();
    const QRgb face = Platform::ToQRgb(Platform::clBtnFace);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) | 0xFF000000) != (face | 0xFF000000);
    return n;
  }
  static QImage Summary(const QLabel* info) { return info->pixmap().toImage(); }

  ModelTest::SmallGame game{{}};  // first: the test's game, which the window works in
  TTransportTask task;
};

}  // namespace

TEST_F(TaskTemplWindow, AllSlotsFreeOrAllUsed) {
  {
    TFTaskTempl window(nullptr, &game.Self(), [] { return nullptr; });
    EXPECT_TRUE(window.rbT[0]->isChecked());
    EXPECT_FALSE(window.bnDelete->isEnabled());
    EXPECT_FALSE(window.bnRename->isEnabled());
    EXPECT_TRUE(window.sDuration->isHidden());
    EXPECT_EQ(Inked(window.vTaskInfo), 0);
  }
  TTaskTemplate t;
  t.Duration = 3;
  t.Cargo[0] = {8, 20};
  for (int s = 0; s < 8; ++s) {
    t.SetName(("Slot " + std::to_string(s)).c_str());
    SetTaskTemplateSlot(game.Self(), s, t);
  }
  // The slots must be filled before the window is built, since it picks the slot on opening: the
  // first free one, or slot 0 when none is free.
  TFTaskTempl window(nullptr, &game.Self(), [] { return nullptr; });
  EXPECT_TRUE(window.rbT[0]->isChecked());
  EXPECT_EQ(window.rbT[7]->text(), "Slot 7");
  EXPECT_TRUE(window.bnDelete->isEnabled());
  EXPECT_TRUE(window.bnRename->isEnabled());
  EXPECT_EQ(window.sDuration->text(), "Duration 3");
  EXPECT_GT(Inked(window.vTaskInfo), 0);
  // The amount of an entry that shows one is written in navy.
  const QImage image = Summary(window.vTaskInfo);
  bool navy = false;
  for (int y = 0; y < image.height() && !navy; ++y)
    for (int x = 0; x < image.width() && !navy; ++x) navy = QColor(image.pixel(x, y)) == QColor(0, 0, 128);
  EXPECT_TRUE(navy);
}

TEST_F(TaskTemplWindow, ImportNamesAFreeSlotThenAsksForANameAndDeleteFreesIt) {
  // Even a template without a name makes slot 0 used, so the window opens on slot 1.
  SetTaskTemplateSlot(game.Self(), 0, TTaskTemplate());
  task.Duration = 5;
  task.Cargo[3] = {3, 40};
  TTransportTask* shown = &task;
  // The callback captures the pointer by reference, so setting shown to null later takes the task
  // away from the open window.
  TFTaskTempl window(nullptr, &game.Self(), [&] { return shown; });
  ASSERT_TRUE(window.rbT[1]->isChecked());  // the first free slot
  QString asked;
  bool accept = false;
  // Stands in for the name dialog: it records the proposed name, and returning false means the
  // user cancelled.
  window.AskName = [&](QWidget*, const QString&, QString& name) {
    asked = name;
    if (accept) name = "Colonists";
    return accept;
  };
  // The clean flag is set by hand so that the import can be seen to clear it, which marks the data
  // as changed.
  game.Server.UniverseState = usDatabaseClean;
  window.bnImportClick();
  // Cancelling the name doesn't undo the import: the template stays in the slot under the proposed
  // name.
  EXPECT_TRUE(asked.startsWith("<") && asked.endsWith(" #1>")) << asked.toStdString();
  EXPECT_EQ(window.rbT[1]->text(), asked);
  ASSERT_TRUE(TaskTemplateSlot(game.Self(), 1).has_value());
  EXPECT_EQ(TaskTemplateSlot(game.Self(), 1)->Cargo[3], (TTaskTemplateCargo{3, 40}));
  EXPECT_EQ(Server().UniverseState & usDatabaseClean, 0);
  EXPECT_TRUE(window.bnRename->isEnabled());

  // Into a used slot: duration and cargo replaced, the name kept; the rename accepted.
  accept = true;
  task.Duration = 7;
  window.bnImportClick();
  EXPECT_TRUE(asked.endsWith(" #1>")) << asked.toStdString();
  EXPECT_STREQ(TaskTemplateSlot(game.Self(), 1)->Name, "Colonists");
  EXPECT_EQ(TaskTemplateSlot(game.Self(), 1)->Duration, 7);
  EXPECT_EQ(window.rbT[1]->text(), "Colonists");

  // Without a transport task at the page's selected waypoint, Import does nothing.
  shown = nullptr;
  // Slot 2 is free, so anything found in it after the click would have come from this import.
  window.rbT[2]->setChecked(true);
  window.bnImportClick();
  EXPECT_FALSE(TaskTemplateSlot(game.Self(), 2).has_value());

  window.rbT[1]->setChecked(true);
  window.bnDeleteClick();
  EXPECT_FALSE(TaskTemplateSlot(game.Self(), 1).has_value());
  EXPECT_FALSE(window.bnDelete->isEnabled());
  // Deleting a free slot changes nothing but its caption and summary.
  window.bnDeleteClick();
  EXPECT_TRUE(TaskTemplateSlot(game.Self(), 0).has_value());
}
