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

namespace Game {

// The class byte of the own player's commands, then their codes.
enum : uint8_t {
  ccOwnPlayer = 1,
};
enum : uint8_t {
  ccPlayerEmblem = 3,
  ccPlayerRaceName = 4,
  ccPlayerPassword = 5,
  ccPlayerRelation = 7,   // [1][7][u8 player][u8 relation] (the relations table)
  ccPlayerDenyFlags = 8,  // [1][8][u8 player][u8 deny flags] (the relations table)
  ccMapRegion = 11,       // [1][11][u8 player][i32 left, top, right, bottom] (the relations table)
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
