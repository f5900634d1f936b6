/*
 * Defines the dialog's constructor and its global pointer, initially null.
 */
#include "client/ui/main/tools/stpfmarker.h"

namespace Game {

TDlgFMarker* DlgFMarker = nullptr;

TDlgFMarker::TDlgFMarker(QWidget* owner) : QDialog(owner) { setObjectName("DlgFMarker"); }

}  // namespace Game
