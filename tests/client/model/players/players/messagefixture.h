// The surroundings of the player, research and design message tests: the small
// game with named players, event templates that show their arguments, a game
// folder for PLAYER.INI, the open game's race record, a mail store and a
// stand-in secret store that marks what it sealed.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/players/players/playerfixture.h"
#include "client/model/players/players/playermessages.h"
#include "client/model/players/players/playerseams.h"
#include "support/messages.h"
#include "support/tempdir.h"
#include "support/upcalls.h"

namespace ModelTest {

inline const char* const MailTemplates =
    "[MSG]\n"
    "M000=new {PM1}\nM001=gone {PM1}\nM003=level {PM1} {PM2} {PM3}\nM004=switch {PM1} {PM2} {PM3}\n"
    "M005=planet {PM1} {PM2} {PM3}\nM006=player {PM1} {PM2} {PM3}\nM108=ally {PM1}\nM109=unally {PM1}\n"
    "M110=region {PM1} {PM2}\nM112=emblem {PM1}\nM113=renamed {PM1} to {PM2}\nM114=language {PM1} {PM2}\n"
    "M115=support {PM1} {PM2}\n";

// Seals by reversing behind a marker no plain password can hold.
inline bool FakeProtect(const std::string& clear, std::string& sealed) {
  sealed = "sealed:" + std::string(clear.rbegin(), clear.rend());
  return true;
}
inline bool FakeUnprotect(const std::string& sealed, std::string& clear) {
  if (sealed.rfind("sealed:", 0) != 0) return false;
  clear.assign(sealed.rbegin(), sealed.rend() - 7);
  return true;
}

class MessageGame : public SmallGame {
 public:
  explicit MessageGame(const std::vector<TestSupport::TechItem>& items = {}) : SmallGame(items) {
    TestSupport::WriteFileBytes(folder.File("TEXT/ENG/RMAIL.TXT"), MailTemplates);
    m_OldGamePath = ::Game::GamePath;
    ::Game::GamePath = m_GameFolder.Path().c_str();
    std::strcpy(Self().RaceName, "Humans");
    std::strcpy(Self().Language, "ENG");
    std::strcpy(Other().RaceName, "Vorn");
    std::strcpy(Other().Language, "RUS");
    Other().Relation = 2;
    std::strcpy(race.LognName, "PILOT");
    std::strcpy(race.Password, "OLDPASS");
    race.StarMapId = 0x1234;
    Program.ProtectSecretHook = &FakeProtect;
    Program.UnprotectSecretHook = &FakeUnprotect;
  }
  ~MessageGame() override { ::Game::GamePath = m_OldGamePath; }

  // Applies one player message after its type byte.
  bool Player(const std::vector<uint8_t>& bytes) {
    ::Game::TByteReader in(bytes);
    return players->TM(in, {});
  }
  std::string PlayerIni() const { return TestSupport::ReadFileBytes(m_GameFolder.File("PLAYER.INI")); }
  std::string PlayerIniPath() const { return m_GameFolder.File("PLAYER.INI"); }
  std::vector<int> Templates() const {
    std::vector<int> out;
    for (const auto& e : events) out.push_back(e.Template);
    return out;
  }

  ::Game::RaceRecord race;
  // The open game's race record as the players model reaches it.
  TestSupport::SessionRace session{&race};

 private:
  TestSupport::TempDir m_GameFolder;
  ::Game::TString m_OldGamePath;
};

}  // namespace ModelTest
