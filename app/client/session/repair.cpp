// The repair file and the BegRepair and EndRepair messages.
#include "client/session/repair.h"

#include <cstring>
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
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"
#include "client/session/dispatch.h"
#include "client/session/gserver.h"
#include "client/session/modelparts.h"
#include "client/session/servers.h"
#include "client/session/sessionhost.h"
#include "client/session/universe.h"
#include "platform/kernel/filewrite.h"

namespace Game {

namespace {

// k is an index into lblSvrStatusF: 7 when a repair begins, 5 when it has ended. Without a login
// session there is no status to set.
void SetRepairStatus(int k) {
  if (Session().GServer != nullptr) Session().GServer->Status = lblSvrStatusF[k];
}

// Called once the model is closed, so that no selection or focus pointer still names an object of
// it.
void ClearRepairSelection() {
  World().MapFocus = nullptr;
  World().PreviousSelectedObject = nullptr;
  World().SelectedObject = nullptr;
}

// 0 stands for no own player; OnEndRepair merges a file only when this number equals that of the
// own player then loaded.
uint8_t SelfPlayerNumber() { return PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Number : 0; }

// Items 3 to 9 of the repair file: the selection, the bookmarks, the players',
// objects' and designs' parts and the two research totals.
struct TRepairParts {
  // A key and not a pointer, because the model is closed and loaded again between writing and
  // reading the file; the object is looked up anew from it.
  TObjectKey Selected;
  uint32_t Third = 0;
  uint32_t Fourth = 0;
};

// Without apply the parts are read and checked only; with it the bookmarks
// and the model's parts take what they hold (the selection and the totals go
// to parts).
bool ReadRepairParts(TModelParts* modelParts, TByteReader& in, bool apply, TRepairParts& parts) {
  // Read into a local array first, so a check pass or a file that ends early leaves the session's
  // bookmarks as they were.
  TViewMark marks[kViewMarkCount];
  parts.Selected.Read(in);
  for (TViewMark& mark : marks) {
    in.I32(mark.ZoomIndex);
    in.I32(mark.View.left);
    in.I32(mark.View.top);
    in.I32(mark.View.right);
    in.I32(mark.View.bottom);
  }
  if (!in.Ok()) return false;
  if (apply) std::memcpy(Session().ViewBookmarks, marks, sizeof marks);
  // Without model parts nothing is read here, just as WriteRepairFile writes nothing for them,
  // which keeps the following items in step.
  if (modelParts != nullptr && !modelParts->LoadPlayersRepair(in, apply)) return false;
  if (World().ObjectDatabase == nullptr || !World().ObjectDatabase->LoadRepairData(in, apply)) return false;
  // SelfPlayer is used without a test: the caller must have made sure that it exists, as
  // OnEndRepair does.
  if (!PlayerState().SelfPlayer->Designs.LoadRepair(in, apply)) return false;
  return in.U32(parts.Third) && in.U32(parts.Fourth);
}

}  // namespace

// Needs a loaded model. The order of the items is the file format: version, player number,
// selection, bookmarks, players, objects, designs, totals. A change here needs the same change in
// ReadRepairParts and in the header read by OnEndRepair.
bool TUniverse::WriteRepairFile() {
  if (!(Game::Server().UniverseState & usLoaded)) return false;
  const TString path = GameFilePath(kRepairFile);
  TByteWriter out;
  out.U16(DatabaseVersion).U8(SelfPlayerNumber());
  MakeObjectKey(World().SelectedObject).Write(out);
  for (const TViewMark& mark : Session().ViewBookmarks)
    out.I32(mark.ZoomIndex).I32(mark.View.left).I32(mark.View.top).I32(mark.View.right).I32(mark.View.bottom);
  bool ok = true;
  if (m_Model.Parts != nullptr) ok = m_Model.Parts->SavePlayersRepair(out);
  if (ok && World().ObjectDatabase != nullptr) ok = World().ObjectDatabase->SaveRepairData(out);
  if (ok && PlayerState().SelfPlayer != nullptr) PlayerState().SelfPlayer->Designs.SaveRepair(out);
  // The totals stay 0 without model parts, but are written all the same, because the reader always
  // expects two values at the end.
  uint32_t third = 0, fourth = 0;
  if (m_Model.Parts != nullptr) m_Model.Parts->GetRepairTotals(third, fourth);
  out.U32(third).U32(fourth);
  // What was made before a failing part is written, as far as it goes.
  int error = 0;
  if (!Platform::WriteFileAtomic(path.c_str(), out.Span(), &error)) {
    LogMessage("%s", WriteFailureText(path.c_str(), error).c_str());
    return false;
  }
  // False can therefore also mean that a file was written, but with a part that failed.
  return ok;
}

// Saves what the repair must keep, closes the model and loads the star map afresh for the server's
// messages to fill. OnEndRepair later merges the saved file back.
void TUniverse::OnBegRepair() {
  Program().DrainCounter = kMessagesPerPass;
  Game::Server().UniverseState |= usRepair;
  SetRepairStatus(7);
  if (Game::Server().UniverseState & usLoaded) {
    TSessionWaitCursor wait;
    // Must come before CloseModel, since the file is made from the live model. The result is not
    // used: the repair goes on without a file, and a failed write has already been logged.
    WriteRepairFile();
    SessionHost().ResetMainView(0, false);
    InterfaceFlags &= ~vfCommandShown;
    SessionHost().ViewFlagsChanged();
    CloseModel();
    World().PlanetNames.clear();
    // A plain assignment, not an OR: it drops usLoaded and every other flag along with the closed
    // model.
    Game::Server().UniverseState = usRepair;
    ClearRepairSelection();
  }
  if (Registration.StarMapId == 0) return;
  LoadInterfaceSettings(GamePath.c_str());
  InterfaceFlags &= ~vfCommandShown;
  SessionHost().ViewFlagsChanged();
  // These four values are carried across LoadStarMap and put back after it, so that the ones in
  // force before the load remain valid whatever the load sets.
  const uint32_t modelTime = Game::Server().ServerParams.ModelTime;
  const uint32_t tick = Game::Server().ServerParams.TickMs;
  const uint32_t word = Game::Server().ServerParams.ParamWord;
  const uint32_t target = Game::Server().SyncTargetTime;
  if (!LoadStarMap(true)) return;
  // Set again because the flags may have been rewritten by the load.
  Game::Server().UniverseState |= usRepair;
  Game::Server().ServerParams.ModelTime = modelTime;
  Game::Server().ServerParams.TickMs = tick;
  Game::Server().ServerParams.ParamWord = word;
  Game::Server().SyncTargetTime = target;
  if (m_pServer != nullptr) m_pServer->SetNeedRepair(0);
  NotifyMainForm(nkMain, mnServerState, 0);
}

// Brings the costs up to date, ends the repair state and then merges the repair file into the
// model, if one is loaded and the file belongs to this player and database version.
void TUniverse::OnEndRepair() {
  if (PlayerState().SelfPlayer != nullptr) {
    // Technologies come first because the designs' costs are worked out from them. Without model
    // parts the levels stay zero.
    int16_t levels[6] = {};
    if (m_Model.Parts != nullptr) m_Model.Parts->ResearchLevels(levels);
    PlayerState().SelfPlayer->Technologies.UpdateCosts(levels);
    PlayerState().SelfPlayer->Designs.UpdateCosts(PlayerState().SelfPlayer->Technologies);
  }
  Game::Server().UniverseState &= static_cast<uint16_t>(~usRepair);
  if (m_pServer != nullptr && m_pServer->NeedRepair) {
    m_pServer->SetNeedRepair(0);
    NotifyMainForm(nkMain, mnServerState, 0);
  }
  TFile file;
  if ((Game::Server().UniverseState & usLoaded) && file.Open(GameFilePath(kRepairFile).c_str(), fmRead | fmBinary)) {
    TSessionWaitCursor wait;
    const int64_t size = file.Size();
    // An empty file, or a size below zero, gives an empty buffer; like a failed read it leaves the
    // reader with length 0, so the header check below refuses it.
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    const bool read = !bytes.empty() && file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.Close();
    TByteReader in(bytes.data(), read ? bytes.size() : 0);
    uint16_t version = 0;
    uint8_t player = 0;
    in.U16(version);
    in.U8(player);
    // The file is read whole once without changing anything, and merged only
    // when every part of it reads: a damaged file is ignored, not half merged.
    if (in.Ok() && version == DatabaseVersion && PlayerState().SelfPlayer != nullptr &&
        player == PlayerState().SelfPlayer->Number) {
      // Copied after the header, so both passes start at byte 3, behind the two-byte version and
      // the one-byte player number.
      TByteReader check = in;
      TRepairParts parts;
      // The second pass, which changes the model, runs only when the first has read every part;
      // the totals are set after both.
      if (ReadRepairParts(m_Model.Parts, check, false, parts) && ReadRepairParts(m_Model.Parts, in, true, parts)) {
        if (m_Model.Parts != nullptr) m_Model.Parts->SetRepairTotals(parts.Third, parts.Fourth);
        NotifyMainForm(nkResearch, rnFullInfo, 0);
        // The object may no longer exist in the repaired model; then nothing is selected.
        if (!parts.Selected.IsNone()) {
          if (TListObject* object = FindObject(parts.Selected)) WorldHost().SelectOwnObject(object, false);
        }
        // The merge has changed the model, so it must not count as clean when SaveDatabase runs.
        Game::Server().UniverseState &= static_cast<uint16_t>(~usDatabaseClean);
        Game::Server().UniverseState |= usRedrawMap;
        SaveDatabase();
      }
    }
  }
  if (m_Model.Parts != nullptr) m_Model.Parts->RefreshMailTables();
  SetRepairStatus(5);
  LogMessage("%s", FormatLabel(lblCommonF[15], "Repair finished").c_str());
}

}  // namespace Game
