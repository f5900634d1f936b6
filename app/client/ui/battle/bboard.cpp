#include "client/ui/battle/bboard.h"

namespace Game {

TFBattle* FBattle = nullptr;

TFBattle::TFBattle(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FBattle"); }

}  // namespace Game
