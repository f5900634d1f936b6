/*
 * Asks for a name in a modal dialog and hands it back through Name. The constructor builds the
 * controls and loads their fixed texts once, while title, field and help context are filled at
 * each show, so the caller sets FirstCaption, Name and HelpContext before showing. Only an
 * accepted dialog delivers a name.
 */
#include "client/ui/commands/fleet/orename.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/gdi/fonts.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

// Only the space character counts as blank, so a lone tab passes as a name. An empty string finds
// nothing either and is blank too.
bool IsBlankName(const std::string& name) { return name.find_first_not_of(' ') == std::string::npos; }

TFRename::TFRename(QWidget* owner) : QDialog(owner) {
  setObjectName("FRename");
  setFont(Platform::MakeFont("MS Sans Serif", -11));
  setFixedSize(300, 110);
  sName = new QLabel(this);
  sName->setObjectName("sName");
  sName->setGeometry(12, 10, 276, 16);
  eName = new QLineEdit(this);
  eName->setObjectName("eName");
  eName->setGeometry(12, 30, 276, 21);
  eName->setMaxLength(259);
  bnOK = new QPushButton("OK", this);
  bnOK->setObjectName("bnOK");
  bnOK->setGeometry(128, 72, 75, 25);
  bnOK->setDefault(true);
  bnCancel = new QPushButton(this);
  bnCancel->setObjectName("bnCancel");
  bnCancel->setGeometry(213, 72, 75, 25);
  connect(bnOK, &QPushButton::clicked, this, &TFRename::bnOKClick);
  connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

void TFRename::FormCreate() {
  SecondCaption = Platform::ReadControlText("FRename", "Caption");
  if (const QString text = Platform::ControlText("FRename", "sName"); !text.isEmpty()) sName->setText(text);
  // The find dialog's Cancel text; this dialog's own where that is missing.
  QString cancel = Platform::ControlText("FFind", "bnCancel");
  if (cancel.isEmpty()) cancel = Platform::ControlText("FRename", "bnCancel");
  if (!cancel.isEmpty()) bnCancel->setText(cancel);
}

void TFRename::FormShow() {
  setWindowTitle(Platform::ToQString((SecondCaption + " " + FirstCaption).c_str()));
  eName->setText(Platform::ToQString(Name.c_str()));
  // With the old name selected and focused, the first key typed replaces it.
  eName->selectAll();
  eName->setFocus();
}

void TFRename::showEvent(QShowEvent* e) {
  setProperty("HelpContext", HelpContext);  // the caller has set it by now
  QDialog::showEvent(e);
  FormShow();
}

void TFRename::bnOKClick() {
  const std::string name = Platform::FromQString(eName->text());
  // Name is written before the blank test, so it counts as the answer only after accept.
  Name = name;
  if (IsBlankName(name)) {
    eName->setFocus();
    return;
  }
  accept();
}

}  // namespace Game
