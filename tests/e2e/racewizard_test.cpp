// A newcomer's way into the demo galaxy through the race wizard, end to end:
// the client's own program start on a program folder holding only the races
// the client ships, the demo server on loopback with the demo's own race
// already registered. The newcomer selects the server, presses Register, makes
// a race of his own in the wizard (a predefined race as the start, his name,
// login and password) and saves it; the server accepts it as a second race
// beside the demo's, the client logs in and the map opens on the new race's
// home planet. The main menu's race wizard and view race items then show the
// new race.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/objectkey.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/planets/planet.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/racefile.h"
#include "client/session/universe.h"
#include "client/ui/dialogs/player/race.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "platform/ini/inifile.h"
#include "platform/ui/qtext.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFRaceWizard* RaceWizard() { return TestSupport::ProgramWindow<TFRaceWizard>(); }

using TestSupport::DemoGalaxy;
using TestSupport::DemoServer;

std::string Text(const QString& text) { return Platform::FromQString(text); }

class NewcomerRun : public TestSupport::DemoProgramTest {
 protected:
  // A program folder holding only the races the client ships.
  NewcomerRun() {
    options.galaxy = {7, 300};
    copyDemoRace = false;
    copyShippedRaces = true;
  }

  // The demo's own race has been playing here before the newcomer comes.
  void BeforeServing(DemoServer& demo) override {
    RaceRecord race;
    std::strcpy(race.RaceName, "Demo Pioneers");
    std::strcpy(race.LognName, "PIONEER");
    std::memcpy(race.Language, "ENG", 4);
    race.RaceInfo = 0x01;
    race.Emblem = 3;
    demo.AddRace("PIONEER", race);
  }

  // The galaxy's home planet of the own race.
  const DemoGalaxy::Planet& Home() const {
    const DemoGalaxy::Planet* home = nullptr;
    for (const auto& p : server->Galaxy().Planets())
      if (p.state == DemoGalaxy::Own && p.starbase && (home == nullptr || p.population > home->population)) home = &p;
    return *home;
  }
};

TEST_F(NewcomerRun, ANewRaceMadeInTheWizardIsRegisteredBesideTheDemoRaceAndSeesItsHome) {
  struct {
    int step = 0;
    bool wizardShown = false;
    std::string wizardStart;  // the race the wizard came up with
    std::string saveProposal;
    bool finishEnabled = false;
    bool loggedIn = false;
    bool homeOwn = false, homeStarbase = false;
    bool homeInView = false;
    std::string self, sixth;
    std::string menuWizardName, menuWizardCaption;
    std::string viewName;
    bool viewReadOnly = false, viewFinishEnabled = true;
  } seen;
  const std::string urc = folder + "/DATA/Newcomer.urc";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);

  Game::TStartupHooks hooks;
  hooks.running = [&] {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      QWidget* modal = QApplication::activeModalWidget();
      const bool wizardUp = RaceWizard() != nullptr && modal == RaceWizard();
      if (std::chrono::steady_clock::now() > deadline) {
        if (wizardUp) RaceWizard()->bnCancel->click();
        timer->stop();
        MainWindow()->close();
        return;
      }
      switch (seen.step) {
        case 0: {  // select the server, press Register
          if (Session().FServers == nullptr || Session().FServers->SvrList->topLevelItemCount() == 0) return;
          QTreeWidgetItem* row = Session().FServers->SvrList->topLevelItem(0);
          if (Session().FServers->SvrList->selectedItems() != QList<QTreeWidgetItem*>{row}) {
            Session().FServers->SvrList->setCurrentItem(row);
            return;
          }
          if (!Session().FServers->bnRegister->isEnabled()) return;
          seen.step = 1;
          QTimer::singleShot(0, Session().FServers->bnRegister, [] { Session().FServers->bnRegister->click(); });
          return;
        }
        case 1: {  // the wizard: a race of his own
          if (!wizardUp) return;
          seen.wizardShown = true;
          seen.wizardStart = Text(RaceWizard()->eRaceName->text());
          RaceWizard()->AskSaveFile = [&](const std::string& folderAsked, const std::string& name) {
            seen.saveProposal = name + " in " + folderAsked;
            return urc;
          };
          RaceWizard()->rbRace[4]->click();  // start from the nomads
          RaceWizard()->eRaceName->setText("Star Nomads");
          RaceWizard()->eLognName->setText("NEWBIE");
          RaceWizard()->ePassword->setText("NOMAD7");
          RaceWizard()->bnNext->click();
          RaceWizard()->EnvButtonDown(0, 3);  // a narrower gravity range
          RaceWizard()->EnvButtonUp();
          seen.finishEnabled = RaceWizard()->bnFinish->isEnabled();
          seen.step = 2;
          RaceWizard()->bnFinish->click();
          return;
        }
        case 2: {  // logged in with the whole galaxy, the map on the home planet
          if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded))
            return;
          if (TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0) return;
          if (MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode) return;
          seen.loggedIn = true;
          const DemoGalaxy::Planet& home = Home();
          auto* planet = dynamic_cast<TPlanet*>(Game::World().ObjectDatabase->FindObject(
              TObjectKey::Make(otPlanet, home.owner, server->Galaxy().KeySector(home.x, home.y), home.id)));
          seen.homeOwn = planet != nullptr && planet->IsOwn();
          seen.homeStarbase = planet != nullptr && planet->HasStarbase();
          seen.homeInView =
              MainWindow()->Scanner->rect().contains(MainWindow()->MapMouse().UniverseToScreen({home.x, home.y}));
          if (PlayerState().Players != nullptr) {
            seen.self = PlayerState().Players->PlayerDisplayName(1, false).c_str();
            seen.sixth = PlayerState().Players->PlayerDisplayName(6, false).c_str();
          }
          seen.step = 3;
          QAction* item = MainWindow()->findChild<QAction*>("MainFileRaceWizard");
          QTimer::singleShot(0, MainWindow(), [item] { item->trigger(); });
          return;
        }
        case 3:  // the main menu's race wizard: the last race file
          if (!wizardUp) return;
          seen.menuWizardName = Text(RaceWizard()->eRaceName->text());
          seen.menuWizardCaption = Text(RaceWizard()->windowTitle());
          RaceWizard()->bnCancel->click();
          seen.step = 4;
          QTimer::singleShot(0, MainWindow(), [] { MainWindow()->findChild<QAction*>("MainViewRace")->trigger(); });
          return;
        case 4:  // view race: the open game's race, read-only
          if (!wizardUp) return;
          seen.viewName = Text(RaceWizard()->eRaceName->text());
          seen.viewReadOnly = RaceWizard()->ReadOnly();
          seen.viewFinishEnabled = RaceWizard()->bnFinish->isEnabled();
          RaceWizard()->bnCancel->click();
          seen.step = 5;
          timer->stop();
          QTimer::singleShot(0, MainWindow(), [] { MainWindow()->close(); });
          return;
        default:
          return;
      }
    });
    timer->start(50);
  };
  EXPECT_EQ(RunProgram(hooks, "orvane"), 0);

  // The wizard came up on the default race the client ships, with no login.
  ASSERT_TRUE(seen.wizardShown);
  EXPECT_EQ(seen.wizardStart, "Humanoids");
  EXPECT_TRUE(seen.finishEnabled);
  EXPECT_EQ(seen.saveProposal, " in " + folder + "/DATA");
  // The race file of his own, its password protected, remembered as the last.
  RaceRecord saved;
  ASSERT_TRUE(LoadRaceFile(urc, saved));
  EXPECT_STREQ(saved.RaceName, "Star Nomads");
  EXPECT_STREQ(saved.LognName, "NEWBIE");
  EXPECT_STREQ(saved.Password, "NOMAD7");
  EXPECT_EQ(saved.RaceInfo & 0x0F, 4);
  EXPECT_EQ(saved.EnvMax[0] - saved.EnvMin[0], 58);  // the nomads' 60, narrowed
  EXPECT_EQ(TestSupport::ReadFileBytes(urc).find("NOMAD7"), std::string::npos);
  Platform::TIniFile startup(folder + "/STARTUP.INI");
  EXPECT_EQ(startup.ReadString("Public", "LastRace", ""), urc);

  // The server holds both races; the new one as it was made.
  EXPECT_EQ(server->RegisteredLogins(), (std::vector<std::string>{"PIONEER", "NEWBIE"}));
  EXPECT_STREQ(server->RaceOf("NEWBIE").RaceName, "Star Nomads");
  EXPECT_EQ(server->RaceOf("NEWBIE").EnvMin[0], saved.EnvMin[0]);

  // Logged in: its home planet is its own, with a starbase, on the map; the
  // demo's race is a neighbour.
  ASSERT_TRUE(seen.loggedIn);
  EXPECT_TRUE(seen.homeOwn);
  EXPECT_TRUE(seen.homeStarbase);
  EXPECT_TRUE(seen.homeInView);
  EXPECT_EQ(seen.self, "*Star Nomads (ENG)");
  EXPECT_EQ(seen.sixth, "Demo Pioneers (ENG)");

  // The main menu: the wizard on the last race file, and the game's race read-only.
  EXPECT_EQ(seen.menuWizardName, "Star Nomads");
  EXPECT_EQ(seen.menuWizardCaption, "Race wizard - NEWCOMER.URC");
  EXPECT_EQ(seen.viewName, "Star Nomads");
  EXPECT_TRUE(seen.viewReadOnly);
  EXPECT_FALSE(seen.viewFinishEnabled);
}

}  // namespace
