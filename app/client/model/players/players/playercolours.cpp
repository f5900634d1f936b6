/*
 * Maps a player number to one of eight fixed colours, packed with red in the low byte.
 */
#include "client/model/players/players/playercolours.h"

namespace Game {

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

}  // namespace

uint32_t DefaultPlayerColour(uint8_t number) {
  static constexpr uint32_t kColours[8] = {Rgb(255, 128, 64), Rgb(64, 160, 255), Rgb(255, 255, 96), Rgb(96, 255, 96),
                                           Rgb(255, 96, 255), Rgb(96, 255, 255), Rgb(255, 96, 96),  Rgb(192, 192, 255)};
  // Numbers wrap round: 8 gives entry 0, 9 gives entry 1.
  return kColours[number % 8];
}

}  // namespace Game
