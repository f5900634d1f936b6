// One outgoing client command being built in memory.
//
// A command sender makes one on the stack, writes the command's fields in order
// (class byte, key or index, sub-code, arguments; each field's bytes as they lie
// in memory, little-endian, texts with their NUL) and hands it to the session,
// which takes the bytes with GetData and queues them as one send block. The
// stream only collects bytes; it knows nothing of the command layout.
//
// The bytes live in a chain of 512-byte chunks. Every chunk but the last is
// full, and the last always has room: a write that fills it appends a new empty
// chunk at once.
#pragma once
#include <cstdint>

namespace Game {

class TNetOStream {
 public:
  static constexpr uint32_t kChunkSize = 512;

  struct TBlock {
    uint8_t m_Data[kChunkSize];
    TBlock* m_pNext;
  };

  // mode 1 sets the stream's flag; every sender passes 0.
  explicit TNetOStream(int32_t mode = 0);
  ~TNetOStream();
  TNetOStream(const TNetOStream&) = delete;
  TNetOStream& operator=(const TNetOStream&) = delete;

  // Appends n bytes. Null data or n = 0 is reported ("TNetOStream::Write() bad
  // in parameters") and answers false.
  bool Write(const void* data, uint32_t n);
  // Appends the whole content of other, which is left unchanged. Writing a
  // stream into itself is reported and answers false.
  bool Write(const TNetOStream& other);
  // Hands the whole content over as one new buffer (new uint8_t[length]; the
  // caller owns it, and TNetSendBlocks::TBlock takes it as it is) and empties the
  // stream. An empty stream gives null and 0.
  void GetData(uint8_t*& data, uint32_t& length);
  // Frees every chunk; the stream is empty again.
  void Clear();

  // Content length in bytes.
  uint32_t Length() const;
  uint32_t Chunks() const { return m_Chunks; }
  uint32_t Used() const { return m_Used; }
  bool Flag() const { return m_bFlag; }

 private:
  TBlock* m_pFirst;
  TBlock* m_pLast;
  uint32_t m_Used;
  uint32_t m_Chunks;
  bool m_bFlag;
};

}  // namespace Game
