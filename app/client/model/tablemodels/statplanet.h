// The planet table's model: view 0 the own planets, 1 other players'
// planets, 2 planets without owner that have been seen; 21 columns (see
// TPlanet::FillViewRow for what each holds), section "TStatPlanet".
#pragma once
#include <cstdint>

#include "client/model/tablemodels/stattable.h"

namespace Game {

// Whether a model asks the world (or the player list) for its rows when it
// is built; tests and benchmarks fill models of their own.
enum class TTableFill : uint8_t { FromGame, Nothing };

class TStatPlanet : public TStatTable {
 public:
  static constexpr uint32_t ColumnCount = 21;
  static constexpr uint32_t ViewCount = 3;
  // Filled from the world with the view's visible-only flag, then sorted.
  explicit TStatPlanet(uint8_t view, TTableFill fill = TTableFill::FromGame);
  // The layout shared by every planet table and the settings file.
  static TTableLayout& ClassLayout();
};

int ComparePlanetRows(uint8_t view, const void* a, const void* b);

}  // namespace Game
