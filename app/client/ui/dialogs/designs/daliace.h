// The design alias dialog: picks one of the letters 'A'..'Z' that stand for an
// own design in the production queue and the tables. A letter another design
// carries may be picked (the server moves it); the dialog then asks first.
//   mode 0 (design window): Send sends the letter of an existing design;
//   mode 1 (design editor): OK answers the letter, which travels with the
//     design when the editor sends it;
//   mode 2 (production code): OK answers the letter without a question.
// Modes 0 and 1 offer a first item that stands for no letter.
//
// List item data: low byte the letter, high byte the index of the own design
// that carries it (255 free).
#pragma once
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

#include "client/foundation/base/tstring.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace Game {

class TPlayerDesigns;

class TFDesignAliace : public QDialog {
  Q_OBJECT

 public:
  enum { ModeSend = 0, ModeEditor = 1, ModeChoose = 2 };
  // Modal results.
  enum { mrDone = 1, mrExit = 2 };

  explicit TFDesignAliace(QWidget* owner = nullptr);

  int32_t m_DesignIndex = -1;
  int32_t m_EditedDesign = 255;
  // In: the letter to start from; out: the chosen one ('A'..'Z', 255 none).
  int32_t m_Letter = 255;
  int32_t m_Mode = ModeChoose;
  // The name typed in the editor (mode 1).
  QString m_EditedName;
  QString m_NoAliasText;
  // One "%s": the name of the design that carries the letter now.
  QString m_ConfirmFormat;
  // Asks the player (title, text); true on OK. Tests answer it themselves.
  std::function<bool(const QString& title, const QString& text)> Confirm;

  QLabel* sAliaces;
  QComboBox* cbAliaces;
  QPushButton* bnSend;
  QPushButton* bnOK;
  QPushButton* bnExit;

  void FormShow();
  void cbAliacesChange();
  void bnSendClick();
  void bnOKClick();
  // The letter and its carrier's index (255 free) of the selected item.
  bool Selected(uint8_t& letter, uint8_t& carrier) const;

 protected:
  // The letter design m_DesignIndex carries now (255 none).
  uint8_t CurrentAlias() const;
  // True when no letter's carrier needs asking about, or the player agreed.
  bool ConfirmMove(uint8_t letter, uint8_t carrier);
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The name of design m_DesignIndex as shown, and its game: designs come and
  // go while the dialog shows, and the letter goes to that design or none.
  bool SameDesignShown() const;
  bool m_Showing = false;
  TString m_ShownName;
  uint32_t m_ShownGame = 0;
};

// One item per letter: "{%c}", or "{%c} = %s" with the name of the design that
// carries it.
void FillAliasList(QComboBox* list, const TPlayerDesigns& designs);

// Asks for a design letter: true with the letter when the player confirmed.
bool PickAliasLetter(QWidget* owner, const char* caption, uint8_t& letter);

}  // namespace Game
