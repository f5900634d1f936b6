#include <gtest/gtest.h>

#include "worldfixture.h"

namespace WorldTest {
namespace {

TEST_F(World, HitTestFindsTheNearestVisibleObjectAcrossSectorEdges) {
  TThing* planet = Put(otPlanet, 0, 1, 2500, 2500);
  TThing* fleet = Put(otFleet, 2, 2, 2500, 2500);
  // A planet and a fleet at one point: the planet, first in neighbour order,
  // whichever of them the filter matched.
  EXPECT_EQ(db->HitTest({2510, 2505}, 255, -1), planet);
  EXPECT_EQ(db->HitTest({2510, 2505}, 2, -1), planet);
  EXPECT_EQ(db->HitTest({2510, 2505}, 7, -1), planet);
  fleet->Object.Flags |= ofHidden;
  planet->Object.Flags |= ofHidden;
  EXPECT_EQ(db->HitTest({2510, 2505}, 255, -1), nullptr);
  planet->Object.Flags &= static_cast<uint8_t>(~ofHidden);
  fleet->Object.Flags &= static_cast<uint8_t>(~ofHidden);
  // Farther than the pick radius (500) from everything: nothing.
  EXPECT_EQ(db->HitTest({3100, 2500}, 255, -1), nullptr);
  EXPECT_EQ(db->HitTest({3100, 2500}, 255, 700), planet);

  struct Case {
    TPoint near, click;
  };
  // Objects just across each edge and corner of sector 55 (5000..5999); a
  // click in the matching quadrant reaches them.
  const Case cases[] = {
      {{4990, 4990}, {5010, 5010}},  // up-left
      {{5300, 4995}, {5300, 5010}},  // up
      {{6005, 4995}, {5990, 5010}},  // up-right
      {{6005, 5300}, {5990, 5300}},  // right
      {{6005, 6005}, {5990, 5990}},  // down-right
      {{5300, 6005}, {5300, 5990}},  // down
      {{4995, 6005}, {5010, 5990}},  // down-left
      {{4995, 5300}, {5010, 5300}},  // left
  };
  uint32_t id = 100;
  for (const Case& c : cases) {
    TThing* t = Put(otDebris, 0, id++, c.near.x, c.near.y);
    EXPECT_EQ(db->HitTest(c.click, 255, -1), t) << c.near.x << "," << c.near.y;
    RemoveObjectFromWorld(t);
  }
  // The upper-left quarter never looks right, even when the circle reaches it.
  TThing* right = Put(otDebris, 0, 200, 6001, 5100);
  EXPECT_EQ(db->HitTest({5499, 5100}, 255, 502), nullptr);
  EXPECT_EQ(db->HitTest({5500, 5100}, 255, 501), right);
  // Hidden objects are skipped.
  right->Object.Flags |= ofHidden;
  EXPECT_EQ(db->HitTest({5500, 5100}, 255, 501), nullptr);
}

TEST_F(World, HitTestClampsAClickOffTheMap) {
  TThing* edge = Put(otDebris, 0, 1, 9990, 20);
  EXPECT_EQ(db->HitTest({12000, 20}, 255, -1), edge);
  EXPECT_EQ(db->HitTest({9995, -300}, 255, -1), edge);
  // Two at equal distance: the one met later in the walk.
  TThing* a = Put(otDebris, 0, 2, 3000, 3000);
  TThing* b = Put(otDebris, 0, 3, 3000, 3020);
  (void)a;
  EXPECT_EQ(db->HitTest({3000, 3010}, 255, -1), b);
}

TEST_F(World, FindByNameStepsThroughMatches) {
  // Names are "THING #n"; sectors 0, 0, 5 and 99.
  TThing* a = Put(otFleet, 2, 30, 100, 100);
  TThing* b = Put(otFleet, 2, 31, 200, 100);
  TThing* c = Put(otFleet, 2, 7, 5100, 100);
  TThing* d = Put(otFleet, 2, 8, 9900, 9900);
  Put(otFleet, 3, 9, 9900, 9800);  // another owner
  EXPECT_EQ(db->FindByName("THING", otFleet, 2), a);
  EXPECT_EQ(db->FindByName("THING", otFleet, 2), b);
  EXPECT_EQ(db->FindByName("THING", otFleet, 2), c);
  EXPECT_EQ(db->FindByName("THING", otFleet, 2), d);
  EXPECT_EQ(db->FindByName("THING", otFleet, 2), a);  // wraps
  // An exact name is found again on every call.
  EXPECT_EQ(db->FindByName("THING #31", otFleet, 2), b);
  EXPECT_EQ(db->FindByName("THING #31", otFleet, 2), b);
  // A number after '#' is looked up by key, other characters skipped.
  EXPECT_EQ(db->FindByName("X#3a0", otFleet, 2), a);
  EXPECT_EQ(db->FindByName("NOTHING", otFleet, 2), nullptr);
  // A number past 32 bits names no object (its low bits would name fleet 1).
  TThing* one = Put(otFleet, 2, 1, 300, 100);
  EXPECT_EQ(db->FindByName("#1", otFleet, 2), one);
  EXPECT_EQ(db->FindByName("#4294967297", otFleet, 2), nullptr);
}

TEST_F(World, NextAndPreviousOwnObjectsWrapAroundTheMap) {
  TThing* p1 = Put(otPlanet, 1, 1, 100, 200);
  TThing* p2 = Put(otPlanet, 1, 2, 100, 300);
  TThing* p3 = Put(otPlanet, 1, 3, 9900, 9900);
  Put(otPlanet, 2, 4, 5000, 5000);
  TThing* hidden = Put(otPlanet, 1, 5, 4000, 4000);
  hidden->Object.Flags |= ofHidden;
  TThing* fleet = Put(otFleet, 1, 6, 7000, 7000);
  EXPECT_EQ(db->NextOwnObject(nullptr), p1);
  EXPECT_EQ(db->NextOwnObject(p1), p2);
  EXPECT_EQ(db->NextOwnObject(p2), p3);
  EXPECT_EQ(db->NextOwnObject(p3), p1);
  EXPECT_EQ(db->NextOwnObject(fleet), fleet);  // the only own fleet
  EXPECT_EQ(db->PrevOwnObject(nullptr), p2);   // the last own planet of sector 0
  EXPECT_EQ(db->PrevOwnObject(p1), p3);
  EXPECT_EQ(db->PrevOwnObject(p3), p2);
  EXPECT_EQ(db->FindFirstOfOwner(2)->Object.IdName, 4u);
  EXPECT_EQ(db->FindFirstOfOwner(9), nullptr);
}

}  // namespace
}  // namespace WorldTest
