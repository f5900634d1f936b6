// The scanner range tool: switches the scan range overlay of the star map on
// or off, chooses filled circles, and sets how large the circles are drawn as
// a percentage (2 to 100) of each object's range. The tool bar fills it from
// the settings before it opens and reads it after OK (RunScannerDialog).
// Created hidden at start and kept until the program ends.
#pragma once
#include <QString>

#include "client/ui/main/tools/dialogs/tooldlg.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QToolButton;

namespace Game {

class TDlgScanner : public TToolDlg {
  Q_OBJECT

 public:
  explicit TDlgScanner(QWidget* owner = nullptr);

  // Places the dialog beside the range button (null: only its size).
  void FormShow(QWidget* button);
  // Normalises the percentage in the box to 2 .. 100.
  void bnOKClick();

  QComboBox* cbScannerRange = nullptr;
  QCheckBox* chIsShow = nullptr;
  QToolButton* bnOK = nullptr;
  QCheckBox* chFilled = nullptr;
};

// The number at the start of a text ("%d"), or fallback when there is none.
int LeadingNumber(const QString& text, int fallback);
// The box's text after OK: the leading number clamped to 2 .. 100, and "%".
QString NormalisedScanRange(const QString& text);

// The range button's handler: fills the dialog from ScanRange and the two
// overlay bits, shows it, and applies the answer (exec: see RunFilterDialog).
// Without a dialog (none made yet) the click does nothing.
void RunScannerDialog(TDlgScanner* dialog, QAbstractButton* button, int (*exec)(TDlgScanner&) = nullptr);

}  // namespace Game
