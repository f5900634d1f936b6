// What the players model asks of the windows: the main window closes when
// the server drops the own player, the map refresh button comes back when the
// server has answered a refresh, the race wizard shows the race the server
// sent, and the object tables rebuild after a player left. Installed by the
// program start for the whole run, removed at its end.
#pragma once

namespace Game {

void InstallPlayerWindowHooks();
void RemovePlayerWindowHooks();

}  // namespace Game
