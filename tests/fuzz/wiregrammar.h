// The grammar the dispatcher's fuzz target reads its input through: every
// input is a sequence of server messages of the kinds the client takes (the
// model timer, object messages of every object type and sub-code, player,
// design, research and technology messages), each about an object the model
// holds or a fresh one, with fields drawn from the edges of their types (0, -1,
// the limits, NaN, the infinities, huge floats, counts past the data) or taken
// whole from the input. A second form takes one of the demo galaxy's own
// messages and overwrites a few of its fields with edge values, which reaches
// the long records (fleet routes, battle rounds, race records) whole.
//
// The input is read as selector bytes: one picks a field's edge value (or says
// to take the value's bytes from the input), one a message kind, one an object.
// Once the input runs out every selector reads 0, so a generation always ends.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "support/messages.h"

namespace WireFuzz {

// The input, read from the front.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
  bool Empty() const { return m_At >= m_Size; }
  uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
  template <class T>
  T Raw() {
    uint8_t bytes[sizeof(T)] = {};
    for (uint8_t& b : bytes) b = Byte();
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }

 private:
  const uint8_t* m_Data;
  size_t m_Size;
  size_t m_At = 0;
};

// What a generator knows of the model: the keys it holds, by object type, and
// the map's size.
struct Held {
  std::vector<std::pair<uint32_t, uint32_t>> keys[10];  // (key word, IdName) by type
  std::vector<std::pair<int32_t, int32_t>> points;      // positions of held objects
  std::vector<std::pair<uint32_t, uint32_t>> ownPlanets;
  int32_t mapUnits = 1;
};

// One message under construction. Each field reads one selector byte: below
// 0xC0 it picks an edge value of the field's type, else the value's bytes come
// from the input.
class Gen {
 public:
  Gen(Input& in, const Held& held) : m_In(in), m_Held(held) {}

  TestSupport::Message& Out() { return m_Out; }
  Input& In() { return m_In; }

  uint8_t U8() {
    static constexpr uint8_t edges[] = {0, 1, 2, 3, 0x7F, 0x80, 0xFE, 0xFF, 5, 12, 100, 254};
    return Emit8(Pick(edges, [&] { return m_In.Byte(); }));
  }
  int8_t I8() { return static_cast<int8_t>(U8()); }
  uint16_t U16() {
    static constexpr uint16_t edges[] = {0, 1, 2, 0x7FFF, 0x8000, 0xFFFF, 0xFFFE, 100, 1000, 10000, 30000, 32768};
    const uint16_t v = Pick(edges, [&] { return m_In.Raw<uint16_t>(); });
    m_Out.U16(v);
    return v;
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() {
    static constexpr uint32_t edges[] = {0,           1,           2,           0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu,
                                         0xFFFFFFFEu, 0x7FFFFFFEu, 1000,        100000,      2000000000u, 0x10000u,
                                         0xFFFFu,     0x3FFFFFu,   0xC0000000u, 0x40000000u};
    const uint32_t v = Pick(edges, [&] { return m_In.Raw<uint32_t>(); });
    m_Out.U32(v);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    static const float edges[] = {0.0f,
                                  -0.0f,
                                  1.0f,
                                  -1.0f,
                                  0.5f,
                                  100.0f,
                                  std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  1e20f,
                                  -1e20f,
                                  1e30f,
                                  std::numeric_limits<float>::max(),
                                  -std::numeric_limits<float>::max(),
                                  2147483648.0f,
                                  -2147483904.0f,
                                  4294967296.0f,
                                  1e-40f,
                                  65536.0f,
                                  32768.0f};
    const float v = Pick(edges, [&] { return m_In.Raw<float>(); });
    m_Out.F32(v);
    return v;
  }
  double F64() {
    static const double edges[] = {0.0,
                                   -1.0,
                                   1.0,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   1e300,
                                   -1e300,
                                   9.3e18,
                                   2147483648.0,
                                   1e10,
                                   0.5};
    const double v = Pick(edges, [&] { return m_In.Raw<double>(); });
    m_Out.F64(v);
    return v;
  }
  // A text and its NUL: empty, short, at the 512-byte limit, past it, or
  // bytes from the input.
  void Text() {
    const uint8_t s = m_In.Byte();
    switch (s % 6) {
      case 0:
        m_Out.Text("");
        break;
      case 1:
        m_Out.Text("Fuzz");
        break;
      case 2:
        m_Out.Text(std::string(511, 'x'));
        break;
      case 3:
        m_Out.Text(std::string(600, 'y'));
        break;
      case 4:
        m_Out.Raw("%s%d%n");  // no NUL: runs into what follows
        break;
      default: {
        const uint8_t n = m_In.Byte() % 24;
        std::string t;
        for (uint8_t i = 0; i < n; ++i) t += static_cast<char>(m_In.Byte() | 1);
        m_Out.Text(t);
        break;
      }
    }
  }
  // A key of an object the model holds (of the type asked for, or of any),
  // the empty key, or one from the input.
  std::pair<uint32_t, uint32_t> Key(int type = -1) {
    const uint8_t s = m_In.Byte();
    std::pair<uint32_t, uint32_t> key{0xFFFFFFFFu, 0};
    if (s < 0xE0) {
      const auto& list = type >= 0 && type < 10 ? m_Held.keys[type] : m_Held.keys[1 + s % 9];
      if (!list.empty()) key = list[m_In.Byte() % list.size()];
    } else if (s < 0xF0) {
      key = {m_In.Raw<uint32_t>(), m_In.Raw<uint32_t>()};
    }
    m_Out.U32(key.first).U32(key.second);
    return key;
  }
  // A point: where a held object stands, inside the map, on its edges or far off.
  std::pair<int32_t, int32_t> Pos() {
    const uint8_t s = m_In.Byte();
    int32_t x = 0, y = 0;
    const int32_t m = m_Held.mapUnits;
    switch (s % 8) {
      case 0:
      case 1:
      case 2:
        if (!m_Held.points.empty()) std::tie(x, y) = m_Held.points[m_In.Byte() % m_Held.points.size()];
        break;
      case 3:
        x = m % 997;
        y = m / 3;
        break;
      case 4:
        x = m - 1;
        y = m - 1;
        break;
      case 5:
        x = m;
        y = -1;
        break;
      case 6:
        x = std::numeric_limits<int32_t>::max();
        y = std::numeric_limits<int32_t>::min();
        break;
      default:
        x = m_In.Raw<int32_t>();
        y = m_In.Raw<int32_t>();
        break;
    }
    m_Out.I32(x).I32(y);
    return {x, y};
  }
  // A count of the given width and as many bodies as the count says, up to a
  // few: a count past the data is one of the edges.
  void Count8(const std::function<void()>& body) { Repeat(U8(), body); }
  void Count16(const std::function<void()>& body) { Repeat(U16(), body); }
  void Count32(const std::function<void()>& body) { Repeat(U32(), body); }
  // Bodies for a count written earlier.
  void Repeat(uint32_t count, const std::function<void()>& body) {
    // Bodies past what the input still holds are all zero: a handful shows a
    // count past the data as well as a thousand.
    const uint32_t limit = m_In.Byte() % 6;
    for (uint32_t i = 0; i < count && i < limit; ++i) body();
  }
  // A few bytes from the input, as a message that runs on.
  void Tail() {
    const uint8_t n = m_In.Byte() % 16;
    for (uint8_t i = 0; i < n; ++i) m_Out.U8(m_In.Byte());
  }

 private:
  template <class T, size_t N, class R>
  T Pick(const T (&edges)[N], R raw) {
    const uint8_t s = m_In.Byte();
    return s < 0xC0 ? edges[s % N] : raw();
  }
  uint8_t Emit8(uint8_t v) {
    m_Out.U8(v);
    return v;
  }

  Input& m_In;
  const Held& m_Held;
  TestSupport::Message m_Out;
};

}  // namespace WireFuzz
