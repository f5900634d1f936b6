#include "client/ui/techview/designpicture.h"

#include <gtest/gtest.h>

#include <QSet>

#include "client/model/players/tech/techdescribe.h"
#include "client/ui/techview/designsummary.h"
#include "designfixture.h"
#include "platform/gdi/colors.h"
#include "support/qtapp.h"

namespace {

using namespace DesignTest;
using DesignTest::Item;
using Game::TDesignSlot;

class DesignPictureTest : public TestSupport::QtAppTest {
 protected:
  // Hull 0: three slots over five columns. Hull 1: five slots over nine
  // columns, two cargo cells and a record off the grid. Hull 2: not the own
  // player's. Orbital hull 0: two slots and an unlimited dock.
  DesignPictureTest()
      : game(m_Game,
             {ShipHull(0, {{0, 0, 1, 0x0004}, {2, 0, 2, 0x18F8}, {4, 0, 1, 0x0020}}),
              ShipHull(1,
                       {{0, 0, 1, 0x0004},
                        {2, 0, 1, 0x18F8},
                        {4, 0, 1, 0x18F8},
                        {6, 0, 1, 0x18F8},
                        {8, 0, 1, 0x0020},
                        {2, 2, 0, 0},
                        {5, 2, 0, 0},
                        {12, 0, 2, 0x18F8}},
                       120),
              ShipHull(2, {{0, 0, 1, 0x0004}}), ShipHull(3, {{2, 3, 1, 0x0004}, {4, 3, 1, 0x18F8}, {6, 3, 1, 0x0020}}),
              OrbitalHull(0, {{0, 0, 1, 0x2000}, {2, 0, 2, 0x18F8}, {4, 0, 0, 0}, {5, 0, 0, 0}}, -1),
              Item(1, 0, Fields([](auto& w) {
                     w.U8(2).U8(7).U8(8);
                     for (int k = 0; k < 10; ++k) w.I16(100);
                   })),
              Item(2, 0, Fields([](auto& w) { w.I16(25); }))},
             {{0, 0}, {0, 1}, {12, 0}, {1, 0}}) {
    saved = Game::TechnologyLabels[Game::tlUnlimit];
  }
  ~DesignPictureTest() override { Game::TechnologyLabels[Game::tlUnlimit] = saved; }

  const Game::TBaseTechnology* Hull(uint8_t category, uint8_t index) {
    return Game::PlayerState().SelfPlayer->Technologies.Item(category, index);
  }
  QImage Paint(const Game::TBaseTechnology* hull, const Game::TDesignItem* design = nullptr,
               Game::TDesignSlotMap* map = nullptr, uint8_t highlighted = Game::NoSlot, QLabel* canHold = nullptr) {
    QImage bitmap;
    Game::PaintSlotPicture(bitmap, Game::PlayerState().SelfPlayer, hull, design, map, highlighted, canHold);
    return bitmap;
  }

  static bool Transparent(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFF) == (Platform::ToQRgb(Game::SlotPictureTransparent) & 0xFFFFFF);
  }
  static QRect Changed(const QImage& a, const QImage& b) {
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    return changed;
  }

  TestSupport::TFreshGame m_Game;
  SmallGame game;
  Game::TString saved;
};

TEST_F(DesignPictureTest, SlotsAreCentredOnTheGridByTheSpanOfTheirColumns) {
  ASSERT_TRUE(game.loaded);
  struct Case {
    uint8_t hull;
    int firstColumn, row;
    std::vector<int> lefts;
  };
  // Columns 0..4 leave (10 - 5) / 2 = 2 free units on the left; 0..8 none.
  // Slots that start at column 2 and row 3 are centred the same way, not
  // pushed off the picture.
  for (const Case& c :
       {Case{0, 0, 0, {64, 128, 192}}, Case{1, 0, 0, {0, 64, 128, 192, 256}}, Case{3, 2, 3, {64, 128, 192}}}) {
    Game::PlayerState().SelfPlayer->Technologies.AddItem(*Game::PlayerState().SelfPlayer, 0, c.hull);
    Game::TDesignSlotMap map;
    map.Cells[9][9] = {3, 1, 1};  // left from an earlier paint: cleared
    Form form;
    Game::PaintDesignSummary(&form.widget, Game::PlayerState().SelfPlayer, 0, c.hull, &map, nullptr, Game::NoSlot);
    const QImage picture = form.picture->Picture();
    EXPECT_EQ(picture, Paint(Hull(0, c.hull)));
    EXPECT_EQ(picture.size(), QSize(320, 320));
    EXPECT_EQ(map.HullSlots, Game::HullSlotsOf(Hull(0, c.hull)));
    for (size_t s = 0; s < c.lefts.size(); ++s) {
      const auto& cell = map.Cells[c.firstColumn + 2 * s][c.row];
      EXPECT_EQ(cell.Slot, s) << "hull " << int(c.hull);
      EXPECT_EQ(cell.Left, c.lefts[s]);
      EXPECT_EQ(cell.Top, 128);  // one row: 4 free units above
      EXPECT_FALSE(Transparent(picture, c.lefts[s] + 32, 160));
    }
    // Nothing else holds a slot: not the cargo cells, not the record off the
    // grid, not the cell of the earlier paint.
    int cells = 0;
    for (const auto& column : map.Cells)
      for (const auto& cell : column) cells += cell.Slot != Game::NoSlot;
    EXPECT_EQ(cells, static_cast<int>(c.lefts.size()));
    EXPECT_EQ(map.Cells[9][9].Left, -1);
    EXPECT_TRUE(Transparent(picture, 10, 10));
    EXPECT_TRUE(Transparent(picture, c.lefts.back() + 32, 300));
  }
}

TEST_F(DesignPictureTest, HitTestFindsTheSlotWhoseSquareHoldsThePoint) {
  Game::TDesignSlotMap map;
  Paint(Hull(0, 0), nullptr, &map);
  struct Case {
    int x, y;
    uint8_t slot;
  };
  for (const Case& c :
       {Case{64, 128, 0}, Case{127, 191, 0}, Case{128, 128, 1}, Case{255, 191, 2}, Case{63, 150, Game::NoSlot},
        Case{100, 127, Game::NoSlot}, Case{100, 192, Game::NoSlot}, Case{256, 150, Game::NoSlot}})
    EXPECT_EQ(map.SlotAt(c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST_F(DesignPictureTest, OnlyARealHighlightedSlotGetsTheFocusFrame) {
  const QImage none = Paint(Hull(0, 0), nullptr, nullptr, Game::NoSlot);
  const QImage framed = Paint(Hull(0, 0), nullptr, nullptr, 1);
  // Slot 1's square is (128, 128)-(192, 192): the frame changes its border only.
  const QRect changed = Changed(none, framed);
  EXPECT_EQ(changed, QRect(128, 128, 64, 64));
  for (int k = 1; k < 63; ++k) EXPECT_EQ(none.pixel(128 + k, 160), framed.pixel(128 + k, 160));
  // An index that is no slot draws as 255 does.
  EXPECT_EQ(Changed(none, Paint(Hull(0, 0), nullptr, nullptr, 9)), QRect());
  EXPECT_EQ(Changed(Paint(Hull(0, 1)), Paint(Hull(0, 1), nullptr, nullptr, 6)), QRect());  // a cargo cell
}

TEST_F(DesignPictureTest, EmptySlotsNameTheirKindAndSayWhatTheyHold) {
  QLabel label;
  label.hide();
  struct Case {
    uint8_t category, hull, slot;
    const char* text;
  };
  for (const Case& c : {Case{0, 0, 0, "Requires exactly 1 one1"}, Case{0, 0, 1, "Can hold 2 many23"},
                        Case{12, 0, 0, "Can hold 1 one12"}, Case{12, 0, 1, "Can hold 2 many23"}}) {
    label.setText("old");
    Paint(Hull(c.category, c.hull), nullptr, nullptr, c.slot, &label);
    EXPECT_EQ(label.text().toStdString(), c.text);
    EXPECT_TRUE(label.isVisibleTo(&label)) << c.text;
  }
  // A ship hull's slot 0 says "Needs", every other slot "Up to": changing one
  // label changes only the squares that show it.
  const Game::TString need = Game::TechnologyLabels[Game::tlNeed], upTo = Game::TechnologyLabels[Game::tlUpTo];
  const QImage ship = Paint(Hull(0, 0)), orbital = Paint(Hull(12, 0));
  Game::TechnologyLabels[Game::tlNeed] = "Wants";
  EXPECT_TRUE(QRect(64, 128, 64, 64).contains(Changed(ship, Paint(Hull(0, 0)))));
  EXPECT_FALSE(Changed(ship, Paint(Hull(0, 0))).isEmpty());
  EXPECT_EQ(Changed(orbital, Paint(Hull(12, 0))), QRect());
  Game::TechnologyLabels[Game::tlNeed] = need;
  Game::TechnologyLabels[Game::tlUpTo] = "At most";
  const QRect changed = Changed(ship, Paint(Hull(0, 0)));
  EXPECT_FALSE(changed.intersects(QRect(64, 128, 64, 64)));
  EXPECT_TRUE(changed.intersects(QRect(128, 128, 64, 64)) && changed.intersects(QRect(192, 128, 64, 64)));
  EXPECT_TRUE(Changed(orbital, Paint(Hull(12, 0))).intersects(QRect(0, 0, 320, 320)));
  Game::TechnologyLabels[Game::tlUpTo] = upTo;
}

TEST_F(DesignPictureTest, CargoBoxIsPatternedAndLabelledWithTheFirstTextThatFits) {
  const QImage picture = Paint(Hull(0, 1));
  // Cells at (2, 2) and (5, 2): the box (64, 192)-(224, 256), framed by the pen.
  EXPECT_EQ(picture.pixel(64, 200) & 0xFFFFFF, 0u);
  EXPECT_EQ(picture.pixel(223, 200) & 0xFFFFFF, 0u);
  EXPECT_TRUE(Transparent(picture, 63, 200));
  EXPECT_TRUE(Transparent(picture, 224, 200));
  EXPECT_FALSE(Transparent(picture, 70, 197));
  // The hull's own caption fits, so the short text is not used.
  const Game::TString cargo = Game::TechnologyLabels[Game::tlSCargoCap];
  Game::TechnologyLabels[Game::tlSCargoCap] = "Other";
  EXPECT_EQ(Changed(picture, Paint(Hull(0, 1))), QRect());
  Game::TechnologyLabels[Game::tlSCargoCap] = cargo;

  // An unlimited dock: the caption with "Unlimit" while it fits, else the
  // "SDockCap" and "SUnlimit" labels.
  const Game::TString shortUnlimit = Game::TechnologyLabels[Game::tlSUnlimit];
  const QImage fits = Paint(Hull(12, 0));
  Game::TechnologyLabels[Game::tlSUnlimit] = "none";
  EXPECT_EQ(Changed(fits, Paint(Hull(12, 0))), QRect());
  Game::TechnologyLabels[Game::tlUnlimit] = "Unlimitedunlimitedunlimited";
  const QImage fallback = Paint(Hull(12, 0));
  Game::TechnologyLabels[Game::tlSUnlimit] = shortUnlimit;
  const QRect changed = Changed(fallback, Paint(Hull(12, 0)));
  EXPECT_FALSE(changed.isEmpty());
  // Dock cells (4, 0) and (5, 0) with the slots' origin (3, 4): (224, 128)-(320, 192).
  EXPECT_TRUE(QRect(224, 128, 96, 64).contains(changed));
}

TEST_F(DesignPictureTest, FilledSlotShowsIconBoltsCountAndTheMarkOfAMissingComponent) {
  auto design = Design(true, 0, {{1, 0, 1}, {2, 0, 2}, {0, 255, 0}});
  const QImage before = Paint(Hull(0, 0), design.get());
  const QImage empty = Paint(Hull(0, 0));
  // Slot 0 holds the engine's icon, not the engine slot's tile.
  EXPECT_FALSE(Changed(empty, before).intersects(QRect(192, 128, 64, 64)));
  EXPECT_FALSE(Changed(empty, before).isEmpty());
  // A bolt head in each corner of a filled square.
  const QImage* bolt = Game::PictureImage(game.catalogue.BoltPicture());
  ASSERT_NE(bolt, nullptr);
  for (const QPoint& at : {QPoint(64 + 3, 128 + 3), QPoint(128 - 7, 128 + 3), QPoint(64 + 3, 192 - 7),
                           QPoint(128 - 7, 192 - 7), QPoint(128 + 3, 128 + 3)})
    EXPECT_EQ(before.pixel(at + QPoint(1, 1)) & 0xFFFFFF, bolt->pixel(1, 1) & 0xFFFFFF) << at.x() << "," << at.y();
  // The shield in slot 1 is missing from the own player's list, also on the
  // own player's design: once the player has it, only the mark's cell changes.
  Game::PlayerState().SelfPlayer->Technologies.AddItem(*Game::PlayerState().SelfPlayer, 2, 0);
  const QRect changed = Changed(before, Paint(Hull(0, 0), design.get()));
  EXPECT_FALSE(changed.isEmpty());
  EXPECT_TRUE(QRect(128 + 4, 128 + 4, 17, 17).contains(changed));
}

TEST_F(DesignPictureTest, CompactFormStretchesThePictureAndKeepsItTransparent) {
  auto design = Design(true, 0, {{1, 0, 1}, {0, 255, 0}, {0, 255, 0}});
  Game::PlayerState().SelfPlayer->Designs.SetDesign(0, std::move(design));
  Platform::TImage image;
  image.setObjectName(Game::CompactDesignImageName);
  image.resize(110, 110);
  Game::PaintSummary(*Game::PlayerState().SelfPlayer, &image, Game::DesignCategory, 0, nullptr, Game::NoSlot);
  const QImage& picture = image.Picture();
  ASSERT_EQ(picture.size(), QSize(110, 110));
  EXPECT_EQ(image.TransparentColor(), Game::SlotPictureTransparent);
  const QImage full = Paint(Hull(0, 0), Game::PlayerState().SelfPlayer->Designs.Design(0));
  // Every pixel is the full picture's pixel at the scaled place, the
  // transparent ones shown transparent.
  int slotPixels = 0;
  for (int y = 0; y < 110; ++y)
    for (int x = 0; x < 110; ++x) {
      const QRgb source = full.pixel(x * 320 / 110, y * 320 / 110);
      EXPECT_EQ(picture.pixel(x, y) & 0xFFFFFF, source & 0xFFFFFF) << x << "," << y;
      const bool clear = Transparent(full, x * 320 / 110, y * 320 / 110);
      EXPECT_EQ(qAlpha(image.Shown().pixel(x, y)), clear ? 0 : 255);
      slotPixels += !clear;
    }
  // Three 64-pixel squares of 320 become about 22-pixel squares of 110.
  EXPECT_NEAR(slotPixels, 3 * 22 * 22, 3 * 2 * 22 + 4);
  // The compact form sets nothing else.
  EXPECT_TRUE(game.reports.All().empty());
}

TEST_F(DesignPictureTest, HullIconCarriesTheMarkOfAHullTheOwnPlayerLacks) {
  Form form;
  // Another player's hull 2, which the own player lacks until he gains it.
  Game::TPlayer& other = *game.players->Player(2);
  other.Technologies.AddItem(other, 0, 2);
  Game::PaintDesignSummary(&form.widget, &other, 0, 2, nullptr, nullptr, Game::NoSlot);
  const QImage marked = form.tech->Picture().copy();
  Game::PlayerState().SelfPlayer->Technologies.AddItem(*Game::PlayerState().SelfPlayer, 0, 2);
  Game::PaintDesignSummary(&form.widget, &other, 0, 2, nullptr, nullptr, Game::NoSlot);
  const QImage own = form.tech->Picture().copy();
  EXPECT_EQ(own.size(), QSize(64, 64));
  const QRect changed = Changed(own, marked);
  EXPECT_FALSE(changed.isEmpty());
  EXPECT_TRUE(QRect(0, 47, 17, 17).contains(changed));
  // The icon fills the image: a picture, not a plain face.
  QSet<QRgb> colours;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) colours.insert(own.pixel(x, y));
  EXPECT_GT(colours.size(), 20);
}

TEST_F(DesignPictureTest, WithoutAHullThePanelDrawsItsEmptyFrame) {
  Form form;
  auto good = Design(true, 0, {{1, 0, 1}, {0, 255, 0}, {0, 255, 0}});
  Game::PaintDesignSummary(&form.widget, Game::PlayerState().SelfPlayer, Game::DesignCategory, 0, nullptr, good.get(),
                           Game::NoSlot);
  // A design on hull 5, which neither the list nor the catalogue has, and a
  // bare hull past the list.
  auto orphan = Design(true, 5, {{1, 0, 1}});
  orphan->Name = "Orphan";
  for (int round = 0; round < 2; ++round) {
    Game::TDesignSlotMap map;
    if (round == 0)
      Game::PaintDesignSummary(&form.widget, Game::PlayerState().SelfPlayer, Game::DesignCategory, 0, &map,
                               orphan.get(), 0);
    else Game::PaintDesignSummary(&form.widget, Game::PlayerState().SelfPlayer, 0, 9, &map, nullptr, 0);
    const QImage shown = form.picture->Picture();
    ASSERT_EQ(shown.size(), QSize(320, 320));
    for (int y = 0; y < 320; y += 7)
      for (int x = 0; x < 320; x += 7) ASSERT_TRUE(Transparent(shown, x, y)) << x << "," << y;
    const QImage icon = form.tech->Picture();
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(icon.pixel(x, y), icon.pixel(0, 0));
    EXPECT_EQ(map.SlotAt(100, 150), Game::NoSlot);
    EXPECT_EQ(map.HullSlots, nullptr);
  }
  EXPECT_EQ(form.name->text(), "");
  Game::PaintDesignSummary(&form.widget, Game::PlayerState().SelfPlayer, Game::DesignCategory, 0, nullptr, orphan.get(),
                           Game::NoSlot);
  EXPECT_EQ(form.name->text(), "Orphan");
}

}  // namespace
