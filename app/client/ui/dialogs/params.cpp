/*
 * Defines the FParams pointer, null at start, and its dialog's constructor.
 */
#include "client/ui/dialogs/params.h"

namespace Game {

TFParams* FParams = nullptr;

TFParams::TFParams(QWidget* owner) : QDialog(owner) { setObjectName("FParams"); }

}  // namespace Game
