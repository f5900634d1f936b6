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
#include "support/pictures.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace TestSupport {

// False when the folder could not be laid out or the game's constants not derived.
inline bool PrepareSmallGame(const std::string& root, const std::string& controls) {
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
  Server().ServerParams.UniverseSize = 10;
  Server().ServerParams.UnitsPerYear = 600;
  Server().ServerParams.SectorCount = 100;
  Server().ServerParams.MapScale = 1;
  const uint32_t units[6] = {1, 2, 5, 10, 50, 600};
  std::copy(units, units + 6, Server().ServerParams.TimeUnits);
  Server().ServerParams.ModelTime = 6000;
  if (!DeriveGameConstants()) return false;
  InstallWorldClasses();
  DefaultWorldPlayers().Clear();
  DefaultWorldPlayers().Self = 1;
  DefaultWorldPlayers().Set(1, "Self", 4);
  DefaultWorldPlayers().Set(2, "Other", 0);
  SetWorldPlayers(nullptr);
  ResetWorldView();
  // The map draws the live model, as the program start has it do.
  MapState().MapRoutes = &WorldMapRoutes();
  MapState().PlayerColorHook = WorldPlayerColor;
  return true;
}

// Ends a small game as the window tests hold it: the window first, then the
// session without saving, whose model owns the database and the deleted list.
template <class M, class G, class D, class B, class V>
void EndSmallGame(M& main, G& game, D& deleted, B& db, V& view) {
  Game::ForgetFocusPoint();
  Game::ResetWorldView();
  main.reset();
  Game::Server().UniverseState = Game::usDatabaseClean;
  deleted.release();
  db.release();
  game.reset();
  view.reset();
  Game::Server().UniverseState = 0;
  Game::MapState().PlayerColorHook = nullptr;
}

// Shows a main window made by a test as the start-up leaves it: shown, its
// events handled, its own timers stopped (they would run passes at the test's
// clock), and every window of the start-up marked as made.
template <class M>
void ShowMainWindow(M& main) {
  main.show();
  QApplication::processEvents();
  for (QTimer* t : main.template findChildren<QTimer*>()) t->stop();
  Game::Frame().FormsCreated = true;
}

// The fixture of the tests that drive the real main window (M: TFMain or a
// test's recording subclass) over the small game. OpenWindow lays out the
// game's folder with the given texts, makes the database, the view and the
// window with its seams installed and shows it (beforeShow runs on the made
// window first); OpenGame starts the game session on the scripted server over
// that database and marks the game loaded; ShowGame resets the view to the
// game at the largest zoom.
template <class M = Game::TFMain>
class SmallGameWindow : public QtAppTest {
 protected:
  void OpenWindow(const std::string& controls, const std::function<void()>& beforeShow = {}) {
    root = temp.Path();
    ASSERT_TRUE(PrepareSmallGame(root, controls));
    Game::Server().UniverseState = 0;
    deleted = std::make_unique<Game::TDeletedObjects>();
    db = std::make_unique<Game::TObjects>();
    view = std::make_unique<Game::TBackBuffer>();
    main = std::make_unique<M>(nullptr, Game::TDockedWindowFactories{}, Game::Mail());
    Game::InstallMainWindowSeams(*main);
    ASSERT_TRUE(main->Created());
    if (beforeShow) beforeShow();
    ShowMainWindow(*main);
  }
  void OpenGame() {
    game = std::make_unique<MainTestSupport::TestGame>(root, root + "/DATA/G");
    // The world reads the players set up above, not a players model.
    Game::SetWorldPlayers(nullptr);
    new Game::TUniverse(game->entry, true, game->model);
    Game::Server().UniverseState |= Game::usLoaded;
  }
  void ShowGame() {
    main->ResetMainView(1);
    main->ApplyZoom(11);
  }
  void TearDown() override {
    EndSmallGame(main, game, deleted, db, view);
    Game::ResetServerParams();
  }

  // Places a new object of the owner at the point in the database.
  template <class T>
  T* Put(T* object, uint8_t owner, int32_t x, int32_t y, uint32_t id) {
    object->Object.IdOwner = owner;
    object->Object.IdName = id;
    object->Position = {x, y};
    Game::SectorInsertObject(db->HoldingSector(x, y), object);
    return object;
  }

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
