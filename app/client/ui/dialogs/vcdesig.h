// The ship and starbase design window.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QWidget>

namespace Game {

class TFCmdDesign : public QWidget {
  Q_OBJECT

 public:
  explicit TFCmdDesign(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFCmdDesign* FCmdDesign;

}  // namespace Game
