// The server message that what the model files works for. The session's drain
// loop (TUniverse::ProcessUniverse) makes one for each message it hands to the
// dispatcher, which passes it to the handlers and they on to the event and mail
// store: the store decides by it whether a message the journal hands over again
// is one it holds already.
#pragma once
#include <cstdint>

namespace Game {

// A point in the received journal: a block and an offset inside it.
struct TJournalPos {
  uint64_t Lineage = 0;  // 0: no journal named
  uint64_t Serial = 0;
  uint32_t Offset = 0;
  bool Known() const { return Lineage != 0; }
  // True when both lie in one journal and this one comes first.
  bool Before(const TJournalPos& other) const {
    return Known() && Lineage == other.Lineage &&
           (Serial < other.Serial || (Serial == other.Serial && Offset < other.Offset));
  }
  bool operator==(const TJournalPos&) const = default;
};

// The message: where it begins in the journal and whether it came back from
// the journal after a stop (it may have been filed before). What the client
// does on its own (the yearly check) works for no message: Position not
// Known().
struct TMessageContext {
  TJournalPos Position;
  bool Replayed = false;
  bool Known() const { return Position.Known(); }
};

}  // namespace Game
