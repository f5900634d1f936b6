/*
 * Defines a bare top-level window and its shared pointer, null at first.
 */
#include "client/ui/dialogs/race.h"

namespace Game {

TFRaceWizard* FRaceWizard = nullptr;

TFRaceWizard::TFRaceWizard(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FRaceWizard"); }

}  // namespace Game
