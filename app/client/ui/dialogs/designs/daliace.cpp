/*
 * Picks a letter for a design, in three modes that share one list and differ in how they finish.
 * FormShow fills the list, preselects an item and notes which design is shown; cbAliacesChange
 * then enables the finishing button once the choice differs from the starting letter. Send passes
 * the letter on as a command and closes when that succeeds, while OK only leaves it in m_Letter
 * for the opener. Both go through ConfirmMove when another design may lose its letter.
 */
#include "client/ui/dialogs/designs/daliace.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cstdio>

#include "client/foundation/net/commandsink.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/players.h"
#include "client/model/world/core/heldobject.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

TFDesignAliace::TFDesignAliace(QWidget* owner) : QDialog(owner) {
  setObjectName("FDesignAliace");
  setProperty("HelpContext", 545);
  setFixedSize(261, 178);
  sAliaces = new QLabel(this);
  sAliaces->setObjectName("sAliaces");
  sAliaces->setGeometry(16, 16, 229, 16);
  cbAliaces = new QComboBox(this);
  cbAliaces->setObjectName("cbAliaces");
  cbAliaces->setGeometry(16, 40, 229, 22);
  bnSend = new QPushButton("Send", this);
  bnSend->setObjectName("bnSend");
  bnSend->setGeometry(16, 136, 75, 25);
  // Shares its place with bnSend; FormShow makes one of the two visible according to the mode.
  bnOK = new QPushButton("OK", this);
  bnOK->setObjectName("bnOK");
  bnOK->setGeometry(16, 136, 75, 25);
  bnExit = new QPushButton("Exit", this);
  bnExit->setObjectName("bnExit");
  bnExit->setGeometry(170, 136, 75, 25);
  connect(bnOK, &QPushButton::clicked, this, &TFDesignAliace::bnOKClick);
  connect(bnSend, &QPushButton::clicked, this, &TFDesignAliace::bnSendClick);
  connect(bnExit, &QPushButton::clicked, this, [this] { done(mrExit); });
  // Also fires when code changes the list, which is why cbAliacesChange checks m_Showing.
  connect(cbAliaces, &QComboBox::currentIndexChanged, this, [this] { cbAliacesChange(); });

  Platform::LoadControlCaptions(this);
  if (const QString caption = Platform::ControlText("FDesignAliace", "Caption"); !caption.isEmpty())
    setWindowTitle(caption);
  m_NoAliasText = Platform::ControlText("FDesignAliace", "vNoAliace", "(none)");
  m_ConfirmFormat = Platform::ControlText("FDesignAliace", "vConfirm");
  for (QPushButton* button : {bnSend, bnExit}) {
    const QString text = Platform::ControlText("FResearch", button->objectName().toLatin1().constData());
    // A missing text leaves the button with the caption it already has.
    if (!text.isEmpty()) button->setText(text);
  }
  // Set as a replaceable function, so an opener can put in its own answer after construction.
  Confirm = [this](const QString& title, const QString& text) { return Platform::AskOkCancel(this, title, text); };
}

// Searches the slots from 0 upwards for each letter and stops at the first carrier, so a letter
// gets one item even if two designs hold it.
void FillAliasList(QComboBox* list, const TPlayerDesigns& designs) {
  list->clear();
  for (int letter = 'A'; letter <= 'Z'; ++letter) {
    uint8_t carrier = 255;
    for (uint32_t n = 0; n < designs.SlotCount(); ++n) {
      const TDesignItem* design = designs.Design(n);
      if (design != nullptr && design->Alias == letter) {
        carrier = static_cast<uint8_t>(n);
        break;
      }
    }
    char text[80];
    if (carrier == 255) std::snprintf(text, sizeof text, "{%c}", letter);
    else std::snprintf(text, sizeof text, "{%c} = %s", letter, designs.Design(carrier)->Name.c_str());
    // Packs both values into one number: 'C' (67) carried by design 2 is 67 + 512 = 579, a free
    // 'C' is 67 + 65280 = 65347.
    list->addItem(Platform::ToQString(text), QVariant(letter | carrier << 8));
  }
}

void TFDesignAliace::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Reads the design live instead of from the list, so the answer follows changes made while the
// dialog is open. No player, a negative index or an empty slot gives NoAlias.
uint8_t TFDesignAliace::CurrentAlias() const {
  const TDesignItem* design = PlayerState().SelfPlayer != nullptr && m_DesignIndex >= 0
                                  ? PlayerState().SelfPlayer->Designs.Design(m_DesignIndex)
                                  : nullptr;
  return design != nullptr ? design->Alias : NoAlias;
}

// Undoes the packing of FillAliasList: 579 gives letter 67 and carrier 2. With no selection it
// returns false and leaves both arguments as they were.
bool TFDesignAliace::Selected(uint8_t& letter, uint8_t& carrier) const {
  if (cbAliaces->currentIndex() < 0) return false;
  const int data = cbAliaces->currentData().toInt();
  letter = static_cast<uint8_t>(data & 0xFF);
  carrier = static_cast<uint8_t>(data >> 8 & 0xFF);
  return true;
}

void TFDesignAliace::FormShow() {
  // Clearing, filling and selecting all emit currentIndexChanged; the flag keeps cbAliacesChange
  // from acting on a half-built list.
  m_Showing = true;
  const TDesignItem* shown = PlayerState().SelfPlayer != nullptr && m_DesignIndex >= 0
                                 ? PlayerState().SelfPlayer->Designs.Design(m_DesignIndex)
                                 : nullptr;
  // Name and game serial together are what SameDesignShown compares later; an index alone could
  // come to mean another design.
  m_ShownName = shown != nullptr ? shown->Name : TString();
  m_ShownGame = GameSerial();
  cbAliaces->clear();
  if (PlayerState().SelfPlayer != nullptr) FillAliasList(cbAliaces, PlayerState().SelfPlayer->Designs);
  const uint8_t edited = static_cast<uint8_t>(m_EditedDesign);
  // The no-letter item names the edited design as its carrier, so in mode 1 choosing it raises no
  // question.
  if (m_Mode != ModeChoose) cbAliaces->insertItem(0, m_NoAliasText, QVariant(NoAlias | edited << 8));
  // Both start disabled. Modes 0 and 1 wait for a different letter to be chosen, whereas mode 2
  // enables OK below, since keeping the starting letter is a valid answer there.
  bnSend->setEnabled(false);
  bnOK->setEnabled(false);
  bnSend->setVisible(m_Mode == ModeSend);
  bnOK->setVisible(m_Mode != ModeSend);
  int selected = 0;
  if (m_Mode == ModeSend) {
    // Compares letter and carrier together: 'C' with m_EditedDesign 2 looks for 579. A design
    // without a letter matches the no-letter item; if nothing matches, item 0 stays selected.
    const int wanted = CurrentAlias() | edited << 8;
    for (int i = 0; i < cbAliaces->count(); ++i)
      if (cbAliaces->itemData(i).toInt() == wanted) selected = i;
  } else if (m_Mode == ModeEditor) {
    // Starts at 1 to pass over the no-letter item. With no letter to start from the loop does not
    // run and that item stays selected.
    for (int i = 1; m_Letter != NoAlias && i < cbAliaces->count(); ++i)
      if ((cbAliaces->itemData(i).toInt() & 0xFF) == m_Letter) {
        char text[80];
        std::snprintf(text, sizeof text, "{%c} = ", static_cast<char>(m_Letter));
        // Shows the name typed in the editor in place of the listed one. The item data is
        // untouched, so the carrier is still known to ConfirmMove.
        cbAliaces->setItemText(i, Platform::ToQString(text) + m_EditedName);
        selected = i;
      }
  } else {
    bnOK->setEnabled(true);
    for (int i = 0; i < cbAliaces->count(); ++i)
      if ((cbAliaces->itemData(i).toInt() & 0xFF) == m_Letter) selected = i;
  }
  cbAliaces->setCurrentIndex(cbAliaces->count() > 0 ? selected : -1);
  m_Showing = false;
}

void TFDesignAliace::cbAliacesChange() {
  uint8_t letter = 0, carrier = 0;
  // Mode 2 is left out because its OK button stays available whichever letter is selected.
  if (m_Showing || m_Mode == ModeChoose || !Selected(letter, carrier)) return;
  if (m_Mode == ModeSend) bnSend->setEnabled(letter != CurrentAlias());
  else bnOK->setEnabled(letter != m_Letter);
}

// Asks only when a real letter is held by a design that exists; the no-letter item, a free letter
// or a vanished carrier passes without a question. An empty Confirm function counts as agreement.
bool TFDesignAliace::ConfirmMove(uint8_t letter, uint8_t carrier) {
  const TDesignItem* holder = letter < NoAlias && carrier < NoDesign && PlayerState().SelfPlayer != nullptr
                                  ? PlayerState().SelfPlayer->Designs.Design(carrier)
                                  : nullptr;
  if (holder == nullptr) return true;
  const std::string format = Platform::FromQString(m_ConfirmFormat);
  const TString text = FormatLabel(format.c_str(), "%s", holder->Name.c_str());
  return !Confirm || Confirm(Platform::ToQString(lblCommonF[12].c_str()), Platform::ToQString(text.c_str()));
}

void TFDesignAliace::bnSendClick() {
  uint8_t letter = 0, carrier = 0;
  if (!Selected(letter, carrier)) {
    bnSend->setEnabled(false);
    return;
  }
  // These cases return without closing, so the dialog stays open with the choice intact.
  if (!CanSendCommands() || m_DesignIndex < 0 || m_DesignIndex >= MaxDesigns) return;
  if (!SameDesignShown()) {
    done(mrExit);
    return;
  }
  if (!ConfirmMove(letter, carrier)) return;
  // The question ran a loop of its own.
  if (!SameDesignShown()) {
    done(mrExit);
    return;
  }
  // The dialog closes only if the command was sent; a failed send leaves it open for another try.
  if (SendDesignAlias(static_cast<uint8_t>(m_DesignIndex), letter)) done(mrDone);
}

// A design that was renamed, deleted or replaced by one of another name counts as different, as
// does any design after a change of game.
bool TFDesignAliace::SameDesignShown() const {
  const TDesignItem* design = m_ShownGame == GameSerial() && PlayerState().SelfPlayer != nullptr && m_DesignIndex >= 0
                                  ? PlayerState().SelfPlayer->Designs.Design(m_DesignIndex)
                                  : nullptr;
  return design != nullptr && design->Name == m_ShownName;
}

void TFDesignAliace::bnOKClick() {
  uint8_t letter = 0, carrier = 0;
  if (!Selected(letter, carrier)) {
    bnOK->setEnabled(false);
    return;
  }
  // No question is needed when the edited design itself carries the letter. m_Letter is written
  // only after this check, so a refusal keeps the starting letter.
  if (m_Mode != ModeChoose && carrier != m_EditedDesign && !ConfirmMove(letter, carrier)) return;
  m_Letter = letter;
  done(mrDone);
}

void TFDesignAliace::keyPressEvent(QKeyEvent* event) {
  // Ends with mrExit, the same result as the Exit button, where QDialog's own Escape handling
  // would give 0.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    done(mrExit);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool PickAliasLetter(QWidget* owner, const char* caption, uint8_t& letter) {
  TFDesignAliace dialog(owner);
  dialog.m_Mode = TFDesignAliace::ModeChoose;
  dialog.m_Letter = letter;
  // The title is set after construction, so it replaces the caption the constructor loaded; a null
  // caption keeps that one.
  if (caption != nullptr) dialog.setWindowTitle(Platform::ToQString(caption));
  if (dialog.exec() != TFDesignAliace::mrDone) return false;
  letter = static_cast<uint8_t>(dialog.m_Letter);
  return true;
}

}  // namespace Game
