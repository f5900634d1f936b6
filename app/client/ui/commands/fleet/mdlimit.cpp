/*
 * Runs a modal dialog that edits one number and sends it as a planet command. ShowMassDriverLimit
 * stores the planet and CurrentLimit before exec, because showEvent fills the field from
 * CurrentLimit as the dialog appears. Each edit goes through TypedLimit and MDLimitSendable to
 * switch the Send button, and the click runs both again before it looks the planet up. The planet
 * is kept as a held object and resolved only at that moment.
 */
#include "client/ui/commands/fleet/mdlimit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cctype>
#include <limits>

#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/world/base/object.h"
#include "platform/gdi/fonts.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

int32_t TypedLimit(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // The sign is consumed whether it is plus or minus, so "+5" gives 5, "-5" gives -5 and a lone
  // "-" gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // The cast keeps bytes above 127 from reaching isdigit as negative values, which is undefined.
  // The first other character ends the number: "12a" gives 12.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Held at the bound after each digit, so the next multiplication by ten cannot overflow 64
    // bits however long the text is.
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(negative ? -value : value);
}

bool MDLimitSendable(int32_t value, int32_t current) { return value != current && value >= 0 && value < 32767; }

TFMDLimit::TFMDLimit(QWidget* owner) : QDialog(owner) {
  setObjectName("FMDLimit");
  setProperty("HelpContext", HelpContext);
  setFont(Platform::MakeFont("MS Sans Serif", -11));
  setFixedSize(200, 82);
  eMDLimit = new QLineEdit("0", this);
  eMDLimit->setObjectName("eMDLimit");
  eMDLimit->setGeometry(12, 12, 120, 21);
  // Five characters still allow 99999, so the range test in MDLimitSendable remains necessary.
  eMDLimit->setMaxLength(5);
  Label1 = new QLabel("kT", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(140, 14, 40, 16);
  bnSend = new QPushButton(this);
  bnSend->setObjectName("bnSend");
  bnSend->setGeometry(12, 46, 84, 25);
  bnExit = new QPushButton(this);
  bnExit->setObjectName("bnExit");
  bnExit->setGeometry(104, 46, 84, 25);
  connect(bnSend, &QPushButton::clicked, this, &TFMDLimit::bnSendClick);
  connect(bnExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(eMDLimit, &QLineEdit::textChanged, this, [this] { eMDLimitChange(); });
  FormCreate();
}

void TFMDLimit::FormCreate() {
  // The starbase window's label of the limit; this dialog's own where that is missing.
  QString caption = Platform::ControlText("FPlanetStarbase", "sMDLimit");
  if (caption.isEmpty()) caption = Platform::ControlText("FMDLimit", "Caption");
  setWindowTitle(caption);
  bnSend->setText(Platform::ControlText("FResearch", "bnSend"));
  bnExit->setText(Platform::ControlText("FResearch", "bnExit"));
}

void TFMDLimit::FormShow() {
  bnSend->setEnabled(false);
  eMDLimit->setText(QString::number(CurrentLimit));
  // setText raises textChanged when the text differs, and eMDLimitChange then sets the button.
  // Switching it off last makes the dialog open with Send disabled in either case.
  bnSend->setEnabled(false);
}

void TFMDLimit::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TFMDLimit::eMDLimitChange() {
  bnSend->setEnabled(MDLimitSendable(TypedLimit(Platform::FromQString(eMDLimit->text())), CurrentLimit));
}

void TFMDLimit::SetPlanet(TProductionPlanet* planet) { m_Planet = THeldObject(dynamic_cast<TListObject*>(planet)); }

TProductionPlanet* TFMDLimit::Planet() const { return dynamic_cast<TProductionPlanet*>(m_Planet.Find(otPlanet)); }

void TFMDLimit::bnSendClick() {
  const int32_t value = TypedLimit(Platform::FromQString(eMDLimit->text()));
  if (!MDLimitSendable(value, CurrentLimit)) return;
  TProductionPlanet* planet = Planet();
  if (planet == nullptr || planet->Building() == nullptr) {
    reject();
    return;
  }
  // The cast loses nothing, since the value is within 0 to 32766 here. When the send answers false
  // the dialog stays open.
  if (TPlanetBuilding::SendMDLimit(*planet, static_cast<uint16_t>(value))) accept();
}

void ShowMassDriverLimit(QWidget* owner, TProductionPlanet* planet, int32_t currentLimit, const QPoint& at) {
  TFMDLimit dialog(owner);
  dialog.SetPlanet(planet);
  dialog.CurrentLimit = currentLimit;
  dialog.move(at);
  dialog.exec();
}

}  // namespace Game
