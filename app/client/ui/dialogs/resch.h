// The research settings window.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QWidget>

namespace Game {

class TFResearch : public QWidget {
  Q_OBJECT

 public:
  explicit TFResearch(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFResearch* FResearch;

}  // namespace Game
