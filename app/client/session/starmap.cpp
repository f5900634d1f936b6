// The star-map file: storing the map a NewStarMap message carries and building
// a new game state from it.
#include "client/session/starmap.h"

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/serverparams.h"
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

namespace Game {

namespace {

// Common error text k with the path (for the report) and with "XY" (for the status).
void ReportFileError(int k, const char* fallback, const char* path, bool report = true) {
  if (report) LogMessage("%s", FormatLabel(lblCommonF[k], fallback, path).c_str());
  if (GServer != nullptr) GServer->Status = FormatLabel(lblCommonF[k], fallback, "XY");
}

void SetStatus(int k) {
  if (GServer != nullptr) GServer->Status = lblSvrStatusF[k];
}

bool AddStarMapSelfPlayer(const RaceRecord& record) {
  return ModelParts.AddSelfPlayer != nullptr && ModelParts.AddSelfPlayer(record);
}

}  // namespace

bool TUniverse::OnNewStarMap(TByteReader& in) {
  DrainCounter = kMessagesPerPass;
  TSessionWaitCursor wait;
  SetStatus(4);
  SessionHost().ShowLoginStatus();
  const uint32_t generation = m_pServer != nullptr ? m_pServer->Info().Generation : 0;
  const TString path = StarMapFilePath(generation);
  TFile file;
  if (!file.Open(path.c_str(), fmCreate | fmBinary)) {
    ReportFileError(4, "Cannot create the file %s", path.c_str());
    return false;
  }
  uint32_t left = 0;
  bool ok = in.U32(left);
  std::span<const uint8_t> piece;
  while (ok && left > 0) {
    const uint32_t n = left < kStarMapCopyPiece ? left : kStarMapCopyPiece;
    ok = in.View(n, piece) && file.Write(piece.data(), n);
    left -= n;
  }
  if (!ok) {
    file.Close();
    TFile::Remove(path.c_str());
    ReportFileError(8, "Cannot read the file %s", path.c_str());
    return false;
  }
  file.Close();
  Registration.StarMapId = generation;
  const uint32_t modelTime = ServerParams.ModelTime;
  const uint32_t tick = ServerParams.TickMs;
  const uint32_t word = ServerParams.ParamWord;
  const uint32_t target = SyncTargetTime;
  if (!LoadStarMap(false)) {
    if (!ProgramEnding()) TFile::Remove(path.c_str());
    return false;
  }
  ServerParams.ModelTime = modelTime;
  ServerParams.TickMs = tick;
  ServerParams.ParamWord = word;
  SyncTargetTime = target;
  SetStatus(5);
  return true;
}

bool TUniverse::BuildFromStarMap(TByteReader& in) {
  CreateModel();
  if (!Technology->Load(in)) return false;
  return ObjectDatabase->BuildSectors(in);
}

bool TUniverse::LoadStarMap(bool repair) {
  UniverseState = 0;
  const TString path = StarMapFilePath(Registration.StarMapId);
  TFile file;
  if (!file.Open(path.c_str(), fmRead | fmBinary)) {
    ReportFileError(3, "Cannot open the file %s", path.c_str());
    return false;
  }
  auto reject = [&] {
    file.Close();
    TFile::Remove(path.c_str());
  };
  uint8_t magic[4] = {};
  if (!file.Read(magic, 4)) return false;
  if (std::memcmp(magic, kFileMagic, 4) != 0) {
    reject();
    ReportFileError(6, "The file %s is damaged", path.c_str());
    return false;
  }
  if (!file.ReadU16(FileVersion)) {
    reject();
    return false;
  }
  if (VersionA(FileVersion) != VersionA(DatabaseVersion) || VersionB(FileVersion) != VersionB(DatabaseVersion)) {
    reject();
    const TString versioned = VersionedPath(path.c_str(), FileVersion);
    LogMessage("%s", FormatLabel(lblCommonF[7], "The file %s belongs to another version", versioned.c_str()).c_str());
    ReportFileError(7, "The file %s belongs to another version", path.c_str(), false);
    return false;
  }
  const uint32_t modelTime = ServerParams.ModelTime;
  if (!LoadStarMapServerParams(file, FileVersion) || !ServerParamsFitTheModel()) {
    reject();
    ServerParams.StarMapId = 0;
    ReportFileError(8, "Cannot read the file %s", path.c_str());
    return false;
  }
  // The file's model time never replaces the client's.
  ServerParams.ModelTime = modelTime;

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
  if (ok && ModelParts.OpenMailFiles != nullptr && !ModelParts.OpenMailFiles(repair)) {
    ok = false;
    mailFailed = true;
  }
  if (ok) ok = AddStarMapSelfPlayer(Registration);
  if (ok) {
    UniverseState = usLoaded;
    ok = SaveDatabase() && LoadPlanetNames();
  }
  if (!ok && Technology != nullptr && Technology->PictureFailed()) {
    // A picture of the program is missing, not the files: they stay as they
    // are, and the program ends (the picture has been reported).
    CloseModel();
    UniverseState = 0;
    ServerParams.StarMapId = 0;
    EndProgram(-1);
    return false;
  }
  if (!ok) {
    TFile::Remove(path.c_str());
    TFile::Remove(GameFilePath(kDatabaseFile).c_str());
    CloseModel();
    UniverseState = 0;
    ServerParams.StarMapId = 0;
    if (!mailFailed) ReportFileError(8, "Cannot read the file %s", path.c_str());
    return false;
  }
  NotifyMainForm(nkPlayers, pnList, 0);
  SessionHost().ResetMainView(1, !repair);
  UniverseState |= usDatabaseClean;
  return true;
}

}  // namespace Game
