// Turns the player's edit of a queue into the fewest planet-command operations
// against the server's copy it started from: deletions and count changes of the
// server's items, the moves that bring the kept items into the edited order
// (one "to the head" for the first place, "one up" steps for the others), then
// the new items, each added after the nearest kept item above it.
#include <algorithm>
#include <vector>

#include "client/foundation/net/commandsink.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/production/productionqueue.h"

namespace Game {

namespace {

struct TKept {
  uint8_t id;
  int k;         // place among the kept items in the server's order
  int position;  // place in the edited queue
};

void WriteAdd(TByteWriter& ops, const TProductionQueueItem& item, uint8_t anchor) {
  ops.U8(poAdd).U16(item.Code).I16(item.Total).U8(anchor);
  if (item.HasLetter()) ops.U8(item.GetParam8());
  else if (item.HasPlanetId()) ops.U32(item.GetParam32());
}

}  // namespace

bool TProductionQueue::SendChanges(const TProductionPlanet& planet, TProductionQueue& edited) const {
  if (!CanSendCommands()) return false;
  const TPlanetBuilding* live = planet.Building();
  TByteWriter ops;
  uint16_t n = 0;

  if (m_pHead != nullptr && edited.Head() == nullptr) {
    ops.U8(poClear);
    n = 1;
  } else {
    std::vector<TKept> kept;
    for (const TProductionQueueItem* s = m_pHead; s != nullptr; s = s->Next) {
      TProductionQueueItem* e = edited.FindItem(s->Id);
      if (s->Id == NewItemId) e = nullptr;
      if (e == nullptr) {
        ops.U8(poDelete).U8(s->Id);
        ++n;
      } else if (e->Total == s->Total) {
        kept.push_back({s->Id, static_cast<int>(kept.size()), edited.IndexOf(s->Id)});
      } else if (live != nullptr && live->FindItem(s->Id) != nullptr) {
        ops.U8(poChangeCount).U8(s->Id).I16(static_cast<int16_t>(e->Total - s->Total));
        ++n;
        kept.push_back({s->Id, static_cast<int>(kept.size()), edited.IndexOf(s->Id)});
      } else if (e->Total > s->Total) {
        // The server finished the item meanwhile: what the player added on
        // top of it is ordered as a new item.
        e->Id = NewItemId;
        e->Remaining = e->Total = static_cast<int16_t>(e->Total - s->Total);
      }
    }

    std::stable_sort(kept.begin(), kept.end(), [](const TKept& a, const TKept& b) { return a.position < b.position; });
    for (size_t i = 0; i < kept.size(); ++i) {
      const int k = kept[i].k;
      if (k == static_cast<int>(i)) continue;
      if (i == 0) {
        ops.U8(poToTop).U8(kept[i].id);
        ++n;
      } else {
        for (int step = static_cast<int>(i); step < k; ++step) {
          ops.U8(poUp).U8(kept[i].id);
          ++n;
        }
      }
      for (size_t j = i + 1; j < kept.size(); ++j)
        if (kept[j].k < k) ++kept[j].k;
    }

    if (edited.Head() != nullptr) {
      uint8_t anchor = edited.Head()->Id;
      std::vector<const TProductionQueueItem*> pending;
      auto flush = [&]() {
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
          WriteAdd(ops, **it, anchor);
          ++n;
        }
        pending.clear();
      };
      for (const TProductionQueueItem* e = edited.Head(); e != nullptr; e = e->Next) {
        if (e->Id == NewItemId) {
          pending.push_back(e);
          continue;
        }
        flush();
        anchor = e->Id;
      }
      flush();
    }
  }

  if (n == 0) return true;
  return SendPlanetCommand(planet, n, ops);
}

}  // namespace Game
