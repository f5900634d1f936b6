// The marker filter of the star map.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QDialog>

namespace Game {

class TDlgFMarker : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgFMarker(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TDlgFMarker* DlgFMarker;

}  // namespace Game
