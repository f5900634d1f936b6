// The relations with the other players.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QWidget>

namespace Game {

class TFPlayerRel : public QWidget {
  Q_OBJECT

 public:
  explicit TFPlayerRel(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFPlayerRel* FPlayerRel;

}  // namespace Game
