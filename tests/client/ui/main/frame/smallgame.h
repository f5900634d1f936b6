// A small game for the tests that open the main window: a program folder of
// the given language texts and the main window's pictures, a 10 x 10 sector
// map at scale 1, and two players (1, the own one, and 2); and the one fixture
// of those tests, which opens the real main window on it (SmallGameWindow).
#pragma once
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/worldclasses.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/mainnotices.h"
#include "client/ui/main/frame/mapfocus.h"
#include "client/ui/main/frame/testgame.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/maplinks.h"
#include "client/ui/main/map/mappaths.h"
#include "client/ui/main/map/starmap.h"
#include "support/freshgame.h"
#include "support/pictures.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace TestSupport {

// False when the folder could not be laid out or the game's constants not derived.
inline bool PrepareSmallGame(TFreshGame& game, const std::string& root, const std::string& controls) {
  using namespace Game;
  std::filesystem::create_directories(root + "/TEXT/ENG");
  std::filesystem::create_directories(root + "/DATA/G");
  if (!WriteMainPictures(root) || !WriteFileBytes(root + "/TEXT/ENG/CONTROLS.TXT", controls)) return false;
  RootPath = root.c_str();
  LangPath = (root + "/TEXT/ENG").c_str();
  GamePath = (root + "/DATA/G").c_str();
  MainFormPlacement = {0, 10, 10, 1000, 700};
  CommonSets = 0;
  ResetServerParams();
  TServerParams& params = game.Server.ServerParams;
  params.UniverseSize = 10;
  params.UnitsPerYear = 600;
  params.SectorCount = 100;
  params.MapScale = 1;
  const uint32_t units[6] = {1, 2, 5, 10, 50, 600};
  std::copy(units, units + 6, params.TimeUnits);
  params.ModelTime = 6000;
  if (!DeriveGameConstants()) return false;
  InstallWorldClasses();
  DefaultWorldPlayers().Clear();
  DefaultWorldPlayers().Self = 1;
  DefaultWorldPlayers().Set(1, "Self", 4);
  DefaultWorldPlayers().Set(2, "Other", 0);
  SetWorldPlayers(nullptr);
  ResetWorldView();
  // The map draws the live model, as the program start has it do.
  game.Map.MapRoutes = &WorldMapRoutes();
  game.Map.PlayerColorHook = WorldPlayerColor;
  return true;
}

// Ends a small game as the window tests hold it: the window first, then the
// session without saving, whose model owns the database and the deleted list.
template <class M, class G, class D, class B, class V>
void EndSmallGame(Game::TServerState& server, M& main, G& game, D& deleted, B& db, V& view) {
  Game::ForgetFocusPoint();
  Game::ResetWorldView();
  main.reset();
  server.UniverseState = Game::usDatabaseClean;
  deleted.release();
  db.release();
  game.reset();
  view.reset();
}

// Shows a main window made by a test as the start-up leaves it: shown, its
// events handled, its own timers stopped (they would run passes at the test's
// clock), and every window of the start-up marked as made.
template <class M>
void ShowMainWindow(M& main, Game::TMainFrameState& frame) {
  main.show();
  QApplication::processEvents();
  for (QTimer* t : main.template findChildren<QTimer*>()) t->stop();
  frame.FormsCreated = true;
}

// The fixture of the tests that drive the real main window (M: TFMain or a
// test's recording subclass) over the small game. OpenWindow lays out the
// game's folder with the given texts, makes the database, the view and the
// window with its seams installed and shows it (beforeShow runs on the made
// window first); OpenGame starts the game session on the scripted server over
// that database and marks the game loaded; ShowGame resets the view to the
// game at the largest zoom. A test sets its game's state through m_Game.
template <class M = Game::TFMain>
class SmallGameWindow : public QtAppTest {
 protected:
  void OpenWindow(const std::string& controls, const std::function<void()>& beforeShow = {}) {
    root = temp.Path();
    ASSERT_TRUE(PrepareSmallGame(m_Game, root, controls));
    m_Game.Server.UniverseState = 0;
    deleted = std::make_unique<Game::TDeletedObjects>();
    db = std::make_unique<Game::TObjects>();
    view = std::make_unique<Game::TBackBuffer>();
    main = std::make_unique<M>(nullptr, Game::TDockedWindowFactories{}, m_Game.Mail);
    Game::InstallMainWindowSeams(*main);
    ASSERT_TRUE(main->Created());
    if (beforeShow) beforeShow();
    ShowMainWindow(*main, m_Game.Frame);
  }
  void OpenGame() {
    game = std::make_unique<MainTestSupport::TestGame>(m_Game, root, root + "/DATA/G");
    // The world reads the players set up above, not a players model.
    Game::SetWorldPlayers(nullptr);
    new Game::TUniverse(game->entry, true, game->model);
    m_Game.Server.UniverseState |= Game::usLoaded;
  }
  void ShowGame() {
    main->ResetMainView(1);
    main->ApplyZoom(11);
  }
  void TearDown() override { EndSmallGame(m_Game.Server, main, game, deleted, db, view); }

  // Places a new object of the owner at the point in the database.
  template <class T>
  T* Put(T* object, uint8_t owner, int32_t x, int32_t y, uint32_t id) {
    object->Object.IdOwner = owner;
    object->Object.IdName = id;
    object->Position = {x, y};
    Game::SectorInsertObject(db->HoldingSector(x, y), object);
    return object;
  }

  // First, so that all below is made in it and gone before it; a fixture
  // derived from this one sets its game up here too.
  TFreshGame m_Game;
  // The model's notices reach the window as in the running program.
  MainTestSupport::MainWindowNotices notices;
  TempDir temp;
  std::string root;
  std::unique_ptr<MainTestSupport::TestGame> game;
  std::unique_ptr<Game::TDeletedObjects> deleted;
  std::unique_ptr<Game::TObjects> db;
  std::unique_ptr<Game::TBackBuffer> view;
  std::unique_ptr<M> main;
};

}  // namespace TestSupport
