// The update step of the game session and the dispatch of server messages, with
// the small services every command sender and the star map use.
#include "client/session/dispatch.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"
#include "client/foundation/base/thread.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/net/netostream.h"
#include "client/foundation/text/calendar.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/playercommands.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/session/gserver.h"
#include "client/session/modelparts.h"
#include "client/session/servers.h"
#include "client/session/sessionhost.h"
#include "client/session/universe.h"
#include "platform/ini/inifile.h"
#include "platform/kernel/kernel.h"

namespace Game {

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
// The longest the daily roll goes without reading the local time.
constexpr int64_t kRollRecheckSeconds = 3600;

const char* const kTraceNames[10] = {
    nullptr,
    "nSvr2ClnType::ModelTimer ",
    "nSvr2ClnType::NewStarMap ",
    "nSvr2ClnType::BegRepair ",
    "nSvr2ClnType::EndRepair ",
    "nSvr2ClnType::Object ",
    "nSvr2ClnType::Player ",
    "nSvr2ClnType::Design ",
    "nSvr2ClnType::Research ",
    "nSvr2ClnType::Technology ",
};

// Drags on the star map during which nothing is dispatched, aged or redrawn.
bool DragHoldsUpdates() {
  switch (World().MapDragMode) {
    case mmsMeasure:
    case mmsWayPoint:
    case mmsView:
    case mmsMarkerNew:
    case mmsMarkerPoint:
      return true;
    default:
      return false;
  }
}

bool DragHoldsRedraw() {
  switch (World().MapDragMode) {
    case mmsMeasure:
    case mmsWayPoint:
    case mmsMarkerNew:
    case mmsMarkerPoint:
      return true;
    default:
      return false;
  }
}

}  // namespace

const char* MessageTypeTrace(uint8_t type) { return type < 10 ? kTraceNames[type] : nullptr; }

void TUniverse::ProcessUniverse() {
  if (m_bProcessing || ProgramEnding()) return;
  m_bProcessing = true;
  // Every way out commits the events recorded so far, once for all of them:
  // when nothing more waits, or while a burst lasts every kEventCommitMs (a
  // pass ends at each event that tells the main window, thousands of times in
  // a first login).
  struct Leave {
    TUniverse& self;
    ~Leave() {
      const uint32_t now = Platform::GetTickCount();
      if (self.m_Received.IsEmpty() || now - self.m_LastEventCommit >= kEventCommitMs) {
        CommitReceivedMail();
        self.m_LastEventCommit = now;
      }
      self.m_bProcessing = false;
    }
  } leave{*this};
  // 1. Login.
  // While the login session's request is posted, the network thread may
  // restart the received stream at the server's answer and free every block
  // in it: no message is read meanwhile, so that none is in this thread's
  // hands then.
  bool loginUnderWay = false;
  if (Session().GServer != nullptr) {
    if (!PollLogin(Session().GServer)) return;
    loginUnderWay = Session().GServer->Client() != nullptr && Session().GServer->RequestState() == TCursor::rsPosted;
    bool sent = false;
    {
      // The network thread raises the flag under this lock.
      TCriticalSection::TLock lock(Program().ClientLock);
      sent = m_Outgoing.RestoredBlocksSent;
      m_Outgoing.RestoredBlocksSent = false;
    }
    if (Session().GServer != nullptr && sent) LogMessage("%s", lblCommonF[16].c_str());
  }
  // 2. Drags.
  if (DragHoldsUpdates()) return;
  // 3. Drain.
  Program().DrainCounter = 0;
  if (!loginUnderWay && !m_Received.IsEmpty()) {
    Game::Server().UniverseState &= static_cast<uint16_t>(~usDatabaseClean);
    do {
      // What the message adds to the event and mail store is stamped with
      // where it began, so that the store takes it once however often a
      // restart hands it over.
      TMessageContext message;
      message.Position = m_Received.Position();
      message.Replayed = m_Received.IsReplayed(message.Position);
      const bool dispatched = DispatchServerMessage(message);
      if (!dispatched) {
        ReportBadMessage();
        m_Received.SkipBlock();
        break;
      }
      if (++Program().DrainCounter > kMessagesPerPass) break;
    } while (!m_Received.IsEmpty());
  }
  // 4. Aging and redraw.
  if (World().ObjectDatabase != nullptr) {
    const uint32_t year = Game::Server().ServerParams.UnitsPerYear;
    const uint32_t now = Game::Server().ServerParams.ModelTime;
    if (now > year && now - year > m_LastAging) {
      m_LastAging = now;
      World().ObjectDatabase->AgeObjects();
    }
    if ((Game::Server().UniverseState & usRedrawMap) && !SessionHost().IsMinimised() && SessionHost().MapBufferExists())
      RefreshScanner();
  }
  // 5. View-region request.
  if (IdxZoom != 0 && (Game::Server().UniverseState & usViewRequest) && Session().ViewRequestDelay == 0 &&
      Session().GServer != nullptr && Session().GServer->IsLoggedIn() &&
      Game::Server().ServerParams.ModelTime >= Game::Server().SyncTargetTime) {
    Game::Server().UniverseState &= static_cast<uint16_t>(~usViewRequest);
    if (PlayerState().SelfPlayer != nullptr) {
      const uint8_t settings = SelfSettings();
      if (!(settings & 0x80)) {
        TByteWriter out;
        out.U8(ccOwnPlayer).U8(ccViewRegion).I32(m_View.left).I32(m_View.top).I32(m_View.right).I32(m_View.bottom);
        QueueCommand(out, SessionCommandSink());
      }
    }
  }
}

bool TUniverse::DispatchServerMessage(const TMessageContext& message) {
  const TByteSpan view = m_Received.HeadView();
  TByteReader in(view.Data, view.Size);
  uint8_t type = 0;
  if (!in.U8(type)) return false;
  bool ok = false;
  if (type == stNone) {
    ok = true;
  } else if (type <= stTechnology) {
    Game::Server().MessageTrace = kTraceNames[type];
    switch (type) {
      case stModelTimer:
        ok = ModelTimer(in);
        break;
      case stNewStarMap:
      case stBegRepair:
      case stEndRepair: {
        uint8_t check = 0;
        if (!in.U8(check) || check != kMessageCheck) return false;
        if (type == stNewStarMap) {
          ok = OnNewStarMap(in);
        } else {
          // The handlers may rebuild the model but never touch the stream:
          // consume the message first.
          if (!m_Received.Skip(static_cast<uint32_t>(in.Position()))) return false;
          if (type == stBegRepair) {
            m_RefreshAtLogin = false;  // the refresh a rejected database asked for has begun
            OnBegRepair();
          } else {
            OnEndRepair();
          }
          return true;
        }
        break;
      }
      case stObject:
        ok = World().ObjectDatabase != nullptr && World().ObjectDatabase->CachePObj(in, message);
        break;
      // The players' messages go to the parts the session was handed, and
      // only while the players those parts hold are there to take them.
      case stPlayer:
        ok = m_Model.Parts != nullptr && m_Model.Parts->PlayersExist() && m_Model.Parts->PlayerMessage(in, message);
        break;
      case stDesign:
        ok = m_Model.Parts != nullptr && m_Model.Parts->SelfPlayerExists() && m_Model.Parts->DesignMessage(in);
        break;
      case stResearch:
        ok = m_Model.Parts != nullptr && m_Model.Parts->ResearchExists() && m_Model.Parts->ResearchMessage(in, message);
        break;
      case stTechnology:
        ok = m_Model.Parts != nullptr && m_Model.Parts->SelfPlayerExists() &&
             m_Model.Parts->TechnologyMessage(in, message);
        break;
    }
  }
  if (!ok || !in.Ok()) return false;
  return m_Received.Skip(static_cast<uint32_t>(in.Position()));
}

bool TUniverse::ModelTimer(TByteReader& in) {
  uint32_t time = 0, tick = 0;
  uint8_t byte8 = 0, check = 0;
  in.U32(time);
  in.U32(tick);
  in.U8(byte8);
  in.U8(check);
  if (!in.Ok() || check != kModelTimerCheck) return false;
  if (time != Game::Server().ServerParams.ModelTime && World().ObjectDatabase != nullptr)
    World().ObjectDatabase->ResetObjectCache();
  if (tick != Game::Server().ServerParams.TickMs) {
    Game::Server().ServerParams.TickMs = tick;
    if (m_pServer != nullptr) {
      TServerInfo info = m_pServer->Info();
      info.HourInLY = static_cast<float>(tick * 0.001 * Game::Server().ServerParams.HoursPerYear);
      m_pServer->SetInfo(info);
    }
  }
  Game::Server().ServerParams.ModelTime = time;
  Session().ServerTimerByte = byte8;
  if (Game::Server().ServerParams.TimeUnits[0] != 0) {
    uint8_t mask = 0;
    const uint64_t next = static_cast<uint64_t>(time) + 1;
    for (int i = 0; i < 6; ++i) {
      const uint32_t unit = Game::Server().ServerParams.TimeUnits[i];
      if (unit != 0 && next % unit == 0) mask |= static_cast<uint8_t>(1u << i);
    }
    Game::Server().ServerParams.CalendarMask = mask;
  }
  SessionHost().SetDisplayedClock(time, Platform::GetTickCount());
  SessionHost().UpdateLinkStatus();
  return true;
}

void TUniverse::ReportBadMessage() {
  // The trace names the message's class and sub-codes and the numbers read,
  // never a secret: the player's box shows it under the text, so that a
  // report of the fault says which message it was.
  std::string trace = Game::Server().MessageTrace.c_str();
  while (!trace.empty() && trace.back() == ' ') trace.pop_back();
  LogDetail("The server sent a message that could not be read: [%s]", trace.c_str());
  if (Game::Server().UniverseState & usMessageReported) return;
  if (ProgramEnding()) return;
  Game::Server().UniverseState |= usMessageReported;
  const TString head = FormatLabel(lblCommonF[14], "The server sent a message that could not be read");
  LogMessage("%s\n[%s]", head.c_str(), trace.c_str());
  if (m_pServer != nullptr) m_pServer->SetNeedRepair(1);
  NotifyMainForm(nkMain, mnServerState, 0);
}

void TUniverse::RefreshScanner() {
  if (DragHoldsRedraw()) return;
  SessionHost().DrawStarMap();
  Game::Server().UniverseState &= static_cast<uint16_t>(~usRedrawMap);
}

void TUniverse::SetViewRect(const TRect& rect) {
  Game::Server().UniverseState |= usRedrawMap;
  if (rect == m_View) return;
  Game::Server().UniverseState |= usViewRequest;
  const double longer = 0.7 * Session().ViewRequestDelay;
  Session().ViewRequestDelay = static_cast<uint8_t>(static_cast<uint32_t>(longer > 10 ? longer : 10) & 0xFF);
  m_View = rect;
  World().VisibleRect = rect;
  World().DrawClipRect = rect;
  const double scale = SessionHost().MapScale();
  const int32_t margin = scale > 0 ? static_cast<int32_t>(15.0 / scale) : 0;
  const int32_t last = Game::Server().UniverseUnits > 0 ? Game::Server().UniverseUnits - 1 : 0;
  World().DrawClipRect.left = std::max(0, World().DrawClipRect.left - margin);
  World().DrawClipRect.top = std::max(0, World().DrawClipRect.top - margin);
  World().DrawClipRect.right = std::min(last, World().DrawClipRect.right + margin);
  World().DrawClipRect.bottom = std::min(last, World().DrawClipRect.bottom + margin);
}

bool TUniverse::CanSendCommands() {
  if (CommonSets & 4) return true;
  return Session().GServer != nullptr && Session().GServer->Client() != nullptr && Session().GServer->IsLoggedIn() &&
         Game::Server().ServerParams.ModelTime >= Game::Server().SyncTargetTime;
}

void TUniverse::QueueSendBlock(TNetOStream& stream) {
  std::vector<uint8_t> bytes = stream.GetData();
  if (bytes.empty()) return;
  TCriticalSection::TLock lock(Program().SendListLock);
  m_Outgoing.AddBlock(std::move(bytes));
  Game::Server().UniverseState &= static_cast<uint16_t>(~usDatabaseClean);
}

void TUniverse::RollDailyStatistics() {
  // The idle loop asks every second; the local time is read only when the
  // real clock says a day may have passed since the last roll, after the
  // real clock went back, or an hour after the last reading (summer time
  // moves the local clock against the real one).
  const int64_t real = static_cast<int64_t>(std::time(nullptr));
  if (m_RollCheck.lastRoll == m_LastRoll && real >= m_RollCheck.read && real < m_RollCheck.next) return;
  const uint32_t now = LocalTimeNow();
  const uint32_t gone = now - m_LastRoll;
  if (gone / kSecondsPerDay == 0) {
    m_RollCheck = {m_LastRoll, real, real + std::min<int64_t>(kSecondsPerDay - gone, kRollRecheckSeconds)};
    return;
  }
  m_LastRoll = now;
  TCriticalSection::TLock client(Program().ClientLock);
  TCriticalSection::TLock list(Program().SendListLock);
  if (m_AverageTraffic[6] == 0) std::memcpy(m_AverageTraffic, m_LastDayTraffic, sizeof m_AverageTraffic);
  for (int i = 0; i < 15; ++i) {
    // Summed wide: three large counters must not wrap.
    const uint64_t sum = static_cast<uint64_t>(m_AverageTraffic[i]) + m_LastDayTraffic[i] + m_Traffic[i];
    m_AverageTraffic[i] = static_cast<uint32_t>(sum / 3);
  }
  std::memcpy(m_LastDayTraffic, m_Traffic, sizeof m_LastDayTraffic);
  std::memset(m_Traffic, 0, sizeof m_Traffic);
}

void TUniverse::ApplyLanguageChange() {
  if (m_Model.Parts != nullptr) m_Model.Parts->RefreshMailTables();
  if (PlayerState().SelfPlayer != nullptr) {
    Platform::TIniFile list(std::string(RootPath.c_str()) + "/TEXT/LANGUAGE.INI");
    const std::string section = "Lang" + std::to_string(CurrentLanguage);
    const std::string id = list.ReadString(section, "Id", "");
    const char* own = m_Model.Parts != nullptr ? m_Model.Parts->SelfLanguage() : Registration.Language;
    if (strcasecmp(id.c_str(), own != nullptr ? own : "") != 0) {
      TByteWriter out;
      out.U8(ccOwnPlayer).U8(ccPlayerLanguage).Bytes(id.data(), id.size()).U8(0);
      QueueCommand(out, SessionCommandSink());
    }
  }
  if (World().ObjectDatabase != nullptr) World().ObjectDatabase->SendPendingMarkers();
}

}  // namespace Game
