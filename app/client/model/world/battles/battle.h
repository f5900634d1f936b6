// A battle (object type 8): where ships fought. It keeps the summary of the
// latest round for the summary panel, records the begin and end events,
// appends each round it receives to the battle's record file and hands it to
// the battle viewer, which it opens by itself for a fresh battle of the player
// when the settings ask for it. It draws nothing itself.
//
// Flags: 0x10 a round was received (sub-code 2; the scanner filter rewrites
// it as the hidden bit), 0x20 known only from begin, end or others' reports,
// 0x40 the viewer was opened automatically once.
//
// Database record, after the TListObject record (29 bytes): last round number
// u32, side count u8, ships total u32, own ships u32, allied ships u32, lost
// total u32, own lost u32, allied lost u32.
// Server records, after the sub-code byte:
//   2  RefreshSelf:  x i32, y i32, the round (battleround.h)
//   46 BeginBattle:  x i32, y i32                 (event 104)
//   3  RefreshOther: x i32, y i32
//   47 EndBattle:    result u8                    (events 105, 106, 107 for 0, 1, 2)
//   4, 5             nothing
#pragma once
#include <cstdint>

#include "client/model/world/base/object.h"
#include "client/model/world/battles/battleround.h"

namespace Game {

class TBattleHistory;

enum : uint8_t {
  bfRounds = 0x10,
  bfReported = 0x20,
  bfViewerOpened = 0x40,
};

enum : uint8_t {
  bmBeginBattle = 46,
  bmEndBattle = 47,
};

// What the battle asks of the windows and the session above the model: the
// battle viewer, the main window's state and the server's version. The viewer
// installs its answer; until then the battle opens nothing.
class TBattleHost {
 public:
  virtual ~TBattleHost() = default;
  virtual bool ViewerVisible() { return false; }
  // The viewer's chosen battle (0 none) and the game identifier it belongs to.
  virtual uint32_t ViewerBattleId() { return 0; }
  virtual uint32_t ViewerGameId() { return 0; }
  virtual void SetViewerBattle(uint32_t, uint32_t) {}
  virtual void OnBattleUpdated(TBattleHistory&) {}
  virtual void RefreshBattleList() {}
  // The main window is visible and not minimised.
  virtual bool MainWindowShown() { return false; }
  // The D field (bits 11-15) of the server's main version.
  virtual uint8_t ServerVersionD() { return 7; }
};

TBattleHost& BattleHost();
// Null puts the default back.
void SetBattleHost(TBattleHost* host);

class TBattle : public TListObject {
 public:
  TBattle() { Object.IdType = otBattle; }

  bool Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  TString GetName() const override;
  void Draw(Platform::TMapCanvas&) override {}
  int32_t GetRange(uint8_t) const override { return -1; }
  bool TM(TByteReader& in, const TMessageContext& message) override;
  void FillTableRow(TTableRow& row) override;
  void ApplyScannerFilter() override;

  void ClearSummary() { Summary = TBattleSummary(); }
  // Fleets at the battle's point into ShipsTotal, their owners into AlliedShips.
  void CountParticipants();

  TBattleSummary Summary;

 private:
  bool Place(TByteReader& in, TPoint& p);
  void Stamp();
  void Event(uint32_t templateNumber, const TMessageContext& message);
  bool RefreshSelf(TByteReader& in);
};

TObject* CreateBattle();

}  // namespace Game
