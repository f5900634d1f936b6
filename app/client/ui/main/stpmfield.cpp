/*
 * Names an otherwise plain dialog and defines its global pointer, null at start.
 */
#include "client/ui/main/stpmfield.h"

namespace Game {

TDlgMField* DlgMField = nullptr;

TDlgMField::TDlgMField(QWidget* owner) : QDialog(owner) { setObjectName("DlgMField"); }

}  // namespace Game
