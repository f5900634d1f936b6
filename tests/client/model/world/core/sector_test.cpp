#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "worldfixture.h"

namespace WorldTest {
namespace {

// The whole map is one sector, so every move stays inside it.
class OneSector : public World {
 protected:
  uint32_t SectorsWanted() const override { return 1; }
};

// Each list holds exactly the reference objects in key order, its links agree
// both ways, slot k (1..100) holds the first object of bucket k, and the first
// object of each type is the one the type list starts it with.
void CheckLists(const TSector& s, const std::vector<TListObject*>& reference) {
  ASSERT_EQ(s.ObjectCount, reference.size());
  for (int list = 0; list < 3; ++list) {
    std::vector<TListObject*> walked;
    const TListObject* prev = nullptr;
    for (TListObject* o = s.Head(list); o != nullptr; o = o->Next[list]) {
      ASSERT_EQ(o->Prev[list], prev) << "list " << list;
      walked.push_back(o);
      prev = o;
      ASSERT_LE(walked.size(), reference.size());
    }
    ASSERT_EQ(s.Tail(list), prev);
    ASSERT_EQ(walked.size(), reference.size()) << "list " << list;
    for (size_t i = 1; i < walked.size(); ++i)
      ASSERT_LE(ListKey(walked[i - 1], list), ListKey(walked[i], list)) << "list " << list << " at " << i;
    std::vector<TListObject*> a = walked, b = reference;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    ASSERT_EQ(a, b);
    for (int k = 1; k <= 100; ++k) {
      TListObject* first = nullptr;
      for (TListObject* o : walked)
        if (s.Bucket(list, ListKey(o, list)) == k) {
          first = o;
          break;
        }
      ASSERT_EQ(s.Slot(list, k), first) << "list " << list << " slot " << k;
    }
  }
  // The first object of every type, as the type list holds them.
  for (int type = 0; type < 16; ++type) {
    TListObject* first = nullptr;
    for (TListObject* o = s.Head(lsType); o != nullptr && first == nullptr; o = o->NextType())
      if (o->Object.IdType == type) first = o;
    ASSERT_EQ(s.FirstOfType(static_cast<uint8_t>(type)), first) << "type " << type;
  }
}

TEST_F(OneSector, ListsFollowARandomRunOfInsertsMovesAndRemovals) {
  std::mt19937 random(20);
  TSector& s = db->Sector(0);
  std::vector<TListObject*> live;
  // Narrow and wide key ranges: many equal keys, and steps above zero. A
  // sector of a few objects keeps no index slots; one filled first to some
  // hundreds has them, and its moves and removals keep them in step.
  for (const auto& [span, filled] : {std::pair{40, 0}, std::pair{9999, 0}, std::pair{40, 300}, std::pair{9999, 300}}) {
    for (int step = 0; step < 1500; ++step) {
      const int action = live.empty() || step < filled ? 0 : static_cast<int>(random() % 3);
      const int32_t x = static_cast<int32_t>(random() % 50);
      const int32_t y = static_cast<int32_t>(random() % span);
      if (action == 0) {
        auto* t = new TThing(static_cast<uint8_t>(2 + random() % 8));
        t->Object.IdOwner = static_cast<uint8_t>(random() % 4);
        t->Object.IdName = static_cast<uint32_t>(random() % (span * 7 + 1));
        ASSERT_TRUE(PlaceOrMoveObject(t, {x, y}));
        live.push_back(t);
      } else {
        const size_t at = random() % live.size();
        TListObject* o = live[at];
        if (action == 1) {
          const TListObject* idNext = o->NextId();
          const TListObject* typeNext = o->NextType();
          ASSERT_TRUE(PlaceOrMoveObject(o, {x, y}));
          ASSERT_EQ(o->NextId(), idNext);  // a move re-sorts only the y-list
          ASSERT_EQ(o->NextType(), typeNext);
        } else {
          SectorRemoveObject(&s, o);
          delete o;
          live.erase(live.begin() + static_cast<long>(at));
        }
      }
      if (step % 25 == 0) CheckLists(s, live);
      if (HasFatalFailure()) return;
    }
    CheckLists(s, live);
    for (TListObject* o : live) {
      ASSERT_EQ(s.Find(o->MakeKey()) != nullptr, true);
      if (o->Neighbours != nullptr) {
        for (TListObject* n : o->Neighbours->Objects()) ASSERT_EQ(n->Position, o->Position);
      }
    }
    while (!live.empty()) {
      SectorRemoveObject(&s, live.back());
      delete live.back();
      live.pop_back();
    }
    CheckLists(s, live);
    ASSERT_EQ(s.Head(lsY), nullptr);
  }
}

// Objects arriving in key order each become the new tail (or, in reverse, the
// new head) of all three lists, so every insertion moves the key range and the
// bucket starts; the index must stay what a pass from the head would give,
// and every object must stay reachable by its key.
TEST_F(OneSector, IndexesFollowObjectsArrivingInKeyOrder) {
  TSector& s = db->Sector(0);
  struct Run {
    bool ascending;
    int32_t yStep;    // 0: every object at one y
    uint32_t idStep;  // spacing of IdNames
  };
  for (const Run& run : {Run{true, 3, 1}, Run{false, 7, 13}, Run{true, 0, 250}, Run{false, 1, 1}}) {
    std::vector<TListObject*> live;
    for (int i = 0; i < 700; ++i) {
      const int k = run.ascending ? i : 700 - i;
      auto* t = new TThing(static_cast<uint8_t>(2 + i * 8 / 700));
      t->Object.IdOwner = static_cast<uint8_t>(i % 3);
      t->Object.IdName = 5 + static_cast<uint32_t>(k) * run.idStep;
      ASSERT_TRUE(PlaceOrMoveObject(t, {static_cast<int32_t>(i % 50), 10 + k * run.yStep}));
      live.push_back(t);
      if (i % 9 == 0 || i > 680) CheckLists(s, live);
      if (HasFatalFailure()) return;
    }
    for (TListObject* o : live) ASSERT_EQ(s.Find(o->MakeKey()), o);
    // Taking the tails off again, one by one, moves the range back.
    for (int i = 0; i < 300; ++i) {
      TListObject* o = run.ascending ? s.Tail(lsId) : s.Head(lsId);
      SectorRemoveObject(&s, o);
      live.erase(std::find(live.begin(), live.end(), o));
      delete o;
      if (i % 9 == 0) CheckLists(s, live);
      if (HasFatalFailure()) return;
    }
    CheckLists(s, live);
    for (TListObject* o : live) {
      SectorRemoveObject(&s, o);
      delete o;
    }
    ASSERT_EQ(s.Head(lsY), nullptr);
  }
}

TEST_F(World, FindComparesOwnerExceptForPlanets) {
  TThing* planet = Put(otPlanet, 2, 50, 100, 100);
  TThing* fleet = Put(otFleet, 3, 50, 120, 100);
  TSector& s = *planet->Sector;
  EXPECT_EQ(s.Find(TObjectKey::Make(otPlanet, 5, 0, 50)), planet);
  EXPECT_EQ(s.Find(TObjectKey::Make(otFleet, 3, 0, 50)), fleet);
  EXPECT_EQ(s.Find(TObjectKey::Make(otFleet, 4, 0, 50)), nullptr);
  EXPECT_EQ(s.Find(TObjectKey::Make(otFleet, 3, 0, 51)), nullptr);
}

// The first object of each type through the type index: none for a type
// below the head's, above the tail's or missing between them.
TEST_F(OneSector, FirstOfTypeFindsEachTypesFirstObject) {
  TSector& s = db->Sector(0);
  EXPECT_EQ(s.FirstOfType(otFleet), nullptr);
  int32_t y = 100;
  for (uint8_t type : {3, 5, 3, 7, 5, 7, 7}) {
    Put(type, 0, static_cast<uint32_t>(y), 10, y);
    y += 10;
  }
  for (uint8_t type = 0; type <= 12; ++type) {
    TListObject* first = nullptr;
    for (TListObject* o = s.Head(lsType); o != nullptr && first == nullptr; o = o->NextType())
      if (o->Object.IdType == type) first = o;
    EXPECT_EQ(s.FirstOfType(type), first) << int(type);
  }
}

TEST_F(World, InsertingAtTheHeadKeyKeepsTheIndex) {
  Put(otDebris, 0, 1, 10, 100);
  Put(otDebris, 0, 2, 10, 900);
  for (int i = 0; i < 50; ++i) Put(otDebris, 0, 10 + i, 20, 100 + 16 * i);
  TSector& s = db->Sector(0);
  TListObject* before[kSectorSlots];
  for (int k = 0; k < kSectorSlots; ++k) before[k] = s.Slot(lsY, k);
  TThing* same = Put(otDebris, 0, 99, 30, 100);
  EXPECT_EQ(s.Head(lsY), same);
  for (int k = 1; k <= 100; ++k) EXPECT_EQ(s.Slot(lsY, k), before[k]) << k;
}

}  // namespace
}  // namespace WorldTest
