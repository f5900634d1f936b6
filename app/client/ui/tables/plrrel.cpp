#include "client/ui/tables/plrrel.h"

namespace Game {

TFPlayerRel* FPlayerRel = nullptr;

TFPlayerRel::TFPlayerRel(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FPlayerRel"); }

}  // namespace Game
