// A small galaxy for session tests and the test server: the server-parameter
// record, a whole star-map file, and the session-level server messages (model
// timer, new star map, repair marks) and object messages built with the shared
// message builder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/messages.h"

namespace TestSupport {

struct Galaxy {
  uint32_t generation = 0x1F;
  uint16_t version = 0x4889;
  std::string name = "Test galaxy";
  uint8_t maxPlayers = 8;
  uint32_t universeSize = 100;  // light years
  uint32_t mapScale = 10;
  uint32_t sectorCount = 16;  // a square number
  uint32_t planetCount = 0;
  uint32_t unitsPerYear = 100;  // map units per light year
  float hoursPerYear = 2.0f;
  uint32_t timeUnits[6] = {10, 10, 10, 10, 10, 10};
  uint32_t paramWord = 1;
  uint32_t modelTime = 1000;
  uint32_t tickMs = 1000;
  // Planets of the sector grid: x, y, number (the sector is found from x, y).
  struct Planet {
    int32_t x, y;
    uint32_t number;
  };
  std::vector<Planet> planets;

  int32_t Units() const { return static_cast<int32_t>(universeSize * unitsPerYear); }
  int32_t PerSide() const {
    int32_t n = 1;
    while (static_cast<uint32_t>((n + 1) * (n + 1)) <= sectorCount) ++n;
    return n;
  }
  int32_t SectorSide() const { return Units() / PerSide(); }
  // The key's sector index of a point inside the map.
  uint32_t SectorOf(int32_t x, int32_t y) const {
    const int32_t side = SectorSide();
    int32_t c = x / side, r = y / side;
    if (c >= PerSide()) c = PerSide() - 1;
    if (r >= PerSide()) r = PerSide() - 1;
    return static_cast<uint32_t>(r * PerSide() + c);
  }

  // The 161-byte record (155 without its last three fields).
  void Params(Message& m, bool tail = true) const {
    m.U32(generation);
    std::string padded = name.substr(0, 80);
    padded.resize(81, '\0');
    m.Raw(padded);
    m.U8(maxPlayers).U8(0).U32(universeSize).U32(mapScale).U32(sectorCount).U32(planetCount).U32(unitsPerYear);
    m.F32(hoursPerYear);
    for (uint32_t unit : timeUnits) m.U32(unit);
    m.U8(0).U32(paramWord).U32(modelTime).U32(tickMs).U8(0).U8(0).U8(0).U32(0);
    if (tail) m.U16(70).U16(20).U16(0);
  }

  // The whole star-map file: magic, version, parameters, an empty technology
  // catalogue and the sector grid with the planets.
  std::vector<uint8_t> StarMapFile() const {
    Message m;
    m.Raw("OVNA").U16(version);
    Params(m, (version >> 11) >= 16);
    m.Raw("TECH").Zeros(19);
    // A grid too large for any client is not written out.
    const int32_t per = sectorCount > (1u << 20) ? 0 : PerSide();
    for (int32_t r = 0; r < per; ++r)
      for (int32_t c = 0; c < per; ++c) {
        const uint32_t index = static_cast<uint32_t>(r * per + c);
        std::vector<const Planet*> in;
        for (const Planet& p : planets)
          if (SectorOf(p.x, p.y) == index) in.push_back(&p);
        m.U32(static_cast<uint32_t>(in.size()));
        for (const Planet* p : in) m.Position(p->x, p->y).U32(p->number);
      }
    return m.Take();
  }
};

// Server messages of the session (type byte first).
inline std::vector<uint8_t> ModelTimerMessage(uint32_t time, uint32_t tickMs, uint8_t byte8 = 24,
                                              uint8_t check = 0xAA) {
  return Message().U8(1).U32(time).U32(tickMs).U8(byte8).U8(check).Take();
}
inline std::vector<uint8_t> NewStarMapMessage(const std::vector<uint8_t>& file) {
  return Message().U8(2).U8('U').U32(static_cast<uint32_t>(file.size())).Bytes(file).Take();
}
inline std::vector<uint8_t> BegRepairMessage() { return Message().U8(3).U8('U').Take(); }
inline std::vector<uint8_t> EndRepairMessage() { return Message().U8(4).U8('U').Take(); }

// A debris FullInfo (object message, type 5): key, sub-code 1, x, y, contents.
inline std::vector<uint8_t> DebrisFullInfo(const Galaxy& g, uint8_t owner, uint32_t id, int32_t x, int32_t y,
                                           int32_t amount = 100) {
  return Message()
      .U8(5)
      .Key(5, owner, g.SectorOf(x, y), id)
      .U8(1)
      .Position(x, y)
      .I32(amount)
      .I32(amount + 1)
      .I32(amount + 2)
      .Take();
}
// Its removal (sub-code 4).
inline std::vector<uint8_t> DebrisDelete(const Galaxy& g, uint8_t owner, uint32_t id, int32_t x, int32_t y) {
  return Message().U8(5).Key(5, owner, g.SectorOf(x, y), id).U8(4).Take();
}

// Messages back to back, as one received block carries them.
inline std::vector<uint8_t> Block(std::initializer_list<std::vector<uint8_t>> messages) {
  std::vector<uint8_t> out;
  for (const auto& m : messages) out.insert(out.end(), m.begin(), m.end());
  return out;
}

}  // namespace TestSupport
