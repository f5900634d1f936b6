// The production side of an own planet: its queue together with what it has
// installed (mines, factories, defences, scanner), the production figures the
// server reports, and the planet its production is routed to. The planet owns
// it. Also the unpacker of the five queue messages and the planet commands
// through which the client changes the queue and the production settings.
//
// bPlanetBuilding (stored building, part of the planet's database record):
//   0 i16 Mines, 2 i16 Factories, 4 u8 DefenceCount, 5 u8 ScannerIndex (255
//   none), 6 u8 DefenceIndex (255 none), 7 i8 PercentAvg, 8 i8 PercentLast,
//   9 i16 LossAvg, 11 i16 LossLast (1/10000), 13 u32 UpdatedAt,
//   17 8 RouteTarget key (FF FF FF FF 00 00 00 00 when none), 25 the stored queue.
//
// Queue messages (planet message sub-kinds, after the sub-kind byte):
//   22 "PQEmpty "       nothing
//   23 "PQFullInfo "    u8 n, n x {u8 Id, u16 Code, i16 Remaining, i16 Total, 16 Params}
//   24 "PQRefresh "     u8 Id, i16 Remaining, 16 Params
//   25 "PQConstructed " u8 Id, u16 (unused), i16 Remaining, 16 Params
//   26 "PQFailureMP "   u8 Id
//
// Planet command: u8 4, the planet's key (8), u16 operation count, operations:
//   1 u8 remainder-only flag; 2 clear the queue; 3 u16 Code, i16 count, u8
//   anchor id (255 the head), then for category-18 entries 10 a u8 letter and
//   13/14 a u32 planet id; 4 u8 id, i16 change of the ordered count; 5 u8 id
//   delete; 6 u8 id one place up; 8 u8 id to the head; 10 key route target (the
//   planet itself: no route); 11 key mass-driver target; 12 u8 mass-driver warp;
//   13 u16 mass-driver limit (kT).
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/messagecontext.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/production/productionqueue.h"

namespace Game {

class TProductionPlanet;

constexpr uint8_t NoInstallation = 255;

// Queue message sub-kinds.
enum : uint8_t {
  pqEmpty = 22,
  pqFullInfo = 23,
  pqRefresh = 24,
  pqConstructed = 25,
  pqFailureMP = 26,
};

// Planet command operations.
enum : uint8_t {
  poOnlyRmd = 1,
  poClear = 2,
  poAdd = 3,
  poChangeCount = 4,
  poDelete = 5,
  poUp = 6,
  poToTop = 8,
  poRoute = 10,
  poMDTarget = 11,
  poMDWarp = 12,
  poMDLimit = 13,
};

class TPlanetBuilding : public TProductionQueue {
 public:
  TPlanetBuilding() = default;
  ~TPlanetBuilding() override = default;

  void Save(TByteWriter& out) const;
  // keepPlanetRelation: resolves the stored route target once the world is loaded.
  bool Load(TByteReader& in, const TKeepPlanetRelation& keepPlanetRelation);
  // One queue message for the planet that owns this building; false for a
  // short or unreadable message (nothing changed) or an unknown sub-kind.
  bool TM(TProductionPlanet& planet, uint8_t subKind, TByteReader& in, const TMessageContext& message);

  // A smoothed pair takes a new value: the first value fills both members,
  // later ones average the pair with the value (the second is the last value).
  void AddPercent(int8_t value);
  void AddLoss(int16_t value);

  // Single-operation planet commands for the planet.
  static bool SendOnlyRmd(const TProductionPlanet& planet, bool on);
  static bool SendRoute(const TProductionPlanet& planet, const TProductionPlanet* target);
  static bool SendMDTarget(const TProductionPlanet& planet, const TProductionPlanet* target);
  static bool SendMDWarp(const TProductionPlanet& planet, uint8_t warp);
  static bool SendMDLimit(const TProductionPlanet& planet, uint16_t limit);

  int16_t Mines = 0;
  int16_t Factories = 0;
  uint8_t DefenceCount = 0;
  uint8_t ScannerIndex = NoInstallation;
  uint8_t DefenceIndex = NoInstallation;
  int8_t PercentAvg = 0;
  int8_t PercentLast = 0;
  int16_t LossAvg = 0;
  int16_t LossLast = 0;
  uint32_t UpdatedAt = 0;
  TProductionPlanet* RouteTarget = nullptr;

 private:
  void Finish(const TProductionPlanet& planet, uint8_t subCode);
  bool Constructed(TProductionPlanet& planet, TProductionQueueItem* item, int16_t remaining, const uint8_t params[16],
                   const TMessageContext& message);
};

// Builds and queues one planet command for the planet from operations
// already written; false when commands may not be sent.
bool SendPlanetCommand(const TProductionPlanet& planet, uint16_t operations, const TByteWriter& body);

// How a planet's yearly resources split: Share to the share the two 16-bit
// rates name (1/20000 each), Research of the rest to research by the two
// 8-bit rates (1/200 each), the remainder to building. One rule for the
// planet table, the planet page, the queue editor's panel and the hint, so a
// planet shows the same three figures everywhere: both parts rounded to the
// nearest resource, the rates taken as 32-bit floats.
struct TResourceSplit {
  int32_t Share = 0;
  int32_t Research = 0;
};
TResourceSplit SplitResources(int32_t total, int32_t shareRates, int32_t researchRates);
inline TResourceSplit SplitResources(int32_t total, const TPlanetBuilding& b) {
  return SplitResources(total, b.LossAvg + b.LossLast, b.PercentAvg + b.PercentLast);
}

// True when a queue item's code names something that can exist: a design
// number below 100, or a technology category and index of the catalogue.
bool ValidItemCode(uint16_t code);

}  // namespace Game
