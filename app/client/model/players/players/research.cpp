/*
 * Keeps the own player's research state in step with the server and sends back the choices the
 * player edits. TM picks a handler by sub-kind; each handler reads its whole payload into locals,
 * checks it, and only then writes the fields, stamps Time with the model clock and notifies the
 * main form. Save and Load carry the same state through the local database. OtherLevels is derived
 * from the levels, so the code that changes a level calls CalcOtherLevels afterwards.
 */
#include "client/model/players/players/research.h"

#include <cstdio>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"

namespace Game {

namespace {

// Mail templates of the research events.
constexpr uint8_t evSameField = 3, evNextField = 4, evArtefactPlanet = 5, evArtefactPlayer = 6;
// Bit of CalendarMask set when the model clock has just reached a new year.
constexpr uint8_t CalendarYear = 0x20;

bool IsField(uint8_t field) { return field < ResearchFieldCount; }

const char* FieldLabel(uint8_t field) { return field < lblFieldOfStudyCount ? lblFieldOfStudyF[field].c_str() : ""; }

}  // namespace

TResearch::TResearch() { PlayerState().Research = this; }

TResearch::~TResearch() {
  // An object constructed later takes over the shared pointer, so an older one must not clear it
  // when it is destroyed.
  if (PlayerState().Research == this) PlayerState().Research = nullptr;
}

void TResearch::Init() {
  // Assigning through the base resets just the head values; the field entries are reset one by one
  // in the loop.
  static_cast<bResearch&>(*this) = bResearch();
  for (int i = 0; i < ResearchFieldCount; ++i) {
    TResearchField& f = Fields[i];
    f = TResearchField();
    // The own player's traits must be in place before this runs. A trait of -25 gives rate 0.75,
    // and without an own player the rate is 1.
    const int trait = PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->FS[i] : 0;
    f.Rate = static_cast<float>((trait + 100) * 0.01);
    f.NextField = static_cast<uint8_t>(i);
  }
  CalcOtherLevels();
}

// The order of writes is the stored layout, and Load must read in the same order. Each entry puts
// NextField before LevelsToGo, the reverse of the FullInfo message.
void TResearch::Save(TByteWriter& out) const {
  for (const TResearchField& f : Fields)
    out.I16(f.Level).F32(f.Rate).U32(f.OtherLevels).F64(f.Points).U8(f.NextField).U8(f.LevelsToGo);
  out.U8(CurrentField).U8(Budget).U32(YearSpending).U32(YearResources).U32(LastYearSpending);
  out.U32(LastYearResources).U32(Time);
}

bool TResearch::Load(TByteReader& in) {
  TResearchField fields[ResearchFieldCount];
  for (TResearchField& f : fields) {
    in.I16(f.Level);
    in.F32(f.Rate);
    in.U32(f.OtherLevels);
    in.F64(f.Points);
    in.U8(f.NextField);
    in.U8(f.LevelsToGo);
  }
  bResearch head;
  in.U8(head.CurrentField);
  in.U8(head.Budget);
  in.U32(head.YearSpending);
  in.U32(head.YearResources);
  in.U32(head.LastYearSpending);
  in.U32(head.LastYearResources);
  in.U32(head.Time);
  if (!in.Ok() || !IsField(head.CurrentField)) return false;
  // Nothing of the object is touched before this point, so a failed load keeps the old state.
  // OtherLevels is taken as stored, not recalculated.
  for (int i = 0; i < ResearchFieldCount; ++i) Fields[i] = fields[i];
  static_cast<bResearch&>(*this) = head;
  NotifyMainForm(nkResearch, rnFullInfo, 0);
  return true;
}

// Stands in for the deleted copy assignment; the pointer in PlayerState is left as it is.
TResearch& TResearch::Assign(const TResearch& other) {
  if (&other == this) return *this;
  for (int i = 0; i < ResearchFieldCount; ++i) Fields[i] = other.Fields[i];
  static_cast<bResearch&>(*this) = other;
  return *this;
}

// Compares only what the player can choose, the same four settings SendResearchChanges sends.
// Points, levels and spending may differ.
bool TResearch::SameSettings(const TResearch& other) const {
  if (CurrentField != other.CurrentField || Budget != other.Budget) return false;
  for (int i = 0; i < ResearchFieldCount; ++i)
    if (Fields[i].NextField != other.Fields[i].NextField || Fields[i].LevelsToGo != other.Fields[i].LevelsToGo)
      return false;
  return true;
}

double TResearch::LevelCost(int16_t level) {
  if (level <= 0) return 0;
  if (level == 1) return 50;
  // Each cost is the sum of the two before it plus 20: 50, 90, then 160 for level 3 and 270 for
  // level 4. Level 0 or below costs nothing.
  double before = 50, cost = 90;
  for (int n = 3; n <= level; ++n) {
    const double next = cost + before + 20;
    before = cost;
    cost = next;
  }
  return cost;
}

void TResearch::CalcOtherLevels() {
  for (int i = 0; i < ResearchFieldCount; ++i) {
    uint32_t sum = 0;
    // Every level above the start in the other fields adds 10. With one field at level 3 and the
    // rest at 1, that field gets 0 and the others get 20.
    for (int j = 0; j < ResearchFieldCount; ++j)
      if (j != i) sum += static_cast<uint32_t>(10 * Fields[j].Level - 10);
    Fields[i].OtherLevels = sum;
  }
}

void TResearch::GetLevels(int16_t levels[ResearchFieldCount]) const {
  // Levels are stored from 1 but handed out from 0; the event text in NewLevel makes the same
  // shift.
  for (int i = 0; i < ResearchFieldCount; ++i) levels[i] = static_cast<int16_t>(Fields[i].Level - 1);
}

bool TResearch::TM(TByteReader& in, const TMessageContext& message) {
  Server().MessageTrace += "TM ";
  // Drops a message when the state held is newer than the model clock. Equal times pass, so
  // several messages of one moment can all apply.
  if (Time > Server().ServerParams.ModelTime) return false;
  uint8_t kind = 0;
  if (!in.U8(kind)) return false;
  switch (kind) {
    case rmNewLevel:
      Server().MessageTrace += "NewLevel ";
      return NewLevel(in, message);
    case rmArtefact:
      Server().MessageTrace += "Artefact ";
      return Artefact(in, message);
    case rmRefresh:
      Server().MessageTrace += "Refresh ";
      return Refresh(in);
    case rmFullInfo:
      Server().MessageTrace += "FullInfo ";
      return FullInfo(in);
    default:
      Server().MessageTrace += "end unpack ";
      return false;
  }
}

bool TResearch::NewLevel(TByteReader& in, const TMessageContext& message) {
  uint8_t field = 0, next = 0;
  int16_t level = 0;
  double points = 0;
  in.U8(field);
  in.I16(level);
  in.F64(points);
  in.U8(next);
  if (!in.Ok() || !IsField(field) || !IsField(next)) return false;

  TResearchField& f = Fields[field];
  // Must be taken before Level is overwritten. Going from level 3 to 4 with 3 to go leaves 2;
  // reaching or passing the target resets the count to 1. A fall from 5 to 4 wraps to 255 and also
  // gives 1.
  const uint8_t d = static_cast<uint8_t>(level - f.Level);
  f.LevelsToGo = d >= f.LevelsToGo ? 1 : static_cast<uint8_t>(f.LevelsToGo - d);
  f.Level = level;
  f.Points = points;
  CalcOtherLevels();
  Time = Server().ServerParams.ModelTime;
  CurrentField = next;

  // In the repair state no event is filed, but the new level, the notification and the cost
  // updates still go through.
  if (!(Server().UniverseState & usRepair)) {
    char shown[16];
    std::snprintf(shown, sizeof shown, "%d", level - 1);
    const char* const args[3] = {shown, FieldLabel(field), FieldLabel(next)};
    bEMsg event;
    event.Template = next == field ? evSameField : evNextField;
    FilePlayerEvent(event, args, 3, message);
  }
  NotifyMainForm(nkResearch, rnNewLevel, 0);

  int16_t levels[ResearchFieldCount];
  GetLevels(levels);
  if (PlayerState().SelfPlayer != nullptr) {
    PlayerState().SelfPlayer->Technologies.UpdateCosts(levels);
    // Designs take the technologies as input, so the technologies' costs have to be updated first.
    PlayerState().SelfPlayer->Designs.UpdateCosts(PlayerState().SelfPlayer->Technologies);
  }
  return true;
}

bool TResearch::Artefact(TByteReader& in, const TMessageContext& message) {
  uint8_t source[8] = {}, second[8] = {};
  uint8_t field = 0;
  double points = 0;
  in.Bytes(source, sizeof source);
  in.Bytes(second, sizeof second);
  in.U8(field);
  in.F64(points);
  if (!in.Ok() || !IsField(field)) return false;

  // The message carries a gain to add; the other three handlers replace the points with a new
  // total.
  Fields[field].Points += points;
  Time = Server().ServerParams.ModelTime;

  char amount[64];
  std::snprintf(amount, sizeof amount, "%.0f", points);
  const uint32_t word = GetLE32(source);
  TString name;
  bEMsg event;
  if ((word & 0x0F) == 2) {
    event.Template = evArtefactPlanet;
    if (PlayersWorld() == nullptr || !PlayersWorld()->ObjectName(source, name)) name = "???";
  } else {
    event.Template = evArtefactPlayer;
    const uint8_t player = static_cast<uint8_t>(word >> 4);
    name = PlayerState().Players != nullptr ? PlayerState().Players->PlayerDisplayName(player, false) : TString("???");
  }
  const char* const args[3] = {name.c_str(), FieldLabel(field), amount};
  event.ObjectFlag = 1;
  for (int i = 0; i < 8; ++i) event.Key[i] = source[i];
  // The second key is read as two 32-bit coordinates for the event, while the source key is copied
  // whole.
  event.X = static_cast<int32_t>(GetLE32(second));
  event.Y = static_cast<int32_t>(GetLE32(second + 4));
  FilePlayerEvent(event, args, 3, message);
  NotifyMainForm(nkResearch, rnArtefact, 0);
  return true;
}

bool TResearch::Refresh(TByteReader& in) {
  uint8_t field = 0;
  double points = 0;
  uint32_t spending = 0, resources = 0;
  in.U8(field);
  in.F64(points);
  in.U32(spending);
  in.U32(resources);
  if (!in.Ok() || !IsField(field)) return false;

  Time = Server().ServerParams.ModelTime;
  CurrentField = field;
  YearSpending = spending;
  YearResources = resources;
  Fields[field].Points = points;
  // When a year has just begun, the figures received belong to the year that ended. With 40 spent
  // of 300, the last-year pair becomes 40 and 300 and the running pair restarts at 0. The copy has
  // to come before the zeroing.
  if (Server().ServerParams.CalendarMask & CalendarYear) {
    LastYearSpending = YearSpending;
    LastYearResources = YearResources;
    YearSpending = YearResources = 0;
  }
  NotifyMainForm(nkResearch, rnRefresh, 0);
  return true;
}

bool TResearch::FullInfo(TByteReader& in) {
  uint8_t budget = 0, field = 0;
  in.U8(budget);
  in.U8(field);
  TResearchField fields[ResearchFieldCount];
  for (TResearchField& f : fields) {
    in.I16(f.Level);
    in.F64(f.Points);
    in.U8(f.LevelsToGo);
    in.U8(f.NextField);
  }
  if (!in.Ok() || !IsField(field)) return false;
  for (const TResearchField& f : fields)
    if (f.NextField >= lblFieldOfStudyCount) return false;

  Time = Server().ServerParams.ModelTime;
  Budget = budget;
  CurrentField = field;
  for (int i = 0; i < ResearchFieldCount; ++i) {
    // Copied member by member because the message carries no Rate; assigning the whole entry would
    // reset it to 1.
    Fields[i].Level = fields[i].Level;
    Fields[i].Points = fields[i].Points;
    Fields[i].LevelsToGo = fields[i].LevelsToGo;
    Fields[i].NextField = fields[i].NextField;
  }
  CalcOtherLevels();
  NotifyMainForm(nkResearch, rnFullInfo, 0);
  return true;
}

bool TResearch::SendResearchChanges(TResearch& model, const TResearch& edited) {
  // Tested before anything is copied, so a refusal leaves model as it was and the same edit can be
  // sent later.
  if (!CanSendCommands()) return false;
  TByteWriter command;
  // Each change is written to the command and copied into model at once, so a second call with the
  // same edit finds no differences. All changes share one buffer and are queued together, and the
  // per-field ones carry their field index.
  if (model.Budget != edited.Budget) {
    command.U8(ccResearch).U8(ccResearchBudget).U8(edited.Budget);
    model.Budget = edited.Budget;
  }
  if (model.CurrentField != edited.CurrentField) {
    command.U8(ccResearch).U8(ccResearchField).U8(edited.CurrentField);
    model.CurrentField = edited.CurrentField;
  }
  for (uint8_t i = 0; i < ResearchFieldCount; ++i) {
    TResearchField& m = model.Fields[i];
    const TResearchField& e = edited.Fields[i];
    if (m.NextField != e.NextField) {
      command.U8(ccResearch).U8(ccResearchNextField).U8(i).U8(e.NextField);
      m.NextField = e.NextField;
    }
    if (m.LevelsToGo != e.LevelsToGo) {
      command.U8(ccResearch).U8(ccResearchLevels).U8(i).U8(e.LevelsToGo);
      m.LevelsToGo = e.LevelsToGo;
    }
  }
  QueueCommand(command);
  return true;
}

}  // namespace Game
