/*
 * Turns marker shapes into records and back, and copies, compares and creates them. The base
 * handles the code, icon, colours and text; the pair and polyline classes call it first and then
 * add their style and geometry, so reading and writing keep one field order. The code is written
 * here but read by the marker, which passes it to CreateMarkerShape and lets the new object read
 * the rest. Unpack fills locals before changing fields, while Load writes straight into the shape.
 */
#include "client/model/world/space/markertype.h"

#include "client/model/world/base/object.h"
#include "client/model/world/space/spacerows.h"

namespace Game {

namespace {
void PackBase(const TMarkerType& shape, TByteWriter& out) {
  out.U8(shape.Type()).U8(shape.ImageStyle).U16(shape.Colors);
  WriteMemo(out, shape.Text);
}

// The code is compared too because line, rectangle and ellipse share one class for their geometry;
// a cast to it alone could not tell them apart.
bool BaseEqual(const TMarkerType& a, const TMarkerType& b) {
  return a.Type() == b.Type() && a.ImageStyle == b.ImageStyle && a.Colors == b.Colors && a.Text == b.Text;
}
}  // namespace

void TMarkerType::Pack(TByteWriter& out) const { PackBase(*this, out); }

bool TMarkerType::Unpack(TByteReader& in) {
  uint8_t imageStyle = 0;
  uint16_t colors = 0;
  TString text;
  if (!in.U8(imageStyle) || !in.U16(colors) || !ReadWireText(in, text)) return false;
  ImageStyle = imageStyle;
  Colors = colors;
  Text = text;
  return true;
}

bool TMarkerType::IsEqual(const TMarkerType& other) const { return BaseEqual(*this, other); }

bool TMarkerType::Save(TByteWriter& out) const {
  Pack(out);
  return true;
}

// A failed read can leave some fields set, so the caller must discard the shape, as TMarker::Load
// does.
bool TMarkerType::Load(TByteReader& in) { return in.U8(ImageStyle) && in.U16(Colors) && ReadZeroText(in, Text); }

void TMarkerPoint::Assign(const TMarkerType& other) { TMarkerType::operator=(other); }

void TMarkerPairShape::Assign(const TMarkerType& other) {
  TMarkerType::operator=(other);
  // A shape of another family gives only its base fields; style and geometry then stay as they
  // were.
  if (const auto* pair = dynamic_cast<const TMarkerPairShape*>(&other)) {
    Style = pair->Style;
    Pair = pair->Pair;
  }
}

void TMarkerPairShape::Pack(TByteWriter& out) const {
  PackBase(*this, out);
  out.U16(Style).I32(Pair.x).I32(Pair.y);
}

bool TMarkerPairShape::Unpack(TByteReader& in) {
  if (!TMarkerType::Unpack(in)) return false;
  uint16_t style = 0;
  TPoint pair;
  if (!in.U16(style) || !in.I32(pair.x) || !in.I32(pair.y)) return false;
  Style = style;
  Pair = pair;
  return true;
}

bool TMarkerPairShape::IsEqual(const TMarkerType& other) const {
  const auto* pair = dynamic_cast<const TMarkerPairShape*>(&other);
  return BaseEqual(*this, other) && pair != nullptr && Style == pair->Style && Pair == pair->Pair;
}

bool TMarkerPairShape::Load(TByteReader& in) {
  return TMarkerType::Load(in) && in.U16(Style) && in.I32(Pair.x) && in.I32(Pair.y);
}

void TMarkerMultiLine::Assign(const TMarkerType& other) {
  TMarkerType::operator=(other);
  if (const auto* line = dynamic_cast<const TMarkerMultiLine*>(&other)) {
    Style = line->Style;
    Points = line->Points;
  }
}

void TMarkerMultiLine::Pack(TByteWriter& out) const {
  PackBase(*this, out);
  // The count is one byte, which is why InsertPoint stops at 255 vertices.
  out.U16(Style).U8(PointCount());
  for (size_t i = 0; i < PointCount(); ++i) out.I32(Points[i].x).I32(Points[i].y);
}

namespace {
bool ReadPoints(TByteReader& in, uint16_t& style, std::vector<TPoint>& points) {
  uint8_t count = 0;
  if (!in.U16(style) || !in.U8(count)) return false;
  // Each point takes 8 bytes, so a count of 3 needs 24 left; a count the data cannot hold fails
  // before the list is resized.
  if (static_cast<size_t>(count) * 8 > in.Remaining()) return in.Fail();
  points.resize(count);
  for (TPoint& p : points)
    if (!in.I32(p.x) || !in.I32(p.y)) return false;
  return true;
}
}  // namespace

bool TMarkerMultiLine::Unpack(TByteReader& in) {
  if (!TMarkerType::Unpack(in)) return false;
  uint16_t style = 0;
  std::vector<TPoint> points;
  if (!ReadPoints(in, style, points)) return false;
  Style = style;
  Points = std::move(points);
  return true;
}

bool TMarkerMultiLine::IsEqual(const TMarkerType& other) const {
  const auto* line = dynamic_cast<const TMarkerMultiLine*>(&other);
  return BaseEqual(*this, other) && line != nullptr && Style == line->Style && Points == line->Points;
}

bool TMarkerMultiLine::Load(TByteReader& in) { return TMarkerType::Load(in) && ReadPoints(in, Style, Points); }

void TMarkerMultiLine::InsertPoint(const TPoint& p, uint8_t n) {
  // A full list ignores the new point without telling the caller.
  if (Points.size() >= 255) return;
  if (n < Points.size()) Points.insert(Points.begin() + n, p);
  else Points.push_back(p);
}

void TMarkerMultiLine::DeletePoint(uint8_t n) {
  // Number 0 is the marker's own position, which is not in Points; number 1 erases Points[0].
  if (n == 0 || n > Points.size()) return;
  Points.erase(Points.begin() + (n - 1));
}

// The caller owns the returned object.
TMarkerType* CreateMarkerShape(uint8_t code) {
  switch (code) {
    case mtPoint:
      return new TMarkerPoint();
    case mtLine:
      return new TMarkerLine();
    case mtMultiLine:
      return new TMarkerMultiLine();
    case mtRectangle:
      return new TMarkerRectangle();
    case mtCircle:
      return new TMarkerCircle();
    default:
      return nullptr;
  }
}

}  // namespace Game
