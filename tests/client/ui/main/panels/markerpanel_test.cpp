// The marker panel and the marker editing on the star map, in the main window
// over a small world: placing new markers with the mouse, the panel's Save,
// Cancel and Delete with the commands they queue, the map's drags of control
// points, and the memo dialog. The map is 10 light years of 600 units; at the
// largest zoom one map unit is one pixel, so 5 pixels are 5 units.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/worldclasses.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/mapfocus.h"
#include "client/ui/main/frame/smallgame.h"
#include "client/ui/main/frame/testgame.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/panels/markerpanel.h"
#include "client/ui/main/panels/memo.h"
#include "platform/ini/inifile.h"
#include "support/commandcapture.h"
#include "support/messages.h"
#include "support/pictures.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using namespace Game;
using TestSupport::Message;

// The main window, recording the notifications it is sent.
class Main : public TFMain {
 public:
  using TFMain::TFMain;
  void OnModelNotify(TNotice notice, intptr_t value) override {
    // Recorded before the window reacts, then passed on, so the window behaves as usual while the
    // test can see whether a notice came.
    notices.push_back(notice);
    TFMain::OnModelNotify(notice, value);
  }
  std::vector<TNotice> notices;
};

// The window's world host with the session's link up.
class LinkedHost : public TMainWorldHost {
 public:
  bool IsLoggedIn() override { return true; }
};

// Answers the next modal question or dialog: OK (accept) or Cancel.
void AnswerNextModal(bool ok, bool* asked) {
  // Call this before the action that opens the question: the zero timer fires inside the modal's
  // own event loop, while the test is still blocked in the click or drag. It is good for one shot.
  QTimer::singleShot(0, [ok, asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no message box open nothing is answered and asked stays as it was, so a test that
    // expects a question sees false.
    if (box == nullptr) return;
    if (asked != nullptr) *asked = true;
    box->done(ok ? QMessageBox::Ok : QMessageBox::Cancel);
  });
}

// Fixture with the main window over the small world, a marker panel hooked into it and the scanner
// view open. Helpers put finished markers into the world, start new ones from the menu and play
// mouse drags in map coordinates. Tests then look at the marker, the panel's buttons and the
// captured commands.
class MarkerPanelTest : public TestSupport::SmallGameWindow<Main> {
 protected:
  void SetUp() override {
    lblCommonF[12] = "Sure?";
    OpenWindow(
        "[pnSumMR]\nvInitLine0=first\nvInitLine1=second\nvInitPoint=point\n"
        "vInitCaption=New\nvDropSegment=Drop\nvDropMarker=Delete\n"
        "[FMemo]\nCaption=Note\n",
        [this] {
          SetWorldHost(&host);
          panel = new TMarkerPanel(*main);
          // The panel is entered in two places: as the summary panel for marker objects and as the
          // window's own marker panel.
          main->SummaryHooks[otMarker] = panel;
          main->MarkerPanel = panel;
          Platform::TIniFile texts((root + "/TEXT/ENG/CONTROLS.TXT").c_str());
          panel->LoadTexts(texts);
        });
    // A fatal assertion in a helper returns from that helper and no further, so SetUp has to check
    // for it before using the window.
    if (HasFatalFailure()) return;
    OpenGame();
    ShowGame();
    main->bnScannerCmd->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand.
    main->bnScannerCmdClick();
    // The view around the points the tests use; where the 5-pixel grid puts (1000, 1000).
    TDeepSpace centre(1200, 1100);
    main->FocusMapObject(&centre, true);
    const QPoint q = Pixel({1000, 1000});
    TPoint snapped;
    // The snapping grid lies on screen pixels, so where it puts a map point depends on the view.
    // The shift is measured here instead of being assumed.
    ASSERT_TRUE(main->MapMouse().SnapMarkerPoint(q.x(), q.y(), false, snapped));
    // Neighbouring grid cells are 5 pixels and thus 5 units apart, so this one shift also holds
    // for other points that lie a multiple of 5 away.
    off = {snapped.x - 1000, snapped.y - 1000};
  }
  void TearDown() override {
    // The window is closed first, and the global label it may use is emptied after that.
    SmallGameWindow::TearDown();
    lblCommonF[12] = "";
  }

  // Puts a marker into the world as one that is already known, with an id of its own. A new marker
  // that was not saved has id 0 instead.
  TMarker* Put(uint8_t shape, uint8_t owner, int32_t x, int32_t y, uint32_t id) {
    auto* marker = new TMarker(shape);
    marker->Object.IdOwner = owner;
    marker->Object.IdName = id;
    marker->Position = {x, y};
    marker->LastUpdate = 3000;
    // The marker has to be in the sector that contains its position, since that is how the map
    // holds its objects.
    SectorInsertObject(db->HoldingSector(x, y), marker);
    return marker;
  }
  QPoint Pixel(const TPoint& p) const { return main->MapMouse().UniverseToScreen(p); }
  // A left-button drag on the map from one map point to another.
  void Drag(const TPoint& from, const TPoint& to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPoint a = Pixel(from), b = Pixel(to);
    // The handlers are called directly with screen pixels, in the order down, move, up. The events
    // are processed afterwards because some notices are posted, and the checks need their effect.
    main->ScannerMouseDown(Qt::LeftButton, mods, a.x(), a.y());
    main->ScannerMouseMove(Qt::LeftButton, mods, b.x(), b.y());
    main->ScannerMouseUp(Qt::LeftButton, mods, b.x(), b.y());
    QApplication::processEvents();
  }
  // Starts a new marker of the shape from the marker menu.
  TMarker* NewMarker(int shape) {
    main->miMarkerClick(shape);
    QApplication::processEvents();
    // The new marker is not returned by the menu handler; it becomes the edited marker of the
    // world.
    return Game::World().EditedMarker;
  }

  LinkedHost host;
  TMarkerPanel* panel = nullptr;
  // What the 5-pixel grid adds to a point whose coordinates are multiples of 5 apart from (1000, 1000).
  TPoint off;
  TPoint At(int32_t x, int32_t y) const { return {x + off.x, y + off.y}; }
};

TEST_F(MarkerPanelTest, ANewLineIsPlacedThenSavedAndTheButtonsFollowTheChanges) {
  TestSupport::CommandCapture sent;
  // A line takes two points, and the panel prompts for the first one until the drag supplies both.
  TMarker* marker = NewMarker(mtLine);
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(panel->pnInitMode->isHidden());
  EXPECT_EQ(panel->sInitStep->text(), "first");
  EXPECT_TRUE(main->MapMouse().MarkerDrawingActive());

  Drag({1000, 1000}, {1200, 1100});
  EXPECT_EQ(main->Selection().MarkerInitMode, 0);
  EXPECT_TRUE(panel->pnInitMode->isHidden());
  ASSERT_EQ(Game::World().EditedMarker, marker);
  // Until its placement ends a new marker belongs to no sector; having one means it is now on the
  // map.
  EXPECT_NE(marker->Sector, nullptr);
  EXPECT_EQ(marker->State & msNew, msNew);
  // Snapped to the 5-pixel cell's centre.
  EXPECT_EQ(marker->Position, At(1000, 1000));
  EXPECT_EQ(static_cast<TMarkerLine&>(*marker->Shape).EndPoint(), At(1200, 1100));
  EXPECT_TRUE(panel->bnSave->isEnabled());
  // Placing is not an edit that could be undone, so Cancel stays off until the colour changes
  // below, while Save is on at once.
  EXPECT_FALSE(panel->bnCancel->isEnabled());
  EXPECT_TRUE(panel->bnSend2Race->isHidden());

  panel->cbPenColor->setCurrentIndex(panel->cbPenColor->findData(3));
  // Colors packs two codes into a byte: the pen in the high four bits and the text in the low
  // four. findData looks the colour up by its code, not by its row.
  EXPECT_EQ((marker->Shape->Colors >> 4) & 0x0F, 3);
  EXPECT_TRUE(panel->bnSave->isEnabled());
  EXPECT_TRUE(panel->bnCancel->isEnabled());

  // The flag is set by hand so that its absence after the click proves that Save marked the
  // database as changed.
  m_Game.Server.UniverseState |= usDatabaseClean;
  panel->bnSave->click();
  ASSERT_EQ(sent.blocks.size(), 1u);
  const std::vector<uint8_t>& b = sent.blocks[0];
  ASSERT_GE(b.size(), 14u);
  // The block starts with the bytes 1 and 12, then come the id from byte 2, x from byte 6, y from
  // byte 10 and the shape from byte 14, low byte first.
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 12);
  // The id was 0 while the marker was unsaved, so it must have been given before the command was
  // built.
  EXPECT_NE(marker->Object.IdName, 0u);
  EXPECT_EQ(b[2] | b[3] << 8 | b[4] << 16 | b[5] << 24, static_cast<int>(marker->Object.IdName));
  EXPECT_EQ(b[6] | b[7] << 8, At(1000, 1000).x);
  EXPECT_EQ(b[10] | b[11] << 8, At(1000, 1000).y);
  EXPECT_EQ(b[14], mtLine);
  EXPECT_FALSE(Server().UniverseState & usDatabaseClean);
  EXPECT_FALSE(panel->bnSave->isEnabled());
  EXPECT_FALSE(panel->bnCancel->isEnabled());
  // Sent and not yet confirmed: no date in the header.
  EXPECT_TRUE(main->vCmdDateReport->isHidden());
}

TEST_F(MarkerPanelTest, AFirstSegmentShorterThanFivePixelsIsRefused) {
  TMarker* marker = NewMarker(mtLine);
  // Both ends fall on the same pixel. The first point is kept as the position, but the placement
  // goes back to step 0 and the marker does not enter the map.
  Drag({1000, 1000}, {1000, 1000});
  EXPECT_EQ(main->Selection().MarkerInitMode, 1);
  EXPECT_EQ(main->Selection().MarkerInitStep, 0);
  EXPECT_EQ(marker->Sector, nullptr);
  EXPECT_EQ(marker->Position, At(1000, 1000));
  // The first prompt comes back with the posted focus notice.
  EXPECT_EQ(panel->sInitStep->text(), "first");
  // The placement can be left without a marker.
  panel->bnInitCancel->click();
  EXPECT_EQ(Game::World().EditedMarker, nullptr);
  EXPECT_EQ(main->Selection().MarkerInitMode, 0);
  EXPECT_FALSE(main->MapMouse().MarkerDrawingActive());
}

TEST_F(MarkerPanelTest, BoxesFromCornersOrFromTheCentreAndCtrlMakesASquare) {
  // Each row gives the expected centre and half size for the same drag of 200 by 100 units. From a
  // corner this is centre (1100, 1050) and half (100, 50); from the centre the drag itself is the
  // half size.
  const struct {
    uint8_t shape;
    bool centre;
    Qt::KeyboardModifiers mods;
    TPoint centreAt, half;
  } cases[] = {
      {mtRectangle, false, Qt::NoModifier, {1100, 1050}, {100, 50}},
      {mtRectangle, false, Qt::ControlModifier, {1100, 1100}, {100, 100}},
      {mtCircle, true, Qt::NoModifier, {1000, 1000}, {200, 100}},
      {mtCircle, true, Qt::ControlModifier, {1000, 1000}, {200, 200}},
  };
  for (const auto& c : cases) {
    TMarker* marker = NewMarker(c.shape);
    ASSERT_NE(marker, nullptr);
    // A fresh circle is drawn from its centre and a fresh rectangle from its corner, before the
    // test picks the mode itself.
    EXPECT_EQ(panel->rbDrawCenter->isChecked(), c.shape == mtCircle);
    (c.centre ? panel->rbDrawCenter : panel->rbDrawCorner)->setChecked(true);
    Drag({1000, 1000}, {1200, 1100}, c.mods);
    EXPECT_EQ(marker->Position, At(c.centreAt.x, c.centreAt.y)) << int(c.shape) << " " << c.mods;
    // Both ends of the drag are shifted by the same snap, so it cancels out in the half size,
    // while the centre above needs At.
    EXPECT_EQ(static_cast<TMarkerPairShape&>(*marker->Shape).Pair, c.half) << int(c.shape) << " " << c.mods;
  }
}

TEST_F(MarkerPanelTest, FocusingAnotherMarkerDropsAnUnsavedNewOneAndUndoesUnsavedChanges) {
  TMarker* known = Put(mtPoint, 1, 3000, 3000, 7);
  TMarker* other = Put(mtPoint, 1, 3500, 3000, 8);
  main->FocusMapObject(known, false);
  ASSERT_EQ(Game::World().EditedMarker, known);
  // This change stays unsaved on purpose: starting another marker must take it back.
  panel->cbTextColor->setCurrentIndex(panel->cbTextColor->findData(9));
  EXPECT_EQ(known->Shape->Colors & 0x0F, 9);
  EXPECT_TRUE(panel->bnCancel->isEnabled());

  TMarker* fresh = NewMarker(mtPoint);
  EXPECT_EQ(known->Shape->Colors & 0x0F, 1);  // the saved colour again
  // A point needs one position, so a drag of no length places it, unlike the line that is refused
  // above.
  Drag({2000, 2000}, {2000, 2000});
  ASSERT_NE(fresh->Sector, nullptr);
  EXPECT_EQ(fresh->Object.IdName, 0u);

  main->FocusMapObject(other, false);
  EXPECT_EQ(Game::World().EditedMarker, other);
  EXPECT_EQ(fresh->Sector, nullptr);
  // The pointer is read after the marker was dropped, so dropping has to take it off the map and
  // mark it, not delete it on the spot.
  EXPECT_TRUE(fresh->IsRemoved());
}

TEST_F(MarkerPanelTest, AForeignMarkerIsReadOnlyAndOnlyDeleted) {
  TestSupport::CommandCapture sent;
  // The owner is 2, and the panel decides by the owner what may be edited.
  TMarker* foreign = Put(mtRectangle, 2, 3000, 3000, 21);
  foreign->Shape->Text = "theirs";
  main->FocusMapObject(foreign, false);
  EXPECT_TRUE(panel->eText->isReadOnly());
  EXPECT_EQ(panel->eText->text(), "theirs");
  for (QWidget* w : {static_cast<QWidget*>(panel->gbImage), static_cast<QWidget*>(panel->gbPen),
                     static_cast<QWidget*>(panel->bnSave), static_cast<QWidget*>(panel->bnEditMode)})
    EXPECT_TRUE(w->isHidden());
  // With Save and the edit button hidden, Delete takes over the horizontal place of the edit
  // button.
  EXPECT_EQ(panel->bnDelete->pos(), QPoint(panel->bnEditMode->x(), panel->bnDelete->y()));

  // Cancel leaves it; OK sends the delete and hides it until the server's answer.
  AnswerNextModal(false, nullptr);
  panel->bnDelete->click();
  EXPECT_TRUE(sent.blocks.empty());
  bool asked = false;
  AnswerNextModal(true, &asked);
  panel->bnDelete->click();
  EXPECT_TRUE(asked);
  ASSERT_EQ(sent.blocks.size(), 1u);
  const std::vector<uint8_t> expected = {1, 13};
  EXPECT_EQ(std::vector<uint8_t>(sent.blocks[0].begin(), sent.blocks[0].begin() + 2), expected);
  EXPECT_EQ(sent.blocks[0].size(), 10u);
  // The delete block is 10 bytes long and carries the id from byte 6, whereas the save block has
  // it from byte 2.
  EXPECT_EQ(sent.blocks[0][6] | sent.blocks[0][7] << 8, 21);
  // The marker is hidden, not removed, and it also stops being the edited one.
  EXPECT_TRUE(foreign->IsHidden());
  EXPECT_EQ(Game::World().EditedMarker, nullptr);
}

TEST_F(MarkerPanelTest, APointWithoutAPinShowsThePenGroup) {
  TMarker* point = Put(mtPoint, 1, 3000, 3000, 7);
  point->Shape->ImageStyle = 3;
  main->FocusMapObject(point, false);
  EXPECT_TRUE(panel->gbPen->isHidden());
  // Image style 32 is the one without a pin. Choosing it in the box must change the marker and
  // bring up the pen group in the same step.
  panel->cbImageStyle->setCurrentIndex(panel->cbImageStyle->findData(32));
  EXPECT_FALSE(panel->gbPen->isHidden());
  EXPECT_EQ(point->Shape->ImageStyle, 32);
}

TEST_F(MarkerPanelTest, DroppingAVertexOnItsNeighbourAsksFirst) {
  TMarker* line = Put(mtMultiLine, 1, 1000, 1000, 9);
  auto& shape = static_cast<TMarkerMultiLine&>(*line->Shape);
  // Points holds the vertices after the start, which is Position, so this line has three corners
  // and a PointCount of 2.
  shape.Points = {{1200, 1000}, {1400, 1000}};
  main->FocusMapObject(line, false);
  // The map lets control points be dragged in the drawing mode that this button turns on.
  panel->bnEditMode->click();
  ASSERT_TRUE(main->MapMouse().MarkerDrawingActive());

  bool asked = false;
  AnswerNextModal(false, &asked);
  Drag({1400, 1000}, {1200, 1000});
  EXPECT_TRUE(asked);
  EXPECT_EQ(shape.PointCount(), 2);
  // The refused vertex returns to its exact old place, not to the snapped point of the grid.
  EXPECT_EQ(shape.Points[1], (TPoint{1400, 1000}));

  AnswerNextModal(true, nullptr);
  Drag({1400, 1000}, {1200, 1000});
  ASSERT_EQ(shape.PointCount(), 1);
  // With a vertex gone, both the highest segment number and the selected segment have to come
  // down, or the selection would point past the end.
  EXPECT_EQ(panel->udSegment->maximum(), 1);
  EXPECT_LE(main->Selection().MarkerSegment, 1);

  // A drag elsewhere just moves the vertex, and the change enables Save.
  Drag({1200, 1000}, {1300, 1200});
  EXPECT_EQ(shape.Points[0], At(1300, 1200));
  EXPECT_TRUE(panel->bnSave->isEnabled());
}

// The question runs a loop of its own, in which the server's record of the
// edited marker may arrive: the vertex is dropped only from the line it was
// asked about, still edited and still with that vertex.
TEST_F(MarkerPanelTest, AVertexIsNotDroppedFromALineTheServerChangedWhileAsking) {
  // The two shapes that may arrive: a plain line, which has no list of vertices at all, and a
  // polyline with a count byte of 3 followed by its vertices.
  const auto lineShape = Message().U8(mtLine).U8(32).U16(0x1111).Text("").U16(0x0901).Position(100, 0).Take();
  const auto polyShape = Message()
                             .U8(mtMultiLine)
                             .U8(32)
                             .U16(0x1111)
                             .Text("")
                             .U16(0x0901)
                             .U8(3)
                             .Position(1200, 1000)
                             .Position(1400, 1000)
                             .Position(1600, 1000)
                             .Take();
  const struct {
    const char* arrives;
    std::vector<uint8_t> shape;
    uint8_t type;
    int points;
  } cases[] = {{"a line in its place", lineShape, mtLine, 0}, {"three vertices", polyShape, mtMultiLine, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arrives);
    TMarker* line = Put(mtMultiLine, 1, 1000, 1000, 9);
    static_cast<TMarkerMultiLine&>(*line->Shape).Points = {{1200, 1000}, {1400, 1000}};
    main->FocusMapObject(line, false);
    panel->bnEditMode->click();
    ASSERT_TRUE(main->MapMouse().MarkerDrawingActive());

    // The key has the owner and id of the marker put above, so the record updates that very object
    // instead of adding another.
    const std::vector<uint8_t> record =
        Message().Key(otMarker, 1, 0, 9).U8(1).Position(1000, 1000).U8(0).Bytes(c.shape).Take();
    bool arrived = false;
    // The lambda holds references to locals of this pass. That works because it runs inside Drag,
    // while the question is open, and not after the pass has ended.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      TByteReader in(record.data(), record.size());
      // The record is read before OK is given, so the answer meets a line that differs from the
      // one the question was about.
      arrived = db->CachePObj(in, {});
      box->done(QMessageBox::Ok);
    });
    Drag({1400, 1000}, {1200, 1000});
    // Without this check the test would also pass if no question had come up and nothing had
    // arrived.
    ASSERT_TRUE(arrived);
    // The shape is fetched through the marker again because the record may have replaced the shape
    // object. A reference taken before the drag could be stale.
    ASSERT_EQ(line->Shape->Type(), c.type);
    if (c.type == mtMultiLine) {
      // OK was given, yet all three vertices of the new line are still there.
      EXPECT_EQ(static_cast<TMarkerMultiLine&>(*line->Shape).PointCount(), c.points);
    }
    main->FocusMapObject(nullptr, false);
    // The next pass puts a marker with the same id, so this one leaves the world first, after the
    // focus has been taken off it.
    RemoveObjectFromWorld(line);
  }
}

TEST_F(MarkerPanelTest, ShiftClickAddsPolylinePointsButNotCloseOnesNorPast255) {
  TMarker* line = Put(mtMultiLine, 1, 1000, 1000, 9);
  auto& shape = static_cast<TMarkerMultiLine&>(*line->Shape);
  shape.Points = {{1200, 1000}};
  main->FocusMapObject(line, false);
  panel->bnEditMode->click();
  EXPECT_EQ(main->Selection().MarkerSegment, 1);
  const auto shiftClick = [&](const TPoint& p) {
    const QPoint q = Pixel(p);
    main->ScannerMouseDown(Qt::LeftButton, Qt::ShiftModifier, q.x(), q.y());
    main->ScannerMouseUp(Qt::LeftButton, Qt::ShiftModifier, q.x(), q.y());
  };
  shiftClick({1201, 1001});  // within 5 pixels of the selected point
  // The click is one unit from the selected vertex at (1200, 1000), so it counts as the same point
  // and adds nothing.
  EXPECT_EQ(shape.PointCount(), 1);
  shiftClick({1300, 1100});
  ASSERT_EQ(shape.PointCount(), 2);
  EXPECT_EQ(shape.Points[1], At(1300, 1100));
  // The selection moves on to the added point, so the next shift click is measured from there.
  EXPECT_EQ(main->Selection().MarkerSegment, 2);

  // The record of a polyline stores its vertex count in one byte, so 255 is the most it can hold.
  // The click is 500 units away from the vertices, so nearness cannot be the reason for the
  // refusal.
  shape.Points.assign(255, TPoint{1500, 1500});
  main->Selection().MarkerSegment = 255;
  shiftClick({2000, 2000});
  EXPECT_EQ(shape.PointCount(), 255);
}

TEST_F(MarkerPanelTest, CtrlDragMovesAWholeLineUnlessItWouldLeaveTheMap) {
  TMarker* line = Put(mtLine, 1, 1000, 1000, 9);
  static_cast<TMarkerLine&>(*line->Shape).EndPoint() = {1300, 1000};
  main->FocusMapObject(line, false);
  panel->bnEditMode->click();
  Drag({1300, 1000}, {1400, 1100}, Qt::ControlModifier);
  // The end goes from (1300, 1000) to the snapped (1400, 1100), and the start moves by the same
  // difference, which already contains the snap.
  EXPECT_EQ(line->Position, At(1100, 1100));
  EXPECT_EQ(static_cast<TMarkerLine&>(*line->Shape).EndPoint(), At(1400, 1100));
  // The start would go off the map: refused.
  Drag(At(1400, 1100), {100, 100}, Qt::ControlModifier);
  // The end would still be on the map, but the shift of -1300 would take the start from about 1100
  // to below zero, so the whole move is dropped.
  EXPECT_EQ(line->Position, At(1100, 1100));
}

TEST_F(MarkerPanelTest, TheMemoIsSavedOnlyWhenChangedAndMarksTheDatabase) {
  TMarker* marker = Put(mtPoint, 1, 3000, 3000, 7);
  main->FocusMapObject(marker, false);
  main->MemoDialog = ShowMemoDialog;
  struct {
    const char* typed;
    // The steps build on each other: an empty text over an empty memo, a new text, the same text
    // again, and the text erased.
    bool changed;
  } steps[] = {{"", false}, {"Rich\nore", true}, {"Rich\nore", false}, {"", true}};
  for (const auto& step : steps) {
    // Flag and notices are reset in each pass, so a change seen below comes from this step and not
    // from an earlier one.
    m_Game.Server.UniverseState |= usDatabaseClean;
    main->notices.clear();
    QTimer::singleShot(0, [&step] {
      auto* dialog = dynamic_cast<TFMemo*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->eMemo->setPlainText(step.typed);
      dialog->bnOk->click();
    });
    main->bnCmdMemo->click();
    QApplication::processEvents();
    EXPECT_EQ(!(Server().UniverseState & usDatabaseClean), step.changed) << step.typed;
    EXPECT_EQ(main->notices.empty(), !step.changed) << step.typed;
    // The memo button shows glyph 3 for a blank memo and 4 for one with text, also after a step
    // that changed nothing.
    EXPECT_EQ(main->bnCmdMemo->property("Glyph").toInt(), marker->Memo.IsBlank() ? 3 : 4);
  }
  EXPECT_STREQ(marker->Memo.c_str(), "");
  // The memo stores line ends as CR LF while the editor gives LF, so comparing the raw editor text
  // would report an unchanged memo as changed.
  EXPECT_EQ(MemoTextFromEdit("Rich\nore"), "Rich\r\nore");
  EXPECT_EQ(main->Selection().MemoObject, nullptr);
}

TEST_F(MarkerPanelTest, TheMemoTakesNoMoreThan250TypedCharacters) {
  TMarker* marker = Put(mtPoint, 1, 3000, 3000, 7);
  marker->Memo = std::string(300, 'a').c_str();
  TFMemo dialog(main.get(), marker);
  EXPECT_EQ(dialog.eMemo->toPlainText().size(), 300);  // a stored longer memo is shown whole
  dialog.eMemo->setPlainText(QString(10, 'b'));
  dialog.eMemo->insertPlainText(QString(260, 'c'));
  // 10 + 260 = 270 characters would pass the limit of 250, so the whole insertion is refused; it
  // is not cut down to the 240 that would fit.
  EXPECT_EQ(dialog.eMemo->toPlainText().size(), 10);
}

// The memo is made after the main window's layout; its heading still shows
// the object's name as it is.
TEST_F(MarkerPanelTest, TheMemoNamesItsObjectAsItIs) {
  TFleet fleet;
  fleet.Object.IdOwner = 1;
  // The name has an ampersand and tags on purpose. A label that guesses its format could show them
  // as rich text instead of as characters.
  fleet.FleetName = "R&D <b>Eye</b><img src=x>";
  lblObjectTypeF[otFleet] = "Fleet";
  TFMemo dialog(main.get(), &fleet);
  // The heading is put together in the constructor, so the global label can be emptied right away.
  lblObjectTypeF[otFleet] = "";
  EXPECT_EQ(dialog.sName->textFormat(), Qt::PlainText);
  EXPECT_EQ(dialog.sName->text().toStdString(), "Fleet: R&D <b>Eye</b><img src=x>");
}

// The rows and pictures come from free functions, so these tests need a running Qt application but
// no main window or world.
class MarkerItems : public TestSupport::QtAppTest {};

TEST_F(MarkerItems, RowsByShapeAndPicturesOfCodes) {
  const struct {
    // A point has no rows with pin 3 and gets just the pen with style 32. The segment row belongs
    // to the polyline, and the brush to the closed shapes.
    uint8_t shape, image;
    bool pen, penStyle, arrow, segment, brush;
  } rows[] = {{mtPoint, 3, false, false, false, false, false},  {mtPoint, 32, true, false, false, false, false},
              {mtLine, 0, true, true, true, false, false},      {mtMultiLine, 0, true, true, true, true, false},
              {mtRectangle, 0, true, true, false, false, true}, {mtCircle, 0, true, true, false, false, true}};
  for (const auto& r : rows) {
    const TMarkerRows got = MarkerRowsFor(r.shape, r.image);
    EXPECT_EQ(got.pen, r.pen) << int(r.shape);
    EXPECT_EQ(got.penStyle, r.penStyle) << int(r.shape);
    EXPECT_EQ(got.arrow, r.arrow) << int(r.shape);
    EXPECT_EQ(got.segment, r.segment) << int(r.shape);
    EXPECT_EQ(got.brush, r.brush) << int(r.shape);
  }
  // A colour swatch fills the item but a one-pixel black edge; a code outside the table draws code 1 (yellow).
  const QImage red = MarkerItemPicture(TMarkerItemKind::Colour, 3, 0, QSize(20, 14), nullptr, "None");
  EXPECT_EQ(red.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(red.pixel(10, 7), qRgb(255, 0, 0));
  const QImage outside = MarkerItemPicture(TMarkerItemKind::Colour, 15, 0, QSize(20, 14), nullptr, "None");
  EXPECT_EQ(outside.pixel(10, 7), qRgb(255, 255, 0));
  // For a style picture the number after the kind is the style and the next one the colour: brush
  // 1 in colour 4 is blue, pen 1 in colour 2 green.
  const QImage solid = MarkerItemPicture(TMarkerItemKind::BrushStyle, 1, 4, QSize(20, 14), nullptr, "None");
  EXPECT_EQ(solid.pixel(10, 7), qRgb(0, 0, 255));
  const QImage line = MarkerItemPicture(TMarkerItemKind::PenStyle, 1, 2, QSize(20, 14), nullptr, "None");
  // The pen sample is a line through the middle of the 14 rows, so row 6 has its colour and row 2
  // the black background.
  EXPECT_EQ(line.pixel(10, 6), qRgb(0, 255, 0));
  EXPECT_EQ(line.pixel(10, 2), qRgb(0, 0, 0));
}

}  // namespace
