// The fixture of the end-to-end tests that run the client's own program start
// against the demo server: the server on loopback on a thread of its own, a
// program folder laid out as the demo command lays it out (the shipped texts
// and pictures, English chosen, the server list naming the demo server), the
// secret hooks swapped for the test ones (in the test's own game, and in the
// program's once its start has made it), and a run of the program whose steps
// a timer plays until they finish or their time is up.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/foundation/config/secrets.h"
#include "client/foundation/startup/startup.h"
#include "client/foundation/text/labels.h"
#include "client/session/fixture.h"
#include "client/ui/main/frame/main.h"
#include "orvane/winmain.h"
#include "support/childrun.h"
#include "support/demo/demoentry.h"
#include "support/demo/demoserver.h"
#include "support/freshgame.h"
#include "support/mainwindow.h"
#include "support/tempdir.h"

namespace TestSupport {

class DemoProgramTest : public ::testing::Test {
 protected:
  static constexpr char kServerName[] = "Demo galaxy";

  // What a test may change in its constructor, before the server starts and
  // the folder is laid out.
  DemoProgramTest() {
    options.galaxy = {5, 300};
    options.tickMs = 100;
    options.moveEvery = 0;
  }
  // The test's own game: what the test does outside the program's run (a
  // race file read back, a folder checked) works in it. The program's run
  // makes a game of its own over it.
  TFreshGame m_Game;
  DemoServer::Options options;
  bool copySounds = false;        // the sounds the build makes, beside the pictures
  bool copyDemoRace = true;       // the demo race file in DATA
  bool copyShippedRaces = false;  // the races the client ships in DATA

  // Called with the server made but not yet serving.
  virtual void BeforeServing(DemoServer&) {}

  void SetUp() override {
    server = std::make_unique<DemoServer>(options);
    ASSERT_TRUE(server->Listening());
    BeforeServing(*server);
    thread = std::thread([this] { server->Run(); });
    LayOutFolder();
    Game::SetProgramFolder(folder.c_str());
    for (auto& label : Game::lblCommonF) label = "";  // as in a fresh process
    UseTestSecretStore(m_Game.Program);
  }

  void TearDown() override {
    Game::SetProgramFolder("");
    if (server != nullptr) server->Stop();
    if (thread.joinable()) thread.join();
  }

  // The program folder as the demo command lays it out.
  void LayOutFolder() {
    namespace fs = std::filesystem;
    const std::string source = ORVANE_SOURCE_DIR;
    folder = temp.Path();
    fs::create_directories(folder + "/TEXT/ENG");
    fs::create_directories(folder + "/DATA");
    for (const auto& file : fs::directory_iterator(source + "/data/TEXT/ENG"))
      fs::copy_file(file.path(), folder + "/TEXT/ENG/" + file.path().filename().string());
    fs::copy_file(source + "/data/TEXT/PLANET.TXT", folder + "/TEXT/PLANET.TXT");
    if (copyShippedRaces)
      for (const auto& file : fs::directory_iterator(source + "/data/DATA"))
        fs::copy_file(file.path(), folder + "/DATA/" + file.path().filename().string());
    WriteFileBytes(folder + "/TEXT/LANGUAGE.INI",
                   "[Head]\nCounter=1\nCurrent=0\n[Lang0]\nId=ENG\nName=English\nCharSet=0\n");
    fs::copy(std::string(ORVANE_PROGRAM_DIR) + "/IMAGES", folder + "/IMAGES");
    if (copySounds) fs::copy(std::string(ORVANE_PROGRAM_DIR) + "/SOUNDS", folder + "/SOUNDS");
    WriteFileBytes(folder + "/STARTUP.INI", "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/ENG\n");
    WriteFileBytes(folder + "/DATA/SERVERS.INI",
                   "[Head]\nServers=1\nCurrent=0\n\n[Server0]\nSvrName=" + std::string(kServerName) +
                       "\nAddress=" + server->Address() + "\nProxyFlags=3\n");
    if (copyDemoRace) fs::copy_file(source + "/tests/support/demo/RACE1.DRC", folder + "/DATA/RACE1.DRC");
  }

  // The folder's language made Russian, its texts as the build ships them
  // (in their code page).
  void UseRussian() {
    namespace fs = std::filesystem;
    fs::copy(std::string(ORVANE_PROGRAM_DIR) + "/TEXT/RUS", folder + "/TEXT/RUS", fs::copy_options::recursive);
    WriteFileBytes(folder + "/TEXT/LANGUAGE.INI",
                   "[Head]\nCounter=2\nCurrent=1\n[Lang0]\nId=ENG\nName=English\nCharSet=0\n"
                   "[Lang1]\nId=RUS\nName=Russian\nCharSet=204\n");
    WriteFileBytes(folder + "/STARTUP.INI", "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/RUS\n");
  }

  // What a ChildRun of this test forks inside: the demo server's thread
  // stands still meanwhile (see DemoServer::WhileStill).
  TestSupport::ChildRun::Around ServerStandingStill() {
    return [this](const std::function<void()>& fork) { server->WhileStill(fork); };
  }

  // The secrets of that game go to the test's store, never the user's own.
  static void UseTestSecretStore(Game::TProgramState& program) {
    program.ProtectSecretHook = ::SessionTest::FakeProtect;
    program.UnprotectSecretHook = ::SessionTest::FakeUnprotect;
  }

  // Runs the client's program start with these hooks; what it returns. The
  // program's game keeps its secrets in the test's store, as the test does.
  static int RunProgram(Game::TStartupHooks& hooks, const char* program = "orvane_demo_launcher") {
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    Game::TStartupHooks withStore = hooks;
    withStore.applicationCreated = [before = hooks.applicationCreated] {
      // The program's start has installed its own game by now.
      UseTestSecretStore(Game::Program());
      if (before) before();
    };
    return Game::WinMain(1, argv, &withStore);
  }

  // A run played by the test's steps once the demo entry has been started.
  struct TWatch {
    // How long the steps may take before the run is ended.
    std::chrono::seconds limit{90};
    // The modal windows the steps play themselves; any other is noted in
    // modals and closed.
    std::function<bool(QWidget*)> plays = [](QWidget*) { return false; };
    // Closes the test's windows when the run ends, before the main window.
    std::function<void()> closeWindows = [] {};
    // One tick of the steps, every tickMs; finish ends the run.
    std::function<void(const std::function<void()>& finish)> step;
    const char* program = "orvane_demo_launcher";
    std::vector<std::string> modals;
    // The period of the steps' ticks, in ms.
    int tickMs = 50;
  };

  // Runs the program start with the demo entry and the watch's steps; what
  // the program returns. Hooks the caller has set are kept; its own running
  // hook runs first.
  static int RunWatched(TWatch& run, Game::TStartupHooks hooks = {}) {
    hooks.running = [&run, before = hooks.running] {
      if (before) before();
      auto* entry = new DemoEntry(kServerName, qApp);
      entry->Start();
      const auto deadline = std::chrono::steady_clock::now() + run.limit;
      auto* watch = new QTimer(qApp);
      QObject::connect(watch, &QTimer::timeout, [&run, watch, deadline] {
        const std::function<void()> finish = [&run, watch] {
          watch->stop();
          run.closeWindows();
          QTimer::singleShot(0, qApp, [] { TestSupport::MainWindow()->close(); });
        };
        if (std::chrono::steady_clock::now() > deadline) return finish();
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && !run.plays(modal)) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          run.modals.push_back(modal->metaObject()->className() +
                               (box != nullptr ? ": " + box->text().toStdString() : std::string()));
          modal->close();
        }
        run.step(finish);
      });
      watch->start(run.tickMs);
    };
    return RunProgram(hooks, run.program);
  }

  TempDir temp;
  std::string folder;
  std::unique_ptr<DemoServer> server;
  std::thread thread;
};

}  // namespace TestSupport
