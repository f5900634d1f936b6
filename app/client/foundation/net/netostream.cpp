#include "client/foundation/net/netostream.h"

#include <algorithm>
#include <cstring>

#include "client/foundation/base/report.h"

namespace Game {

TNetOStream::TNetOStream(int32_t mode)
    : m_pFirst(nullptr), m_pLast(nullptr), m_Used(0), m_Chunks(0), m_bFlag(mode == 1) {}

TNetOStream::~TNetOStream() { Clear(); }

uint32_t TNetOStream::Length() const {
  if (m_Chunks == 0) return 0;
  return m_Chunks * kChunkSize - (kChunkSize - m_Used);
}

void TNetOStream::Clear() {
  while (m_pFirst) {
    TBlock* next = m_pFirst->m_pNext;
    delete m_pFirst;
    m_pFirst = next;
  }
  m_pLast = nullptr;
  m_Used = 0;
  m_Chunks = 0;
}

bool TNetOStream::Write(const void* data, uint32_t n) {
  if (!data || n == 0) {
    LogMessage("TNetOStream::Write() bad in parameters");
    return false;
  }
  if (!m_pFirst) {
    m_pFirst = m_pLast = new TBlock;
    m_pFirst->m_pNext = nullptr;
    m_Chunks = 1;
    m_Used = 0;
  }
  const uint8_t* from = static_cast<const uint8_t*>(data);
  while (n > 0) {
    uint32_t piece = std::min(n, kChunkSize - m_Used);
    std::memcpy(m_pLast->m_Data + m_Used, from, piece);
    m_Used += piece;
    from += piece;
    n -= piece;
    if (m_Used == kChunkSize) {
      // The last chunk always keeps room for the next write.
      TBlock* chunk = new TBlock;
      chunk->m_pNext = nullptr;
      m_pLast->m_pNext = chunk;
      m_pLast = chunk;
      m_Used = 0;
      ++m_Chunks;
    }
  }
  return true;
}

bool TNetOStream::Write(const TNetOStream& other) {
  if (&other == this) {
    LogMessage("TNetOStream::Write: source stream is same");
    return false;
  }
  uint32_t remaining = other.Length();
  for (const TBlock* chunk = other.m_pFirst; chunk && remaining > 0; chunk = chunk->m_pNext) {
    uint32_t piece = std::min(remaining, kChunkSize);
    Write(chunk->m_Data, piece);
    remaining -= piece;
  }
  return true;
}

void TNetOStream::GetData(uint8_t*& data, uint32_t& length) {
  data = nullptr;
  length = 0;
  uint32_t total = Length();
  if (total == 0) return;
  uint8_t* buffer = new uint8_t[total];
  uint32_t done = 0;
  while (m_pFirst) {
    TBlock* chunk = m_pFirst;
    uint32_t piece = std::min(total - done, kChunkSize);
    std::memcpy(buffer + done, chunk->m_Data, piece);
    done += piece;
    m_pFirst = chunk->m_pNext;
    delete chunk;
  }
  m_pLast = nullptr;
  m_Used = 0;
  m_Chunks = 0;
  data = buffer;
  length = total;
}

}  // namespace Game
