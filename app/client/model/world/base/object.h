// The world objects: everything the star map shows. TObject is the base of all
// of them, TListObject of those that live in a sector, TMovableObject of those
// that move (wormholes, mineral packets, fleets); TDeepSpace is a point of open
// space (a focus on empty space, a waypoint or intercept point).
//
// Type codes: 1 deep space, 2 planet, 3 wormhole, 4 minefield, 5 debris,
// 6 mineral packet, 7 fleet, 8 battle, 9 marker.
//
// Database records, little-endian, no padding:
//   TObject        15 bytes: x i32, y i32, IdType u8, Flags u8, IdOwner u8, IdName u32
//   TListObject    the TObject record, LastUpdate u32, Memo bytes and one NUL
//   TMovableObject the TListObject record, Heading u16, Warp u8
// Each class appends its own fields after the record of its base. A memo longer
// than 1023 characters is cut on loading; the read still moves past all of it.
#pragma once
#include <cstdint>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/messagecontext.h"
#include "client/foundation/base/tstring.h"
#include "client/model/world/base/objectkey.h"
#include "client/model/world/base/worldmap.h"

namespace Platform {
class TMapCanvas;
}

namespace Game {

enum : uint8_t {
  otDeepSpace = 1,
  otPlanet = 2,
  otWormhole = 3,
  otMineField = 4,
  otDebris = 5,
  otMineralPacket = 6,
  otFleet = 7,
  otBattle = 8,
  otMarker = 9,
  otAllTypes = 10,  // not a type: every type (TObjects::ApplyScannerFilter)
};

// Flags bits.
enum : uint8_t {
  ofRemoved = 0x01,   // taken out of the world; the deleted-object list owns it
  ofMovable = 0x02,   // a TMovableObject
  ofAtPlanet = 0x04,  // a fleet whose neighbour list holds a planet
  ofHidden = 0x10,    // filtered out of the star map
  ofClass20 = 0x20,
  ofClass40 = 0x40,
};

constexpr uint32_t kMemoLimit = 1023;
constexpr uint32_t kObjectRecordSize = 15;
constexpr uint32_t kListObjectRecordSize = 20;  // with an empty memo

struct bObject {
  uint8_t IdType = 0;
  uint8_t Flags = 0;
  uint8_t IdOwner = 0;
  uint32_t IdName = 0;
};

class TNeighbours;
class TSector;
struct TTableRow;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
  virtual bool Save(TByteWriter& out) const;
  virtual bool Load(TByteReader& in);
  virtual TString GetName() const = 0;

  uint8_t Type() const { return Object.IdType; }
  bool IsRemoved() const { return (Object.Flags & ofRemoved) != 0; }
  bool IsHidden() const { return (Object.Flags & ofHidden) != 0; }

  TPoint Position;
  bObject Object;
};

// A point of open space; never stored in a sector.
class TDeepSpace : public TObject {
 public:
  TDeepSpace() { Object.IdType = otDeepSpace; }
  TDeepSpace(int32_t x, int32_t y) : TDeepSpace() { Position = {x, y}; }
  // "%s (x:%.3f y:%.3f)" with the object-type label of code 1 and the position in light years.
  TString GetName() const override;
  static TString NameAt(const TPoint& p);
};

// The figures of an own planet the score window adds up.
struct TPlanetScore {
  uint8_t PlanetFlags = 0;  // 1: the starbase has a dock; 128: counted in the balance
  double Population = 0.0;
  bool HasBuilding = false;
  int16_t Factories = 0;
  int16_t ShareA = 0;  // the two halves of the building's share field
  int16_t ShareB = 0;
};

class TListObject : public TObject {
 public:
  TListObject();
  ~TListObject() override;
  bool Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;

  // Draws the object into the star map's buffer through the pass's context.
  virtual void Draw(Platform::TMapCanvas& canvas) = 0;
  // A range in map units around the object (kind 0 or 1: first or second scanner range).
  virtual int32_t GetRange(uint8_t kind) const;
  // Replaces references to the owner's design slot; true when the object changed.
  virtual bool ReplaceDesign(uint8_t oldDesign, uint8_t newDesign);
  // The object's server-message handler, after the object key; what it files
  // in the event store comes with `message`.
  virtual bool TM(TByteReader& in, const TMessageContext& message) = 0;
  // Called once per game year of model time.
  virtual void Update() {}
  // Fills one row of the other-objects table.
  virtual void FillTableRow(TTableRow& row);
  // Sets or clears ofHidden from the scanner filters.
  virtual void ApplyScannerFilter() {}

  // What the sectors, neighbour lists and whole-world operations ask of
  // particular kinds (planets, fleets, minefields, markers, wormholes); the other
  // kinds keep these neutral answers.
  // The third criterion of the neighbour order (a fleet's hull image, a
  // minefield's mine kind as a signed byte).
  virtual int32_t NeighbourRank() const { return 0; }
  // Ships shown for the object (fleets).
  virtual int32_t VisibleShips() const { return 0; }
  // Ships of all groups (fleets) and population (planets), for the statistics.
  virtual int32_t ShipCount() const { return 0; }
  virtual double Population() const { return 0.0; }
  // Score figures of an own planet; false for anything else.
  virtual bool ScoreFigures(TPlanetScore&) const { return false; }
  // A fleet on its way to colonise: an unowned planet, or the given planet.
  virtual bool IsColonizingFreePlanet() const { return false; }
  virtual bool IsColonizing(const TListObject*) const { return false; }
  // Adds the planets the fleet is on its way to colonise (none for other kinds).
  virtual void AddColonizeTargets(std::vector<const TObject*>&) const {}
  // A fleet drops its waypoints before objects are deleted.
  virtual void ReleaseWayPoints() {}
  // A design of the owner left the game (fleets drop its ships, planets the starbase).
  virtual void DropDesign(uint8_t) {}
  // A planet whose owner left the game.
  virtual void DropOwner() {}
  // A planet recomputes its terraform potential for the self player.
  virtual void UpdateTerraformPotential() {}
  // Rows of the planet and fleet tables by view.
  virtual void FillViewRow(TTableRow&, uint8_t) {}
  // A marker sends itself again when a send is pending.
  virtual void SendPending() {}
  // False for an object that writes no database record (a marker never sent).
  virtual bool WritesRecord() const { return true; }
  // Written to the repair file as a whole record (a marker not yet confirmed).
  virtual bool KeptInRepair() const { return false; }
  // Called by the removal from the world before the object leaves its sector.
  virtual void LeavingWorld() {}

  // A key of this object from its type, owner, position and IdName.
  TObjectKey MakeKey() const;

  TListObject* PrevY() const { return Prev[0]; }
  TListObject* NextY() const { return Next[0]; }
  TListObject* PrevId() const { return Prev[1]; }
  TListObject* NextId() const { return Next[1]; }
  TListObject* PrevType() const { return Prev[2]; }
  TListObject* NextType() const { return Next[2]; }

  TString Memo;
  uint32_t LastUpdate = 0;
  // The sector lists' links: 0 by y, 1 by IdName, 2 by type (owned by the sector).
  TListObject* Prev[3] = {};
  TListObject* Next[3] = {};
  TNeighbours* Neighbours = nullptr;
  // The sector whose lists hold the object; null when none does.
  TSector* Sector = nullptr;
};

class TMovableObject : public TListObject {
 public:
  TMovableObject();
  bool Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;

  uint16_t Heading = 0;  // hundredths of a degree
  uint8_t Warp = 18;     // 18: not moving
};

// A key of any object (TObject::MakeKey for list objects), the empty key for null.
TObjectKey MakeObjectKey(const TObject* object);
// Writes the key of a referenced object, or no key when there is none or it has
// left the world (a load could not resolve it).
void WriteTargetKey(TByteWriter& out, const TObject* target);

// The memo's stored form: its bytes and a NUL.
void WriteMemo(TByteWriter& out, const TString& memo);
// Reads a zero-terminated text, keeping at most `limit` characters and moving
// past the whole text; false when no NUL follows in what remains.
bool ReadZeroText(TByteReader& in, TString& out, uint32_t limit = kMemoLimit);

// The factory: an empty object of the type code's class, or null for a code that
// names no class (or a class not installed). Deep space is always there; the
// other classes are installed by InstallWorldClasses (the world library).
using TObjectCreator = TObject* (*)();
TObject* CreateObjectByType(uint8_t type);
void SetObjectCreator(uint8_t type, TObjectCreator creator);
TObjectCreator ObjectCreator(uint8_t type);

// The status panels follow an object the main window shows (after a move).
void RefreshFocusStatus(const TObject* object);

}  // namespace Game
