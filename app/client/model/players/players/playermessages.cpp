/*
 * Decodes the player messages and applies them to the player list, the own player, the open game's
 * race record and PLAYER.INI. TM reads the sub-kind and passes the reader to one handler, which
 * reads its fields before it changes any player, then files an event or notifies the main form
 * where the change calls for it. Handlers mostly test just the last read, so they rely on a failed
 * read making the later ones fail too. False means the message did not read or was not accepted; a
 * change for a player who is not in the list is consumed and answers true.
 */
#include "client/model/players/players/playermessages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/players/players/playercolours.h"
#include "client/model/players/players/playerini.h"
#include "client/model/players/players/players.h"
#include "platform/secret/secretstore.h"

namespace Game {

namespace {

// The open game's race record, or null.
RaceRecord* GameRace() { return PlayersSession() != nullptr ? PlayersSession()->GameRace() : nullptr; }

// Each number goes into an event as its Template; evDrop and evMapRegion also index EventSwitches,
// which can turn those events off.
enum : uint8_t {
  evNew = 0,
  evDrop = 1,
  evAllied = 108,
  evNotAllied = 109,
  evMapRegion = 110,
  evEmblem = 112,
  evRaceName = 113,
  evLanguage = 114,
  evDebdSupport = 115,
};
// The longest advertisement text kept.
constexpr size_t AdvertTextWidth = 511;
// Lengths without the NUL, so a buffer for one of these texts needs one byte more.
constexpr size_t RaceNameWidth = 30, LanguageWidth = 3, PasswordWidth = 8;

// Clears the whole field first, so nothing of a longer old value stays behind the new one, and
// copies at most size - 1 bytes to keep a closing NUL. "abcd" in a 4-byte field becomes "abc". The
// size must be at least 1.
void CopyField(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Files an event that needs no more than a template number and its texts. New and SendMapRegion
// build their events themselves because they also fill Key or Region.
bool FileEvent(uint8_t number, const char* const* args, int count, const TMessageContext& message,
               uint8_t objectFlag = 0) {
  bEMsg event;
  event.Template = number;
  event.ObjectFlag = objectFlag;
  return FilePlayerEvent(event, args, count, message);
}

// Time is the value the server sends for the player. Entry.Time is not in the message: the
// handlers stamp it with the model time when they apply the report.
struct TScoreReport {
  uint8_t Player = 0;
  TScoreEntry Entry;
  uint32_t Time = 0;
};

// The answer is that of the last read. RefreshScore ignores it and tests the field that follows
// all its reports instead.
bool ReadReport(TByteReader& in, TScoreReport& r) {
  in.U8(r.Player);
  for (float& v : r.Entry.Values) in.F32(v);
  in.U8(r.Entry.Rank);
  return in.U32(r.Time);
}

}  // namespace

void ResetPlayerSessionState() {
  PlayerState().StarMapClosing = 0;
  PlayerState().AdvertImage = "";
  PlayerState().AdvertLink = "";
  PlayerState().AdvertRefresh = AdvertMinRefresh;
}

// Searches a lower-case copy but cuts the value from the original, so its case is kept; both have
// the same length, so positions agree. With "{HREF}Abc {refresh}60" and the key "{href}", the
// value starts at 6 and ends before the "{" at 10, and "Abc " is trimmed to "Abc". The key must be
// given in lower case, or it is not found.
TString ExtractTagValue(const char* text, const char* key) {
  if (text == nullptr || key == nullptr || *key == 0) return TString();
  std::string lower = text;
  // Folds ASCII letters only; other bytes stay as they are and the length does not change.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const size_t at = lower.find(key);
  if (at == std::string::npos) return TString();
  const size_t start = at + std::strlen(key);
  size_t end = lower.find('{', start);
  if (end == std::string::npos) end = lower.size();
  TString value(std::string(text + start, end - start).c_str());
  value.Trim(' ');
  return value;
}

bool ReadServerText(TByteReader& in, TString& text) {
  const std::span<const uint8_t> rest = in.Rest();
  // The NUL must be among the next 512 bytes, so the longest text accepted has 511 characters.
  // Without one the reader is failed and text keeps its old value.
  const size_t window = std::min<size_t>(rest.size(), 512);
  const void* end = window == 0 ? nullptr : std::memchr(rest.data(), 0, window);
  if (end == nullptr) return in.Fail();
  const size_t length = static_cast<const uint8_t*>(end) - rest.data();
  text = TString(reinterpret_cast<const char*>(rest.data()), 0, static_cast<uint32_t>(length));
  // Steps over the NUL as well, so the next field starts right behind it; an empty text still
  // takes one byte.
  return in.Skip(length + 1);
}

// ---- TPlayers::TM --------------------------------------------------------------

bool TPlayers::TM(TByteReader& in, const TMessageContext& message) {
  uint8_t kind = 0;
  if (!in.U8(kind)) return false;
  // Indexed by sub-kind, 0 to 20. The null entries, 0, 16 and 19, add nothing to the trace, and a
  // new sub-kind above 20 needs a longer table and a wider test below.
  static const char* const Names[21] = {
      nullptr,
      "New ",
      "Drop ",
      "ChangeRaceName ",
      "ChangeEmblem ",
      "ChangeLanguage ",
      "ChangeDiplomacy ",
      "ChangePassword ",
      "ChangeOMode ",
      "TextMail ",
      "RefreshScore ",
      "FullInfo ",
      "SetPQTemplate ",
      "PlayerScore ",
      "OnlineStatus ",
      "SendMapRegion ",
      nullptr,
      "ChangeSMode ",
      "ChangeUMode ",
      nullptr,
      "DebdSupport ",
  };
  // Added before the handler runs, so the trace also names a message that then fails to read.
  if (kind < 21 && Names[kind] != nullptr) Server().MessageTrace += Names[kind];
  switch (kind) {
    case pmNew:
      return New(in, message);
    case pmDrop:
      return Drop(in, message);
    case pmChangeRaceName:
      return ChangeRaceName(in, message);
    case pmChangeEmblem:
      return ChangeEmblem(in, message);
    case pmChangeLanguage:
      return ChangeLanguage(in, message);
    case pmChangeDiplomacy:
      return ChangeDiplomacy(in, message);
    case pmChangePassword:
      return ChangePassword(in);
    case pmChangeOMode:
      return ChangeOMode(in);
    case pmTextMail:
      return TextMail(in, message);
    case pmRefreshScore:
      return RefreshScore(in);
    case pmFullInfo:
      return FullInfo(in);
    case pmSetPQTemplate:
      return SetPQTemplate(in);
    case pmPlayerScore:
      return PlayerScore(in, true);
    case pmOnlineStatus:
      return OnlineStatus(in);
    case pmSendMapRegion:
      return SendMapRegion(in, message);
    case pmChangeSMode:
      return ChangeSMode(in);
    case pmChangeUMode:
      return ChangeUMode(in);
    // This sub-kind has no body; it just tells the upcalls that the requested objects have
    // arrived.
    case pmMapRefreshDone:
      if (m_pUpcalls != nullptr) m_pUpcalls->MapRefreshDone();
      return true;
    case pmDebdSupport:
      return DebdSupport(in, message);
    default:
      Server().MessageTrace += "end unpack ";
      return false;
  }
}

// Builds a new player from the fields New and FullInfo have in common and hands its ownership to
// the list. The caller must have checked the number. Without a time, the new player keeps its
// initial Time.
void TPlayers::PutReceived(uint8_t number, uint8_t raceType, uint8_t emblem, const TString& name,
                           const TString& language, int8_t relation, uint8_t diplomacy, std::optional<uint32_t> time) {
  RaceRecord race;
  // The race type is kept in the upper four bits: 0x03 becomes 0x30, and upper bits in the
  // received byte are dropped.
  race.RaceInfo = static_cast<uint8_t>((raceType & 0x0F) << 4);
  CopyField(race.RaceName, sizeof race.RaceName, CleanServerText(name.c_str(), RaceNameWidth));
  CopyField(race.Language, sizeof race.Language, CleanServerText(language.c_str(), LanguageWidth));
  race.Emblem = emblem;
  auto player = std::make_unique<TPlayer>(race);
  player->Number = number;
  player->Colour = DefaultPlayerColour(number);
  player->Relation = relation;
  player->DiplomacyFlags = diplomacy;
  if (time) player->Time = *time;
  SetPlayer(std::move(player));
}

bool TPlayers::New(TByteReader& in, const TMessageContext& message) {
  uint8_t number = 0, raceType = 0, emblem = 0;
  TString name, language;
  uint32_t time = 0;
  in.U8(number);
  in.U8(raceType);
  in.U8(emblem);
  ReadServerText(in, name);
  ReadServerText(in, language);
  if (!in.U32(time)) return false;
  // The message did read, so it answers true, but the own number, 0 and numbers beyond the list
  // get no entry. FullInfo applies the same test.
  if (number == PlayerState().SelfNumber || number == 0 || number > MaxNumber()) return true;

  // The message carries no relation or diplomacy flags, so a new player starts as cautious with
  // none set.
  PutReceived(number, raceType, emblem, name, language, prCautious, 0, time);
  // While the repair bit is set, the player is still entered and the list notified, but no event
  // is filed.
  if (!(Server().UniverseState & usRepair)) {
    const TString shown = PlayerDisplayName(number, false);
    const char* const args[1] = {shown.c_str()};
    bEMsg event;
    event.Template = evNew;
    event.ObjectFlag = 2;
    event.Key[0] = number;
    FilePlayerEvent(event, args, 1, message);
  }
  NotifyMainForm(nkPlayers, pnList, 0);
  return true;
}

bool TPlayers::Drop(TByteReader& in, const TMessageContext& message) {
  uint8_t number = 0;
  if (!in.U8(number)) return false;
  if (Player(number) != nullptr && Server().EventSwitches[evDrop] != 0) {
    // The name must be taken while the player is still in the list, before DropPlayer below.
    const TString shown = PlayerDisplayName(number, false);
    const char* const args[1] = {shown.c_str()};
    FileEvent(evDrop, args, 1, message);
    if (m_pUpcalls != nullptr) m_pUpcalls->MailFromPlayerDeleted(number);
  }
  // Runs whatever the event switch says, and for a number without a player too.
  DropPlayer(number);
  NotifyMainForm(nkPlayers, pnDropped, 0);
  return true;
}

bool TPlayers::ChangeRaceName(TByteReader& in, const TMessageContext& message) {
  uint8_t number = 0;
  TString text;
  in.U8(number);
  if (!ReadServerText(in, text)) return false;
  TPlayer* p = Player(number);
  if (p == nullptr) return true;
  const std::string name = CleanServerText(text.c_str(), RaceNameWidth);
  // The own name goes to three places: the player, the open game's record and PLAYER.INI. No event
  // is filed for it; for another player it is the other way round.
  if (p == PlayerState().SelfPlayer) {
    CopyField(p->RaceName, sizeof p->RaceName, name);
    if (RaceRecord* game = GameRace(); game != nullptr) CopyField(game->RaceName, sizeof game->RaceName, name);
    if (HasGameFolder()) WritePlayerRaceName(PlayerIniPath(), name.c_str());
  } else {
    // The event shows the old and the new name, so the display name is asked for on both sides of
    // the copy.
    const TString before = PlayerDisplayName(number, false);
    CopyField(p->RaceName, sizeof p->RaceName, name);
    const TString after = PlayerDisplayName(number, false);
    const char* const args[2] = {before.c_str(), after.c_str()};
    FileEvent(evRaceName, args, 2, message);
  }
  NotifyMainForm(nkPlayers, pnRaceName, number);
  return true;
}

bool TPlayers::ChangeEmblem(TByteReader& in, const TMessageContext& message) {
  uint8_t number = 0, emblem = 0;
  in.U8(number);
  if (!in.U8(emblem)) return false;
  TPlayer* p = Player(number);
  if (p == nullptr) return true;
  // The own emblem must also reach the game record and PLAYER.INI; for another player an event is
  // filed. The player's own field is set below for both cases.
  if (p == PlayerState().SelfPlayer) {
    if (RaceRecord* game = GameRace(); game != nullptr) game->Emblem = emblem;
    if (HasGameFolder()) WritePlayerEmblem(PlayerIniPath(), emblem);
  } else {
    const TString shown = PlayerDisplayName(number, false);
    const char* const args[1] = {shown.c_str()};
    FileEvent(evEmblem, args, 1, message);
  }
  p->Emblem = emblem;
  NotifyMainForm(nkPlayers, pnEmblem, number);
  return true;
}

bool TPlayers::ChangeLanguage(TByteReader& in, const TMessageContext& message) {
  uint8_t number = 0;
  TString text;
  in.U8(number);
  if (!ReadServerText(in, text)) return false;
  TPlayer* p = Player(number);
  if (p == nullptr) return true;
  const std::string code = CleanServerText(text.c_str(), LanguageWidth);
  // An own language change updates the game record but, unlike the name and emblem, is not written
  // to PLAYER.INI here.
  if (p == PlayerState().SelfPlayer) {
    if (RaceRecord* game = GameRace(); game != nullptr) CopyField(game->Language, sizeof game->Language, code);
  } else {
    const TString shown = PlayerDisplayName(number, false);
    const char* const args[2] = {shown.c_str(), code.c_str()};
    FileEvent(evLanguage, args, 2, message);
  }
  CopyField(p->Language, sizeof p->Language, code);
  NotifyMainForm(nkPlayers, pnLanguage, number);
  return true;
}

bool TPlayers::ChangeDiplomacy(TByteReader& in, const TMessageContext& message) {
  uint8_t number = 0;
  int8_t relation = 0;
  in.U8(number);
  if (!in.I8(relation)) return false;
  TPlayer* p = Player(number);
  if (p == nullptr) return true;
  const TString shown = PlayerDisplayName(number, false);
  const char* const args[1] = {shown.c_str()};
  // p->Relation must still hold the old value here, since it tells whether an alliance ends.
  // Allied to cautious files evNotAllied and clears the online flag; a change between two
  // relations that are both not allied files nothing.
  if (relation == prAllied) {
    FileEvent(evAllied, args, 1, message);
  } else if (p->Relation == prAllied) {
    p->Flags &= static_cast<uint8_t>(~plOnline);
    FileEvent(evNotAllied, args, 1, message);
  }
  p->Relation = relation;
  // Comes after the new relation is stored, so the refresh can work from it.
  if (PlayersWorld() != nullptr) PlayersWorld()->RefreshNeighbourFlags();
  NotifyMainForm(nkPlayers, pnRelation, number);
  return true;
}

bool TPlayers::ChangePassword(TByteReader& in) {
  TString text;
  if (!ReadServerText(in, text)) return false;
  // The record keeps what PLAYER.INI will give back: the password rule's
  // form, which the writer stores and the reader takes.
  std::string clean = CleanPassword(text.c_str());
  char password[PasswordWidth + 1] = {};
  // Copies at most 8 of the 9 bytes; the rest stay zero from the initialiser, so the password
  // always ends in a NUL.
  std::memcpy(password, clean.data(), std::min(clean.size(), PasswordWidth));
  Platform::WipeSecret(clean);
  // Copies all 9 bytes, NUL and padding included, so nothing of a longer old password remains in
  // the record.
  if (RaceRecord* game = GameRace(); game != nullptr) std::memcpy(game->Password, password, sizeof password);
  if (HasGameFolder()) WritePlayerPassword(PlayerIniPath(), password);
  Platform::WipeSecret(password, sizeof password);
  // The text's own buffer, not a copy: it is the server's clear password.
  Platform::WipeSecret(const_cast<char*>(text.c_str()), text.Length());
  return true;
}

bool TPlayers::ChangeOMode(TByteReader& in) {
  uint8_t number = 0, flags = 0;
  in.U8(number);
  if (!in.U8(flags)) return false;
  TPlayer* p = Player(number);
  if (p == nullptr) return true;
  p->DiplomacyFlags = flags;
  NotifyMainForm(nkPlayers, pnRelation, number);
  return true;
}

bool TPlayers::TextMail(TByteReader& in, const TMessageContext& message) {
  uint8_t sender = 0;
  TString text;
  in.U8(sender);
  if (!ReadServerText(in, text)) return false;
  const char* t = text.c_str();
  // Texts from the server are control texts and never become mail: each path in this block returns
  // before the mail is built, and an unknown text is ignored.
  if (sender == ServerSender) {
    if (std::strncmp(t, "$CLP$", 5) == 0) {
      PlayerState().StarMapClosing = 1;
    } else if (std::strncmp(t, "$ADV$", 5) == 0) {
      const char* rest = t + 5;
      // Cleared before parsing, so "$ADV$" with nothing behind it removes the advertisement; the
      // refresh time then stays as it was.
      PlayerState().AdvertImage = "";
      PlayerState().AdvertLink = "";
      if (*rest != 0) {
        PlayerState().AdvertImage = CleanServerText(ExtractTagValue(rest, "{imgsrc}").c_str(), AdvertTextWidth).c_str();
        PlayerState().AdvertLink = CleanServerText(ExtractTagValue(rest, "{href}").c_str(), AdvertTextWidth).c_str();
        const TString refresh = ExtractTagValue(rest, "{refresh}");
        const unsigned long seconds = std::strtoul(refresh.c_str(), nullptr, 10);
        // A text without digits gives 0 and so the minimum. On overflow strtoul gives its largest
        // value, which the upper bound excludes whether unsigned long has 32 or 64 bits.
        PlayerState().AdvertRefresh =
            seconds > AdvertMinRefresh && seconds < 0xFFFFFFFFul ? static_cast<uint32_t>(seconds) : AdvertMinRefresh;
      }
    }
    return true;
  }

  bUserMail mail;
  mail.Time = Server().ServerParams.ModelTime + 1;
  mail.Sender = sender;
  mail.Receiver = PlayerState().SelfNumber;
  // A letter in brackets picks the receivers: "[A]Hello" goes to MailToAll as "Hello", another
  // letter gives MailBroadcast. A bare "[A]" has no text behind it, so it stays ordinary mail to
  // the own player.
  if (std::strlen(t) > 3 && t[0] == '[' && t[2] == ']') {
    mail.Receiver = t[1] == 'A' ? MailToAll : MailBroadcast;
    t += 3;
  }
  std::strncpy(mail.Text, t, UserMailTextSize - 1);
  if (m_pUpcalls != nullptr) m_pUpcalls->UserMailArrived(mail, message);
  return true;
}

bool TPlayers::RefreshScore(TByteReader& in) {
  int16_t budget = 0, rankTotal = 0;
  uint8_t n = 0;
  in.I16(budget);
  // Two bytes of the message are not used but must be passed to reach the count.
  in.Skip(2);
  if (!in.U8(n)) return false;
  // The count is one byte, so at most 255 reports are set up. They are all read before one is
  // applied, so a truncated message leaves budget and scores unchanged.
  std::vector<TScoreReport> reports(n);
  for (TScoreReport& r : reports) ReadReport(in, r);
  if (!in.I16(rankTotal)) return false;

  if (PlayerState().SelfPlayer != nullptr) {
    PlayerState().SelfPlayer->Budget = budget;
    PlayerState().SelfPlayer->RankTotal = rankTotal;
  }
  // Kept apart from the player so that the budget is stored even while there is no own player.
  PlayerState().LastBudget = budget;
  for (TScoreReport& r : reports) {
    // All reports of one message get the same model time; those for players not in the list are
    // dropped.
    r.Entry.Time = Server().ServerParams.ModelTime;
    if (TPlayer* p = Player(r.Player)) {
      p->Time = r.Time;
      p->AddScoreHistory(r.Entry);
    }
  }
  NotifyMainForm(nkPlayers, pnScores, 0);
  return true;
}

// Applies a single report the way RefreshScore applies each of its own; notify false leaves out
// the notice to the main form.
bool TPlayers::PlayerScore(TByteReader& in, bool notify) {
  TScoreReport r;
  if (!ReadReport(in, r)) return false;
  r.Entry.Time = Server().ServerParams.ModelTime;
  if (TPlayer* p = Player(r.Player)) {
    p->Time = r.Time;
    p->AddScoreHistory(r.Entry);
  }
  if (notify) NotifyMainForm(nkPlayers, pnScores, 0);
  return true;
}

// Reads the whole message into locals first: the other players, the own race record and the own
// modes. Only when the last field has read does it replace players and the own record, so a short
// message changes nothing.
bool TPlayers::FullInfo(TByteReader& in) {
  struct TEntry {
    uint8_t Number = 0, RaceType = 0, Emblem = 0, Diplomacy = 0;
    int8_t Relation = 0;
    TString Name, Language;
  };
  uint8_t n = 0;
  if (!in.U8(n)) return false;
  std::vector<TEntry> entries(n);
  for (TEntry& e : entries) {
    in.U8(e.Number);
    in.U8(e.RaceType);
    in.U8(e.Emblem);
    ReadServerText(in, e.Name);
    ReadServerText(in, e.Language);
    in.U8(e.Diplomacy);
    in.I8(e.Relation);
  }
  RaceRecord race;
  uint8_t sMode = 0, uMode = 0, periodOldPI = 0;
  uint16_t periodOutScr = 0;
  RaceRecord::Read(in, race);
  in.U8(sMode);
  in.U8(uMode);
  in.U8(periodOldPI);
  if (!in.U16(periodOutScr)) return false;

  for (const TEntry& e : entries) {
    // The own number and numbers without a slot are not other players.
    if (e.Number == PlayerState().SelfNumber || e.Number == 0 || e.Number > MaxNumber()) continue;
    // No time is in the entry, so none is passed; relation and diplomacy flags come from the
    // server, unlike in New.
    PutReceived(e.Number, e.RaceType, e.Emblem, e.Name, e.Language, e.Relation, e.Diplomacy, std::nullopt);
  }

  // The login fields stay this client's own.
  RaceRecord* const gameRace = GameRace();
  // A copy, so the fields below can be taken from it even when no game is open; they then come
  // from a default record.
  RaceRecord game = gameRace != nullptr ? *gameRace : RaceRecord();
  race.ClientVersion = game.ClientVersion;
  race.StarMapId = game.StarMapId;
  // These fields must be put back before race is copied to the own player, the game record and
  // PLAYER.INI, or the received values would replace the client's own in all three.
  std::memcpy(race.LognName, game.LognName, sizeof race.LognName);
  std::memcpy(race.Password, game.Password, sizeof race.Password);
  std::memcpy(race.BlockKey, game.BlockKey, sizeof race.BlockKey);
  // The cleaned text is a separate string, so clearing the field inside CopyField does not destroy
  // its source.
  CopyField(race.RaceName, sizeof race.RaceName, CleanServerText(race.RaceName, RaceNameWidth));
  CopyField(race.Language, sizeof race.Language, CleanServerText(race.Language, LanguageWidth));
  if (PlayerState().SelfPlayer != nullptr) {
    // Assigns just the race definition part of the player; its number, colour, relation and scores
    // are left alone.
    static_cast<TRaceDefinition&>(*PlayerState().SelfPlayer) = race;
    PlayerState().SelfPlayer->SMode = sMode;
    PlayerState().SelfPlayer->UMode = uMode;
    PlayerState().SelfPlayer->PeriodOldPI = periodOldPI;
    PlayerState().SelfPlayer->PeriodOutScr = periodOutScr;
  }
  if (gameRace != nullptr) *gameRace = race;
  if (m_pUpcalls != nullptr) m_pUpcalls->ShowRaceRecord(race);
  if (HasGameFolder()) SavePlayerIni(PlayerIniPath(), race);
  // Both locals hold the password by now. They are wiped after the last use above, since leaving
  // the function would not clear the memory.
  race.WipePassword();
  game.WipePassword();
  NotifyMainForm(nkPlayers, pnList, 0);
  return true;
}

bool TPlayers::SetPQTemplate(TByteReader& in) {
  uint8_t slot = 0;
  if (!in.U8(slot)) return false;
  // The slot is checked before the template is unpacked, because it indexes Templates below.
  if (slot >= ServerTemplateSlots || ProductionTemplates() == nullptr) return false;
  TPQTemplatePtr received(ProductionTemplates()->Unpack(in));
  if (!received) return false;
  // Moving the template in replaces the one in that slot. Without an own player it has still been
  // read and is released on return.
  if (PlayerState().SelfPlayer != nullptr) PlayerState().SelfPlayer->Templates[slot] = std::move(received);
  return true;
}

bool TPlayers::OnlineStatus(TByteReader& in) {
  uint8_t number = 0, online = 0;
  in.U8(number);
  if (!in.U8(online)) return false;
  TPlayer* p = Player(number);
  if (p == nullptr) return true;
  // Sets or clears one bit and keeps the other flags. ChangeDiplomacy clears the same bit when an
  // alliance ends.
  if (online) p->Flags |= plOnline;
  else p->Flags &= static_cast<uint8_t>(~plOnline);
  NotifyMainForm(nkPlayers, pnRelation, number);
  return true;
}

bool TPlayers::SendMapRegion(TByteReader& in, const TMessageContext& message) {
  uint8_t number = 0;
  uint8_t region[16] = {};
  in.U8(number);
  if (!in.Bytes(region, sizeof region)) return false;
  // The message has been read by now, so it answers true even when the event is switched off or
  // the player is unknown.
  if (Server().EventSwitches[evMapRegion] == 0 || Player(number) == nullptr) return true;
  // Turns map units into years for the text; 0 units per year would divide by zero, so 1 is used.
  const double ly = Server().ServerParams.UnitsPerYear ? Server().ServerParams.UnitsPerYear : 1;
  double corner[4];
  // The cast brings back the sign: 0xFFFFFFFF is -1. The divisor is a double, so fractions
  // survive: 2500 at 1000 units per year shows as 2.500.
  for (int i = 0; i < 4; ++i) corner[i] = static_cast<int32_t>(GetLE32(region + 4 * i)) / ly;
  char area[128];
  std::snprintf(area, sizeof area, "%.3f:%.3f - %.3f:%.3f", corner[0], corner[1], corner[2], corner[3]);
  const TString shown = PlayerDisplayName(number, false);
  const char* const args[2] = {shown.c_str(), area};
  bEMsg event;
  event.Template = evMapRegion;
  event.ObjectFlag = 4;
  // The event keeps the region's bytes as received, in map units; only the text is in years.
  std::memcpy(event.Region, region, sizeof region);
  FilePlayerEvent(event, args, 2, message);
  return true;
}

bool TPlayers::ChangeSMode(TByteReader& in) {
  uint8_t mode = 0;
  if (!in.U8(mode)) return false;
  if (PlayerState().SelfPlayer != nullptr) PlayerState().SelfPlayer->SMode = mode;
  return true;
}

bool TPlayers::ChangeUMode(TByteReader& in) {
  uint8_t mode = 0, periodOldPI = 0;
  uint16_t periodOutScr = 0;
  in.U8(mode);
  in.U8(periodOldPI);
  if (!in.U16(periodOutScr)) return false;
  if (PlayerState().SelfPlayer == nullptr) return true;
  // Must run before UMode is overwritten below, because it compares old and new. A view request is
  // raised only when the bit goes from set to clear, not when it was clear already.
  if (!(mode & umNoViewRequests) && (PlayerState().SelfPlayer->UMode & umNoViewRequests))
    Server().UniverseState |= usViewRequest;
  PlayerState().SelfPlayer->PeriodOldPI = periodOldPI;
  PlayerState().SelfPlayer->PeriodOutScr = periodOutScr;
  PlayerState().SelfPlayer->UMode = mode;
  return true;
}

bool TPlayers::DebdSupport(TByteReader& in, const TMessageContext& message) {
  int8_t value = 0;
  uint32_t amount = 0;
  in.I8(value);
  if (!in.U32(amount)) return false;
  char first[16], second[16];
  std::snprintf(first, sizeof first, "%d", value);
  // The amount is read unsigned but shown signed: 0xFFFFFFFE gives "-2". A 32-bit value takes at
  // most 11 characters, so 16 bytes suffice.
  std::snprintf(second, sizeof second, "%ld", static_cast<long>(static_cast<int32_t>(amount)));
  const char* const args[2] = {first, second};
  FileEvent(evDebdSupport, args, 2, message);
  return true;
}

}  // namespace Game
