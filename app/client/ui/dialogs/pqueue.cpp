/*
 * Defines the named window and its global pointer, null until assigned.
 */
#include "client/ui/dialogs/pqueue.h"

namespace Game {

TFProductQueue* FProductQueue = nullptr;

TFProductQueue::TFProductQueue(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FProductQueue"); }

}  // namespace Game
