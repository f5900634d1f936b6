// Little-endian fields for building the exact bytes of files, frames and records.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"

namespace TestSupport {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& out, uint16_t v) {
  out.resize(out.size() + 2);
  Game::PutLE16(out.data() + out.size() - 2, v);
}

inline void PutU32(Bytes& out, uint32_t v) {
  out.resize(out.size() + 4);
  Game::PutLE32(out.data() + out.size() - 4, v);
}

// The same fields as text, for comparing with whole files.
inline std::string U16(uint16_t v) { return Game::TByteWriter().U16(v).String(); }
inline std::string U32(uint32_t v) { return Game::TByteWriter().U32(v).String(); }
inline std::string U64(uint64_t v) { return Game::TByteWriter().U64(v).String(); }

}  // namespace TestSupport
