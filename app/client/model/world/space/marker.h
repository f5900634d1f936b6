// A marker the player draws on the star map (object type 9): a shape with a
// text, colours and an optional pin. The player draws it locally, the client
// sends it, the server numbers, stores and reports it back; the player edits
// or deletes it with further commands and can share it with other players, who
// receive it as a foreign marker.
//
// Database record (after the type byte the database writes):
//   the list-object record, State u8, Lookers u8, the shape record (markertype.h)
// A marker never sent (IdName 0) or without a shape writes no record.
//
// Server messages (after the key and the sub-code):
//   1    "FullInfo "              x i32, y i32, Lookers u8, shape record
//   2    "RefreshSelf "           Lookers u8
//   3    "RefreshOther "          x i32, y i32, shape record
//   0x34 "FleetTarget2Transfer "  object key (8), flag u8 (event 102 when 0, else 103)
//   4, 5 "MarkDelete,LostVisible "
//
// Commands:
//   new     u8 1, u8 12, u32 IdName, i32 x, i32 y, shape record
//   delete  u8 1, u8 13, object key
//   edit    u8 4, object key, u8 27, i32 x, i32 y, shape record
//   share   u8 4, object key, u8 28, u8 n, n player numbers
#pragma once
#include <cstdint>
#include <memory>

#include "client/model/world/base/object.h"
#include "client/model/world/base/worldstate.h"
#include "client/model/world/space/markertype.h"

namespace Game {

// State bits.
enum : uint8_t {
  msDrawing = 0x01,      // still being drawn in the marker panel, not in the world
  msNew = 0x02,          // drawn locally; not confirmed by the server
  msSendPending = 0x04,  // the last send found the session logged out
  msSent = 0x08,         // sent; waiting for the confirmation
  msModified = 0x10,     // the edited marker differs from its saved copy
};

// A marker's object command codes (class ccObject).
enum : uint8_t {
  mcmEdit = 27,
  mcmShare = 28,
};

class TMarker : public TListObject {
 public:
  TMarker();
  explicit TMarker(uint8_t shapeCode);
  ~TMarker() override;

  bool Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  TString GetName() const override;
  // Markers are drawn from their shapes by the star map.
  void Draw(Platform::TMapCanvas&) override {}
  bool TM(TByteReader& in, const TMessageContext& message) override;
  void FillTableRow(TTableRow& row) override;
  void ApplyScannerFilter() override;
  bool WritesRecord() const override { return Object.IdName != 0 && Shape != nullptr; }
  bool KeptInRepair() const override { return (State & msNew) != 0; }
  void SendPending() override;

  // Sends a new marker or an edit; false only for a new marker already sent
  // and waiting for its confirmation.
  bool SendToServer();
  bool SendDelete();
  bool SendToPlayers(const uint8_t* players, uint8_t count);

  // Puts a locally drawn marker into the world (state msNew, LastUpdate 1);
  // false when its position has no sector.
  bool AddNew();
  void PlaceInSector();
  // Takes the marker out of its sector and clears its six links.
  static void RemoveEditedFromSector(TMarker* marker);
  void MoveTo(const TPoint& p);

  TMarker* Clone() const;
  void Assign(const TMarker& other);
  bool IsUnchangedFrom(const TMarker& saved);
  // The control point under p (0 the position, then the shape's points) with a
  // tolerance of 20 screen pixels at the star map's scale; -1 when none.
  int32_t HitTestPoint(const TPoint& p, double scale) const;

  uint8_t State = 0;
  uint8_t Lookers = 0;
  std::unique_ptr<TMarkerType> Shape;
};

// The model half of the panel's cancel: the edited marker is restored from its
// saved copy.
void CancelMarkerEdit();

// The drawing operations the star map uses for markers; the marker itself is not
// read. A pin: the 13 x 13 cell of row `kind` of the pin sheet, its mask first
// (column 0, SrcAnd), then colour column `colour` + 1 (SrcPaint), with its bottom
// centre on the pixel (x, y); a row or colour outside the sheet draws nothing.
void DrawMarkerPin(Platform::TMapCanvas& map, const TMarker* marker, int x, int y, uint8_t kind, uint8_t colour);
// A dotted 20 x 20 frame in the colour (0x00BBGGRR) around the pixel (x, y).
void DrawSelectionFrame(Platform::TMapCanvas& map, const TMarker* marker, int x, int y, uint32_t colour);

}  // namespace Game
