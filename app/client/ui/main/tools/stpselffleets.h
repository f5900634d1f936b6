// The own fleet class and design filter of the star map.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QDialog>

namespace Game {

class TDlgSelfFleets : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgSelfFleets(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TDlgSelfFleets* DlgSelfFleets;

}  // namespace Game
