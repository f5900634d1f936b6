/*
 * Carries out two exchanges with a game server: the information query of a list entry, and the
 * login or registration of a TGServer session. Each creates a network client and a request in
 * state rsNew; repeated polls then post the request and take in its answer or failure. The request
 * is shared with the client, so its state is read and changed under ClientLock once the client
 * runs. A login's answer is applied once to the global player, server and session state.
 */
#include "client/session/gserver.h"

#include <string>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/notify.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/base/thread.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/calendar.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/sessionhost.h"
#include "client/session/universe.h"

namespace Game {

namespace {

constexpr int kBelowNormal = -1;

TString StatusText(int key) { return lblSvrStatusF[key]; }

// The failure text of a request: the client's own text for error 16 when it has
// one, else the error's text.
TString FailureText(uint8_t result, TNetClient* client) {
  if (result == TCursor::rcConnectionFailed && client != nullptr) {
    const TString text = client->LastError();
    if (!text.IsEmpty()) return CleanServerText(text.c_str(), kStatusWidth);
  }
  return ConnectErrorText(result);
}

// For the case that no client could be created, so there is none to ask for its last error. An
// empty text ends as "Unknown error", because code 0 lies outside the known range.
TString FactoryErrorText() {
  const TString text = TNetClient::GlobalError();
  return text.IsEmpty() ? ConnectErrorText(0) : CleanServerText(text.c_str(), kStatusWidth);
}

// Clears the caller's pointer as well: a null client is what lets QueryServerInfo start again and
// makes PollServerInfo return at once.
void StopClient(TNetClient*& client) {
  if (client == nullptr) return;
  client->Stop(-1);
  delete client;
  client = nullptr;
}

}  // namespace

TString ConnectErrorText(uint32_t code) {
  // Codes 1 to 19 index the label table; 0 or 20 must not reach it.
  if (code >= 1 && code <= 19) return lblNetErrorF[code];
  return "Unknown error";
}

// ---------------------------------------------------------------------------
// The information query

void QueryServerInfo(TIServer& entry) {
  // A query is still under way, and its client uses the entry's request, stream and queue; a
  // second call changes nothing.
  if (entry.m_pClient != nullptr) return;
  TCursor* request = entry.m_pRequest;
  TNetClient* client =
      TNetClient::Create(entry.Address.c_str(), entry.ProxyAddress.c_str(), entry.ProxyUN.c_str(),
                         entry.ProxyUP.c_str(), entry.ProxyFlags, &entry.m_Stream, &entry.m_Queue, entry.m_Traffic);
  TCriticalSection::TLock lock(Program().ClientLock);
  // A request left over from an earlier query is reset as a whole, so its kind, state and target
  // for the information have to be set again.
  if (request->State != TCursor::rsNew) {
    *request = TCursor{};
    request->Kind = TCursor::rkServerInfo;
    request->State = TCursor::rsNew;
    request->Info = entry.m_Info;
  }
  if (client == nullptr) {
    // Ends at once as failed, so that whoever waits on it sees the end.
    entry.LastStatus = FactoryErrorText();
    request->State = TCursor::rsFinished;
    request->Result = TCursor::rcNone;
    return;
  }
  entry.m_pClient = client;
  entry.LastStatus = StatusText(0);
  client->Start();
  client->SetPriority(kBelowNormal);
}

// Takes at most one step per call. State and result are copied under the lock, and the client is
// then posted to or stopped without holding it.
void PollServerInfo(TIServer& entry) {
  if (entry.m_pClient == nullptr) return;
  uint8_t state;
  uint8_t result;
  {
    TCriticalSection::TLock lock(Program().ClientLock);
    state = entry.m_pRequest->State;
    result = entry.m_pRequest->Result;
  }
  switch (state) {
    case TCursor::rsNew:
      entry.LastStatus = StatusText(1);
      entry.m_pClient->PostRequest(entry.m_pRequest);
      break;
    case TCursor::rsDone:
      entry.LastStatus = StatusText(2);
      // Set on success only; a failed query keeps the time of the last good one.
      entry.LastUpdate = LocalTimeNow();
      StopClient(entry.m_pClient);
      break;
    case TCursor::rsFinished:
      // The text may come from the client's last error, so it is fetched before StopClient deletes
      // the client.
      entry.LastStatus = FailureText(result, entry.m_pClient);
      StopClient(entry.m_pClient);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// The login session

TGServer::TGServer(uint8_t kind) {
  Session().GServer = this;
  m_pRequest = new TCursor;
  TIServer* entry = Session().Universe != nullptr ? Session().Universe->Server() : nullptr;
  if (entry != nullptr) {
    // Unlike the information query, which uses the entry's own stream and queue, the login runs on
    // those of the universe.
    m_pClient = TNetClient::Create(entry->Address.c_str(), entry->ProxyAddress.c_str(), entry->ProxyUN.c_str(),
                                   entry->ProxyUP.c_str(), entry->ProxyFlags, &Session().Universe->Received(),
                                   &Session().Universe->Outgoing(), Session().Universe->TrafficCounters());
    ServerName = entry->SvrName;
  }
  if (m_pClient == nullptr) {
    // PollLogin passes over a session without a client, so this text stays, and IsLoggedIn answers
    // false.
    Status = FactoryErrorText();
    m_pRequest->Kind = 255;
    m_pRequest->State = TCursor::rsNew;
    return;
  }
  m_pRequest->Kind = kind;
  m_pRequest->State = TCursor::rsNew;
  // The request points at the universe's record instead of holding a copy, so the record must
  // outlive it. The universe is not null here: without it there would be no entry and no client.
  m_pRequest->Record = &Session().Universe->Registration;
  Status = StatusText(0);
  m_pClient->Start();
  m_pClient->SetPriority(kBelowNormal);
}

TGServer::~TGServer() {
  // The client goes first, since it may still be working on the request deleted next.
  StopClient(m_pClient);
  delete m_pRequest;
  // A newer session may have registered itself meanwhile; its pointer is left in place.
  if (Session().GServer == this) Session().GServer = nullptr;
  Server().SyncTargetTime = Server().ServerParams.ModelTime;
  Session().SyncStart = Server().ServerParams.ModelTime;
  // m_Online is set while this session is counted in the entry's online players, so the count is
  // taken back only if it was added.
  if (Session().Universe != nullptr && m_Online) {
    if (Session().Universe->Server() != nullptr) Session().Universe->Server()->ChangeOnline(-1);
    m_Online = 0;
    NotifyMainForm(nkMain, mnServerInfo, 0);
  }
  // No catching up without a link: the status bar's percentage gives way to
  // the game date.
  SessionHost().UpdateLinkStatus();
}

uint8_t TGServer::RequestState() const {
  TCriticalSection::TLock lock(Program().ClientLock);
  return m_pRequest->State;
}

bool TGServer::IsLoggedIn() const {
  if (m_pClient == nullptr) return false;
  // The answer counts once this thread has taken it in: until then the
  // synchronisation target is still the last session's (or the saved
  // game's), and a client behind the server would pass for caught up.
  return m_Handled != 0 && m_pClient->IsLoggedIn() && RequestState() == TCursor::rsDone;
}

namespace {

// Builds the game from the star-map file already on disk, keeping the model
// time and the synchronisation target the login gave.
void BuildFromKnownStarMap() {
  const uint32_t modelTime = Server().ServerParams.ModelTime;
  const uint32_t target = Server().SyncTargetTime;
  Session().Universe->LoadStarMap(false);
  Server().ServerParams.ModelTime = modelTime;
  Server().SyncTargetTime = target;
}

}  // namespace

// False comes back only for a login whose registration has the cache marker 'U': the star map is
// then not built here and the caller has to act. Every other outcome, failure included, answers
// true.
bool PollLogin(TGServer* session) {
  if (session == nullptr || session->Client() == nullptr) return true;
  TCursor* request = session->Request();
  uint8_t state;
  uint8_t result;
  uint8_t answer[8];
  {
    TCriticalSection::TLock lock(Program().ClientLock);
    state = request->State;
    result = request->Result;
    std::copy(request->Answer, request->Answer + 8, answer);
  }
  TIServer* entry = Session().Universe != nullptr ? Session().Universe->Server() : nullptr;

  if (state == TCursor::rsNew) {
    session->Status = StatusText(1);
    session->Client()->PostRequest(request);
    // A newly posted request has an answer yet to be taken in.
    session->m_Handled = 0;
    return true;
  }
  if (state == TCursor::rsFinished) {
    session->Status = FailureText(result, session->Client());
    // Later polls come through here again while the request stays finished; clearing m_Online
    // keeps them, and the destructor, from lowering the count twice.
    if (Session().Universe != nullptr && session->m_Online) {
      if (entry != nullptr) entry->ChangeOnline(-1);
      session->m_Online = 0;
      NotifyMainForm(nkMain, mnServerInfo, 0);
    }
    return true;
  }
  // A completed answer is applied once; further polls stop here.
  if (state != TCursor::rsDone || session->m_Handled) return true;

  TByteReader in(answer, sizeof answer);
  // Seven of the eight bytes are read, in this order: one for the player number, four for the
  // model time, two for the budget.
  const uint8_t number = in.Get<uint8_t>();
  const uint32_t modelTime = in.Get<uint32_t>();
  const int16_t budget = in.Get<int16_t>();
  const uint8_t maxPlayers = entry != nullptr ? entry->Info().MaxPlayers : 0;
  // With a maximum of 8 players, 1 to 8 pass. Without an entry the maximum is 0, so every number
  // is refused.
  if (number < 1 || number > maxPlayers) {
    // Not a player of this game: the login fails and the connection ends.
    TNetClient* client = session->Client();
    client->Stop(-1);
    {
      TCriticalSection::TLock lock(Program().ClientLock);
      request->State = TCursor::rsFinished;
      request->Result = TCursor::rcConnectionFailed;
    }
    session->Status = ConnectErrorText(TCursor::rcConnectionFailed);
    return true;
  }
  session->PlayerNumber = number;
  session->Budget = budget;
  PlayerState().SelfNumber = number;
  PlayerState().LastBudget = budget;
  if (PlayerState().SelfPlayer != nullptr) PlayerState().SelfPlayer->Budget = budget;

  if (request->Kind == TCursor::rkRegister) {
    // A new registration has nothing to catch up on: model time, target and start are all the
    // server's time.
    Server().ServerParams.ModelTime = modelTime;
    Server().SyncTargetTime = modelTime;
    Session().SyncStart = modelTime;
    RaceRecord record;
    {
      TCriticalSection::TLock lock(Program().ClientLock);
      // Copied under the lock because the request shares this record with the client.
      record = Session().Universe != nullptr ? Session().Universe->Registration : RaceRecord{};
    }
    // The race file, then at once the list that names its folder: a stop
    // between finds the race file whole, which the list's next reading takes
    // for the registration.
    SaveRaceFile(std::string(GamePath.c_str()) + "/PLAYER.INI", record);
    record.WipePassword();
    const bool open = Session().Universe != nullptr && entry != nullptr;
    // Remembered before the mark is cleared below, as the notification about it follows only after
    // the list's current server is set.
    const bool repaired = open && entry->NeedRepair != 0;
    if (open) {
      entry->AddRegistered();
      entry->ChangeOnline(+1);
      session->m_Online = 1;
      if (repaired) entry->SetNeedRepair(0);
    }
    if (Session().Servers != nullptr) Session().Servers->SetCurrent(session->ServerName.c_str());
    if (open) {
      NotifyMainForm(nkMain, mnServerInfo, 0);
      if (repaired) NotifyMainForm(nkMain, mnServerState, 0);
      if (Session().Universe->Registration.StarMapId != 0) BuildFromKnownStarMap();
    }
    session->Status = StatusText((Server().UniverseState & usLoaded) ? 5 : 3);
    session->m_Handled = 1;
    return true;
  }

  // A login.
  Server().SyncTargetTime = modelTime;
  // A login catches up from the local model time to the server's: with 100 here and 160 there, the
  // start is 100 and the target 160.
  Session().SyncStart = Server().ServerParams.ModelTime;
  if (Session().Servers != nullptr) Session().Servers->SetCurrent(session->ServerName.c_str());
  const bool rebuild = Session().Universe != nullptr && Session().Universe->Registration.CacheMarker == 'U';
  if (rebuild) {
    if (entry != nullptr) entry->ChangeOnline(+1);
    session->m_Handled = 1;
    session->m_Online = 1;
    session->Status = StatusText(7);
    NotifyMainForm(nkMain, mnServerInfo, 0);
    return false;
  }
  if (Session().Universe != nullptr) {
    if (entry != nullptr) entry->ChangeOnline(+1);
    session->m_Handled = 1;
    session->m_Online = 1;
    session->Status = StatusText((Server().UniverseState & usLoaded) ? 5 : 3);
    NotifyMainForm(nkMain, mnServerInfo, 0);
    // A game already loaded is kept; the star map on disk is used only when none is loaded and the
    // record names a map.
    if (!(Server().UniverseState & usLoaded) && Session().Universe->Registration.StarMapId != 0)
      BuildFromKnownStarMap();
  }
  return true;
}

}  // namespace Game
