#include "orvane/gamecontext.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "client/model/mail/mailtable.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/world/fleets/fleet.h"
#include "client/session/forms/universe.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/battle/bboard.h"
#include "client/ui/commands/fleet/fbplane.h"
#include "client/ui/dialogs/designs/desgview.h"
#include "client/ui/dialogs/designs/tech.h"
#include "client/ui/dialogs/designs/techprev.h"
#include "client/ui/dialogs/designs/vcdesig.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/dialogs/player/race.h"
#include "client/ui/dialogs/player/resch.h"
#include "client/ui/dialogs/production/pqueue.h"
#include "client/ui/mailwin/eventsform.h"
#include "client/ui/mailwin/mailform.h"
#include "client/ui/main/frame/idleloop.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/tools/dialogs/greed.h"
#include "client/ui/main/tools/dialogs/mrefresh.h"
#include "client/ui/main/tools/dialogs/ofind.h"
#include "client/ui/main/tools/dialogs/scanrng.h"
#include "client/ui/main/tools/filters/stpenemyfleets.h"
#include "client/ui/main/tools/filters/stpfamove.h"
#include "client/ui/main/tools/filters/stpfmarker.h"
#include "client/ui/main/tools/filters/stpfrace.h"
#include "client/ui/main/tools/filters/stpfsmove.h"
#include "client/ui/main/tools/filters/stpmfield.h"
#include "client/ui/main/tools/filters/stppath.h"
#include "client/ui/main/tools/filters/stpselffleets.h"
#include "client/ui/tables/flttbl.h"
#include "client/ui/tables/othtbl.h"
#include "client/ui/tables/plntbl.h"
#include "client/ui/tables/plrrel.h"
#include "client/ui/tables/score.h"
#include "client/ui/tables/tablewindows.h"
#include "client/ui/techview/designsummary.h"
#include "orvane/winmain.h"
#include "orvane/wiring.h"
#include "platform/sound/playfile.h"

namespace Game {

namespace {

// The category argument by which the design preview shows a design of the
// player's list.
constexpr uint8_t kDesignPreviewCategory = 255;

// What the mail and events windows reach: their news sounds play without
// holding up the window; an event's Show opens the battle viewer on its battle
// and the technology preview on the own player's item (the viewer previews a
// participant's design).
TMailWindowLinks MailWindowLinks() {
  TMailWindowLinks links;
  links.PlayNewsSound = [](const char* path) { Platform::PlaySoundFileAsync(path); };
  links.ShowBattleRecord = OpenBattleViewer;
  links.EventTechPreview = [](uint8_t category, uint8_t item, int32_t x, int32_t y) {
    ShowTechPreviewAt(PlayerState().SelfNumber, category, item, x, y, 0);
  };
  return links;
}

// The mail and events windows the main window docks into its mail and events
// pages.
const TDockedWindowFactories kDockedWindows{
    [](QWidget* owner, TMainServices& main, TMailState& mail) -> TDockedWindow* {
      return new TMailForm(owner, &main, mail, MailWindowLinks());
    },
    [](QWidget* owner, TMainServices& main, TMailState& mail) -> TDockedWindow* {
      return new TEventsForm(owner, &main, mail, MailWindowLinks());
    }};

// Objects a crashed end leaves alone: their destructors would save what may be
// damaged. They stay reachable until the process ends.
std::vector<void*>& Abandoned() {
  static auto* objects = new std::vector<void*>;
  return *objects;
}

}  // namespace

// The drop arrives inside the session's update step: the window closes once
// that step is over, which ends the program.
void TGameUpcalls::RequestMainClose() {
  QMetaObject::invokeMethod(
      qApp,
      [main = QPointer<TFMain>(m_pMain)] {
        if (main != nullptr) main->close();
      },
      Qt::QueuedConnection);
}

void TGameUpcalls::MapRefreshDone() {
  if (m_pMain != nullptr) m_pMain->MapRefreshAnswered();
}

void TGameUpcalls::ShowRaceRecord(const RaceRecord& race) {
  if (m_Windows.FRaceWizard != nullptr) m_Windows.FRaceWizard->RaceToControls(race);
}

void TGameUpcalls::RefreshObjectTables() { m_Windows.Tables.RefreshObjectTables(); }

bool TGameUpcalls::SendNotice(TNotice notice, TNotifyValue value) {
  if (m_pMain == nullptr) return false;
  m_pMain->SendNotice(notice, value);
  return true;
}

void TGameUpcalls::PostNotice(TNotice notice, TNotifyValue value) {
  if (m_pMain != nullptr) m_pMain->PostNotice(notice, value);
}

bool TGameUpcalls::MailSynchronising() const { return m_pMain != nullptr && m_pMain->IdleLoop().SyncInProgress != 0; }

// The queue editor exists from the end of the start-up on; until then the
// button does nothing.
void TWindowDialogs::ProductQueue() { ShowProductQueue(m_Windows.FProductQueue); }

void TWindowDialogs::DesignPreview(uint8_t player, uint8_t design, int32_t x, int32_t y) {
  ShowDesignPreview(player, kDesignPreviewCategory, design, x, y);
}

void TWindowDialogs::TechPreviewAt(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y,
                                   uint8_t flag) {
  ShowTechPreviewAt(player, category, index, x, y, flag);
}

// The plan of an own design: the fleet's own plan when it has one, else the
// design's default.
void TWindowDialogs::BattlePlan(QWidget* owner, const TString& caption, uint8_t design, TListObject* fleet) {
  const TBattlePlan* plan = nullptr;
  if (fleet != nullptr && fleet->Type() == otFleet) plan = static_cast<TFleet*>(fleet)->GetBattlePlan(design);
  else if (PlayerState().SelfPlayer != nullptr && PlayerState().SelfPlayer->Designs.Design(design) != nullptr)
    plan = &PlayerState().SelfPlayer->Designs.Design(design)->Plan;
  TBattlePlan opened = plan != nullptr ? *plan : TBattlePlan();
  opened.Design = design;
  const TModalOpenMark modal;
  ShowBattlePlan(owner, caption.c_str(), opened, fleet);
}

void TWindowDialogs::PaintDesignSummary(QWidget* image, const TPlayer& owner, uint8_t design) {
  PaintSummary(owner, image, DesignCategory, design, nullptr, 255);
}

void TWindowDialogs::DesignPreview(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y) {
  ShowDesignPreview(player, category, index, x, y);
}

void TTableLayouts::Save(Platform::TIniFile& file) { SaveTableAndMailSettings(file); }
void TTableLayouts::Load(Platform::TIniFile& file) { m_Tables.LoadTableSettingsAndPlaceWindows(file); }

void TWindowDialogs::DesignPreview(QWidget*, const TBattleHistory& record, uint8_t player, uint8_t design, QPoint at) {
  ShowBattleDesignPreview(&record, player, design, at.x(), at.y());
}

TGameContext::TGameContext(const TStartupHooks* hooks) : m_pHooks(hooks) {
  // The event and mail store: the session creates, opens and deletes it with
  // the model (m_ModelParts), and the model hands it every event and mail
  // from the server through the up-calls.
  SetModelUpcalls(&m_Upcalls);
  SetProductionDialogs(&m_Dialogs);
  SetBattleViewerDialogs(&m_Dialogs);
  SetSummaryPanelLinks(&m_Dialogs);
  SetTableSections(&m_TableLayouts);
}

TGameContext::~TGameContext() {
  DestroyWindows();
  Abandon();
  SetTableSections(nullptr);
  SetSummaryPanelLinks(nullptr);
  SetBattleViewerDialogs(nullptr);
  SetProductionDialogs(nullptr);
  SetModelUpcalls(nullptr);
}

template <class T, class... TArgs>
void TGameContext::CreateWindow(T*& pointer, TArgs&&... args) {
  auto* window = new T(nullptr, std::forward<TArgs>(args)...);
  m_Windows.push_back(window);
  pointer = window;
  m_ClearWindowPointers.push_back([&pointer] { pointer = nullptr; });
  if (m_pHooks && m_pHooks->formCreated) m_pHooks->formCreated(static_cast<int>(m_Windows.size()), window);
}

void TGameContext::CreateWindows() {
  m_pBackBuffer = new TBackBuffer(nullptr);
  // The intro's version line: the client's version, build and protocol.
  m_pBackBuffer->VersionWord = DatabaseVersion;
  m_pBackBuffer->BuildNumber = ClientBuild;
  m_pBackBuffer->HelloVersion = ProtocolVersion;
  m_pServers = new TServers();
  CreateWindow(m_Game.Frame.FMain, kDockedWindows, m_Game.Mail);
  // The model's notices reach the main window from now on, until the moment
  // its pointer is cleared, just before it goes.
  m_Upcalls.SetMainWindow(m_Game.Frame.FMain);
  m_ClearWindowPointers.back() = [this] {
    m_Upcalls.SetMainWindow(nullptr);
    m_Game.Frame.FMain = nullptr;
  };
  InstallMainWindowSeams(*m_Game.Frame.FMain);
  WireMainWindow(*m_Game.Frame.FMain);
  m_Game.Frame.FMain->ToolBar().UseDialogs(m_StartupWindows.ToolDialogs);
  CreateWindow(m_Game.Session.FServers);
  // Every game session the server list opens gets the model's parts and
  // up-calls, which outlive the window and so every session it opens.
  m_Game.Session.FServers->UseModel(m_Session.Model());
  CreateWindow(m_StartupWindows.FRaceWizard);
  // The wizard keeps the race-file state of every load and save.
  SetRaceFileListener(m_StartupWindows.FRaceWizard);
  CreateWindow(m_StartupWindows.ToolDialogs.FFind);
  CreateWindow(m_StartupWindows.FTechnology);
  CreateWindow(m_StartupWindows.BattleViewer.FBattle);
  CreateWindow(m_StartupWindows.Tables.FPlanetTable);
  CreateWindow(m_StartupWindows.Tables.FFleetTable);
  CreateWindow(m_StartupWindows.Tables.FOtherTable);
  CreateWindow(m_StartupWindows.Tables.FScore);
  CreateWindow(m_StartupWindows.FCmdDesign);
  CreateWindow(m_StartupWindows.FResearch);
  CreateWindow(m_StartupWindows.Tables.FPlayerRel);
  CreateWindow(m_StartupWindows.FProductQueue);
  CreateWindow(m_StartupWindows.FParams);
  CreateWindow(m_StartupWindows.ToolDialogs.DlgGreed);
  CreateWindow(m_StartupWindows.ToolDialogs.DlgScanner);
  CreateWindow(m_StartupWindows.ToolDialogs.DlgPath);
  CreateWindow(m_StartupWindows.ToolDialogs.DlgMField);
  CreateWindow(m_StartupWindows.ToolDialogs.DlgFMarker);
  CreateWindow(m_StartupWindows.ToolDialogs.DlgFSMove);
  CreateWindow(m_StartupWindows.ToolDialogs.DlgSelfFleets);
  CreateWindow(m_StartupWindows.ToolDialogs.DlgFAMove);
  CreateWindow(m_StartupWindows.ToolDialogs.DlgEnemyFleets);
  CreateWindow(m_StartupWindows.ToolDialogs.DlgFRace);
  CreateWindow(m_StartupWindows.ToolDialogs.FMRefresh);
}

void TGameContext::CloseGame() {
  delete m_Game.Session.Universe;
  delete m_pServers;
  m_pServers = nullptr;
  delete m_pBackBuffer;
  m_pBackBuffer = nullptr;
}

void TGameContext::Abandon() {
  // Left alone, but with no query running: a query's network thread takes
  // the program part's locks, which go with the game after this.
  if (m_pServers) {
    m_pServers->StopQueries();
    Abandoned().push_back(m_pServers);
  }
  if (m_pBackBuffer) Abandoned().push_back(m_pBackBuffer);
  m_pServers = nullptr;
  m_pBackBuffer = nullptr;
}

void TGameContext::DestroyWindows() {
  SetRaceFileListener(nullptr);
  for (size_t i = m_Windows.size(); i-- > 0;) {
    m_ClearWindowPointers[i]();
    delete m_Windows[i];
  }
  m_Windows.clear();
  m_ClearWindowPointers.clear();
}

}  // namespace Game
