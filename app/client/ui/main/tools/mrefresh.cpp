/*
 * Creates the refresh dialog bare, with only its object name set.
 */
#include "client/ui/main/tools/mrefresh.h"

namespace Game {

TFMRefresh* FMRefresh = nullptr;

TFMRefresh::TFMRefresh(QWidget* owner) : QDialog(owner) { setObjectName("FMRefresh"); }

}  // namespace Game
