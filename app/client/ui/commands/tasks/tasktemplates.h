// The transport task templates as the fleet task page uses them: the template
// menu's entries, copying a template into a transport task, importing a task
// into one of the player's slots, and the lines of a template's summary.
#pragma once
#include <string>
#include <vector>

#include "client/foundation/base/tstring.h"
#include "client/model/players/players/tasktemplate.h"

namespace Game {

class TSelfPlayer;
class TTransportTask;

// Menu item Tags: 0-3 a fixed template, 100 + n the player's slot n, 300 the template window.
constexpr int TemplateTagSlot = 100;
constexpr int TemplateTagWindow = 300;

struct TTemplateMenuEntry {
  TString Caption;  // empty for a separator
  int Tag = -1;     // -1 for a separator
};

// The fixed templates, a separator, the present slots (and a separator after
// them), then the entry of the template window (captioned customize).
std::vector<TTemplateMenuEntry> TemplateMenuEntries(const TSelfPlayer* self, const TString& customize);
// The record a menu Tag stands for; none for the window's Tag or a free slot.
std::optional<TTaskTemplate> TemplateForTag(const TSelfPlayer* self, int tag);

// The task takes the template's duration and cargo orders.
void ApplyTaskTemplate(const TTaskTemplate& record, TTransportTask& task);

// Stores the task's duration and cargo orders in slot: a present slot keeps
// its name, a free one is named "<stem #slot>" (cut to 49 bytes). Answers the record stored.
TTaskTemplate ImportTaskTemplate(TSelfPlayer& self, int slot, const TTransportTask& task, const TString& stem);

// One line of a template's summary: the kind's name, the action's label and,
// when the entry shows one, the amount with its unit.
struct TTemplateSummaryLine {
  int Kind = 0;
  int Action = 0;
  bool ShowsAmount = false;
  int Amount = 0;
  const char* Unit = "";
};
TTemplateSummaryLine TemplateSummaryLine(const TTaskTemplate& record, int kind);

}  // namespace Game
