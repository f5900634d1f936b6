/*
 * Opens, connects and closes the player's game on one server. Both constructors run CommonStart
 * first, which publishes the session and resets the shared state, then look for the star map; one
 * goes on to a registering login, the other to the saved game. Connect and ConnectWithCache
 * replace the login object, which is reached through Session().GServer. The destructor saves while
 * the model still exists and only then tears it down with CloseModel, which CreateModel also uses
 * to start from nothing.
 */
#include "client/session/universe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/text/calendar.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/playermessages.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "client/session/gamefolder.h"
#include "client/session/gserver.h"
#include "client/session/modelparts.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/sessionhost.h"

namespace Game {

namespace {

// The language code: the first three characters of the language folder's name.
void SetLanguage(RaceRecord& record) {
  const std::string path = LangPath.c_str();
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Zeroing first pads a short name: "de" gives 'd', 'e', 0, 0. The limit of three in the copy
  // keeps the fourth byte zero for longer names.
  std::memset(record.Language, 0, sizeof record.Language);
  std::memcpy(record.Language, name.data(), std::min<size_t>(name.size(), 3));
}

// The session as the model's command senders see it.
class TSessionSink : public TCommandSink {
 public:
  bool CanSendCommands() override { return TUniverse::CanSendCommands(); }
  void QueueSendBlock(TNetOStream& stream) override {
    // Without an open session nothing is queued and the stream is left as it is.
    if (Session().Universe != nullptr) Session().Universe->QueueSendBlock(stream);
  }
};
TSessionSink g_Sink;

// One step of closing the model: an exception is shown and the closing goes on.
template <typename Step>
void Guarded(Step step) {
  // CloseModel also runs from the destructor, where an escaping exception would terminate the
  // program.
  try {
    step();
  } catch (const std::exception& e) {
    LogMessage("%s", e.what());
  } catch (...) {
    LogMessage("Unknown exception while closing the game");
  }
}

}  // namespace

TCommandSink& SessionCommandSink() { return g_Sink; }

namespace {
// A count rather than a flag: when two changes overlap it goes 1, 2, 1, and GameChangeUnderWay
// stays true until both have ended.
int g_GameChanges = 0;
}  // namespace

TGameChange::TGameChange() { ++g_GameChanges; }
TGameChange::~TGameChange() { --g_GameChanges; }
bool GameChangeUnderWay() { return g_GameChanges > 0; }

TString ServerDataFolder(uint32_t generation) {
  if (generation == 0) return "";
  char name[16];
  std::snprintf(name, sizeof name, "/%X", generation);
  return (DataFolderPath() + name).c_str();
}

TString StarMapFilePath(uint32_t generation) {
  char name[16];
  // Upper-case hex without leading zeros: 0x1A2B gives "/1A2B.XY". The longest name,
  // "/FFFFFFFF.XY", takes 13 bytes with its end. Unlike ServerDataFolder, 0 is no special case
  // here and gives "/0.XY".
  std::snprintf(name, sizeof name, "/%X.XY", generation);
  return (DataFolderPath() + name).c_str();
}

TString VersionedPath(const char* path, uint16_t version) {
  char text[64];
  std::snprintf(text, sizeof text, " (%u.%02u.%02u.%02u)", VersionA(version), VersionB(version), VersionC(version),
                VersionD(version));
  return (std::string(path) + text).c_str();
}

void TUniverse::CommonStart(TIServer* server) {
  m_LastRoll = LocalTimeNow();
  SessionHost().ClearSynchronising();
  // A closing sequence of an earlier session must not stop this one's saves.
  SessionHost().ResetCollapse();
  Session().Universe = this;
  Game::Server().UniverseState = 0;
  // CheckStarMapFile reads the server through this pointer, so the constructors call it only after
  // CommonStart.
  m_pServer = server;
  SessionHost().SetDisplayedClock(0, 0);
  Session().QueuedCommandsThreshold = PCSSize;
  {
    // Both restore marks change under one hold of the lock, so other code that takes ClientLock
    // never sees one reset without the other.
    TCriticalSection::TLock lock(Program().ClientLock);
    m_Outgoing.RestoredBlockCount = 0;
    m_Outgoing.RestoredBlocksSent = false;
  }
  const TServerInfo info = server->Info();
  Session().ServerNetVersion = info.NetVersion;
  Game::Server().ServerMainVersion = info.MainVersion;
  for (TViewMark& mark : Session().ViewBookmarks) mark = TViewMark{};
  // The advertisement values and a "$CLP$" closing of an earlier session go.
  ResetPlayerSessionState();
  SessionHost().SessionOpened();
}

uint32_t TUniverse::CheckStarMapFile() {
  const uint32_t generation = m_pServer->Info().Generation;
  const TString path = StarMapFilePath(generation);
  TFile file;
  if (!file.Open(path.c_str(), fmRead | fmBinary)) return 0;
  // Ten bytes reach just past the id: 4 of magic, 2 of version, 4 of id. A shorter file counts as
  // no map and stays where it is.
  uint8_t head[10];
  if (!file.Read(head, sizeof head)) return 0;
  file.Close();
  TByteReader in(head, sizeof head);
  uint8_t magic[4];
  in.Bytes(magic, 4);
  // The version word is passed over here; LoadStarMapFile compares it when the map is really read.
  in.Skip(2);
  const uint32_t id = in.Get<uint32_t>();
  if (std::memcmp(magic, kFileMagic, 4) == 0 && id == generation) return id;
  // Not this game's map: kept aside, and the server sends the map again.
  SetStarMapAside(path.c_str());
  return 0;
}

TUniverse::TUniverse(TIServer* server, const RaceRecord& registration, const TModelLinks& model) : m_Model(model) {
  const TGameChange opening;
  CommonStart(server);
  Registration = registration;
  GamePath = ServerDataFolder(server->Info().Generation);
  Registration.ClientVersion = DatabaseVersion;
  Registration.StarMapId = 0;
  SetLanguage(Registration);
  Registration.StarMapId = CheckStarMapFile();
  delete Session().GServer;
  SessionHost().ResetMainView(0, false);
  InterfaceFlags &= ~vfCommandShown;
  SessionHost().ViewFlagsChanged();
  new TGServer(TCursor::rkRegister);
  // A login left without a network client is of no use, so it is dropped at once; the session
  // itself stays open with no login.
  if (Session().GServer != nullptr && Session().GServer->Client() == nullptr) delete Session().GServer;
}

TUniverse::TUniverse(TIServer* server, bool connect, const TModelLinks& model) : m_Model(model) {
  const TGameChange opening;
  CommonStart(server);
  GamePath = server->GamePath;
  Registration.Clear();
  const uint32_t starMap = CheckStarMapFile();
  // Without a readable race file the session still exists, but with no game loaded and the cleared
  // registration as the load left it.
  if (!LoadRaceFile(std::string(GamePath.c_str()) + "/PLAYER.INI", Registration)) return;
  // Set after the load, so that the client's own version and the map found on disk stand whatever
  // the race file held.
  Registration.ClientVersion = DatabaseVersion;
  Registration.StarMapId = starMap;
  // With no usable star map the database is not even tried, and the send queue is started on its
  // cache file instead.
  if (starMap != 0 && LoadDatabase(connect)) {
    SessionHost().ResetMainView(1, false);
    Game::Server().UniverseState |= usDatabaseClean;
  } else if (!ProgramEnding()) {
    m_Outgoing.Init(GameFilePath(kSendCacheFile).c_str());
  }
}

TUniverse::~TUniverse() {
  const TGameChange closing;
  SessionHost().SessionClosed();
  Game::Server().UniverseState |= usClosing;
  delete Session().GServer;
  // Taken before the save, so the repair file depends on whether changes were unsaved when the
  // closing began, not on how the save went.
  const bool wasDirty = (Game::Server().UniverseState & usDatabaseClean) == 0;
  SaveDatabase();
  if (wasDirty) WriteRepairFile();
  SessionHost().ResetMainView(0, false);
  // Must follow the save and the repair file, which are written from the model this deletes.
  CloseModel();
  World().PlanetNames.clear();
  Game::Server().UniverseState = 0;
  Session().ViewRequestDelay = 0;
  Game::Server().ServerParams.StarMapId = 0;
  ResetWorldView();
  // A closing sequence this session ran stays finished (the intro shows the
  // end of the game); the next session's start clears it.
  ResetPlayerSessionState();
  Registration.WipePassword();
  // Unpublished last, so the steps above can still reach the session; the comparison leaves the
  // pointer alone if it names another one.
  if (Session().Universe == this) Session().Universe = nullptr;
}

void TUniverse::CreateModel() {
  // Any model still open goes first, so a second call replaces the model instead of leaving two
  // sets of singletons.
  CloseModel();
  new TPlayers(m_Model.Upcalls);
  new TObjects();
  if (m_Model.Parts != nullptr) m_Model.Parts->CreateResearch();
  new TTechnology();
  new TDeletedObjects();
  if (m_Model.Parts != nullptr) m_Model.Parts->CreateMail();
}

void TUniverse::CloseModel() {
  // The interface's panels, tables and marker edit go before the players and objects, so they are
  // not left showing deleted ones. Each step is guarded by itself, so a failure in one does not
  // keep the later ones from running.
  Guarded([] { SessionHost().FreeCommandPanels(); });
  Guarded([] { SessionHost().CloseTableModels(); });
  Guarded([] { SessionHost().CancelMarkerEdit(); });
  Guarded([] {
    // A point of open space in focus belongs to nobody else.
    if (World().MapFocus != nullptr && World().MapFocus->Type() == otDeepSpace) {
      TObject* point = World().MapFocus;
      // Cleared before the delete, so nothing that runs during it finds the dying point through
      // MapFocus.
      World().MapFocus = nullptr;
      delete point;
    }
  });
  // Deleting a null pointer does nothing, so closing also works when no model was built.
  Guarded([] { delete PlayerState().Players; });
  Guarded([] { delete World().ObjectDatabase; });
  Guarded([this] {
    if (m_Model.Parts != nullptr) m_Model.Parts->DeleteResearch();
  });
  Guarded([] { delete PlayerState().Technology; });
  Guarded([] { delete World().DeletedObjects; });
  Guarded([this] {
    if (m_Model.Parts != nullptr) m_Model.Parts->DeleteMail();
  });
}

bool TUniverse::Connect() {
  if (ProgramEnding()) return false;
  if (m_RefreshAtLogin || !(Game::Server().UniverseState & usLoaded) || (Game::Server().UniverseState & usRepair))
    return ConnectWithCache();
  SessionHost().ClearSynchronising();
  delete Session().GServer;
  // The registration outlives a login, so a 'U' left by an earlier ConnectWithCache must be taken
  // back here, or this login would ask for a rebuild again.
  Registration.CacheMarker = 0;
  new TGServer(TCursor::rkLogin);
  if (Session().GServer->Client() == nullptr) {
    delete Session().GServer;
    return false;
  }
  return true;
}

bool TUniverse::ConnectWithCache() {
  if (ProgramEnding()) return false;
  SessionHost().ClearSynchronising();
  delete Session().GServer;
  Registration.CacheMarker = 'U';
  // Done between the two logins: the old one is gone and can add nothing more, and the new one
  // finds the queue already empty for the rebuilt data.
  m_Received.Init(GameFilePath(kReceiveCacheFile).c_str());
  new TGServer(TCursor::rkLogin);
  if (Session().GServer->Client() == nullptr) {
    delete Session().GServer;
    return false;
  }
  return true;
}

}  // namespace Game
