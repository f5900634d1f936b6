// The design alias dialog: picks one of the letters 'A'..'Z' that stand for an
// own design in the production queue and the tables. This unit has the
// letter-choice use of the production code (mode 2): the opener gives the
// letter to start from, the player picks one (a letter another design carries
// may be picked; the server moves it) and OK answers it without a question.
// The design window's and the design editor's uses (modes 0 and 1, which send
// or confirm) come with those windows.
//
// List item data: low byte the letter, high byte the index of the own design
// that carries it (255 free).
#pragma once
#include <QDialog>
#include <cstdint>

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

  QLabel* sAliaces;
  QComboBox* cbAliaces;
  QPushButton* bnSend;
  QPushButton* bnOK;
  QPushButton* bnExit;

  void FormShow();
  void bnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// One item per letter: "{%c}", or "{%c} = %s" with the name of the design that
// carries it.
void FillAliasList(QComboBox* list, const TPlayerDesigns& designs);

// Asks for a design letter: true with the letter when the player confirmed.
bool PickAliasLetter(QWidget* owner, const char* caption, uint8_t& letter);

}  // namespace Game
