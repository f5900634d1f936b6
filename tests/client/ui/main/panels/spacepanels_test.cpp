// The wormhole and minefield summary panels over objects made by hand.
#include "client/ui/main/panels/spacepanels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/model/world/space/minefield.h"
#include "client/model/world/space/wormhole.h"
#include "panelfixture.h"

namespace {

using namespace Game;

// Runs the wormhole and minefield panels, each built inside its test in the shared container, and
// checks the free functions behind the minefield's safe speed and decay texts. A test fills an
// object, shows it, then changes it and shows it again on the same panel.
class SpacePanels : public PanelTest::Fixture {};

TEST_F(SpacePanels, AWormholeShowsItsSpeedAndItsExitAndAClickOnTheExitFocusesIt) {
  TWormholePanel gt(panel.get());
  auto texts = Texts("[pnSumGT]\nsSpeed=Drift:\nsSpdVal=ly/year\nsUnkn=unknown\nsTransition=Exit:\n");
  gt.LoadTexts(*texts);
  lblObjectTypeF[otWormhole] = "Wormhole";
  std::vector<TObject*> focused;
  gt.Focus = [&](TObject* o, bool centre) {
    focused.push_back(o);
    // The exit asks for the map to be centred on it, unlike a mineral packet's target.
    EXPECT_TRUE(centre);
  };
  TWormhole a, b;
  a.Warp = 2;
  b.Position = {2500, 500};
  b.Object.IdName = 77;
  gt.ShowObject(&a);
  Shot();
  // Warp code 2 is warp 3, and its speed is the square: 9 light years a year.
  EXPECT_EQ(gt.vSpeed->text(), "9ly/year");
  EXPECT_EQ(gt.vTransition->text(), "unknown");
  m_Game.World.MapFocus = &a;
  Click(gt.vTransition);
  // Without a link there is no exit to go to, so the click must not call Focus.
  EXPECT_TRUE(focused.empty());

  a.Warp = 18;
  a.SetLink(&b);
  gt.ShowObject(&a);
  EXPECT_EQ(gt.vSpeed->text(), "Stop");
  EXPECT_EQ(gt.vTransition->text(), "x:2.500 y:0.500 (Wormhole #77)");
  EXPECT_EQ(gt.vTransition->cursor().shape(), Qt::WhatsThisCursor);
  Click(gt.vTransition);
  ASSERT_EQ(focused.size(), 1u);
  EXPECT_EQ(focused[0], &b);
  // The link is undone while both wormholes exist; b, declared last, is destroyed first.
  a.SetLink(nullptr);
  lblObjectTypeF[otWormhole] = "";
}

TEST_F(SpacePanels, TheSafeSpeedTableAndTheDecayText) {
  // For kind 0 the advantage lifts 4 to 6 in a foreign field but not in an own one. Kind 9 falls
  // back to 4.
  const struct {
    uint8_t kind;
    bool foreign, advantage;
    int speed;
  } cases[] = {
      {0, true, false, 4}, {0, true, true, 6}, {0, false, true, 4}, {1, false, false, 3}, {9, false, false, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(MineFieldSafeSpeed(c.kind, c.foreign, c.advantage), c.speed) << int(c.kind) << c.foreign << c.advantage;
  // Less than one whole mine a year counts as no decay, and 12.5 loses its fraction.
  EXPECT_EQ(MineFieldDecayText(0.7f, "mines/year"), "None");
  EXPECT_EQ(MineFieldDecayText(12.5f, "mines/year"), "12 mines/year");
  // A decay from the wire need not be a number of mines a year at all.
  EXPECT_EQ(MineFieldDecayText(1e30f, "mines/year"), "2147483647 mines/year");
  // Converting a float outside the int range is undefined in C++, so the value has to be limited
  // first. NaN fails every ordered comparison and needs its own answer.
  EXPECT_EQ(MineFieldDecayText(-std::numeric_limits<float>::infinity(), "mines/year"), "-2147483648 mines/year");
  EXPECT_EQ(MineFieldDecayText(std::nanf(""), "mines/year"), "None");
}

TEST_F(SpacePanels, AnOwnMinefieldShowsItsDecayAndAForeignOneDoesNot) {
  TMineFieldPanel mf(panel.get());
  auto texts = Texts("[pnSumMF]\nsMCount=Mines:\nsDecay=Decay:\nDRate=mines/year\n");
  mf.LoadTexts(*texts);
  TMineField field;
  field.Object.IdOwner = 1;
  field.MineType = 1;
  field.RadiusLY = 12;
  field.MineCount = 450;
  field.MineDecay = 12.5f;
  mf.ShowObject(&field);
  Shot();
  EXPECT_EQ(mf.vSafeWarp->text(), "3");
  EXPECT_EQ(mf.vChance->text(), "1.0%");
  EXPECT_EQ(mf.vRadius->text(), "12LY");
  EXPECT_EQ(mf.vMCount->text(), "450");
  EXPECT_EQ(mf.vDecay->text(), "12 mines/year");
  EXPECT_TRUE(mf.vDecay->isVisible());
  // The decay caption follows the count's right edge by 6 pixels, so it moves with the width of
  // the number.
  EXPECT_EQ(mf.sDecay->x(), mf.vMCount->x() + mf.vMCount->width() + 6);

  field.Object.IdOwner = 2;
  field.MineType = 0;
  mf.ShowObject(&field);
  EXPECT_EQ(mf.vSafeWarp->text(), "4");
  EXPECT_EQ(mf.vChance->text(), "0.3%");
  // The field still holds a decay of 12.5; the foreign owner is what hides it.
  EXPECT_FALSE(mf.vDecay->isVisible());
  EXPECT_FALSE(mf.sDecay->isVisible());
}

}  // namespace
