/*
 * Keeps an own planet's installations and production queue in step with the server. Queue messages
 * enter through TM, which edits the queue directly or, for finished units, passes the item to
 * Constructed; that method also updates installations, minerals, route and planet flags, and picks
 * the event to record. Changes to the queue end in Finish, which stamps the time and tells the
 * main form. In the other direction, the Send methods write one operation each and
 * SendPlanetCommand wraps it with the planet's key; they leave the local state as it is.
 */
#include "client/model/players/production/planetbuilding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "client/foundation/base/floatcast.h"
#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/net/commandsink.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/technology.h"

namespace Game {

// Research is taken from what is left after the share, so the order of the two steps matters. With
// a total of 1000, share rates adding up to 2000 and research rates adding up to 50, Share is 1000
// * 0.1 = 100 and Research is 900 * 0.25 = 225.
TResourceSplit SplitResources(int32_t total, int32_t shareRates, int32_t researchRates) {
  const float a = static_cast<float>(shareRates * 0.00005);
  const float b = static_cast<float>(researchRates * 0.005);
  TResourceSplit split;
  // The rates are the planet record's pairs from the wire: a share of a large
  // total may pass the range.
  split.Share = TruncInt32(total * static_cast<double>(a) + 0.5);
  split.Research = TruncInt32((static_cast<double>(total) - split.Share) * static_cast<double>(b) + 0.5);
  return split;
}

namespace {

// Event templates of the queue messages.
enum : uint32_t {
  evQueueEmpty = 35,
  evQueueFailure = 36,
  evMinesBuilt = 37,
  evFactoriesBuilt = 38,
  evDefencesBuilt = 39,
  evUnitsBuilt = 40,
  evTerraformed = 41,
  evScannerBuilt = 42,
  evStarbaseBuilt = 43,
  evShipBuilt = 44,
  evShipsBuilt = 45,
  evMinesDismantled = 46,
  evFactoriesDismantled = 47,
  evDefencesDismantled = 48,
  evScannerDismantled = 49,
  evStarbaseDismantled = 50,
};

constexpr uint16_t DismantleVariant = 666;

// Minerals returned for a dismantled installation, and the share the
// "Ultimate Recycling" advantage (bit 10) adds to it.
constexpr double RecycleFactor = 0.7;
constexpr double RecycleBonus = 0.3 * 0.45;

// The factor is 0.7, or 0.7 + 0.135 = 0.835 with the advantage; without an own player the plain
// 0.7 applies.
double RecyclingFactor() {
  const bool ultimate = PlayerState().SelfPlayer != nullptr && (PlayerState().SelfPlayer->Advantage & 0x0400) != 0;
  return ultimate ? RecycleFactor + RecycleBonus : RecycleFactor;
}

void WriteKey(TByteWriter& out, const TPlanetKey& key) { out.U32(key.Word).U32(key.IdName); }

// Up to three texts of a queue event: the planet's name first, then usually the item's name and a
// count. All three are passed on, an unset one as an empty string. The strings are held here as
// copies, so they stay valid when the queue item goes away.
struct TEventArgs {
  std::string text[3];
  int count = 3;
  void Send(const TProductionPlanet& planet, uint32_t number, const TMessageContext& message) const {
    const char* args[3] = {text[0].c_str(), text[1].c_str(), text[2].c_str()};
    RecordPlanetEvent(planet, number, args, count, message);
  }
};

}  // namespace

// The index sits in the bits from 9 up and the category in bits 3 to 8: index 5 of category 18 is
// 5 * 512 + 18 * 8 = 2704, before the low flag bits. Without a loaded catalogue the category is
// still checked, but the index is not.
bool ValidItemCode(uint16_t code) {
  const uint8_t index = static_cast<uint8_t>(code >> 9);
  if (code & pcDesign) return index < MaxDesigns;
  const uint8_t category = static_cast<uint8_t>((code >> 3) & 0x3F);
  if (category >= TechnologyCategoryCount) return false;
  return PlayerState().Technology == nullptr || index < PlayerState().Technology->Count(category);
}

// The order and widths must match Load field for field. The route is stored as a planet key, since
// a pointer means nothing in the record; a default key stands for no route.
void TPlanetBuilding::Save(TByteWriter& out) const {
  out.I16(Mines).I16(Factories).U8(DefenceCount).U8(ScannerIndex).U8(DefenceIndex);
  out.I8(PercentAvg).I8(PercentLast).I16(LossAvg).I16(LossLast).U32(UpdatedAt);
  WriteKey(out, RouteTarget ? RouteTarget->PlanetKey() : TPlanetKey());
  TProductionQueue::Save(out);
}

bool TPlanetBuilding::Load(TByteReader& in, const TKeepPlanetRelation& keepPlanetRelation) {
  TPlanetKey route;
  in.I16(Mines);
  in.I16(Factories);
  in.U8(DefenceCount);
  in.U8(ScannerIndex);
  in.U8(DefenceIndex);
  in.I8(PercentAvg);
  in.I8(PercentLast);
  in.I16(LossAvg);
  in.I16(LossLast);
  in.U32(UpdatedAt);
  in.U32(route.Word);
  in.U32(route.IdName);
  if (!in.Ok()) return false;
  RouteTarget = nullptr;
  // The address of RouteTarget is handed over to be filled in, so this object must stay where it
  // is until the relation is resolved. Until then the route reads as none.
  if (!route.IsNone() && keepPlanetRelation) keepPlanetRelation(route, &RouteTarget);
  return TProductionQueue::Load(in);
}

// The sum is formed as int, so it cannot overflow the 8-bit members, and the division drops the
// fraction. Starting from nothing, 10 gives the pair 10/10; then 40 gives (10 + 10 + 40) / 3 = 20
// and a last value of 40.
void TPlanetBuilding::AddPercent(int8_t value) {
  if (PercentAvg == 0 && PercentLast == 0) {
    PercentAvg = PercentLast = value;
  } else {
    PercentAvg = static_cast<int8_t>((PercentAvg + PercentLast + value) / 3);
    PercentLast = value;
  }
}

void TPlanetBuilding::AddLoss(int16_t value) {
  if (LossAvg == 0) {
    LossAvg = LossLast = value;
  } else {
    LossAvg = static_cast<int16_t>((LossAvg + LossLast + value) / 3);
    LossLast = value;
  }
}

// Call it after the change is complete, because the main form is notified from here. A planet that
// is not selected gets the new time but no notification.
void TPlanetBuilding::Finish(const TProductionPlanet& planet, uint8_t subCode) {
  UpdatedAt = Server().ServerParams.ModelTime;
  if (planet.IsSelected()) NotifyMainForm(nkMain, subCode, static_cast<int32_t>(planet.PlanetId()));
}

// Each case reads its whole message before it touches the building, so a short message returns
// false with the queue as it was. An item id that is not in the queue is no error: the message
// counts as handled.
bool TPlanetBuilding::TM(TProductionPlanet& planet, uint8_t subKind, TByteReader& in, const TMessageContext& message) {
  switch (subKind) {
    case pqEmpty: {
      Server().MessageTrace += "PQEmpty ";
      Clear();
      // The server's answer settles the queue, so the mark for changes already sent is taken off.
      planet.SetPlanetFlags(planet.PlanetFlags() & ~pfChangesSent);
      Finish(planet, mnQueueChanged);
      const TString name = planet.PlanetName();
      const char* args[1] = {name.c_str()};
      RecordPlanetEvent(planet, evQueueEmpty, args, 1, message);
      return true;
    }
    case pqFullInfo: {
      Server().MessageTrace += "PQFullInfo ";
      uint8_t n = 0;
      if (!in.U8(n)) return false;
      // Items are gathered in a separate queue, and the present one is cleared only when all n
      // have been read and checked.
      TProductionQueue read;
      for (uint8_t i = 0; i < n; ++i) {
        auto* item = new TProductionQueueItem();
        in.U8(item->Id);
        in.U16(item->Code);
        in.I16(item->Remaining);
        in.I16(item->Total);
        in.Bytes(item->Params, sizeof item->Params);
        // Appended before the checks, so that on an early return the item belongs to the temporary
        // queue and not to a loose pointer.
        read.Append(item);
        if (!in.Ok() || !ValidItemCode(item->Code) || read.Count() > MaxQueueItems) return false;
      }
      Clear();
      while (TProductionQueueItem* p = read.Head()) {
        // A copy goes into this queue because the temporary one still owns its item, which is
        // deleted right after.
        Append(new TProductionQueueItem(*p));
        read.DeleteItem(p);
      }
      planet.SetPlanetFlags(planet.PlanetFlags() & ~pfChangesSent);
      Finish(planet, mnQueueRebuilt);
      return true;
    }
    case pqRefresh: {
      Server().MessageTrace += "PQRefresh ";
      uint8_t id = 0;
      int16_t remaining = 0;
      uint8_t params[16];
      in.U8(id);
      in.I16(remaining);
      in.Bytes(params, sizeof params);
      if (!in.Ok()) return false;
      TProductionQueueItem* item = FindItem(id);
      if (item == nullptr) return true;
      // The units finished since the last report: 10 remaining before and 7 now gives 3. A zero or
      // negative difference leaves the installations alone, but the new count is still stored
      // below.
      const int d = item->Remaining - remaining;
      if (d > 0 && !item->IsDesign()) {
        const TBaseTechnology* t = item->Technology();
        if (item->Category() == tcPlanetaryDefence) {
          if (item->Index() == DefenceIndex) {
            DefenceCount = static_cast<uint8_t>(std::min(DefenceCount + d, 255));
          } else {
            // Defences of another type replace the installed ones, so the count starts again from
            // the units just built instead of adding to the old type's.
            DefenceCount = static_cast<uint8_t>(std::min(d, 255));
            DefenceIndex = item->Index();
          }
        } else if (item->Category() == tcPlanetaryQueue && t != nullptr && t->Mass == 0) {
          // The difference of two counts from the wire: the installations stop
          // at their 16 bits.
          if (t->Flags & 0x0020) Mines = SaturateInt16(Mines + d);
          else if (t->Flags & 0x0040) Factories = SaturateInt16(Factories + d);
        }
      }
      item->Remaining = remaining;
      std::memcpy(item->Params, params, sizeof params);
      // The item the server reports on moves to the head, so the local order follows the server's.
      if (item != m_pHead) MoveToTop(item);
      planet.SetPlanetFlags(planet.PlanetFlags() & ~pfChangesSent);
      Finish(planet, mnQueueChanged);
      return true;
    }
    case pqConstructed: {
      Server().MessageTrace += "PQConstructed ";
      uint8_t id = 0;
      uint16_t unused = 0;
      int16_t remaining = 0;
      uint8_t params[16];
      in.U8(id);
      // Read only to move past the two bytes; without it the remaining count would be taken from
      // the wrong place.
      in.U16(unused);
      in.I16(remaining);
      in.Bytes(params, sizeof params);
      if (!in.Ok()) return false;
      TProductionQueueItem* item = FindItem(id);
      if (item == nullptr) return true;
      return Constructed(planet, item, remaining, params, message);
    }
    case pqFailureMP: {
      Server().MessageTrace += "PQFailureMP ";
      uint8_t id = 0;
      if (!in.U8(id)) return false;
      // The failure event below is recorded even when the item is already gone; only the deletion
      // and the notification depend on finding it.
      if (TProductionQueueItem* item = FindItem(id)) {
        DeleteItem(item);
        Finish(planet, mnQueueChanged);
      }
      const TString name = planet.PlanetName();
      const char* args[1] = {name.c_str()};
      RecordPlanetEvent(planet, evQueueFailure, args, 1, message);
      return true;
    }
    default:
      Server().MessageTrace += "end unpack ";
      return false;
  }
}

// Applies the effect of d finished units to the planet, then records the event, and only then
// deletes or updates the item. An item whose design or technology cannot be found has no effect
// and no event, but its count is still brought up to date.
bool TPlanetBuilding::Constructed(TProductionPlanet& planet, TProductionQueueItem* item, int16_t remaining,
                                  const uint8_t params[16], const TMessageContext& message) {
  const int d = item->Remaining - remaining;
  TEventArgs event;
  // The assignment copies the characters, so the temporary name may end with this statement.
  event.text[0] = planet.PlanetName().c_str();
  const std::string total = std::to_string(item->Total);
  // Zero means no event; several branches leave it so until the last unit is done.
  uint32_t number = 0;

  if (item->IsDesign()) {
    if (const TDesignItem* design = item->Design()) {
      event.text[1] = design->Name.c_str();
      if (!design->IsShip()) {
        number = evStarbaseBuilt;
      } else if (remaining < 1 && item->Total != 1) {
        // The plural event waits for the end of an order of more than one. An order of 5 ships
        // with 2 remaining reports a single ship; with 0 remaining it reports 5 ships.
        number = evShipsBuilt;
        event.text[2] = total;
      } else {
        number = evShipBuilt;
      }
    }
  } else if (const TBaseTechnology* t = item->Technology()) {
    event.text[1] = t->GetName();
    const uint8_t index = item->Index();
    const uint16_t flags = t->Flags;
    const uint16_t variant = t->Mass;
    switch (item->Category()) {
      case tcPlanetaryScanner:
        ScannerIndex = index;
        number = evScannerBuilt;
        break;
      case tcPlanetaryDefence:
        if (index == DefenceIndex) {
          // The difference comes from two reported counts and may be negative or large, so the
          // result is held to the 8 bits of the count.
          DefenceCount = static_cast<uint8_t>(std::clamp(DefenceCount + d, 0, 255));
        } else {
          DefenceCount = static_cast<uint8_t>(std::clamp(d, 0, 255));
          DefenceIndex = index;
        }
        if (remaining == 0) {
          number = evDefencesBuilt;
          event.text[2] = total;
        }
        break;
      case tcPlanetaryTerraforming:
        if (PlayerState().SelfPlayer != nullptr) {
          const auto* terraform = static_cast<const TPlanetaryTerraforming*>(t);
          // The step count is passed as 8 bits, so it is clamped before the cast; a bare cast
          // could turn 200 into -56.
          planet.TerraformStep(terraform->Change, static_cast<int8_t>(std::clamp(d, -128, 127)),
                               *PlayerState().SelfPlayer);
        }
        if (remaining == 0) {
          number = evTerraformed;
          event.text[2] = total;
        }
        break;
      case tcPlanetaryQueue: {
        // Shared by mines and factories: variant 0 builds, any other variant dismantles.
        // Dismantling stops at zero, so 20 installed less 5 leaves 15, and less 25 leaves 0.
        auto installation = [&](int16_t& count, uint32_t built, uint32_t dismantled) {
          if (variant == 0) count = SaturateInt16(count + d);
          else count = d < count ? static_cast<int16_t>(count - d) : 0;
          if (remaining == 0) {
            if (variant == 0) {
              number = built;
              event.text[2] = total;
            } else {
              number = dismantled;
              // The dismantling events carry the count where the building ones carry the item's
              // name, so the third text is emptied.
              event.text[1] = total;
              event.text[2].clear();
            }
          }
        };
        if (flags & 0x0020) {
          installation(Mines, evMinesBuilt, evMinesDismantled);
        } else if (flags & 0x0040) {
          installation(Factories, evFactoriesBuilt, evFactoriesDismantled);
        } else if (flags & 0x0080) {
          number = evUnitsBuilt;
        } else if (flags & 0x0400) {
          if (variant == DismantleVariant && planet.HasStarbase()) number = evStarbaseDismantled;
        } else if (flags & 0x0100) {
          // Looked up while DefenceIndex still names the installed type; the index may be reset
          // further down.
          const TBaseTechnology* installed =
              PlayerState().SelfPlayer ? PlayerState().SelfPlayer->Technologies.Item(tcPlanetaryDefence, DefenceIndex)
                                       : nullptr;
          if (variant == DismantleVariant && DefenceIndex != NoInstallation) {
            // No more can be recycled than is installed. With 4 units at a cost of 10 of a
            // mineral, 10 * 4 * 0.7 = 28 goes back to the stock. The loop covers the three
            // minerals and leaves out the fourth cost, the resources.
            const int k = std::min(d, static_cast<int>(DefenceCount));
            const double factor = RecyclingFactor();
            for (int i = 0; i < 3 && installed != nullptr; ++i)
              if (installed->Cost[i] > 0)
                planet.SetMineral(i, AddToStock(planet.Mineral(i), installed->Cost[i] * k * factor));
            DefenceCount = static_cast<uint8_t>(DefenceCount - std::max(k, 0));
            // With the last unit gone the type is forgotten too, so a count of zero left by
            // dismantling goes with NoInstallation.
            if (DefenceCount == 0) DefenceIndex = NoInstallation;
            number = evDefencesDismantled;
            event.text[1] = total;
            event.text[2].clear();
          }
        } else if (flags & 0x0200) {
          if (variant == DismantleVariant && ScannerIndex != NoInstallation) {
            const TBaseTechnology* installed =
                PlayerState().SelfPlayer ? PlayerState().SelfPlayer->Technologies.Item(tcPlanetaryScanner, ScannerIndex)
                                         : nullptr;
            const double factor = RecyclingFactor();
            for (int i = 0; i < 3 && installed != nullptr; ++i)
              if (installed->Cost[i] > 0)
                planet.SetMineral(i, AddToStock(planet.Mineral(i), installed->Cost[i] * factor));
            ScannerIndex = NoInstallation;
            // The map is marked for redrawing because the planet no longer has its scanner.
            Server().UniverseState |= usRedrawMap;
            number = evScannerDismantled;
          }
        } else if (flags & 0x2000) {
          TProductionPlanet* target = planet.FindPlanet(item->GetParam32());
          // The planet naming itself means no target, stored as null. A planet id that is not
          // found leaves target null as well, and the tests below then keep the present setting;
          // so target and value must stay apart.
          TProductionPlanet* value = target == &planet ? nullptr : target;
          if (variant == 0) {
            if (target != nullptr && target != RouteTarget) RouteTarget = value;
          } else if (variant == 1) {
            if (target != nullptr && (planet.PlanetFlags() & pfUnitEntries) && planet.HasStarbase() &&
                planet.MassDriverTarget() != target)
              planet.SetMassDriverTarget(value);
          }
        } else if (flags & 0x4000) {
          if (variant == 1) planet.SetPlanetFlags(planet.PlanetFlags() | pfOnlyRemainder);
          else if (variant == 0) planet.SetPlanetFlags(planet.PlanetFlags() & ~pfOnlyRemainder);
        }
        break;
      }
      default:
        break;
    }
  }

  // Sent before the item is deleted; the texts are copies in any case.
  if (number != 0) event.Send(planet, number, message);
  if (remaining == 0) {
    DeleteItem(item);
  } else {
    item->Remaining = remaining;
    std::memcpy(item->Params, params, sizeof item->Params);
  }
  Finish(planet, mnQueueRebuilt);
  return true;
}

// The operation count is written as given and not checked against the body, so the caller must
// pass the number of operations it wrote.
bool SendPlanetCommand(const TProductionPlanet& planet, uint16_t operations, const TByteWriter& body) {
  if (!CanSendCommands()) return false;
  TByteWriter command;
  command.U8(ccObject);
  WriteKey(command, planet.PlanetKey());
  command.U16(operations).Bytes(body.Span());
  QueueCommand(command);
  return true;
}

// Sends the request only; the planet's pfOnlyRemainder flag is not changed here.
bool TPlanetBuilding::SendOnlyRmd(const TProductionPlanet& planet, bool on) {
  TByteWriter op;
  op.U8(poOnlyRmd).U8(on ? 1 : 0);
  return SendPlanetCommand(planet, 1, op);
}

bool TPlanetBuilding::SendRoute(const TProductionPlanet& planet, const TProductionPlanet* target) {
  TByteWriter op;
  op.U8(poRoute);
  // Routing to the planet itself tells the server to drop the route.
  WriteKey(op, (target ? target : &planet)->PlanetKey());
  return SendPlanetCommand(planet, 1, op);
}

// As with the route, a null target is sent as the planet's own key, which matches how Constructed
// turns the planet itself back into null.
bool TPlanetBuilding::SendMDTarget(const TProductionPlanet& planet, const TProductionPlanet* target) {
  TByteWriter op;
  op.U8(poMDTarget);
  WriteKey(op, (target ? target : &planet)->PlanetKey());
  return SendPlanetCommand(planet, 1, op);
}

bool TPlanetBuilding::SendMDWarp(const TProductionPlanet& planet, uint8_t warp) {
  TByteWriter op;
  op.U8(poMDWarp).U8(warp);
  return SendPlanetCommand(planet, 1, op);
}

bool TPlanetBuilding::SendMDLimit(const TProductionPlanet& planet, uint16_t limit) {
  TByteWriter op;
  op.U8(poMDLimit).U16(limit);
  return SendPlanetCommand(planet, 1, op);
}

}  // namespace Game
