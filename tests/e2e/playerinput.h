// What the end-to-end tests do as a player does it in the running client: a
// click and a drag on the star map and a walk over every object of the world
// model; the command pages are played through pageplay.h.
#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QPoint>

#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/fleets/fleet.h"
#include "client/ui/main/frame/commandframe.h"
#include "client/ui/main/frame/main.h"
#include "e2e/pageplay.h"
#include "support/mainwindow.h"

namespace TestSupport {

// A press and release on the star map, as the player's mouse makes them.
inline void ClickMap(const QPoint& at, Qt::KeyboardModifiers mods) {
  QWidget* map = TestSupport::MainWindow()->Scanner;
  const QPointF local(at), global(map->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, mods);
  QApplication::sendEvent(map, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, mods);
  QApplication::sendEvent(map, &release);
}

// The drag of a player on the star map, in its pixels.
inline void DragOnMap(QPoint a, QPoint b) {
  TestSupport::MainWindow()->ScannerMouseDown(Qt::LeftButton, Qt::NoModifier, a.x(), a.y());
  TestSupport::MainWindow()->ScannerMouseMove(Qt::LeftButton, Qt::NoModifier, (a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
  TestSupport::MainWindow()->ScannerMouseMove(Qt::LeftButton, Qt::NoModifier, b.x(), b.y());
  TestSupport::MainWindow()->ScannerMouseUp(Qt::LeftButton, Qt::NoModifier, b.x(), b.y());
}

// Every object the world model holds, hidden ones included.
template <class Work>
void EachWorldObject(Work work) {
  if (Game::World().ObjectDatabase == nullptr) return;
  for (uint32_t i = 0; i < Game::World().ObjectDatabase->SectorTotal(); ++i)
    for (Game::TListObject* o = Game::World().ObjectDatabase->Sector(i).Head(0); o != nullptr; o = o->NextY()) work(o);
}

}  // namespace TestSupport
