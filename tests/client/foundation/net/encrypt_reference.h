// A plain, slow expander of the transport container, written straight from
// the rules of the format: every string is unwound backwards through the
// linked dictionary onto a stack. The codec's own expander copies strings from
// earlier output instead; the randomized test and the fuzz target hold the two
// against each other on damaged containers.
#pragma once
#include <cstdint>
#include <vector>

namespace TestSupport {

struct LzwReferenceResult {
  bool Ok = false;
  std::vector<uint8_t> Data;
  bool Ended = false;   // the end code was read
  int Clears = 0;       // clear codes read, the opening one included
  int EarlyClears = 0;  // mid-stream clears read before the dictionary was full
};

// Packs codes lowest bit first at the widths the expander reads them, then
// the filler byte and a trailer with flag 'U', the sum and the length.
inline std::vector<uint8_t> LzwPackCodes(const std::vector<uint32_t>& codes, uint32_t length, uint32_t sum) {
  std::vector<uint8_t> out;
  uint64_t bits = 0;
  unsigned count = 0, width = 9;
  uint32_t next = 258, limit = 512;
  bool afterClear = false;
  for (uint32_t code : codes) {
    bits |= uint64_t(code) << count;
    count += width;
    while (count >= 8) {
      out.push_back(uint8_t(bits));
      bits >>= 8;
      count -= 8;
    }
    if (code == 256) {
      width = 9, next = 258, limit = 512, afterClear = true;
    } else if (afterClear) {
      afterClear = false;
    } else if (code != 257 && ++next >= limit && width < 12) {
      ++width, limit *= 2;
    }
  }
  out.push_back(uint8_t(bits));
  out.push_back('U');
  for (uint32_t v : {sum, length})
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  return out;
}

inline LzwReferenceResult LzwReferenceDecode(const uint8_t* container, size_t length) {
  LzwReferenceResult result;
  if (container == nullptr || length < 9) return result;
  auto u32 = [](const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  };
  const size_t payloadLength = length - 9;
  const uint8_t flag = container[payloadLength];
  const uint32_t sum = u32(container + payloadLength + 1);
  const uint32_t expected = u32(container + payloadLength + 5);
  if (expected == 0 || expected > 19'999'999) return result;
  if (flag == 0) {
    if (expected > payloadLength) return result;
    result.Data.assign(container, container + expected);
    result.Ok = true;
    return result;
  }
  if (flag != 'U') return result;

  struct Entry {
    uint8_t Byte = 0;
    uint16_t Prefix = 0;
  };
  // Kept between calls only to spare the allocations; cleared on every call.
  static thread_local std::vector<Entry> dict;
  dict.assign(4097, Entry{});
  static thread_local std::vector<uint8_t> stack;
  std::vector<uint8_t>& out = result.Data;
  size_t bytePos = 0;
  unsigned bitPos = 0, width = 9;
  uint32_t next = 258, limit = 512;

  // The 24 bits at the byte position, shifted and masked; the code may cover
  // only bytes of the payload.
  auto read = [&](uint32_t& code) {
    if (bytePos + (bitPos + width - 1) / 8 >= payloadLength) return false;
    uint32_t window = 0;
    for (size_t i = 0; i < 3 && bytePos + i < payloadLength; ++i) window |= uint32_t(container[bytePos + i]) << (8 * i);
    code = (window >> bitPos) & ((1u << width) - 1);
    bitPos += width;
    bytePos += bitPos / 8;
    bitPos %= 8;
    return true;
  };

  uint32_t code = 0, prev = 0;
  uint8_t prevFirst = 0;
  if (!read(code) || code != 256) return result;
  while (code != 257) {
    if (code == 256) {
      if (++result.Clears > 1 && next != 4096) ++result.EarlyClears;
      width = 9;
      limit = 512;
      next = 258;
      if (!read(code) || code > 255 || out.size() >= expected) return result;
      out.push_back(uint8_t(code));
      prev = code;
      prevFirst = uint8_t(code);
    } else {
      uint32_t c = code;
      stack.clear();
      if (code >= next) {
        if (code >= 4096) return result;
        stack.push_back(prevFirst);
        dict[code] = Entry{prevFirst, uint16_t(prev)};
        c = prev;
      }
      while (c > 255) {
        if (c >= 4096 || stack.size() >= 4096) return result;
        stack.push_back(dict[c].Byte);
        c = dict[c].Prefix;
      }
      if (stack.size() >= 4096) return result;
      stack.push_back(uint8_t(c));
      dict[next] = Entry{uint8_t(c), uint16_t(prev)};
      ++next;
      if (next > 4096) return result;
      if (next >= limit && width < 12) {
        ++width;
        limit *= 2;
      }
      while (!stack.empty()) {
        if (out.size() >= expected) return result;
        out.push_back(stack.back());
        stack.pop_back();
      }
      prev = code;
      prevFirst = uint8_t(c);
    }
    if (!read(code)) return result;
  }
  result.Ended = true;
  uint32_t total = 0;
  for (uint8_t b : out) total += b;
  result.Ok = out.size() == expected && total == sum;
  return result;
}

}  // namespace TestSupport
