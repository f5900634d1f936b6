// The production queue editor of a planet.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QWidget>

namespace Game {

class TFProductQueue : public QWidget {
  Q_OBJECT

 public:
  explicit TFProductQueue(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFProductQueue* FProductQueue;

}  // namespace Game
