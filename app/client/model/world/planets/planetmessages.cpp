// The planet's server messages: the records that carry its state (sub-codes 1,
// 2, 3, 7, 8, 18, 19, 27, 4 and 5), the incidents (planetevents.cpp) and the
// production-queue messages, which go to the building.
//
// Records after the sub-code, little-endian:
//   1 "FullInfo "        natural environment i8[3], environment i8[3],
//                        concentrations u8[3], minerals i32[3], population i32,
//                        then the building block
//   2 "RefreshSelf "     concentrations u8[3], minerals i32[3], population i32,
//                        pair A value i8, pair B value i16, starbase value u32
//   3, 7 "RefreshOther " time u32, header u32 (bits 0-7 owner, 8-29 population,
//                        30 minerals present, 31 concentrations absent),
//                        starbase reference word u16, natural environment
//                        i8[3], environment i8[3], [concentrations u8[3]],
//                        [minerals i32[3]]
//   8 "Colonize "        fleet key (8), natural environment, environment,
//                        concentrations, minerals and population, server flags u8
//   18 "RefreshBuilding " the building block
//   19 "RefreshTerraform " natural environment i8[3], environment i8[3]
//   27                   nothing (the starbase is gone)
// Building block: server flags u8 (bit 0 remainder only, bit 1 the server's
//   mark), pair A value i8, pair B value i16, mines u16, factories u16,
//   defences u8, scanner type u8 (255 none), defence type u8 (255 none), route
//   target key (8), starbase design index u8 (255 none) and, only when it is not
//   255, u32 (not kept), mass-driver warp u8, limit u16, target key (8).
#include <cstdio>
#include <string>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/planets/planet.h"

namespace Game {

namespace {

// Marks an absent scanner, defence type or starbase design. The range checks in Read let it
// through, so it must never become a real index.
constexpr uint8_t NoIndex = 255;

// Holds a record's values while it is read, so that the planet changes only after the whole record
// has proved complete. The zeros stand in for blocks the record leaves out.
struct TStateBlocks {
  int8_t natural[3] = {};
  int8_t environment[3] = {};
  uint8_t concentration[3] = {};
  int32_t minerals[3] = {};
  int32_t population = 0;
};

// Natural values come first on the wire. Nothing is checked here: the callers test the reader
// once, after their last field.
void ReadEnvironment(TByteReader& in, TStateBlocks& b) {
  for (int8_t& v : b.natural) in.I8(v);
  for (int8_t& v : b.environment) in.I8(v);
}

// Population belongs to this block in FullInfo, RefreshSelf and Colonize. RefreshOther can't use
// it, because there both arrays are optional and the population sits in the header.
void ReadMinerals(TByteReader& in, TStateBlocks& b) {
  for (uint8_t& v : b.concentration) in.U8(v);
  for (int32_t& v : b.minerals) in.I32(v);
  in.I32(b.population);
}

// The building state as sent, read in full before ApplyBuilding touches the planet. Without a
// starbase the last three fields keep their defaults.
struct TBuildingBlock {
  uint8_t serverFlags = 0;
  int8_t pairA = 0;
  int16_t pairB = 0;
  uint16_t mines = 0, factories = 0;
  uint8_t defences = 0, scanner = NoIndex, defenceType = NoIndex;
  TObjectKey route;
  uint8_t starbase = NoIndex;
  uint8_t warp = 0;
  uint16_t limit = 0;
  TObjectKey target;

  // Reads the block; false when it runs short or an index names nothing.
  bool Read(TByteReader& in) {
    in.U8(serverFlags);
    in.I8(pairA);
    in.I16(pairB);
    in.U16(mines);
    in.U16(factories);
    in.U8(defences);
    in.U8(scanner);
    in.U8(defenceType);
    route.Read(in);
    in.U8(starbase);
    // The stream holds these fields only when a starbase is named. The four unused bytes still
    // have to be skipped, or warp, limit and target would be read from the wrong place.
    if (starbase != NoIndex) {
      in.Skip(4);
      in.U8(warp);
      in.U16(limit);
      target.Read(in);
    }
    // Tested before the indexes, which mean nothing after a short read.
    if (!in.Ok()) return false;
    // With 12 entries in a category, 11 passes, 12 is refused and 255 passes as none. While no
    // technology table is loaded there is nothing to compare with, so every index passes.
    auto known = [](uint8_t index, uint8_t category) {
      return index == NoIndex || PlayerState().Technology == nullptr ||
             index < PlayerState().Technology->Count(category);
    };
    return known(scanner, tcPlanetaryScanner) && known(defenceType, tcPlanetaryDefence) &&
           (starbase == NoIndex || starbase < MaxDesigns);
  }
};

// Turns a key from a message into the pointer kept as route or mass-driver target; a none key
// gives null without a lookup.
TPlanet* PlanetOf(const TObjectKey& key) { return key.IsNone() ? nullptr : AsPlanet(Game::FindObject(key)); }

// Raises 1 to 4 to 5 and leaves the rest alone: 3 counts as 5, while 0, -12 and 40 stay as they
// are. Only the report's colonist figures and its choice of text use it.
int CountedHabitability(int h) { return h >= 1 && h <= 4 ? 5 : h; }

}  // namespace

// Returns true when the message was taken, even if it changed nothing, and false when it was
// refused. The handlers get the reader placed just after the sub-code.
bool TPlanet::TM(TByteReader& in, const TMessageContext& message) {
  Server().MessageTrace += "TPlanet::TM ";
  // A planet whose state is dated ahead of the model time takes no message at all; the sub-code is
  // not even read.
  if (LastUpdate > ModelTime()) return false;
  uint8_t code = 0;
  if (!in.U8(code)) return false;
  switch (code) {
    case scFullInfo:
      Server().MessageTrace += "FullInfo ";
      return MessageFullInfo(in);
    case scRefreshSelf:
      Server().MessageTrace += "RefreshSelf ";
      return MessageRefreshSelf(in);
    // Both codes share one layout and one handler; a report also raises an event once the planet
    // is updated.
    case scRefreshOther:
    case scReport:
      Server().MessageTrace += "RefreshOther ";
      return MessageRefreshOther(in, code == scReport, message);
    case scColonize:
      Server().MessageTrace += "Colonize ";
      return MessageColonize(in, message);
    case scRefreshBuilding:
      Server().MessageTrace += "RefreshBuilding ";
      return MessageRefreshBuilding(in);
    case scRefreshTerraform:
      Server().MessageTrace += "RefreshTerraform ";
      return MessageRefreshTerraform(in);
    case scStarbaseGone:
      RemoveStarbase();
      FinishObjectMessage(this, false);
      NeighboursChanged();
      return true;
    // Accepted without reading further or changing the planet.
    case scMarkDelete:
    case scLostVisible:
      Server().MessageTrace += "MarkDelete,LostVisible ";
      return true;
    case scCometCrash:
    case scCapture:
    case scKillAttacker:
    case scLostAttacker:
    case scAbandon:
    case scMPAttack:
    case scMPArrived:
    case scMPCrash:
    case scScrapFleet2Planet:
    case scBombardment:
    case scFleetBegUpgrade:
    case scFleetTarget2Transfer:
    case scEarthquake:
    case scDefOrbitalAttack:
      return MessageIncident(code, in, message);
    // Any other code is offered to the building, which needs the code as well because the reader
    // is already past it. A planet without a building refuses the message.
    default:
      Server().MessageTrace += "m_pBuilding ";
      return m_pBuilding ? m_pBuilding->TM(*this, code, in, message) : false;
  }
}

namespace {

// The building, flag and starbase steps shared by FullInfo and RefreshBuilding.
void ApplyBuilding(TPlanet& planet, const TBuildingBlock& b) {
  uint8_t& flags = planet.Planet.Flags;
  // Both bits are cleared first, so a flag the server no longer sends goes away. Server flags of 2
  // drop plOnlyRemainder and set plServerMark; other bits, such as plDetails, survive.
  flags = static_cast<uint8_t>((flags & ~(plOnlyRemainder | plServerMark)) | (b.serverFlags & 1 ? plOnlyRemainder : 0) |
                               (b.serverFlags & 2 ? plServerMark : 0));
  // The building must be in place by now: FullInfo creates one when it takes over an unowned
  // planet, and RefreshBuilding turns back planets that are not own.
  TPlanetBuilding& building = planet.OwnBuilding();
  building.Mines = static_cast<int16_t>(b.mines);
  building.Factories = static_cast<int16_t>(b.factories);
  building.DefenceCount = b.defences;
  building.ScannerIndex = b.scanner;
  building.DefenceIndex = b.defenceType;
  building.RouteTarget = PlanetOf(b.route);
  building.AddPercent(b.pairA);
  building.AddLoss(b.pairB);
  // A different design counts as a different starbase. With design 3 held and 5 sent, the old one
  // is removed here and the next line builds the new one; with 3 sent, the object stays and only
  // its mass-driver settings change.
  if (planet.StarBase && (b.starbase == NoIndex || b.starbase != planet.StarBase->Design)) planet.RemoveStarbase();
  if (!planet.StarBase && b.starbase != NoIndex) planet.StarBase = std::make_unique<TStarBase>(b.starbase, planet);
  if (planet.StarBase) {
    planet.StarBase->MDWarp = b.warp;
    planet.StarBase->MDLimit = b.limit;
    planet.StarBase->MDTarget = PlanetOf(b.target);
  }
}

}  // namespace

bool TPlanet::MessageFullInfo(TByteReader& in) {
  TStateBlocks s;
  TBuildingBlock b;
  ReadEnvironment(in, s);
  ReadMinerals(in, s);
  if (!b.Read(in)) return false;
  const uint8_t self = WorldPlayers().SelfNumber();
  // Has to precede the writes below. The later test for owner 0 relies on this call to make a
  // planet taken from another player get a new building.
  if (Object.IdOwner != 0 && Object.IdOwner != self) ClearOwner();
  Planet.Flags |= plDetails;
  std::copy(std::begin(s.natural), std::end(s.natural), Planet.NaturalEnv);
  std::copy(std::begin(s.environment), std::end(s.environment), Planet.Environment);
  std::copy(std::begin(s.concentration), std::end(s.concentration), Planet.Concentration);
  std::copy(std::begin(s.minerals), std::end(s.minerals), Planet.Minerals);
  Planet.Population = s.population;
  // An own planet keeps its building, while an unowned one becomes ours with an empty one. This
  // must happen before ApplyBuilding fills it.
  if (Object.IdOwner == 0) {
    Object.IdOwner = self;
    m_pBuilding = std::make_unique<TPlanetBuilding>();
  }
  RecomputeHabitability();
  ApplyBuilding(*this, b);
  FinishObjectMessage(this);
  Select();
  return true;
}

bool TPlanet::MessageRefreshSelf(TByteReader& in) {
  TStateBlocks s;
  int8_t pairA = 0;
  int16_t pairB = 0;
  uint32_t value = 0;
  ReadMinerals(in, s);
  in.I8(pairA);
  in.I16(pairB);
  in.U32(value);
  if (!in.Ok()) return false;
  // The record describes an own planet, so if the planet is not ours its values are dropped and
  // the owner is cleared. The message still counts as handled.
  if (!IsOwn()) {
    ClearOwner();
    FinishObjectMessage(this);
    return true;
  }
  std::copy(std::begin(s.concentration), std::end(s.concentration), Planet.Concentration);
  std::copy(std::begin(s.minerals), std::end(s.minerals), Planet.Minerals);
  Planet.Population = s.population;
  OwnBuilding().AddPercent(pairA);
  OwnBuilding().AddLoss(pairB);
  // The value is in the record with or without a starbase, and is dropped when there is none.
  if (StarBase) StarBase->Value = value;
  FinishObjectMessage(this, false);
  return true;
}

bool TPlanet::MessageRefreshOther(TByteReader& in, bool report, const TMessageContext& message) {
  uint32_t time = 0, header = 0;
  uint16_t word = 0;
  TStateBlocks s;
  in.U32(time);
  in.U32(header);
  in.U16(word);
  ReadEnvironment(in, s);
  // The two presence bits have opposite senses: bit 31 set means no concentrations, bit 30 set
  // means minerals follow. A header of 0x40000A03 gives owner 3, population 10 and both blocks
  // present.
  const bool withConcentrations = !(header & 0x80000000u);
  const bool withMinerals = (header & 0x40000000u) != 0;
  if (withConcentrations)
    for (uint8_t& v : s.concentration) in.U8(v);
  if (withMinerals)
    for (int32_t& v : s.minerals) in.I32(v);
  if (!in.Ok()) return false;

  // Comes before the new owner is stored, since clearing afterwards would undo it.
  if (IsOwn()) ClearOwner();
  const uint8_t owner = static_cast<uint8_t>(header & 0xFF);
  // plDetails follows the minerals: a record without them clears the flag and zeroes the amounts,
  // so old figures do not linger.
  Planet.Flags = static_cast<uint8_t>(withMinerals ? Planet.Flags | plDetails : Planet.Flags & ~plDetails);
  for (int i = 0; i < 3; ++i) Planet.Minerals[i] = withMinerals ? s.minerals[i] : 0;
  Object.IdOwner = owner;
  std::copy(std::begin(s.natural), std::end(s.natural), Planet.NaturalEnv);
  std::copy(std::begin(s.environment), std::end(s.environment), Planet.Environment);
  // Without them the concentrations last seen stay.
  if (withConcentrations) std::copy(std::begin(s.concentration), std::end(s.concentration), Planet.Concentration);
  // The mask keeps 22 bits, so the largest population a header can carry is 4194303.
  Planet.Population = static_cast<int32_t>((header >> 8) & 0x3FFFFF);
  RecomputeHabitability();
  // An owner missing from the player list is cleared again. The early return skips the starbase,
  // LastUpdate, redraw and event steps, yet the message counts as handled.
  if (owner != 0 && !WorldPlayers().Exists(owner)) {
    // Once per session: a server that names a player it never sent names it
    // in every report of every such planet.
    char text[80];
    std::snprintf(text, sizeof text, "on planet#: %d, unknown player #:%d", static_cast<int32_t>(Object.IdName), owner);
    ReportOnce(text, "unknown player");
    ClearOwner();
    return true;
  }
  // The low seven bits are the design index, and 100 or more means no starbase. A word of 0x83
  // names design 3; a new starbase is given the whole word, upper bits included.
  const uint8_t d = word & 0x7F;
  if (StarBase) {
    if (d >= 100) {
      RemoveStarbase();
    } else if (d == StarBase->Design) {
      // The same design keeps the existing object, so only its flags are refreshed.
      StarBase->RefreshFlags(*this);
    } else {
      RemoveStarbase();
      if (owner != 0) StarBase = std::make_unique<TStarBase>(word, *this);
    }
  } else if (d < 100 && owner != 0) {
    // A new starbase needs an owner, so an unowned planet gets none even if the word names a
    // design.
    StarBase = std::make_unique<TStarBase>(word, *this);
  }
  ApplyScannerFilter();
  // The record's own time, not the time of arrival. TM compares it with the model time before
  // taking the next message.
  LastUpdate = time;
  RedrawIfVisible(Position);
  NeighboursChanged();

  if (report) {
    const int h = CountedHabitability(Planet.Habitability);
    const int p = CountedHabitability(Planet.TerraformedHabitability);
    // Five slots suffice for the longest case: name, owner and three figures. Unused ones stay
    // empty, so all five can be passed each time.
    std::string args[5];
    int n = 0;
    uint32_t number;
    args[n++] = GetName().c_str();
    if (owner != 0) args[n++] = WorldPlayers().DisplayName(owner, false).c_str();
    // The event depends on the habitability and on whether there is an owner. Unowned at 3 percent
    // gives event 8 with "50000", since 3 counts as 5. Unowned at -12, terraformable to 3, gives
    // event 9 with "-12", "3" and "50000".
    if (h > 0) {
      number = owner != 0 ? 11 : 8;
      args[n++] = std::to_string(h * 10000);
    } else if (Planet.TerraformedHabitability > 0) {
      number = owner != 0 ? 12 : 9;
      args[n++] = std::to_string(Planet.Habitability);
      args[n++] = std::to_string(Planet.TerraformedHabitability);
      args[n++] = std::to_string(p * 10000);
    } else {
      number = owner != 0 ? 13 : 10;
      args[n++] = std::to_string(Planet.Habitability);
    }
    // The pointers are taken only after the last assignment, because assigning to a string can
    // move its text.
    const char* texts[5] = {args[0].c_str(), args[1].c_str(), args[2].c_str(), args[3].c_str(), args[4].c_str()};
    Event(number, texts, 5, message);
  }
  return true;
}

bool TPlanet::MessageColonize(TByteReader& in, const TMessageContext& message) {
  TObjectKey fleet;
  TStateBlocks s;
  uint8_t serverFlags = 0;
  fleet.Read(in);
  ReadEnvironment(in, s);
  ReadMinerals(in, s);
  in.U8(serverFlags);
  if (!in.Ok()) return false;
  // Clears any owner, ourselves included, so the colony starts from a clean state with a new
  // building below.
  if (Object.IdOwner != 0) ClearOwner();
  std::copy(std::begin(s.natural), std::end(s.natural), Planet.NaturalEnv);
  std::copy(std::begin(s.environment), std::end(s.environment), Planet.Environment);
  std::copy(std::begin(s.concentration), std::end(s.concentration), Planet.Concentration);
  std::copy(std::begin(s.minerals), std::end(s.minerals), Planet.Minerals);
  Planet.Population = s.population;
  Object.IdOwner = WorldPlayers().SelfNumber();
  RecomputeHabitability();
  Planet.Flags = static_cast<uint8_t>((Planet.Flags & ~(plOnlyRemainder | plServerMark)) | plDetails |
                                      (serverFlags & 1 ? plOnlyRemainder : 0) | (serverFlags & 2 ? plServerMark : 0));
  m_pBuilding = std::make_unique<TPlanetBuilding>();
  FinishObjectMessage(this);
  NeighboursChanged();
  const TListObject* colonists = Game::FindObject(fleet);
  const TString planetName = GetName();
  const TString fleetName = colonists ? colonists->GetName() : TString("???");
  const char* args[2] = {planetName.c_str(), fleetName.c_str()};
  Event(61, args, 2, message);
  return true;
}

bool TPlanet::MessageRefreshBuilding(TByteReader& in) {
  TBuildingBlock b;
  if (!b.Read(in)) return false;
  // As in RefreshSelf, a record for a planet that is not ours clears the owner and is otherwise
  // ignored.
  if (!IsOwn()) {
    ClearOwner();
    FinishObjectMessage(this);
    return true;
  }
  ApplyBuilding(*this, b);
  FinishObjectMessage(this, false);
  Select();
  return true;
}

// Has no ownership test, so it applies to any planet. Habitability derives from the environment
// and is recomputed after the copy.
bool TPlanet::MessageRefreshTerraform(TByteReader& in) {
  TStateBlocks s;
  ReadEnvironment(in, s);
  if (!in.Ok()) return false;
  std::copy(std::begin(s.natural), std::end(s.natural), Planet.NaturalEnv);
  std::copy(std::begin(s.environment), std::end(s.environment), Planet.Environment);
  RecomputeHabitability();
  FinishObjectMessage(this, false);
  return true;
}

}  // namespace Game
