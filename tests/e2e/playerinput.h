// What the end-to-end tests do as a player does it in the running client: a
// click and a drag on the star map, the fleet task page played line by line
// (a line picked, keys pressed, combos chosen, the speed gauge dragged, Send),
// and a walk over every object of the world model.
#pragma once
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPoint>
#include <QPushButton>

#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/fleets/fleet.h"
#include "client/ui/commands/route/fleettaskpage.h"
#include "client/ui/commands/tasks/cc_speed.h"
#include "client/ui/commands/tasks/taskpages.h"
#include "client/ui/main/frame/commandframe.h"
#include "client/ui/main/frame/main.h"

namespace TestSupport {

// A press and release on the star map, as the player's mouse makes them.
inline void ClickMap(const QPoint& at, Qt::KeyboardModifiers mods) {
  QWidget* map = Game::FMain->Scanner;
  const QPointF local(at), global(map->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, mods);
  QApplication::sendEvent(map, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, mods);
  QApplication::sendEvent(map, &release);
}

// The drag of a player on the star map, in its pixels.
inline void DragOnMap(QPoint a, QPoint b) {
  Game::FMain->ScannerMouseDown(Qt::LeftButton, Qt::NoModifier, a.x(), a.y());
  Game::FMain->ScannerMouseMove(Qt::LeftButton, Qt::NoModifier, (a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
  Game::FMain->ScannerMouseMove(Qt::LeftButton, Qt::NoModifier, b.x(), b.y());
  Game::FMain->ScannerMouseUp(Qt::LeftButton, Qt::NoModifier, b.x(), b.y());
}

// Every object the world model holds, hidden ones included.
template <class Work>
void EachWorldObject(Work work) {
  if (Game::ObjectDatabase == nullptr) return;
  for (uint32_t i = 0; i < Game::ObjectDatabase->SectorTotal(); ++i)
    for (Game::TListObject* o = Game::ObjectDatabase->Sector(i).Head(0); o != nullptr; o = o->NextY()) work(o);
}

// What a player does on the fleet task page: pick a line, press keys, choose
// from the combos.
struct PagePlayer {
  Game::TFleetTaskPage* page;
  Game::TTaskPages* parts;

  // Selects the fleet once; true when its route is on the page.
  bool Shown(Game::TFleet* fleet) {
    if (selected != fleet) {
      Game::FMain->SelectOwnObject(fleet, true);
      Game::FMain->SetCommandMode(Game::cmdFleetTasks);
      selected = fleet;
    }
    return page->HasEditedCopy() && page->EditedFleet() == fleet;
  }
  Game::TFleet* selected = nullptr;
  void Line(int line) const {
    page->pnCmdFT_lbWPs->setCurrentRow(line);
    Q_EMIT page->pnCmdFT_lbWPs->itemClicked(page->pnCmdFT_lbWPs->item(line));
  }
  void OnlyTheFirstWaypoint() const {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(page->pnCmdFT_lbWPs, &e);
  }
  static void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
  }
  // A drag on the speed gauge to a position.
  void Speed(int position) const {
    Game::TSpeedGauge* g = parts->Gauge();
    const int x = position * g->width() / (g->MaxSpeed() - g->MinSpeed()) - 1;
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(x, 5), g->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(g, &e);
    }
  }
  void Send() const { Game::FMain->findChild<QPushButton*>("bnSend_Tasks")->click(); }
};

}  // namespace TestSupport
