// The own player's research: six science fields, each with its level, the
// points gathered towards the next one, the race's speed factor, the field to
// go on with and how many levels to finish first; one field is researched at
// a time with a share of the year's resources. The server decides progress;
// this mirrors it, applies the research messages (type 8) and sends the
// player's changed choices (class-2 commands).
//
// Field entry, 20 bytes: 0 i16 level (1 the start), 2 f32 rate, 6 u32
// other-levels term, 10 f64 points, 18 u8 next field, 19 u8 levels to go.
// Research part of the local database: the six entries (120 bytes), then u8
// current field, u8 budget, u32 year spending, u32 year resources, u32 last
// year spending, u32 last year resources, u32 time.
//
// Message type 8, after the type byte: u8 sub-kind, then
//   1 NewLevel:  u8 field, i16 level, f64 points, u8 next current field
//   2 Artefact:  8-byte source key, 8-byte key, u8 field, f64 points
//   3 Refresh:   u8 current field, f64 points, u32 year spending, u32 year resources
//   4 FullInfo:  u8 budget, u8 current field, 6 x (i16 level, f64 points,
//                u8 levels to go, u8 next field)
// Commands, class 2: [2][1][budget] [2][2][field] [2][3][field][next field]
// [2][4][field][levels to go].
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/messagecontext.h"
#include "client/model/players/tech/playersstate.h"

namespace Game {

constexpr int ResearchFieldCount = 6;
constexpr uint8_t nSvr2ClnResearch = 8;
// The sub-kinds of a research message.
enum : uint8_t { rmNewLevel = 1, rmArtefact = 2, rmRefresh = 3, rmFullInfo = 4 };
// The codes of the research's commands (class ccResearch):
//   [2][1][budget]  [2][2][field]  [2][3][field][next field]  [2][4][field][levels to go]
enum : uint8_t {
  ccResearchBudget = 1,
  ccResearchField = 2,
  ccResearchNextField = 3,
  ccResearchLevels = 4,
};

struct TResearchField {
  int16_t Level = 1;
  float Rate = 1.0f;
  uint32_t OtherLevels = 0;
  double Points = 0;
  uint8_t NextField = 0;
  uint8_t LevelsToGo = 1;
};

struct bResearch {
  uint8_t CurrentField = 0;
  uint8_t Budget = 15;
  uint32_t YearSpending = 0;
  uint32_t YearResources = 0;
  uint32_t LastYearSpending = 0;
  uint32_t LastYearResources = 0;
  uint32_t Time = 0;
};

class TResearch : public bResearch {
 public:
  // Publishes itself in Research.
  TResearch();
  ~TResearch();
  TResearch(const TResearch&) = delete;
  TResearch& operator=(const TResearch&) = delete;

  // A new own player: every field at level 1, going on with itself.
  void Init();
  void Save(TByteWriter& out) const;
  // False, unchanged, on a short read or a field index out of range.
  bool Load(TByteReader& in);
  TResearch& Assign(const TResearch& other);
  bool SameSettings(const TResearch& other) const;
  static double LevelCost(int16_t level);
  void CalcOtherLevels();
  void GetLevels(int16_t levels[ResearchFieldCount]) const;
  // One research message; false, unchanged, when it does not read or check.
  bool TM(TByteReader& in, const TMessageContext& message);
  // Sends what edited changes against model (copying each change into model);
  // false when commands may not be sent now.
  static bool SendResearchChanges(TResearch& model, const TResearch& edited);

  TResearchField Fields[ResearchFieldCount];

 private:
  bool NewLevel(TByteReader& in, const TMessageContext& message);
  bool Artefact(TByteReader& in, const TMessageContext& message);
  bool Refresh(TByteReader& in);
  bool FullInfo(TByteReader& in);
};

}  // namespace Game
