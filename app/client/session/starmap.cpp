// The star-map file: storing the map a NewStarMap message carries and building
// a new game state from it.
#include "client/session/starmap.h"

#include <errno.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/core/objects.h"
#include "client/session/database.h"
#include "client/session/dispatch.h"
#include "client/session/gserver.h"
#include "client/session/modelparts.h"
#include "client/session/servers.h"
#include "client/session/sessionhost.h"
#include "client/session/universe.h"
#include "platform/kernel/filewrite.h"

namespace Game {

namespace {

// Common error text k with the path (for the report) and with "XY" (for the status).
void ReportFileError(int k, const char* fallback, const char* path, bool report = true) {
  if (report) LogMessage("%s", FormatLabel(lblCommonF[k], fallback, path).c_str());
  if (Session().GServer != nullptr) Session().GServer->Status = FormatLabel(lblCommonF[k], fallback, "XY");
}

void SetStatus(int k) {
  if (Session().GServer != nullptr) Session().GServer->Status = lblSvrStatusF[k];
}

bool AddStarMapSelfPlayer(TModelParts* parts, const RaceRecord& record) {
  return parts != nullptr && parts->AddSelfPlayer(record);
}

// Whether a star-map file reads whole as the build reads it (magic, version,
// server parameters, technology catalogue, sector grid), touching nothing:
// the server parameters are put back as they were.
bool StarMapReads(const std::string& path) {
  TFile file;
  if (!file.Open(path.c_str(), fmRead | fmBinary)) return false;
  uint8_t magic[4] = {};
  uint16_t version = 0;
  if (!file.Read(magic, 4) || std::memcmp(magic, kFileMagic, 4) != 0 || !file.ReadU16(version) ||
      VersionA(version) != VersionA(DatabaseVersion) || VersionB(version) != VersionB(DatabaseVersion))
    return false;
  const TServerParamsState kept = KeepServerParams();
  bool reads = LoadStarMapServerParams(file, version) && ServerParamsFitTheModel();
  if (reads) {
    const int64_t at = file.Tell();
    const int64_t size = file.Size();
    std::vector<uint8_t> body(at > 0 && size >= at ? static_cast<size_t>(size - at) : 0);
    reads = at > 0 && size >= at && (body.empty() || file.Read(body.data(), static_cast<uint32_t>(body.size())));
    TByteReader in(body.data(), body.size());
    reads = reads && TTechnology::SectionReads(in) && TObjects::SectorsRead(in);
  }
  PutBackServerParams(kept);
  return reads;
}

}  // namespace

bool TUniverse::OnNewStarMap(TByteReader& in) {
  Program().DrainCounter = kMessagesPerPass;
  TSessionWaitCursor wait;
  SetStatus(4);
  SessionHost().ShowLoginStatus();
  const uint32_t generation = m_pServer != nullptr ? m_pServer->Info().Generation : 0;
  const TString path = StarMapFilePath(generation);
  uint32_t length = 0;
  std::span<const uint8_t> map;
  if (!in.U32(length) || !in.View(length, map)) {
    ReportFileError(8, "Cannot read the file %s", path.c_str());
    return false;
  }
  // The new map is written beside the one in use and built from there; only
  // a map that builds takes the old one's place. One that does not is set
  // aside, and the old map, the database and the store stay as they were.
  const std::string fresh = std::string(path.c_str()) + kStarMapNewSuffix;
  int error = 0;
  if (!Platform::WriteFileAtomic(fresh, map, &error)) {
    LogMessage("%s", WriteFailureText(fresh.c_str(), error).c_str());
    if (Session().GServer != nullptr)
      Session().GServer->Status = FormatLabel(lblCommonF[4], "Cannot create the file %s", "XY");
    return false;
  }
  // A game in play is given up for a new map only once the map reads whole:
  // one that came damaged is set aside, told once, and the game goes on as it
  // was (its database, its store and its map file are kept).
  if ((Game::Server().UniverseState & usLoaded) && World().ObjectDatabase != nullptr && !StarMapReads(fresh)) {
    SetStarMapAside(fresh.c_str());
    SetStatus(5);
    return true;
  }
  const uint32_t previousMap = Registration.StarMapId;
  Registration.StarMapId = generation;
  const uint32_t modelTime = Game::Server().ServerParams.ModelTime;
  const uint32_t tick = Game::Server().ServerParams.TickMs;
  const uint32_t word = Game::Server().ServerParams.ParamWord;
  const uint32_t target = Game::Server().SyncTargetTime;
  // The player's windows are laid out afresh for another game's map only: the
  // same map again (a journal replayed after a kill) keeps where they are.
  if (!LoadStarMapFile(fresh.c_str(), false, generation != previousMap)) {
    if (!ProgramEnding() && TFile::Exists(fresh.c_str())) SetStarMapAside(fresh.c_str());
    if (TFile::Exists(path.c_str())) Registration.StarMapId = previousMap;
    return false;
  }
  if (!Platform::RenameFile(fresh, path.c_str())) {
    LogMessage("%s", WriteFailureText(path.c_str(), errno).c_str());
  } else {
    Platform::SyncFolder(Platform::FolderOf(path.c_str()));
  }
  Game::Server().ServerParams.ModelTime = modelTime;
  Game::Server().ServerParams.TickMs = tick;
  Game::Server().ServerParams.ParamWord = word;
  Game::Server().SyncTargetTime = target;
  SetStatus(5);
  return true;
}

void TUniverse::SetStarMapAside(const char* path) {
  // Kept for a look, never deleted; the server is asked for the map again.
  const std::string kept = std::string(path) + kStarMapRejectedSuffix;
  constexpr char kText[] = "The file %s was damaged. It is kept as %s, and the data is asked for again.";
  if (Platform::RenameFile(path, kept))
    LogMessage("%s", FormatLabel(FileErrorLabel(6, kText), kText, path, kept.c_str()).c_str());
}

bool TUniverse::BuildFromStarMap(TByteReader& in) {
  CreateModel();
  if (!PlayerState().Technology->Load(in)) return false;
  return World().ObjectDatabase->BuildSectors(in);
}

bool TUniverse::LoadStarMap(bool repair) {
  const TString path = StarMapFilePath(Registration.StarMapId);
  return LoadStarMapFile(path.c_str(), repair, false);
}

bool TUniverse::LoadStarMapFile(const char* mapPath, bool repair, bool freshLayout) {
  Game::Server().UniverseState = 0;
  const TString path = mapPath;
  TFile file;
  if (!file.Open(path.c_str(), fmRead | fmBinary)) {
    ReportFileError(3, "Cannot open the file %s", path.c_str());
    return false;
  }
  auto reject = [&] {
    file.Close();
    SetStarMapAside(path.c_str());
  };
  uint8_t magic[4] = {};
  if (!file.Read(magic, 4)) return false;
  if (std::memcmp(magic, kFileMagic, 4) != 0) {
    reject();
    ReportFileError(6, "The file %s is damaged", path.c_str());
    return false;
  }
  if (!file.ReadU16(Session().FileVersion)) {
    reject();
    return false;
  }
  if (VersionA(Session().FileVersion) != VersionA(DatabaseVersion) ||
      VersionB(Session().FileVersion) != VersionB(DatabaseVersion)) {
    reject();
    const TString versioned = VersionedPath(path.c_str(), Session().FileVersion);
    LogMessage("%s", FormatLabel(lblCommonF[7], "The file %s belongs to another version", versioned.c_str()).c_str());
    ReportFileError(7, "The file %s belongs to another version", path.c_str(), false);
    return false;
  }
  const TServerParamsState kept = KeepServerParams();
  if (!LoadStarMapServerParams(file, Session().FileVersion) || !ServerParamsFitTheModel()) {
    reject();
    // The record read in part or unusable is not the game's: a game in play
    // (a new map that came damaged) goes on with its own grid and calendar,
    // which its objects' sectors were laid out by.
    PutBackServerParams(kept);
    Game::Server().ServerParams.StarMapId = 0;
    ReportFileError(8, "Cannot read the file %s", path.c_str());
    return false;
  }
  // The file's model time never replaces the client's.
  Game::Server().ServerParams.ModelTime = kept.Params.ModelTime;

  bool mailFailed = false;
  bool ok = false;
  const int64_t at = file.Tell();
  const int64_t size = file.Size();
  if (at > 0 && size >= at) {
    std::vector<uint8_t> body(static_cast<size_t>(size - at));
    if (body.empty() || file.Read(body.data(), static_cast<uint32_t>(body.size()))) {
      TByteReader in(body.data(), body.size());
      ok = BuildFromStarMap(in);
    }
  }
  file.Close();
  if (ok && m_Model.Parts != nullptr && !m_Model.Parts->OpenMailFiles(repair)) {
    ok = false;
    mailFailed = true;
  }
  if (ok) ok = AddStarMapSelfPlayer(m_Model.Parts, Registration);
  bool saved = false;
  if (ok) {
    Game::Server().UniverseState = usLoaded;
    // The save below writes the interface settings too: read the player's
    // first, or a rebuild would put the defaults over them.
    LoadInterfaceSettings(GamePath.c_str());
    // A save that fails (a full or read-only disk) says nothing about the
    // map: the model stays and waits unsaved, the failure has been told, and
    // the save is tried again; the journal keeps what it was built from.
    saved = SaveDatabase();
    ok = LoadPlanetNames();
  }
  if (!ok && PlayerState().Technology != nullptr && PlayerState().Technology->PictureFailed()) {
    // A picture of the program is missing, not the files: they stay as they
    // are, and the program ends (the picture has been reported).
    CloseModel();
    Game::Server().UniverseState = 0;
    Game::Server().ServerParams.StarMapId = 0;
    EndProgram(-1);
    return false;
  }
  if (!ok) {
    // A map that does not build is set aside; the database (the last state
    // that loads) stays. A store that does not open says nothing about the
    // map.
    const bool mapFailed =
        !mailFailed && (World().ObjectDatabase == nullptr || !(Game::Server().UniverseState & usLoaded));
    if (mapFailed) SetStarMapAside(path.c_str());
    CloseModel();
    Game::Server().UniverseState = 0;
    Game::Server().ServerParams.StarMapId = 0;
    if (!mailFailed) ReportFileError(8, "Cannot read the file %s", path.c_str());
    return false;
  }
  NotifyMainForm(nkPlayers, pnList, 0);
  SessionHost().ResetMainView(1, freshLayout && !repair);
  if (saved) Game::Server().UniverseState |= usDatabaseClean;
  return true;
}

}  // namespace Game
