// How the end-to-end tests play the command pages as a player does: the fleet
// task page (pick a line, press keys, choose from the combos, drag the speed
// gauge, Send), the fleets of the demo galaxy by number, and the fleet
// commands the demo server received.
#pragma once
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/ui/commands/route/fleettaskpage.h"
#include "client/ui/commands/tasks/taskpages.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/gauges/cc_speed.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"

namespace TestSupport {

// What a player does on the fleet task page.
struct PagePlayer {
  Game::TFleetTaskPage* page;
  Game::TTaskPages* parts;

  // The page and its parts as the program start installed them (null when not).
  static PagePlayer Installed() {
    auto* page = dynamic_cast<Game::TFleetTaskPage*>(TestSupport::MainWindow()->Pages().Page(Game::cmdFleetTasks));
    return {page, page != nullptr ? dynamic_cast<Game::TTaskPages*>(page->Parts()) : nullptr};
  }

  // Selects the fleet once; true when its route is on the page.
  bool Shown(Game::TFleet* fleet) {
    if (selected != fleet) {
      TestSupport::MainWindow()->SelectOwnObject(fleet, true);
      TestSupport::MainWindow()->SetCommandMode(Game::cmdFleetTasks);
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
  static void Send() { TestSupport::MainWindow()->findChild<QPushButton*>("bnSend_Tasks")->click(); }
};

// A fleet of the demo galaxy by its number, as the client holds it.
inline Game::TFleet* DemoFleet(const DemoServer& server, uint32_t id) {
  for (const DemoGalaxy::Object& o : server.Galaxy().Objects())
    if (o.type == Game::otFleet && o.id == id)
      return static_cast<Game::TFleet*>(Game::World().ObjectDatabase->FindObject(
          Game::TObjectKey::Make(Game::otFleet, o.owner, server.Galaxy().KeySector(o.x, o.y), o.id)));
  return nullptr;
}

// Whether the server received a fleet command with this sub-code (of this
// fleet when one is given).
inline bool ReceivedFleetCommand(const DemoServer& server, uint8_t code, uint32_t fleet = 0) {
  for (const Bytes& b : server.Received()) {
    Game::TByteReader in(b);
    const uint8_t kind = in.Get<uint8_t>();
    const uint32_t word = in.Get<uint32_t>();
    const uint32_t id = in.Get<uint32_t>();
    const uint8_t sub = in.Get<uint8_t>();
    if (in.Ok() && kind == 4 && (word & 0x0F) == Game::otFleet && sub == code && (fleet == 0 || id == fleet))
      return true;
  }
  return false;
}

}  // namespace TestSupport
