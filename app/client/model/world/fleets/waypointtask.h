// The task a fleet performs at a waypoint: fifteen kinds, one class each, made
// from their type code by CreateWayPointTask. The client never runs a task; it
// carries the server's report of it, sends the player's choice, keeps it in the
// local database and compares edited copies with the unchanged ones.
//
// Type codes: 0 TNoTask, 1 TTransportTask, 2 TColonizeTask, 3 TRemoteMiningTask,
// 4 TPatrolTask, 5 TInterceptTask, 6 TLayMineTask, 7 TSplitFleetTask,
// 8 TMergeWithFleetTask, 9 TCatchSelfFleetTask, 10 TTransferFleetTask,
// 11 TUpgradeFleetTask, 12 TScrapFleetTask, 13 TRouteTask, 14 TBombPlanet.
//
// Command record (Pack), type byte first:
//   0 3 6 13 14     type, Duration                                    2 bytes
//   1               type, Duration, Cargo (5 x Action u8, Amount u16) 17
//   2 8 9 10 11 12  type                                              1
//   4               type, Duration, PatrolMode                        3
//   5               type, target key (8), Point x i32, y i32, Corrections u8  18
//   7               type, SplitMode                                   2
// Server record (Unpack), after the type byte:
//   0 6 13          Duration u8, TimeSpan i32                         5
//   1               Duration, TimeSpan, Cargo                         20
//   2 8-12          nothing                                           0
//   3               Duration, TimeSpan, MiningValue i32, rate f32     13
//                   (stored as rate x map units per light year)
//   4               Duration, TimeSpan, PatrolMode                    6
//   5               target key (8), Point x, y, Corrections           17
//   7               SplitMode                                         1
//   14              Duration, TimeSpan, BombTime i32                  9
// Disk record (Save/Load), after the type byte of the waypoint record:
//   0 2 8-13        Duration, TimeSpan                                5
//   1               Duration, TimeSpan, Cargo                         20
//   3               Duration, TimeSpan, MiningValue, MiningRate f32   13
//   4               Duration, TimeSpan, PatrolMode                    6
//   5               target key (8), Point record (15), Corrections    24
//                   (no Duration or TimeSpan: they load as 8 and -1)
//   6               Duration, TimeSpan, 8 reserved bytes              13
//   7               Duration, TimeSpan, SplitMode                     6
//   14              Duration, TimeSpan, BombTime                      9
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/model/players/players/cargoorders.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/objectkey.h"

namespace Game {

enum : uint8_t {
  wtNoTask = 0,
  wtTransport = 1,
  wtColonize = 2,
  wtRemoteMining = 3,
  wtPatrol = 4,
  wtIntercept = 5,
  wtLayMine = 6,
  wtSplitFleet = 7,
  wtMergeWithFleet = 8,
  wtCatchSelfFleet = 9,
  wtTransferFleet = 10,
  wtUpgradeFleet = 11,
  wtScrapFleet = 12,
  wtRoute = 13,
  wtBombPlanet = 14,
};
constexpr uint8_t WayPointTaskTypeCount = 15;

class TWayPointTask {
 public:
  TWayPointTask() = default;
  TWayPointTask(const TWayPointTask&) = delete;
  TWayPointTask& operator=(const TWayPointTask&) = delete;
  virtual ~TWayPointTask() = default;

  virtual uint8_t Type() const = 0;
  virtual TWayPointTask* Clone() const = 0;
  // Same type and Duration; TimeSpan is never compared.
  virtual bool IsEqual(const TWayPointTask& other) const;
  virtual void Pack(TByteWriter& out) const = 0;
  // Reads the server record after the type byte; nothing changes when it runs short.
  virtual bool Unpack(TByteReader& in) = 0;
  virtual void Save(TByteWriter& out) const;
  virtual bool Load(TByteReader& in);

  uint8_t Duration = 8;   // index into the "DurationTask" labels
  int32_t TimeSpan = -1;  // span of game time the server reports; -1 none

 protected:
  // Duration and TimeSpan in their record order.
  bool ReadTiming(TByteReader& in, uint8_t& duration, int32_t& span) { return in.U8(duration) && in.I32(span); }
  void CopyBase(TWayPointTask& to) const {
    to.Duration = Duration;
    to.TimeSpan = TimeSpan;
  }
};

// A new task of the type code with its initial values; null above 14.
TWayPointTask* CreateWayPointTask(uint8_t type);

class TNoTask : public TWayPointTask {
 public:
  uint8_t Type() const override { return wtNoTask; }
  TWayPointTask* Clone() const override;
  void Pack(TByteWriter& out) const override;
  bool Unpack(TByteReader& in) override;
};

struct TCargoOrder {
  uint8_t Action = taNone;  // ta... (cargoorders.h)
  uint16_t Amount = 0;      // a quantity or a percentage, by the action
  bool operator==(const TCargoOrder&) const = default;
};
constexpr int CargoKindCount = 5;

class TTransportTask : public TWayPointTask {
 public:
  uint8_t Type() const override { return wtTransport; }
  TWayPointTask* Clone() const override;
  bool IsEqual(const TWayPointTask& other) const override;
  void Pack(TByteWriter& out) const override;
  bool Unpack(TByteReader& in) override;
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;

  TCargoOrder Cargo[CargoKindCount];

 private:
  static bool ReadCargo(TByteReader& in, TCargoOrder cargo[CargoKindCount]);
  void WriteCargo(TByteWriter& out) const;
};

// A task that carries only its type on the wire and its timing on disk.
template <uint8_t Code>
class TPlainTask : public TWayPointTask {
 public:
  uint8_t Type() const override { return Code; }
  TWayPointTask* Clone() const override {
    auto* copy = new TPlainTask<Code>();
    CopyBase(*copy);
    return copy;
  }
  void Pack(TByteWriter& out) const override { out.U8(Code); }
  bool Unpack(TByteReader&) override { return true; }
};

using TColonizeTask = TPlainTask<wtColonize>;
using TMergeWithFleetTask = TPlainTask<wtMergeWithFleet>;
using TCatchSelfFleetTask = TPlainTask<wtCatchSelfFleet>;
using TTransferFleetTask = TPlainTask<wtTransferFleet>;
using TUpgradeFleetTask = TPlainTask<wtUpgradeFleet>;
using TScrapFleetTask = TPlainTask<wtScrapFleet>;

class TRemoteMiningTask : public TWayPointTask {
 public:
  TRemoteMiningTask() { Duration = 9; }
  uint8_t Type() const override { return wtRemoteMining; }
  TWayPointTask* Clone() const override;
  void Pack(TByteWriter& out) const override;
  bool Unpack(TByteReader& in) override;
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;

  int32_t MiningValue = 0;
  float MiningRate = 0.0f;  // per game year in map units' terms (the server's rate x units per light year)
};

class TPatrolTask : public TWayPointTask {
 public:
  uint8_t Type() const override { return wtPatrol; }
  TWayPointTask* Clone() const override;
  bool IsEqual(const TWayPointTask& other) const override;
  void Pack(TByteWriter& out) const override;
  bool Unpack(TByteReader& in) override;
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;

  uint8_t PatrolMode = 1;  // bits 0-2 "PatrolRange", bits 3-7 "PatrolWhom"
};

class TInterceptTask : public TWayPointTask {
 public:
  uint8_t Type() const override { return wtIntercept; }
  TWayPointTask* Clone() const override;
  bool IsEqual(const TWayPointTask& other) const override;
  void Pack(TByteWriter& out) const override;
  bool Unpack(TByteReader& in) override;
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;

  TObjectKey TargetKey;           // as last received
  TListObject* Target = nullptr;  // not owned
  TDeepSpace Point;               // the intercept point the server reports
  uint8_t Corrections = 3;
};

class TLayMineTask : public TWayPointTask {
 public:
  TLayMineTask() { Duration = 9; }
  uint8_t Type() const override { return wtLayMine; }
  TWayPointTask* Clone() const override;
  void Pack(TByteWriter& out) const override;
  bool Unpack(TByteReader& in) override;
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;

  uint8_t Reserved[8] = {};
};

class TSplitFleetTask : public TWayPointTask {
 public:
  uint8_t Type() const override { return wtSplitFleet; }
  TWayPointTask* Clone() const override;
  bool IsEqual(const TWayPointTask& other) const override;
  void Pack(TByteWriter& out) const override;
  bool Unpack(TByteReader& in) override;
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;

  uint8_t SplitMode = 0;  // 0 split all, 1 per ship design
};

class TRouteTask : public TWayPointTask {
 public:
  uint8_t Type() const override { return wtRoute; }
  TWayPointTask* Clone() const override;
  void Pack(TByteWriter& out) const override;
  bool Unpack(TByteReader& in) override;
};

class TBombPlanet : public TWayPointTask {
 public:
  TBombPlanet() { Duration = 9; }
  uint8_t Type() const override { return wtBombPlanet; }
  TWayPointTask* Clone() const override;
  void Pack(TByteWriter& out) const override;
  bool Unpack(TByteReader& in) override;
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;

  int32_t BombTime = 0;
};

}  // namespace Game
