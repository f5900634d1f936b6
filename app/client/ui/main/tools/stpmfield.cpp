/*
 * Defines a dialog's global pointer, null until set, and its constructor.
 */
#include "client/ui/main/tools/stpmfield.h"

namespace Game {

TDlgMField* DlgMField = nullptr;

TDlgMField::TDlgMField(QWidget* owner) : QDialog(owner) { setObjectName("DlgMField"); }

}  // namespace Game
