/*
 * Converts transport task templates between a struct and the fixed 66-byte record kept in the own
 * player's slots, and defines the built-in ones. Read and Write hold the layout; FromSlot and
 * ToSlot wrap them for raw slot bytes, and the three slot functions go through those or free a
 * slot. A slot number out of range is ignored on writing and freeing, and gives no template on
 * reading.
 */
#include "client/model/players/players/tasktemplate.h"

#include <cstring>

#include "client/model/players/players/cargoorders.h"
#include "client/model/players/players/players.h"

namespace Game {

static_assert(TaskTemplateRecordSize == TaskTemplateSize, "the own player's slots hold whole template records");

namespace {

constexpr TTaskTemplate MakeBuiltIn(uint8_t duration, uint8_t action, uint16_t a0, uint16_t a1, uint16_t a2) {
  // Starts from the defaults, so the name stays empty and the colonist and fuel orders keep action
  // 0 and amount 0.
  TTaskTemplate t;
  t.Duration = duration;
  t.Cargo[CargoKindIronium] = {action, a0};
  t.Cargo[CargoKindUranium] = {action, a1};
  t.Cargo[CargoKindLiberium] = {action, a2};
  return t;
}

}  // namespace

const TTaskTemplate BuiltInTaskTemplates[BuiltInTaskTemplateCount] = {
    MakeBuiltIn(8, taLoadAll, 0, 0, 0),
    MakeBuiltIn(8, taUnloadAll, 0, 0, 0),
    MakeBuiltIn(10, taLoadPercent, 33, 33, 34),
    MakeBuiltIn(8, taNone, 0, 0, 0),
};

bool TTaskTemplate::Read(TByteReader& in) {
  uint8_t duration = 0;
  char name[TaskTemplateNameField] = {};
  TTaskTemplateCargo cargo[TaskTemplateCargoKinds];
  in.U8(duration);
  in.Bytes(name, sizeof name);
  // A failed read is caught by the Ok test below, before any member is changed.
  for (auto& c : cargo) in.U8(c.Action) && in.U16(c.Amount);
  if (!in.Ok()) return false;
  name[TaskTemplateNameMax] = '\0';
  Duration = duration;
  std::memcpy(Name, name, sizeof Name);
  for (int k = 0; k < TaskTemplateCargoKinds; ++k) Cargo[k] = cargo[k];
  return true;
}

void TTaskTemplate::Write(TByteWriter& out) const {
  out.U8(Duration);
  char name[TaskTemplateNameField];
  // Works on a copy because the method is const; the final zero is forced there, whatever Name
  // holds.
  std::memcpy(name, Name, sizeof name);
  name[TaskTemplateNameMax] = '\0';
  out.Bytes(name, sizeof name);
  for (const auto& c : Cargo) out.U8(c.Action).U16(c.Amount);
}

void TTaskTemplate::SetName(const char* name) {
  // Clearing first keeps the tail of a longer old name out of the record. It also means name must
  // not point into Name itself.
  std::memset(Name, 0, sizeof Name);
  if (name == nullptr) return;
  const size_t n = strnlen(name, TaskTemplateNameMax);
  std::memcpy(Name, name, n);
}

std::optional<TTaskTemplate> TTaskTemplate::FromSlot(const std::array<uint8_t, TaskTemplateRecordSize>& bytes) {
  TByteReader in(bytes.data(), bytes.size());
  TTaskTemplate t;
  if (!t.Read(in)) return std::nullopt;
  return t;
}

std::array<uint8_t, TaskTemplateRecordSize> TTaskTemplate::ToSlot() const {
  TByteWriter out;
  Write(out);
  std::array<uint8_t, TaskTemplateRecordSize> bytes{};
  // Relies on Write producing the full record: 1 + 50 + 5 * 3 = 66 bytes.
  std::memcpy(bytes.data(), out.Data(), bytes.size());
  return bytes;
}

std::optional<TTaskTemplate> TaskTemplateSlot(const TSelfPlayer& self, int slot) {
  if (slot < 0 || slot >= static_cast<int>(TemplateSlotCount) || !self.TaskTemplates[slot]) return std::nullopt;
  return TTaskTemplate::FromSlot(*self.TaskTemplates[slot]);
}

void SetTaskTemplateSlot(TSelfPlayer& self, int slot, const TTaskTemplate& record) {
  if (slot < 0 || slot >= static_cast<int>(TemplateSlotCount)) return;
  self.TaskTemplates[slot] = record.ToSlot();
}

void FreeTaskTemplateSlot(TSelfPlayer& self, int slot) {
  if (slot < 0 || slot >= static_cast<int>(TemplateSlotCount)) return;
  self.TaskTemplates[slot].reset();
}

}  // namespace Game
