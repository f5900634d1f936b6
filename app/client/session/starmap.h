// The star-map file of a game: the galaxy's layout and technology catalogue,
// sent by the server once as one NewStarMap message and stored beside the game
// folders as RootPath + "/DATA/%X.XY" (the game's Generation). A new game state
// is built from it whenever there is no usable local database.
//
// File layout, little-endian:
//   1 magic "OVNA" (4 bytes)
//   2 u16 version word, packed like DatabaseVersion
//   3 server parameters; the first field is the Generation (u32); the last
//     three u16 fields only when the version's part D is 16 or more (161 or 155)
//   4 technology catalogue
//   5 the sector grid with the galaxy's planets (objects.h)
// A file is accepted only when its version's parts A and B are the client's.
//
// NewStarMap message (type 2), after its check byte 'U':
//   0 u32 length L of the file   4 L bytes: the file
// The whole message lies in one received block.
#pragma once
#include <cstdint>

namespace Game {

// The file is copied in pieces of this size.
constexpr uint32_t kStarMapCopyPiece = 1024;
// A new map is written as "<name>.NEW" and built from there before it takes
// the old one's place; a map that does not build is kept as "<name>.BAD".
inline constexpr char kStarMapNewSuffix[] = ".NEW";
inline constexpr char kStarMapRejectedSuffix[] = ".BAD";

}  // namespace Game
