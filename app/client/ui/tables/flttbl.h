// The table of the own fleets.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QWidget>

namespace Game {

class TFFleetTable : public QWidget {
  Q_OBJECT

 public:
  explicit TFFleetTable(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFFleetTable* FFleetTable;

}  // namespace Game
