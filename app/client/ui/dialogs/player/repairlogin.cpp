/*
 * Fills two edits from the wizard's OwnRace when the dialog is shown and writes them back only
 * when bnFinish is pressed. Every text change passes through FilterEdit, which cleans the text and
 * then lets UpdateFinish decide whether bnFinish is enabled. Cancel, Escape and closing the window
 * end with mrCancel and leave the record as it was. Without a wizard the edits are not filled and
 * finishing writes nothing.
 */
#include "client/ui/dialogs/player/repairlogin.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstring>

#include "client/ui/dialogs/player/race.h"
#include "client/ui/dialogs/player/racelogic.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

std::string LoginText(const QString& text) { return Platform::FromQString(text); }

// Clears the whole field first, so no tail of a longer old value remains. At most size - 1 bytes
// are copied, which keeps a closing zero; size must be at least 1.
void CopyLogin(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

TFRepairLogin::TFRepairLogin(TFRaceWizard* wizard, QWidget* owner) : QDialog(owner), m_Wizard(wizard) {
  setObjectName("FRepairLogin");
  setFixedSize(260, 136);
  setProperty("HelpContext", 1086);
  auto label = [this](const char* name, int x) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setGeometry(x, 12, 110, 17);
    return l;
  };
  auto edit = [this](const char* name, int x) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setGeometry(x, 32, 110, 22);
    e->setMaxLength(8);
    return e;
  };
  sLognName = label("sLognName", 12);
  sPassword = label("sPassword", 138);
  eLognName = edit("eLognName", 12);
  ePassword = edit("ePassword", 138);
  ePassword->setEchoMode(QLineEdit::Password);
  bnCancel = new QPushButton(this);
  bnCancel->setObjectName("bnCancel");
  bnCancel->setGeometry(12, 92, 110, 28);
  bnFinish = new QPushButton(this);
  bnFinish->setObjectName("bnFinish");
  bnFinish->setGeometry(138, 92, 110, 28);
  bnFinish->setDefault(true);
  connect(eLognName, &QLineEdit::textChanged, this, [this] { eLognNameChange(); });
  connect(ePassword, &QLineEdit::textChanged, this, [this] { ePasswordChange(); });
  connect(bnFinish, &QPushButton::clicked, this, [this] { bnFinishClick(); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  setWindowTitle(Platform::ControlText("FRepairLogin", "Caption"));
  // These four share the race wizard's captions, so their object names double as lookup keys
  // there.
  for (QWidget* w : std::initializer_list<QWidget*>{sLognName, sPassword, bnCancel, bnFinish})
    Platform::SetControlCaption(w, Platform::ControlText("FRaceWizard", w->objectName().toUtf8().constData()));
  UpdateFinish();
}

void TFRepairLogin::UpdateFinish() {
  bnFinish->setEnabled(!IsBlankText(LoginText(eLognName->text())) && !IsBlankText(LoginText(ePassword->text())));
}

void TFRepairLogin::FormShow() {
  if (m_Wizard != nullptr) {
    const RaceRecord& race = m_Wizard->OwnRace;
    // strnlen stops after 8 bytes, so a field filled to that length needs no closing zero here.
    eLognName->setText(Platform::ToQString(std::string(race.LognName, strnlen(race.LognName, 8)).c_str()));
    ePassword->setText(Platform::ToQString(std::string(race.Password, strnlen(race.Password, 8)).c_str()));
  }
  // setText signals only when the text changes, so the button is also updated here.
  UpdateFinish();
}

void TFRepairLogin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFRepairLogin::FilterEdit(QLineEdit* edit) {
  const std::string filtered = FilterLoginEdit(LoginText(edit->text().toUpper()));
  const QString text = Platform::ToQString(filtered.c_str());
  // Text that needs no correction is left alone, which keeps the cursor in place while typing in
  // the middle.
  if (text != edit->text()) {
    // Without the blocker setText would enter FilterEdit again through textChanged.
    const QSignalBlocker block(edit);
    edit->setText(text);
    edit->setCursorPosition(text.size());
  }
  UpdateFinish();
}

void TFRepairLogin::eLognNameChange() { FilterEdit(eLognName); }
void TFRepairLogin::ePasswordChange() { FilterEdit(ePassword); }

void TFRepairLogin::bnFinishClick() {
  if (m_Wizard != nullptr) {
    CopyLogin(m_Wizard->OwnRace.LognName, sizeof m_Wizard->OwnRace.LognName, LoginText(eLognName->text()));
    CopyLogin(m_Wizard->OwnRace.Password, sizeof m_Wizard->OwnRace.Password, LoginText(ePassword->text()));
  }
  done(mrOk);
}

// Ends with mrCancel, which is 2, whereas QDialog's own Rejected is 0.
void TFRepairLogin::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(mrCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace Game
