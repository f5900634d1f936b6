// The shared builder of server messages and stored records for model tests (and
// the test server's world): little-endian fields, object keys, positions, texts
// and the base records of world objects, in the layouts the client reads.
//
//   auto bytes = Message().Key(5, 3, 7, 1000).U8(1).Position(10, 20).I32(120).Take();
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"

namespace TestSupport {

// The first word of an object key: type in bits 0-3, owner in 4-11, sector from 12.
constexpr uint32_t KeyWord(uint8_t type, uint8_t owner, uint32_t sector) {
  return (type & 0x0Fu) | (static_cast<uint32_t>(owner) << 4) | (sector << 12);
}

class Message {
 public:
  Message& U8(uint8_t v) {
    m_Out.U8(v);
    return *this;
  }
  Message& I8(int8_t v) {
    m_Out.I8(v);
    return *this;
  }
  Message& U16(uint16_t v) {
    m_Out.U16(v);
    return *this;
  }
  Message& I16(int16_t v) {
    m_Out.I16(v);
    return *this;
  }
  Message& U32(uint32_t v) {
    m_Out.U32(v);
    return *this;
  }
  Message& I32(int32_t v) {
    m_Out.I32(v);
    return *this;
  }
  Message& F32(float v) {
    m_Out.F32(v);
    return *this;
  }
  Message& F64(double v) {
    m_Out.F64(v);
    return *this;
  }
  Message& Bytes(const std::vector<uint8_t>& bytes) {
    m_Out.Bytes(bytes.data(), bytes.size());
    return *this;
  }
  Message& Zeros(size_t n) {
    m_Out.Zeros(n);
    return *this;
  }
  // A text and its terminating NUL.
  Message& Text(const std::string& text) {
    m_Out.Bytes(text.data(), text.size());
    m_Out.U8(0);
    return *this;
  }
  // A text without a NUL.
  Message& Raw(const std::string& text) {
    m_Out.Bytes(text.data(), text.size());
    return *this;
  }

  // An 8-byte object key, and the empty key (0xFFFFFFFF, then IdName 0).
  Message& Key(uint8_t type, uint8_t owner, uint32_t sector, uint32_t idName) {
    return U32(KeyWord(type, owner, sector)).U32(idName);
  }
  Message& NoKey() { return U32(0xFFFFFFFFu).U32(0); }
  Message& Position(int32_t x, int32_t y) { return I32(x).I32(y); }

  // The stored base records of world objects.
  Message& ObjectRecord(int32_t x, int32_t y, uint8_t type, uint8_t flags, uint8_t owner, uint32_t idName) {
    return Position(x, y).U8(type).U8(flags).U8(owner).U32(idName);
  }
  Message& ListObjectRecord(int32_t x, int32_t y, uint8_t type, uint8_t flags, uint8_t owner, uint32_t idName,
                            uint32_t lastUpdate, const std::string& memo = "") {
    return ObjectRecord(x, y, type, flags, owner, idName).U32(lastUpdate).Text(memo);
  }
  Message& MovableRecord(int32_t x, int32_t y, uint8_t type, uint8_t flags, uint8_t owner, uint32_t idName,
                         uint32_t lastUpdate, const std::string& memo, uint16_t heading, uint8_t warp) {
    return ListObjectRecord(x, y, type, flags | 0x02, owner, idName, lastUpdate, memo).U16(heading).U8(warp);
  }

  // One item of a production-queue message: u8 Id, u16 Code, i16 Remaining,
  // i16 Total, then the 16 parameter bytes (four f32 invested amounts).
  Message& QueueItem(uint8_t id, uint16_t code, int16_t remaining, int16_t total, const float invested[4] = nullptr) {
    U8(id).U16(code).I16(remaining).I16(total);
    for (int i = 0; i < 4; ++i) F32(invested ? invested[i] : 0.0f);
    return *this;
  }

  // A waypoint as the server sends it (the task's server record follows):
  // Id, Warp, the target's key and position, the task type.
  Message& WireWayPoint(uint8_t id, uint8_t warp, uint32_t keyWord, uint32_t idName, int32_t x, int32_t y,
                        uint8_t taskType) {
    return U8(id).U8(warp).U32(keyWord).U32(idName).Position(x, y).U8(taskType);
  }
  // A ship group of an own fleet's record: design, count, the damage values.
  Message& ShipGroup(uint8_t design, uint8_t count, const std::vector<float>& damage = {}) {
    U8(design).U8(count).U8(static_cast<uint8_t>(damage.size()));
    for (float d : damage) F32(d);
    return *this;
  }

  // The header of one sector in the objects part of the local database.
  Message& SectorHeader(int32_t column, int32_t row, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t planets,
                        uint32_t records) {
    return I32(column).I32(row).I32(x0).I32(y0).I32(x1).I32(y1).U32(planets).U32(records);
  }

  size_t Size() const { return m_Out.Size(); }
  const std::vector<uint8_t>& View() const { return m_Out.Vector(); }
  std::vector<uint8_t> Take() { return m_Out.Take(); }

 private:
  Game::TByteWriter m_Out;
};

}  // namespace TestSupport
