// The colour a player is drawn in until the own player chooses one in the
// relations window: each player number its own, on the map, in the score
// chart and in the relations table alike. Colours are 0x00BBGGRR.
#pragma once
#include <cstdint>

namespace Game {

// The colour of a player the own player has not coloured; never black (the
// map's background) nor white (the own player's).
uint32_t DefaultPlayerColour(uint8_t number);

// The one colour every other player was once given, which a stored player
// still carries when nobody chose it: it reads as not chosen.
inline constexpr uint32_t kUnchosenPlayerColour = 255;

}  // namespace Game
