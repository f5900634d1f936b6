#include "client/foundation/config/racerecord.h"

#include <cstring>

namespace Game {

namespace {

class Reader {
 public:
  explicit Reader(const uint8_t* p) : m_p(p) {}
  uint8_t U8() { return *m_p++; }
  int8_t I8() { return static_cast<int8_t>(U8()); }
  uint16_t U16() {
    uint16_t v = static_cast<uint16_t>(m_p[0] | (m_p[1] << 8));
    m_p += 2;
    return v;
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() {
    uint32_t v = static_cast<uint32_t>(m_p[0]) | (static_cast<uint32_t>(m_p[1]) << 8) |
                 (static_cast<uint32_t>(m_p[2]) << 16) | (static_cast<uint32_t>(m_p[3]) << 24);
    m_p += 4;
    return v;
  }
  void Bytes(void* out, uint32_t n) {
    std::memcpy(out, m_p, n);
    m_p += n;
  }

 private:
  const uint8_t* m_p;
};

class Writer {
 public:
  explicit Writer(uint8_t* p) : m_p(p) {}
  void U8(uint8_t v) { *m_p++ = v; }
  void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
  void U16(uint16_t v) {
    m_p[0] = static_cast<uint8_t>(v);
    m_p[1] = static_cast<uint8_t>(v >> 8);
    m_p += 2;
  }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) m_p[i] = static_cast<uint8_t>(v >> (8 * i));
    m_p += 4;
  }
  void Bytes(const void* in, uint32_t n) {
    std::memcpy(m_p, in, n);
    m_p += n;
  }

 private:
  uint8_t* m_p;
};

}  // namespace

RaceRecord RaceRecord::FromBytes(const uint8_t* bytes) {
  RaceRecord r;
  Reader in(bytes);
  r.ClientVersion = in.U16();
  r.StarMapId = in.U32();
  r.CacheMarker = in.U8();
  r.LoginTag = in.U16();
  in.Bytes(r.LognName, sizeof r.LognName);
  in.Bytes(r.Password, sizeof r.Password);
  in.Bytes(r.BlockKey, sizeof r.BlockKey);
  in.Bytes(r.LoginData, sizeof r.LoginData);
  r.RaceInfo = in.U8();
  in.Bytes(r.RaceName, sizeof r.RaceName);
  in.Bytes(r.Language, sizeof r.Language);
  r.Emblem = in.U8();
  r.RemainderTo = in.U8();
  for (int8_t& v : r.EnvMin) v = in.I8();
  for (int8_t& v : r.EnvMax) v = in.I8();
  r.MaxGrowthYRate = in.I8();
  r.NColonistYTo1Resource = in.I16();
  r.NResourceYFrom10Factory = in.I16();
  r.NResourceBuildFactory = in.I16();
  r.NFactoryWork10000 = in.I16();
  r.NMineralYFrom10Mine = in.I16();
  r.NResourceBuildMine = in.I16();
  r.NMineWork10000 = in.I16();
  r.Advantage = in.U16();
  r.Disadvantage = in.U16();
  for (int8_t& v : r.FS) v = in.I8();
  // Each text keeps its last byte NUL, also when the bytes came from outside
  // without one, so that no reader runs past its field.
  r.LognName[sizeof r.LognName - 1] = 0;
  r.Password[sizeof r.Password - 1] = 0;
  r.RaceName[sizeof r.RaceName - 1] = 0;
  r.Language[sizeof r.Language - 1] = 0;
  return r;
}

void RaceRecord::ToBytes(uint8_t* bytes) const {
  Writer out(bytes);
  out.U16(ClientVersion);
  out.U32(StarMapId);
  out.U8(CacheMarker);
  out.U16(LoginTag);
  out.Bytes(LognName, sizeof LognName);
  out.Bytes(Password, sizeof Password);
  out.Bytes(BlockKey, sizeof BlockKey);
  out.Bytes(LoginData, sizeof LoginData);
  out.U8(RaceInfo);
  out.Bytes(RaceName, sizeof RaceName);
  out.Bytes(Language, sizeof Language);
  out.U8(Emblem);
  out.U8(RemainderTo);
  for (int8_t v : EnvMin) out.I8(v);
  for (int8_t v : EnvMax) out.I8(v);
  out.I8(MaxGrowthYRate);
  out.I16(NColonistYTo1Resource);
  out.I16(NResourceYFrom10Factory);
  out.I16(NResourceBuildFactory);
  out.I16(NFactoryWork10000);
  out.I16(NMineralYFrom10Mine);
  out.I16(NResourceBuildMine);
  out.I16(NMineWork10000);
  out.U16(Advantage);
  out.U16(Disadvantage);
  for (int8_t v : FS) out.I8(v);
}

bool RaceRecord::operator==(const RaceRecord& other) const {
  uint8_t a[RaceRecordSize];
  uint8_t b[RaceRecordSize];
  ToBytes(a);
  other.ToBytes(b);
  return std::memcmp(a, b, RaceRecordSize) == 0;
}

}  // namespace Game
