/*
 * Defines an empty top-level window and its shared pointer, null at first.
 */
#include "client/ui/dialogs/resch.h"

namespace Game {

TFResearch* FResearch = nullptr;

TFResearch::TFResearch(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FResearch"); }

}  // namespace Game
