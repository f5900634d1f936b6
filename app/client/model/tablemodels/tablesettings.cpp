/*
 * Saves and loads the layouts of the five tables by walking one fixed list of pointers to the
 * layouts their classes share.
 */
#include "client/model/tablemodels/tablesettings.h"

#include "client/model/tablemodels/statfleet.h"
#include "client/model/tablemodels/statother.h"
#include "client/model/tablemodels/statplanet.h"
#include "client/model/tablemodels/statplayer.h"

namespace Game {

namespace {
// The list is built on the first call. Both loops below count to five, so a table added here needs
// them changed too.
TTableLayout* const* Layouts() {
  static TTableLayout* const layouts[] = {&TStatPlanet::ClassLayout(), &TStatFleet::ClassLayout(),
                                          &TStatOther::ClassLayout(), &TStatPlayer::ClassLayout(),
                                          &TPlayerRel::ClassLayout()};
  return layouts;
}
}  // namespace

void SaveTableSettings(Platform::TIniFile& ini) {
  for (int i = 0; i < 5; ++i) Layouts()[i]->SaveSettings(ini);
}

void LoadTableSettings(Platform::TIniFile& ini) {
  for (int i = 0; i < 5; ++i) Layouts()[i]->LoadSettings(ini);
}

}  // namespace Game
