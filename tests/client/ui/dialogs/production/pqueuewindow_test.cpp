// The production queue window over a world of planets: the window is made
// once for the program and outlives the games it shows, so what it edited in
// one game is never reached once that game's world is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "client/foundation/base/notifykinds.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/world/planets/planetfixture.h"
#include "client/ui/dialogs/production/pqueue.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

class QueueWindow : public PlanetTest::Planets {
 protected:
  static void SetUpTestSuite() { TestSupport::EnsureQtApplication(); }
  void TearDown() override {
    window.reset();
    Planets::TearDown();
  }
  TPlanet* OwnPlanet(uint32_t id) {
    TPlanet* planet = NewPlanet(id);
    planet->Object.IdOwner = 1;
    planet->m_pBuilding = std::make_unique<TPlanetBuilding>();
    return planet;
  }
  // What the closing of a game does to its world, and the next game's new one.
  void NextWorld() {
    m_Game.World.SelectedObject = nullptr;
    db.reset();
    deleted.reset();
    deleted = std::make_unique<TDeletedObjects>();
    db = std::make_unique<TObjects>();
  }

  std::unique_ptr<TFProductQueue> window = std::make_unique<TFProductQueue>();
};

// Shown again in the next game on a planet it cannot edit (another player's),
// the window's buttons and the server's queue notices find no planet.
TEST_F(QueueWindow, ThePlanetOfAClosedGameIsNotReachedFromTheNextOne) {
  m_Game.World.SelectedObject = OwnPlanet(3);
  window->show();
  ASSERT_NE(window->Editor.Planet(), nullptr);
  window->hide();

  NextWorld();
  TPlanet* foreign = NewPlanet(3, 3000, 3000);
  foreign->Object.IdOwner = 2;
  m_Game.World.SelectedObject = foreign;
  window->show();
  EXPECT_EQ(window->Editor.Planet(), nullptr);
  window->bnTemplateClick();
  window->OnNotify(nkMain, mnQueueChanged, 3);
  window->OnNotify(nkMain, mnQueueRebuilt, 3);
  EXPECT_EQ(window->Editor.Edited(), nullptr);
  window->hide();
}

}  // namespace
