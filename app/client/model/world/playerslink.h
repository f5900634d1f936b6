// Joins the players model and the world: the world reads the players through
// its players seam, and the players model reaches the object database through
// its world hooks (dropping a player's objects or a design's ships, moving
// objects to a design, refreshing the who-is-here flags, naming an object by
// its key, the terraforming potential). The game session installs it when it
// creates a model and removes it when it closes the model.
#pragma once

namespace Game {

void InstallPlayersLink();
void RemovePlayersLink();

}  // namespace Game
