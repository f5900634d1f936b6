/*
 * Defines a blank top-level window and its shared pointer, null at first.
 */
#include "client/ui/dialogs/vcdesig.h"

namespace Game {

TFCmdDesign* FCmdDesign = nullptr;

TFCmdDesign::TFCmdDesign(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FCmdDesign"); }

}  // namespace Game
