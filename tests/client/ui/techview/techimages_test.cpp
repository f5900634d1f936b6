/*
 * Checks that the ownership mark for a missing item is drawn into its own cell of an icon and
 * changes no pixel elsewhere.
 */
#include "client/ui/techview/techimages.h"

#include <gtest/gtest.h>

#include "client/model/players/tech/racedefinition.h"
#include "support/freshgame.h"
#include "support/qtapp.h"

namespace {

using TechImagesTest = TestSupport::QtAppTest;

int ChangedPixels(const QImage& a, const QImage& b, const QRect& area) {
  int changed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) changed += a.pixel(x, y) != b.pixel(x, y);
  return changed;
}

TEST_F(TechImagesTest, MissingMarkDrawsOnlyInsideItsCell) {
  TestSupport::TFreshGame game;
  ASSERT_EQ(Game::MarkBitmap().size(), QSize(260, 130));
  // Without an own player every item is missing.
  game.PlayerState.SelfPlayer = nullptr;
  EXPECT_EQ(Game::OwnershipMarkFor(nullptr, 1, 0), Game::TOwnershipMark::Missing);
  QImage before(64, 64, QImage::Format_RGB32);
  before.fill(QColor(40, 80, 120));
  QImage after = before;
  // The cell covers columns 0 to 16 and rows 47 to 63, the bottom left corner. The three areas
  // checked below make up the whole picture, so a stray pixel anywhere is noticed.
  Game::DrawOwnershipMark(after, 0, 47, nullptr, 0, 0);
  EXPECT_GT(ChangedPixels(before, after, QRect(0, 47, 17, 17)), 20);
  EXPECT_EQ(ChangedPixels(before, after, QRect(0, 0, 64, 47)), 0);
  EXPECT_EQ(ChangedPixels(before, after, QRect(17, 47, 47, 17)), 0);
}

}  // namespace
