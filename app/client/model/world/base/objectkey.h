// The 8-byte key by which the server and the client name a world object.
//
// Key record, 8 bytes, little-endian:
//   0  u32  bits 0-3 type code, bits 4-11 owner, bits 12-31 sector index
//   4  u32  IdName
// The sector index is that of the sector holding the object's position when the
// key was made, (y / SectorSize) * SectorsPerSide + x / SectorSize, or the sector
// count for a position off the map; it is only a search hint. No key is the first
// word 0xFFFFFFFF followed by IdName 0.
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"

namespace Game {

struct TObjectKey {
  uint32_t Word = 0xFFFFFFFFu;
  uint32_t IdName = 0;

  static constexpr uint32_t kNoneWord = 0xFFFFFFFFu;
  static TObjectKey None() { return TObjectKey(); }
  static TObjectKey Make(uint8_t type, uint8_t owner, uint32_t sector, uint32_t idName) {
    TObjectKey key;
    key.Word = (type & 0x0Fu) | (static_cast<uint32_t>(owner) << 4) | ((sector & 0xFFFFFu) << 12);
    key.IdName = idName;
    return key;
  }

  bool IsNone() const { return Word == kNoneWord; }
  uint8_t Type() const { return static_cast<uint8_t>(Word & 0x0F); }
  uint8_t Owner() const { return static_cast<uint8_t>((Word >> 4) & 0xFF); }
  uint32_t Sector() const { return Word >> 12; }
  bool operator==(const TObjectKey&) const = default;

  void Write(TByteWriter& out) const { out.U32(Word).U32(IdName); }
  bool Read(TByteReader& in) { return in.U32(Word) && in.U32(IdName); }
};

}  // namespace Game
