// The game folder's event log read by content, for the plays that count what
// a restart filed twice.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/model/mail/usermail.h"
#include "support/tempdir.h"

namespace StoredEvents {

// The yearly check's templates: the production queue is empty, not
// habitable, overcrowded.
inline bool YearlyCheckKind(uint16_t kind) { return kind == 35 || kind == 18 || kind == 19; }

// (template, target, text) -> the times it was filed at. The target is what
// an event names: its kind, key, position and region.
using TEventsByContent = std::map<std::tuple<uint16_t, std::string, std::string>, std::vector<uint32_t>>;

// Every event of the log as written (its count), by content; `read` gets the
// number of events read.
inline TEventsByContent EventsByContent(const std::string& game, uint32_t* read = nullptr) {
  TEventsByContent out;
  uint32_t n = 0;
  const std::string log = TestSupport::ReadFileBytes(game + "/RMAIL.DAT");
  if (log.size() >= Game::EventFileHeaderSize) {
    const uint32_t count = Game::GetLE32(reinterpret_cast<const uint8_t*>(log.data()) + 5);
    size_t at = Game::EventFileHeaderSize;
    for (; n < count && at + Game::EventHeaderSize <= log.size(); ++n) {
      Game::TByteReader head(log.data() + at, Game::EventHeaderSize);
      Game::bEMsg e;
      if (!Game::ReadEventHeader(head, e) || at + Game::EventHeaderSize + e.TextLength > log.size()) break;
      const std::string text(log.data() + at + Game::EventHeaderSize, e.TextLength > 0 ? e.TextLength - 1u : 0u);
      out[{static_cast<uint16_t>(e.Template | e.Extra << 8), std::string(log.data() + at + 7, 33), text}].push_back(
          e.Time);
      at += Game::EventHeaderSize + e.TextLength;
    }
  }
  if (read != nullptr) *read = n;
  return out;
}

}  // namespace StoredEvents
