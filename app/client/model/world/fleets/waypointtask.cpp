/*
 * Creates tasks from their type codes and implements how each is copied, compared and turned into
 * bytes. Data comes in through Unpack or Load and goes out through Pack or Save; only Pack writes
 * the type byte, the other three leave it to the caller. The readers fill locals first and assign
 * the fields once the whole record has been read, so a short record leaves the task as it was.
 * CopyBase, ReadTiming and the base Save handle the shared timing, and derived classes add their
 * own members after it. TInterceptTask is the exception: its records carry no timing at all.
 */
#include "client/model/world/fleets/waypointtask.h"

#include <cstring>

#include "client/model/world/base/worldmap.h"
#include "client/model/world/core/objects.h"

namespace Game {

// Overrides call this before they cast other to their own class, so the static_cast is reached
// only when both type codes match. Classes without an override, such as TRemoteMiningTask and
// TBombPlanet, ignore their extra fields in a comparison.
bool TWayPointTask::IsEqual(const TWayPointTask& other) const {
  return Type() == other.Type() && Duration == other.Duration;
}

// Overrides that keep the timing call this first and append their members, so the order here has
// to match ReadTiming.
void TWayPointTask::Save(TByteWriter& out) const { out.U8(Duration).I32(TimeSpan); }

bool TWayPointTask::Load(TByteReader& in) {
  uint8_t duration = 0;
  int32_t span = 0;
  if (!ReadTiming(in, duration, span)) return false;
  Duration = duration;
  TimeSpan = span;
  return true;
}

// The caller owns the new task. A null result means the code is unknown and must be tested for
// before Unpack or Load is called on it.
TWayPointTask* CreateWayPointTask(uint8_t type) {
  switch (type) {
    case wtNoTask:
      return new TNoTask();
    case wtTransport:
      return new TTransportTask();
    case wtColonize:
      return new TColonizeTask();
    case wtRemoteMining:
      return new TRemoteMiningTask();
    case wtPatrol:
      return new TPatrolTask();
    case wtIntercept:
      return new TInterceptTask();
    case wtLayMine:
      return new TLayMineTask();
    case wtSplitFleet:
      return new TSplitFleetTask();
    case wtMergeWithFleet:
      return new TMergeWithFleetTask();
    case wtCatchSelfFleet:
      return new TCatchSelfFleetTask();
    case wtTransferFleet:
      return new TTransferFleetTask();
    case wtUpgradeFleet:
      return new TUpgradeFleetTask();
    case wtScrapFleet:
      return new TScrapFleetTask();
    case wtRoute:
      return new TRouteTask();
    case wtBombPlanet:
      return new TBombPlanet();
    default:
      return nullptr;
  }
}

// A task whose server record is Duration and TimeSpan only.
namespace {
// A free function cannot reach the protected ReadTiming, so it repeats the two reads in the same
// order and assigns the public fields only when both succeed.
bool UnpackTiming(TWayPointTask& task, TByteReader& in) {
  uint8_t duration = 0;
  int32_t span = 0;
  if (!in.U8(duration) || !in.I32(span)) return false;
  task.Duration = duration;
  task.TimeSpan = span;
  return true;
}
}  // namespace

// No task.
TWayPointTask* TNoTask::Clone() const {
  auto* copy = new TNoTask();
  CopyBase(*copy);
  return copy;
}
// TimeSpan is left out because it is a figure the server reports, not a choice of the player; the
// same holds for the other Pack methods.
void TNoTask::Pack(TByteWriter& out) const { out.U8(wtNoTask).U8(Duration); }
bool TNoTask::Unpack(TByteReader& in) { return UnpackTiming(*this, in); }

// Transport.
TWayPointTask* TTransportTask::Clone() const {
  auto* copy = new TTransportTask();
  CopyBase(*copy);
  // A bytewise copy of all five orders, which holds as long as TCargoOrder stays trivially
  // copyable.
  std::memcpy(copy->Cargo, Cargo, sizeof Cargo);
  return copy;
}

// Amount counts whatever the Action is: two slots that both hold taNone but amounts 0 and 5 make
// the tasks unequal.
bool TTransportTask::IsEqual(const TWayPointTask& other) const {
  if (!TWayPointTask::IsEqual(other)) return false;
  const auto& o = static_cast<const TTransportTask&>(other);
  for (int k = 0; k < CargoKindCount; ++k)
    if (!(Cargo[k] == o.Cargo[k])) return false;
  return true;
}

// Fills the caller's array as it goes, so after a false return the first slots may already be
// overwritten. Unpack therefore passes a local array and copies it to Cargo only on success.
bool TTransportTask::ReadCargo(TByteReader& in, TCargoOrder cargo[CargoKindCount]) {
  for (int k = 0; k < CargoKindCount; ++k)
    if (!in.U8(cargo[k].Action) || !in.U16(cargo[k].Amount)) return false;
  return true;
}

void TTransportTask::WriteCargo(TByteWriter& out) const {
  for (const TCargoOrder& order : Cargo) out.U8(order.Action).U16(order.Amount);
}

void TTransportTask::Pack(TByteWriter& out) const {
  out.U8(wtTransport).U8(Duration);
  WriteCargo(out);
}

bool TTransportTask::Unpack(TByteReader& in) {
  uint8_t duration = 0;
  int32_t span = 0;
  TCargoOrder cargo[CargoKindCount];
  if (!ReadTiming(in, duration, span) || !ReadCargo(in, cargo)) return false;
  Duration = duration;
  TimeSpan = span;
  std::memcpy(Cargo, cargo, sizeof Cargo);
  return true;
}

void TTransportTask::Save(TByteWriter& out) const {
  TWayPointTask::Save(out);
  WriteCargo(out);
}

// Works because the disk and server layouts agree: 5 bytes of timing, then 5 orders of 3 bytes. If
// Save changes, this needs a reader of its own.
bool TTransportTask::Load(TByteReader& in) { return Unpack(in); }

// Remote mining.
TWayPointTask* TRemoteMiningTask::Clone() const {
  auto* copy = new TRemoteMiningTask();
  CopyBase(*copy);
  copy->MiningValue = MiningValue;
  copy->MiningRate = MiningRate;
  return copy;
}

// MiningValue and MiningRate are results reported by the server, so the command leaves them out.
void TRemoteMiningTask::Pack(TByteWriter& out) const { out.U8(wtRemoteMining).U8(Duration); }

bool TRemoteMiningTask::Unpack(TByteReader& in) {
  uint8_t duration = 0;
  int32_t span = 0, value = 0;
  float rate = 0.0f;
  if (!ReadTiming(in, duration, span) || !in.I32(value) || !in.F32(rate)) return false;
  Duration = duration;
  TimeSpan = span;
  MiningValue = value;
  // Scales the server's rate to map units. With 10 units per light year, a rate of 2 is stored as
  // 20.
  MiningRate = rate * static_cast<float>(UnitsPerLightYear());
  return true;
}

void TRemoteMiningTask::Save(TByteWriter& out) const {
  TWayPointTask::Save(out);
  out.I32(MiningValue).F32(MiningRate);
}

// Cannot delegate to Unpack, although the fields are the same: Save wrote the rate already scaled,
// and Unpack would scale it again, turning a saved 20 into 200 at 10 units per light year.
bool TRemoteMiningTask::Load(TByteReader& in) {
  uint8_t duration = 0;
  int32_t span = 0, value = 0;
  float rate = 0.0f;
  if (!ReadTiming(in, duration, span) || !in.I32(value) || !in.F32(rate)) return false;
  Duration = duration;
  TimeSpan = span;
  MiningValue = value;
  MiningRate = rate;
  return true;
}

// Patrol.
TWayPointTask* TPatrolTask::Clone() const {
  auto* copy = new TPatrolTask();
  CopyBase(*copy);
  copy->PatrolMode = PatrolMode;
  return copy;
}

bool TPatrolTask::IsEqual(const TWayPointTask& other) const {
  return TWayPointTask::IsEqual(other) && PatrolMode == static_cast<const TPatrolTask&>(other).PatrolMode;
}

void TPatrolTask::Pack(TByteWriter& out) const { out.U8(wtPatrol).U8(Duration).U8(PatrolMode); }

bool TPatrolTask::Unpack(TByteReader& in) {
  uint8_t duration = 0, mode = 0;
  int32_t span = 0;
  if (!ReadTiming(in, duration, span) || !in.U8(mode)) return false;
  Duration = duration;
  TimeSpan = span;
  PatrolMode = mode;
  return true;
}

void TPatrolTask::Save(TByteWriter& out) const {
  TWayPointTask::Save(out);
  out.U8(PatrolMode);
}

// Save writes the timing and then the mode, the same order as the server record, so one reader
// serves both.
bool TPatrolTask::Load(TByteReader& in) { return Unpack(in); }

// Intercept.
TWayPointTask* TInterceptTask::Clone() const {
  auto* copy = new TInterceptTask();
  CopyBase(*copy);
  copy->TargetKey = TargetKey;
  // Both tasks point to the same object afterwards; neither owns it. Of Point, only Position and
  // Object are carried over.
  copy->Target = Target;
  copy->Point.Position = Point.Position;
  copy->Point.Object = Point.Object;
  copy->Corrections = Corrections;
  return copy;
}

// Targets are compared by identity of the resolved object. TargetKey and Point.Object play no
// part, so a difference in them alone does not count as an edit.
bool TInterceptTask::IsEqual(const TWayPointTask& other) const {
  if (!TWayPointTask::IsEqual(other)) return false;
  const auto& o = static_cast<const TInterceptTask&>(other);
  return Target == o.Target && Point.Position == o.Point.Position && Corrections == o.Corrections;
}

void TInterceptTask::Pack(TByteWriter& out) const {
  out.U8(wtIntercept);
  // The key is made from Target, not taken from TargetKey, so a target chosen since the last
  // Unpack is the one sent.
  MakeObjectKey(Target).Write(out);
  out.I32(Point.Position.x).I32(Point.Position.y).U8(Corrections);
}

// Duration and TimeSpan keep their values here, as does Point.Object.
bool TInterceptTask::Unpack(TByteReader& in) {
  TObjectKey key;
  TPoint p;
  uint8_t corrections = 0;
  if (!key.Read(in) || !in.I32(p.x) || !in.I32(p.y) || !in.U8(corrections)) return false;
  TargetKey = key;
  // Looks the object up at once, unlike Load. An empty or deep space key gives no Target, and the
  // position in Point then stands alone; TargetKey still keeps what was received.
  Target = key.IsNone() || key.Type() == otDeepSpace ? nullptr : FindObject(key);
  Point.Position = p;
  Corrections = corrections;
  return true;
}

void TInterceptTask::Save(TByteWriter& out) const {
  WriteTargetKey(out, Target);
  Point.Save(out);
  out.U8(Corrections);
}

// TargetKey is not set here; the key read from disk serves only to find Target.
bool TInterceptTask::Load(TByteReader& in) {
  TObjectKey key;
  TDeepSpace point;
  uint8_t corrections = 0;
  if (!key.Read(in) || !point.Load(in) || !in.U8(corrections)) return false;
  Point.Position = point.Position;
  Point.Object = point.Object;
  Corrections = corrections;
  Target = nullptr;
  // The target may not be loaded yet, so the database sets the pointer through the callback and
  // Target stays null until then. The callback holds this, so the task has to stay alive while the
  // relation is pending.
  if (!key.IsNone() && World().ObjectDatabase != nullptr)
    World().ObjectDatabase->AddCRelation(key, [this](TListObject* object) { Target = object; });
  return true;
}

// Lay mines.
TWayPointTask* TLayMineTask::Clone() const {
  auto* copy = new TLayMineTask();
  CopyBase(*copy);
  std::memcpy(copy->Reserved, Reserved, sizeof Reserved);
  return copy;
}

void TLayMineTask::Pack(TByteWriter& out) const { out.U8(wtLayMine).U8(Duration); }
bool TLayMineTask::Unpack(TByteReader& in) { return UnpackTiming(*this, in); }

void TLayMineTask::Save(TByteWriter& out) const {
  TWayPointTask::Save(out);
  out.Bytes(Reserved, sizeof Reserved);
}

// Reserved goes to disk and back unchanged, but is neither compared nor sent. The local buffer
// must keep the size of Reserved, since the copy uses that size.
bool TLayMineTask::Load(TByteReader& in) {
  uint8_t duration = 0;
  int32_t span = 0;
  uint8_t reserved[8];
  if (!ReadTiming(in, duration, span) || !in.Bytes(reserved, sizeof reserved)) return false;
  Duration = duration;
  TimeSpan = span;
  std::memcpy(Reserved, reserved, sizeof Reserved);
  return true;
}

// Split.
TWayPointTask* TSplitFleetTask::Clone() const {
  auto* copy = new TSplitFleetTask();
  CopyBase(*copy);
  copy->SplitMode = SplitMode;
  return copy;
}

bool TSplitFleetTask::IsEqual(const TWayPointTask& other) const {
  return TWayPointTask::IsEqual(other) && SplitMode == static_cast<const TSplitFleetTask&>(other).SplitMode;
}

// Duration is not sent for a split, although IsEqual still compares it through the base.
void TSplitFleetTask::Pack(TByteWriter& out) const { out.U8(wtSplitFleet).U8(SplitMode); }

bool TSplitFleetTask::Unpack(TByteReader& in) {
  uint8_t mode = 0;
  if (!in.U8(mode)) return false;
  SplitMode = mode;
  return true;
}

void TSplitFleetTask::Save(TByteWriter& out) const {
  TWayPointTask::Save(out);
  out.U8(SplitMode);
}

// Differs from Unpack because the disk record has the timing in front of the mode, while the
// server sends the mode alone.
bool TSplitFleetTask::Load(TByteReader& in) {
  uint8_t duration = 0, mode = 0;
  int32_t span = 0;
  if (!ReadTiming(in, duration, span) || !in.U8(mode)) return false;
  Duration = duration;
  TimeSpan = span;
  SplitMode = mode;
  return true;
}

// Route.
TWayPointTask* TRouteTask::Clone() const {
  auto* copy = new TRouteTask();
  CopyBase(*copy);
  return copy;
}
void TRouteTask::Pack(TByteWriter& out) const { out.U8(wtRoute).U8(Duration); }
// Load is inherited from the base, which reads the same two fields from disk.
bool TRouteTask::Unpack(TByteReader& in) { return UnpackTiming(*this, in); }

// Bomb a planet.
TWayPointTask* TBombPlanet::Clone() const {
  auto* copy = new TBombPlanet();
  CopyBase(*copy);
  copy->BombTime = BombTime;
  return copy;
}

// BombTime comes from the server and is saved to disk, but it is neither sent back nor compared.
void TBombPlanet::Pack(TByteWriter& out) const { out.U8(wtBombPlanet).U8(Duration); }

bool TBombPlanet::Unpack(TByteReader& in) {
  uint8_t duration = 0;
  int32_t span = 0, time = 0;
  if (!ReadTiming(in, duration, span) || !in.I32(time)) return false;
  Duration = duration;
  TimeSpan = span;
  BombTime = time;
  return true;
}

void TBombPlanet::Save(TByteWriter& out) const {
  TWayPointTask::Save(out);
  out.I32(BombTime);
}

// The disk record has the server's layout, timing and then BombTime, so Unpack can read both.
bool TBombPlanet::Load(TByteReader& in) { return Unpack(in); }

}  // namespace Game
