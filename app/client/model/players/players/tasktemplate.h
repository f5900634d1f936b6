// A transport task template: a transport task's duration and its five cargo
// orders under a name, kept by the own player in eight local slots (never sent
// to the server) and offered, with four fixed ones, to copy into a transport
// waypoint.
//
// Record, 66 bytes (the own player's slot bytes, in the database and REPAIR.DAT):
//   0  u8       duration code ("DurationTask" label index)
//   1  char[50] name, at most 49 bytes and a terminating zero
//   51 5 x 3    cargo orders of kinds 0-4 (ironium, uranium, liberium,
//               colonists, fuel): u8 action, u16 amount
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tstring.h"

namespace Game {

class TSelfPlayer;

constexpr uint32_t TaskTemplateRecordSize = 66;
constexpr uint32_t TaskTemplateNameField = 50;
constexpr uint32_t TaskTemplateNameMax = TaskTemplateNameField - 1;
constexpr int TaskTemplateCargoKinds = 5;
constexpr int BuiltInTaskTemplateCount = 4;

struct TTaskTemplateCargo {
  uint8_t Action = 0;
  uint16_t Amount = 0;
  bool operator==(const TTaskTemplateCargo&) const = default;
};

struct TTaskTemplate {
  uint8_t Duration = 8;
  char Name[TaskTemplateNameField] = {};
  TTaskTemplateCargo Cargo[TaskTemplateCargoKinds];

  // A name field without its terminator keeps its first 49 bytes: the field
  // always ends in a zero, whatever the stored bytes held.
  bool Read(TByteReader& in);
  void Write(TByteWriter& out) const;

  // The name as stored (up to the first zero).
  TString NameText() const { return TString(Name); }
  // The field zero-filled, then the name cut to 49 bytes.
  void SetName(const char* name);

  // From and to the own player's raw slot bytes.
  static std::optional<TTaskTemplate> FromSlot(const std::array<uint8_t, TaskTemplateRecordSize>& bytes);
  std::array<uint8_t, TaskTemplateRecordSize> ToSlot() const;
};

// The four fixed templates (named by the "ActionTransportTask" labels "T00"-"T03"):
// load all minerals, unload all minerals, fill the hold a third with each
// mineral (duration 10), and no orders.
extern const TTaskTemplate BuiltInTaskTemplates[BuiltInTaskTemplateCount];

// Slot 0-7 of the own player as a template; none for a free slot or a slot out of range.
std::optional<TTaskTemplate> TaskTemplateSlot(const TSelfPlayer& self, int slot);
void SetTaskTemplateSlot(TSelfPlayer& self, int slot, const TTaskTemplate& record);
void FreeTaskTemplateSlot(TSelfPlayer& self, int slot);

}  // namespace Game
