/*
 * Saves and loads the settings of five table layouts through one shared list, so both directions
 * cover the same tables in the same order.
 */
#include "client/ui/tablemodels/tablesettings.h"

#include "client/ui/tablemodels/statfleet.h"
#include "client/ui/tablemodels/statother.h"
#include "client/ui/tablemodels/statplanet.h"
#include "client/ui/tablemodels/statplayer.h"

namespace Game {

namespace {
TTableLayout* const* Layouts() {
  // The loops below count to 5, so a layout added here needs both bounds raised with it.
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
