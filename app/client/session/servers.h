// The server list: the game servers the player knows, kept in
// RootPath + "/DATA/SERVERS.INI". Created by the start-up after the settings
// load and before the first window; loaded when the server-list window first
// asks; saved and deleted at the normal end after the game session.
//
// The information block a server reports about its game, 294 bytes,
// little-endian, filled by the query's network thread under ClientLock:
//   0   u8   NetVersion (bits 0-2, 3-4, 5-7)
//   1   u16  MainVersion (bits 0-2, 3-6, 7-10, 11-15)
//   3   u32  Generation: names the star-map file and the game folder ("%X")
//   7   char[21]  Copyright
//   28  char[81]  GameName
//   109 char[151] GameMemo
//   260 u8   Type (galaxy shape)
//   261 u32  SizeUniverse (light years)
//   265 f32  HourInLY (hours)
//   269 u32  Planets
//   273 u8   MaxPlayers
//   274 u8   RegPlayers
//   275 u8   players online (never stored; kept by the login session)
//   276 i16  Overdraft
//   278 char[16]  ModelDate
//
// "SERVERS.INI": [Head] Servers, Current (-1 none); one section "Server%d" per
// entry in list order with the keys SvrName, Address, ProxyFlags, ProxyAddress,
// ProxyUN, ProxyUP (protected only, see secrets.h), LastStatus, LastUpdate,
// MainVersion, NetVersion, Copyright, GameName, GameMemo, Generation ("%X"),
// ModelDate, Type, SizeUniverse, Planets, MaxPlayers, RegPlayers, Overdraft,
// HourInLY (the float's bits as a signed integer), GamePath, NeedRepair, Deleted.
// The file is readable by its owner only.
#pragma once
#include <cstdint>
#include <string>

#include "client/foundation/base/tstring.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/net/netistream.h"
#include "client/foundation/net/netsendblocks.h"
#include "client/session/localfiles.h"  // ClearServerFiles, for the start-up's repair dialog
#include "client/session/sessionpart.h"

namespace Platform {
class TIniFile;
}

namespace Game {

constexpr uint32_t ServerInfoSize = 294;

// The information block decoded; texts keep at most their width - 1 characters.
struct TServerInfo {
  uint8_t NetVersion = 0;
  uint16_t MainVersion = 0;
  uint32_t Generation = 0;
  TString Copyright;
  TString GameName;
  TString GameMemo;
  uint8_t Type = 0;
  uint32_t SizeUniverse = 0;
  float HourInLY = 0.0f;
  uint32_t Planets = 0;
  uint8_t MaxPlayers = 0;
  uint8_t RegPlayers = 0;
  uint8_t OnlinePlayers = 0;
  int16_t Overdraft = 0;
  TString ModelDate;

  // Texts from the server lose their control characters here.
  static TServerInfo FromBytes(const uint8_t* block);
  void ToBytes(uint8_t* block) const;
};

// Widths of the block's texts, terminator included.
constexpr uint32_t kCopyrightWidth = 21;
constexpr uint32_t kGameNameWidth = 81;
constexpr uint32_t kGameMemoWidth = 151;
constexpr uint32_t kModelDateWidth = 16;
// Longest status text kept.
constexpr uint32_t kStatusWidth = 255;

// A text from outside as it may be kept: cut to width characters, control
// characters (below 32, and 127) removed.
TString CleanServerText(const char* text, uint32_t width);

class TIServer {
 public:
  explicit TIServer(const char* name);
  ~TIServer();
  TIServer(const TIServer&) = delete;
  TIServer& operator=(const TIServer&) = delete;

  // The information block, read and written under ClientLock.
  TServerInfo Info() const;
  void SetInfo(const TServerInfo& info);
  // Adds delta to the players online, kept within 0 .. MaxPlayers; under ClientLock.
  void ChangeOnline(int delta);
  // Adds 1 to the registered players while below MaxPlayers; under ClientLock.
  void AddRegistered();
  // A registration writes the race file of its game folder before the list
  // that names the folder: stopped between the two, the whole race file
  // stands for the registration (the server holds the race). An entry that
  // names no folder takes its game's when that holds one; true when it did.
  // The game is known by the generation the entry was last told.
  bool AdoptGameFolder();
  // The block the query's network client fills.
  uint8_t* InfoBlock() { return m_Info; }

  void SetNeedRepair(uint8_t flag);
  // The start-up setting "always repair", else NeedRepair.
  bool IsRepairNeeded() const;
  bool IsCurrent() const { return m_Current != 0; }

  bool WriteSection(Platform::TIniFile& file, const char* section);
  bool ReadSection(Platform::TIniFile& file, const char* section);

  // The query request and its client (owned).
  TCursor* Request() const { return m_pRequest; }
  TNetClient* QueryClient() const { return m_pClient; }
  // The request, read under ClientLock.
  uint8_t RequestState() const;

  TIServer* Next() const { return m_pNext; }

  uint32_t LastUpdate = 0;
  uint32_t Deleted = 0;
  TString LastStatus;
  TString GamePath;
  TString SvrName;
  TString Address;
  uint8_t NeedRepair = 0;
  uint8_t ProxyFlags = 3;
  TString ProxyAddress;
  TString ProxyUN;
  // Clear in memory only; on disk protected.
  TString ProxyUP;
  // A protected ProxyUP that the store could not open: written back as it was
  // while ProxyUP stays empty.
  std::string SealedProxyUP;

 private:
  friend class TServers;
  friend void QueryServerInfo(TIServer& entry);
  friend void PollServerInfo(TIServer& entry);

  uint8_t m_Info[ServerInfoSize] = {};
  TCursor* m_pRequest = nullptr;
  TNetClient* m_pClient = nullptr;
  TIServer* m_pNext = nullptr;
  TNetIStream m_Stream;
  uint32_t m_Traffic[tcCounterCount] = {};
  TNetSendBlocks m_Queue{&m_Traffic[10], &m_Traffic[11], &m_Traffic[12]};
  uint8_t m_Current = 0;
  // Set by ReadSection when ProxyUP was found in clear: the list is saved again.
  bool m_bClearSecret = false;
};

class TServers {
 public:
  // An empty, unchanged list published in Servers.
  TServers();
  // Saves, deletes every entry, clears Servers.
  ~TServers();
  TServers(const TServers&) = delete;
  TServers& operator=(const TServers&) = delete;

  // Reads "SERVERS.INI" into the (empty) list; true also without the file.
  // Entries deleted more than seven whole days ago are purged.
  bool Load();
  // Rewrites the file when the list changed.
  bool Save();
  void Add(TIServer* entry);
  // The first live entry of that name, letter case ignored; null when none.
  TIServer* FindByName(const char* name) const;
  void MarkDeleted(const char* name);
  // Makes the live entries of that name current (the rest not), gives them the
  // current game folder, and saves.
  void SetCurrent(const char* name);
  // Ends every entry's running query and waits for its thread, touching
  // nothing else: for a list left alone at a crashed end, whose threads must
  // not outlive the locks they take.
  void StopQueries();

  TIServer* First() const { return m_pFirst; }
  uint32_t Count() const { return m_Count; }
  bool Changed() const { return m_Changed != 0; }
  void MarkChanged() { m_Changed = 1; }

  // RootPath + "/DATA/SERVERS.INI".
  static std::string FilePath();

 private:
  uint32_t m_Count = 0;
  uint8_t m_Changed = 0;
  TIServer* m_pFirst = nullptr;
};

}  // namespace Game
