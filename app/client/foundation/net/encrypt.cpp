#include "client/foundation/net/encrypt.h"

#include "client/foundation/base/bytes.h"

#include <algorithm>
#include <cstring>

namespace Game {

namespace {

constexpr uint32_t kClear = 256;
constexpr uint32_t kEnd = 257;
constexpr uint32_t kFirstCode = 258;
constexpr uint32_t kCodes = 4096;  // codes 0-4095
constexpr uint32_t kStackSize = 4096;
constexpr uint32_t kMaxWidth = 12;

// The most payload the LZW form of n bytes can take: at most one code per input
// byte plus the opening clear, the clears at full dictionaries and the end
// code, each at most 12 bits, and the filler byte. A capacity beyond this never
// makes a difference, so no more than this is ever allocated.
uint64_t MaxLzwPayload(uint32_t n) {
  const uint64_t codes = uint64_t(n) + n / 1000 + 4;
  return codes * kMaxWidth / 8 + 2;
}

void WriteTrailer(uint8_t* p, uint8_t flag, uint32_t sum, uint32_t length) {
  p[0] = flag;
  PutLE32(p + 1, sum);
  PutLE32(p + 5, length);
}

}  // namespace

// ---------------------------------------------------------------- TEncrypt

TEncrypt::TEncrypt() : m_Table(std::make_unique<TSlot[]>(size_t{1} << kSlotBits)) {}

TEncrypt::~TEncrypt() = default;

void TEncrypt::Forget() {
  explicit_bzero(m_Table.get(), sizeof(TSlot) << kSlotBits);
  m_Stamp = 0;
}

void TEncrypt::NewDictionary() {
  if (++m_Stamp == 0) {
    // Every stamp has been used: slots of old dictionaries could pass for live.
    std::memset(m_Table.get(), 0, sizeof(TSlot) << kSlotBits);
    m_Stamp = 1;
  }
}

TEncrypt::TSlot& TEncrypt::Find(uint32_t key) {
  constexpr uint32_t mask = (1u << kSlotBits) - 1;
  uint32_t at = (key * 2654435761u) >> (32 - kSlotBits);
  while (m_Table[at].Stamp == m_Stamp && m_Table[at].Key != key) at = (at + 1) & mask;
  return m_Table[at];
}

// Puts the code at the current bit position, lowest bit first. The bits above
// it in the 32-bit word are cleared, so the byte after the last code is zero
// filler without the buffer having been cleared.
void TEncrypt::Emit(uint32_t code) {
  uint8_t* p = m_pOut + m_BytePos;
  const uint32_t keep = (1u << m_BitPos) - 1;
  PutLE32(p, (GetLE32(p) & keep) | (code << m_BitPos));
  m_BitPos = uint16_t(m_BitPos + m_Width);
  m_BytePos += m_BitPos >> 3;
  m_BitPos &= 7;
}

bool TEncrypt::LzwCompress(const uint8_t* input, uint32_t length, std::unique_ptr<uint8_t[]>& container,
                           uint32_t& capacity) {
  container.reset();
  if (input == nullptr || length == 0 || capacity == 0) return false;
  // The container's length must be countable in 32 bits.
  if (length > UINT32_MAX - kTrailerSize) return false;

  const uint32_t room = uint32_t(std::min<uint64_t>(capacity, MaxLzwPayload(length)));
  // 9 bytes beyond the room: the trailer, and the 4-byte word of the last
  // codes emitted just before the room runs out.
  auto buffer = std::make_unique_for_overwrite<uint8_t[]>(size_t(room) + kTrailerSize);
  m_pOut = buffer.get();
  m_Width = 9;
  m_BitPos = 0;
  m_BytePos = 0;
  NewDictionary();
  Emit(kClear);

  uint32_t next = kFirstCode;
  uint32_t limit = 512;
  uint32_t sum = input[0];
  uint32_t w = input[0];
  bool stored = false;
  for (uint32_t i = 1; i < length; ++i) {
    const uint8_t c = input[i];
    sum += c;
    TSlot& slot = Find(w << 8 | c);
    if (slot.Stamp == m_Stamp) {
      w = slot.Code;
      continue;
    }
    if (room <= m_BytePos) {
      stored = true;
      break;
    }
    Emit(w);
    if (room <= m_BytePos) {
      stored = true;
      break;
    }
    if (next >= limit) {
      if (m_Width == kMaxWidth) {
        Emit(kClear);
        m_Width = 9;
        limit = 512;
        next = kFirstCode;
        NewDictionary();
        w = c;
        continue;
      }
      ++m_Width;
      limit *= 2;
    }
    slot = TSlot{w << 8 | c, uint16_t(next), m_Stamp};
    ++next;
    w = c;
  }
  if (!stored) {
    if (room <= m_BytePos) stored = true;
    else {
      Emit(w);
      if (room <= m_BytePos) stored = true;
      else {
        Emit(kEnd);
        if (room <= m_BytePos) stored = true;
      }
    }
  }
  m_pOut = nullptr;

  if (stored) {
    buffer = std::make_unique_for_overwrite<uint8_t[]>(size_t(length) + kTrailerSize);
    std::memcpy(buffer.get(), input, length);
    WriteTrailer(buffer.get() + length, kFlagStored, 0, length);
    capacity = length + kTrailerSize;
  } else {
    const uint32_t payload = m_BytePos + 1;
    WriteTrailer(buffer.get() + payload, kFlagLzw, sum, length);
    capacity = payload + kTrailerSize;
  }
  container = std::move(buffer);
  return true;
}

bool TEncrypt::Encode(const uint8_t* input, uint32_t length, std::unique_ptr<uint8_t[]>& container,
                      uint32_t& capacity) {
  container.reset();
  uint32_t room = capacity;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::unique_ptr<uint8_t[]> result;
    const uint32_t tried = room;
    if (!LzwCompress(input, length, result, room)) return false;
    if (result[room - kTrailerSize] == kFlagLzw) {
      container = std::move(result);
      capacity = room;
      return true;
    }
    // The stored container is always the input plus its trailer, so growing
    // from its length alone would repeat the same attempt; grow from the
    // larger of it and the room just tried.
    const uint32_t stored = room;
    room = uint32_t(std::min<double>(1.1 * std::max(stored, tried), UINT32_MAX));
  }
  return false;
}

// ---------------------------------------------------------------- TDecode

TDecode::TDecode()
    : m_Dictionary(std::make_unique<TEntry[]>(kCodes + 1)),
      m_Stack(std::make_unique<uint8_t[]>(kStackSize)),
      m_Spans(std::make_unique<TSpan[]>(kCodes + 1)) {}

TDecode::~TDecode() = default;

bool TDecode::Decode(const uint8_t* container, uint32_t length, std::unique_ptr<uint8_t[]>& data,
                     uint32_t& dataLength) {
  data.reset();
  dataLength = 0;
  // Anything shorter cannot even hold the trailer.
  if (container == nullptr || length < TEncrypt::kTrailerSize) return false;
  const uint32_t payload = length - TEncrypt::kTrailerSize;
  const uint8_t* trailer = container + payload;
  const uint32_t expected = GetLE32(trailer + 5);
  if (expected == 0 || expected > kMaxLength) return false;

  if (trailer[0] == TEncrypt::kFlagStored) {
    if (expected > payload) return false;
    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(expected);
    std::memcpy(buffer.get(), container, expected);
    data = std::move(buffer);
    dataLength = expected;
    return true;
  }
  if (trailer[0] != TEncrypt::kFlagLzw) return false;

  auto buffer = std::make_unique_for_overwrite<uint8_t[]>(expected);
  if (!LzwExpand(container, payload, buffer.get(), expected, GetLE32(trailer + 1))) return false;
  data = std::move(buffer);
  dataLength = expected;
  return true;
}

// One code of a stream that has referred to a code beyond the next one to be
// assigned since the last clear. Such a stream is taken as the dictionary
// links say, string by string: unwound backwards onto the stack from the
// linked entries, failing on a string too long for the stack.
bool TDecode::ExpandLinked(uint32_t code, uint32_t& next, uint32_t& prevCode, uint8_t& prevFirst, uint8_t* output,
                           uint32_t& outPos, uint32_t expected) {
  uint8_t* stack = m_Stack.get();
  TEntry* dict = m_Dictionary.get();
  uint32_t sp = 0;
  uint32_t c = code;
  if (code >= next) {
    stack[sp++] = prevFirst;
    dict[code] = TEntry{prevFirst, uint16_t(prevCode)};
    c = prevCode;
  }
  while (c > 255) {
    if (c >= kCodes || sp >= kStackSize) return false;
    stack[sp++] = dict[c].Byte;
    c = dict[c].Prefix;
  }
  if (sp >= kStackSize) return false;
  stack[sp++] = uint8_t(c);
  dict[next] = TEntry{uint8_t(c), uint16_t(prevCode)};
  ++next;
  if (next > kCodes) return false;
  if (expected - outPos < sp) return false;
  while (sp > 0) output[outPos++] = stack[--sp];
  prevCode = code;
  prevFirst = uint8_t(c);
  return true;
}

bool TDecode::LzwExpand(const uint8_t* payload, uint32_t payloadLength, uint8_t* output, uint32_t expected,
                        uint32_t expectedSum) {
  if (payload == nullptr || output == nullptr) return false;
  TSpan* spans = m_Spans.get();

  uint32_t width = 9;
  uint32_t mask = 511;
  uint32_t limit = 512;
  uint32_t next = kFirstCode;
  uint32_t bytePos = 0;
  uint32_t bitPos = 0;
  uint32_t outPos = 0;

  // A code is the width bits at the current position, lowest first. A code
  // that would need a byte past the payload fails the stream; bytes past the
  // payload are never read.
  auto readCode = [&](uint32_t& code) -> bool {
    uint32_t window;
    if (payloadLength >= 4 && bytePos <= payloadLength - 4) {
      window = GetLE32(payload + bytePos);
    } else {
      const uint32_t last = bytePos + ((bitPos + width - 1) >> 3);
      if (bytePos >= payloadLength || last >= payloadLength) return false;
      window = 0;
      for (uint32_t i = bytePos; i <= last; ++i) window |= uint32_t(payload[i]) << (8 * (i - bytePos));
    }
    code = (window >> bitPos) & mask;
    bitPos += width;
    bytePos += bitPos >> 3;
    bitPos &= 7;
    return true;
  };

  uint32_t code;
  // The stream opens with a clear: before it there is no previous string.
  if (!readCode(code) || code != kClear) return false;

  uint32_t prevCode = 0;  // previous code
  uint32_t prevPos = 0;   // where its string lies in the output
  uint32_t prevLength = 0;
  uint8_t prevFirst = 0;  // its first byte, kept only for the linked dictionary
  bool linked = false;    // a code beyond the next one was seen since the last clear

  for (;;) {
    if (code < 256 && !linked) {
      if (outPos >= expected) return false;
      output[outPos] = uint8_t(code);
      spans[next] = TSpan{prevPos, uint16_t(prevLength + 1), uint16_t(prevCode)};
      prevPos = outPos;
      prevLength = 1;
      ++outPos;
      if (++next > kCodes) return false;
    } else if (code >= kFirstCode && code <= next && !linked) {
      // An earlier string copied from the output, or (code == next) the
      // previous string plus its own first byte. The source ends where the
      // copy begins or before, so a word-wise copy never reads a byte it has
      // itself written among the string's own bytes.
      const bool repeat = code == next;
      const uint32_t from = repeat ? prevPos : spans[code].Start;
      const uint32_t length = repeat ? prevLength + 1 : spans[code].Length;
      if (expected - outPos < length) return false;
      const uint8_t* src = output + from;
      uint8_t* dst = output + outPos;
      if (expected - outPos >= length + 16) {
        uint64_t a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + 8, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + 8, &b, 8);
        for (uint32_t i = 16; i < length; i += 16) {
          std::memcpy(&a, src + i, 8);
          std::memcpy(&b, src + i + 8, 8);
          std::memcpy(dst + i, &a, 8);
          std::memcpy(dst + i + 8, &b, 8);
        }
      } else {
        for (uint32_t i = 0; i < length; ++i) dst[i] = src[i];
      }
      if (repeat) dst[length - 1] = src[0];
      spans[next] = TSpan{prevPos, uint16_t(prevLength + 1), uint16_t(prevCode)};
      prevPos = outPos;
      prevLength = length;
      outPos += length;
      if (++next > kCodes) return false;
    } else if (code == kEnd) {
      break;
    } else if (code == kClear) {
      width = 9;
      mask = 511;
      limit = 512;
      next = kFirstCode;
      linked = false;
      if (!readCode(code)) return false;
      // A clear is followed by a literal.
      if (code > 255 || outPos >= expected) return false;
      output[outPos] = uint8_t(code);
      prevCode = code;
      prevPos = outPos;
      prevLength = 1;
      ++outPos;
      if (!readCode(code)) return false;
      continue;
    } else {
      if (!linked) {
        // First code beyond the next one since the clear: from here to the
        // next clear the stream is taken through the linked dictionary.
        linked = true;
        TEntry* dict = m_Dictionary.get();
        for (uint32_t c = kFirstCode; c < next; ++c)
          dict[c] = TEntry{output[spans[c].Start + spans[c].Length - 1], spans[c].Prefix};
        prevFirst = output[prevPos];
      }
      if (!ExpandLinked(code, next, prevCode, prevFirst, output, outPos, expected)) return false;
    }
    prevCode = code;
    if (next >= limit && width < kMaxWidth) {
      ++width;
      mask = mask * 2 + 1;
      limit *= 2;
    }
    if (!readCode(code)) return false;
  }

  if (outPos != expected) return false;
  uint32_t sum = 0;
  for (uint32_t i = 0; i < expected; ++i) sum += output[i];
  return sum == expectedSum;
}

}  // namespace Game
