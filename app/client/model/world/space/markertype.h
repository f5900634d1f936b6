// The shape of a map marker: what is drawn and how. Every shape carries the
// marker's text, four colours and an optional pin icon; by its class a second
// end point (line), a list of further vertices (polyline) or half extents
// around the marker's position (rectangle, ellipse). The shape code names the
// class everywhere: 0 point, 1 line, 2 polyline, 3 rectangle, 4 ellipse.
//
// Shape record, the same on the wire and in the database, little-endian:
//   u8  shape code             (written by Pack and Save; the marker reads it)
//   u8  ImageStyle             pin icon row; 32 or more: no icon
//   u16 Colors                 bits 0-3 text, 4-7 pen, 8-11 brush, 12-15 icon colour
//   Text bytes and a NUL       (at most 512 bytes with the NUL on the wire)
//   u16 Style                  all but the point: bits 0-3 pen style, 4-7 brush
//                              style, 8-10 pen width, 11 arrow heads
//   line: i32 end x, i32 end y; rectangle and ellipse: i32 rx, i32 ry
//   polyline: u8 count, then count points of i32 x, i32 y
#pragma once
#include <cstdint>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tstring.h"
#include "client/model/world/base/worldmap.h"

namespace Game {

enum : uint8_t { mtPoint = 0, mtLine = 1, mtMultiLine = 2, mtRectangle = 3, mtCircle = 4 };

class TMarkerType {
 public:
  TMarkerType() = default;
  TMarkerType(const TMarkerType&) = default;
  TMarkerType& operator=(const TMarkerType&) = default;
  virtual ~TMarkerType() = default;

  virtual uint8_t Type() const = 0;
  virtual TMarkerType* Clone() const = 0;
  // Copies every field of a shape of the same class.
  virtual void Assign(const TMarkerType& other) = 0;
  // The record with its code, as a command carries it.
  virtual void Pack(TByteWriter& out) const;
  // The record after its code, from a message. The base fields change only when
  // all three were read; the geometry only when it was read whole.
  virtual bool Unpack(TByteReader& in);
  virtual bool IsEqual(const TMarkerType& other) const;
  virtual bool Save(TByteWriter& out) const;
  // The record after its code, from the database, into a fresh shape.
  virtual bool Load(TByteReader& in);

  uint8_t ImageStyle = 32;
  uint16_t Colors = 0x1111;
  TString Text;
};

class TMarkerPoint : public TMarkerType {
 public:
  uint8_t Type() const override { return mtPoint; }
  TMarkerType* Clone() const override { return new TMarkerPoint(*this); }
  void Assign(const TMarkerType& other) override;
};

// Line, rectangle and ellipse: a style and one pair of numbers.
class TMarkerPairShape : public TMarkerType {
 public:
  void Assign(const TMarkerType& other) override;
  void Pack(TByteWriter& out) const override;
  bool Unpack(TByteReader& in) override;
  bool IsEqual(const TMarkerType& other) const override;
  bool Load(TByteReader& in) override;

  uint16_t Style = 0;
  TPoint Pair;  // the line's end point, or the half extents rx, ry
};

class TMarkerLine : public TMarkerPairShape {
 public:
  TMarkerLine() { Style = 0x0901; }
  uint8_t Type() const override { return mtLine; }
  TMarkerType* Clone() const override { return new TMarkerLine(*this); }
  TPoint& EndPoint() { return Pair; }
};

class TMarkerRectangle : public TMarkerPairShape {
 public:
  TMarkerRectangle() { Style = 0x0101; }
  uint8_t Type() const override { return mtRectangle; }
  TMarkerType* Clone() const override { return new TMarkerRectangle(*this); }
  TPoint& Radius() { return Pair; }
};

class TMarkerCircle : public TMarkerPairShape {
 public:
  TMarkerCircle() { Style = 0x0101; }
  uint8_t Type() const override { return mtCircle; }
  TMarkerType* Clone() const override { return new TMarkerCircle(*this); }
  TPoint& Radius() { return Pair; }
};

// A polyline from the marker's position through Points (at most 255).
class TMarkerMultiLine : public TMarkerType {
 public:
  TMarkerMultiLine() { Style = 0x0101; }
  uint8_t Type() const override { return mtMultiLine; }
  TMarkerType* Clone() const override { return new TMarkerMultiLine(*this); }
  void Assign(const TMarkerType& other) override;
  void Pack(TByteWriter& out) const override;
  bool Unpack(TByteReader& in) override;
  bool IsEqual(const TMarkerType& other) const override;
  bool Load(TByteReader& in) override;

  // Inserts a vertex at position n (0-based; at or past the end appends).
  void InsertPoint(const TPoint& p, uint8_t n);
  // Removes vertex n (1-based, as the marker's control points number them).
  void DeletePoint(uint8_t n);
  uint8_t PointCount() const { return static_cast<uint8_t>(Points.size()); }

  uint16_t Style = 0;
  std::vector<TPoint> Points;
};

// A new shape of the code with its defaults; null for a code above 4.
TMarkerType* CreateMarkerShape(uint8_t code);

}  // namespace Game
