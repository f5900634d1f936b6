/*
 * Connects the session's callbacks to the main window, the race wizard and the object tables. The
 * callbacks capture nothing and look up the global window pointers when they run, so they may be
 * installed before the windows exist.
 */
#include "orvane/wiresession.h"

#include <QApplication>
#include <QMetaObject>
#include <QToolButton>

#include "client/model/players/players/playerseams.h"
#include "client/ui/dialogs/player/race.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/tables/flttbl.h"
#include "client/ui/tables/othtbl.h"
#include "client/ui/tables/plntbl.h"

namespace Game {

void InstallPlayerWindowHooks() {
  // The drop arrives inside the session's update step: the window closes once
  // that step is over, which ends the program.
  PlayersSession.RequestMainClose = [] {
    QMetaObject::invokeMethod(
        qApp,
        [] {
          // Tested when the queued call is delivered, as the window may have gone since it was
          // posted.
          if (FMain != nullptr) FMain->close();
        },
        Qt::QueuedConnection);
  };
  PlayersSession.ShowRaceRecord = [](const RaceRecord& race) {
    if (FRaceWizard != nullptr) FRaceWizard->RaceToControls(race);
  };
  PlayersSession.RefreshObjectTables = [] {
    if (FPlanetTable != nullptr) FPlanetTable->bnRefreshClick();
    if (FFleetTable != nullptr) FFleetTable->bnRefreshClick();
    if (FOtherTable != nullptr) FOtherTable->bnRefreshClick();
  };
}

void RemovePlayerWindowHooks() {
  // MapRefreshDone is not cleared here: WireMapTools ties it to the main window.
  PlayersSession.RequestMainClose = nullptr;
  PlayersSession.ShowRaceRecord = nullptr;
  PlayersSession.RefreshObjectTables = nullptr;
}

}  // namespace Game
