// The layouts of the planet, fleet, other-objects, score and relations
// tables in the interface settings file, in that order.
#pragma once

namespace Platform {
class TIniFile;
}

namespace Game {

void SaveTableSettings(Platform::TIniFile& ini);
void LoadTableSettings(Platform::TIniFile& ini);

}  // namespace Game
