// The production windows the planet page and the table windows open, built
// above them: the production queue editor (modal, on the main window's
// selected own planet) and the design and technology previews. The game
// context implements them (orvane/gamecontext.cpp) and installs itself while
// the program runs; with none installed the click does nothing.
#pragma once
#include <cstdint>

namespace Game {

class TProductionDialogs {
 public:
  virtual ~TProductionDialogs() = default;
  virtual void ProductQueue() = 0;
  // A design of a player's list near the screen point.
  virtual void DesignPreview(uint8_t player, uint8_t design, int32_t x, int32_t y) = 0;
  virtual void TechPreviewAt(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y, uint8_t flag) = 0;
};

// The dialogs in force; null while none is installed.
TProductionDialogs* ProductionDialogs();
void SetProductionDialogs(TProductionDialogs* dialogs);

// Opens the queue editor with the main window's modal flag raised, as every
// caller must.
void OpenProductQueue();

}  // namespace Game
