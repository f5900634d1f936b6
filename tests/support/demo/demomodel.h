// The model of one game built as the game session builds it from a star-map
// file, and fed server messages through the client's own readers: for tests
// and benchmarks of the demo galaxy before (and besides) the session itself.
// It keeps a program folder of its own (the shipped English texts, a game
// folder) and stands in for the mail and event stores with lists. It works in
// the game it is given, the test's own, which must outlive it.
#pragma once
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/modelupcalls.h"
#include "client/foundation/config/secrets.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/players/players/research.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/playerslink.h"
#include "client/model/world/worldclasses.h"
#include "support/demo/galaxy.h"
#include "support/freshgame.h"
#include "support/quietupcalls.h"
#include "support/tempdir.h"
#include "support/upcalls.h"

namespace TestSupport {

namespace DemoModelNames {
using namespace Game;

// The model of one game as the session makes it from a star-map file, with the
// mail and event stores standing in as lists.
class DemoModel : public QuietUpcalls {
 public:
  explicit DemoModel(TFreshGame& game) : m_Game(game), m_OldRoot(RootPath), m_OldLang(LangPath), m_OldGame(GamePath) {
    RootPath = m_Root.Path().c_str();
    // The game folder (battle records are written there).
    std::filesystem::create_directories(m_Root.File("DATA/GAME"));
    GamePath = m_Root.File("DATA/GAME").c_str();
    LangPath = m_Root.File("TEXT/ENG").c_str();
    std::filesystem::create_directories(m_Root.File("TEXT/ENG"));
    for (const char* name : {"TECHNLGY.TXT", "RMAIL.TXT", "ELEMENT.TXT"})
      std::filesystem::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/TEXT/ENG/" + name,
                                 m_Root.File(std::string("TEXT/ENG/") + name));
    SetModelUpcalls(this);
    // PLAYER.INI keeps the password only sealed; this store seals every
    // secret the same way and never in clear.
    m_Game.Program.ProtectSecretHook = [](const std::string&, std::string& stored) {
      stored = "sealed";
      return true;
    };
    m_Game.Server.UniverseState = 0;
    m_Game.Server.MessageTrace = "";
  }
  ~DemoModel() override {
    RemovePlayersLink();
    if (PlayersWorld() == &m_World) SetPlayersWorld(nullptr);
    m_Session.race = nullptr;
    objects.reset();
    deleted.reset();
    players.reset();
    research.reset();
    technology.reset();
    SetModelUpcalls(nullptr);
    for (uint8_t type = otPlanet; type <= otMarker; ++type) SetObjectCreator(type, nullptr);
    ResetServerParams();
    RootPath = m_OldRoot;
    LangPath = m_OldLang;
    GamePath = m_OldGame;
  }

  bool EventArrived(const bEMsg& event, const TMessageContext&) override {
    events.push_back(event.Template);
    return true;
  }
  void UserMailArrived(const bUserMail& mail, const TMessageContext&) override { mails.push_back(mail.Text); }

  // A file of the model's game folder.
  std::string GameFile(const std::string& name) const { return m_Root.File("DATA/GAME/" + name); }

  // The star-map file: parameters, catalogue, and the sectors when planets can
  // be made. False at the first part that does not read.
  bool LoadStarMap(const DemoGalaxy& galaxy, std::string& failed) {
    const std::string path = m_Root.File("MAP.XY");
    WriteFileBytes(path, std::string(galaxy.StarMapFile().begin(), galaxy.StarMapFile().end()));
    TFile file;
    uint8_t magic[4] = {};
    uint16_t version = 0;
    if (!file.Open(path.c_str(), fmRead | fmBinary) || !file.Read(magic, 4) || std::memcmp(magic, "OVNA", 4) != 0 ||
        !file.ReadU16(version) || !LoadStarMapServerParams(file, version))
      return failed = "parameters", false;
    const int64_t at = file.Tell();
    file.Close();
    InstallWorldClasses();
    players = std::make_unique<TPlayers>(this);
    objects = std::make_unique<TObjects>();
    research = std::make_unique<TResearch>();
    technology = std::make_unique<TTechnology>();
    deleted = std::make_unique<TDeletedObjects>();
    InstallPlayersLink();
    SetPlayersWorld(&m_World);
    TByteReader in(galaxy.StarMapFile().data() + at, galaxy.StarMapFile().size() - at);
    if (!technology->Load(in)) return failed = "catalogue", false;
    planetsMade = ObjectCreator(otPlanet) != nullptr;
    if (planetsMade && (!objects->BuildSectors(in) || !in.AtEnd())) return failed = "sectors", false;
    race.RaceInfo = 0x12;
    std::strcpy(race.RaceName, "Test Pioneers");
    std::strcpy(race.Language, "ENG");
    std::strcpy(race.LognName, "PILOT");
    std::strcpy(race.Password, "SECRET1");
    race.StarMapId = galaxy.Generation();
    m_Session.race = &race;
    m_Game.PlayerState.SelfNumber = DemoGalaxy::SelfNumber;
    if (!players->AddSelfPlayer(race)) return failed = "own player", false;
    return true;
  }

  // One message after its type byte, through the reader of its type, as a
  // fresh message (not one handed over again).
  bool Apply(uint8_t type, TByteReader& in) {
    const TMessageContext message;
    switch (type) {
      case 1: {
        uint32_t time = 0, tick = 0;
        uint8_t kept = 0, check = 0;
        in.U32(time);
        in.U32(tick);
        in.U8(kept);
        if (!in.U8(check) || check != 0xAA) return false;
        m_Game.Server.ServerParams.ModelTime = time;
        return true;
      }
      case 5:
        return objects->CachePObj(in, message);
      case 6:
        return players->TM(in, message);
      case 7:
        return UnpackDesigns(m_Game.PlayerState.SelfPlayer->Designs, in);
      case 8:
        return research->TM(in, message);
      case 9:
        return m_Game.PlayerState.SelfPlayer->Technologies.UnpackTechnology(*m_Game.PlayerState.SelfPlayer, in,
                                                                            message);
      default:
        return false;
    }
  }
  // Messages back to back, as a block holds them: each must be read whole for
  // the next one to start at its type byte. The empty text when all were
  // applied, else what failed.
  std::string ApplyBlock(const Bytes& block) {
    TByteReader in(block);
    size_t n = 0;
    while (!in.AtEnd()) {
      const size_t at = in.Position();
      uint8_t type = 0;
      in.U8(type);
      m_Game.Server.MessageTrace = "";
      if (!Apply(type, in) || !in.Ok())
        return "message " + std::to_string(n) + " of type " + std::to_string(type) + " at byte " + std::to_string(at) +
               " refused: " + m_Game.Server.MessageTrace.c_str();
      ++n;
    }
    return "";
  }
  // The star-map file, then every block of the galaxy's login but the second
  // (the star map again, already loaded). The empty text when all went in,
  // else what failed.
  std::string LogIn(const DemoGalaxy& galaxy) {
    std::string failed;
    if (!LoadStarMap(galaxy, failed)) return "star map: " + failed;
    const auto blocks = galaxy.LoginBlocks(race, galaxy.StartTime(), true);
    if (blocks.size() < 2) return "no login";
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (i == 1) continue;
      const std::string error = ApplyBlock(blocks[i]);
      if (!error.empty()) return "block " + std::to_string(i) + ": " + error;
    }
    return "";
  }
  // Whole messages, one each: each must be read to its last byte.
  std::string ApplyAll(const std::vector<Bytes>& messages) {
    for (size_t i = 0; i < messages.size(); ++i) {
      TByteReader in(messages[i]);
      uint8_t type = 0;
      in.U8(type);
      m_Game.Server.MessageTrace = "";
      if (!Apply(type, in) || !in.Ok())
        return "message " + std::to_string(i) + " of type " + std::to_string(type) +
               " refused: " + m_Game.Server.MessageTrace.c_str();
      if (!in.AtEnd())
        return "message " + std::to_string(i) + " of type " + std::to_string(type) + " left " +
               std::to_string(in.Remaining()) + " bytes unread: " + m_Game.Server.MessageTrace.c_str();
    }
    return "";
  }

  TListObject* Find(uint8_t type, uint8_t owner, uint32_t id, int32_t x, int32_t y, const DemoGalaxy& galaxy) {
    return objects->FindObject(TObjectKey::Make(type, owner, galaxy.KeySector(x, y), id));
  }

  RaceRecord race;
  std::unique_ptr<TPlayers> players;
  std::unique_ptr<TObjects> objects;
  std::unique_ptr<TResearch> research;
  std::unique_ptr<TTechnology> technology;
  std::unique_ptr<TDeletedObjects> deleted;
  bool planetsMade = false;
  std::vector<uint16_t> events;
  std::vector<std::string> mails;

 private:
  TFreshGame& m_Game;
  TempDir m_Root;
  // The players model's world and session as the session seams install them;
  // the race record is the model's once the star map is read.
  TPlayersWorldLink m_World;
  SessionRace m_Session;
  TString m_OldRoot;
  TString m_OldLang;
  TString m_OldGame;
};

}  // namespace DemoModelNames

using DemoModelNames::DemoModel;

}  // namespace TestSupport
