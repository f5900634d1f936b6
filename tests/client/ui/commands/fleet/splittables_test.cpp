// The split page's tables: how many ships a click moves, the last ship that
// never leaves, and moves back.
#include <gtest/gtest.h>

#include <memory>

#include "client/ui/commands/fleet/splittables.h"

namespace {

using namespace Game;

// The groups of a fleet (the tables take nothing else of it).
std::unique_ptr<TFleet> FleetOf(std::vector<std::pair<uint8_t, uint8_t>> groups) {
  auto f = std::make_unique<TFleet>();
  for (const auto& [design, count] : groups) {
    TShipGroup g;
    g.Design = design;
    g.Count = count;
    f->Groups.push_back(g);
  }
  return f;
}

TEST(SplitTables, StepsAndTheShipThatStays) {
  EXPECT_EQ(SplitStep(true, true), 100);
  EXPECT_EQ(SplitStep(false, true), 10);
  EXPECT_EQ(SplitStep(false, false), 1);
  struct Case {
    const char* what;
    std::vector<std::pair<uint8_t, uint8_t>> groups;
    uint8_t slot;
    int step;
    int moved;
  };
  for (const Case& c : {Case{"one ship", {{0, 1}}, 0, 1, 0}, Case{"one ship, Ctrl", {{0, 1}}, 0, 100, 0},
                        Case{"one group of 5, Ctrl", {{0, 5}}, 0, 100, 4}, Case{"one group of 5", {{0, 5}}, 0, 1, 1},
                        Case{"seven of several, Shift", {{0, 3}, {1, 7}}, 1, 10, 7},
                        Case{"a lone ship of several", {{0, 1}, {1, 5}}, 0, 1, 1}}) {
    TSplitTables t;
    t.Fill(*FleetOf(c.groups));
    EXPECT_EQ(t.Add(c.slot, c.step), c.moved) << c.what;
  }
}

TEST(SplitTables, MovesKeepOneEntryPerGroupAndGoBack) {
  TSplitTables t;
  t.Fill(*FleetOf({{4, 1}, {2, 5}}));
  EXPECT_EQ(t.Add(0, 1), 1);  // A's only ship: its line goes
  EXPECT_EQ(t.OldLines(), std::vector<uint8_t>{1});
  EXPECT_EQ(t.Add(1, 100), 4);  // B is now the only line: one stays
  EXPECT_EQ(t.Add(1, 1), 0);
  ASSERT_EQ(t.New().size(), 2u);
  EXPECT_EQ(t.New()[1].Group, 1);
  EXPECT_EQ(t.New()[1].Ships, 4);
  EXPECT_EQ(t.Remove(1, 1), 1);
  EXPECT_EQ(t.Add(1, 1), 1);  // adding twice from a slot keeps one entry
  EXPECT_EQ(t.New().size(), 2u);
  EXPECT_EQ(t.New()[1].Ships, 4);
  // Ctrl+Remove returns all of an entry and brings its old line back.
  EXPECT_EQ(t.Remove(0, 100), 1);
  EXPECT_EQ(t.OldLines(), (std::vector<uint8_t>{0, 1}));
  ASSERT_EQ(t.New().size(), 1u);
  EXPECT_EQ(t.New()[0].Group, 1);
  EXPECT_EQ(t.Remove(5, 1), 0);
  EXPECT_EQ(t.Old()[0].Ships + t.Old()[1].Ships + t.New()[0].Ships, 6);
}

}  // namespace
