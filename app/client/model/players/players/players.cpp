/*
 * Keeps the game's players in a vector indexed by player number, and writes and reads them for the
 * local database and the repair file. The own player's record extends the common one, so every
 * reading order must mirror its writing order. Constructing a TSelfPlayer publishes it at once as
 * PlayerState().SelfPlayer, and destroying it clears that pointer only while it still names it;
 * replacing the own player depends on this. A full load builds new players aside and swaps them in
 * at the end, while a repair load merges into the existing ones.
 */
#include "client/model/players/players/players.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/foundation/base/notify.h"
#include "client/foundation/base/report.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/playercolours.h"
#include "client/model/players/players/research.h"

namespace Game {

// ---- score entries -----------------------------------------------------------

void TScoreEntry::Write(TByteWriter& out) const {
  out.U32(Time);
  for (float v : Values) out.F32(v);
  out.U8(Rank);
}

bool TScoreEntry::Read(TByteReader& in) {
  in.U32(Time);
  for (float& v : Values) in.F32(v);
  return in.U8(Rank);
}

// ---- TPlayer -----------------------------------------------------------------

TPlayer::TPlayer() {
  EnterPlayerParts(this, Parts());
  Time = Server().ServerParams.ModelTime;
}

TPlayer::TPlayer(uint8_t number, uint8_t borrowed) : Technologies(borrowed) {
  EnterPlayerParts(this, Parts());
  Number = number;
  Colour = DefaultPlayerColour(number);
  Time = Server().ServerParams.ModelTime;
}

TPlayer::TPlayer(const RaceRecord& race, uint8_t borrowed) : TRaceDefinition(race), Technologies(borrowed) {
  EnterPlayerParts(this, Parts());
  Time = Server().ServerParams.ModelTime;
  Flags = plShowScore | plSelfRaceFilter;
}

TPlayer::TPlayer(const TDesignItem& design) {
  EnterPlayerParts(this, Parts());
  Number = PreviewPlayerNumber;
  Flags = 0;
  Time = Server().ServerParams.ModelTime;
  Technologies.AddDesignTechnologies(*this, design);
}

TPlayer::~TPlayer() { LeavePlayerParts(this); }

// The parts are addresses of this object's own members, so they follow later changes to Number and
// hold only while the player lives.
TPlayerParts TPlayer::Parts() { return {this, &Number, &Technologies, &Designs}; }

void TPlayer::SaveRecord(TByteWriter& out) const {
  WriteRacePart(out);
  out.U8(Number).I8(Relation).U8(HistoryIndex).U32(Colour);
  for (const TScoreEntry& e : History) e.Write(out);
  out.U8(Flags).U8(DiplomacyFlags).U32(Time);
  Technologies.Save(out);
  Designs.Save(out);
}

// The race and base fields go through locals, so a short read or bad history index returns before
// this player is touched. Technologies and designs load in place; a failure there leaves a partly
// filled player, which TPlayers::Load discards.
bool TPlayer::LoadRecord(TByteReader& in, uint16_t fileVersion) {
  RaceRecord race;
  race.ReadRacePart(in);
  bPlayer own;
  in.U8(own.Number);
  in.I8(own.Relation);
  in.U8(own.HistoryIndex);
  in.U32(own.Colour);
  for (TScoreEntry& e : own.History) e.Read(in);
  in.U8(own.Flags);
  in.U8(own.DiplomacyFlags);
  in.U32(own.Time);
  if (!in.Ok() || own.HistoryIndex >= ScoreHistoryLength) return false;
  // A player stored with the red every player once got takes its own colour.
  if (own.Colour == kUnchosenPlayerColour) own.Colour = DefaultPlayerColour(own.Number);
  AssignRacePart(race);
  // Assigns the bPlayer base alone and in place, so Number keeps the address that Parts hands out.
  static_cast<bPlayer&>(*this) = own;
  if (!Technologies.Load(in, fileVersion) || !Designs.Load(in)) return false;
  Flags &= static_cast<uint8_t>(~plOnline);
  return true;
}

void TPlayer::Save(TByteWriter& out) const { SaveRecord(out); }

bool TPlayer::Load(TByteReader& in, uint16_t fileVersion) { return LoadRecord(in, fileVersion); }

// Expects HistoryIndex to be at the newest entry. A report's year is Time divided by UnitsPerYear,
// rounded down: with 12 units, times 13 and 23 both fall in year 1 and share one place, while 24
// opens year 2.
void TPlayer::AddScoreHistory(const TScoreEntry& entry) {
  const uint32_t year = Server().ServerParams.UnitsPerYear;
  if (HistoryIndex >= ScoreHistoryLength) HistoryIndex = ScoreHistoryLength - 1;
  TScoreEntry& latest = History[HistoryIndex];
  // Zero units per year would make the divisions fail, so then each report simply replaces the
  // latest entry.
  if (year == 0 || entry.Time / year == latest.Time / year) {
    latest = entry;
    return;
  }
  // Close the latest entry's year: a year more than half gone is extrapolated.
  const uint32_t r = latest.Time % year;
  // With 12 units a year and a latest time of 21, r is 9 and 18 exceeds 12, so a value of 30
  // becomes 30 * 12 / 9 = 40. Exactly half a year, r = 6, changes nothing, and r = 0 never reaches
  // the division.
  if (2ull * r > year) {
    const double whole = static_cast<double>(latest.Values[7]) * year / r;
    latest.Values[7] = whole > 1.0 ? static_cast<float>(whole) : 1.0f;
  }
  // A full history loses its oldest entry: places 1 to 99 move to 0 to 98, and the report takes
  // place 99.
  if (HistoryIndex + 1u >= ScoreHistoryLength) {
    std::copy(std::begin(History) + 1, std::end(History), std::begin(History));
    HistoryIndex = ScoreHistoryLength - 1;
  } else if (latest.Time != 0) {
    // An empty latest entry, time 0, is overwritten instead of stepped over, so no gap is left
    // before the report.
    ++HistoryIndex;
  }
  History[HistoryIndex] = entry;
}

// ---- TSelfPlayer -------------------------------------------------------------

TSelfPlayer::TSelfPlayer() : TPlayer(0, 0) {
  EnterPlayerParts(this, Parts());  // also under its own address, should it differ
  // Even a TSelfPlayer made only for loading displaces the current own player here, so its maker
  // has to settle the pointer afterwards.
  PlayerState().SelfPlayer = this;
  Flags |= plSelfRaceFilter;
  Colour = 0xFFFFFF;
}

TSelfPlayer::TSelfPlayer(uint8_t number, const RaceRecord& race) : TPlayer(race, 0) {
  EnterPlayerParts(this, Parts());
  PlayerState().SelfPlayer = this;
  Number = number;
  Budget = PlayerState().LastBudget;
  UMode = 60;
  PeriodOldPI = 10;
  PeriodOutScr = 30;
  Colour = 0xFFFFFF;
  if (Game::PlayerState().Research != nullptr) Game::PlayerState().Research->Init();
}

TSelfPlayer::~TSelfPlayer() {
  LeavePlayerParts(this);
  // A replacement may already be published when the old own player is destroyed, and its pointer
  // must survive.
  if (PlayerState().SelfPlayer == this) PlayerState().SelfPlayer = nullptr;
}

// Each slot writes its flag byte even when empty, so the reader can walk all sixteen. A held
// template is written as empty while no production code is installed, since that code writes its
// record.
void TSelfPlayer::SaveSlots(TByteWriter& out) const {
  for (const TPQTemplatePtr& slot : Templates) {
    TProductionTemplates* const kept = ProductionTemplates();
    const bool present = slot != nullptr && kept != nullptr;
    out.U8(present ? 1 : 0);
    if (present) kept->Save(*slot, out);
  }
  for (const auto& task : TaskTemplates) {
    out.U8(task ? 1 : 0);
    if (task) out.Bytes(task->data(), task->size());
  }
}

bool TSelfPlayer::LoadSlots(TByteReader& in, bool apply) {
  // The owning pointers free templates already read when a later slot fails or apply is false.
  TPQTemplatePtr templates[TemplateSlotCount];
  bool present[TemplateSlotCount] = {};
  for (uint32_t s = 0; s < TemplateSlotCount; ++s) {
    uint8_t flag = 0;
    if (!in.U8(flag)) return false;
    if (flag == 0) continue;
    if (ProductionTemplates() == nullptr) {
      LogMessage("A production template cannot be read here");
      return false;
    }
    templates[s].reset(ProductionTemplates()->Load(in));
    if (!templates[s]) return false;
    present[s] = true;
  }
  std::optional<std::array<uint8_t, TaskTemplateSize>> tasks[TemplateSlotCount];
  for (auto& task : tasks) {
    uint8_t flag = 0;
    if (!in.U8(flag)) return false;
    if (flag == 0) continue;
    task.emplace();
    if (!in.Bytes(task->data(), task->size())) return false;
  }
  if (!apply) return true;
  // A present slot replaces what the slot held; an empty one leaves it.
  for (uint32_t s = 0; s < TemplateSlotCount; ++s) {
    if (present[s]) Templates[s] = std::move(templates[s]);
    if (tasks[s]) TaskTemplates[s] = tasks[s];
  }
  return true;
}

void TSelfPlayer::Save(TByteWriter& out) const {
  TPlayer::Save(out);
  // The constant 0 fills the byte that Load skips; dropping just one of them would shift all later
  // fields.
  out.I16(Budget).I16(RankTotal).U8(0).U8(SMode).U8(UMode).U8(PeriodOldPI).U16(PeriodOutScr);
  out.U32(MaxMarkerId).U32(LastMarkerId);
  SaveSlots(out);
}

// The own settings reach the members only after the slots have been read too, so a failed read
// leaves those settings as they were.
bool TSelfPlayer::Load(TByteReader& in, uint16_t fileVersion) {
  if (!TPlayer::Load(in, fileVersion)) return false;
  int16_t budget = 0, rankTotal = 0;
  uint8_t sMode = 0, uMode = 0, periodOldPI = 0;
  uint16_t periodOutScr = 0;
  uint32_t maxMarker = 0, lastMarker = 0;
  in.I16(budget);
  in.I16(rankTotal);
  in.Skip(1);
  in.U8(sMode);
  in.U8(uMode);
  in.U8(periodOldPI);
  in.U16(periodOutScr);
  in.U32(maxMarker);
  in.U32(lastMarker);
  if (!in.Ok()) return false;
  // Slots start empty in a loaded player, so LoadSlots fills exactly the stored ones.
  if (!LoadSlots(in)) return false;
  Budget = budget;
  PlayerState().LastBudget = budget;
  RankTotal = rankTotal;
  SMode = sMode;
  UMode = uMode;
  PeriodOldPI = periodOldPI;
  PeriodOutScr = periodOutScr;
  MaxMarkerId = maxMarker;
  LastMarkerId = std::max(lastMarker, maxMarker);
  return true;
}

// ---- TPlayers ----------------------------------------------------------------

TPlayers::TPlayers(TModelUpcalls* upcalls)
    : m_Players(Server().ServerParams.MaxPlayers ? Server().ServerParams.MaxPlayers + 1u : 0u), m_pUpcalls(upcalls) {
  // The extra place lets a number index directly: 8 players give places 0 to 8, with 0 kept empty.
  PlayerState().Players = this;
}

TPlayers::~TPlayers() {
  m_Players.clear();
  if (PlayerState().Players == this) PlayerState().Players = nullptr;
}

bool TPlayers::SetPlayer(std::unique_ptr<TPlayer> player) {
  if (!player || player->Number == 0 || player->Number >= m_Players.size()) return false;
  // std::move is only a cast, so Number is still readable for the index. The new player is stored
  // before the one it replaces is destroyed.
  m_Players[player->Number] = std::move(player);
  return true;
}

uint8_t TPlayers::Count() const {
  uint8_t count = 0;
  for (const auto& player : m_Players) count += player != nullptr;
  return count;
}

void TPlayers::Save(TByteWriter& out) const {
  out.U8(Count()).U8(PlayerState().SelfPlayer ? PlayerState().SelfPlayer->Number : 0);
  for (size_t n = 1; n < m_Players.size(); ++n) {
    if (!m_Players[n]) continue;
    out.U8(static_cast<uint8_t>(n));
    m_Players[n]->Save(out);
  }
}

bool TPlayers::Load(TByteReader& in, uint16_t fileVersion) {
  uint8_t count = 0, self = 0;
  in.U8(count);
  if (!in.U8(self)) return false;
  // The own number must name a player slot, or another player would be taken
  // for the own one.
  if (self == 0 || self >= m_Players.size()) {
    LogMessage("The players part names no own player (%d)", self);
    return false;
  }
  TSelfPlayer* const oldSelf = PlayerState().SelfPlayer;
  std::vector<std::unique_ptr<TPlayer>> players(m_Players.size());
  TSelfPlayer* loadedSelf = nullptr;
  // The new players must go first: destroying a new own player sets SelfPlayer to null, and only
  // after that can the old pointer be restored.
  auto fail = [&] {
    players.clear();
    PlayerState().SelfPlayer = oldSelf;
    return false;
  };
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t n = 0;
    if (!in.U8(n)) return fail();
    if (n == 0 || n >= players.size() || players[n]) {
      LogMessage("The players part holds a bad player number (%d)", n);
      return fail();
    }
    if (n == self) {
      auto own = std::make_unique<TSelfPlayer>();
      loadedSelf = own.get();
      players[n] = std::move(own);
    } else {
      players[n] = std::make_unique<TPlayer>();
    }
    if (!players[n]->Load(in, fileVersion)) return fail();
    // The number in front of the record wins over the one stored inside it, so Number matches the
    // player's place.
    players[n]->Number = n;
  }
  if (loadedSelf == nullptr) {
    LogMessage("The players part names no own player (%d)", self);
    return fail();
  }
  m_Players = std::move(players);  // the old own player clears SelfPlayer only if it is still itself
  PlayerState().SelfPlayer = loadedSelf;
  PlayerState().SelfNumber = self;
  // The notices come last, when the vector, SelfPlayer and SelfNumber already agree on the new
  // players.
  NotifyMainForm(nkPlayers, pnList, 0);
  NotifyMainForm(nkPlayers, pnScores, 0);
  NotifyMainForm(nkTechnology, tnSelfAdded, self);
  NotifyMainForm(nkDesigns, dnOwn, self);
  return true;
}

void TPlayers::SaveRepair(TByteWriter& out) const {
  out.U8(Count());
  for (size_t n = 1; n < m_Players.size(); ++n) {
    const TPlayer* p = m_Players[n].get();
    if (p == nullptr) continue;
    out.U8(static_cast<uint8_t>(n)).U32(p->Colour).U32(p->Time).U8(p->HistoryIndex);
    for (const TScoreEntry& e : p->History) e.Write(out);
    out.U8(p->Flags & plShowScore ? 1 : 0).U8(p->Flags & plRaceFilter ? 1 : 0);
  }
  out.U8(PlayerState().SelfPlayer && (PlayerState().SelfPlayer->Flags & plSelfRaceFilter) ? 1 : 0);
  if (PlayerState().SelfPlayer != nullptr) {
    PlayerState().SelfPlayer->SaveSlots(out);
  } else {
    // Sixteen zero flags read back as eight empty template slots and eight empty task slots.
    out.Zeros(2 * TemplateSlotCount);
  }
}

// With apply, players change one by one as they are read, so a later failure leaves the earlier
// ones merged. A run without apply over the same bytes tells beforehand whether they all read.
bool TPlayers::LoadRepair(TByteReader& in, bool apply) {
  uint8_t count = 0;
  if (!in.U8(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t n = 0, historyIndex = 0, showScore = 0, raceFilter = 0;
    uint32_t colour = 0, time = 0;
    TScoreEntry saved[ScoreHistoryLength];
    in.U8(n);
    in.U32(colour);
    in.U32(time);
    in.U8(historyIndex);
    for (TScoreEntry& e : saved) e.Read(in);
    in.U8(showScore);
    if (!in.U8(raceFilter)) return false;
    // The entry has been read in full by now, so skipping an absent player leaves the reader at
    // the next entry.
    TPlayer* p = Player(n);
    if (!apply || n == 0 || p == nullptr) continue;  // no longer in the game

    p->Colour = colour;
    p->Time = time;
    p->Flags = static_cast<uint8_t>((p->Flags & ~(plShowScore | plRaceFilter)) | (showScore ? plShowScore : 0) |
                                    (raceFilter ? plRaceFilter : 0));
    // The report the server sent since the repair began.
    const TScoreEntry current = p->Latest();
    std::copy(std::begin(saved), std::end(saved), std::begin(p->History));
    for (TScoreEntry& e : p->History)
      if (e.Time != 0 && e.Time > current.Time) e.Time = 0;
    uint8_t index = 0;
    for (uint32_t k = 0; k < ScoreHistoryLength && p->History[k].Time != 0; ++k) index = static_cast<uint8_t>(k);
    p->HistoryIndex = index;
    const TScoreEntry& savedLatest = saved[historyIndex < ScoreHistoryLength ? historyIndex : 0];
    // AddScoreHistory applies the year rule: a current report from the same year as the entry at
    // HistoryIndex replaces it, and one from another year takes a new place.
    if (savedLatest.Time < current.Time) p->AddScoreHistory(current);
  }
  uint8_t selfFilter = 0;
  if (!in.U8(selfFilter)) return false;
  if (PlayerState().SelfPlayer != nullptr) {
    if (!apply) return PlayerState().SelfPlayer->LoadSlots(in, false);
    if (selfFilter) PlayerState().SelfPlayer->Flags |= plSelfRaceFilter;
    else PlayerState().SelfPlayer->Flags &= static_cast<uint8_t>(~plSelfRaceFilter);
    return PlayerState().SelfPlayer->LoadSlots(in);
  }
  // This player publishes itself as SelfPlayer, and its destructor sets the pointer back to null,
  // which is what it was on entering this branch.
  TSelfPlayer scratch;  // read past the slots without an own player
  const bool ok = scratch.LoadSlots(in);
  return ok;
}

bool TPlayers::AddSelfPlayer(const RaceRecord& race) {
  // Checked before the player is made, because its constructor already publishes it. If SetPlayer
  // then refused it, its destruction would leave SelfPlayer null.
  if (PlayerState().SelfNumber == 0 || PlayerState().SelfNumber >= m_Players.size()) {
    LogMessage("The own player's number %d is out of range", PlayerState().SelfNumber);
    return false;
  }
  return SetPlayer(std::make_unique<TSelfPlayer>(PlayerState().SelfNumber, race));
}

void TPlayers::DropPlayer(uint8_t number) {
  if (number == PlayerState().SelfNumber && number != 0) {
    if (m_pUpcalls != nullptr) m_pUpcalls->RequestMainClose();
    return;
  }
  // The world drops the objects while the player's record still exists, and the object tables are
  // refreshed after both steps.
  if (PlayersWorld() != nullptr) PlayersWorld()->DropPlayerObjects(number);
  if (number < m_Players.size() && m_Players[number]) m_Players[number].reset();
  if (m_pUpcalls != nullptr) m_pUpcalls->RefreshObjectTables();
}

void TPlayers::ClearOnlineStatus() {
  for (auto& p : m_Players)
    if (p) p->Flags &= static_cast<uint8_t>(~plOnline);
  if (Count() > 0) NotifyMainForm(nkPlayers, pnRelation, 0);
}

// The own player is judged by plSelfRaceFilter and the others by plRaceFilter; with no players the
// answer is true.
bool TPlayers::AllRacesShown() const {
  for (const auto& p : m_Players) {
    if (!p) continue;
    const uint8_t bit = p.get() == PlayerState().SelfPlayer ? plSelfRaceFilter : plRaceFilter;
    if (!(p->Flags & bit)) return false;
  }
  return true;
}

bool TPlayers::FillNameList(std::vector<TPlayerName>& list) const {
  list.clear();
  bool allied = false;
  for (size_t n = 1; n < m_Players.size(); ++n) {
    if (!m_Players[n]) continue;
    list.push_back({PlayerDisplayName(static_cast<uint32_t>(n), false), static_cast<uint8_t>(n)});
    allied = allied || m_Players[n]->Relation == prAllied;
  }
  return allied;
}

TString TPlayers::PlayerDisplayName(uint32_t number, bool withNumber) const {
  char buffer[96];
  const TPlayer* p = Player(number);
  if (p == nullptr || number == 0) {
    std::snprintf(buffer, sizeof buffer, "??? #%u", number);
    return TString(buffer);
  }
  const char* star = p == PlayerState().SelfPlayer ? "*" : "";
  if (withNumber) std::snprintf(buffer, sizeof buffer, "%s%s #%u (%s)", star, p->RaceName, number, p->Language);
  else std::snprintf(buffer, sizeof buffer, "%s%s (%s)", star, p->RaceName, p->Language);
  return TString(buffer);
}

}  // namespace Game
