// The star map's tool dialogs without the main window: where a tool dialog
// hangs beside its button and that it stays there, the scanner range's
// percentage, what each filter dialog writes on OK and what the tool bar makes
// of it after OK and after Escape, the map refresh kinds and the bytes of the
// request, and the find dialog's search text, kind and race.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/playercommands.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/base/object.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/tools/dialogs/mrefresh.h"
#include "client/ui/main/tools/dialogs/ofind.h"
#include "client/ui/main/tools/dialogs/scanrng.h"
#include "client/ui/main/tools/filters/stpenemyfleets.h"
#include "client/ui/main/tools/filters/stpfamove.h"
#include "client/ui/main/tools/filters/stpfmarker.h"
#include "client/ui/main/tools/filters/stpfrace.h"
#include "client/ui/main/tools/filters/stpfsmove.h"
#include "client/ui/main/tools/filters/stpmfield.h"
#include "client/ui/main/tools/filters/stppath.h"
#include "client/ui/main/tools/filters/stpselffleets.h"
#include "support/commandcapture.h"
#include "support/freshgame.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

// The tool dialogs are worked without a user: a test sets controls directly or hands a Run
// function a callback that does so and returns 1 for OK or 2 for Escape. The Run function fills
// the dialog from the global settings, calls the callback, then keeps or restores the settings and
// derives the tool button and the DrawFlags bits from them. Because those settings are shared by
// the whole process, the fixture puts the defaults back before and after each test. The refresh
// and find dialogs are called directly, and outgoing commands are caught by a CommandCapture.
class ToolDialogs : public TestSupport::QtAppTest {
 protected:
  void SetUp() override { SetDefaultInterfaceSettings(); }
  void TearDown() override { SetDefaultInterfaceSettings(); }

  TestSupport::TFreshGame m_Game;
};

// Gives null for an unknown name, and callers use the result unchecked, so the names in the tables
// below must match the object names in the dialogs.
QRadioButton* Radio(QWidget* dialog, const char* name) { return dialog->findChild<QRadioButton*>(name); }
QCheckBox* Check(QWidget* dialog, const char* name) { return dialog->findChild<QCheckBox*>(name); }

// A main window with a tool bar at its right edge and one button on it.
struct TToolBar {
  // Must be declared before bar and button, whose initialisers use it as parent. It also owns
  // them, so destroying the window deletes both.
  QWidget main;
  QWidget* bar = new QWidget(&main);
  QToolButton* button = new QToolButton(bar);
  TToolBar(int buttonTop) {
    // The bar fills the right 40 of the 800 pixels, so a dialog beside it has to end at x 760 of
    // the window. The button's height of 24 enters the placement sums below.
    main.setGeometry(100, 50, 800, 600);
    bar->setGeometry(760, 0, 40, 600);
    button->setGeometry(4, buttonTop, 32, 24);
    button->setCheckable(true);
    main.show();
  }
};

TEST_F(ToolDialogs, ADialogHangsBesideItsButtonMovesUpWhenItWouldPassTheWindowAndCannotBeDragged) {
  TDlgFMarker dialog;
  {
    TToolBar high(64);
    // The arguments are the client height, the button to hang from, the least top for the OK
    // button, and the OK button itself.
    dialog.ShowToolDlgAtButton(120, high.button, 0, dialog.bnOK);
    const QPoint button = high.button->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(dialog.frameGeometry().top(), button.y());
    // QRect::right() is the last pixel inside the frame, so one more is the first pixel of the
    // bar: the two touch without overlapping.
    EXPECT_EQ(dialog.frameGeometry().right() + 1, high.bar->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_EQ(dialog.bnOK->y(), 5);
    EXPECT_EQ(dialog.height(), 120);
    // A drag of the caption leaves it where it is.
    dialog.show();
    const QPoint placed = dialog.pos();
    // Moving the window from code takes the place of the drag; the dialog has to return to the
    // placed position by itself.
    dialog.move(placed + QPoint(-40, 30));
    EXPECT_EQ(dialog.pos(), placed);
    dialog.hide();
  }
  struct Case {
    int minOkTop;
    int height;  // client height after placing
    // OK is 22 high and ends 9 above the bottom, so its usual top is 120 - 22 - 9 = 89. A least
    // top of 80 changes nothing; 110 pushes OK down by 21 and the dialog grows to 141.
    int okTop;
  } cases[] = {{0, 120, 120 - 22 - 9}, {80, 120, 120 - 22 - 9}, {110, 120 + (110 - 89), 110}};
  for (const Case& c : cases) {
    // At 560 in a window 600 high, a dialog of 120 hung from the button's top would pass the lower
    // edge, so it is aligned by its bottom instead.
    TToolBar low(560);
    dialog.ShowToolDlgAtButton(120, low.button, c.minOkTop, dialog.bnOK);
    const QPoint button = low.button->mapToGlobal(QPoint(0, 0));
    // The bottom lies 5 pixels below the button's bottom before any growth;
    // growth goes downwards.
    EXPECT_EQ(dialog.frameGeometry().top(),
              button.y() + 24 + 5 - dialog.frameGeometry().height() + (dialog.height() - 120))
        << c.minOkTop;
    EXPECT_EQ(dialog.height(), c.height) << c.minOkTop;
    EXPECT_EQ(dialog.bnOK->y(), c.okTop) << c.minOkTop;
  }
}

TEST_F(ToolDialogs, TheScannerRangeIsNormalisedAndTheToolBarTakesItOnlyOnOk) {
  struct Case {
    const char* typed;
    // The percentage is held between 2 and 100, so 250 becomes 100 and 1 becomes 2. Text without a
    // number also gives 2, and a missing percent sign is added.
    const char* text;
  } cases[] = {{"250", "100%"}, {"1%", "2%"}, {"abc", "2%"}, {"50%", "50%"}, {"30", "30%"}, {"", "2%"}};
  TDlgScanner dialog;
  for (const Case& c : cases) {
    dialog.cbScannerRange->setEditText(c.typed);
    dialog.bnOKClick();
    EXPECT_EQ(dialog.cbScannerRange->currentText().toStdString(), c.text) << c.typed;
  }

  TBackBuffer view;
  QToolButton button;
  button.setCheckable(true);
  DrawFlags = dfNormal;
  ScanRange = 100;
  // The callback sees the dialog already filled from the settings, hence the 100% and the clear
  // box, and its return value of 1 counts as OK.
  RunScannerDialog(&dialog, &button, [](TDlgScanner& d) {
    EXPECT_EQ(d.cbScannerRange->currentText().toStdString(), "100%");
    EXPECT_FALSE(d.chIsShow->isChecked());
    d.chIsShow->setChecked(true);
    d.chFilled->setChecked(true);
    d.cbScannerRange->setEditText("30");
    d.bnOKClick();
    return 1;
  });
  EXPECT_EQ(ScanRange, 30);
  EXPECT_TRUE(button.isChecked());
  EXPECT_EQ(DrawFlags & (dfScanRanges | dfFilledRanges), dfScanRanges | dfFilledRanges);
  // Escape changes nothing.
  RunScannerDialog(&dialog, &button, [](TDlgScanner& d) {
    d.chIsShow->setChecked(false);
    d.chFilled->setChecked(false);
    // A valid 70% together with changed boxes, so that a value slipping through after Escape would
    // show in the checks below.
    d.cbScannerRange->setEditText("70%");
    return 2;
  });
  EXPECT_EQ(ScanRange, 30);
  EXPECT_TRUE(button.isChecked());
  EXPECT_EQ(DrawFlags & (dfScanRanges | dfFilledRanges), dfScanRanges | dfFilledRanges);
  // OK with the overlay off keeps the percentage and takes the filling.
  RunScannerDialog(&dialog, &button, [](TDlgScanner& d) {
    d.chIsShow->setChecked(false);
    d.chFilled->setChecked(false);
    d.cbScannerRange->setEditText("70%");
    return 1;
  });
  // The 70% is dropped because the overlay is off, while the filled bit still follows its box.
  EXPECT_EQ(ScanRange, 30);
  EXPECT_FALSE(button.isChecked());
  EXPECT_EQ(DrawFlags & (dfScanRanges | dfFilledRanges), 0u);
}

// The radio button to press (null: none) and the boxes to tick before OK.
struct TChoice {
  const char* radio;
  std::vector<const char*> ticked;
};
// Choose receives nothing but the dialog, so the wanted result and choice reach it through these
// globals. They must be set before each run.
int g_Result = 1;
TChoice g_Choice;
// The radio button is clicked first, then every box is cleared, so that boxes loaded from the
// settings of an earlier case cannot add bits. With a result other than 1 the OK handler is not
// called, as on Escape.
int Choose(TFilterDlg& d) {
  if (g_Choice.radio != nullptr) Radio(&d, g_Choice.radio)->click();
  for (QCheckBox* box : d.Checks) box->setChecked(false);
  for (const char* name : g_Choice.ticked) Check(&d, name)->setChecked(true);
  if (g_Result == 1) d.bnOKClick();
  return g_Result;
}

TEST_F(ToolDialogs, EachFilterWritesItsModeAndBitsOnOkAndTheButtonFollowsTheSettings) {
  TBackBuffer view;
  TDlgPath path;
  TDlgMField field;
  TDlgFMarker marker;
  TDlgFSMove ownMove;
  TDlgSelfFleets ownFleets;
  TDlgFAMove alienMove;
  TDlgEnemyFleets alienFleets;
  TDlgFRace races;
  struct Case {
    TFilterDlg* dialog;
    TChoice choice;
    // "Disable" is stored as 0 by the move filters but as fiAll by the race filter.
    int32_t mode;
    // The fleet class boxes start at bit 0x20 and move up one bit each: chClass3 is 0x100, and all
    // nine make 0x3FE0. The race boxes start at bit 0, so five make 0x1F, and chPlanetFilter adds
    // 0x8000.
    uint32_t filter;
    // For most dialogs the button is down when something is filtered out, so all boxes ticked
    // leaves it up. The path dialog is the reverse: down means that some paths are drawn, and a
    // filter with no box ticked leaves it up.
    bool down;
  } cases[] = {
      {&path, {"rbShowAll", {}}, fiAll, 0, true},
      {&path, {"rbHideAll", {}}, fiNone, 0, false},
      {&path, {"rbFilter", {"chMPLink", "chWHVectors"}}, fiChosen, 0x82, true},
      {&path, {"rbFilter", {}}, fiChosen, 0, false},
      {&field, {"rbShowAll", {}}, fiAll, 0, false},
      {&field, {"rbHideAll", {}}, fiNone, 0, true},
      // One box stands for two owner classes.
      {&field, {"rbFilter", {"chEnemy"}}, fiChosen, 0x0C, true},
      {&field, {"rbFilter", {"chSelf", "chFriend", "chEnemy"}}, fiChosen, 0x0F, false},
      {&marker, {"rbShowAll", {}}, fiAll, 0, false},
      {&marker, {"rbShowAlien", {}}, fiOthersOnly, 0, true},
      {&ownMove, {"rbDisableFilter", {"chWarp1"}}, 0, 0x08, false},
      {&ownMove, {"rbStopFilter", {}}, fiIdle, 0, false},
      {&ownMove, {"rbStopFilter", {"chNoTask"}}, fiIdle, 0x01, true},
      {&ownMove, {"rbMoveFilter", {"chWarp1"}}, fiMoving, 0x08, true},
      {&ownFleets,
       {"rbCFilter",
        {"chClass0", "chClass1", "chClass2", "chClass3", "chClass4", "chClass5", "chClass6", "chClass7", "chClass8"}},
       fiChosen,
       0x3FE0,
       false},
      {&ownFleets, {"rbCFilter", {"chClass3"}}, fiChosen, 0x100, true},
      {&ownFleets, {"rbHideAll", {}}, fiNone, 0, true},
      {&alienMove, {"rbMoveFilter", {}}, fiMoving, 0, true},
      {&alienMove, {"rbDisableFilter", {}}, 0, 0, false},
      {&alienFleets, {"rbFilter", {"chClass8"}}, fiChosen, 0x2000, true},
      {&alienFleets, {"rbShowAll", {}}, fiAll, 0, false},
      {&races,
       {"rbRelFilter", {"chClass0", "chClass1", "chClass2", "chClass3", "chClass4"}},
       fiByRelation,
       0x1F,
       false},
      {&races, {"rbRelFilter", {"chClass4", "chPlanetFilter"}}, fiByRelation, 0x8010, true},
      {&races, {"rbDisableFilter", {}}, fiAll, 0, false},
  };
  QToolButton button;
  button.setCheckable(true);
  for (const Case& c : cases) {
    // Adding the radio name needs a non-null pointer, so each case in this table must name a
    // button.
    const std::string what = c.dialog->objectName().toStdString() + " " + c.choice.radio;
    g_Choice = c.choice;
    g_Result = 1;
    RunFilterDialog(*c.dialog, &button, Choose);
    // Mode points at the setting the dialog edits, so this reads what OK really stored.
    EXPECT_EQ(*c.dialog->Mode, c.mode) << what;
    // A dialog without boxes has no filter value to compare.
    if (!c.dialog->Checks.empty()) {
      EXPECT_EQ(c.dialog->FilterValue(), c.filter) << what;
    }
    EXPECT_EQ(button.isChecked(), c.down) << what;
    EXPECT_EQ((DrawFlags & c.dialog->DrawBit) != 0, c.down) << what;
  }
}

TEST_F(ToolDialogs, EscapeRestoresTheFilterButStillDerivesTheButtonAndTheFilledBoxFollows) {
  TBackBuffer view;
  TDlgMField field;
  QToolButton button;
  button.setCheckable(true);
  button.setChecked(true);  // the framework's toggle before the handler runs
  // The bit is set although fiAll filters nothing. The run has to settle this mismatch from the
  // mode, not from the old bit.
  DrawFlags = dfNormal | dfMineFieldFilter;
  MineFieldFilterMode = fiAll;
  g_Choice = {"rbHideAll", {"chSelf"}};
  g_Result = 2;
  RunFilterDialog(field, &button, [](TFilterDlg& d) {
    // The box starts clear because dfPatternedMineFields is not in DrawFlags. Ticking it takes
    // effect even though the dialog then ends with Escape, unlike the mode and the classes.
    EXPECT_FALSE(d.FilledBox->isChecked());
    d.FilledBox->setChecked(true);
    return Choose(d);
  });
  EXPECT_EQ(MineFieldFilterMode, fiAll);
  // The value the fixture's defaults gave; ticking only chSelf before Escape has left no trace.
  EXPECT_EQ(MineFieldFilterClasses, 0xFF);
  // A button that was down with settings that restrict nothing comes back up.
  EXPECT_FALSE(button.isChecked());
  EXPECT_EQ(DrawFlags & dfMineFieldFilter, 0u);
  EXPECT_NE(DrawFlags & dfPatternedMineFields, 0u);
}

TEST_F(ToolDialogs, AModeNoButtonStandsForChecksNoneAndOkWithoutChoosingKeepsIt) {
  TBackBuffer view;
  TDlgSelfFleets ownFleets;
  TDlgFSMove ownMove;
  QToolButton button;
  button.setCheckable(true);
  // No radio button stands for 7, so the dialog must open with none checked instead of falling
  // back to one.
  OwnFleetFilterMode = 7;
  // The null radio leaves the mode alone, but OK still reads the boxes: chClass0 alone stores
  // 0x20.
  g_Choice = {nullptr, {"chClass0"}};
  g_Result = 1;
  RunFilterDialog(ownFleets, &button, [](TFilterDlg& d) {
    for (QRadioButton* rb : d.Radios) EXPECT_FALSE(rb->isChecked()) << rb->objectName().toStdString();
    return Choose(d);
  });
  EXPECT_EQ(OwnFleetFilterMode, 7);
  EXPECT_EQ(OwnFleetFilterClasses, 0x20);
  EXPECT_TRUE(button.isChecked());
  // The move filters take any other mode as the idle filter.
  OwnMoveFilterMode = 9;
  // 0x02 is the bit of chBlockTime. It survives OK, while the unknown mode 9 is replaced by fiIdle
  // because rbStopFilter was checked on opening.
  OwnMoveFilterOptions = 0x02;
  RunFilterDialog(ownMove, &button, [](TFilterDlg& d) {
    EXPECT_TRUE(Radio(&d, "rbStopFilter")->isChecked());
    EXPECT_TRUE(Check(&d, "chBlockTime")->isChecked());
    EXPECT_FALSE(Check(&d, "chNoTask")->isChecked());
    d.bnOKClick();
    return 1;
  });
  EXPECT_EQ(OwnMoveFilterMode, fiIdle);
  EXPECT_EQ(OwnMoveFilterOptions, 0x02);
}

TEST_F(ToolDialogs, TheFilterPartShowsOnlyForItsModeAndTheDialogIsCutToIt) {
  TDlgPath path;
  TToolBar bar(116);
  // Set by hand, because FormShow is called here without RunFilterDialog.
  path.Button = bar.button;
  PathFilterMode = fiAll;
  path.FormShow();
  const int cut = path.height();
  // Without the filter part the dialog ends exactly where the bevel begins.
  EXPECT_EQ(cut, path.Bevel1->y());
  Radio(&path, "rbFilter")->click();
  EXPECT_GT(path.height(), cut + 150);
  EXPECT_EQ(path.height(), path.findChild<QWidget*>("pnFilter")->geometry().bottom() + 1);
  // isVisibleTo asks whether the box would show if the dialog did, so the check does not depend on
  // the dialog being on screen.
  EXPECT_TRUE(Check(&path, "chWHVectors")->isVisibleTo(&path));
  Radio(&path, "rbHideAll")->click();
  EXPECT_EQ(path.height(), cut);
  // The marker filter has no part below: it ends under its last radio button.
  TDlgFMarker marker;
  marker.Button = bar.button;
  marker.FormShow();
  EXPECT_EQ(marker.height(), Radio(&marker, "rbShowAlien")->geometry().bottom() + 1 + 5);
}

TEST_F(ToolDialogs, RefreshKindsChangeAtOnceAndTheRequestIsNineteenBytes) {
  TFMRefresh dialog;
  MapRefreshFlags = 0xFF;
  dialog.FormShow();
  // Each click clears its bit at once, without OK. The six boxes cover the low bits, so 0xFF
  // becomes 0xC0 and the upper two are left untouched; chVRect then brings back 0x20.
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
    EXPECT_TRUE(box->isChecked());
    box->click();
  }
  EXPECT_EQ(MapRefreshFlags, 0xC0);
  dialog.chVRect->click();
  EXPECT_EQ(MapRefreshFlags, 0xE0);
  // Offline nothing goes out.
  TestSupport::CommandCapture capture;
  MapRefreshFlags = 0xFF;
  EXPECT_FALSE(SendMapRefreshRequest());
  EXPECT_TRUE(capture.blocks.empty());
  SendMapRefresh(0xC3, -5, 7, 0x01020304, 300);
  ASSERT_EQ(capture.blocks.size(), 1u);
  // The second byte, 17, equals the number of bytes after it. The flags follow as one byte, then
  // four 32-bit values, low byte first: -5 is FB FF FF FF and 300, or 0x012C, is 2C 01 00 00.
  const std::vector<uint8_t> expected = {1, 17, 0xC3, 0xFB, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 4, 3, 2, 1, 0x2C, 1, 0, 0};
  EXPECT_EQ(capture.blocks[0], expected);
}

TEST_F(ToolDialogs, FindTrimsAndUpperCasesTheTextAndTakesTheRaceByKind) {
  for (int i = 0; i < lblObjectTypeCount; ++i) lblObjectTypeF[i] = ("kind " + std::to_string(i)).c_str();
  TFFind find;
  ASSERT_EQ(find.cbObject->count(), 8);
  // The type expected for each row of the list; changing the order of the rows means changing this
  // table too.
  const uint8_t order[] = {otFleet, otPlanet, otMineField, otMineralPacket, otWormhole, otDebris, otMarker, otBattle};
  for (int i = 0; i < 8; ++i) {
    find.cbObject->setCurrentIndex(i);
    EXPECT_EQ(find.SearchKind(), order[i]);
    // Planets, wormholes and battles are searched without a race, so the race list is hidden for
    // them.
    const bool raceless = order[i] == otPlanet || order[i] == otWormhole || order[i] == otBattle;
    EXPECT_EQ(find.cbRace->isVisibleTo(&find), !raceless) << i;
  }
  find.eName->setText("  vega #12 ");
  EXPECT_EQ(find.SearchText(), "VEGA #12");
  find.eName->setText("   ");
  EXPECT_EQ(find.SearchText(), "");
  // No race listed: the own player's; a battle has none; 255 and above count as 0.
  m_Game.PlayerState.SelfNumber = 3;
  find.cbObject->setCurrentIndex(0);
  EXPECT_EQ(find.SearchRace(), 3);
  find.cbRace->addItem("Others", 255);
  find.cbRace->addItem("Them", 5);
  find.cbRace->setCurrentIndex(0);
  EXPECT_EQ(find.SearchRace(), 0);
  find.cbRace->setCurrentIndex(1);
  EXPECT_EQ(find.SearchRace(), 5);
  // "Them" is still selected in the hidden race list; the battle kind must win over it and give 0.
  find.cbObject->setCurrentIndex(7);
  EXPECT_EQ(find.SearchRace(), 0);
  // Before a game is loaded a search does nothing and shows nothing.
  find.eName->setText("x");
  find.bnFindClick();
  // Neither a hit nor a "not found" message may result, so both the counter and the pointer keep
  // their starting values.
  EXPECT_EQ(find.NotFoundShown, 0);
  EXPECT_EQ(find.Found, nullptr);
}

}  // namespace
