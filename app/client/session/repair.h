// The repair of a game's local data by the server. The client logs in asking
// for it; the server answers with BegRepair, sends the whole visible game again
// as ordinary messages and ends with EndRepair. What only the client knows is
// kept across it in "REPAIR.DAT" in the game folder, which is also written when
// a session ends with unsaved changes.
//
// "REPAIR.DAT", little-endian, in this order:
//   1 u16 version word (DatabaseVersion)
//   2 u8  player number of the self player
//   3 key of the selected own object (8 bytes), or u32 0xFFFFFFFF, u32 0 when none
//   4 the six view bookmarks (120 bytes, as in the database)
//   5 players' repair part          6 objects' repair part (objects.h)
//   7 the self player's design marks (playerdesigns.h)
//   8 u32 third period total of the research settings
//   9 u32 fourth period total of the research settings
// It is merged back only when its version word is the client's in all four
// parts, its player is the self player and every part of it reads: a file
// that cannot be read to its end changes nothing.
#pragma once

namespace Game {

inline constexpr char kRepairFile[] = "REPAIR.DAT";

}  // namespace Game
