/*
 * Copies figures from the players model into rows of text-and-value cells, one function for each
 * table. Both functions walk the player numbers from 1 to MaxNumber, skip numbers without a player
 * and append to rows without clearing it, so a caller wanting a fresh table passes an empty
 * vector. The own player in PlayerState sets the report time that score rows must match, and is
 * left out of the relations rows.
 */
#include "client/model/players/players/playertables.h"

#include <cmath>
#include <cstdio>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"

namespace Game {

namespace {

constexpr double Unranked = 2147483647.0;

// The player's latest entry, or the one before when the latest is empty. An
// empty history (current entry 0) has no entry before the first.
const TScoreEntry& ShownEntry(const TPlayer& p) {
  if (p.Latest().Time == 0 && p.HistoryIndex > 0 && p.HistoryIndex < ScoreHistoryLength)
    return p.History[p.HistoryIndex - 1];
  return p.Latest();
}

bool HistoryEmpty(const TPlayer& p) { return p.HistoryIndex == 0; }

TPlayerTableCell Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return {TString(text), value};
}

TPlayerTableCell YesNo(bool value) { return {lblYesNoF[value ? 1 : 0], value ? 1.0 : 0.0}; }

}  // namespace

void FillScoreTable(const TPlayers& players, std::vector<TPlayerTableRow>& rows) {
  if (PlayerState().SelfPlayer == nullptr) return;
  const uint32_t t = ShownEntry(*PlayerState().SelfPlayer).Time;
  // Time 0 with a history behind it means there is no report to compare with. With an empty
  // history the function goes on with t = 0, which matches the players whose shown entry has no
  // time either.
  if (t == 0 && !HistoryEmpty(*PlayerState().SelfPlayer)) return;
  const uint32_t year = Server().ServerParams.UnitsPerYear;
  for (uint32_t n = 1; n <= players.MaxNumber(); ++n) {
    const TPlayer* p = players.Player(n);
    if (p == nullptr || ShownEntry(*p).Time != t) continue;
    const TScoreEntry& e = ShownEntry(*p);
    TPlayerTableRow row(13);
    char text[64];
    std::snprintf(text, sizeof text, p == PlayerState().SelfPlayer ? "*#%u %s" : "#%u %s", n, p->RaceName);
    row[0].Text = text;
    for (uint32_t k = 0; k < ScoreValueCount; ++k) {
      double value = e.Values[k];
      // Projects the part-year figure to a full year, at least 1. With 10 units a year, a value of
      // 6 at time 23 has r = 3 and becomes 20; at time 20 the remainder 0 counts as a full year,
      // so the value stays 6.
      if (k == 7 && year != 0) {
        const uint32_t r = e.Time % year == 0 ? year : e.Time % year;
        const double whole = value * year / r;
        value = whole > 1.0 ? whole : 1.0;
      }
      // Rounding halves up here makes the text and the sort value agree: 2.5 gives 3 in both.
      row[k + 1] = Number(std::floor(value + 0.5));
    }
    std::snprintf(text, sizeof text, "%d/%d", e.Rank, PlayerState().SelfPlayer->RankTotal);
    row[12] = {TString(text), static_cast<double>(e.Rank)};
    rows.push_back(std::move(row));
  }
}

void FillRelationsTable(const TPlayers& players, std::vector<TPlayerTableRow>& rows) {
  for (uint32_t n = 1; n <= players.MaxNumber(); ++n) {
    const TPlayer* p = players.Player(n);
    if (p == nullptr || p == PlayerState().SelfPlayer) continue;
    TPlayerTableRow row(12);
    row[0].Value = p->Colour;
    TString name((p->Flags & plOnline) ? "+" : "\xA0");
    name += players.PlayerDisplayName(n, false);
    row[1].Text = name;
    const bool known = p->Relation >= 0 && p->Relation < lblPlayerRelationCount;
    row[2] = {known ? lblPlayerRelationF[p->Relation] : TString(), static_cast<double>(p->Relation)};
    // Needs a report older than the model clock, or the unsigned subtraction would wrap; otherwise
    // the cell keeps empty text and value 0.
    if (p->Time != 0 && p->Time < Server().ServerParams.ModelTime) {
      const uint32_t span = Server().ServerParams.ModelTime - p->Time;
      TString text(FormatGameSpan(span));
      row[3] = {text.ToLower(), static_cast<double>(span)};
    }
    row[4] = Number(n);
    const uint8_t rank = p->Latest().Rank;
    row[5] = rank ? Number(rank) : TPlayerTableCell{TString(), Unranked};
    row[6] = YesNo(p->Flags & plShowScore);
    for (int bit = 0; bit < 5; ++bit) row[7 + bit] = YesNo((p->DiplomacyFlags >> bit) & 1);
    rows.push_back(std::move(row));
  }
}

}  // namespace Game
