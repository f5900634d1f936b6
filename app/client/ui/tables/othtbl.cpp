#include "client/ui/tables/othtbl.h"

namespace Game {

TFOtherTable* FOtherTable = nullptr;

TFOtherTable::TFOtherTable(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FOtherTable"); }

}  // namespace Game
