/*
 * Asks for a target planet's number in a modal dialog and hands it back through a reference.
 * PickTargetPlanet sets m_PlanetNumber before the dialog runs; that number is shown as no target,
 * and so is an empty edit. Each text change is parsed anew, shows the planet's name and decides
 * whether OK is enabled. OK stores the number, while Exit and Escape leave the caller's value
 * alone.
 */
#include "client/ui/dialogs/production/setdirct.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cctype>
#include <string>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/world/planets/planetnames.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

TFSetDirect::TFSetDirect(QWidget* owner) : QDialog(owner) {
  setObjectName("FSetDirect");
  setProperty("HelpContext", 598);
  setFixedSize(200, 77);
  Label1 = new QLabel("#", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(8, 12, 10, 16);
  eIdPlanet = new QLineEdit(this);
  eIdPlanet->setObjectName("eIdPlanet");
  eIdPlanet->setGeometry(20, 8, 56, 21);
  eIdPlanet->setMaxLength(5);
  sName = new QLabel(this);
  sName->setObjectName("sName");
  sName->setTextFormat(Qt::PlainText);
  // Two lines between the edit and the buttons: a long planet name or the
  // no-target text wraps instead of being cut.
  sName->setGeometry(84, 4, 110, 34);
  sName->setWordWrap(true);
  sName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  bnOK = new QPushButton("OK", this);
  bnOK->setObjectName("bnOK");
  bnOK->setGeometry(20, 44, 75, 25);
  bnOK->setDefault(true);
  bnExit = new QPushButton("Exit", this);
  bnExit->setObjectName("bnExit");
  bnExit->setGeometry(105, 44, 75, 25);
  connect(eIdPlanet, &QLineEdit::textChanged, this, &TFSetDirect::eIdPlanetChange);
  connect(bnOK, &QPushButton::clicked, this, &TFSetDirect::bnOKClick);
  connect(bnExit, &QPushButton::clicked, this, &QDialog::reject);

  Platform::LoadControlCaptions(this);
  // The Exit caption is the research window's, the no-target text the
  // production window's: the picker has no texts of its own for them.
  if (const QString exit = Platform::ControlText("FResearch", "bnExit"); !exit.isEmpty()) bnExit->setText(exit);
  m_sDirDisable = Platform::ControlText("FPlanetProduct", "sDirDisable");
}

void TFSetDirect::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFSetDirect::FormShow() {
  eIdPlanet->clear();
  eIdPlanetChange();  // an edit already empty sends no change
  eIdPlanet->setFocus();
}

// Reads leading spaces, one sign and then digits, stopping at the first other character: " -12x"
// gives -12.
int64_t TFSetDirect::Number() const {
  const std::string text = eIdPlanet->text().toStdString();
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t n = 0;
  // The bound on n keeps the result below ten million, whatever the length of the text.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n < 1000000; ++i)
    n = n * 10 + (text[i] - '0');
  return negative ? -n : n;
}

void TFSetDirect::eIdPlanetChange() {
  if (eIdPlanet->text().isEmpty()) {
    sName->setText(m_sDirDisable);
    bnOK->setEnabled(true);
    return;
  }
  const int64_t n = Number();
  // Tested before the range, so the starting number is accepted as no target whatever the planet
  // count.
  if (n == static_cast<int64_t>(m_PlanetNumber)) {
    sName->setText(m_sDirDisable);
    bnOK->setEnabled(true);
  } else if (n < 0 || n >= static_cast<int64_t>(Server().ServerParams.PlanetCount)) {
    // Valid numbers end at PlanetCount - 1: with 500 planets, 499 is taken and 500 disables OK.
    sName->setText("???");
    bnOK->setEnabled(false);
  } else {
    sName->setText(Platform::ToQString(PlanetName(static_cast<uint32_t>(n))));
    bnOK->setEnabled(true);
  }
}

void TFSetDirect::bnOKClick() {
  if (!bnOK->isEnabled()) return;
  // An empty edit keeps the number the dialog was given, so the caller gets its own value back.
  if (!eIdPlanet->text().isEmpty()) m_PlanetNumber = static_cast<uint32_t>(Number());
  accept();
}

void TFSetDirect::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Marks the key as handled, so Escape does not travel on to the owner window.
    event->accept();
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool PickTargetPlanet(QWidget* owner, const char* caption, uint32_t& planetNumber) {
  TFSetDirect dialog(owner);
  dialog.setWindowTitle(Platform::ToQString(caption));
  // Has to be set before exec, because the checks made while the dialog is open compare against
  // it.
  dialog.m_PlanetNumber = planetNumber;
  if (dialog.exec() != QDialog::Accepted) return false;
  planetNumber = dialog.m_PlanetNumber;
  return true;
}

}  // namespace Game
