// The demo command's client: the client's own program start, run on a program
// folder named on the command line, with the demo's entry into its game
// (support/demo/demoentry.h) pressing the server list's Register or Login
// button for the player once the windows exist. Test support: the installed
// client is not this program and enters no game by itself.
//
//   orvane_demo_launcher --folder DIR --server NAME [Qt options...]
//
// DIR is the program folder (the installed client's, with its STARTUP.INI and
// DATA/SERVERS.INI); NAME the caption of the demo server's row in its server
// list. The exit code is the client's.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>

#include "client/foundation/startup/startup.h"
#include "orvane/winmain.h"
#include "support/demo/demoentry.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: orvane_demo_launcher --folder DIR --server NAME [Qt options...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, server;
  std::vector<char*> passed = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) {
      folder = argv[++i];
    } else if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc) {
      server = argv[++i];
    } else {
      passed.push_back(argv[i]);
    }
  }
  if (folder.empty() || server.empty()) return Usage();
  passed.push_back(nullptr);
  int count = static_cast<int>(passed.size()) - 1;

  Game::SetProgramFolder(folder.c_str());
  Game::TStartupHooks hooks;
  hooks.running = [&server] {
    auto* entry = new TestSupport::DemoEntry(server, qApp);
    entry->onPressed = [&server](const std::string& button) {
      std::printf("%s: %s\n", server.c_str(), button.c_str());
      std::fflush(stdout);
    };
    entry->onDone = [&server](TestSupport::DemoEntry::Outcome outcome, const std::string& status) {
      using Outcome = TestSupport::DemoEntry::Outcome;
      if (outcome == Outcome::LoggedIn) {
        std::printf("%s: logged in\n", server.c_str());
      } else if (outcome == Outcome::NoServer) {
        std::fprintf(stderr, "The server list names no \"%s\".\n", server.c_str());
      } else {
        std::fprintf(stderr,
                     "%s: the game was not entered (%s); the server list (Game / Servers, F11) shows it and "
                     "enters it again.\n",
                     server.c_str(), status.c_str());
      }
      std::fflush(stdout);
    };
    entry->Start();
  };
  return Game::WinMain(count, passed.data(), &hooks);
}
