// One outgoing client command being built in memory.
//
// A command sender writes the command's fields in order (class byte, key or
// index, sub-code, arguments; each field's bytes as they lie in memory,
// little-endian, texts with their NUL), or hands over the bytes it built
// whole, and gives the stream to the session, which takes the bytes with
// GetData and queues them as one send block. The stream only collects bytes;
// it knows nothing of the command layout.
//
// The bytes lie in one buffer, which GetData hands over as it is (moved, not
// copied): a command's bytes are written once on their way to the socket. The
// buffer starts with room for 512 bytes, so that a typical command (a few
// dozen bytes) takes one allocation.
#pragma once
#include <cstdint>
#include <vector>

namespace Game {

class TNetOStream {
 public:
  static constexpr uint32_t kInitialRoom = 512;

  // mode 1 sets the stream's flag; every sender passes 0.
  explicit TNetOStream(int32_t mode = 0);
  // A stream that holds bytes already built (moved in, not copied).
  explicit TNetOStream(std::vector<uint8_t>&& bytes);
  TNetOStream(const TNetOStream&) = delete;
  TNetOStream& operator=(const TNetOStream&) = delete;

  // Appends n bytes. Null data or n = 0 is reported ("TNetOStream::Write() bad
  // in parameters") and answers false.
  bool Write(const void* data, uint32_t n);
  // Appends the whole content of other, which is left unchanged. Writing a
  // stream into itself is reported and answers false.
  bool Write(const TNetOStream& other);
  // Hands the whole content over (moved out) and empties the stream; an empty
  // stream gives no bytes.
  std::vector<uint8_t> GetData();
  // Drops the content; the stream is empty again.
  void Clear();

  // Content length in bytes.
  uint32_t Length() const { return static_cast<uint32_t>(m_Bytes.size()); }
  bool Flag() const { return m_bFlag; }

 private:
  std::vector<uint8_t> m_Bytes;
  bool m_bFlag;
};

}  // namespace Game
