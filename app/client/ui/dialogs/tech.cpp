/*
 * Defines a plain top-level window and its shared pointer, null at first.
 */
#include "client/ui/dialogs/tech.h"

namespace Game {

TFTechnology* FTechnology = nullptr;

TFTechnology::TFTechnology(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FTechnology"); }

}  // namespace Game
