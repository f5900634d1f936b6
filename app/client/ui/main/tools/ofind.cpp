/*
 * Creates the find dialog with no controls, only an object name.
 */
#include "client/ui/main/tools/ofind.h"

namespace Game {

TFFind* FFind = nullptr;

TFFind::TFFind(QWidget* owner) : QDialog(owner) { setObjectName("FFind"); }

}  // namespace Game
