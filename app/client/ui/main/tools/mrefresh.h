// The map refresh request tool.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QDialog>

namespace Game {

class TFMRefresh : public QDialog {
  Q_OBJECT

 public:
  explicit TFMRefresh(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFMRefresh* FMRefresh;

}  // namespace Game
