#include "client/session/universe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/text/calendar.h"
#include "client/foundation/text/labels.h"
#include "client/session/gamefolder.h"
#include "client/session/gserver.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"

namespace Game {

TUniverse* Universe = nullptr;
uint8_t ServerNetVersion = 0;

namespace {

constexpr uint32_t kStarMapMagic = 0x414E564F;  // "OVNA"

// The language code: the first three characters of the language folder's name.
void SetLanguage(RaceRecord& record) {
  const std::string path = LangPath.c_str();
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::memset(record.Language, 0, sizeof record.Language);
  std::memcpy(record.Language, name.data(), std::min<size_t>(name.size(), 3));
}

}  // namespace

TString ServerDataFolder(uint32_t generation) {
  if (generation == 0) return "";
  char name[16];
  std::snprintf(name, sizeof name, "/%X", generation);
  return (DataFolderPath() + name).c_str();
}

TString StarMapFilePath(uint32_t generation) {
  char name[16];
  std::snprintf(name, sizeof name, "/%X.XY", generation);
  return (DataFolderPath() + name).c_str();
}

void TUniverse::CommonStart(TIServer* server) {
  m_LastRoll = LocalTimeNow();
  Universe = this;
  UniverseState = 0;
  m_pServer = server;
  RestoredBlocksSent = false;
  const TServerInfo info = server->Info();
  ServerNetVersion = info.NetVersion;
  ServerMainVersion = info.MainVersion;
}

uint32_t TUniverse::CheckStarMapFile() {
  const uint32_t generation = m_pServer->Info().Generation;
  const TString path = StarMapFilePath(generation);
  TFile file;
  if (!file.Open(path.c_str(), fmRead | fmBinary)) return 0;
  uint8_t head[10];
  if (!file.Read(head, sizeof head)) return 0;
  file.Close();
  TByteReader in(head, sizeof head);
  const uint32_t magic = in.Get<uint32_t>();
  in.Skip(2);
  const uint32_t id = in.Get<uint32_t>();
  if (magic == kStarMapMagic && id == generation) return id;
  TFile::Remove(path.c_str());
  return 0;
}

TUniverse::TUniverse(TIServer* server, const RaceRecord& registration) {
  CommonStart(server);
  Registration = registration;
  GamePath = ServerDataFolder(server->Info().Generation);
  Registration.ClientVersion = DatabaseVersion;
  Registration.StarMapId = 0;
  SetLanguage(Registration);
  Registration.StarMapId = CheckStarMapFile();
  delete GServer;
  new TGServer(TCursor::rkRegister);
  if (GServer != nullptr && GServer->Client() == nullptr) delete GServer;
}

TUniverse::TUniverse(TIServer* server, bool connect) {
  (void)connect;  // the database load keeps its reports quiet when a connection follows
  CommonStart(server);
  GamePath = server->GamePath;
  Registration.Clear();
  const uint32_t starMap = CheckStarMapFile();
  if (!LoadRaceFile(std::string(GamePath.c_str()) + "/PLAYER.INI", Registration)) return;
  Registration.ClientVersion = DatabaseVersion;
  Registration.StarMapId = starMap;
  // The local database is not read yet: the game starts with an empty send queue.
  m_Outgoing.Init(GameFilePath(kSendCacheFile).c_str());
}

TUniverse::~TUniverse() {
  delete GServer;
  UniverseState = 0;
  ServerParams.StarMapId = 0;
  if (Universe == this) Universe = nullptr;
}

bool TUniverse::Connect() {
  delete GServer;
  Registration.CacheMarker = 0;
  new TGServer(TCursor::rkLogin);
  if (GServer->Client() == nullptr) {
    delete GServer;
    return false;
  }
  return true;
}

bool TUniverse::ConnectWithCache() {
  delete GServer;
  Registration.CacheMarker = 'U';
  m_Received.Init(GameFilePath(kReceiveCacheFile).c_str());
  new TGServer(TCursor::rkLogin);
  if (GServer->Client() == nullptr) {
    delete GServer;
    return false;
  }
  return true;
}

void TUniverse::ProcessUniverse() {
  if (GServer == nullptr) return;
  if (!PollLogin(GServer)) return;
  if (GServer != nullptr && RestoredBlocksSent) {
    RestoredBlocksSent = false;
    LogMessage("%s", lblCommonF[16].c_str());
  }
}

}  // namespace Game
