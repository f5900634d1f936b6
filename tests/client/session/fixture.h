// What the session tests share: a program folder with its DATA folder, status
// and error texts that tell themselves apart, and a fake secret store.
#pragma once
#include <filesystem>
#include <string>

#include "client/foundation/base/programstate.h"
#include "client/foundation/config/secrets.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "support/tempdir.h"

namespace SessionTest {

// A store whose protected form is the reversed text behind "sealed:"; it opens
// nothing else.
inline bool FakeProtect(const std::string& clear, std::string& stored) {
  stored = "sealed:" + std::string(clear.rbegin(), clear.rend());
  return true;
}
inline bool FakeUnprotect(const std::string& stored, std::string& clear) {
  if (stored.rfind("sealed:", 0) != 0) return false;
  const std::string body = stored.substr(7);
  clear.assign(body.rbegin(), body.rend());
  return true;
}

class RootFolder {
 public:
  // The fake secret store goes into the test's own game.
  explicit RootFolder(Game::TProgramState& program) {
    Game::RootPath = root.Path().c_str();
    Game::LangPath = (root.Path() + "/TEXT/ENG").c_str();
    std::filesystem::create_directories(Data());
    for (int i = 0; i < Game::lblSvrStatusCount; ++i) Game::lblSvrStatusF[i] = ("Status" + std::to_string(i)).c_str();
    for (int i = 0; i < Game::lblNetErrorCount; ++i) Game::lblNetErrorF[i] = ("NetError" + std::to_string(i)).c_str();
    program.ProtectSecretHook = FakeProtect;
    program.UnprotectSecretHook = FakeUnprotect;
  }
  // For a fixture that holds no game of its own: the one installed for it.
  RootFolder() : RootFolder(Game::Program()) {}
  ~RootFolder() {
    Game::RootPath = "";
    Game::LangPath = "";
    Game::GamePath = "";
    for (auto& text : Game::lblSvrStatusF) text = "";
    for (auto& text : Game::lblNetErrorF) text = "";
  }
  std::string Data() const { return root.Path() + "/DATA"; }
  std::string List() const { return Data() + "/SERVERS.INI"; }

  TestSupport::TempDir root;
};

}  // namespace SessionTest
