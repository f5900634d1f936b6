// The game context: made once by the program start and kept for the whole
// run, it owns what the game's windows and model share and no single window
// owns: the game object (game.h), the seams of the session and the model (sessionseams.h), the event
// and mail store's place in the model, the server list, the star map's back
// buffer, the windows made at start (TStartupWindows, startupwindows.h, with the
// answers the program start installs for them: the main menu's, the table
// windows' link, the battle viewer's link and host), and the open game
// session (deleted before the server list it points into). It implements the
// services the lower layers declare for what sits above them, and installs
// itself into each while it lives:
//   TModelUpcalls        (client/foundation/config/modelupcalls.h): events and
//                        mail to the store, the model's notices to the windows
//   TProductionDialogs   (client/ui/commands/planet/productiondialogs.h)
//   TBattleViewerDialogs (client/ui/battle/bboard.h)
//   TRaceFileListener    (client/session/racefile.h), answered by the race wizard
//   TSummaryPanelLinks   (client/ui/main/panels/panelcommon.h)
//   TTableSections       (client/foundation/config/interfsettings.h)
// It hands the server list, for every game session it opens, the model's
// parts with the mail store and its up-calls (TSessionSeams::Model), and,
// through its session seams, what the players model asks of the parts
// above it (client/model/players/players/playerseams.h):
//   TPlayersWorld        the world's object database (TPlayersWorldLink)
//   TPlayersSession      the open session's race record (TSessionRace)
//   TProductionTemplates the production code's templates (TPQTemplates)
// WinMain makes it first and ends with it; the context makes the windows and
// wires the main window (wiring.h) in CreateWindows.
#pragma once
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/base/tstring.h"
#include "client/foundation/config/interfsettings.h"
#include "client/model/mail/usermail.h"
#include "client/ui/battle/bboard.h"
#include "client/ui/commands/planet/productiondialogs.h"
#include "client/ui/main/panels/panelcommon.h"
#include "orvane/game.h"
#include "orvane/sessionseams.h"
#include "orvane/startupwindows.h"
#include "orvane/wiremenus.h"

class QWidget;

namespace Game {

class TBackBuffer;
class TFMain;
class TServers;
struct TStartupHooks;

// The model's up-calls: events and mail to the store of the game's mail
// part, and the players model's notices to the windows they concern.
class TGameUpcalls : public TMailStoreUpcalls {
 public:
  TGameUpcalls(TStartupWindows& windows, TMailState& mail, const TPlayersState& players)
      : TMailStoreUpcalls(mail, players), m_Windows(windows) {}
  // The main window the notices go to: set by the context when it makes the
  // window, null again before the window goes.
  void SetMainWindow(TFMain* main) { m_pMain = main; }
  void RequestMainClose() override;
  void MapRefreshDone() override;
  void ShowRaceRecord(const RaceRecord& race) override;
  void RefreshObjectTables() override;
  // The model's notices go to the main window while there is one.
  bool SendNotice(TNotice notice, TNotifyValue value) override;
  void PostNotice(TNotice notice, TNotifyValue value) override;
  // The main window's idle loop is catching up with the server.
  bool MailSynchronising() const override;

 private:
  TStartupWindows& m_Windows;
  TFMain* m_pMain = nullptr;
};

// The dialogs the planet page, the table windows, the battle viewer and the
// summary panels open, and the design summary the starbase panel paints.
class TWindowDialogs : public TProductionDialogs, public TBattleViewerDialogs, public TSummaryPanelLinks {
 public:
  explicit TWindowDialogs(TStartupWindows& windows) : m_Windows(windows) {}
  void ProductQueue() override;
  void DesignPreview(uint8_t player, uint8_t design, int32_t x, int32_t y) override;
  // The technology preview, for the planet page and the summary panels alike.
  void TechPreviewAt(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y, uint8_t flag) override;
  void PaintDesignSummary(QWidget* image, const TPlayer& owner, uint8_t design) override;
  void DesignPreview(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y) override;
  void BattlePlan(QWidget* owner, const TString& caption, uint8_t design, TListObject* fleet) override;
  void DesignPreview(QWidget* owner, const TBattleHistory& record, uint8_t player, uint8_t design, QPoint at) override;

 private:
  TStartupWindows& m_Windows;
};

// The table windows' column layouts (and the mail table's) travel with the
// interface settings.
class TTableLayouts : public TTableSections {
 public:
  explicit TTableLayouts(TTableWindows& tables) : m_Tables(tables) {}
  void Save(Platform::TIniFile& file) override;
  void Load(Platform::TIniFile& file) override;

 private:
  TTableWindows& m_Tables;
};

class TGameContext {
 public:
  explicit TGameContext(const TStartupHooks* hooks);
  ~TGameContext();
  TGameContext(const TGameContext&) = delete;
  TGameContext& operator=(const TGameContext&) = delete;

  // Makes the server list and the back buffer, then the windows, newest
  // last (the main window first, wired by WireMainWindow).
  void CreateWindows();
  // The open game session goes, then the server list and the back buffer.
  void CloseGame();
  // After a crash: the server list and the back buffer are left alone (their
  // destructors would save what may be damaged).
  void Abandon();
  // The windows made at start, newest first.
  void DestroyWindows();

  TBackBuffer* BackBuffer() const { return m_pBackBuffer; }
  // The windows made at start (null pointers before CreateWindows and after
  // DestroyWindows); the program start installs their tables for the model
  // and the session.
  TStartupWindows& Windows() { return m_StartupWindows; }
  // The main menu's answer for the windows above the main window.
  TMainMenuDialogs& MenuDialogs() { return m_MenuDialogs; }

 private:
  template <class T, class... TArgs>
  void CreateWindow(T*& pointer, TArgs&&... args);

  // First, so that it is installed before anything else is made and gone
  // after everything else.
  TGame m_Game;
  // The windows made at start that others open or notify.
  TStartupWindows m_StartupWindows;
  TProgramMenuDialogs m_MenuDialogs{m_StartupWindows};
  TGameUpcalls m_Upcalls{m_StartupWindows, m_Game.Mail, m_Game.PlayerState};
  TMailStoreParts m_ModelParts{m_Game.PlayerState, m_Upcalls};
  TSessionSeams m_Session{m_Game.PlayerState, &m_ModelParts, &m_Upcalls};
  TWindowDialogs m_Dialogs{m_StartupWindows};
  TTableLayouts m_TableLayouts{m_StartupWindows.Tables};
  const TStartupHooks* m_pHooks = nullptr;
  TServers* m_pServers = nullptr;
  TBackBuffer* m_pBackBuffer = nullptr;
  std::vector<QWidget*> m_Windows;
  std::vector<std::function<void()>> m_ClearWindowPointers;
};

}  // namespace Game
