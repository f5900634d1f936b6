/*
 * A bare dialog that carries just its object name, plus its global pointer, initially null.
 */
#include "client/ui/main/ofind.h"

namespace Game {

TFFind* FFind = nullptr;

TFFind::TFFind(QWidget* owner) : QDialog(owner) { setObjectName("FFind"); }

}  // namespace Game
