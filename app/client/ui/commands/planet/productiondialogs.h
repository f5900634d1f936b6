// The production windows the planet page and the table windows open, built
// above them: the production queue editor (modal, on the main window's
// selected own planet) and the design and technology previews. The program
// start installs them; null: the click does nothing.
#pragma once
#include <cstdint>

namespace Game {

struct TProductionDialogs {
  void (*ProductQueue)() = nullptr;
  // A design of a player's list near the screen point.
  void (*DesignPreview)(uint8_t player, uint8_t design, int32_t x, int32_t y) = nullptr;
  // (player, category, index, screen x, screen y, flag)
  void (*TechPreviewAt)(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y, uint8_t flag) = nullptr;
};
extern TProductionDialogs ProductionDialogs;

// Opens the queue editor with the main window's modal flag raised, as every
// caller must.
void OpenProductQueue();

}  // namespace Game
