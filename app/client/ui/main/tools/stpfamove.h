// The alien fleet move filter of the star map.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QDialog>

namespace Game {

class TDlgFAMove : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgFAMove(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TDlgFAMove* DlgFAMove;

}  // namespace Game
