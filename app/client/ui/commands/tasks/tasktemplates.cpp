/*
 * Builds the template menu and copies durations and cargo orders between template records and
 * transport tasks. The Tag links the steps: TemplateMenuEntries hands it out, TemplateForTag turns
 * it back into a record, and ApplyTaskTemplate writes that record into a task. ImportTaskTemplate
 * goes the other way, from a task into a player's slot. No state is kept here between calls.
 */
#include "client/ui/commands/tasks/tasktemplates.h"

#include <cstdio>

#include "client/foundation/text/labels.h"
#include "client/model/players/players/cargoorders.h"
#include "client/model/players/players/players.h"
#include "client/model/world/fleets/waypointtask.h"

namespace Game {

std::vector<TTemplateMenuEntry> TemplateMenuEntries(const TSelfPlayer* self, const TString& customize) {
  std::vector<TTemplateMenuEntry> entries;
  for (int n = 0; n < BuiltInTaskTemplateCount; ++n) entries.push_back({lblActionTransportTaskT[n], n});
  entries.push_back({});
  bool any = false;
  // A null self skips the loop, leaving the fixed templates, one separator and the window's entry.
  for (int n = 0; self != nullptr && n < static_cast<int>(TemplateSlotCount); ++n) {
    const auto record = TaskTemplateSlot(*self, n);
    if (!record) continue;
    // The Tag carries the slot number, not the menu position: if slot 2 alone is present, its
    // entry still gets 102.
    entries.push_back({record->NameText(), TemplateTagSlot + n});
    any = true;
  }
  if (any) entries.push_back({});
  entries.push_back({customize, TemplateTagWindow});
  return entries;
}

std::optional<TTaskTemplate> TemplateForTag(const TSelfPlayer* self, int tag) {
  if (tag >= 0 && tag < BuiltInTaskTemplateCount) return BuiltInTaskTemplates[tag];
  if (self != nullptr && tag >= TemplateTagSlot && tag < TemplateTagSlot + static_cast<int>(TemplateSlotCount))
    return TaskTemplateSlot(*self, tag - TemplateTagSlot);
  // The window's Tag, a separator's -1 and, without a player, slot Tags end here, so the caller
  // must test the result before applying it.
  return std::nullopt;
}

void ApplyTaskTemplate(const TTaskTemplate& record, TTransportTask& task) {
  task.Duration = record.Duration;
  for (int k = 0; k < CargoKindCount; ++k) task.Cargo[k] = {record.Cargo[k].Action, record.Cargo[k].Amount};
}

TTaskTemplate ImportTaskTemplate(TSelfPlayer& self, int slot, const TTransportTask& task, const TString& stem) {
  auto present = TaskTemplateSlot(self, slot);
  // Starting from the present record is what keeps its name; the duration and cargo are
  // overwritten below either way.
  TTaskTemplate record = present ? *present : TTaskTemplate();
  if (!present) {
    record.Duration = 0;
    // The format is ours; the stem is only an argument.
    char name[TaskTemplateNameField * 4];
    std::snprintf(name, sizeof name, "<%s #%d>", stem.c_str(), slot);
    record.SetName(name);
  }
  record.Duration = task.Duration;
  for (int k = 0; k < CargoKindCount; ++k) record.Cargo[k] = {task.Cargo[k].Action, task.Cargo[k].Amount};
  SetTaskTemplateSlot(self, slot, record);
  return record;
}

TTemplateSummaryLine TemplateSummaryLine(const TTaskTemplate& record, int kind) {
  TTemplateSummaryLine line;
  line.Kind = kind;
  line.Action = record.Cargo[kind].Action;
  line.Amount = record.Cargo[kind].Amount;
  const int a = line.Action;
  line.ShowsAmount =
      (a == taLoadAmount || a == taUnloadAmount || a == taLoadPercent || a == taUnloadPercent || a == taSetAmount) &&
      line.Amount != 0;
  line.Unit = (a == taLoadPercent || a == taUnloadPercent) ? "%" : kind == CargoKindFuel ? "mg" : "kT";
  return line;
}

}  // namespace Game
