// The server-list window: choose or add a server, open its game, log in or register a race.
// Created hidden at start and kept until the program ends; its controls and
// handlers come with the window's own work.
#pragma once
#include <QWidget>

namespace Game {

class TFServers : public QWidget {
  Q_OBJECT

 public:
  explicit TFServers(QWidget* owner = nullptr);
};

// Set by the start-up when it creates the window; valid until the program ends.
extern TFServers* FServers;

}  // namespace Game
