// The main window's idle loop and the link state it keeps in the status bar.
#include "client/ui/main/frame/idleloop.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>

#include "client/foundation/base/notify.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/text/gametime.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/players/playermessages.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/dockedwindow.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/statuspanels.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mapview.h"
#include "platform/kernel/kernel.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// The animation tick's period: a tick runs when more than 100 ms have passed.
constexpr uint32_t kAnimationTickMs = 101;

// Logged in over a connected client.
bool Online() {
  return Session().Universe != nullptr && Session().GServer != nullptr && Session().GServer->Client() != nullptr &&
         Session().GServer->IsLoggedIn() && Session().GServer->RequestState() == 4;
}

// News waits in the mail store: new mail or new events.
bool NewsWaits(const TUserMail* store) { return store != nullptr && (store->NewMail || store->NewEvents); }

bool Synchronised() { return Server().ServerParams.ModelTime >= Server().SyncTargetTime; }

// Runs a handler of another window by name when that window offers it.
void RunWindowHandler(const char* window, const char* handler) {
  QWidget* w = FindAppWindow(window);
  if (!w) return;
  const QByteArray withSender = QByteArray(handler) + "(QObject*)";
  if (w->metaObject()->indexOfMethod(withSender.constData()) >= 0) {
    QMetaObject::invokeMethod(w, handler, Qt::DirectConnection, Q_ARG(QObject*, nullptr));
  } else if (w->metaObject()->indexOfMethod((QByteArray(handler) + "()").constData()) >= 0) {
    QMetaObject::invokeMethod(w, handler, Qt::DirectConnection);
  }
}

void PollServerRequests() {
  if (Session().FServers != nullptr) Session().FServers->PollServerRequests();
}

// The icon index of an action sheet, kept with the sheet.
int SheetImage(QWidget* sheet) { return sheet ? sheet->property("ImageIndex").toInt() : 0; }
void SetSheetImage(QWidget* sheet, int index) {
  if (sheet) sheet->setProperty("ImageIndex", index);
}

}  // namespace

uint32_t TIdleLoop::Now() const { return TickSource ? TickSource() : Platform::GetTickCount(); }

void TIdleLoop::ResetCollapse() {
  CollapseState = csIdle;
  CollapseRadius = 0;
  CollapseCurrent = 0;
  CollapseStep = 0;
  CollapseCentre = nullptr;
  CollapseLastTick = 0;
}

void TIdleLoop::RestartBlink() {
  LastBlinkTick = Now() - 100000;
  BlinkPhase = 0;
}

void TIdleLoop::Step() {
  StepSession();
  // The server's timer message sets the shown clock as it is taken up, so a
  // step of the clock since the last pass that the loop did not make itself
  // is the server's.
  const uint32_t clockTick = m_Main.GameSessionHost().DisplayedClockTick;
  const bool clockStepped = clockTick != m_ClockTickSeen;
  m_ClockTickSeen = clockTick;
  if (clockStepped && !m_LoopClockStep) ServerClockSteps = true;
  m_LoopClockStep = false;
  StepCollapse();
  // A request the server list waits for (a query, or the login it led to) is
  // followed at every pass, which come quickly meanwhile (Wait).
  const bool requestFollowed = Session().FServers != nullptr && Session().FServers->RequestsWaiting();
  if (requestFollowed) PollServerRequests();
  const uint32_t now = Now();
  StepBlink(now);
  StepAnimation(now);
  StepSecond(now, requestFollowed, clockStepped && ServerClockSteps);
}

bool TIdleLoop::ClockRuns() const {
  const TMainSessionHost& clock = m_Main.GameSessionHost();
  return Session().Universe != nullptr && Server().ServerParams.TimeUnits[tuDay] != 1 && clock.DisplayedClock != 0 &&
         Server().ServerParams.TickMs != 0 && Online() && Synchronised();
}

bool TIdleLoop::SecondRidesClock(bool clockRuns) const {
  return ServerClockSteps && Server().ServerParams.TickMs <= 1000 && clockRuns;
}

// A. The game session's update step and the displayed clock.
void TIdleLoop::StepSession() {
  if (Session().Universe == nullptr) return;
  Session().Universe->ProcessUniverse();
  TMainSessionHost& clock = m_Main.GameSessionHost();
  if (ClockRuns()) {
    const uint32_t now = Now();
    const uint32_t units = static_cast<uint32_t>(
        static_cast<double>(static_cast<uint32_t>(now - clock.DisplayedClockTick)) / Server().ServerParams.TickMs);
    if (units > 0) {
      // Whole units only: the part of a unit not yet shown stays to be counted.
      clock.DisplayedClockTick += units * Server().ServerParams.TickMs;
      clock.DisplayedClock += units;
      // The message was late: the loop steps the clock itself.
      m_LoopClockStep = true;
      ServerClockSteps = false;
      UpdateLinkStatus();
    }
  }
}

// B. The closing sequence. The server's "$CLP$" mail, read by the players
// model during the update step, starts it; a mail repeated while it runs does
// not start it again (its first step saves the database, which by then holds
// the hidden objects).
void TIdleLoop::StepCollapse() {
  if (PlayerState().StarMapClosing != 0) {
    PlayerState().StarMapClosing = 0;
    if (CollapseState == csIdle && Session().Universe != nullptr) CollapseState = csRequested;
  }
  if (CollapseState != csIdle && Session().Universe != nullptr && World().ObjectDatabase != nullptr) {
    if (CollapseState == csRequested) {
      BeginCollapse();
    } else if (CollapseState == csRunning) {
      GrowCollapse();
    } else if (CollapseState == csFinished && !GameChangeUnderWay()) {
      // The session's end resets the window to the no-game view, whose intro
      // then shows the end of the game.
      if (MapState().BackBuffer) MapState().BackBuffer->CollapseStep = CollapseState;
      delete Session().Universe;
    }
  }
  // The intro and the grid dialog's save read the sequence's state from the view.
  if (MapState().BackBuffer) MapState().BackBuffer->CollapseStep = CollapseState;
}

// Saves the game, shows the whole galaxy with the scanner ranges round the
// planet at the map's centre, or ends at once when there is none.
void TIdleLoop::BeginCollapse() {
  CollapseRadius = static_cast<int32_t>(static_cast<double>(Server().UniverseUnits / 2) * 1.4);
  CollapseCurrent = 0;
  // At least one unit a step, so that a small map still finishes.
  CollapseStep = std::max<int32_t>(1, static_cast<int32_t>(CollapseRadius * 0.01));
  CollapseLastTick = Now();
  CollapseCentre = World().ObjectDatabase->HitTest(TPoint{Server().UniverseUnits / 2, Server().UniverseUnits / 2}, 2,
                                                   Server().SectorSize);
  if (!CollapseCentre) {
    CollapseState = csIdle;
    return;
  }
  Session().Universe->SaveDatabase();
  auto setButton = [this](const char* name, bool down) {
    if (auto* b = Platform::FindFormComponent<QAbstractButton>(&m_Main, name, false)) b->setChecked(down);
  };
  if (DrawFlags & dfGrid) {
    setButton("bnScannerGreed", false);
    DrawFlags &= ~dfGrid;
  }
  ScanRange = 100;
  if (!(DrawFlags & dfScanRanges)) {
    setButton("bnScannerRange", true);
    DrawFlags |= dfScanRanges | dfFilledRanges;
  }
  if (DrawFlags & dfPaths) {
    setButton("bnScannerPaths", false);
    DrawFlags &= ~dfPaths;
    PathFilterMode = fiNone;
  }
  if (DrawFlags & dfRaceFilter) {
    setButton("bnScannerRaces", false);
    DrawFlags &= ~dfRaceFilter;
    RaceFilterMode = fiAll;
    World().ObjectDatabase->ApplyScannerFilter(otAllTypes);
  }
  World().MapFocus = CollapseCentre;
  m_Main.ApplyZoom(0);
  CollapseState = csRunning;
  Server().UniverseState |= usRedrawMap;
}

// The hidden circle grows a step at shrinking delays, until it passes the radius.
void TIdleLoop::GrowCollapse() {
  const int32_t x = std::min(CollapseCurrent + CollapseStep, CollapseRadius);
  const int64_t delay = CollapseRadius > 0 ? static_cast<int64_t>(300.0f - 300.0f * x / CollapseRadius) : 0;
  const uint32_t now = Now();
  if (static_cast<int64_t>(static_cast<uint32_t>(now - CollapseLastTick)) > delay) {
    CollapseLastTick = now;
    CollapseCurrent += CollapseStep;
    if (CollapseCurrent > CollapseRadius) CollapseState = csFinished;
    else World().ObjectDatabase->HideObjectsInRadius(CollapseCentre->Position, CollapseCurrent);
  }
}

// C. The focus marker's blink.
void TIdleLoop::StepBlink(uint32_t now) {
  if (static_cast<uint32_t>(now - LastBlinkTick) > 600) {
    LastBlinkTick = now;
    BlinkPhase = 1 - BlinkPhase;
    MapView().DrawFocusMarker(BlinkPhase);
  }
}

// D. The animation tick and the blinking tab icons. The ticks the loop slept
// through count too: it sleeps until the tick that shows something.
void TIdleLoop::StepAnimation(uint32_t now) {
  if (const uint32_t gone = now - LastAnimationTick; gone > 100) {
    const uint32_t ticks = gone / kAnimationTickMs;
    // A pass far behind (a modal loop, a long task) starts the period anew.
    LastAnimationTick = ticks <= 7 ? LastAnimationTick + ticks * kAnimationTickMs : now;
    if (m_Main.MailForm) m_Main.MailForm->OnAnimationTick();
    if (m_Main.EventsForm) m_Main.EventsForm->OnAnimationTick();
    AnimationCount += ticks;
    if (AnimationCount > 6) {
      AnimationCount %= 7;
      if (const TUserMail* store = m_Main.MailStore(); Session().Universe != nullptr && store != nullptr) {
        QWidget* mail = m_Main.tsActionMail;
        QWidget* events = m_Main.tsActionEvents;
        if (store->NewMail && m_Main.CurrentCommandPage != mail) SetSheetImage(mail, SheetImage(mail) == 3 ? 4 : 3);
        if (store->NewEvents && m_Main.CurrentCommandPage != events)
          SetSheetImage(events, SheetImage(events) == 1 ? 2 : 1);
      }
    }
  }
}

// E. The one-second tick.
void TIdleLoop::StepSecond(uint32_t now, bool requestFollowed, bool serverClockStepped) {
  const uint32_t gone = now - LastSecondTick;
  // While the server's timer messages step the shown clock every second, the
  // one-second work is done in the pass of the message that comes within
  // kClockGraceMs of its time, not in a wake-up of its own just before or
  // after it (SecondRidesClock).
  const bool rides = serverClockStepped && SecondRidesClock(ClockRuns()) && gone >= 1000 - kClockGraceMs;
  if (gone < 1000 && !rides) return;
  LastSecondTick = now;
  if (m_Main.MailForm) m_Main.MailForm->OnSecondTick();
  if (m_Main.EventsForm) m_Main.EventsForm->OnSecondTick();
  if (Session().Universe != nullptr && Session().ViewRequestDelay > 0) --Session().ViewRequestDelay;
  if (Session().Universe != nullptr && NewsWaits(m_Main.MailStore()) && m_Main.InTray) m_Main.BlinkTrayIcon();
  if (Session().Universe == nullptr) {
    if (!requestFollowed) PollServerRequests();
    return;
  }
  // A player's edit that could not be saved when it was made, or a save
  // that failed, online or not.
  if (Session().Universe->SaveOwed()) Session().Universe->SaveDatabase();

  const bool online = Online();
  if (online && Synchronised() && World().ObjectDatabase != nullptr && PlayerState().SelfPlayer != nullptr) {
    StepAging();
    StepAutoSave();
    StepTableRefresh();
    Session().Universe->RollDailyStatistics();
  }
  StepClientTimeouts();
  StepLinkIcon(online);
  if (!requestFollowed) PollServerRequests();
}

// Objects not seen for a while are dropped every 301 online seconds, unless
// the player's settings keep them.
void TIdleLoop::StepAging() {
  if (AgingCount < 300) {
    ++AgingCount;
  } else {
    AgingCount = 0;
    const uint8_t settings = Session().Universe->SelfSettings();
    if (!(settings & 0x80)) World().ObjectDatabase->ExpireOldObjects();
  }
}

// The game is saved every AutoSave minutes (and one second) online.
void TIdleLoop::StepAutoSave() {
  if (AutoSave != 0) {
    if (60u * AutoSave > AutoSaveCount) {
      ++AutoSaveCount;
    } else {
      AutoSaveCount = 0;
      Session().Universe->SaveDatabase();
    }
  }
}

// The object tables refresh themselves once a game day when the player asks for it.
void TIdleLoop::StepTableRefresh() {
  if (CommonSet(csAutoUpdStat)) {
    const uint32_t day = Server().ServerParams.TimeUnits[tuDay];
    const uint32_t period = day == 1 ? 24 : day;
    if (TableRefreshCount < period) {
      ++TableRefreshCount;
    } else {
      TableRefreshCount = 0;
      RunWindowHandler("FPlanetTable", "bnRefreshClick");
      RunWindowHandler("FFleetTable", "bnRefreshClick");
      RunWindowHandler("FOtherTable", "bnRefreshClick");
    }
  }
}

// The network client's timeouts are checked every 61 seconds.
void TIdleLoop::StepClientTimeouts() {
  if (Session().GServer != nullptr) {
    if (ClientTickCount < 60) {
      ++ClientTickCount;
    } else {
      ClientTickCount = 0;
      if (Session().GServer->Client() != nullptr) Session().GServer->Client()->TickTimeouts();
    }
  }
}

// The link status picture; a state that stays alternates with its neighbour.
void TIdleLoop::StepLinkIcon(bool online) {
  int32_t s = 0;
  if (Session().GServer == nullptr) s = 0;
  else if (online) s = Server().SyncTargetTime > Server().ServerParams.ModelTime ? 3 : 4;
  else s = Session().GServer->RequestState() == 3 ? 0 : 2;
  int32_t t = s;
  if (s == LinkState) t = s == 0 ? 1 : s == 3 ? 2 : s;
  if (t != LinkState) {
    LinkState = t;
    m_Main.ScannerStatus->SetPanelText(6, QString::number(t));
  }
}

bool TIdleLoop::TabIconsShown() const {
  const QTabWidget* tabs = m_Main.pcActionsTab;
  if (tabs == nullptr) return false;
  for (QWidget* sheet : {m_Main.tsActionMail, m_Main.tsActionEvents})
    if (sheet != nullptr && !tabs->tabIcon(tabs->indexOf(sheet)).isNull()) return true;
  return false;
}

void TIdleLoop::Start() {
  m_Timer = new QTimer(&m_Main);
  m_Timer->setObjectName("IdlePassTimer");
  m_Timer->setSingleShot(true);
  // A coarse timer may fire up to 5 % early: a pass before the branch it
  // waits for is due finds nothing to do and sleeps again for the rest, two
  // wake-ups where one is due.
  m_Timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(m_Timer, &QTimer::timeout, &m_Main, [this] { RunPass(); });
  m_Timer->start(0);
}

void TIdleLoop::RunPass() {
  // A burst of received messages (a first login's thousands, each of whose
  // notifications ends its pass) is worked off in passes that follow each
  // other here for up to kBurstSliceMs: a trip through the window system's
  // event loop between every two passes cost about as much as the passes
  // themselves, and input waits no longer than a slice.
  const auto start = std::chrono::steady_clock::now();
  bool more = false;
  do {
    // The session's update step counts the messages it dispatches here; a
    // pass that never reaches its dispatch leaves the count at 0.
    Program().DrainCounter = 0;
    Step();
    const bool drawOwed = m_Main.GameSessionHost().TakeDeferredMapDraw();
    if (drawOwed) Server().UniverseState |= usRedrawMap;
    // The next pass follows at once only while there is more to work off: a
    // pass that emptied the queue has drawn what it applied, and a second pass
    // would find nothing.
    more = Program().DrainCounter > 0 &&
           (drawOwed || (Session().Universe != nullptr && !Session().Universe->Received().IsEmpty()));
  } while (more && !ProgramEnding() &&
           std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kBurstSliceMs));
  m_Timer->start(static_cast<int>(Wait(more)));
}

void TIdleLoop::Wake() {
  if (m_Timer != nullptr && m_Timer->remainingTime() != 0) m_Timer->start(0);
}

uint32_t TIdleLoop::Wait(bool moreToWorkOff) const {
  // A pass ends after at most 101 messages or at a notification: more may
  // wait, and the map is drawn once per pass, so the next pass follows at once
  // until the queue is empty.
  if (moreToWorkOff) return 0;
  // The closing sequence steps at its own shrinking delays while its session
  // lasts; a finished one only stays to be shown.
  if (CollapseState != csIdle && Session().Universe != nullptr) return 10;
  // Each branch runs when its period has passed (strictly, for the blink and
  // the animation tick), so the loop wakes when the first of them is due, and
  // at the latest after kWaitMax (received server messages wake it).
  const uint32_t now = Now();
  auto left = [now](uint32_t last, uint32_t period) {
    const uint32_t gone = now - last;
    return gone >= period ? 0u : period - gone;
  };
  uint32_t wait = kWaitMax;
  // The animation tick shows something only while news waits and the action
  // tabs show their icons, and then only on every seventh tick (the tab icons
  // alternate; the docked windows' own tick draws nothing): the loop wakes for
  // that tick, and the ticks between are counted when it comes. Otherwise the
  // tick runs at the passes there are, with no wake-up of its own.
  if (Session().Universe != nullptr && NewsWaits(m_Main.MailStore()) && TabIconsShown()) {
    const uint32_t ticks = AnimationCount < 7 ? 7 - AnimationCount : 1;
    wait = std::min(wait, left(LastAnimationTick, ticks * kAnimationTickMs));
  }
  // A request of the server list takes a few round trips, none of which
  // should wait for the one-second tick.
  if (Session().FServers != nullptr && Session().FServers->RequestsWaiting()) wait = std::min(wait, kRequestPollMs);
  wait = std::min(wait, left(LastBlinkTick, 601));
  // The one-second work waits for the server's next timer message while
  // those come every second, and wakes the loop itself only once that message
  // is late by kClockGraceMs.
  // Whether the shown clock runs is asked once: each asking takes the
  // network client's lock twice.
  const bool clockRuns = ClockRuns();
  wait = std::min(wait, left(LastSecondTick, SecondRidesClock(clockRuns) ? 1000 + kClockGraceMs : 1000));
  // The shown clock, only while it runs (block A): a stopped one is never due.
  const TMainSessionHost& clock = m_Main.GameSessionHost();
  // Online, the server's timer message sets the shown clock at the moment the
  // unit ends, so the loop wakes for the clock only when that message is late
  // by kClockGraceMs: waking exactly on time would be a pass of its own just
  // before the message's.
  if (clockRuns) wait = std::min(wait, left(clock.DisplayedClockTick, Server().ServerParams.TickMs + kClockGraceMs));
  return wait;
}

void TIdleLoop::UpdateLinkStatus() {
  const uint32_t model = Server().ServerParams.ModelTime;
  const uint32_t target = Server().SyncTargetTime;
  TStatusPanels* status = m_Main.ScannerStatus;
  if (target > model) {
    SyncInProgress = 1;
    const uint32_t start = Session().Universe != nullptr ? Session().SyncStart : 0;
    // A model time still behind the point the catching up started from (a
    // replayed journal after a restart can leave it there) has done none of it.
    int32_t pct = 100;
    if (model <= start) pct = 0;
    else if (target > start)
      pct = static_cast<int32_t>(static_cast<double>(model - start) * 100.0 / static_cast<double>(target - start));
    status->SetOwnerDrawn(5, true);
    status->SetPanelText(5, QString::number(pct));
    return;
  }
  status->SetOwnerDrawn(5, false);
  const TMainSessionHost& clock = m_Main.GameSessionHost();
  const uint32_t shown = Session().Universe != nullptr && clock.DisplayedClock != 0 ? clock.DisplayedClock : model;
  status->SetPanelText(5, Platform::ToQString(FormatGameDate(shown)));
  if (SyncInProgress && Online() && (Server().UniverseState & usLoaded)) {
    SyncInProgress = 0;
    Session().Universe->ApplyLanguageChange();
  }
}

}  // namespace Game
