// The battle viewer: replays recorded battles round by round.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QWidget>

namespace Game {

class TFBattle : public QWidget {
  Q_OBJECT

 public:
  explicit TFBattle(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFBattle* FBattle;

}  // namespace Game
