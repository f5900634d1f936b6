// The race wizard: creates a race and its race file.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QWidget>

namespace Game {

class TFRaceWizard : public QWidget {
  Q_OBJECT

 public:
  explicit TFRaceWizard(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFRaceWizard* FRaceWizard;

}  // namespace Game
