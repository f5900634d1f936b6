/*
 * Runs a map marker's life on the client: drawing it into a sector, numbering and sending it,
 * taking the server's reports, editing with undo, filtering and hit testing. A new marker goes
 * through AddNew and SendToServer, and the FullInfo message then clears its new and sent bits.
 * While a marker is edited, World() holds both it and a saved copy, which CancelMarkerEdit
 * restores and FullInfo renews. A marker must be out of its sector while its number or position
 * changes, so such changes are framed by RemoveEditedFromSector and PlaceInSector.
 */
#include "client/model/world/space/marker.h"

#include <cmath>
#include <cstdio>

#include "client/foundation/base/report.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/playercommands.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/objecttable.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/model/world/space/spacerows.h"
#include "platform/gdi/mapcanvas.h"

namespace Game {

namespace {

// The shape record of a message: the code, then a fresh shape of that code
// that has read its body; null when the code names no shape or the body fails.
std::unique_ptr<TMarkerType> ReadShape(TByteReader& in) {
  uint8_t code = 0;
  if (!in.U8(code)) return nullptr;
  // The smart pointer owns the shape from the start, so a body that fails to read also frees it.
  std::unique_ptr<TMarkerType> shape(CreateMarkerShape(code));
  if (shape == nullptr || !shape->Unpack(in)) return nullptr;
  return shape;
}

}  // namespace

TMarker::TMarker() { Object.IdType = otMarker; }

// An unknown code leaves Shape null; such a marker can be neither saved nor sent.
TMarker::TMarker(uint8_t shapeCode) : TMarker() { Shape.reset(CreateMarkerShape(shapeCode)); }

// Clears the world's edit pointers if they name this object, so deleting a marker or its saved
// copy leaves no dangling pointer behind.
TMarker::~TMarker() {
  if (World().EditedMarker == this) World().EditedMarker = nullptr;
  if (World().EditedMarkerCopy == this) World().EditedMarkerCopy = nullptr;
}

bool TMarker::Save(TByteWriter& out) const {
  if (Shape == nullptr) return false;
  TListObject::Save(out);
  out.U8(State).U8(Lookers);
  return Shape->Save(out);
}

bool TMarker::Load(TByteReader& in) {
  uint8_t state = 0, lookers = 0, code = 0;
  if (!TListObject::Load(in) || !in.U8(state) || !in.U8(lookers) || !in.U8(code)) return false;
  // The shape is built and read in full before State, Lookers and Shape are set, so a bad record
  // leaves those three as they were.
  std::unique_ptr<TMarkerType> shape(CreateMarkerShape(code));
  if (shape == nullptr) {
    LogMessage("Error load marker #%d, unknown attribute type: %d", static_cast<int32_t>(Object.IdName), code);
    return false;
  }
  if (!shape->Load(in)) return false;
  State = state;
  Lookers = lookers;
  Shape = std::move(shape);
  return true;
}

TString TMarker::GetName() const { return OwnedName(this, lblObjectTypeF[otMarker].c_str()); }

bool TMarker::TM(TByteReader& in, const TMessageContext& message) {
  uint8_t code = 0;
  if (!BeginObjectMessage(this, "TMarker::TM ", in, code)) return false;
  switch (code) {
    case scFullInfo: {
      TPoint p;
      uint8_t lookers = 0;
      in.I32(p.x);
      in.I32(p.y);
      in.U8(lookers);
      std::unique_ptr<TMarkerType> shape = ReadShape(in);
      // Nothing of the marker has changed up to here; a message that fails any test is dropped
      // whole.
      if (shape == nullptr || !in.Ok() || !CanPlaceAt(p)) return false;
      // The server's record replaces unsaved changes of the marker being edited.
      if (World().EditedMarker == this && (State & msModified)) CancelMarkerEdit();
      // A shape of the same class is updated in place; only a change of class replaces the object.
      if (Shape != nullptr && Shape->Type() == shape->Type()) Shape->Assign(*shape);
      else Shape = std::move(shape);
      Lookers = lookers;
      PlaceOrMoveObject(this, p);
      // This report is the confirmation a new marker waits for: with msNew gone, later sends go
      // out as edits under its key.
      State &= static_cast<uint8_t>(~(msNew | msSent));
      TWorldPlayers& players = WorldPlayers();
      // Both counters only rise. With the last number at 7, a report of marker 12 lifts it to 12,
      // and the next marker drawn here becomes 13 instead of reusing a number.
      if (players.MaxMarkerId() < Object.IdName) players.SetMaxMarkerId(Object.IdName);
      if (players.LastMarkerId() < Object.IdName) players.SetLastMarkerId(Object.IdName);
      FinishObjectMessage(this);
      if (World().EditedMarker == this) {
        // The undo copy must match what the server now holds, or a later cancel would bring back
        // outdated values. The copy's destructor nulls the world's pointer before the new clone is
        // stored.
        delete World().EditedMarkerCopy;
        World().EditedMarkerCopy = Clone();
      }
      return true;
    }
    case scRefreshSelf: {
      // Refuses markers never reported (0) and those only drawn locally (1, set by AddNew).
      if (LastUpdate < 2) return false;
      uint8_t lookers = 0;
      if (!in.U8(lookers)) return false;
      Lookers = lookers;
      LastUpdate = ModelTime();
      return true;
    }
    case scRefreshOther: {
      TPoint p;
      in.I32(p.x);
      in.I32(p.y);
      std::unique_ptr<TMarkerType> shape = ReadShape(in);
      if (shape == nullptr || !in.Ok() || !CanPlaceAt(p)) return false;
      const bool first = LastUpdate == 0;
      if (Shape != nullptr && Shape->Type() == shape->Type()) Shape->Assign(*shape);
      else Shape = std::move(shape);
      PlaceOrMoveObject(this, p);
      // A first sighting is announced once, and not while the universe is under repair.
      if (first && !(Server().UniverseState & usRepair)) {
        const TString owner = WorldPlayers().DisplayName(Object.IdOwner, true);
        char number[16];
        std::snprintf(number, sizeof number, "%u", Object.IdName);
        const char* args[] = {owner.c_str(), number};
        RecordEvent(111, args, 2, true, MakeKey(), p.x, p.y, message);
      }
      FinishObjectMessage(this);
      return true;
    }
    // Changes no field of this marker: the key read here names another object, whose number and
    // owner fill the event text, while the event itself is placed at the marker.
    case 0x34: {
      Server().MessageTrace += "FleetTarget2Transfer ";
      TObjectKey other;
      uint8_t flag = 0;
      if (!other.Read(in) || !in.U8(flag)) return false;
      char number[16];
      std::snprintf(number, sizeof number, "%d", static_cast<int32_t>(other.IdName));
      const TString owner = WorldPlayers().DisplayName(other.Owner(), true);
      const char* args[] = {number, owner.c_str()};
      RecordEvent(flag == 0 ? 102 : 103, args, 2, true, MakeKey(), Position.x, Position.y, message);
      return true;
    }
    case scMarkDelete:
    case scLostVisible:
      return RemoveByMessage(this);
    default:
      return false;
  }
}

void TMarker::FillTableRow(TTableRow& row) {
  FillCommonColumns(this, row);
  if (Shape != nullptr) row.Cells[4].Text = Shape->Text;
}

// The flag is recomputed from scratch on each call. The race filter is applied first and can hide
// only foreign markers; the marker mode then decides for those left, and a mode not listed hides
// nothing.
void TMarker::ApplyScannerFilter() {
  Object.Flags &= static_cast<uint8_t>(~ofHidden);
  const bool own = Object.IdOwner == WorldPlayers().SelfNumber();
  if (!own && RaceFilterHides(Object.IdOwner)) {
    Object.Flags |= ofHidden;
    return;
  }
  switch (MarkerFilterMode) {
    case fiNone:
      Object.Flags |= ofHidden;
      break;
    case fiOwnOnly:
      if (!own) Object.Flags |= ofHidden;
      break;
    case fiOthersOnly:
      if (own) Object.Flags |= ofHidden;
      break;
    default:
      break;
  }
}

void TMarker::SendPending() {
  // A marker with unsaved changes is held back; its pending bit stays set, so a later call can
  // still send it.
  if ((State & msSendPending) && !(State & msModified)) SendToServer();
}

// Sends the marker as new or as an edit, depending on msNew. True means queued or put off until
// login; false means there is no shape, or a new marker is still awaiting its confirmation.
bool TMarker::SendToServer() {
  if (Shape == nullptr) return false;
  TByteWriter command;
  if (State & msNew) {
    if (State & msSent) return false;
    // The number is given once. A new marker whose first send was put off keeps its number when it
    // is sent again.
    if (Object.IdName == 0) {
      // The sector indexes markers by IdName: number it while it is out.
      RemoveEditedFromSector(this);
      TWorldPlayers& players = WorldPlayers();
      players.SetLastMarkerId(players.LastMarkerId() + 1);
      Object.IdName = players.LastMarkerId();
      PlaceInSector();
    }
    command.U8(ccOwnPlayer).U8(ccMarkerNew).U32(Object.IdName).I32(Position.x).I32(Position.y);
  } else {
    command.U8(ccObject);
    MakeKey().Write(command);
    command.U8(mcmEdit).I32(Position.x).I32(Position.y);
  }
  Shape->Pack(command);
  // When logged out the packed bytes are dropped and only the pending bit is kept; SendPending
  // packs the marker afresh. msSent stays clear, so the retry of a new marker is not refused
  // above.
  if (WorldHost().IsLoggedIn()) {
    QueueCommand(command);
    State &= static_cast<uint8_t>(~msSendPending);
    State |= msSent;
  } else {
    State |= msSendPending;
  }
  // Ends the locally drawn value 1, even when the send was put off.
  if (LastUpdate == 1) LastUpdate = ModelTime();
  return true;
}

bool TMarker::SendDelete() {
  if (!CanSendCommands()) return false;
  TByteWriter command;
  command.U8(ccOwnPlayer).U8(ccMarkerDelete);
  MakeKey().Write(command);
  QueueCommand(command);
  // Drops every state bit, a pending send included. The object itself stays in the world; the
  // server's delete message removes it.
  State = 0;
  return true;
}

bool TMarker::SendToPlayers(const uint8_t* players, uint8_t count) {
  if (!CanSendCommands()) return false;
  TByteWriter command;
  command.U8(ccObject);
  MakeKey().Write(command);
  command.U8(mcmShare).U8(count);
  if (count != 0 && players != nullptr) command.Bytes(players, count);
  QueueCommand(command);
  return true;
}

bool TMarker::AddNew() {
  TSector* sector =
      World().ObjectDatabase != nullptr ? World().ObjectDatabase->HoldingSector(Position.x, Position.y) : nullptr;
  // A marker already in a sector is refused, since inserting it twice would corrupt the sector's
  // lists.
  if (sector == nullptr || Sector != nullptr) return false;
  SectorInsertObject(sector, this);
  // Overwrites the whole state, which also ends msDrawing.
  State = msNew;
  LastUpdate = 1;
  return true;
}

void TMarker::PlaceInSector() {
  // Does nothing for a marker that is still in a sector, so callers take it out first.
  if (Sector != nullptr || World().ObjectDatabase == nullptr) return;
  if (TSector* sector = World().ObjectDatabase->HoldingSector(Position.x, Position.y)) {
    SectorInsertObject(sector, this);
  }
}

void TMarker::RemoveEditedFromSector(TMarker* marker) {
  if (marker == nullptr) return;
  if (marker->Sector != nullptr) {
    SectorRemoveObject(marker->Sector, marker);
  }
  for (int list = 0; list < 3; ++list) marker->Prev[list] = marker->Next[list] = nullptr;
}

void TMarker::MoveTo(const TPoint& p) {
  // The order matters: the marker leaves the old sector before Position changes, and the new
  // sector is looked up from the new Position.
  RemoveEditedFromSector(this);
  Position = p;
  PlaceInSector();
}

// The copy belongs to the caller and is in no sector. Lookers is not copied, and Assign does not
// touch it either, so a cancelled edit keeps the marker's current count.
TMarker* TMarker::Clone() const {
  auto* copy = new TMarker();
  copy->Object.Flags = Object.Flags;
  copy->Object.IdOwner = Object.IdOwner;
  copy->Object.IdName = Object.IdName;
  copy->Memo = Memo;
  copy->LastUpdate = LastUpdate;
  copy->State = State;
  copy->Position = Position;
  if (Shape != nullptr) copy->Shape.reset(Shape->Clone());
  return copy;
}

// Writes Position without moving the marker between sectors; the caller must take it out before
// and place it after.
void TMarker::Assign(const TMarker& other) {
  Object.Flags = other.Object.Flags;
  Object.IdOwner = other.Object.IdOwner;
  Object.IdName = other.Object.IdName;
  Memo = other.Memo;
  LastUpdate = other.LastUpdate;
  State = other.State;
  Position = other.Position;
  if (Shape != nullptr && other.Shape != nullptr) {
    if (Shape->Type() == other.Shape->Type()) Shape->Assign(*other.Shape);
    else Shape.reset(other.Shape->Clone());
  }
}

// Also updates msModified, so it is more than a query: a numbered marker that differs from the
// saved copy in position or shape gets the bit, while one still numbered 0 never does.
bool TMarker::IsUnchangedFrom(const TMarker& saved) {
  if (Object.IdName != 0) State |= msModified;
  else State &= static_cast<uint8_t>(~msModified);
  if (Shape != nullptr && saved.Shape != nullptr && Position == saved.Position && Shape->IsEqual(*saved.Shape)) {
    State &= static_cast<uint8_t>(~msModified);
    return true;
  }
  return false;
}

int32_t TMarker::HitTestPoint(const TPoint& p, double scale) const {
  if (scale <= 0) return -1;
  // The tolerance is the full width of a square in map units, half to each side: at scale 2 it is
  // 10, so a point may lie up to 5 units away on either axis.
  const int32_t tolerance = static_cast<int32_t>(20.0 / scale);
  const int32_t half = tolerance / 2;
  // The corners of an area lie its half extents from the position: both come
  // from the wire, so they are taken in 64 bits.
  struct TWidePoint {
    int64_t x, y;
  };
  // The order of this list is the result's numbering: index 0 is the position, and a polyline's
  // vertex i becomes i + 1, the number DeletePoint expects.
  std::vector<TWidePoint> points = {{Position.x, Position.y}};
  if (Shape != nullptr) {
    switch (Shape->Type()) {
      case mtLine: {
        const TPoint& end = static_cast<const TMarkerPairShape&>(*Shape).Pair;
        points.push_back({end.x, end.y});
        break;
      }
      case mtMultiLine:
        for (const TPoint& v : static_cast<const TMarkerMultiLine&>(*Shape).Points) points.push_back({v.x, v.y});
        break;
      case mtRectangle:
      case mtCircle: {
        const TPoint r = static_cast<const TMarkerPairShape&>(*Shape).Pair;
        // For a position of (100, 100) and half extents (30, 20), the corners 1 to 4 are (70, 80),
        // (130, 80), (130, 120) and (70, 120).
        const int64_t x = Position.x, y = Position.y;
        points.push_back({x - r.x, y - r.y});
        points.push_back({x + r.x, y - r.y});
        points.push_back({x + r.x, y + r.y});
        points.push_back({x - r.x, y + r.y});
        break;
      }
      default:
        break;
    }
  }
  int32_t best = -1;
  int32_t bestDistance = 2147483647;
  for (size_t i = 0; i < points.size(); ++i) {
    const int64_t dx = points[i].x - p.x;
    const int64_t dy = points[i].y - p.y;
    // Far points are dropped before squaring, which keeps the products and the distance small.
    if (dx < -half || dx > half || dy < -half || dy > half) continue;
    const int32_t d = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    // Strictly nearer wins, so of two equally near points the lower index is returned.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

// Needs both the edited marker and its copy, else it does nothing. The marker leaves its sector
// before Assign rewrites its number and position, then is placed by the restored position.
void CancelMarkerEdit() {
  if (World().EditedMarker == nullptr || World().EditedMarkerCopy == nullptr) return;
  TMarker::RemoveEditedFromSector(World().EditedMarker);
  World().EditedMarker->Assign(*World().EditedMarkerCopy);
  World().EditedMarker->PlaceInSector();
  WorldHost().MarkerEditCancelled();
  Server().UniverseState |= usRedrawMap;
}

void DrawMarkerPin(Platform::TMapCanvas& map, const TMarker*, int x, int y, uint8_t kind, uint8_t colour) {
  if (kind >= 32 || colour >= 15) return;
  // The mask in the row's first cell, the pin's colours in the cells after it.
  const int top = 13 * kind;
  // Row 3 with colour 2 takes the mask from (0, 39) and the pin from (39, 39).
  map.CopyMarkerSprite(x - 6, y - 13, 0, top, 13 * (colour + 1), top, 13, 13);
}

void DrawSelectionFrame(Platform::TMapCanvas& map, const TMarker*, int x, int y, uint32_t colour) {
  Platform::TCanvas* canvas = &map.Canvas;
  canvas->Pen.Color = colour;
  canvas->Pen.Style = Platform::PenStyle::Dot;
  canvas->Brush.Style = Platform::BrushStyle::Clear;
  canvas->Rectangle(x - 10, y - 10, x + 10, y + 10);
  // The pen is made solid again for later drawing; its colour and the clear brush stay as set
  // here.
  canvas->Pen.Style = Platform::PenStyle::Solid;
  canvas->Brush.Style = Platform::BrushStyle::Clear;
}

}  // namespace Game
