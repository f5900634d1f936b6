#include "orvane/winmain.h"
#include "orvane/gamecontext.h"
#include "orvane/sessionseams.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/forms/repaird.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/startup/startup.h"
#include "client/foundation/text/labels.h"
#include "client/model/mail/mailtable.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/designs/playertechnology.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/players/production/pqtemplate.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/production/productionqueue.h"
#include "client/model/tablemodels/tablesettings.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/battles/battle.h"
#include "client/model/world/playerslink.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/modelparts.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/battle/bboard.h"
#include "client/ui/commands/planet/neighbourspage.h"
#include "client/ui/commands/planet/planetpage.h"
#include "client/ui/commands/planet/productiondialogs.h"
#include "client/ui/commands/route/fleettaskpage.h"
#include "client/ui/commands/tasks/taskpages.h"
#include "client/ui/dialogs/designs/desgview.h"
#include "client/ui/dialogs/designs/techprev.h"
#include "client/ui/dialogs/player/race.h"
#include "client/ui/help/help.h"
#include "client/ui/mailwin/eventsform.h"
#include "client/ui/mailwin/mailform.h"
#include "client/ui/mailwin/maillogic.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/mainhost.h"
#include "client/ui/main/frame/mapfocus.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/maplinks.h"
#include "client/ui/main/map/mappaths.h"
#include "client/ui/main/map/starmap.h"
#include "client/ui/main/panels/markerpanel.h"
#include "client/ui/main/panels/memo.h"
#include "client/ui/main/panels/panelcommon.h"
#include "client/ui/main/panels/starbasepanel.h"
#include "client/ui/tables/sendm2r.h"
#include "client/ui/tables/tablewindows.h"
#include "orvane/wiremenus.h"
#include "platform/ini/inifile.h"
#include "platform/text/textfolder.h"
#include "platform/ui/messagebox.h"
#include "support/mainwindow.h"
#include "support/pictures.h"
#include "support/programwindows.h"
#include "support/scopedenv.h"
#include "support/scriptserver.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::ReadFileBytes;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

// Runs the whole start-up in this process on a program folder of its own. Modal
// windows are answered as a player would: the language dialog with OK, the
// repair dialog with Continue, message boxes with OK; each is recorded.
class WinMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = temp.File("Orvane Prog");
    fs::create_directories(folder + "/TEXT/ENG");
    WriteFileBytes(folder + "/TEXT/LANGUAGE.INI", "[Head]\nCounter=1\nCurrent=0\n[Lang0]\nId=ENG\nName=English\n");
    WriteFileBytes(folder + "/TEXT/ENG/ELEMENT.TXT", "[Common]\nF00=Orvane says\n");
    TestSupport::WriteMainPictures(folder);
    Game::SetProgramFolder(folder.c_str());
    for (auto& label : Game::lblCommonF) label = "";  // as in a fresh process
    hooks.applicationCreated = [this] {
      auto* timer = new QTimer(qApp);
      QObject::connect(timer, &QTimer::timeout, [this] { AnswerModal(); });
      timer->start(5);
    };
    hooks.formCreated = [this](int position, QWidget* window) {
      created.push_back(std::to_string(position) + " " + window->metaObject()->className());
    };
  }
  void TearDown() override { Game::SetProgramFolder(""); }

  void AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      events.push_back("box " + box->windowTitle().toStdString() + ": " + box->text().toStdString());
      box->button(QMessageBox::Ok)->click();
    } else if (auto* repair = qobject_cast<Game::TFRepairFiles*>(modal)) {
      events.push_back("repair, Crush=" + Platform::TIniFile(Ini()).ReadString("Public", "Crush", "<none>"));
      repair->bnContinue->click();
    } else if (modal->inherits("Game::TDlgChoiceLang")) {
      events.push_back("language");
      modal->findChild<QPushButton*>("bnOK")->click();
    }
    if (afterAnswer) afterAnswer();
  }

  // Ends the run from inside the loop after the given placement.
  void CloseWith(std::function<void(Game::TFMain&)> place) {
    hooks.running = [this, place] {
      running = TestSupport::MainWindow() && TestSupport::MainWindow()->isVisible();
      place(*TestSupport::MainWindow());
      TestSupport::MainWindow()->close();
    };
  }

  int Run() {
    static char name[] = "orvane";
    static char* argv[] = {name, nullptr};
    return Game::WinMain(1, argv, &hooks);
  }

  std::string Ini() const { return folder + "/STARTUP.INI"; }
  std::string Read(const char* section, const char* key) {
    return Platform::TIniFile(Ini()).ReadString(section, key, "<none>");
  }

  TempDir temp;
  std::string folder;
  Game::TStartupHooks hooks;
  std::vector<std::string> events;
  std::vector<std::string> created;
  bool running = false;
  std::function<void()> afterAnswer;
};

TEST_F(WinMainTest, FirstStartCreatesTheWindowsInOrderAndKeepsThePlacement) {
  std::vector<std::string> visible;
  hooks.running = [&] {
    running = true;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) visible.push_back(w->metaObject()->className());
    EXPECT_TRUE(Game::Frame().FormsCreated);
    EXPECT_NE(Game::MapState().BackBuffer, nullptr);
    // The intro names this client's version, not 0.0.0.0x000.
    EXPECT_EQ(Game::MapState().BackBuffer->VersionWord, Game::DatabaseVersion);
    EXPECT_EQ(Game::MapState().BackBuffer->BuildNumber, Game::ClientBuild);
    EXPECT_NE(Game::Session().Servers, nullptr);
    // The tables' layouts (the mail list's too) are saved and read with the
    // interface settings.
    EXPECT_NE(dynamic_cast<Game::TTableLayouts*>(Game::TableSections()), nullptr);
    EXPECT_EQ(TestSupport::MainWindow()->windowTitle(), "Orvane");
    // A model notice reaches the main window through the context's up-calls
    // (a sent one that a window took ends the drain pass).
    // The running program's own game: the test holds none of its own here.
    Game::TProgramState& program = Game::Program();
    program.DrainCounter = 0;
    Game::NotifyMainForm(Game::nkMain, 15, 0);
    EXPECT_EQ(program.DrainCounter, 100);
    program.DrainCounter = 0;
    // The event and mail store takes the model's events and mail.
    EXPECT_NE(dynamic_cast<Game::TMailStoreUpcalls*>(Game::ModelUpcalls()), nullptr);
    // The session feeds the model, the store among its parts, and takes its commands.
    // The server list hands every game it opens the parts and the up-calls.
    ASSERT_NE(Game::Session().FServers, nullptr);
    EXPECT_NE(dynamic_cast<Game::TMailStoreParts*>(Game::Session().FServers->Model().Parts), nullptr);
    EXPECT_EQ(Game::Session().FServers->Model().Upcalls, Game::ModelUpcalls());
    EXPECT_EQ(Game::CommandSink(), &Game::SessionCommandSink());
    // The design window, the technology browser and the help window open
    // from the main menu.
    EXPECT_NE(dynamic_cast<Game::TProgramMenuDialogs*>(&Game::MainMenuDialogs()), nullptr);
    TestSupport::MainWindow()->showNormal();
    TestSupport::MainWindow()->move(30, 40);
    TestSupport::MainWindow()->resize(900, 640);
    TestSupport::MainWindow()->close();
  };
  ASSERT_EQ(Run(), 0);

  EXPECT_TRUE(running);
  EXPECT_EQ(Game::ModelUpcalls(), nullptr);
  EXPECT_EQ(Game::CommandSink(), nullptr);
  EXPECT_EQ(events, std::vector<std::string>{"language"});
  const std::vector<std::string> order = {
      "1 Game::TFMain",       "2 Game::TFServers",       "3 Game::TFRaceWizard",  "4 Game::TFFind",
      "5 Game::TFTechnology", "6 Game::TFBattle",        "7 Game::TFPlanetTable", "8 Game::TFFleetTable",
      "9 Game::TFOtherTable", "10 Game::TFScore",        "11 Game::TFCmdDesign",  "12 Game::TFResearch",
      "13 Game::TFPlayerRel", "14 Game::TFProductQueue", "15 Game::TFParams",     "16 Game::TDlgGreed",
      "17 Game::TDlgScanner", "18 Game::TDlgPath",       "19 Game::TDlgMField",   "20 Game::TDlgFMarker",
      "21 Game::TDlgFSMove",  "22 Game::TDlgSelfFleets", "23 Game::TDlgFAMove",   "24 Game::TDlgEnemyFleets",
      "25 Game::TDlgFRace",   "26 Game::TFMRefresh"};
  EXPECT_EQ(created, order);
  EXPECT_EQ(visible, std::vector<std::string>{"Game::TFMain"});

  EXPECT_EQ(Read("Public", "RootPath"), folder);
  EXPECT_EQ(Read("Public", "LangPath"), folder + "/TEXT/ENG");
  EXPECT_EQ(Read("Public", "Crush"), "<none>");
  EXPECT_EQ(Read("MainForm", "IsMaximized"), "0");
  const QRect placed(std::stoi(Read("MainForm", "Left")), std::stoi(Read("MainForm", "Top")),
                     std::stoi(Read("MainForm", "Width")), std::stoi(Read("MainForm", "Height")));
  EXPECT_EQ(placed, QRect(30, 40, 900, 640));
  // Everything of the run is gone.
  EXPECT_EQ(TestSupport::MainWindow(), nullptr);
  EXPECT_EQ(Game::MapState().BackBuffer, nullptr);
  EXPECT_EQ(Game::Session().Servers, nullptr);
  EXPECT_EQ(Game::TableSections(), nullptr);
  EXPECT_EQ(dynamic_cast<Game::TProgramMenuDialogs*>(&Game::MainMenuDialogs()), nullptr);
  EXPECT_FALSE(Game::Frame().FormsCreated);

  // The next start opens the window where it was.
  QRect reopened;
  bool maximized = true;
  CloseWith([&](Game::TFMain& main) {
    reopened = QRect(main.pos(), main.size());
    maximized = main.isMaximized();
  });
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(reopened, QRect(30, 40, 900, 640));
  EXPECT_FALSE(maximized);
  EXPECT_EQ(events, std::vector<std::string>{"language"});
}

TEST_F(WinMainTest, TheProgramStartInstallsTheSeamsOfTheLowerLayers) {
  Platform::SetLanguageFolderSource(nullptr);
  std::string languageFolder;
  bool pickers = false, worldHost = false, sessionHost = false, serverListSaver = false, battleViewer = false,
       research = false, raceWizard = false, tables = false, mailWindows = false, newsSound = false,
       crossWindows = false, mapRefresh = false, markers = false, fleetPages = false, routePage = false,
       summaryPanels = false, planetPages = false;
  // The task parts sit in the fleet task page.
  bool taskParts = false;
  // A message box marks the main window modal while it shows, and no longer.
  int modalInBox = -1, modalAfterBox = -1;
  CloseWith([&](Game::TFMain& main) {
    QTimer::singleShot(0, [&] {
      modalInBox = main.ModalOpen;
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    Platform::TellPlayer(&main, "Title", "Text");
    modalAfterBox = main.ModalOpen;
    // The marker panel answers the map's editing and the summary, shares through the send dialog, and the
    // memo button opens the memo dialog.
    auto* markerPanel = dynamic_cast<Game::TMarkerPanel*>(main.SummaryHooks[Game::otMarker]);
    markers = markerPanel != nullptr && main.MarkerPanel == markerPanel &&
              markerPanel->SendToRaces == &Game::ShowSendMarkerDialog && main.MemoDialog == &Game::ShowMemoDialog;
    // The fleet pages fill their tabs; the battle viewer and the starbase
    // panel reach the battle-plan editor and the mass-driver limit dialog.
    const auto* starbase = dynamic_cast<Game::TStarbasePanel*>(main.SummaryHooks[0]);
    fleetPages = main.Pages().Page(Game::cmdFleetItems) != nullptr &&
                 main.Pages().Page(Game::cmdFleetMerge) != nullptr &&
                 main.Pages().Page(Game::cmdFleetSplit) != nullptr && Game::BattleViewerDialogs() != nullptr &&
                 starbase != nullptr && starbase->ShowMassDriverLimitDialog != nullptr;
    // The fleet task page drives the command panel's page and the map's route editing.
    auto* page = dynamic_cast<Game::TFleetTaskPage*>(main.Pages().Page(Game::cmdFleetTasks));
    routePage = page != nullptr && main.WayPointEditor == page && Game::WorldMapRoutes().HasEditedWayPoints();
    summaryPanels = dynamic_cast<Game::TWindowDialogs*>(Game::SummaryPanelLinks()) != nullptr;
    for (int type : {0, 2, 3, 4, 5, 6, 7, 8}) summaryPanels = summaryPanels && main.SummaryHooks[type] != nullptr;
    // The planet and neighbours pages fill their tabs; the production windows
    // they and the planet table open are reached.
    planetPages = dynamic_cast<Game::TPlanetCommandPage*>(main.Pages().Page(Game::cmdPlanet)) != nullptr &&
                  dynamic_cast<Game::TNeighboursPage*>(main.Pages().Page(Game::cmdNeighbours)) != nullptr &&
                  Game::ProductionDialogs() != nullptr;
    battleViewer = dynamic_cast<Game::TBattleViewer*>(&Game::BattleHost()) != nullptr &&
                   dynamic_cast<Game::TBattleViewer*>(&Game::BattleViewerLink()) != nullptr;
    raceWizard = dynamic_cast<Game::TProgramMenuDialogs*>(&Game::MainMenuDialogs()) != nullptr &&
                 Game::Session().FServers->RaceWizard && Game::Session().FServers->RepairLogin &&
                 Game::RaceFileListener() == TestSupport::ProgramWindow<Game::TFRaceWizard>();
    tables = dynamic_cast<Game::TTableWindows*>(&Game::TableWindowLink()) != nullptr &&
             dynamic_cast<Game::TProgramMenuDialogs*>(&Game::MainMenuDialogs()) != nullptr;
    const auto* mail = qobject_cast<Game::TMailForm*>(main.MailForm);
    const auto* events = qobject_cast<Game::TEventsForm*>(main.EventsForm);
    mailWindows = mail != nullptr && events != nullptr;
    newsSound = mailWindows && mail->Links().PlayNewsSound && events->Links().PlayNewsSound;
    // The windows reach each other: an event's battle and technology, a
    // battle participant's design.
    using TShowBattle = void (*)(uint32_t);
    const auto* showBattle = mailWindows ? events->Links().ShowBattleRecord.target<TShowBattle>() : nullptr;
    crossWindows = showBattle != nullptr && *showBattle == &Game::OpenBattleViewer &&
                   events->Links().EventTechPreview && Game::BattleViewerDialogs() != nullptr;
    languageFolder = Platform::LanguageFolder();
    research = dynamic_cast<Game::TProgramMenuDialogs*>(&Game::MainMenuDialogs()) != nullptr;
    pickers = Game::ProductionPickers() != nullptr;
    // The list is saved, and the idle loop follows a request queued there.
    serverListSaver =
        main.SaveServerList != nullptr && main.SaveServerList() && Game::Session().FServers->RequestQueued;
    worldHost = dynamic_cast<Game::TMainWorldHost*>(&Game::WorldHost()) != nullptr;
    sessionHost = dynamic_cast<Game::TMainSessionHost*>(&Game::SessionHost()) != nullptr;
    mapRefresh = dynamic_cast<Game::TGameUpcalls*>(Game::ModelUpcalls()) != nullptr;
    const auto* tasks = dynamic_cast<Game::TFleetTaskPage*>(main.Pages().Page(Game::cmdFleetTasks));
    taskParts = tasks != nullptr && dynamic_cast<Game::TTaskPages*>(tasks->Parts()) != nullptr;
  });
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(running);
  EXPECT_EQ(modalInBox, 1);
  EXPECT_EQ(modalAfterBox, 0);
  EXPECT_EQ(languageFolder, Game::LangPath.c_str());
  EXPECT_NE(languageFolder, "");
  EXPECT_TRUE(pickers);
  EXPECT_TRUE(research);
  EXPECT_TRUE(worldHost);
  EXPECT_TRUE(sessionHost);
  EXPECT_TRUE(taskParts);
  EXPECT_TRUE(serverListSaver);
  EXPECT_TRUE(battleViewer);
  EXPECT_TRUE(raceWizard);
  EXPECT_TRUE(tables);
  EXPECT_TRUE(crossWindows);
  // The server's answer to a map refresh reaches the tool bar.
  EXPECT_TRUE(mapRefresh);
  EXPECT_TRUE(markers);
  EXPECT_TRUE(fleetPages);
  EXPECT_EQ(Game::BattleViewerDialogs(), nullptr);
  EXPECT_TRUE(routePage);
  EXPECT_FALSE(Game::WorldMapRoutes().HasEditedWayPoints());
  EXPECT_TRUE(summaryPanels);
  EXPECT_EQ(Game::SummaryPanelLinks(), nullptr);
  EXPECT_TRUE(planetPages);
  EXPECT_EQ(Game::ProductionDialogs(), nullptr);
  // The mail and events pages hold their windows, whose news sounds play.
  EXPECT_TRUE(mailWindows);
  EXPECT_TRUE(newsSound);
  // They go with the windows that answer them.
  EXPECT_EQ(Game::RaceFileListener(), nullptr);
  EXPECT_EQ(Game::ProductionPickers(), nullptr);
  EXPECT_EQ(dynamic_cast<Game::TTableWindows*>(&Game::TableWindowLink()), nullptr);
  EXPECT_EQ(dynamic_cast<Game::TMainWorldHost*>(&Game::WorldHost()), nullptr);
  EXPECT_EQ(dynamic_cast<Game::TMainSessionHost*>(&Game::SessionHost()), nullptr);
  EXPECT_EQ(dynamic_cast<Game::TBattleViewer*>(&Game::BattleHost()), nullptr);
  EXPECT_EQ(dynamic_cast<Game::TBattleViewer*>(&Game::BattleViewerLink()), nullptr);
  EXPECT_EQ(Game::ModelUpcalls(), nullptr);
}

// Every hook and sink the model and the session offer is installed by the
// program start: none is left at its do-nothing default while the program
// runs, and each goes again at its end. An entry whose answer is still being
// built names its issue in `waiting`.
// A modal window opened from another one gives back the mark it found: the
// battle-plan editor opened in the battle viewer leaves the viewer marked, so
// that the main window's normal keys stay off until the viewer closes too.
TEST_F(WinMainTest, TheBattlePlanEditorOpenedInTheViewerLeavesTheViewerMarked) {
  std::vector<int> marks;
  bool editorShown = false;
  CloseWith([&](Game::TFMain& main) {
    QTimer::singleShot(0, qApp, [&] {
      marks.push_back(main.ModalOpen);  // in the viewer
      QTimer::singleShot(0, qApp, [&] {
        marks.push_back(main.ModalOpen);  // in the editor
        QWidget* editor = QApplication::activeModalWidget();
        editorShown = editor != nullptr && editor != TestSupport::ProgramWindow<Game::TFBattle>();
        if (editorShown) editor->close();
      });
      Game::TFBattle* viewer = TestSupport::ProgramWindow<Game::TFBattle>();
      Game::BattleViewerDialogs()->BattlePlan(viewer, "Plan", 0, nullptr);
      marks.push_back(main.ModalOpen);  // back in the viewer
      viewer->reject();
    });
    Game::OpenBattleViewer(0);
    marks.push_back(main.ModalOpen);
  });
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(editorShown);
  EXPECT_EQ(marks, (std::vector<int>{1, 1, 1, 0}));
}

TEST_F(WinMainTest, TheProgramStartLeavesNoHookOfTheModelAndSessionEmpty) {
  struct TSeam {
    const char* name;
    std::function<bool()> installed;
    int waiting = 0;
  };
  using namespace Game;
  const std::vector<TSeam> seams = {
      // The world model.
      {"world host", [] { return dynamic_cast<TMainWorldHost*>(&WorldHost()) != nullptr; }},
      {"world object classes", [] { return ObjectCreator(otPlanet) != nullptr && ObjectCreator(otFleet) != nullptr; }},
      {"world players", [] { return &WorldPlayers() != &DefaultWorldPlayers(); }},
      {"battle host", [] { return dynamic_cast<TBattleViewer*>(&BattleHost()) != nullptr; }},
      {"terraform potential", [] { return PlayerState().UpdateTerraformPotential != nullptr; }},
      // The players model.
      {"players: the world's object database",
       [] { return dynamic_cast<TPlayersWorldLink*>(PlayersWorld()) != nullptr; }},
      {"the model's up-calls to the store and the windows",
       [] { return dynamic_cast<TGameUpcalls*>(ModelUpcalls()) != nullptr; }},
      {"players: the session's race record", [] { return dynamic_cast<TSessionRace*>(PlayersSession()) != nullptr; }},
      {"players: production templates", [] { return dynamic_cast<TPQTemplates*>(ProductionTemplates()) != nullptr; }},
      // The session.
      {"session host", [] { return dynamic_cast<TMainSessionHost*>(&SessionHost()) != nullptr; }},
      {"command sink", [] { return CommandSink() == &SessionCommandSink(); }},
      {"model parts with the mail store, handed to the server list's sessions",
       [] {
         return Session().FServers != nullptr &&
                dynamic_cast<TMailStoreParts*>(Session().FServers->Model().Parts) != nullptr;
       }},
      {"race file listener", [] { return RaceFileListener() != nullptr; }},
      {"mail synchronising while the main window catches up",
       [] {
         TFMain* main = TestSupport::MainWindow();
         if (main == nullptr || ModelUpcalls() == nullptr) return false;
         const uint8_t was = main->IdleLoop().SyncInProgress;
         main->IdleLoop().SyncInProgress = 1;
         const bool during = ModelUpcalls()->MailSynchronising();
         main->IdleLoop().SyncInProgress = 0;
         const bool after = ModelUpcalls()->MailSynchronising();
         main->IdleLoop().SyncInProgress = was;
         return during && !after;
       }},
      {"server list saver", [] { return Frame().FMain != nullptr && Frame().FMain->SaveServerList != nullptr; }},
      // The star map.
      {"map routes", [] { return MapState().MapRoutes == &WorldMapRoutes(); }},
      {"player colours", [] { return MapState().PlayerColorHook == &WorldPlayerColor; }},
      // The start-up and the transport.
      {"report box", [] { return Program().ReportHook != nullptr; }},
      {"program end", [] { return Program().EndProgramHook != nullptr; }},
      {"language dialog", [] { return Program().ChooseLanguageHook != nullptr; }},
      {"repair dialog", [] { return Program().RepairFilesHook != nullptr; }},
      {"start-up cursor", [] { return Program().StartupCursorHook != nullptr; }},
      {"received block wakes the idle loop", [] { return Program().BlockArrivedHook.load() != nullptr; }},
  };
  std::vector<std::string> missing, leftBehind;
  CloseWith([&](Game::TFMain&) {
    for (const TSeam& seam : seams)
      if (seam.waiting == 0 && !seam.installed()) missing.push_back(seam.name);
  });
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(running);
  EXPECT_EQ(missing, std::vector<std::string>{});
  // The ones that answer with the windows go with them.
  for (const char* name :
       {"world host", "session host", "battle host", "players: close the main window", "players: map refresh done",
        "players: race record shown", "players: object tables rebuilt", "server list saver", "report box", "event sink",
        "players: the session's race record", "players: the world's object database", "players: production templates",
        "map routes", "player colours"})
    for (const TSeam& seam : seams)
      if (std::string(seam.name) == name && seam.installed()) leftBehind.push_back(name);
  EXPECT_EQ(leftBehind, std::vector<std::string>{});
}

// The normal place is kept in every state: a window manager that does not
// maximise (or none) shows the window there at the next start.
TEST_F(WinMainTest, MaximisedOrMinimisedEndWritesIsMaximizedAndTheNormalPlace) {
  const std::string settings = "[Public]\nRootPath=" + folder + "\nLangPath=" + folder +
                               "/TEXT/ENG\n[MainForm]\nIsMaximized=0\nLeft=1\nTop=2\nWidth=3\nHeight=4\n";
  for (bool minimise : {false, true}) {
    SCOPED_TRACE(minimise ? "minimised" : "maximised");
    WriteFileBytes(Ini(), settings);
    CloseWith([minimise](Game::TFMain& main) {
      main.showNormal();
      main.move(100, 110);
      main.resize(900, 700);
      minimise ? main.showMinimized() : main.showMaximized();
    });
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(running);
    EXPECT_EQ(Read("MainForm", "IsMaximized"), "1");
    EXPECT_EQ(Read("MainForm", "Left") + " " + Read("MainForm", "Top") + " " + Read("MainForm", "Width") + " " +
                  Read("MainForm", "Height"),
              "100 110 900 700");
  }
  EXPECT_TRUE(events.empty());
}

// A place kept under a window manager, whose maximised frame began above and
// left of the screen, is shown on the screen at a start without one: the menu
// bar stays in reach.
TEST_F(WinMainTest, APlaceAboveTheScreenIsShownOnIt) {
  WriteFileBytes(Ini(), "[Public]\nRootPath=" + folder + "\nLangPath=" + folder +
                            "/TEXT/ENG\n[MainForm]\nIsMaximized=0\nLeft=-2\nTop=-29\nWidth=900\nHeight=640\n");
  QRect shown;
  QRect available;
  CloseWith([&](Game::TFMain& main) {
    shown = main.frameGeometry();
    available = main.screen()->availableGeometry();
  });
  ASSERT_EQ(Run(), 0);
  EXPECT_GE(shown.left(), available.left());
  EXPECT_GE(shown.top(), available.top());
}

// A program folder the client cannot write sends it to the per-user folder;
// where that cannot be made either, the start ends.
TEST_F(WinMainTest, UnwritableProgramFolderEndsWithOneReportAndNoWindow) {
  WriteFileBytes(temp.File("a file"), "");
  const TestSupport::TScopedEnv dataHome("XDG_DATA_HOME", temp.File("a file/data"));
  std::vector<std::string> folders = {temp.File("no/such/folder")};
  // Permissions do not hold back the superuser: there only the missing folder tells.
  const std::string readOnly = temp.File("read-only");
  if (geteuid() != 0) {
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    folders.push_back(readOnly);
  }
  for (const std::string& unwritable : folders) {
    SCOPED_TRACE(unwritable);
    events.clear();
    Game::SetProgramFolder(unwritable.c_str());
    CloseWith([](Game::TFMain&) {});
    EXPECT_EQ(Run(), -1);
    // The labels are not loaded yet: the box has an empty caption.
    EXPECT_EQ(events, std::vector<std::string>{"box : Error create STARTUP.INI..."});
    EXPECT_TRUE(created.empty());
    EXPECT_FALSE(running);
    EXPECT_FALSE(fs::exists(unwritable + "/STARTUP.INI"));
  }
  EXPECT_FALSE(fs::exists(temp.File("no")));
  if (fs::exists(readOnly)) fs::permissions(readOnly, fs::perms::owner_all, fs::perm_options::add);
}

TEST_F(WinMainTest, AMissingMainPictureEndsTheStartWithItsReportAndNoLoop) {
  fs::remove(folder + "/IMAGES/PLANETS.JPG");
  CloseWith([](Game::TFMain&) {});
  EXPECT_EQ(Run(), -1);
  // A first start asks for the language, then the picture is reported.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "language", "box Orvane says: Could not load resource: " + folder + "/IMAGES/PLANETS.JPG"}));
  EXPECT_FALSE(running);
}

TEST_F(WinMainTest, WindowCreationThrowingWritesTheCrashFlagAndTheNextStartOffersRepair) {
  const std::string settings = "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/ENG\n";
  WriteFileBytes(Ini(), settings);
  auto record = hooks.formCreated;
  hooks.formCreated = [&](int position, QWidget* window) {
    record(position, window);
    if (position == 6) throw std::runtime_error("Battle board failed");
  };
  CloseWith([](Game::TFMain&) {});
  const int crashed = Run();
  EXPECT_NE(crashed, 0);
  EXPECT_NE(crashed, -1);
  EXPECT_FALSE(running);
  EXPECT_EQ(created.size(), 6u);
  EXPECT_EQ(events, std::vector<std::string>{"box Orvane: Battle board failed."});
  EXPECT_EQ(Read("Public", "Crush"), "1");
  EXPECT_EQ(Read("MainForm", "IsMaximized"), "<none>");
  EXPECT_EQ(TestSupport::MainWindow(), nullptr);

  // The next start clears the flag before the repair dialog and then runs normally.
  events.clear();
  hooks.formCreated = record;
  CloseWith([](Game::TFMain&) {});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(running);
  EXPECT_EQ(events, std::vector<std::string>{"repair, Crush=0"});
  EXPECT_EQ(Read("Public", "Crush"), "0");
}

// A crashed end leaves the server list alone (its destructor would save), but
// stops its queries first: their network threads take the locks of the game,
// which goes with the program start.
TEST_F(WinMainTest, ACrashedEndLeavesNoQueryOfTheServerListRunning) {
  WriteFileBytes(Ini(), "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/ENG\n");
  TestSupport::ScriptServer server;
  ASSERT_TRUE(server.Listening());
  Game::TIServer* entry = nullptr;
  bool connected = false;
  auto record = hooks.formCreated;
  hooks.formCreated = [&](int position, QWidget* window) {
    record(position, window);
    if (position != 6) return;
    // A refresh under way: the server has taken the connection and not
    // answered yet.
    entry = new Game::TIServer("Silent");
    entry->Address = server.Address().c_str();
    Game::Session().Servers->Add(entry);
    Game::QueryServerInfo(*entry);
    Game::PollServerInfo(*entry);
    connected = server.Accept();
    throw std::runtime_error("Battle board failed");
  };
  const int crashed = Run();
  EXPECT_NE(crashed, 0);
  EXPECT_NE(crashed, -1);
  EXPECT_TRUE(connected);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->QueryClient(), nullptr);
  EXPECT_NE(entry->QueryClient()->GetState(), Game::TThread::tsRunning);
}

// After the repair dialog the hourglass shows while the windows are made, and
// the cursor of before comes back once they exist.
TEST_F(WinMainTest, HourglassAfterTheRepairDialogLastsUntilTheWindowsExist) {
  WriteFileBytes(Ini(), "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/ENG\nCrush=1\n");
  std::vector<std::string> cursors;
  const auto shape = [] {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? std::to_string(cursor->shape()) : std::string("none");
  };
  auto record = hooks.formCreated;
  hooks.formCreated = [&](int position, QWidget* window) {
    record(position, window);
    if (position == 1 || position == 26) cursors.push_back(std::to_string(position) + ": " + shape());
  };
  CloseWith([&](Game::TFMain&) { cursors.push_back("running: " + shape()); });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(events, std::vector<std::string>{"repair, Crush=0"});
  const std::string wait = std::to_string(Qt::WaitCursor);
  EXPECT_EQ(cursors, (std::vector<std::string>{"1: " + wait, "26: " + wait, "running: none"}));
}

TEST_F(WinMainTest, LoopShowsHandlerExceptionsAndReportsOfOtherThreads) {
  WriteFileBytes(Ini(), "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/ENG\n");
  hooks.running = [this] {
    running = true;
    QTimer::singleShot(0, qApp, [] { throw std::runtime_error("Handler failed."); });
    std::thread([] { Game::LogMessage("Warning from %s", "the network"); }).join();
  };
  // The loop goes on after both boxes: the player then closes the window.
  afterAnswer = [this] {
    if (events.size() == 2) QTimer::singleShot(0, qApp, [] { TestSupport::MainWindow()->close(); });
  };
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(running);
  std::sort(events.begin(), events.end());
  const std::vector<std::string> expected = {"box Orvane says: Warning from the network",
                                             "box Orvane: Handler failed."};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(Read("Public", "Crush"), "<none>");
}

}  // namespace
