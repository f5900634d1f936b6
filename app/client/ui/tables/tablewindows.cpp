#include "client/ui/tables/tablewindows.h"

#include "client/model/world/base/object.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/tables/flttbl.h"
#include "client/ui/tables/othtbl.h"
#include "client/ui/tables/plntbl.h"
#include "client/ui/tables/plrrel.h"
#include "client/ui/tables/score.h"

namespace Game {

namespace {

void ShowBeside(QWidget* window) {
  if (window == nullptr) return;
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

void ShowPlanetTable() { ShowBeside(FPlanetTable); }
void ShowFleetTable() { ShowBeside(FFleetTable); }
void ShowOtherTable() { ShowBeside(FOtherTable); }

void ShowScoreWindow() {
  if (FScore != nullptr) ShowModalWindow(FScore);
}

void ShowPlayerRelations() {
  if (FPlayerRel != nullptr) ShowModalWindow(FPlayerRel);
}

void RemoveFleetTableRows(TListObject* object) {
  if (FFleetTable != nullptr) FFleetTable->RemoveObjectRows(object);
}

void RemoveOtherTableRows(TListObject* object) {
  if (FOtherTable != nullptr) FOtherTable->RemoveObjectRows(object);
}

void CloseTableModels() {
  if (FPlanetTable != nullptr) FPlanetTable->DropTable();
  if (FFleetTable != nullptr) FFleetTable->DropTable();
  if (FOtherTable != nullptr) FOtherTable->DropTable();
  if (FScore != nullptr) FScore->DropTable();
  if (FPlayerRel != nullptr) FPlayerRel->DropTable();
}

}  // namespace Game
