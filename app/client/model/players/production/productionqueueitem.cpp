/*
 * Stores, restores and interprets one production queue entry. Code drives the lookup: its design
 * bit, category and index select an item among the own player's designs or technologies, and
 * CompletionPercent weighs that item's costs against the amounts kept in Params. The lookups go
 * through PlayerState().SelfPlayer, so without an own player an entry has no item and reports 0
 * percent.
 */
#include "client/model/players/production/productionqueueitem.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/base/floatcast.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/basetechnology.h"

namespace Game {

TProductionQueueItem::TProductionQueueItem(const TProductionQueueItem& other)
    : Id(other.Id),
      Code(other.Code),
      Remaining(other.Remaining),
      Total(other.Total),
      Time1(other.Time1),
      Time2(other.Time2) {
  std::memcpy(Params, other.Params, sizeof Params);
}

void TProductionQueueItem::Save(TByteWriter& out) const {
  out.U8(Id).U16(Code);
  for (int copy = 0; copy < 2; ++copy) {
    out.Bytes(Params, sizeof Params).I16(Remaining).I16(Total).U32(Time1).U32(Time2);
    // Only the first copy is followed by the filler: 3 + 28 + 1 + 28 makes the 60 bytes of
    // ProductionItemSize.
    if (copy == 0) out.U8(0);
  }
}

bool TProductionQueueItem::Load(TByteReader& in) {
  uint8_t id = 0;
  uint16_t code = 0;
  in.U8(id);
  in.U16(code);
  // 16 + 2 + 2 + 4 + 4 bytes of copy and 1 of filler; keep in step with Save.
  in.Skip(29);  // the first copy and the filler
  uint8_t params[16];
  int16_t remaining = 0, total = 0;
  uint32_t time1 = 0, time2 = 0;
  in.Bytes(params, sizeof params);
  in.I16(remaining);
  in.I16(total);
  in.U32(time1);
  in.U32(time2);
  // Everything went into locals so far, so a short input leaves the item unchanged.
  if (!in.Ok()) return false;
  Id = id;
  Code = code;
  std::memcpy(Params, params, sizeof Params);
  Remaining = remaining;
  Total = total;
  Time1 = time1;
  Time2 = time2;
  return true;
}

TBaseTechnology* TProductionQueueItem::Technology() const {
  if (IsDesign() || PlayerState().SelfPlayer == nullptr) return nullptr;
  return PlayerState().SelfPlayer->Technologies.Item(Category(), Index());
}

TDesignItem* TProductionQueueItem::Design() const {
  if (!IsDesign() || PlayerState().SelfPlayer == nullptr) return nullptr;
  return PlayerState().SelfPlayer->Designs.Design(Index());
}

float TProductionQueueItem::Invested(int i) const {
  float v;
  const uint32_t bits = GetLE32(Params + 4 * i);
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void TProductionQueueItem::SetInvested(int i, float amount) {
  uint32_t bits;
  std::memcpy(&bits, &amount, sizeof bits);
  PutLE32(Params + 4 * i, bits);
}

int TProductionQueueItem::CompletionPercent() const {
  double cost[4] = {};
  bool countsUnits = false;
  if (const TDesignItem* design = Design()) {
    for (int i = 0; i < 4; ++i) cost[i] = design->Cost[i];
  } else if (const TBaseTechnology* item = Technology()) {
    for (int i = 0; i < 4; ++i) cost[i] = item->Cost[i];
    countsUnits = Category() == 18 && (item->Flags & 0x0080) != 0;
  }
  double sum = 0.0;
  int terms = 0;
  for (int i = 0; i < 4; ++i) {
    if (cost[i] == 0.0) continue;
    double paid = Invested(i);
    // The negated test also turns a NaN into 0.
    if (!(paid > 0.0)) paid = 0.0;
    sum += std::min(paid * 100.0 / cost[i], 100.0);
    ++terms;
  }
  // Costs of 0 do not enter the mean: costs 100 and 50 with 50 paid on each give (50 + 100) / 2 =
  // 75. With Total 4 and Remaining 3, an entry that counts units then gets (100 + 75) / 4 = 43.75,
  // returned as 43.
  double result = terms > 0 ? sum / terms : 0.0;
  // A total of 0 would divide by zero: nothing ordered is nothing done.
  if (countsUnits) result = Total > 0 ? ((Total - Remaining) * 100.0 + result) / Total : 0.0;
  // The invested amounts are the server's floats and the costs the catalogue's:
  // the result may lie past any integer.
  return TruncInt32(std::floor(result));
}

}  // namespace Game
