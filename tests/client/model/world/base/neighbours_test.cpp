#include <gtest/gtest.h>

#include "client/model/world/core/worldfixture.h"

namespace WorldTest {
namespace {

TEST_F(World, WhoIsHereFlagsFollowFleetsArrivingAndLeaving) {
  TThing* planet = Put(otPlanet, 0, 1, 2500, 2500);
  TThing* own1 = Put(otFleet, 1, 10, 2500, 2500);
  EXPECT_EQ(own1->Object.Flags & ofAtPlanet, ofAtPlanet);
  TThing* own2 = Put(otFleet, 1, 11, 2500, 2500);
  TThing* ally = Put(otFleet, 2, 12, 2500, 2500);
  TNeighbours* list = planet->Neighbours;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Flags, 1 | 2);
  Put(otFleet, 3, 13, 2400, 2500);  // same y, another x: not a neighbour
  EXPECT_EQ(list->Objects().size(), 4u);

  PlaceOrMoveObject(own1, {2600, 2500});
  EXPECT_EQ(own1->Object.Flags & ofAtPlanet, 0);
  EXPECT_EQ(own1->Neighbours, nullptr);
  EXPECT_EQ(list->Flags, 1 | 2);
  PlaceOrMoveObject(own2, {2700, 2500});
  EXPECT_EQ(list->Flags, 2);
  // A hidden fleet adds nothing once the flags are refreshed.
  ally->Object.Flags |= ofHidden;
  list->RefreshFlags(list->Objects().front());
  EXPECT_EQ(list->Flags, 0);
  PlaceOrMoveObject(ally, {2800, 2500});
  EXPECT_EQ(planet->Neighbours, nullptr);  // alone again: the list is gone
}

TEST_F(World, NeighbourOrderAndCycling) {
  TThing* f5 = Put(otFleet, 5, 1, 3000, 3000);
  TThing* f2 = Put(otFleet, 2, 2, 3000, 3000);
  TThing* own = Put(otFleet, 1, 3, 3000, 3000);
  TThing* planet = Put(otPlanet, 4, 4, 3000, 3000);
  TThing* field = Put(otMineField, 2, 5, 3000, 3000);
  TThing* f2b = Put(otFleet, 2, 6, 3000, 3000);
  f2b->Rank = -1;  // a lower hull image comes first among one owner's fleets
  own->Ships = 3;
  f2->Ships = 4;
  TNeighbours* list = planet->Neighbours;
  const std::vector<TListObject*> expected = {planet, own, f2b, f2, f5, field};
  EXPECT_EQ(list->GetSortedObjects(), expected);
  EXPECT_EQ(list->CountShips(), 7);
  EXPECT_EQ(list->NextObject(field, 0), planet);
  EXPECT_EQ(list->NextObject(planet, 0), own);
  // By owner: from the last fleet of player 2 back to its first, and to itself.
  EXPECT_EQ(list->NextObject(f2b, 2), f2);
  EXPECT_EQ(list->NextObject(f2, 2), field);
  EXPECT_EQ(list->NextObject(field, 2), f2b);
  EXPECT_EQ(list->NextObject(f5, 5), f5);
  EXPECT_EQ(list->NextObject(own, 9), nullptr);
  TThing stranger(otFleet);
  EXPECT_EQ(list->NextObject(&stranger, 0), nullptr);
}

TEST_F(World, RemovingTheSelectedFleetSelectsTheNextOwnObject) {
  TThing* planet = Put(otPlanet, 1, 1, 500, 500);
  TThing* a = Put(otFleet, 1, 10, 1500, 1500);
  TThing* b = Put(otFleet, 1, 11, 5500, 5500);
  m_Game.World.SelectedObject = a;
  m_Game.World.MapFocus = a;
  RemoveObjectFromWorld(a);
  EXPECT_EQ(Game::World().SelectedObject, b);
  EXPECT_EQ(Game::World().MapFocus, b);
  EXPECT_EQ(a->Object.IdOwner, 0);
  EXPECT_TRUE(a->IsRemoved());
  RemoveObjectFromWorld(a);  // twice changes nothing
  EXPECT_EQ(deleted->Count(), 1u);
  RemoveObjectFromWorld(b);
  EXPECT_EQ(Game::World().SelectedObject, planet);  // no fleet left: the first own planet
  RemoveObjectFromWorld(planet);                    // planets never leave
  EXPECT_FALSE(planet->IsRemoved());
  m_Game.World.SelectedObject = nullptr;
  TThing* debris = Put(otDebris, 1, 20, 700, 700);
  m_Game.World.SelectedObject = debris;
  RemoveObjectFromWorld(debris);
  EXPECT_EQ(Game::World().SelectedObject, nullptr);
  EXPECT_EQ(deleted->Count(), 3u);
}

}  // namespace
}  // namespace WorldTest
