/*
 * Lets the player pick a design letter from a list of 'A' to 'Z'. Each showing rebuilds the list
 * from the player's designs, preselects m_Letter, and OK writes the choice back there.
 * PickAliasLetter wraps this into one modal call.
 */
#include "client/ui/dialogs/daliace.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cstdio>

#include "client/model/players/players.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

TFDesignAliace::TFDesignAliace(QWidget* owner) : QDialog(owner) {
  setObjectName("FDesignAliace");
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
  bnOK = new QPushButton("OK", this);
  bnOK->setObjectName("bnOK");
  bnOK->setGeometry(16, 136, 75, 25);
  bnExit = new QPushButton("Exit", this);
  bnExit->setObjectName("bnExit");
  bnExit->setGeometry(170, 136, 75, 25);
  connect(bnOK, &QPushButton::clicked, this, &TFDesignAliace::bnOKClick);
  connect(bnExit, &QPushButton::clicked, this, [this] { done(mrExit); });

  Platform::LoadControlCaptions(this);
}

// The lowest slot carrying a letter is the one listed; 255 marks a letter as free.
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
    // snprintf cuts a long name to fit, at 79 characters in all.
    char text[80];
    if (carrier == 255) std::snprintf(text, sizeof text, "{%c}", letter);
    else std::snprintf(text, sizeof text, "{%c} = %s", letter, designs.Design(carrier)->Name.c_str());
    // The shift binds before the or: 'B' (66) carried by design 3 gives 66 + 768 = 834, and a free
    // 'B' gives 66 + 65280 = 65346.
    list->addItem(Platform::ToQString(text), QVariant(letter | carrier << 8));
  }
}

void TFDesignAliace::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFDesignAliace::FormShow() {
  cbAliaces->clear();
  if (SelfPlayer != nullptr) FillAliasList(cbAliaces, SelfPlayer->Designs);
  // Send and OK occupy the same place, so just one of them may be visible.
  bnSend->setVisible(false);
  bnOK->setVisible(true);
  bnOK->setEnabled(true);
  // A starting letter that matches no item, such as 255, leaves the first item selected; an empty
  // list gets index -1.
  int selected = 0;
  for (int i = 0; i < cbAliaces->count(); ++i)
    if ((cbAliaces->itemData(i).toInt() & 0xFF) == m_Letter) selected = i;
  cbAliaces->setCurrentIndex(cbAliaces->count() > 0 ? selected : -1);
}

void TFDesignAliace::bnOKClick() {
  // Without a selection there is nothing to answer, so OK switches itself off and the dialog stays
  // open.
  if (cbAliaces->currentIndex() < 0) {
    bnOK->setEnabled(false);
    return;
  }
  m_Letter = cbAliaces->currentData().toInt() & 0xFF;
  done(mrDone);
}

void TFDesignAliace::keyPressEvent(QKeyEvent* event) {
  // Handled here so that Escape gives mrExit like the Exit button; QDialog's own handling would
  // give 0.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    done(mrExit);
    return;
  }
  QDialog::keyPressEvent(event);
}

// The letter serves as the starting choice and is changed only when the dialog ends with mrDone.
bool PickAliasLetter(QWidget* owner, const char* caption, uint8_t& letter) {
  TFDesignAliace dialog(owner);
  dialog.m_Mode = TFDesignAliace::ModeChoose;
  dialog.m_Letter = letter;
  if (caption != nullptr) dialog.setWindowTitle(Platform::ToQString(caption));
  if (dialog.exec() != TFDesignAliace::mrDone) return false;
  letter = static_cast<uint8_t>(dialog.m_Letter);
  return true;
}

}  // namespace Game
