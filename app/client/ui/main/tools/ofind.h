// The find dialog: finds a map object by name or kind.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QDialog>

namespace Game {

class TFFind : public QDialog {
  Q_OBJECT

 public:
  explicit TFFind(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFFind* FFind;

}  // namespace Game
