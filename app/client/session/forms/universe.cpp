#include "client/session/forms/universe.h"

namespace Game {

TFServers* FServers = nullptr;

TFServers::TFServers(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FServers"); }

}  // namespace Game
