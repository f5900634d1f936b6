// The one little-endian reader and writer of the client's records: every field
// of a message, a file or a frame is read and written through these, so byte
// order and bounds are settled in one place.
//
// TByteReader reads over a byte span it does not own. A read that would pass
// the end answers false, leaves the position where it was and makes every
// later read fail too, so a parser may read all its fields and check Ok() once
// before it applies any of them.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace Game {

// Single fields at a pointer, for patching a field inside a buffer already laid
// out (a frame header, a length written after the data).
inline uint16_t GetLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

class TByteReader {
 public:
  TByteReader() = default;
  TByteReader(const void* data, size_t size) : m_p(static_cast<const uint8_t*>(data)), m_Size(data ? size : 0) {}
  explicit TByteReader(std::span<const uint8_t> bytes) : TByteReader(bytes.data(), bytes.size()) {}

  bool U8(uint8_t& v) { return Raw(&v, 1); }
  bool I8(int8_t& v) { return Raw(&v, 1); }
  bool U16(uint16_t& v) { return Int(v); }
  bool I16(int16_t& v) { return Int(v); }
  bool U32(uint32_t& v) { return Int(v); }
  bool I32(int32_t& v) { return Int(v); }
  bool U64(uint64_t& v) { return Int(v); }
  bool I64(int64_t& v) { return Int(v); }
  // IEEE 754 in the byte order of the integers.
  bool F32(float& v) {
    uint32_t bits = 0;
    if (!U32(bits)) return false;
    std::memcpy(&v, &bits, sizeof v);
    return true;
  }
  bool F64(double& v) {
    uint64_t bits = 0;
    if (!U64(bits)) return false;
    std::memcpy(&v, &bits, sizeof v);
    return true;
  }
  // Raw bytes into out (out may be null only when n is 0).
  bool Bytes(void* out, size_t n) { return Raw(out, n); }
  // Moves past n bytes.
  bool Skip(size_t n) {
    if (!Has(n)) return Fail();
    m_Pos += n;
    return true;
  }
  // A view of the next n bytes, moving past them; empty and failing when short.
  bool View(size_t n, std::span<const uint8_t>& out) {
    if (!Has(n)) return Fail();
    out = std::span<const uint8_t>(m_p + m_Pos, n);
    m_Pos += n;
    return true;
  }

  // Reads that answer the value (0 after a failure, which Ok() then shows).
  template <typename T>
  T Get() {
    T v{};
    if constexpr (sizeof(T) == 1) Raw(&v, 1);
    else Int(v);
    return v;
  }
  float GetF32() {
    float v = 0;
    return F32(v) ? v : 0.0f;
  }
  double GetF64() {
    double v = 0;
    return F64(v) ? v : 0.0;
  }

  bool Ok() const { return !m_Failed; }
  // Marks the read as failed: a field read whole but out of its range.
  bool Fail() {
    m_Failed = true;
    return false;
  }
  size_t Position() const { return m_Pos; }
  size_t Size() const { return m_Size; }
  size_t Remaining() const { return m_Failed ? 0 : m_Size - m_Pos; }
  bool AtEnd() const { return m_Pos == m_Size; }
  std::span<const uint8_t> Rest() const { return std::span<const uint8_t>(m_p + m_Pos, Remaining()); }

 private:
  bool Has(size_t n) const { return !m_Failed && n <= m_Size - m_Pos; }
  bool Raw(void* out, size_t n) {
    if (!Has(n)) return Fail();
    if (n) std::memcpy(out, m_p + m_Pos, n);
    m_Pos += n;
    return true;
  }
  template <typename T>
  bool Int(T& v) {
    if (!Has(sizeof(T))) return Fail();
    uint64_t bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<uint64_t>(m_p[m_Pos + i]) << (8 * i);
    v = static_cast<T>(bits);
    m_Pos += sizeof(T);
    return true;
  }

  const uint8_t* m_p = nullptr;
  size_t m_Size = 0;
  size_t m_Pos = 0;
  bool m_Failed = false;
};

// Appends little-endian fields to a growing buffer it owns.
class TByteWriter {
 public:
  TByteWriter() = default;
  explicit TByteWriter(size_t reserve) { m_Data.reserve(reserve); }

  TByteWriter& U8(uint8_t v) {
    m_Data.push_back(v);
    return *this;
  }
  TByteWriter& I8(int8_t v) { return U8(static_cast<uint8_t>(v)); }
  TByteWriter& U16(uint16_t v) { return Int(v); }
  TByteWriter& I16(int16_t v) { return Int(static_cast<uint16_t>(v)); }
  TByteWriter& U32(uint32_t v) { return Int(v); }
  TByteWriter& I32(int32_t v) { return Int(static_cast<uint32_t>(v)); }
  TByteWriter& U64(uint64_t v) { return Int(v); }
  TByteWriter& I64(int64_t v) { return Int(static_cast<uint64_t>(v)); }
  TByteWriter& F32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return U32(bits);
  }
  TByteWriter& F64(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return U64(bits);
  }
  TByteWriter& Bytes(const void* data, size_t n) {
    if (n == 0) return *this;
    // Room first (growing as the vector would): without it GCC 12 takes the
    // insert at the end of a short vector for a write past it.
    const auto* p = static_cast<const uint8_t*>(data);
    if (m_Data.capacity() - m_Data.size() < n) m_Data.reserve(std::max(m_Data.size() + n, 2 * m_Data.capacity()));
    m_Data.insert(m_Data.end(), p, p + n);
    return *this;
  }
  TByteWriter& Bytes(std::span<const uint8_t> bytes) { return Bytes(bytes.data(), bytes.size()); }
  // n zero bytes (fillers and reserved fields).
  TByteWriter& Zeros(size_t n) {
    m_Data.insert(m_Data.end(), n, 0);
    return *this;
  }
  // A fixed-width text field: the text cut to width - 1 bytes, then NULs.
  TByteWriter& Text(const char* text, size_t width) {
    const size_t n = text ? std::min(std::strlen(text), width ? width - 1 : 0) : 0;
    Bytes(text, n);
    return Zeros(width - n);
  }

  // Overwrites a field already written (a count or length known only later).
  void PatchU16(size_t at, uint16_t v) { PutLE16(m_Data.data() + at, v); }
  void PatchU32(size_t at, uint32_t v) { PutLE32(m_Data.data() + at, v); }

  size_t Size() const { return m_Data.size(); }
  const uint8_t* Data() const { return m_Data.data(); }
  std::span<const uint8_t> Span() const { return m_Data; }
  const std::vector<uint8_t>& Vector() const { return m_Data; }
  std::vector<uint8_t> Take() { return std::move(m_Data); }
  std::string String() const { return std::string(m_Data.begin(), m_Data.end()); }
  void Clear() { m_Data.clear(); }

 private:
  template <typename T>
  TByteWriter& Int(T v) {
    for (size_t i = 0; i < sizeof(T); ++i) m_Data.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    return *this;
  }

  std::vector<uint8_t> m_Data;
};

}  // namespace Game
