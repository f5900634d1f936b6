// The map grid scale tool.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QDialog>

namespace Game {

class TDlgGreed : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgGreed(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TDlgGreed* DlgGreed;

}  // namespace Game
