// What the research window edits, without a screen: a working copy of the
// research record, the figures the window shows of it (resources still needed,
// the estimated time to completion, the year totals), the player's changes
// with their bounds, the comparison with the model that enables Send, and
// what Send and the server's research messages do to the copy.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "client/model/players/players/research.h"

namespace Game {

// The window's working copy. A research record publishes itself as the game's
// record when it is made; the copy gives that place back at once.
class TResearchCopy {
 public:
  TResearchCopy();
  TResearch& operator*() { return *m_Copy; }
  TResearch* operator->() { return m_Copy.get(); }
  const TResearch& operator*() const { return *m_Copy; }
  const TResearch* operator->() const { return m_Copy.get(); }

 private:
  std::unique_ptr<TResearch> m_Copy;
};

// The estimated time to completion of the copy's current field: Known false
// when nothing is spent on research (the window shows "?"), else the span in
// model time.
struct TResearchEstimate {
  bool Known = false;
  uint32_t Ticks = 0;
};

class TResearchEditor {
 public:
  // The copy takes the model whole (show, Exit, Escape, a new level, an
  // artefact, the full information).
  void Load(const TResearch& model);
  // A refresh of the model: the copy takes only its period totals and time and
  // the points of the field the model researches; the player's unsent
  // settings stay.
  void Refresh(const TResearch& model);

  const TResearch& Copy() const { return *m_Copy; }
  TResearch& Copy() { return *m_Copy; }

  // Resources still needed to finish the level under research of field f.
  double Needed(uint8_t field) const;
  // The estimate for the copy's current field at model time now with a year
  // of yearLength ticks; a year length of 0 gives no estimate.
  TResearchEstimate Estimate(uint32_t now, uint32_t yearLength) const;
  // "%d (%d%)" of a year's totals, the share in whole percent; the share left
  // out when the second total is 0.
  static std::string YearText(uint32_t spent, uint32_t resources);

  // The player's choices, each clamped to what the window allows; they answer
  // the value taken.
  void SetCurrentField(uint8_t field);
  void SetNextField(uint8_t next);
  uint8_t SetLevelsToGo(int32_t levels);
  uint8_t SetBudget(int32_t budget);
  // A number typed into a read-only number box of the window: decimal digits
  // after optional blanks and a sign; anything else counts as 0.
  static int32_t ParseNumber(const std::string& text);

  // Send is enabled exactly while the copy's settings differ from the model's.
  bool Changed(const TResearch& model) const { return !model.SameSettings(*m_Copy); }
  // Sends the differences (and copies them into the model); false, changing
  // nothing, when commands may not be sent now.
  bool Send(TResearch& model) const { return TResearch::SendResearchChanges(model, *m_Copy); }

 private:
  TResearchCopy m_Copy;
};

}  // namespace Game
