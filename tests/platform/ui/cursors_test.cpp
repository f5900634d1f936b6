/*
 * Checks the cursors and icons built into the program, then the screen cursor, which is shared by
 * the whole application. TWaitCursor shows the hourglass for the length of a scope and puts back
 * the cursor it found.
 */
#include "platform/ui/cursors.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>

#include "support/qtapp.h"

namespace {

class Cursors : public TestSupport::QtAppTest {};

TEST_F(Cursors, GameCursorsComeFromTheProgramResources) {
  ASSERT_TRUE(Platform::RegisterGameCursors());
  for (int number = 4; number <= 10; ++number) {
    const QCursor cursor = Platform::CursorByNumber(number);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << number;
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << number;
  }
  // The map cursor points with its middle.
  EXPECT_EQ(Platform::CursorByNumber(7).hotSpot(), QPoint(15, 15));
  // The first number past the game's own cursors falls back to the arrow.
  EXPECT_EQ(Platform::CursorByNumber(11).shape(), Qt::ArrowCursor);
  EXPECT_EQ(Platform::CursorByNumber(Platform::crHelp).shape(), Qt::WhatsThisCursor);
  EXPECT_FALSE(Platform::IconResource("TrayMain").isNull());
  EXPECT_FALSE(Platform::IconResource("TrayInfo").isNull());
}

TEST_F(Cursors, WaitCursorsNestAndPutBackTheScreenCursor) {
  // The nesting checks below count on starting without a screen cursor.
  ASSERT_EQ(Platform::ScreenCursor(), Platform::crDefault);
  {
    Platform::TWaitCursor outer;
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
      Platform::TWaitCursor inner;
      EXPECT_EQ(Platform::ScreenCursor(), Platform::crHourGlass);
    }
    // The inner guard found an hourglass and restored it, so the override lasts until the outer
    // one ends.
    EXPECT_EQ(Platform::ScreenCursor(), Platform::crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(Platform::ScreenCursor(), Platform::crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  Platform::SetScreenCursor(Platform::crDrag);
  { Platform::TWaitCursor guard; }
  // The guard brings back the drag cursor, not the default.
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
  // Setting the default removes Qt's override altogether, which also leaves the application clean
  // for later tests.
  Platform::SetScreenCursor(Platform::crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
