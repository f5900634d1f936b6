/*
 * Implements storage and race adjustment for the technology categories, from ship hulls to
 * production entries. Save and Load run the base version first and then their own fields in the
 * same order, so the two must change together. Assign also starts with the base, which resets Cost
 * and the other common fields from the source; then it copies the category record, and for some
 * classes changes costs or fuel by the race's advantages or economy values. Hulls additionally
 * share their slot table with the source instead of duplicating it.
 */
#include "client/model/players/tech/components.h"

namespace Game {

namespace {

// Copies the category record of a source of the same class; a source of
// another class leaves the record as it is.
template <typename Record, typename Class>
const Class* CopyRecord(Class& self, const TBaseTechnology& source) {
  // The result doubles as a type check: it is null for a source of another class, and callers with
  // more to copy or adapt, such as the hulls and the engine, go on only when it is not.
  const auto* same = dynamic_cast<const Class*>(&source);
  if (same != nullptr) static_cast<Record&>(self) = static_cast<const Record&>(*same);
  return same;
}

// c - trunc(c x 0.25) for each of the four costs.
void CutCostsByQuarter(int16_t (&cost)[4]) {
  // The truncated part is the discount, so the price rounds in favour of the higher cost: 10 loses
  // 2 and becomes 8, while 3 loses 0 and stays 3.
  for (int16_t& c : cost) c = static_cast<int16_t>(c - static_cast<int16_t>(c * 0.25));
}

void SaveDevice(TByteWriter& out, const bShipDevice& d) { out.F32(d.Value).I16(d.Value2); }
void LoadDevice(TByteReader& in, bShipDevice& d) {
  in.F32(d.Value);
  in.I16(d.Value2);
}

}  // namespace

// ---- hull slots

const THullSlot* THullSlots::Slot(uint32_t i) const {
  // m_Count and the table are separate fields and can disagree, so the index is checked against
  // both, and a missing table also gives null.
  if (i >= m_Count || !m_pSlots || i >= m_pSlots->size()) return nullptr;
  return &(*m_pSlots)[i];
}

// Both objects point to the same vector afterwards, so a change made to the slots through one
// would show in the other. m_Owner is not taken over: whether SaveSlots writes the entries depends
// on the receiver's own value.
void THullSlots::ShareSlots(const THullSlots& other) {
  m_Count = other.m_Count;
  m_pSlots = other.m_pSlots;
}

void THullSlots::SaveSlots(TByteWriter& out) const {
  out.U8(m_Owner).U8(m_Count);
  // The two leading bytes are written in every case; entries follow only for an owner with a
  // nonzero count, the same condition LoadSlots uses to decide whether to read any.
  if (m_Owner == 0 || m_Count == 0) return;
  for (uint32_t i = 0; i < m_Count; ++i) {
    const THullSlot* slot = Slot(i);
    const THullSlot none;
    // A slot without a table entry is written as a default one, so the number of stored entries
    // still equals the count that precedes them.
    const THullSlot& s = slot ? *slot : none;
    out.U8(s.Position).U8(s.Capacity).U16(s.GroupMask);
  }
}

bool THullSlots::LoadSlots(TByteReader& in) {
  in.U8(m_Owner);
  in.U8(m_Count);
  // The count must be known to be real before it sizes the table.
  if (!in.Ok()) return false;
  if (m_Owner == 0 || m_Count == 0) return true;
  // A new vector is filled rather than the present one, because that one may be shared with other
  // hulls through ShareSlots. With a count of 3, this reads 3 x 4 = 12 bytes.
  auto slots = std::make_shared<std::vector<THullSlot>>(m_Count);
  for (THullSlot& s : *slots) {
    in.U8(s.Position);
    in.U8(s.Capacity);
    in.U16(s.GroupMask);
  }
  // The new table is taken over even if the entries ran short; the caller learns of that from the
  // false result.
  m_pSlots = std::move(slots);
  return in.Ok();
}

bool THullSlots::CreateSlots(uint8_t n) {
  // An existing table is never replaced here, so a second call fails and leaves count and slots as
  // they were.
  if (n == 0 || m_pSlots) return false;
  m_Count = n;
  m_pSlots = std::make_shared<std::vector<THullSlot>>(n);
  // Marks the table as this object's own, without which SaveSlots would leave out the entries.
  m_Owner = 1;
  return true;
}

// ---- 0 ship hull

void TShipHull::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.I16(FuelCapacity).I16(CargoCapacity).I16(Armor).I8(HullValue);
  SaveSlots(out);
}

bool TShipHull::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  in.I16(FuelCapacity);
  in.I16(CargoCapacity);
  in.I16(Armor);
  in.I8(HullValue);
  return LoadSlots(in);
}

void TShipHull::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  // The slot table lies outside the plain record, so copying the record alone would leave the hull
  // with its former slots.
  if (const TShipHull* hull = CopyRecord<bShipHull>(*this, source)) ShareSlots(*hull);
}

// ---- 1 engine

void TShipEngine::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.U8(EconomicWarp).U8(OptimalWarp).U8(SafeWarp);
  for (int16_t f : Fuel) out.I16(f);
}

bool TShipEngine::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  in.U8(EconomicWarp);
  in.U8(OptimalWarp);
  in.U8(SafeWarp);
  // Single results need no check: the reader keeps failing after a short read, so the final Ok()
  // covers them all.
  for (int16_t& f : Fuel) in.I16(f);
  return in.Ok();
}

void TShipEngine::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  // The fuel cut needs values freshly copied from the source. Returning for a source of another
  // class keeps a repeated Assign from cutting figures that were already cut.
  if (!CopyRecord<bShipEngine>(*this, source) || !race.HasAdvantage(8)) return;
  uint8_t optimal = 0;
  for (int i = 0; i < 10; ++i) {
    const double v = Fuel[i];
    // Takes 15 percent off and drops the fraction: 130 becomes 110.5 and is stored as 110, which
    // now passes the limit of 120 below.
    Fuel[i] = static_cast<int16_t>(v - v * 0.15);
    // The highest index within the limit wins, even if a lower one exceeds it; when none
    // qualifies, the result stays 0.
    if (Fuel[i] <= 120) optimal = static_cast<uint8_t>(i);
  }
  // The recomputed warp never goes above SafeWarp: with 9 found and a SafeWarp of 7, it becomes 7.
  OptimalWarp = optimal < SafeWarp ? optimal : SafeWarp;
}

// ---- 2 shield, 3 armour

void TShipShield::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.I16(Strength);
}

bool TShipShield::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  return in.I16(Strength);
}

void TShipShield::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bShipShield>(*this, source);
}

void TShipArmor::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.I16(Armor);
}

bool TShipArmor::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  return in.I16(Armor);
}

void TShipArmor::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bShipArmor>(*this, source);
}

// ---- 4 ship scanner

void TShipScanner::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.I32(Range[0]).I32(Range[1]);
}

bool TShipScanner::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  in.I32(Range[0]);
  return in.I32(Range[1]);
}

void TShipScanner::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bShipScanner>(*this, source);
}

// ---- 5 beam weapon, 6 torpedo

void TShipBeamWeapon::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.I16(Damage).I16(Range).I8(Value3).I16(Value4);
}

bool TShipBeamWeapon::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  in.I16(Damage);
  in.I16(Range);
  in.I8(Value3);
  return in.I16(Value4);
}

void TShipBeamWeapon::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bShipBeamWeapon>(*this, source);
  // The base Assign has just restored Cost from the source, so assigning again does not add up the
  // discount. This holds for the torpedo and the stargate as well.
  if (race.HasAdvantage(3)) CutCostsByQuarter(Cost);
}

void TShipTorpedo::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.I16(Damage).I16(Range).I8(Value3).I8(Percent);
}

bool TShipTorpedo::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  in.I16(Damage);
  in.I16(Range);
  in.I8(Value3);
  return in.I8(Percent);
}

void TShipTorpedo::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bShipTorpedo>(*this, source);
  if (race.HasAdvantage(3)) CutCostsByQuarter(Cost);
}

// ---- 7 bomb

void TShipBomb::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.F32(Percent).I16(Value2).I16(Value3);
}

bool TShipBomb::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  in.F32(Percent);
  in.I16(Value2);
  return in.I16(Value3);
}

void TShipBomb::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bShipBomb>(*this, source);
}

// ---- 8 mine layer, 9 mining robot

void TShipMineBlow::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.I8(Kind).I16(Mines);
}

bool TShipMineBlow::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  in.I8(Kind);
  return in.I16(Mines);
}

void TShipMineBlow::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bShipMineBlow>(*this, source);
}

void TShipMiningRobot::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.I16(Mining);
}

bool TShipMiningRobot::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  return in.I16(Mining);
}

void TShipMiningRobot::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bShipMiningRobot>(*this, source);
}

// ---- 10 mechanical, 11 electrical

void TShipMechanical::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  // Mechanical and electrical items store the same fields, an f32 and an i16, so both go through
  // the shared device helpers.
  SaveDevice(out, *this);
}

bool TShipMechanical::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  LoadDevice(in, *this);
  return in.Ok();
}

void TShipMechanical::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bShipMechanical>(*this, source);
}

void TShipElectrical::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  SaveDevice(out, *this);
}

bool TShipElectrical::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  LoadDevice(in, *this);
  return in.Ok();
}

void TShipElectrical::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bShipElectrical>(*this, source);
}

// ---- 12 orbital hull

void TOrbitalHull::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.I16(DockCapacity).I16(Armor).I8(HullValue);
  SaveSlots(out);
}

bool TOrbitalHull::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  in.I16(DockCapacity);
  in.I16(Armor);
  in.I8(HullValue);
  return LoadSlots(in);
}

void TOrbitalHull::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  // As with ship hulls, the slots are shared only when the source is an orbital hull too.
  if (const TOrbitalHull* hull = CopyRecord<bOrbitalHull>(*this, source)) ShareSlots(*hull);
}

// ---- 13 stargate, 14 mass driver

void TOrbitalStargate::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.I16(MassLimit).I32(RangeLimit);
}

bool TOrbitalStargate::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  in.I16(MassLimit);
  return in.I32(RangeLimit);
}

void TOrbitalStargate::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bOrbitalStargate>(*this, source);
  // The same quarter cut as for weapons, but tied to advantage 1 instead of 3.
  if (race.HasAdvantage(1)) CutCostsByQuarter(Cost);
}

void TOrbitalMassDrive::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.U8(Warp);
}

bool TOrbitalMassDrive::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  return in.U8(Warp);
}

void TOrbitalMassDrive::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bOrbitalMassDrive>(*this, source);
}

// ---- 15 planetary scanner, 16 defence, 17 terraforming

void TPlanetaryScanner::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.I32(Range[0]).I32(Range[1]);
}

bool TPlanetaryScanner::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  in.I32(Range[0]);
  return in.I32(Range[1]);
}

void TPlanetaryScanner::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bPlanetaryScanner>(*this, source);
}

void TPlanetaryDefence::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  // Written as one raw block, so the size and layout of Coverage are part of the stored format;
  // Change in the terraforming item is handled the same way.
  out.Bytes(Coverage, sizeof Coverage);
}

bool TPlanetaryDefence::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  return in.Bytes(Coverage, sizeof Coverage);
}

void TPlanetaryDefence::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bPlanetaryDefence>(*this, source);
}

void TPlanetaryTerraforming::Save(TByteWriter& out) const {
  TBaseTechnology::Save(out);
  out.Bytes(Change, sizeof Change);
}

bool TPlanetaryTerraforming::Load(TByteReader& in) {
  if (!TBaseTechnology::Load(in)) return false;
  return in.Bytes(Change, sizeof Change);
}

void TPlanetaryTerraforming::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  CopyRecord<bPlanetaryTerraforming>(*this, source);
}

// ---- 18 planetary production entry

void TPlanetaryQueue::Assign(const TBaseTechnology& source, const TRaceDefinition& race) {
  TBaseTechnology::Assign(source, race);
  // Mass serves as a marker here: an entry with this value costs nothing, whatever the race's
  // economy values are.
  const bool free = Mass == FreeQueueEntryMass;
  // The mine flag is tested first and wins if both are set. Only the fourth cost is replaced, the
  // other three keep the source's values: costs 0, 0, 4, 10 with a NResourceBuildMine of 5 become
  // 0, 0, 4, 5. An entry with neither flag keeps all four, even with the free mass.
  if (Flags & 0x20) {
    if (free) Cost[0] = Cost[1] = Cost[2] = Cost[3] = 0;
    else Cost[3] = race.NResourceBuildMine;
  } else if (Flags & 0x40) {
    if (free) Cost[0] = Cost[1] = Cost[2] = Cost[3] = 0;
    else Cost[3] = race.NResourceBuildFactory;
  }
}

}  // namespace Game
