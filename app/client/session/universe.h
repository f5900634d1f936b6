// The game session: the player's game on one server. It owns the received
// queue and the send queue of that game, the registration record, the visible
// map rectangle told to the server and the traffic counters, the login session
// while one exists, and between CreateModel and CloseModel the model
// singletons. At most one exists; Universe reaches it. Its work is split over
// units of its own: dispatch.cpp (the update step and the server messages),
// database.cpp (the local database), starmap.cpp (the star-map file),
// repair.cpp (the repair file and the repair messages).
//
// The registration record (RaceRecord, 133 bytes) as the session fills it:
//   0 u16 DatabaseVersion, 2 u32 star-map id (0: no usable star-map file),
//   6 u8 'U' when the login asks the server to rebuild the client's data,
//   96 char[4] language code (three characters and a zero byte).
// The star-map file "DATA/%X.XY" begins with u32 magic "OVNA", u16 version,
// u32 id.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/report.h"
#include "client/foundation/base/tstring.h"
#include "client/foundation/config/racerecord.h"
#include "client/foundation/net/netistream.h"
#include "client/foundation/net/netsendblocks.h"
#include "client/model/players/players/playermessages.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/world/base/mapsession.h"
#include "client/model/world/planets/planetnames.h"  // PlanetNames
#include "client/session/modelparts.h"
#include "client/session/sessionpart.h"

namespace Game {

class TCommandSink;
class TIServer;
class TNetOStream;

// The client's version word: A 1, B 1, C 1, D 9 (bits 0-2, 3-6, 7-10, 11-15).
constexpr uint16_t DatabaseVersion = 0x4889;
// The build number shown beside the version word.
constexpr uint8_t ClientBuild = 3;
inline uint32_t VersionA(uint16_t v) { return v & 7u; }
inline uint32_t VersionB(uint16_t v) { return (v >> 3) & 15u; }
inline uint32_t VersionC(uint16_t v) { return (v >> 7) & 15u; }
// The fourth part is VersionD in serverparams.h.

// The magic at the start (and end) of the local database and the star-map file.
constexpr char kFileMagic[4] = {'O', 'V', 'N', 'A'};

// State bit of UniverseState (sessionstate.h) kept by the session alone: a
// failed server message has been reported since the state word was last reset.
constexpr uint16_t usMessageReported = 32;

// A stored view of the star map (TViewMark, sessionpart.h) takes 20 bytes in
// the local database and the repair file: i32 zoom index (-1 = empty), then
// left, top, right, bottom (i32 each).

// An edit the player makes that the server never sends back, by where it is
// kept: the game's database (a note on an object, a task or production-queue
// template, a player's colour or mark, a marker kept locally, a fleet's name,
// a map filter's choice of designs or races), or the game's interface
// settings beside it (the selected object, the view bookmarks, the map's
// filter modes), which cost a small file instead of the whole database.
enum class TPlayerEdit : uint8_t { Game, View };

// Every such edit goes through here as it is made, and is on disk before it
// returns: a kill of the process right after loses nothing. While the session
// is in the middle of a step that a save must not cut into (a server message
// being applied, a game being opened or closed, a smooth move of the view),
// a database edit is saved by the next pass of the idle loop (SaveOwed).
void KeepPlayerEdit(TPlayerEdit edit);

// True while a game session is being opened (its load, with every box the
// load shows and the loop that box runs) or closed: no other game may be
// opened or closed meanwhile, since the one under way is still on the stack.
bool GameChangeUnderWay();

// Counts a game's opening or closing while it lives (see GameChangeUnderWay).
class TGameChange {
 public:
  TGameChange();
  ~TGameChange();
  TGameChange(const TGameChange&) = delete;
  TGameChange& operator=(const TGameChange&) = delete;
};

class TUniverse : public TMapSession {
 public:
  // Registers a new race at the entry's server: starts a login session of kind 2.
  TUniverse(TIServer* server, const RaceRecord& registration, const TModelLinks& model);
  // Opens the entry's saved game; connect tells that a connection follows, so
  // that load failures stay silent.
  TUniverse(TIServer* server, bool connect, const TModelLinks& model);
  ~TUniverse();
  TUniverse(const TUniverse&) = delete;
  TUniverse& operator=(const TUniverse&) = delete;

  // The model singletons: players, objects, research, catalogue, deleted
  // objects, mail store, each published in its global pointer. The players
  // model gets the up-calls the session was handed; research and the mail
  // store are the model parts' to make and delete.
  void CreateModel();
  void CloseModel();
  // The own player's flags as the parts tell them; 0 without parts.
  uint8_t SelfSettings() const { return m_Model.Parts != nullptr ? m_Model.Parts->SelfSettings() : 0; }

  // Starts a login; false when no network client can be made. A session that
  // holds no game, is in the middle of a repair, or whose database was
  // rejected has nothing the server could resume from: it asks for a full
  // refresh (ConnectWithCache) instead.
  bool Connect();
  // The same, asking the server to rebuild the client's data: the received
  // cache starts empty.
  bool ConnectWithCache();

  // The update step (dispatch.cpp). A call made while a step is running (a
  // report box's own event loop runs the idle handlers while a message is
  // being applied) does nothing: the inner step would dispatch the same
  // message again and could free the model the outer one is still using.
  void ProcessUniverse();
  // Reads one message from the received stream and applies it, handing its
  // context (where it begins in the journal, whether it was handed over again)
  // to the handlers; false when it could not be read or applied.
  bool DispatchServerMessage(const TMessageContext& message);
  // Reports a failed message, at most once until the state word is reset.
  void ReportBadMessage();
  // The star map's view (TMapSession): the rectangle the session keeps and
  // tells the server, and the redraw.
  void RefreshScanner() override;
  void SetViewRect(const TRect& rect) override;
  TRect ViewRect() const override { return m_View; }
  // True when commands may be sent now.
  static bool CanSendCommands();
  // Moves the stream's bytes into the send queue; an empty stream queues nothing.
  void QueueSendBlock(TNetOStream& stream);
  void RollDailyStatistics();
  void ApplyLanguageChange();

  // The local database (database.cpp). A save that fails leaves the model as
  // it is and unsaved: it is reported once and tried again (SaveOwed).
  bool SaveDatabase();
  // Called at each point of replacing the database file (dsNewWritten ..,
  // database.h); answering true stops the save right there, leaving the files
  // as they are, as a crash would (tests only; empty in the program).
  std::function<bool(int point)> DatabaseSaveStop;
  // A player's edit (KeepPlayerEdit).
  void KeepPlayerEdit(TPlayerEdit edit);
  // A save is owed now: a database edit waits for one, or the last save
  // failed kSaveRetryMs or more ago. The idle loop asks every second.
  bool SaveOwed() const;
  static constexpr uint32_t kSaveRetryMs = 30000;
  // The interface settings with the view state (the selected object and the
  // bookmarks, section [View] of "INTERF.INI"); false when not written.
  bool SaveViewState();
  // Puts the view state of "INTERF.INI" over the one the database held: the
  // file is written at every change and every save, so it is never older.
  void LoadViewState();
  bool LoadDatabase(bool connect);
  bool LoadPlanetNames();

  // The star-map file (starmap.cpp). The message handler reads after the check byte.
  bool OnNewStarMap(TByteReader& in);
  // Rebuilds the game from the star-map file already on disk. The player's
  // window layout stays: only a map the server has just sent is laid out afresh.
  bool LoadStarMap(bool repair);
  bool LoadStarMapFile(const char* path, bool repair, bool freshLayout);
  // Moves a damaged star-map file out of the way (reported).
  void SetStarMapAside(const char* path);

  // Repair (repair.cpp).
  bool WriteRepairFile();
  void OnBegRepair();
  void OnEndRepair();

  TIServer* Server() const { return m_pServer; }
  TNetIStream& Received() { return m_Received; }
  TNetSendBlocks& Outgoing() { return m_Outgoing; }
  // Current, last-day and average traffic counters (15 each).
  uint32_t* TrafficCounters() { return m_Traffic; }
  uint32_t* LastDayTraffic() { return m_LastDayTraffic; }
  uint32_t* AverageTraffic() { return m_AverageTraffic; }
  uint32_t LastAging() const { return m_LastAging; }
  uint32_t LastRoll() const { return m_LastRoll; }
  void SetLastRoll(uint32_t time) { m_LastRoll = time; }

  RaceRecord Registration;

 private:
  void CommonStart(TIServer* server);
  // The id of the entry's star-map file when it is valid; a file of another
  // game is deleted.
  uint32_t CheckStarMapFile();
  bool ModelTimer(TByteReader& in);
  // Writes the whole database to the open file; false at the first failure.
  bool WriteDatabase(class TFile& file);
  bool ReadDatabase(const std::vector<uint8_t>& body, class TFile& file, int64_t bodyStart, bool& failed);
  // One attempt at loading "ORVANE.DAT"; rejected tells that the file was
  // refused (and set aside).
  bool LoadDatabaseFile(bool connect, bool fromBackup, bool& rejected);
  // The load failure of steps 3 to 9: reports (unless connecting or quiet),
  // marks the entry for repair, and, when asked, takes the file away: a
  // rejected file is kept under a name of its own, a rejected copy of the
  // backup is removed (the backup itself stays).
  void RejectDatabase(const TString& text, bool connect, bool deleteFile, bool fromBackup = false);
  // A save that fails is reported to the player once; until a save succeeds
  // again, later failures (each auto-save retries) go to the log only.
  void ReportSaveFailure(const TString& text);
  // Completes or undoes a save that a crash cut short (see SaveDatabase).
  void FinishInterruptedSave();
  // Builds the model from the star-map file's body (items 4 and 5).
  bool BuildFromStarMap(TByteReader& in);

  TIServer* m_pServer = nullptr;
  // The parts and up-calls handed over when the session was made.
  const TModelLinks m_Model;
  // The database was rejected: the next login asks for a full refresh (until
  // the server begins one).
  bool m_RefreshAtLogin = false;
  bool m_SaveFailureReported = false;
  // A database edit of the player's waits for the save (KeepPlayerEdit).
  bool m_EditWaiting = false;
  // The last save failed, at this tick (SaveOwed).
  bool m_SaveFailed = false;
  uint32_t m_SaveFailedTick = 0;
  TNetIStream m_Received;
  // Where the loaded database says its received journal starts.
  TJournalPos m_SavedJournalStart;
  uint32_t m_Traffic[15] = {};
  uint32_t m_LastDayTraffic[15] = {};
  uint32_t m_AverageTraffic[15] = {};
  TNetSendBlocks m_Outgoing{&m_Traffic[10], &m_Traffic[11], &m_Traffic[12]};
  TRect m_View{};
  uint32_t m_LastAging = 0;
  uint32_t m_LastRoll = 0;
  // The daily roll's last reading of the local time: for which last roll, at
  // which real time (seconds since the epoch), and from when it must read it
  // again.
  struct TRollCheck {
    uint32_t lastRoll = 0;
    int64_t read = 0;
    int64_t next = 0;
  } m_RollCheck;
  bool m_bProcessing = false;
  uint32_t m_LastEventCommit = 0;  // tick of the last commit of recorded events
};

// The model's commands as the session takes them: queued on the current
// session's send queue, refused while none can send. The program start
// installs it as the command sink for the whole run.
TCommandSink& SessionCommandSink();

// The players model's session (playerseams.h): the open session's
// registration record, null while there is no session. The session seams
// (orvane/sessionseams.h) install it for the whole run.
class TSessionRace : public TPlayersSession {
 public:
  RaceRecord* GameRace() override {
    return Session().Universe != nullptr ? &Session().Universe->Registration : nullptr;
  }
};

// RootPath + "/DATA/%X" for the generation; empty for 0.
TString ServerDataFolder(uint32_t generation);

// The star-map file of a generation: RootPath + "/DATA/%X.XY".
TString StarMapFilePath(uint32_t generation);

// "%s (%d.%02d.%02d.%02d)": a path followed by a version word's four parts.
TString VersionedPath(const char* path, uint16_t version);

}  // namespace Game
