// The scores of the players, as a table and a chart.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QWidget>

namespace Game {

class TFScore : public QWidget {
  Q_OBJECT

 public:
  explicit TFScore(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFScore* FScore;

}  // namespace Game
