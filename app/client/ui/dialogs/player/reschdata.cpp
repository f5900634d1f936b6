/*
 * Works out the research figures and applies bounded changes to a private record, with no
 * knowledge of the controls. Load gives the copy its content, and SetCurrentField then decides
 * which field entry SetNextField, SetLevelsToGo and Estimate work on. The model is only read by
 * the functions here.
 */
#include "client/ui/dialogs/player/reschdata.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace Game {

TResearchCopy::TResearchCopy() {
  // Must be read before make_unique, which replaces it; without the restore below, the game would
  // go on with the window's copy as its record.
  TResearch* game = PlayerState().Research;
  m_Copy = std::make_unique<TResearch>();
  PlayerState().Research = game;
}

void TResearchEditor::Load(const TResearch& model) { m_Copy->Assign(model); }

void TResearchEditor::Refresh(const TResearch& model) {
  TResearch& copy = *m_Copy;
  copy.YearSpending = model.YearSpending;
  copy.YearResources = model.YearResources;
  copy.LastYearSpending = model.LastYearSpending;
  copy.LastYearResources = model.LastYearResources;
  copy.Time = model.Time;
  // The points belong to the model's field, which may not be the one the player has selected in
  // the copy.
  if (model.CurrentField < ResearchFieldCount)
    copy.Fields[model.CurrentField].Points = model.Fields[model.CurrentField].Points;
}

// With a level cost of 100, Level 3, OtherLevels 10, Rate 1.5 and 50 points this gives (100 + 30)
// * 1.5 - 50 = 145. More points than needed give a negative result, which Estimate turns into 0
// ticks.
double TResearchEditor::Needed(uint8_t field) const {
  if (field >= ResearchFieldCount) return 0;
  const TResearchField& f = m_Copy->Fields[field];
  const double cost = TResearch::LevelCost(f.Level);
  return std::floor(std::floor((cost + static_cast<double>(f.Level) * f.OtherLevels) * f.Rate) - f.Points);
}

TResearchEstimate TResearchEditor::Estimate(uint32_t now, uint32_t yearLength) const {
  const TResearch& r = *m_Copy;
  // Without a calendar there is no year to spread the resources over.
  if (yearLength == 0) return {};
  const double y = yearLength;
  double prevA = r.LastYearSpending, prevB = r.LastYearResources;
  if (r.LastYearResources == 0) {
    // No year has ended yet: the current one is extrapolated to a whole year.
    const uint32_t part = now % yearLength;
    // With a year of 1000 ticks and now at 2250, part is 250 and the totals are multiplied by 4.
    // The first tick of a year would divide by zero, hence the 1.0.
    const double k = part == 0 ? 1.0 : y / part;
    prevB = k * r.YearResources;
    prevA = k * r.YearSpending;
    // This minimum also keeps prevB from being zero as the divisor of p1.
    if (prevB < 35) {
      prevB = 35;
      prevA = 35 * 0.15;
    }
  }
  const double p1 = prevA * 100 / prevB;
  const double p2 = r.YearResources == 0 ? p1 : static_cast<double>(r.YearSpending) * 100 / r.YearResources;
  // This year's percentage is weighted by its ratio to last year's. With 200 of 1000 last year and
  // 30 of 100 now, p1 is 20, p2 is 30 and share is 0.45. In a year of 1000 ticks that is 0.45 per
  // tick, so 100 still needed takes 223 ticks.
  const double share = (p1 == 0 ? 1.0 : p2 / p1) * p2 * 0.01;
  const double rate = share * prevB / y;
  if (rate == 0 || !std::isfinite(rate)) return {};
  const double n = std::ceil(Needed(r.CurrentField) / rate);
  TResearchEstimate e;
  e.Known = true;
  // Bounded before the cast, because converting a double outside the range of uint32_t is
  // undefined.
  e.Ticks = n <= 0 ? 0 : n >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(n);
  return e;
}

std::string TResearchEditor::YearText(uint32_t spent, uint32_t resources) {
  char text[48];
  if (resources > 0)
    std::snprintf(text, sizeof text, "%u (%u%%)", spent,
                  static_cast<uint32_t>(static_cast<uint64_t>(spent) * 100 / resources));
  else std::snprintf(text, sizeof text, "%u", spent);
  return text;
}

void TResearchEditor::SetCurrentField(uint8_t field) {
  if (field < ResearchFieldCount) m_Copy->CurrentField = field;
}

void TResearchEditor::SetNextField(uint8_t next) {
  if (m_Copy->CurrentField < ResearchFieldCount) m_Copy->Fields[m_Copy->CurrentField].NextField = next;
}

uint8_t TResearchEditor::SetLevelsToGo(int32_t levels) {
  // Clamped before narrowing: 300 becomes 100, where a bare cast would give 44.
  const auto value = static_cast<uint8_t>(std::clamp(levels, 1, 100));
  if (m_Copy->CurrentField < ResearchFieldCount) m_Copy->Fields[m_Copy->CurrentField].LevelsToGo = value;
  return value;
}

uint8_t TResearchEditor::SetBudget(int32_t budget) {
  m_Copy->Budget = static_cast<uint8_t>(std::clamp(budget, 0, 100));
  return m_Copy->Budget;
}

int32_t TResearchEditor::ParseNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const size_t digits = i;
  int64_t n = 0;
  // The cap inside the loop keeps n from overflowing however long the text is.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    n = std::min<int64_t>(n * 10 + (text[i] - '0'), 1000000);
  // Rejects a lone sign and any trailing character, even a blank: " -12" gives -12, "12 " gives 0.
  if (i == digits || i != text.size()) return 0;
  return static_cast<int32_t>(negative ? -n : n);
}

}  // namespace Game
