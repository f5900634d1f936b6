// The player messages (type 6) beside the players model: what the server's
// own text mails set, and the tag reader they use. TPlayers::TM itself lives
// in playermessages.cpp.
//
// Message type 6, after the type byte: u8 sub-kind, then (strings are
// NUL-terminated, at most 512 bytes with the NUL)
//   1 New             u8 player, u8 race type, u8 emblem, race name, language, u32 time
//   2 Drop            u8 player
//   3 ChangeRaceName  u8 player, race name
//   4 ChangeEmblem    u8 player, u8 emblem
//   5 ChangeLanguage  u8 player, language
//   6 ChangeDiplomacy u8 player, u8 relation
//   7 ChangePassword  password
//   8 ChangeOMode     u8 player, u8 diplomacy flags
//   9 TextMail        u8 sender, text
//   10 RefreshScore   i16 budget, u8, u8, u8 n, n score reports, i16 rank total
//   11 FullInfo       u8 n, n entries, the own 133-byte race record, u8 SMode,
//                     u8 UMode flags, u8 PeriodOldPI, u16 PeriodOutScr
//   12 SetPQTemplate  u8 slot (0-5), a template record
//   13 PlayerScore    one score report
//   14 OnlineStatus   u8 player, u8 online
//   15 SendMapRegion  u8 player, 4 x i32 region
//   17 ChangeSMode    u8 SMode
//   18 ChangeUMode    u8 UMode flags, u8 PeriodOldPI, u16 PeriodOutScr
//   19 (map refresh done)
//   20 DebdSupport    i8 value, u32 amount
// Score report: u8 player, 11 x f32, u8 rank, u32 time. FullInfo entry: u8
// player, u8 race type, u8 emblem, race name, language, u8 diplomacy flags,
// u8 relation.
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tstring.h"
#include "client/model/players/tech/playersstate.h"

namespace Game {

constexpr uint8_t nSvr2ClnPlayer = 6;
// The sub-kinds of a player message.
enum : uint8_t {
  pmNew = 1,
  pmDrop = 2,
  pmChangeRaceName = 3,
  pmChangeEmblem = 4,
  pmChangeLanguage = 5,
  pmChangeDiplomacy = 6,
  pmChangePassword = 7,
  pmChangeOMode = 8,
  pmTextMail = 9,
  pmRefreshScore = 10,
  pmFullInfo = 11,
  pmSetPQTemplate = 12,
  pmPlayerScore = 13,
  pmOnlineStatus = 14,
  pmSendMapRegion = 15,
  pmChangeSMode = 17,
  pmChangeUMode = 18,
  pmMapRefreshDone = 19,
  pmDebdSupport = 20,
};
// The server's own sender number in a text mail.
constexpr uint8_t ServerSender = 255;
// A game session starts or ends: the closing sequence is idle again and the
// advertisement values are back at their defaults, so a later session in the
// same run saves its database as usual.
void ResetPlayerSessionState();

// The value after the lower-case key in the text (found without regard to
// case): up to the next "{" or the end, as received, trimmed of blanks;
// empty when the key is absent.
TString ExtractTagValue(const char* text, const char* key);

// A NUL-terminated string of a message, at most 512 bytes with its NUL.
bool ReadServerText(TByteReader& in, TString& text);

}  // namespace Game
