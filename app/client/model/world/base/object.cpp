/*
 * Holds what map objects have in common: saving and loading their fields, naming a place in open
 * space, making object keys and creating objects by type. Each class in the chain writes its
 * base's part first and its own fields after, and Load reads them back in that order. Loads read
 * into locals and assign only after their own part was read whole. Creators for types other than
 * deep space must be registered before CreateObjectByType can make them.
 */
#include "client/model/world/base/object.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "client/foundation/text/labels.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldhost.h"

namespace Game {

namespace {
// Indexed by object type. An empty entry makes CreateObjectByType answer null; deep space is
// created directly and needs no entry.
TObjectCreator g_Creators[16] = {};

TObject* CreateDeepSpace() { return new TDeepSpace(); }
}  // namespace

bool TObject::Save(TByteWriter& out) const {
  out.I32(Position.x).I32(Position.y).U8(Object.IdType).U8(Object.Flags).U8(Object.IdOwner).U32(Object.IdName);
  return true;
}

bool TObject::Load(TByteReader& in) {
  TPoint p;
  bObject o;
  in.I32(p.x);
  in.I32(p.y);
  in.U8(o.IdType);
  in.U8(o.Flags);
  in.U8(o.IdOwner);
  in.U32(o.IdName);
  // One test covers all the reads above, so a short stream leaves Position and Object as they
  // were.
  if (!in.Ok()) return false;
  Position = p;
  Object = o;
  return true;
}

namespace {
// Writes a coordinate as printf's %.3f writes it, with the locale's decimal
// point, and answers the end (null when it did not fit).
char* PutCoordinate(char* at, char* end, double value, char point) {
  // to_chars ignores the locale and writes a '.', which is then replaced by the locale's
  // character.
  const auto [last, error] = std::to_chars(at, end, value, std::chars_format::fixed, 3);
  if (error != std::errc()) return nullptr;
  if (point != '.')
    for (char* c = at; c != last; ++c)
      if (*c == '.') *c = point;
  return last;
}

// A null position passes straight through, so a failed step carries on to the end of a chain of
// calls. It is tested first, because the space left can't be worked out from null.
char* PutText(char* at, char* end, const char* text, size_t length) {
  if (at == nullptr || length > static_cast<size_t>(end - at)) return nullptr;
  std::memcpy(at, text, length);
  return at + length;
}
}  // namespace

TString TDeepSpace::NameAt(const TPoint& p) {
  // A scale of 0 counts as 1, which avoids a division by zero. At 100 units per light year, a
  // coordinate of 12345 is shown as 123.450.
  const double units = UnitsPerLightYear() != 0 ? static_cast<double>(UnitsPerLightYear()) : 1.0;
  const double x = static_cast<double>(p.x) / units, y = static_cast<double>(p.y) / units;
  char buffer[256];
  // Every fleet in open space names its place in the fleet table: the text is
  // put together without printf's parsing of the format, which costs more
  // than the rest of such a row. It is the text the format below writes; a
  // locale whose decimal point is not one character, or a text too long for
  // the buffer, takes the format itself.
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != 0 && point[1] == 0) {
    const TString& label = lblObjectTypeF[otDeepSpace];
    // One byte is held back for the closing zero written after the last piece.
    char* const end = buffer + sizeof buffer - 1;
    char* at = PutText(buffer, end, label.c_str(), label.Length());
    at = PutText(at, end, " (x:", 4);
    if (at != nullptr) at = PutCoordinate(at, end, x, point[0]);
    at = PutText(at, end, " y:", 3);
    if (at != nullptr) at = PutCoordinate(at, end, y, point[0]);
    at = PutText(at, end, ")", 1);
    if (at != nullptr) {
      *at = 0;
      return TString(buffer);
    }
  }
  // Starts the buffer afresh, whatever the steps above left in it; a text over 255 characters is
  // cut.
  std::snprintf(buffer, sizeof buffer, "%s (x:%.3f y:%.3f)", lblObjectTypeF[otDeepSpace].c_str(), x, y);
  return TString(buffer);
}

TString TDeepSpace::GetName() const { return NameAt(Position); }

TListObject::TListObject() = default;

// Takes the object out of its neighbour list, which would otherwise keep a pointer to freed
// memory.
TListObject::~TListObject() {
  if (Neighbours != nullptr) DestroyNeighbourLink(this);
}

bool TListObject::Save(TByteWriter& out) const {
  TObject::Save(out);
  out.U32(LastUpdate);
  WriteMemo(out, Memo);
  return true;
}

// LastUpdate and Memo change only when both were read; the base part has been taken by then.
bool TListObject::Load(TByteReader& in) {
  if (!TObject::Load(in)) return false;
  uint32_t lastUpdate = 0;
  TString memo;
  if (!in.U32(lastUpdate) || !ReadZeroText(in, memo)) return false;
  LastUpdate = lastUpdate;
  Memo = memo;
  return true;
}

// Answers for objects that don't override these: no range, no design replaced, and a table row
// left as it came.
int32_t TListObject::GetRange(uint8_t) const { return 0; }
bool TListObject::ReplaceDesign(uint8_t, uint8_t) { return false; }
void TListObject::FillTableRow(TTableRow&) {}

TObjectKey TListObject::MakeKey() const { return MakeObjectKey(this); }

// Load replaces the whole Object record, so after a load this flag is as the stream gave it.
TMovableObject::TMovableObject() { Object.Flags |= ofMovable; }

bool TMovableObject::Save(TByteWriter& out) const {
  TListObject::Save(out);
  out.U16(Heading).U8(Warp);
  return true;
}

bool TMovableObject::Load(TByteReader& in) {
  if (!TListObject::Load(in)) return false;
  uint16_t heading = 0;
  uint8_t warp = 0;
  if (!in.U16(heading) || !in.U8(warp)) return false;
  Heading = heading;
  Warp = warp;
  return true;
}

// The key is made from the present type, owner, position and name number, so one kept from before
// a change to these may no longer match.
TObjectKey MakeObjectKey(const TObject* object) {
  if (object == nullptr) return TObjectKey::None();
  return TObjectKey::Make(object->Object.IdType, object->Object.IdOwner,
                          KeySectorIndex(object->Position.x, object->Position.y), object->Object.IdName);
}

// A removed target is written as no target, so the saved data doesn't refer to an object that is
// gone.
void WriteTargetKey(TByteWriter& out, const TObject* target) {
  if (target == nullptr || target->IsRemoved()) TObjectKey::None().Write(out);
  else MakeObjectKey(target).Write(out);
}

// The zero ends the text for ReadZeroText, so the memo itself must not contain one.
void WriteMemo(TByteWriter& out, const TString& memo) {
  out.Bytes(memo.c_str(), memo.Length());
  out.U8(0);
}

// Fails, leaving out unchanged, when no zero follows. The limit shortens only the text kept: 10
// characters with a limit of 4 give 4, yet all 11 bytes are skipped, so the next field is read
// from the right place.
bool ReadZeroText(TByteReader& in, TString& out, uint32_t limit) {
  const std::span<const uint8_t> rest = in.Rest();
  const void* end = rest.empty() ? nullptr : std::memchr(rest.data(), 0, rest.size());
  if (end == nullptr) return in.Fail();
  const size_t length = static_cast<const uint8_t*>(end) - rest.data();
  const size_t kept = length < limit ? length : limit;
  out = TString(reinterpret_cast<const char*>(rest.data()), 0, static_cast<uint32_t>(kept));
  return in.Skip(length + 1);
}

TObject* CreateObjectByType(uint8_t type) {
  if (type == otDeepSpace) return CreateDeepSpace();
  // The range is tested before the table is indexed, since the type may be any byte.
  if (type < otPlanet || type > otMarker || g_Creators[type] == nullptr) return nullptr;
  return g_Creators[type]();
}

// Types outside planet to marker are ignored; a null creator takes a type out again.
void SetObjectCreator(uint8_t type, TObjectCreator creator) {
  if (type >= otPlanet && type <= otMarker) g_Creators[type] = creator;
}

TObjectCreator ObjectCreator(uint8_t type) { return type < 16 ? g_Creators[type] : nullptr; }

void RefreshFocusStatus(const TObject* object) {
  if (object == nullptr) return;
  // While a distance is measured or a waypoint is dragged, the focus status is left alone.
  if ((object == World().MapFocus || object == World().SelectedObject) && World().MapDragMode != mmsMeasure &&
      World().MapDragMode != mmsWayPoint)
    WorldHost().UpdateFocusStatus();
}

}  // namespace Game
