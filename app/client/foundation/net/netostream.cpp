#include "client/foundation/net/netostream.h"

#include <algorithm>
#include <utility>

#include "client/foundation/base/report.h"

namespace Game {

TNetOStream::TNetOStream(int32_t mode) : m_bFlag(mode == 1) {}

TNetOStream::TNetOStream(std::vector<uint8_t>&& bytes) : m_Bytes(std::move(bytes)), m_bFlag(false) {}

void TNetOStream::Clear() { m_Bytes.clear(); }

bool TNetOStream::Write(const void* data, uint32_t n) {
  if (!data || n == 0) {
    LogMessage("TNetOStream::Write() bad in parameters");
    return false;
  }
  // Room first (growing as the vector would): without it GCC 12 takes the
  // insert at the end of a short vector for a write past it.
  if (m_Bytes.capacity() - m_Bytes.size() < n)
    m_Bytes.reserve(std::max<size_t>({kInitialRoom, m_Bytes.size() + n, 2 * m_Bytes.capacity()}));
  const uint8_t* from = static_cast<const uint8_t*>(data);
  m_Bytes.insert(m_Bytes.end(), from, from + n);
  return true;
}

bool TNetOStream::Write(const TNetOStream& other) {
  if (&other == this) {
    LogMessage("TNetOStream::Write: source stream is same");
    return false;
  }
  if (other.m_Bytes.empty()) return true;
  return Write(other.m_Bytes.data(), other.Length());
}

std::vector<uint8_t> TNetOStream::GetData() { return std::exchange(m_Bytes, {}); }

}  // namespace Game
