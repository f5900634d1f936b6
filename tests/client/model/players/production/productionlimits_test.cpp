/*
 * Checks how many of an item a production queue accepts, both when an item is added and when the
 * count of a queued one is changed. The limits come from the planet's colonists, its installed
 * buildings and what the queue already holds, so the tests set those first and then read the
 * result code together with the item's counts. Replacements are also checked for the credit they
 * start with, and two kinds of entry for the question they put to the pickers. Items added to the
 * shared editor queue stay there and count against later additions in the same test.
 */
#include <memory>

#include "client/model/players/designs/designitem.h"
#include "productionfixture.h"

namespace ModelTest {
namespace {

using namespace Game;

class Limits : public Production {
 protected:
  void SetUp() override {
    Production::SetUp();
    // More colonists than the HabCap, so the two figures cannot be confused: the limit of 250
    // mines follows from 250 000 colonists, where 100 000 would give 100.
    planet.Population = 250000;
    planet.Habitability = 10;  // HabCap 100 000
    building().Mines = 20;
  }
  // Adds a new item of the code and count; answers the result and the count
  // it got (0 when it was not linked).
  std::pair<int, int> Add(uint16_t code, int16_t count, TProductionQueue* queue = nullptr) {
    TProductionQueue& q = queue ? *queue : editor;
    // Holds the item until the queue has taken it: a refused item is freed on return, a linked one
    // is released to the queue.
    std::unique_ptr<TProductionQueueItem> item(NewItem(code, count));
    const int result = q.AddItem(planet, item.get(), nullptr);
    if (result <= 0) return {result, 0};
    return {result, item.release()->Remaining};
  }
  TProductionQueue editor;
};

TEST_F(Limits, AddItemCapacities) {
  Queued(editor, 1, TechCode(18, qMines), 3);
  // A result of 0 means the item was not linked. A result of 2 does not promise the count asked
  // for: the auto-build mines ask for 1500, get 1000 and still answer 2.
  struct Case {
    const char* what;
    uint16_t code;
    int16_t asked;
    int result, count;
  } cases[] = {
      // MineLimit(250 000) = 250: 20 installed and 3 queued leave 227.
      {"mines", TechCode(18, qMines), 300, 1, 227},
      {"mines below the limit", TechCode(18, qMines), 10, 2, 10},
      // Auto-build items are limited by MineLimit(1 000 000) only.
      {"auto-build mines", TechCode(18, qMines, true), 1500, 2, 1000},
      // Dismantling: at most the installed mines.
      {"dismantle mines", TechCode(18, qMinesOff), 30, 1, 20},
      // Factories: FactoryLimit(250 000) = 250, none installed.
      {"factories", TechCode(18, qFactories), 400, 1, 250},
      // Resources(250 000) = 2500, DefenceLimit = min(100, 925).
      {"defences", TechCode(16, 0), 150, 1, 100},
      {"a scanner is one", TechCode(15, 1), 5, 1, 1},
      {"a unit entry needs the planet's leave", TechCode(18, qUnits), 5, 0, 0},
      {"but not as auto-build", TechCode(18, qUnits, true), 5, 2, 5},
      {"remainder switch", TechCode(18, qRemainderOn), 9, 2, 1},
      {"a percent entry is not limited here", TechCode(18, qPercent), 500, 2, 500},
      {"no such technology", TechCode(15, 40), 1, 0, 0},
      {"no such design", MakeItemCode(true, 0, 9), 1, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case works on its own copy, so the three mines queued above count every time and no
    // case sees the item of another.
    TProductionQueue queue(editor);
    EXPECT_EQ(Add(c.code, c.asked, &queue), std::make_pair(c.result, c.count)) << c.what;
  }
  // The same entry was refused in the table while the flags were 0.
  planet.Flags = pfUnitEntries;
  EXPECT_EQ(Add(TechCode(18, qUnits), 5), std::make_pair(2, 5));
}

TEST_F(Limits, SingleEntriesAndTerraforming) {
  // Three are asked for and one is linked. It stays in the editor, so the next request is refused,
  // while the auto-build form is counted apart and still gets in.
  EXPECT_EQ(Add(TechCode(18, qScannerOff), 3), std::make_pair(1, 1));
  EXPECT_EQ(Add(TechCode(18, qScannerOff), 1), std::make_pair(0, 0));
  EXPECT_EQ(Add(TechCode(18, qScannerOff, true), 1), std::make_pair(1, 1));

  // The terraforming item changes parameter 0 by at most 8 a step; 5 more
  // steps bring it to the race's optimum, 2 are queued already.
  planet.Room[0] = 5;
  // Five steps of room less the two queued here leave three of the ten asked for.
  Queued(editor, 1, TechCode(17, 0), 2);
  EXPECT_EQ(Add(TechCode(17, 0), 10), std::make_pair(1, 3));
  // With no room left the item is refused outright and not linked with a count of 0.
  planet.Room[0] = 0;
  EXPECT_EQ(Add(TechCode(17, 0), 10), std::make_pair(0, 0));
  // "Total Terraforming" looks at every parameter.
  game.Self().Advantage = 0x0200;
  // Parameter 0 still has no room, so the item that was just refused gets in through the room of
  // parameter 2.
  planet.Room[2] = 6;
  EXPECT_EQ(Add(TechCode(17, 0), 10), std::make_pair(1, 3));
}

TEST_F(Limits, ReplacingStarbaseScannerAndDefenceCreditsTheOld) {
  // The costs rise with the index: a cost of 100 gives 100, 200, 300, 400. Designs 0 and 1 share a
  // hull, design 2 has another.
  auto starbase = [&](uint8_t n, uint8_t hull, uint16_t cost) {
    auto design = std::make_unique<TDesignItem>();
    design->Kind = static_cast<uint8_t>(hull << 1);
    for (int i = 0; i < 4; ++i) design->Cost[i] = static_cast<uint16_t>(cost * (i + 1));
    game.Self().Designs.SetDesign(n, std::move(design));
  };
  starbase(0, 0, 100);
  starbase(1, 0, 40);
  starbase(2, 1, 40);
  planet.StarbaseDesign_ = 0;
  // The credit is a share of the old starbase's cost, 0.85 on the same hull and 0.5 on a different
  // one: 85, 170, 255, 340 against 50, 100, 150, 200. It is not cut to the new design's cost,
  // which starts at 40.
  for (auto [design, share] : {std::pair{1, 0.85}, std::pair{2, 0.5}}) {
    std::unique_ptr<TProductionQueueItem> item(NewItem(MakeItemCode(true, 0, static_cast<uint8_t>(design)), 5));
    ASSERT_EQ(editor.AddItem(planet, item.get(), nullptr), 1);
    EXPECT_EQ(item->Remaining, 1);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(item->Invested(i), static_cast<float>(100 * (i + 1) * share));
    // Emptying the editor lets the second design start from the same state as the first.
    editor.DeleteItem(item.release());
  }

  building().ScannerIndex = 0;
  std::unique_ptr<TProductionQueueItem> scanner(NewItem(TechCode(15, 1), 1));
  ASSERT_EQ(editor.AddItem(planet, scanner.get(), nullptr), 1);
  // Scanner 0 costs 100 of the first mineral, so 85 are credited.
  EXPECT_FLOAT_EQ(scanner.release()->Invested(0), static_cast<float>(0.85 * Own(15, 0).Cost[0]));

  // A change of defence type queues at least the installed count.
  building().DefenceIndex = 0;
  // One is asked for and twelve are queued, so the whole installed stock is replaced. The credit
  // covers all twelve: 20 * 0.85 * 12 = 204 of the second mineral.
  building().DefenceCount = 12;
  std::unique_ptr<TProductionQueueItem> defence(NewItem(TechCode(16, 1), 1));
  ASSERT_EQ(editor.AddItem(planet, defence.get(), nullptr), 1);
  EXPECT_EQ(defence->Remaining, 12);
  EXPECT_EQ(defence->Total, 12);
  EXPECT_FLOAT_EQ(defence.release()->Invested(1), static_cast<float>(Own(16, 0).Cost[1] * 0.85 * 12));
}

TEST_F(Limits, PickersForTargetPlanetAndAliasLetter) {
  TestPickers pickers;
  TProductionQueueItem* anchor = Queued(editor, 1, TechCode(15, 0), 1);
  TProductionQueueItem* selected = Queued(editor, 2, TechCode(15, 0), 1);

  pickers.confirm = false;
  std::unique_ptr<TProductionQueueItem> cancelled(NewItem(TechCode(18, qRoute), 1));
  // A cancelled question leaves the queue as it was and the item with the caller. The picker was
  // offered the planet's own number, 77, as its start.
  EXPECT_EQ(editor.AddItem(planet, cancelled.get(), anchor), aiCancelled);
  EXPECT_EQ(editor.Count(), 2);
  EXPECT_EQ(pickers.started, 77u);
  EXPECT_EQ(pickers.asked, Own(18, qRoute).GetName());

  pickers.confirm = true;
  pickers.planet = 4242;
  pickers.selection = selected;
  // The count of 7 falls to 1, since a route entry is single; the planet picked goes into the
  // item's parameter.
  TProductionQueueItem* route = NewItem(TechCode(18, qRoute), 7);
  ASSERT_EQ(editor.AddItem(planet, route, anchor), aiAdded);
  EXPECT_EQ(route->GetParam32(), 4242u);
  EXPECT_EQ(route->Remaining, 1);
  EXPECT_EQ(selected->Next, route);  // placed after the selection at the dialog's close

  // The picker confirms here, but its letter is still 255, which counts as no answer.
  std::unique_ptr<TProductionQueueItem> noLetter(NewItem(TechCode(18, qAlias), 1));
  EXPECT_EQ(editor.AddItem(planet, noLetter.get(), nullptr), aiCancelled);
  pickers.letter = 'K';
  TProductionQueueItem* alias = NewItem(TechCode(18, qAlias), 2);
  ASSERT_EQ(editor.AddItem(planet, alias, nullptr), aiAdded);
  EXPECT_EQ(alias->GetParam8(), 'K');
  EXPECT_EQ(alias->Remaining, 2);

  // Without pickers every question counts as cancelled.
  SetProductionPickers(nullptr);
  std::unique_ptr<TProductionQueueItem> lone(NewItem(TechCode(18, qRoute), 1));
  EXPECT_EQ(editor.AddItem(planet, lone.get(), nullptr), aiCancelled);
}

TEST_F(Limits, SetItemCount) {
  TProductionQueueItem* mines = Queued(editor, 1, TechCode(18, qMines), 200);
  Queued(editor, 2, TechCode(18, qMines), 20);
  TProductionQueueItem* off = Queued(editor, 3, TechCode(18, qMinesOff), 15);
  Queued(editor, 4, TechCode(18, qMinesOff), 5);
  TProductionQueueItem* percent = Queued(editor, 5, TechCode(18, qPercent), 90);
  TProductionQueueItem* ships = Queued(editor, 6, TechCode(18, qUnits, true), 32000);
  TProductionQueueItem* scanner = Queued(editor, 7, TechCode(15, 0), 1);
  TProductionQueueItem* gone = Queued(editor, 8, TechCode(15, 1), 4);

  // 200 + 20 queued + 20 installed: 10 more reach MineLimit 250.
  EXPECT_EQ(editor.SetItemCount(planet, mines, 50), 1);
  EXPECT_EQ(mines->Remaining, 210);
  EXPECT_EQ(mines->Total, 210);
  EXPECT_EQ(editor.SetItemCount(planet, mines, 1), 0);
  // Dismantling never passes what is installed minus what is queued.
  EXPECT_EQ(editor.SetItemCount(planet, off, 1), 0);
  // 90 + 30 is cut to 100 with a result of 2; only a request that changes nothing answers 0.
  EXPECT_EQ(editor.SetItemCount(planet, percent, 30), 2);
  EXPECT_EQ(percent->Remaining, 100);
  EXPECT_EQ(editor.SetItemCount(planet, percent, 1), 0);
  // 62 000 would not fit the 16-bit count, so it stops at 32 767.
  EXPECT_EQ(editor.SetItemCount(planet, ships, 30000), 2);
  EXPECT_EQ(ships->Remaining, 32767);
  EXPECT_EQ(editor.SetItemCount(planet, scanner, 1), 0);
  EXPECT_EQ(editor.SetItemCount(planet, mines, -10), 2);
  EXPECT_EQ(mines->Remaining, 200);
  EXPECT_EQ(editor.SetItemCount(planet, mines, 0), 0);
  // A count that falls to 0 removes the item. The pointer is dead afterwards, which is why the
  // check looks for the Id.
  EXPECT_EQ(editor.SetItemCount(planet, gone, -4), 2);
  EXPECT_EQ(editor.FindItem(8), nullptr);
  EXPECT_EQ(editor.Count(), 7);
}

// A partly built item counts its ordered total too: raising it stops where
// either count would leave its 16 bits, so the change sent is the change made.
TEST_F(Limits, RaisingAPartlyBuiltItemKeepsItsTotalInRange) {
  // In the first case the total has room for only 2767 more, so the remaining count rises by 2767
  // too, although it could hold the full 20 000. In the last the total is already at its end and
  // nothing changes.
  struct Case {
    int16_t remaining, total, change;
    int16_t remainingAfter, totalAfter;
  } cases[] = {
      {10000, 30000, 20000, 12767, 32767},
      {10000, 30000, 2000, 12000, 32000},
      {32000, 32000, 30000, 32767, 32767},
      {1, 32767, 5, 1, 32767},
  };
  for (const Case& c : cases) {
    editor.Clear();
    TProductionQueueItem* ships = Queued(editor, 6, TechCode(18, qUnits, true), c.remaining);
    // The item is created with equal counts, so the larger ordered total is set afterwards.
    ships->Total = c.total;
    editor.SetItemCount(planet, ships, c.change);
    EXPECT_EQ(ships->Remaining, c.remainingAfter) << c.remaining << "/" << c.total << " + " << c.change;
    EXPECT_EQ(ships->Total, c.totalAfter) << c.remaining << "/" << c.total << " + " << c.change;
    EXPECT_EQ(ships->Total - c.total, ships->Remaining - c.remaining);
  }
}

}  // namespace
}  // namespace ModelTest
