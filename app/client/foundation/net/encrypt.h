// The transport's LZW codec. The game server runs the same codec, so the
// container and its code stream are a wire format, bit for bit:
//
//   payload | flag u8 | sum u32 | length u32        (little-endian)
//
// flag 'U' (0x55): payload is the LZW code stream and sum is the byte sum of the
// uncompressed data modulo 2^32; flag 0: payload is the data itself, sum 0.
// Codes are 9 to 12 bits wide, packed least-significant bit first: 0-255
// literals, 256 clear, 257 end, 258-4095 dictionary strings. The stream opens
// with a clear code and ends with the end code, followed by at least one filler
// byte.
//
// The codec has no key: TEncrypt and TDecode are simply its two halves.
// Each instance keeps its working tables in the object, so one instance must
// not run on two threads at once.
#pragma once
#include <cstdint>
#include <memory>

namespace Game {

class TEncrypt {
 public:
  static constexpr uint8_t kFlagLzw = 'U';
  static constexpr uint8_t kFlagStored = 0;
  static constexpr uint32_t kTrailerSize = 9;

  TEncrypt();
  ~TEncrypt();
  TEncrypt(const TEncrypt&) = delete;
  TEncrypt& operator=(const TEncrypt&) = delete;

  // Compresses length bytes of input into a new container. capacity is the
  // most payload the LZW form may take; past it the stored form is given
  // instead. On success container holds the container and capacity its total
  // length. False (container empty) for a null input, a zero length or a zero
  // capacity.
  bool LzwCompress(const uint8_t* input, uint32_t length, std::unique_ptr<uint8_t[]>& container, uint32_t& capacity);

  // As LzwCompress, but always hands back the LZW form: when the first try
  // gives the stored form it tries again with more room (1.1 times the last
  // container's length), up to 100 tries in all; false when none succeeds.
  bool Encode(const uint8_t* input, uint32_t length, std::unique_ptr<uint8_t[]>& container, uint32_t& capacity);

  // Overwrites the dictionary, which holds pieces of the last input, for an
  // input that carried a secret.
  void Forget();

 private:
  // The dictionary as a hash table from (prefix code, byte) to the code of
  // the string they make: a slot is in use only while its stamp is the
  // current one, so that a new dictionary (every few thousand codes) clears
  // nothing.
  struct TSlot {
    uint32_t Key;  // prefix code << 8 | byte
    uint16_t Code;
    uint16_t Stamp;
  };
  static constexpr uint32_t kSlotBits = 13;  // 8192 slots for at most 3838 strings

  void Emit(uint32_t code);
  void NewDictionary();
  // The slot of the string (prefix, byte): its own, or the free one where it would go.
  TSlot& Find(uint32_t key);

  std::unique_ptr<TSlot[]> m_Table;
  uint16_t m_Stamp = 0;
  uint8_t* m_pOut = nullptr;
  uint16_t m_Width = 9;
  uint16_t m_BitPos = 0;
  uint32_t m_BytePos = 0;
};

class TDecode {
 public:
  // Largest uncompressed length a container may announce.
  static constexpr uint32_t kMaxLength = 19'999'999;

  TDecode();
  ~TDecode();
  TDecode(const TDecode&) = delete;
  TDecode& operator=(const TDecode&) = delete;

  // Checks a container of length bytes and expands it into a new buffer.
  // True with data and dataLength set; false (data empty, dataLength 0) for any
  // container that is not well formed. Never reads outside the container.
  bool Decode(const uint8_t* container, uint32_t length, std::unique_ptr<uint8_t[]>& data, uint32_t& dataLength);

  // Expands the code stream of payloadLength bytes into output, which has room
  // for expected bytes. True when the stream decodes to exactly expected bytes
  // whose sum is expectedSum, and reads nothing past the payload.
  bool LzwExpand(const uint8_t* payload, uint32_t payloadLength, uint8_t* output, uint32_t expected,
                 uint32_t expectedSum);

 private:
  struct TEntry {
    uint8_t Byte;     // the byte the entry appends
    uint16_t Prefix;  // code of the string it extends
  };
  // Where a string lies in the output already written.
  struct TSpan {
    uint32_t Start;
    uint16_t Length;
    uint16_t Prefix;
  };

  bool ExpandLinked(uint32_t code, uint32_t& next, uint32_t& prevCode, uint8_t& prevFirst, uint8_t* output,
                    uint32_t& outPos, uint32_t expected);

  // Every string of a well-formed stream is a copy of output already written,
  // so the expander keeps spans of the output; the linked dictionary is built
  // from them only for a stream that refers to a code not yet assigned.
  std::unique_ptr<TEntry[]> m_Dictionary;  // 4097 entries
  std::unique_ptr<uint8_t[]> m_Stack;      // 4096 bytes; a string unwinds backwards onto it
  std::unique_ptr<TSpan[]> m_Spans;        // 4097 spans
};

}  // namespace Game
