// The mineral packet summary panel over packets made by hand.
#include "client/ui/main/panels/packetpanel.h"

#include <gtest/gtest.h>

#include "client/foundation/text/gametime.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/mineralpacket.h"
#include "panelfixture.h"

namespace {

using namespace Game;

// Shows one hand-made packet in the panel and reads the label texts back. SetUp builds the panel
// in the shared container, loads its captions and fills the packet with 35.5 kT for player 1, the
// self player. A test then sets owner, target, warp or decay and calls ShowObject, which refreshes
// the same labels each time. Shot must come before a visibility check, because a Qt child is not
// visible until its container is shown.
class PacketPanel : public PanelTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    mp = std::make_unique<TPacketPanel>(panel.get());
    auto texts = Texts("[pnCmdFT]\nsRMRate=kT/year\n[pnSumMP]\nsTarget=Target:\nsTravel=Arrives in:\n");
    mp->LoadTexts(*texts);
    packet.Object.IdOwner = 1;
    packet.Position = {12345, 6789};
    packet.Packet.Minerals[0] = 10.0f;
    packet.Packet.Minerals[1] = 20.0f;
    packet.Packet.Minerals[2] = 5.5f;
  }
  std::unique_ptr<TPacketPanel> mp;
  TMineralPacket packet;
};

TEST_F(PacketPanel, AnOwnPacketShowsItsTargetTravelTimeAndDecay) {
  TPlanet target;
  target.Position = {12345, 6789 + 50000};  // 50 light years away
  packet.Target = &target;
  packet.Warp = 4;  // 25 light years a year
  // With 1000 units of time a year, 0.002 a unit reads as 2.0kT/year below.
  packet.Packet.Decay = 0.002f;
  mp->ShowObject(&packet);
  Shot();
  EXPECT_EQ(mp->vCoord->text(), "x:12.345 y:6.789");
  EXPECT_EQ(mp->vWarp->text(), "Warp 5");
  EXPECT_EQ(mp->vMass->text(), "35.5kT");
  EXPECT_EQ(mp->vMnr[2]->text(), "5.5kT");
  EXPECT_EQ(mp->vTarget->text(), QString::fromLatin1(target.GetName().c_str()));
  // 50 light years at 25 a year take 2 years, and a year is 1000 units of time.
  EXPECT_EQ(PacketTravelTime(50000, 4), 2000);
  EXPECT_EQ(mp->vTravel->text(), QString::fromLatin1(FormatGameSpan(2000)).toLower());
  EXPECT_FALSE(mp->vTravel->text().isEmpty());
  EXPECT_TRUE(mp->vTravel->toolTip().startsWith("Real time: "));
  EXPECT_EQ(mp->vDecay->text(), "2.0kT/year");
  EXPECT_TRUE(mp->vTarget->isVisible());

  // Not moving, or on a code without a speed: no travel time.
  for (uint8_t warp : {18, 19, 20}) {
    packet.Warp = warp;
    mp->ShowObject(&packet);
    EXPECT_EQ(mp->vTravel->text(), "") << int(warp);
    EXPECT_EQ(PacketTravelTime(50000, warp), -1);
  }
  // The target is local to this test and dies before the fixture's packet, so the packet must let
  // go of it.
  packet.Target = nullptr;
}

TEST_F(PacketPanel, WithoutTargetOrDecayItSaysNoneAndAForeignPacketHidesBoth) {
  // This warp does move, so the empty travel time comes from the missing target.
  packet.Warp = 3;
  mp->ShowObject(&packet);
  Shot();
  EXPECT_EQ(mp->vTarget->text(), "None");
  EXPECT_EQ(mp->vTravel->text(), "");
  EXPECT_EQ(mp->vDecay->text(), "None");
  packet.Object.IdOwner = 2;
  mp->ShowObject(&packet);
  // The refresh has to hide what the own packet left visible, while warp and mass stay.
  for (QLabel* l : {mp->sTarget, mp->vTarget, mp->sTravel, mp->vTravel, mp->sDecay, mp->vDecay})
    EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
  EXPECT_TRUE(mp->vWarp->isVisible());
  EXPECT_EQ(mp->vMass->text(), "35.5kT");
}

TEST_F(PacketPanel, AClickOnTheTargetFocusesIt) {
  TPlanet target;
  packet.Target = &target;
  std::vector<TObject*> focused;
  mp->Focus = [&](TObject* o, bool centre) {
    focused.push_back(o);
    EXPECT_FALSE(centre);
  };
  mp->ShowObject(&packet);
  m_Game.World.MapFocus = &packet;
  Click(mp->vTarget);
  ASSERT_EQ(focused.size(), 1u);
  EXPECT_EQ(focused[0], &target);
  packet.Target = nullptr;
}

}  // namespace
