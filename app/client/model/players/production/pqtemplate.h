// A production template: a named list of auto-build items that the player can
// copy into any planet's queue. The own player has 8 slots; the server keeps
// slots 0-5 as well, sends them with the player messages and takes changes
// through two player commands. Only Code, Remaining and the alias letter of an
// item are used.
//
// Stored template (part of the own player's record): u8 OnlyRmd, 20 bytes
// Name (as they lie), then the stored queue.
// Template record in a player message (no name): u8 OnlyRmd, u8 n, then n
//   entries of u8 category, u8 index, i16 count, and u8 letter for the
//   category-18 entry 10.
// Commands: set template  u8 1, u8 9, u8 slot, u8 OnlyRmd, u8 Count, then per
//   item u8 category, u8 index, i16 Remaining (and the letter, as above);
//   clear template u8 1, u8 10, u8 slot.
#pragma once
#include <cstdint>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tstring.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/players/production/productionqueue.h"

namespace Game {

constexpr uint32_t TemplateNameSize = 20;

class TPQTemplate : public TProductionQueue {
 public:
  TPQTemplate() = default;
  TPQTemplate(const TPQTemplate& other);
  // The auto-build items of a queue, in order.
  explicit TPQTemplate(const TProductionQueue& queue);

  void Save(TByteWriter& out) const;
  bool Load(TByteReader& in);
  void SetName(const char* text);
  const char* GetName() const { return Name; }
  bool Equals(const TPQTemplate& other) const;
  // One text per item: "%s (%d%%)" for a percent entry, "%s {%c} - %d" for
  // an alias entry, "%s (%d)" for any other.
  void FillList(std::vector<TString>& lines) const;
  // Replaces the content from a player message's template record; false,
  // changing nothing, for a short record, more items than a queue holds or an
  // item outside the catalogue's table of its category.
  bool Unpack(TByteReader& in);
  bool Send(uint8_t slot) const;
  static bool SendClear(uint8_t slot);

  uint8_t OnlyRmd = 0;
  char Name[TemplateNameSize] = {};
};

// These templates as the own player keeps them (the players model's
// production templates, playerseams.h): each is read, unpacked, saved and
// freed as a TPQTemplate.
class TPQTemplates : public TProductionTemplates {
 public:
  TPQTemplate* Load(TByteReader& in) override;
  TPQTemplate* Unpack(TByteReader& in) override;
  void Save(const TPQTemplate& slot, TByteWriter& out) override;
  void Free(TPQTemplate* slot) override;
};

}  // namespace Game
