// The technology browser.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QWidget>

namespace Game {

class TFTechnology : public QWidget {
  Q_OBJECT

 public:
  explicit TFTechnology(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFTechnology* FTechnology;

}  // namespace Game
