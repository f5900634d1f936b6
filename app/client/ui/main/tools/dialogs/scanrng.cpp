/*
 * Runs the dialog that edits the scan range overlay. RunScannerDialog copies the settings into the
 * controls, waits for the result, and writes them back only for result 1, which the OK button
 * gives after bnOKClick has normalised the text. The range button is held down while the dialog is
 * open and afterwards shows whether the overlay is on.
 */
#include "client/ui/main/tools/dialogs/scanrng.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <cstdio>

#include "client/foundation/config/interfsettings.h"
#include "client/session/universe.h"
#include "client/ui/main/map/backbuffer.h"
#include "platform/ui/controltexts.h"

namespace Game {

int LeadingNumber(const QString& text, int fallback) {
  int value = 0;
  // "%d" skips leading blanks and stops at the first character that is not a digit, so "45%" gives
  // 45 and "abc" gives the fallback.
  if (std::sscanf(text.toLatin1().constData(), "%d", &value) != 1) return fallback;
  return value;
}

QString NormalisedScanRange(const QString& text) {
  // Text without a number counts as 0 and so ends at the lower limit: "abc" becomes "2%", and
  // "150" becomes "100%".
  int n = LeadingNumber(text, 0);
  if (n < 2) n = 2;
  if (n > 100) n = 100;
  return QString::number(n) + "%";
}

TDlgScanner::TDlgScanner(QWidget* owner) : TToolDlg(owner, "DlgScanner", 203) {
  setProperty("HelpContext", 538);
  setWindowTitle(Platform::ControlText("DlgScanner", "_caption"));
  chIsShow = new QCheckBox(Platform::ControlText("DlgScanner", "chIsShow"), this);
  chIsShow->setObjectName("chIsShow");
  chIsShow->setGeometry(8, 4, 160, 18);
  chFilled = new QCheckBox(Platform::ControlText("DlgScanner", "chFilled"), this);
  chFilled->setObjectName("chFilled");
  chFilled->setGeometry(8, 24, 160, 18);
  cbScannerRange = new QComboBox(this);
  cbScannerRange->setObjectName("cbScannerRange");
  cbScannerRange->setEditable(true);
  cbScannerRange->setMaxVisibleItems(10);
  for (int i = 1; i <= 10; ++i) cbScannerRange->addItem(QString::number(i * 10) + "%");
  cbScannerRange->setGeometry(8, 46, 120, 22);
  bnOK = new QToolButton(this);
  bnOK->setObjectName("bnOK");
  bnOK->setGeometry(203 - 22 - 8, 5, 22, 22);
  bnOK->setText("OK");
  // The text is normalised before done(1), because RunScannerDialog reads the box after the loop
  // ends.
  connect(bnOK, &QToolButton::clicked, this, [this] {
    bnOKClick();
    done(1);
  });
  SetDefaultButton(bnOK);
  connect(cbScannerRange->lineEdit(), &QLineEdit::returnPressed, bnOK, &QToolButton::click);
  setFixedHeight(74);
}

void TDlgScanner::FormShow(QWidget* button) {
  // An earlier opening may have left OK at the dialog's foot, and without a button
  // ShowToolDlgAtButton does not move it.
  bnOK->move(bnOK->x(), 5);
  ShowToolDlgAtButton(height(), button, 0, bnOK);
  cbScannerRange->setFocus();
}

void TDlgScanner::bnOKClick() { cbScannerRange->setEditText(NormalisedScanRange(cbScannerRange->currentText())); }

void RunScannerDialog(TDlgScanner* scanner, QAbstractButton* button, int (*exec)(TDlgScanner&)) {
  if (MapState().BackBuffer == nullptr || scanner == nullptr) return;
  TDlgScanner& dialog = *scanner;
  dialog.chIsShow->setChecked((DrawFlags & dfScanRanges) != 0);
  dialog.chFilled->setChecked((DrawFlags & dfFilledRanges) != 0);
  dialog.cbScannerRange->setEditText(QString::number(ScanRange) + "%");
  if (button != nullptr) button->setChecked(true);
  dialog.FormShow(button);
  const int result = exec != nullptr ? exec(dialog) : dialog.exec();
  bool down = true;
  // Cancelling takes the overlay bit as it was, so the SetDrawFlag below changes nothing; the
  // range and the filled box are ignored.
  if (result != 1) {
    down = (DrawFlags & dfScanRanges) != 0;
  } else {
    // Switching the overlay off keeps the old ScanRange, even if the box was edited.
    if (!dialog.chIsShow->isChecked()) down = false;
    else ScanRange = LeadingNumber(dialog.cbScannerRange->currentText(), ScanRange);
    SetDrawFlag(dfFilledRanges, dialog.chFilled->isChecked());
  }
  if (button != nullptr) button->setChecked(down);
  SetDrawFlag(dfScanRanges, down);
  KeepPlayerEdit(TPlayerEdit::View);
}

}  // namespace Game
