// The own player's settings commands (class 1) that the settings dialog sends:
//   [1][3][u8 emblem]
//   [1][4][race name bytes][0]
//   [1][5][password bytes][0]
//   [1][15][u8 player-mode flags]
//   [1][16][u8 update-data flags][u8 PeriodOldPI][u16 PeriodOutScr]
// and the star map's refresh request:
//   [1][17][u8 kinds][i32 left][i32 top][i32 right][i32 bottom] (the view, map units)
// which the server answers with the objects asked for and then the player
// message of sub-kind 19.
// Each queues one block through the command sink. They do not ask whether
// commands may go now: the dialog that sends them applies a stricter test of
// its own first. The server answers with the player messages that change the
// own player (ChangeEmblem, ChangeRaceName, ChangePassword, ChangeSMode,
// ChangeUMode).
#pragma once
#include <cstdint>

#include "client/foundation/net/commandsink.h"

namespace Game {

// The codes of the own player's commands (class ccOwnPlayer).
enum : uint8_t {
  ccViewRegion = 1,  // [1][1][i32 left, top, right, bottom] the map's view (the session)
  ccMail = 2,        // [1][2][u8 recipient][text][0] (the mail store)
  ccPlayerEmblem = 3,
  ccPlayerRaceName = 4,
  ccPlayerPassword = 5,
  ccPlayerLanguage = 6,   // [1][6][language id][0] (the session)
  ccPlayerRelation = 7,   // [1][7][u8 player][u8 relation] (the relations table)
  ccPlayerDenyFlags = 8,  // [1][8][u8 player][u8 deny flags] (the relations table)
  ccTemplateSave = 9,     // [1][9][u8 slot][u8 only rmd][u8 n][n items] (a production template)
  ccTemplateClear = 10,   // [1][10][u8 slot]
  ccMapRegion = 11,       // [1][11][u8 player][i32 left, top, right, bottom] (the relations table)
  ccMarkerNew = 12,       // [1][12][u32 id name][i32 x][i32 y][shape] (a marker)
  ccMarkerDelete = 13,    // [1][13][object key]
  ccPlayerMode = 15,
  ccPlayerUpdateData = 16,
  ccMapRefresh = 17,
};

void SendPlayerEmblem(uint8_t emblem);
void SendPlayerRaceName(const char* name);
void SendPlayerPassword(const char* password);
void SendPlayerMode(uint8_t flags);
void SendUpdateDataSettings(uint8_t flags, uint8_t periodOldPI, uint16_t periodOutScr);
void SendMapRefresh(uint8_t kinds, int32_t left, int32_t top, int32_t right, int32_t bottom);

}  // namespace Game
