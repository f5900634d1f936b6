/*
 * Keeps the list of known servers in memory and in an INI file, and converts each entry's
 * information block between its packed bytes and its decoded form. TServers::Load makes one entry
 * per named section, lets it read itself, purges those deleted long ago and links the rest; Save
 * writes the list back only while it is marked changed. The block is shared with the query's
 * network thread, so the methods here that read or write its bytes hold ClientLock. The block's
 * texts and the last status pass through CleanServerText before they are kept.
 */
#include "client/session/servers.h"

#include <strings.h>
#include <sys/stat.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/base/thread.h"
#include "client/foundation/config/secrets.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/calendar.h"
#include "client/foundation/text/labels.h"
#include "client/session/gamefolder.h"
#include "platform/ini/inifile.h"

namespace Game {

namespace {

constexpr uint32_t kServerSecondsPerDay = 86400;

// Reads exactly width bytes, so the reader then stands at the next field. The buffer has the size
// of the widest text, the memo, and width must not exceed that. The last byte is forced to zero
// because a field from the server may come without a terminator.
TString FixedText(TByteReader& in, uint32_t width) {
  char text[kGameMemoWidth] = {};
  in.Bytes(text, width);
  text[width - 1] = 0;
  return CleanServerText(text, width - 1);
}

std::string Text(const TString& text) { return std::string(text.c_str()); }

bool SameName(const TString& a, const char* b) { return ::strcasecmp(a.c_str(), b != nullptr ? b : "") == 0; }

// True when the whole text equals one of the lblSvrStatusF labels. ReadSection drops such a
// status, so it does not show again after a restart; blank labels are passed over.
bool IsTransientStatus(const std::string& text) {
  if (text.empty()) return false;
  for (const TString& status : lblSvrStatusF)
    if (!status.IsEmpty() && text == status.c_str()) return true;
  return false;
}

std::string ServerStarMapPath(uint32_t generation) {
  char name[16];
  std::snprintf(name, sizeof name, "/%X.XY", generation);
  return DataFolderPath() + name;
}

}  // namespace

// The width counts kept characters only: "A", a tab and "B" with width 2 give "AB". Null gives an
// empty text. The cast to unsigned matters, since bytes above 127 could otherwise be negative and
// be dropped as control characters.
TString CleanServerText(const char* text, uint32_t width) {
  std::string out;
  for (const char* p = text; p != nullptr && *p != 0 && out.size() < width; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 32 || c == 127) continue;
    out += static_cast<char>(c);
  }
  return TString(out.c_str());
}

// ---------------------------------------------------------------------------
// The information block

TServerInfo TServerInfo::FromBytes(const uint8_t* block) {
  TByteReader in(block, ServerInfoSize);
  TServerInfo info;
  in.U8(info.NetVersion);
  in.U16(info.MainVersion);
  in.U32(info.Generation);
  info.Copyright = FixedText(in, kCopyrightWidth);
  info.GameName = FixedText(in, kGameNameWidth);
  info.GameMemo = FixedText(in, kGameMemoWidth);
  in.U8(info.Type);
  in.U32(info.SizeUniverse);
  in.F32(info.HourInLY);
  in.U32(info.Planets);
  in.U8(info.MaxPlayers);
  in.U8(info.RegPlayers);
  in.U8(info.OnlinePlayers);
  in.I16(info.Overdraft);
  info.ModelDate = FixedText(in, kModelDateWidth);
  return info;
}

void TServerInfo::ToBytes(uint8_t* block) const {
  TByteWriter out(ServerInfoSize);
  out.U8(NetVersion).U16(MainVersion).U32(Generation);
  out.Text(Copyright.c_str(), kCopyrightWidth).Text(GameName.c_str(), kGameNameWidth);
  out.Text(GameMemo.c_str(), kGameMemoWidth);
  out.U8(Type).U32(SizeUniverse).F32(HourInLY).U32(Planets);
  out.U8(MaxPlayers).U8(RegPlayers).U8(OnlinePlayers).I16(Overdraft);
  out.Text(ModelDate.c_str(), kModelDateWidth);
  // The caller's block must have room for all ServerInfoSize bytes.
  std::memcpy(block, out.Data(), ServerInfoSize);
}

// ---------------------------------------------------------------------------
// One entry

TIServer::TIServer(const char* name) : SvrName(name) {
  m_pRequest = new TCursor;
  m_pRequest->Kind = TCursor::rkServerInfo;
  m_pRequest->State = TCursor::rsNew;
  // The request refers to the entry's own block, so an answer lands directly in m_Info. The entry
  // therefore has to stay at its address while a query runs.
  m_pRequest->Info = m_Info;
}

TIServer::~TIServer() {
  // The client is stopped first because its thread may still be using the request and the block,
  // which go away with the entry.
  if (m_pClient != nullptr) {
    m_pClient->Stop(-1);
    delete m_pClient;
  }
  delete m_pRequest;
}

TServerInfo TIServer::Info() const {
  TCriticalSection::TLock lock(Program().ClientLock);
  return TServerInfo::FromBytes(m_Info);
}

void TIServer::SetInfo(const TServerInfo& info) {
  TCriticalSection::TLock lock(Program().ClientLock);
  info.ToBytes(m_Info);
}

void TIServer::ChangeOnline(int delta) {
  TCriticalSection::TLock lock(Program().ClientLock);
  // Computed as int so that the sum can leave the byte's range before it is clamped. With 7 of 8
  // players online, a delta of 3 gives 10 and is cut to 8; a delta of -9 gives -2 and is raised to
  // 0.
  int online = m_Info[275] + delta;
  if (online > m_Info[273]) online = m_Info[273];
  if (online < 0) online = 0;
  m_Info[275] = static_cast<uint8_t>(online);
}

bool TIServer::AdoptGameFolder() {
  const uint32_t generation = Info().Generation;
  // Generation 0 means that no game is known yet. An entry marked deleted takes no folder, and one
  // that already names a folder keeps it.
  if (!GamePath.IsBlank() || Deleted != 0 || generation == 0) return false;
  char name[16];
  std::snprintf(name, sizeof name, "/%X", generation);
  const std::string folder = DataFolderPath() + name;
  struct stat race {};
  // An empty race file does not count as a registration, so its size is tested as well as its
  // presence.
  if (::stat((folder + "/PLAYER.INI").c_str(), &race) != 0 || !S_ISREG(race.st_mode) || race.st_size == 0) return false;
  GamePath = folder.c_str();
  return true;
}

void TIServer::AddRegistered() {
  TCriticalSection::TLock lock(Program().ClientLock);
  // Staying below the maximum, itself a byte, also keeps the count from wrapping at 255.
  if (m_Info[274] < m_Info[273]) ++m_Info[274];
}

uint8_t TIServer::RequestState() const {
  TCriticalSection::TLock lock(Program().ClientLock);
  return m_pRequest != nullptr ? m_pRequest->State : 0;
}

void TIServer::SetNeedRepair(uint8_t flag) {
  NeedRepair = flag;
  // The flag reaches the disk with the list's next save; without a published list only the entry
  // changes.
  if (Session().Servers != nullptr) Session().Servers->MarkChanged();
}

bool TIServer::IsRepairNeeded() const { return CommonSet(csARepair) || NeedRepair != 0; }

bool TIServer::WriteSection(Platform::TIniFile& file, const char* section) {
  // The query's network thread writes the information block under this lock.
  TCriticalSection::TLock lock(Program().ClientLock);
  // Decoded once, so all the values written below belong to one state of the block. Info() is not
  // used here because it would take the same lock again.
  const TServerInfo info = TServerInfo::FromBytes(m_Info);
  file.WriteString(section, "SvrName", Text(SvrName));
  file.WriteString(section, "Address", Text(Address));
  file.WriteInteger(section, "ProxyFlags", ProxyFlags);
  file.WriteString(section, "ProxyAddress", Text(ProxyAddress));
  file.WriteString(section, "ProxyUN", Text(ProxyUN));
  std::string stored;
  // An empty ProxyUP means either no password or one that could not be opened. Writing
  // SealedProxyUP covers both: it is empty in the first case and the untouched stored text in the
  // second.
  if (ProxyUP.IsEmpty()) {
    file.WriteString(section, "ProxyUP", SealedProxyUP);
  } else if (ProtectStoredSecret(ProxyUP.c_str(), stored)) {
    file.WriteString(section, "ProxyUP", stored);
  } else {
    // Never in clear: without a store the password is not kept.
    file.DeleteKey(section, "ProxyUP");
    // Static, so the warning appears once per run and not for every entry at every save.
    static bool reported = false;
    if (!reported) {
      reported = true;
      LogMessage("Warning TIServer::WriteSection() no secret store: the proxy password is not saved");
    }
  }
  file.WriteString(section, "LastStatus", Text(CleanServerText(LastStatus.c_str(), kStatusWidth)));
  // Unsigned 32-bit values are stored as signed integers and cast back by ReadSection: 3000000000
  // is written as -1294967296 and returns unchanged.
  file.WriteInteger(section, "LastUpdate", static_cast<int32_t>(LastUpdate));
  file.WriteInteger(section, "MainVersion", info.MainVersion);
  file.WriteInteger(section, "NetVersion", info.NetVersion);
  file.WriteString(section, "Copyright", Text(info.Copyright));
  file.WriteString(section, "GameName", Text(info.GameName));
  file.WriteString(section, "GameMemo", Text(info.GameMemo));
  char generation[16];
  std::snprintf(generation, sizeof generation, "%X", info.Generation);
  file.WriteString(section, "Generation", generation);
  file.WriteString(section, "ModelDate", Text(info.ModelDate));
  file.WriteInteger(section, "Type", info.Type);
  file.WriteInteger(section, "SizeUniverse", static_cast<int32_t>(info.SizeUniverse));
  file.WriteInteger(section, "Planets", static_cast<int32_t>(info.Planets));
  file.WriteInteger(section, "MaxPlayers", info.MaxPlayers);
  file.WriteInteger(section, "RegPlayers", info.RegPlayers);
  file.WriteInteger(section, "Overdraft", info.Overdraft);
  // Storing the bits avoids any rounding through decimal text; 1.0 is written as 1065353216.
  file.WriteInteger(section, "HourInLY", std::bit_cast<int32_t>(info.HourInLY));
  file.WriteString(section, "GamePath", Text(GamePath));
  file.WriteInteger(section, "NeedRepair", NeedRepair);
  file.WriteInteger(section, "Deleted", static_cast<int32_t>(Deleted));
  return true;
}

// Missing keys fall back to defaults, so a sparse section still gives a usable entry. The block is
// set before the game folder is settled, because AdoptGameFolder takes the generation from it; the
// test for the race file comes last and so sees the final folder.
bool TIServer::ReadSection(Platform::TIniFile& file, const char* section) {
  TServerInfo info;
  info.OnlinePlayers = 0;
  SvrName = file.ReadString(section, "SvrName", "").c_str();
  Address = file.ReadString(section, "Address", "").c_str();
  ProxyFlags = static_cast<uint8_t>(file.ReadInteger(section, "ProxyFlags", 3));
  ProxyAddress = file.ReadString(section, "ProxyAddress", "").c_str();
  ProxyUN = file.ReadString(section, "ProxyUN", "").c_str();
  std::string clear;
  const std::string stored = file.ReadString(section, "ProxyUP", "");
  // A sealed value is kept for WriteSection to put back. A clear one raises the flag that makes
  // Load mark the list changed, so the next save no longer leaves it in clear.
  switch (ReadStoredSecret(stored, clear)) {
    case TStoredSecret::Sealed:
      SealedProxyUP = stored;
      break;
    case TStoredSecret::Clear:
      m_bClearSecret = true;
      break;
    default:
      break;
  }
  ProxyUP = clear.c_str();
  std::fill(clear.begin(), clear.end(), '\0');
  const std::string status = file.ReadString(section, "LastStatus", "");
  LastStatus = IsTransientStatus(status) ? "" : CleanServerText(status.c_str(), kStatusWidth);
  LastUpdate = static_cast<uint32_t>(file.ReadInteger(section, "LastUpdate", 0));
  const int32_t mainVersion = file.ReadInteger(section, "MainVersion", 0);
  const int32_t netVersion = file.ReadInteger(section, "NetVersion", 0);
  info.MainVersion = static_cast<uint16_t>(mainVersion);
  info.NetVersion = static_cast<uint8_t>(netVersion);
  // The limit of width - 1 leaves room for the terminator when SetInfo packs the text into the
  // block.
  info.Copyright = CleanServerText(file.ReadString(section, "Copyright", "").c_str(), kCopyrightWidth - 1);
  info.GameName = CleanServerText(file.ReadString(section, "GameName", "").c_str(), kGameNameWidth - 1);
  info.GameMemo = CleanServerText(file.ReadString(section, "GameMemo", "").c_str(), kGameMemoWidth - 1);
  // Base 16 matches the "%X" of WriteSection. Empty or non-hexadecimal text gives 0, which counts
  // as no known game.
  info.Generation =
      static_cast<uint32_t>(std::strtoul(file.ReadString(section, "Generation", "").c_str(), nullptr, 16));
  info.ModelDate = CleanServerText(file.ReadString(section, "ModelDate", "").c_str(), kModelDateWidth - 1);
  info.Type = static_cast<uint8_t>(file.ReadInteger(section, "Type", 0));
  info.SizeUniverse = static_cast<uint32_t>(file.ReadInteger(section, "SizeUniverse", 0));
  info.Planets = static_cast<uint32_t>(file.ReadInteger(section, "Planets", 0));
  info.MaxPlayers = static_cast<uint8_t>(file.ReadInteger(section, "MaxPlayers", 0));
  info.RegPlayers = static_cast<uint8_t>(file.ReadInteger(section, "RegPlayers", 0));
  info.Overdraft = static_cast<int16_t>(file.ReadInteger(section, "Overdraft", 0));
  info.HourInLY = std::bit_cast<float>(file.ReadInteger(section, "HourInLY", 0));
  GamePath = file.ReadString(section, "GamePath", "").c_str();
  NeedRepair = file.ReadInteger(section, "NeedRepair", 0) != 0 ? 1 : 0;
  Deleted = static_cast<uint32_t>(file.ReadInteger(section, "Deleted", 0));
  SetInfo(info);
  if (!GamePath.IsBlank()) {
    // A game folder named in another user folder (the program's, before the
    // player moved to the per-user folder) that came along under this one's
    // DATA is used where it is now.
    const std::string named = GamePath.c_str();
    const size_t slash = named.find_last_of('/');
    // Only the last part of the path is carried over: a folder named "/old/DATA/1F" is looked for
    // as "1F" under the present data folder.
    const std::string here = DataFolderPath() + "/" + (slash == std::string::npos ? named : named.substr(slash + 1));
    if (here != named && TFile::Exists((here + "/PLAYER.INI").c_str())) GamePath = here.c_str();
  }
  AdoptGameFolder();
  if (!GamePath.IsBlank() && !TFile::Exists((std::string(GamePath.c_str()) + "/PLAYER.INI").c_str())) {
    // Without its race file the game needs the login repair, which writes the
    // file anew. The folder is kept while it is there: forgotten, it would
    // lead to a registration, which starts the game afresh and wipes it.
    struct stat folder {};
    if (::stat(GamePath.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) GamePath = "";
    NeedRepair = 1;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The list

TServers::TServers() { Session().Servers = this; }

// Saving comes first, while the entries still exist. The published pointer is cleared only if it
// still names this list, so another list published since is left alone.
TServers::~TServers() {
  Save();
  while (m_pFirst != nullptr) {
    TIServer* next = m_pFirst->m_pNext;
    delete m_pFirst;
    m_pFirst = next;
  }
  if (Session().Servers == this) Session().Servers = nullptr;
}

std::string TServers::FilePath() { return DataFolderPath() + "/SERVERS.INI"; }

bool TServers::Load() {
  const std::string path = FilePath();
  if (!TFile::Exists(path.c_str())) return true;
  Platform::TIniFile file(path);
  m_Count = 0;
  const int32_t count = file.ReadInteger("Head", "Servers", 0);
  const int32_t current = file.ReadInteger("Head", "Current", 0);
  // No entry lies past the last "Server<n>" section the file holds, whatever
  // count the head claims.
  int32_t sections = 0;
  for (const std::string& name : file.ReadSections()) {
    // The length limit leaves at most ten digits, which std::stoll can always hold. With a head
    // count of 50 and sections Server0, Server1 and Server4, the loop below runs to 5, and the
    // gaps at 2 and 3 are skipped for their blank names.
    if (name.size() <= 6 || name.size() > 16 || ::strncasecmp(name.c_str(), "Server", 6) != 0) continue;
    const std::string digits = name.substr(6);
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long long index = std::stoll(digits);
    if (index < count && index >= sections) sections = static_cast<int32_t>(index) + 1;
  }
  const uint32_t now = LocalTimeNow();
  bool clearSecret = false;
  for (int32_t i = 0; i < sections; ++i) {
    const std::string section = "Server" + std::to_string(i);
    const TString name = file.ReadString(section, "SvrName", "").c_str();
    if (name.IsBlank()) continue;
    auto* entry = new TIServer(name.c_str());
    entry->ReadSection(file, section.c_str());
    // Purging starts at eight full days, 691200 seconds. The first comparison guards the unsigned
    // subtraction, which would wrap to a huge age if the clock had been set back.
    if (entry->Deleted != 0 && now > entry->Deleted && (now - entry->Deleted) / kServerSecondsPerDay > 7) {
      // Purged. Files are deleted only in a game folder directly in DATA.
      if (!entry->GamePath.IsEmpty()) PurgeGameFolder(entry->GamePath.c_str());
      const uint32_t generation = entry->Info().Generation;
      if (generation != 0) TFile::Remove(ServerStarMapPath(generation).c_str());
      delete entry;
      continue;
    }
    clearSecret = clearSecret || entry->m_bClearSecret;
    entry->m_bClearSecret = false;
    Add(entry);
    // Being current is a flag on the entry because its position changes: Add puts each entry at
    // the front, so sections 0, 1, 2 end up in the order 2, 1, 0.
    if (i == current) entry->m_Current = 1;
  }
  // Add has marked the list changed for every entry, so the flag is worked out anew: only a count
  // that differs from the head's or a password found in clear calls for a save.
  m_Changed = (static_cast<int32_t>(m_Count) != count || clearSecret) ? 1 : 0;
  return true;
}

bool TServers::Save() {
  if (!m_Changed) return true;
  const std::string path = FilePath();
  ::mkdir(DataFolderPath().c_str(), 0700);
  // Access is restricted before any entry is written to the file.
  MakeOwnerOnlyFile(path);
  Platform::TIniFile file(path);
  Platform::TIniFile::TBatch batch(file);
  file.WriteInteger("Head", "Servers", static_cast<int32_t>(m_Count));
  // Stands when no entry is current; the loop overwrites it with the index of one that is.
  file.WriteInteger("Head", "Current", -1);
  int32_t index = 0;
  for (TIServer* entry = m_pFirst; entry != nullptr; entry = entry->m_pNext, ++index) {
    const std::string section = "Server" + std::to_string(index);
    entry->WriteSection(file, section.c_str());
    // A sole entry becomes current without being chosen.
    if (m_Count == 1) entry->m_Current = 1;
    if (entry->m_Current) file.WriteInteger("Head", "Current", index);
  }
  // A list that could not be written stays marked changed for the next save.
  if (!batch.Close()) return false;
  m_Changed = 0;
  return true;
}

void TServers::Add(TIServer* entry) {
  entry->m_pNext = m_pFirst;
  m_pFirst = entry;
  ++m_Count;
  m_Changed = 1;
}

TIServer* TServers::FindByName(const char* name) const {
  for (TIServer* entry = m_pFirst; entry != nullptr; entry = entry->m_pNext)
    if (entry->Deleted == 0 && SameName(entry->SvrName, name)) return entry;
  return nullptr;
}

void TServers::MarkDeleted(const char* name) {
  TIServer* entry = FindByName(name);
  if (entry == nullptr) return;
  // The entry stays in the list until Load purges it. FindByName passes over it from now on, so a
  // new entry can take the name.
  entry->SvrName = (std::string("_") + entry->SvrName.c_str()).c_str();
  entry->Deleted = LocalTimeNow();
  m_Changed = 1;
}

void TServers::SetCurrent(const char* name) {
  for (TIServer* entry = m_pFirst; entry != nullptr; entry = entry->m_pNext) {
    // Cleared on every entry, deleted ones included, before the match is tested, so no earlier
    // choice survives.
    entry->m_Current = 0;
    if (entry->Deleted == 0 && SameName(entry->SvrName, name)) {
      entry->m_Current = 1;
      // The list has no GamePath of its own; the right-hand side is the current game folder kept
      // outside it.
      entry->GamePath = GamePath;
    }
  }
  m_Changed = 1;
  Save();
}

void TServers::StopQueries() {
  for (TIServer* entry = m_pFirst; entry != nullptr; entry = entry->m_pNext) {
    // The clients are only stopped; deleting them is left to the entry's destructor.
    if (entry->m_pClient != nullptr) entry->m_pClient->Stop(-1);
  }
}

}  // namespace Game
