/*
 * Holds the scanner dialog's global pointer and names the dialog on creation.
 */
#include "client/ui/main/tools/scanrng.h"

namespace Game {

TDlgScanner* DlgScanner = nullptr;

TDlgScanner::TDlgScanner(QWidget* owner) : QDialog(owner) { setObjectName("DlgScanner"); }

}  // namespace Game
