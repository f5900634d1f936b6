// The local database of the game session: save, load, and the planet names.
#include "client/session/database.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/base/thread.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"
#include "client/session/localfiles.h"
#include "client/session/modelparts.h"
#include "client/session/servers.h"
#include "client/session/sessionhost.h"
#include "client/session/universe.h"
#include "platform/ini/inifile.h"
#include "platform/kernel/filewrite.h"
#include "platform/kernel/kernel.h"

namespace Game {

namespace {

constexpr uint32_t kTrafficBytes = 15 * 4;
// The largest sector grid a game may have: 256 x 256 sectors. An object key
// could name more (its sector index has 20 bits), but each sector costs the
// model about 2.5 KB before it holds anything, so a file claiming a million
// sectors would take gigabytes before a byte of it is checked.
constexpr uint32_t kMaxSectors = 1u << 16;
// The largest planet-name table made for a count the file does not fill.
constexpr uint32_t kMaxPlanetNames = 1u << 20;

void WriteTraffic(TByteWriter& out, const uint32_t* counters) {
  for (int i = 0; i < 15; ++i) out.U32(counters[i]);
}

void ReadTraffic(TByteReader& in, uint32_t* counters) {
  for (int i = 0; i < 15; ++i) in.U32(counters[i]);
}

void ClearSelection() {
  World().MapFocus = nullptr;
  World().PreviousSelectedObject = nullptr;
  World().SelectedObject = nullptr;
}

}  // namespace

bool ServerParamsFitTheModel() {
  return Game::Server().ServerParams.SectorCount <= kMaxSectors && Game::Server().UniverseUnits > 0 &&
         Game::Server().SectorsPerSide > 0 && Game::Server().SectorSize > 0;
}

bool TUniverse::WriteDatabase(TFile& file) {
  if (!file.Write(kFileMagic, 4) || !file.WriteU16(DatabaseVersion) || !SaveServerParams(file)) return false;
  TByteWriter out(1 << 16);
  if (PlayerState().Technology == nullptr || !PlayerState().Technology->Save(out)) return false;
  if (m_Model.Parts != nullptr && !m_Model.Parts->SavePlayers(out)) return false;
  if (m_Model.Parts != nullptr && !m_Model.Parts->SaveResearch(out)) return false;
  if (!World().ObjectDatabase->Save(out)) return false;
  out.Bytes(PlayerState().AdvertImage.c_str(), std::strlen(PlayerState().AdvertImage.c_str())).U8(0);
  out.Bytes(PlayerState().AdvertLink.c_str(), std::strlen(PlayerState().AdvertLink.c_str())).U8(0);
  out.U32(PlayerState().AdvertRefresh).U32(m_LastRoll);
  WriteTraffic(out, m_Traffic);
  WriteTraffic(out, m_LastDayTraffic);
  WriteTraffic(out, m_AverageTraffic);
  if (!file.Write(out.Data(), static_cast<uint32_t>(out.Size()))) return false;
  // Item 15 first holds its own offset; it is patched once the queue is written.
  const int64_t at = file.Tell();
  if (at < 0 || !file.WriteU32(static_cast<uint32_t>(at))) return false;
  if (!m_Outgoing.Save(file)) return false;
  // Behind the queue, where a reader that goes by item 15 never looks: where
  // the received journal that goes with this file starts, as CACHE.POS says.
  const std::string journalStart = m_Received.StartMark();
  if (!file.Write(journalStart.data(), static_cast<uint32_t>(journalStart.size()))) return false;
  const int64_t end = file.Tell();
  if (end < 0 || !file.Seek(at, SEEK_SET) || !file.WriteU32(static_cast<uint32_t>(end)) || !file.Seek(end, SEEK_SET))
    return false;
  TByteWriter tail;
  tail.U32(m_LastAging);
  for (const TViewMark& mark : Session().ViewBookmarks)
    tail.I32(mark.ZoomIndex).I32(mark.View.left).I32(mark.View.top).I32(mark.View.right).I32(mark.View.bottom);
  tail.Bytes(kFileMagic, 4);
  return file.Write(tail.Data(), static_cast<uint32_t>(tail.Size())) && file.Flush();
}

bool TUniverse::SaveDatabase() {
  if (SessionHost().CollapseStep() >= 2) return true;
  if (SessionHost().SmoothMoveRunning()) return true;
  // A model that is not whole (a load under way, or one that failed) has
  // nothing to save; and without the journal's place the files would land
  // in whatever folder the process runs in.
  if (!(Game::Server().UniverseState & usLoaded) || World().ObjectDatabase == nullptr) return false;
  if (GamePath.IsBlank() || m_Received.Path().IsBlank()) {
    LogDetail("Error TUniverse::SaveDatabase() the game has no folder or no journal");
    return false;
  }
  SaveViewState();
  if (Game::Server().UniverseState & usDatabaseClean) {
    m_EditWaiting = false;
    return true;
  }
  TSessionWaitCursor wait;
  TCriticalSection::TLock lock(Program().ClientLock);

  const std::string folder = GamePath.c_str();
  const std::string fresh = folder + "/" + kDatabaseNewFile;
  const std::string current = folder + "/" + kDatabaseFile;
  const std::string backup = folder + "/" + kDatabaseBackupFile;
  // The events and mail handled so far go to their files first: the journal
  // is cut where the database ends, and the store must not lie behind that.
  CommitReceivedMail();
  auto stopAt = [this](int point) { return DatabaseSaveStop && DatabaseSaveStop(point); };
  {
    TFile file;
    if (!file.Open(fresh.c_str(), fmCreate | fmBinary)) {
      ReportSaveFailure(WriteFailureText(fresh.c_str(), errno));
      return false;
    }
    errno = 0;
    if (!WriteDatabase(file) || !file.Sync()) {
      const int error = errno;
      file.Close();
      Platform::RemoveFile(fresh);
      m_Outgoing.CommitBMarker(false);
      ReportSaveFailure(WriteFailureText(fresh.c_str(), error));
      return false;
    }
  }
  if (stopAt(dsNewWritten)) return false;

  // The database and the journal of what it has not yet seen are replaced
  // together: the journal's new files are written, the database renamed into
  // place (the point of no return), then the journal's renamed (see
  // FinishInterruptedSave for a crash in between).
  int renameError = 0;
  bool renamed = false;
  auto commit = [&]() -> TSaveCommit {
    // The current file stays in place until the new one replaces it in one
    // step. Only a current file takes the backup's place: without one (it
    // was rejected and set aside) the backup is the last copy that loads,
    // and stays.
    const bool hasCurrent = TFile::Exists(current.c_str());
    if (hasCurrent) Platform::RemoveFile(backup);
    if (stopAt(dsBackupRemoved)) return TSaveCommit::Stopped;
    if (hasCurrent && !Platform::LinkFile(current, backup)) {
      std::error_code ignored;
      std::filesystem::copy_file(current, backup, ignored);
    }
    if (stopAt(dsBackupLinked)) return TSaveCommit::Stopped;
    if (!Platform::RenameFile(fresh, current)) {
      renameError = errno;
      return TSaveCommit::Failed;
    }
    Platform::SyncFolder(folder);
    renamed = true;
    if (stopAt(dsRenamed)) return TSaveCommit::Stopped;
    return TSaveCommit::Done;
  };
  bool committed = false;
  bool stopped = false;
  const bool saved = m_Received.Save([&]() {
    const TSaveCommit done = commit();
    committed = done != TSaveCommit::Failed;
    stopped = done == TSaveCommit::Stopped;
    return done;
  });
  const int saveError = errno;
  // The network thread may now clear the pending marker in the new file (the
  // received stream's lock is taken alone, so this waits for its save).
  m_Outgoing.CommitBMarker(renamed);
  if (!committed) {
    Platform::RemoveFile(fresh);
    if (renameError != 0) ReportSaveFailure(WriteFailureText(current.c_str(), renameError));
    else ReportSaveFailure(WriteFailureText(GameFilePath(kReceiveCacheFile).c_str(), saveError));
    return false;
  }
  if (!saved) {
    // The database is in place; the journal's new files wait for their
    // rename, which the next block or save tries again (a crash meanwhile
    // is ended by the next start).
    if (!stopped) ReportSaveFailure(WriteFailureText(GameFilePath(kReceiveCacheFile).c_str(), saveError));
    return false;
  }
  Game::Server().UniverseState |= usDatabaseClean;
  m_SaveFailureReported = false;
  m_SaveFailed = false;
  m_EditWaiting = false;
  return true;
}

void KeepPlayerEdit(TPlayerEdit edit) {
  if (Session().Universe != nullptr) Session().Universe->KeepPlayerEdit(edit);
  // Without a session the model at least knows it differs from any save.
  else if (edit == TPlayerEdit::Game) Game::Server().UniverseState &= static_cast<uint16_t>(~usDatabaseClean);
}

void TUniverse::KeepPlayerEdit(TPlayerEdit edit) {
  if (!(Game::Server().UniverseState & usLoaded)) return;
  if (edit == TPlayerEdit::View) {
    SaveViewState();
    return;
  }
  Game::Server().UniverseState &= static_cast<uint16_t>(~usDatabaseClean);
  m_EditWaiting = true;
  // A save must not cut into a message being applied or a game being opened
  // or closed: the idle loop's next pass saves then.
  if (m_bProcessing || GameChangeUnderWay()) return;
  SaveDatabase();
}

bool TUniverse::SaveOwed() const {
  if (!(Game::Server().UniverseState & usLoaded)) return false;
  return m_EditWaiting || (m_SaveFailed && Platform::GetTickCount() - m_SaveFailedTick >= kSaveRetryMs);
}

namespace {

constexpr char kViewSection[] = "View";

std::string BookmarkKey(int i) { return "Bookmark" + std::to_string(i + 1); }

}  // namespace

bool TUniverse::SaveViewState() {
  if (!(Game::Server().UniverseState & usLoaded) || GamePath.IsBlank()) return false;
  if (SessionHost().CollapseStep() >= 2) return false;
  SaveInterfaceSettings(GamePath.c_str(), SessionHost().CollapseStep(), [](Platform::TIniFile& file) {
    const TObjectKey selected = MakeObjectKey(World().SelectedObject);
    file.WriteString(
        kViewSection, "Selected",
        selected.IsNone() ? std::string() : std::to_string(selected.Word) + "," + std::to_string(selected.IdName));
    for (int i = 0; i < kViewMarkCount; ++i) {
      const TViewMark& mark = Session().ViewBookmarks[i];
      file.WriteString(kViewSection, BookmarkKey(i),
                       std::to_string(mark.ZoomIndex) + "," + std::to_string(mark.View.left) + "," +
                           std::to_string(mark.View.top) + "," + std::to_string(mark.View.right) + "," +
                           std::to_string(mark.View.bottom));
    }
  });
  return true;
}

void TUniverse::LoadViewState() {
  const std::string path = std::string(GamePath.c_str()) + "/" + kInterfaceSettingsFile;
  if (!TFile::Exists(path.c_str())) return;
  Platform::TIniFile file(path, true);
  // Numbers separated by commas; false unless there are exactly count.
  auto numbers = [](const std::string& text, int64_t* into, int count) {
    std::istringstream in(text);
    for (int i = 0; i < count; ++i) {
      char comma = ',';
      if ((i > 0 && (!(in >> comma) || comma != ',')) || !(in >> into[i])) return false;
    }
    char more = 0;
    return !(in >> more);
  };
  const std::string selected = file.ReadString(kViewSection, "Selected", "-");
  int64_t key[2] = {};
  if (selected.empty()) {
    World().SelectedObject = nullptr;
  } else if (numbers(selected, key, 2) && key[0] >= 0 && key[0] <= UINT32_MAX && key[1] >= 0 && key[1] <= UINT32_MAX) {
    TObjectKey held;
    held.Word = static_cast<uint32_t>(key[0]);
    held.IdName = static_cast<uint32_t>(key[1]);
    // Only an own planet or fleet is ever selected.
    TListObject* object = FindObject(held);
    if (object != nullptr && (object->Type() == otPlanet || object->Type() == otFleet) &&
        object->Object.IdOwner == PlayerState().SelfNumber)
      World().SelectedObject = object;
  }
  for (int i = 0; i < kViewMarkCount; ++i) {
    int64_t v[5] = {};
    if (!numbers(file.ReadString(kViewSection, BookmarkKey(i), ""), v, 5)) continue;
    bool fits = v[0] >= -1 && v[0] < kZoomSteps;
    for (int k = 1; k < 5; ++k) fits = fits && v[k] >= INT32_MIN && v[k] <= INT32_MAX;
    if (!fits) continue;
    Session().ViewBookmarks[i].ZoomIndex = static_cast<int32_t>(v[0]);
    Session().ViewBookmarks[i].View = {static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
                                       static_cast<int32_t>(v[3]), static_cast<int32_t>(v[4])};
  }
}

void TUniverse::FinishInterruptedSave() {
  const std::string fresh = GameFilePath(kDatabaseNewFile).c_str();
  // The database's rename is the save's point of no return: before it the
  // new journal goes, after it the new journal takes its place.
  const bool committed = !TFile::Exists(fresh.c_str());
  if (!committed) Platform::RemoveFile(fresh);
  TNetIStream::FinishSave(GameFilePath(kReceiveCacheFile).c_str(), committed);
}

void TUniverse::ReportSaveFailure(const TString& text) {
  m_SaveFailed = true;
  m_SaveFailedTick = Platform::GetTickCount();
  if (m_SaveFailureReported) {
    LogDetail("%s", text.c_str());
    return;
  }
  m_SaveFailureReported = true;
  LogMessage("%s", text.c_str());
}

void TUniverse::RejectDatabase(const TString& text, bool connect, bool deleteFile, bool fromBackup) {
  m_RefreshAtLogin = true;
  if (!connect && !fromBackup) {
    LogMessage("%s", text.c_str());
    if (m_pServer != nullptr) m_pServer->SetNeedRepair(1);
    NotifyMainForm(nkMain, mnServerState, 0);
  }
  if (!deleteFile) return;
  const std::string current = GameFilePath(kDatabaseFile).c_str();
  if (fromBackup) {
    // Only a copy: the backup it was made from is left as it is.
    TFile::Remove(current.c_str());
    return;
  }
  // Never deleted: the file may load in another version of the client, or be
  // looked at. The newest rejected file is "ORVANE.BAD", older ones
  // "ORVANE.BAD.1" and on; the oldest past the last goes.
  const std::string rejected = GameFilePath(kDatabaseRejectedFile).c_str();
  auto kept = [&rejected](int i) { return i == 0 ? rejected : rejected + "." + std::to_string(i); };
  TFile::Remove(kept(kKeptRejectedDatabases - 1).c_str());
  for (int i = kKeptRejectedDatabases - 1; i > 0; --i)
    if (TFile::Exists(kept(i - 1).c_str())) TFile::Rename(kept(i - 1).c_str(), kept(i).c_str());
  TFile::Rename(current.c_str(), rejected.c_str());
  // The server entry is marked for a repair even when a connection follows.
  if (m_pServer != nullptr) m_pServer->SetNeedRepair(1);
}

bool TUniverse::ReadDatabase(const std::vector<uint8_t>& body, TFile& file, int64_t bodyStart, bool& failed) {
  TByteReader in(body.data(), body.size());
  failed = true;
  if (PlayerState().Technology == nullptr || !PlayerState().Technology->Load(in)) return false;
  if (m_Model.Parts != nullptr && !m_Model.Parts->LoadPlayers(in, Session().FileVersion)) return false;
  if (m_Model.Parts != nullptr && !m_Model.Parts->LoadResearch(in)) return false;
  if (!World().ObjectDatabase->Load(in)) return false;
  TString image, link;
  if (!ReadZeroText(in, image, UINT32_MAX) || !ReadZeroText(in, link, UINT32_MAX)) return false;
  uint32_t refresh = 0, roll = 0;
  in.U32(refresh);
  in.U32(roll);
  uint32_t traffic[3][15] = {};
  for (auto& counters : traffic) ReadTraffic(in, counters);
  uint32_t end = 0;
  in.U32(end);
  if (!in.Ok()) return false;
  PlayerState().AdvertImage = image;
  PlayerState().AdvertLink = link;
  PlayerState().AdvertRefresh = refresh < 60 ? 60 : refresh;
  m_LastRoll = roll;
  std::memcpy(m_Traffic, traffic[0], sizeof m_Traffic);
  std::memcpy(m_LastDayTraffic, traffic[1], sizeof m_LastDayTraffic);
  std::memcpy(m_AverageTraffic, traffic[2], sizeof m_AverageTraffic);

  const uint64_t queueAt = static_cast<uint64_t>(bodyStart) + in.Position();
  if (end < queueAt || static_cast<uint64_t>(end - bodyStart) > body.size()) return false;
  // A database written before it named its journal has none there.
  m_SavedJournalStart = {};
  if (end - queueAt >= TNetIStream::kStartMarkSize)
    m_SavedJournalStart = TNetIStream::ReadStartMark(body.data() + (end - bodyStart - TNetIStream::kStartMarkSize),
                                                     TNetIStream::kStartMarkSize);
  const std::string cacheOut = GameFilePath(kSendCacheFile).c_str();
  bool loaded = false;
  if (Session().DiscardSavedQueue) {
    Session().DiscardSavedQueue = false;
  } else if (file.Seek(static_cast<int64_t>(queueAt), SEEK_SET)) {
    // A damaged section is reported, and keeps what could be read of it and
    // the orders given since the save.
    loaded = true;
    if (m_Outgoing.Load(file, cacheOut.c_str()) && m_Traffic[11] >= Session().QueuedCommandsThreshold) {
      TCriticalSection::TLock lock(Program().ClientLock);
      m_Outgoing.RestoredBlockCount = m_Traffic[10];
    }
  }
  if (!loaded) m_Outgoing.Init(cacheOut.c_str());

  TByteReader tail(body.data() + (end - bodyStart), body.size() - (end - bodyStart));
  uint32_t aging = 0;
  tail.U32(aging);
  TViewMark marks[kViewMarkCount];
  for (TViewMark& mark : marks) {
    tail.I32(mark.ZoomIndex);
    tail.I32(mark.View.left);
    tail.I32(mark.View.top);
    tail.I32(mark.View.right);
    tail.I32(mark.View.bottom);
  }
  uint8_t magic[4] = {};
  tail.Bytes(magic, 4);
  if (!tail.Ok() || std::memcmp(magic, kFileMagic, 4) != 0) return false;
  m_LastAging = aging;
  std::memcpy(Session().ViewBookmarks, marks, sizeof marks);
  failed = false;
  return true;
}

bool TUniverse::LoadDatabase(bool connect) {
  TSessionWaitCursor wait;
  FinishInterruptedSave();
  bool rejected = false;
  if (LoadDatabaseFile(connect, false, rejected)) return true;
  if (!rejected) return false;
  // The rejected file is set aside; the copy before the last save takes its
  // place when there is one. The backup itself stays as it is, so that a copy
  // that fails too loses nothing.
  const std::string current = GameFilePath(kDatabaseFile).c_str();
  const std::string backup = GameFilePath(kDatabaseBackupFile).c_str();
  const std::string fresh = GameFilePath(kDatabaseNewFile).c_str();
  if (!TFile::Exists(backup.c_str()) || TFile::Exists(current.c_str())) return false;
  // The received journal goes on from the rejected database, not from the
  // backup: what the backup lacks comes from the server at the next login.
  TNetIStream::Discard(GameFilePath(kReceiveCacheFile).c_str());
  std::error_code failed;
  std::filesystem::copy_file(backup, fresh, std::filesystem::copy_options::overwrite_existing, failed);
  if (failed) return false;
  if (!Platform::SyncFile(fresh) || !Platform::RenameFile(fresh, current)) {
    TFile::Remove(fresh.c_str());
    return false;
  }
  return LoadDatabaseFile(connect, true, rejected);
}

bool TUniverse::LoadDatabaseFile(bool connect, bool fromBackup, bool& rejected) {
  rejected = false;
  Game::Server().UniverseState = 0;
  ClearSelection();
  const TString path = GameFilePath(kDatabaseFile);
  TFile file;
  if (!file.Open(path.c_str(), fmRead | fmBinary)) {
    if (connect) return false;
    RejectDatabase(FormatLabel(lblCommonF[3], "Cannot open the file %s", path.c_str()), false, false);
    return false;
  }
  auto reject = [&](const TString& text) {
    rejected = true;
    RejectDatabase(text, connect, true, fromBackup);
  };
  const TString damaged = FormatLabel(lblCommonF[6], "The file %s is damaged", path.c_str());
  uint8_t magic[4] = {};
  if (!file.Read(magic, 4) || std::memcmp(magic, kFileMagic, 4) != 0 || !file.ReadU16(Session().FileVersion)) {
    file.Close();
    reject(damaged);
    return false;
  }
  if (VersionA(Session().FileVersion) != VersionA(DatabaseVersion) ||
      VersionB(Session().FileVersion) != VersionB(DatabaseVersion)) {
    file.Close();
    const TString versioned = VersionedPath(path.c_str(), Session().FileVersion);
    reject(FormatLabel(lblCommonF[7], "The file %s belongs to another version", versioned.c_str()));
    return false;
  }
  const TString unreadable = FormatLabel(lblCommonF[8], "Cannot read the file %s", path.c_str());
  if (!LoadServerParams(file, Session().FileVersion) || !ServerParamsFitTheModel()) {
    Game::Server().ServerParams.StarMapId = 0;
    file.Close();
    reject(unreadable);
    return false;
  }

  CreateModel();
  bool ok = false;
  bool failed = true;
  const int64_t bodyStart = file.Tell();
  const int64_t size = file.Size();
  if (bodyStart > 0 && size >= bodyStart) {
    std::vector<uint8_t> body(static_cast<size_t>(size - bodyStart));
    if (body.empty() || file.Read(body.data(), static_cast<uint32_t>(body.size())))
      ok = ReadDatabase(body, file, bodyStart, failed);
  }
  file.Close();
  // A picture of the program that is missing says nothing about the file: it
  // stays as it is, and the program ends (the picture has been reported).
  const bool pictureFailed = PlayerState().Technology != nullptr && PlayerState().Technology->PictureFailed();
  if (!ok) {
    CloseModel();
    Game::Server().ServerParams.StarMapId = 0;
    if (pictureFailed) {
      EndProgram(-1);
      return false;
    }
    if (failed) reject(unreadable);
    return false;
  }

  if (m_Model.Parts != nullptr && !m_Model.Parts->OpenMailFiles(connect)) {
    if (!connect) {
      if (m_pServer != nullptr) m_pServer->SetNeedRepair(1);
      NotifyMainForm(nkMain, mnServerState, 0);
    }
    CloseModel();
    return false;
  }
  if (!LoadPlanetNames()) {
    CloseModel();
    return false;
  }
  m_Received.Load(GameFilePath(kReceiveCacheFile).c_str(), m_SavedJournalStart);
  Game::Server().UniverseState = usLoaded | usDatabaseClean;
  LoadViewState();
  return true;
}

bool TUniverse::LoadPlanetNames() {
  World().PlanetNames.clear();
  const std::string path = std::string(RootPath.c_str()) + "/TEXT/PLANET.TXT";
  TFile file;
  if (!file.Open(path.c_str(), fmRead | fmText)) {
    LogMessage("%s", FormatLabel(lblCommonF[3], "Cannot open the file %s", path.c_str()).c_str());
    return false;
  }
  const uint32_t count = Game::Server().ServerParams.PlanetCount;
  // The count comes from the server: the table grows with the file, not ahead of it.
  World().PlanetNames.reserve(count < 65536 ? count : 65536);
  char line[512];
  char rest[512];
  uint32_t i = 0;
  for (; i < count && file.Gets(line, sizeof line); ++i) {
    size_t n = std::strlen(line);
    const bool whole = n > 0 && line[n - 1] == '\n';
    // A line longer than the buffer gives its first part as the name; the
    // rest is passed over, so that the next line still names the next planet.
    for (bool more = !whole; more && file.Gets(rest, sizeof rest);) {
      const size_t k = std::strlen(rest);
      more = !(k > 0 && rest[k - 1] == '\n');
    }
    if (whole) --n;
    if (n > 0 && line[n - 1] == '\r') --n;
    line[n] = 0;
    World().PlanetNames.emplace_back(line);
  }
  // Names past the file stay empty; past the largest table nothing is kept
  // (a lookup there finds no name).
  if (i < count) World().PlanetNames.resize(count < kMaxPlanetNames ? count : kMaxPlanetNames);
  return true;
}

}  // namespace Game
