/*
 * Implements the planet as a map object: its disk record, ownership and starbase changes, the
 * periodic check, the race filter and the links to other planets. Planet holds the plain figures,
 * while StarBase and m_pBuilding are optional parts whose null pointer means there is none.
 * Methods that remove an owner or a starbase also tell the main form when the planet is the map
 * focus or the selection. Stored habitability figures are refreshed from PlayerState().SelfPlayer
 * and keep their values while that is null. InstallPlanetClass has to run before planets can be
 * created from their type code.
 */
#include "client/model/world/planets/planet.h"

#include "client/foundation/base/notify.h"
#include "client/foundation/config/interfsettings.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/planets/planetnames.h"

namespace Game {

namespace {

// Event templates of the periodic check.
enum : uint32_t { evQueueEmpty = 35, evUninhabitable = 18, evOvercrowded = 19 };

// A loaded building's route target: the planet of the stored key, once the
// object database holds every object it loads.
void KeepPlanetRelation(const TPlanetKey& key, TProductionPlanet** target) {
  // Without a database nothing is registered and the target keeps its value. Otherwise the
  // callback writes through the address later, so the pointer's owner must stay in place until
  // then. A key of some other kind of object yields null through AsPlanet.
  if (World().ObjectDatabase == nullptr) return;
  World().ObjectDatabase->AddCRelation({key.Word, key.IdName}, [target](TListObject* o) { *target = AsPlanet(o); });
}

}  // namespace

// Goes by the type code set in the constructor, not by a runtime type check, so IdType must be
// otPlanet only on real TPlanet objects. Null passes through as null.
TPlanet* AsPlanet(TObject* object) {
  return object != nullptr && object->Object.IdType == otPlanet ? static_cast<TPlanet*>(object) : nullptr;
}

TPlanet::TPlanet() { Object.IdType = otPlanet; }

TPlanet::~TPlanet() = default;

// Owner 0 means nobody, so the first test keeps unowned planets from matching a self number of 0.
bool TPlanet::IsOwn() const { return Object.IdOwner != 0 && Object.IdOwner == WorldPlayers().SelfNumber(); }

TPlanetKey TPlanet::PlanetKey() const {
  const TObjectKey key = MakeKey();
  return {key.Word, key.IdName};
}

TString TPlanet::GetName() const { return Game::PlanetName(Object.IdName); }

// Each optional part is preceded by a byte, 1 or 0, that tells Load whether its record follows.
// The order of the fields must stay the same in both methods.
bool TPlanet::Save(TByteWriter& out) const {
  TListObject::Save(out);
  out.U8(Planet.Flags).I8(Planet.Habitability).I8(Planet.TerraformedHabitability);
  for (int8_t v : Planet.NaturalEnv) out.I8(v);
  for (int8_t v : Planet.Environment) out.I8(v);
  for (uint8_t v : Planet.Concentration) out.U8(v);
  for (int32_t v : Planet.Minerals) out.I32(v);
  out.I32(Planet.Population);
  out.U8(StarBase ? 1 : 0);
  if (StarBase) StarBase->Save(out);
  out.U8(m_pBuilding ? 1 : 0);
  if (m_pBuilding) m_pBuilding->Save(out);
  return true;
}

bool TPlanet::Load(TByteReader& in) {
  if (!TListObject::Load(in)) return false;
  bPlanet p;
  in.U8(p.Flags);
  in.I8(p.Habitability);
  in.I8(p.TerraformedHabitability);
  for (int8_t& v : p.NaturalEnv) in.I8(v);
  for (int8_t& v : p.Environment) in.I8(v);
  for (uint8_t& v : p.Concentration) in.U8(v);
  for (int32_t& v : p.Minerals) in.I32(v);
  in.I32(p.Population);
  uint8_t hasStarbase = 0;
  if (!in.U8(hasStarbase)) return false;
  // The figures are replaced only now, after the starbase byte has been read. Both old parts are
  // dropped so that a reloaded planet does not keep a starbase or building its record lacks. A
  // failure further down returns false with the new figures already in place.
  Planet = p;
  StarBase.reset();
  m_pBuilding.reset();
  if (hasStarbase) {
    StarBase = std::make_unique<TStarBase>();
    if (!StarBase->Load(in)) return false;
  }
  uint8_t hasBuilding = 0;
  if (!in.U8(hasBuilding)) return false;
  if (hasBuilding) {
    m_pBuilding = std::make_unique<TPlanetBuilding>();
    // The building's route target may be a planet that is not loaded yet, so KeepPlanetRelation
    // lets the database fill it in later.
    if (!m_pBuilding->Load(in, KeepPlanetRelation)) return false;
  }
  return true;
}

// Gives the scanner range in map units, 0 for planets of others. Only kinds 0 and 1 exist. The
// product is formed in 64 bits before it is narrowed.
int32_t TPlanet::GetRange(uint8_t kind) const {
  if (!m_pBuilding || !IsOwn() || PlayerState().SelfPlayer == nullptr || kind > 1) return 0;
  const auto* scanner = static_cast<const TPlanetaryScanner*>(
      PlayerState().SelfPlayer->Technologies.Item(tcPlanetaryScanner, m_pBuilding->ScannerIndex));
  if (scanner == nullptr) return 0;
  return static_cast<int32_t>(scanner->Range[kind] * static_cast<int64_t>(UnitsPerLightYear()));
}

// True tells the caller that this planet's starbase used the old design and was switched.
bool TPlanet::ReplaceDesign(uint8_t oldDesign, uint8_t newDesign) {
  if (!StarBase || StarBase->Design != oldDesign) return false;
  StarBase->Design = newDesign;
  return true;
}

// Creates the building on first use. The call alone therefore makes Update check the planet and
// ScoreFigures report a building, so it is not suited to a mere query.
TPlanetBuilding& TPlanet::OwnBuilding() {
  if (!m_pBuilding) m_pBuilding = std::make_unique<TPlanetBuilding>();
  return *m_pBuilding;
}

// Clears the starbase bits together with the object so the two stay in agreement. It sends no
// notice; DropOwner and DropStarbaseDesign do that themselves.
void TPlanet::RemoveStarbase() {
  Planet.Flags &= static_cast<uint8_t>(~plStarbaseKind);
  StarBase.reset();
}

// Empties the planet of everything an owner brought, including minerals and population, but keeps
// environment and concentrations.
void TPlanet::ClearOwner() {
  Object.IdOwner = 0;
  Planet.Flags = 0;
  for (int32_t& m : Planet.Minerals) m = 0;
  Planet.Population = 0;
  m_pBuilding.reset();
  StarBase.reset();
  // The selection moves on to the player's next own object, or to null when there is no database.
  if (World().SelectedObject == this) {
    TListObject* next = World().ObjectDatabase ? World().ObjectDatabase->NextOwnObject(nullptr) : nullptr;
    WorldHost().SelectOwnObject(next, false);
  }
  if (World().MapFocus == this) NotifyMainForm(nkMain, mnFocus, 0);
}

// Unlike ClearOwner, this keeps minerals, population and the flags outside the starbase bits, and
// the planet stays selected, so the form is only told to refresh.
void TPlanet::DropOwner() {
  Object.IdOwner = 0;
  m_pBuilding.reset();
  RemoveStarbase();
  if (World().MapFocus == this) NotifyMainForm(nkMain, mnFocus, 0);
  if (World().SelectedObject == this) NotifyMainForm(nkMain, mnSelection, 0);
}

void TPlanet::DropStarbaseDesign(uint8_t design) {
  if (!StarBase || StarBase->Design != design) return;
  RemoveStarbase();
  if (World().MapFocus == this) NotifyMainForm(nkMain, mnFocus, 0);
  if (World().SelectedObject == this) NotifyMainForm(nkMain, mnSelection, 0);
}

void TPlanet::Event(uint32_t templateNumber, const char* const* args, int count, const TMessageContext& message) const {
  RecordYearlyEvent(templateNumber, args, count, MakeKey(), Position.x, Position.y, message);
}

// Only planets with a building are checked. The empty queue is reported on its own; of the other
// two events at most one is sent, as an uninhabitable planet is not tested for crowding.
void TPlanet::Update() {
  if (!m_pBuilding) return;
  // Held in a local because args points into it until the last event is recorded.
  const TString name = GetName();
  const char* args[1] = {name.c_str()};
  // The yearly check runs from the idle loop: it works for no message.
  const TMessageContext none;
  if (m_pBuilding->Head() == nullptr) Event(evQueueEmpty, args, 1, none);
  int h = Planet.Habitability;
  // Habitability 1 to 4 counts as 5. Each percent carries 10000 colonists, so the smallest
  // capacity is 50000 and 40 percent gives 400000.
  if (h >= 1 && h <= 4) h = 5;
  const int64_t capacity = static_cast<int64_t>(h) * 1000000 / 100;
  if (h < 1) Event(evUninhabitable, args, 1, none);
  else if (capacity < Planet.Population) Event(evOvercrowded, args, 1, none);
}

void TPlanet::ApplyScannerFilter() {
  // Cleared before the early return, so own planets always stay visible, and so do all planets in
  // a mode the switch does not handle.
  Object.Flags &= static_cast<uint8_t>(~ofHidden);
  TWorldPlayers& players = WorldPlayers();
  if (IsOwn()) return;
  const uint8_t owner = Object.IdOwner;
  bool hidden = false;
  switch (RaceFilterMode) {
    case fiByRelation: {
      const int8_t relation = owner != 0 ? players.Relation(owner) : -1;
      // The relation serves as a bit number in RaceFilterClasses: relation 2 tests the value 4.
      // The range tests stand before the shift so that -1 never reaches it. Unowned planets are
      // hidden in this mode.
      hidden = owner == 0 || relation < 0 || relation > 15 || !(RaceFilterClasses & (1u << relation));
      break;
    }
    case fiByPlayer:
      // Unowned planets have no player flag of their own and follow a flag of the client's own
      // player instead.
      hidden = owner != 0 ? !(players.Flags(owner) & pfShownInRaceFilter)
                          : !(players.Flags(players.SelfNumber()) & pfSelfShownInRaceFilter);
      break;
    default:
      break;
  }
  if (hidden) Object.Flags |= ofHidden;
}

// For a planet of another player score is left untouched. Without a building, Factories and both
// shares keep what the caller put there.
bool TPlanet::ScoreFigures(TPlanetScore& score) const {
  if (!IsOwn()) return false;
  score.PlanetFlags = Planet.Flags;
  score.Population = Planet.Population;
  score.HasBuilding = m_pBuilding != nullptr;
  if (m_pBuilding) {
    score.Factories = m_pBuilding->Factories;
    score.ShareA = m_pBuilding->LossAvg;
    score.ShareB = m_pBuilding->LossLast;
  }
  return true;
}

// Enough when only the player's items have changed, since Habitability depends on the race and the
// environment alone; otherwise RecomputeHabitability renews both figures.
void TPlanet::UpdateTerraformPotential() {
  if (PlayerState().SelfPlayer != nullptr)
    Planet.TerraformedHabitability = GetTerraformPotential(*PlayerState().SelfPlayer);
}

void TPlanet::RecomputeHabitability() {
  if (PlayerState().SelfPlayer == nullptr) return;
  Planet.Habitability = GetHabitability(*PlayerState().SelfPlayer);
  Planet.TerraformedHabitability = GetTerraformPotential(*PlayerState().SelfPlayer);
}

TProductionPlanet* TPlanet::MassDriverTarget() const { return StarBase ? StarBase->MDTarget : nullptr; }

// Null clears the target, and so does a production planet that is not a TPlanet. Without a
// starbase the call does nothing.
void TPlanet::SetMassDriverTarget(TProductionPlanet* target) {
  if (StarBase) StarBase->MDTarget = dynamic_cast<TPlanet*>(target);
}

TProductionPlanet* TPlanet::FindPlanet(uint32_t idName) const {
  // The key takes its sector from this planet's position, so idName is looked up with that sector.
  const TObjectKey key = TObjectKey::Make(otPlanet, 255, KeySectorIndex(Position.x, Position.y), idName);
  return AsPlanet(Game::FindObject(key));
}

bool TPlanet::IsSelected() const { return World().SelectedObject == this; }

// Takes the selection only when nothing is selected; an existing selection is left alone and just
// the neighbour display is refreshed.
void TPlanet::Select() {
  if (World().SelectedObject == nullptr) WorldHost().SelectOwnObject(this, false);
  else NeighboursChanged();
}

void TPlanet::NeighboursChanged() {
  // Notifies only if the host is showing this very neighbour list, so changes elsewhere cause no
  // redraw.
  if (Neighbours != nullptr && WorldHost().ShowsNeighbours(Neighbours)) NotifyMainForm(nkMain, mnNeighbourSizes, 0);
}

void InstallPlanetClass() {
  SetObjectCreator(otPlanet, []() -> TObject* { return new TPlanet(); });
  // The database is looked up on each call, so the hook may be installed before one exists and
  // does nothing until then.
  PlayerState().UpdateTerraformPotential = [] {
    if (World().ObjectDatabase != nullptr) World().ObjectDatabase->UpdateTerraformPotential();
  };
}

}  // namespace Game
