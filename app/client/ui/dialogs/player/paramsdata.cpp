/*
 * Keeps each settings tab as a working copy next to the values it started from. Load fills the
 * working copy, the edits change it, Differs compares the two, and a Save method carries the copy
 * out. Common and skin values are compared with the global settings read at that moment, while
 * update data and player settings are compared with copies held in the object. Those copies are
 * filled once from the own player and then follow what has been sent, so Load must come before the
 * other calls for a tab.
 */
#include "client/ui/dialogs/player/paramsdata.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/racerecord.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/startup/startup.h"
#include "client/foundation/text/language.h"
#include "client/model/players/players/playercommands.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "platform/ini/inifile.h"

namespace Game {

const TParamsCheck CommonChecks[9] = {
    {"chAutoFocus", csAutoFocus},     {"chARepair", csARepair},     {"chOfflineSend", csOfflineSend},
    {"chAutoUpdStat", csAutoUpdStat}, {"chAutoSpeed", csAutoSpeed}, {"chShowRBattle", csShowRBattle},
    {"chADelBattle", csADelBattle},   {"chCopyMWP", csCopyMWP},     {"chSound", csSound},
};
// No entry has the value 64. SetCheck touches just the bit it is given, so that flag goes from the
// own player's UMode back into the sent command unchanged.
const TParamsCheck UpdateChecks[7] = {
    {"chPQAllShips", 1}, {"chPQAllItems", 2},    {"chPQEmul", 4},   {"chPIEmul", 8},
    {"chFInfOL", 16},    {"chFNTranspInfo", 32}, {"chNSndSC", 128},
};
const TParamsCheck PlayerChecks[4] = {
    {"chTrustMode", 1},
    {"chDenidUBC", 2},
    {"chDenidABC", 4},
    {"chStopBUSG", 8},
};
const TParamsNumber CommonNumbers[5] = {
    {"eAutosave", 0, 120, 1},  {"eSvrTimeOut", 1, 120, 1}, {"eDateTimeOut", 1, 120, 1},
    {"eSaveMailY", 0, 100, 1}, {"eMFFR", 1, 100, 1},
};
// The upper limits fit the fields behind them: 250 fits the 8-bit PeriodOldPI, and 3600 stays far
// below the 0xFFFF that marks PeriodOutScr as not loaded.
const TParamsNumber UpdateNumbers[2] = {
    {"ePeriodOutScr", 0, 3600, 10},
    {"ePeriodOldPI", 0, 250, 1},
};

namespace {

constexpr uint16_t kUpdateNotLoaded = 0xFFFF;
// Outside the race wizard's emblem range, which ends at 49.
constexpr uint8_t kPlayerNotLoaded = 50;

std::string LanguageSection(int32_t index) { return "Lang" + std::to_string(index); }

// An empty text counts as blank, since all_of is true for an empty range. Spaces are the one
// character looked for; a tab makes the text non-blank.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace

// The ::Game:: prefix is needed where a member has the same name as the global; without it the
// name would mean the member, which a static method cannot read.
TCommonSettings TCommonSettings::Stored() {
  TCommonSettings s;
  s.CommonSets = ::Game::CommonSets;
  s.AutoSave = ::Game::AutoSave;
  s.SvrTimeout = ::Game::SvrTimeout;
  s.DataTimeout = ::Game::DataTimeout;
  s.Language = CurrentLanguage;
  s.MFFR = ::Game::MFFR;
  s.SaveMailY = ::Game::SaveMailY;
  return s;
}

TSkinSettings TSkinSettings::Stored() { return {SkinName.c_str(), ::Game::HueOffset, ::Game::Saturation}; }

// The order of the tests matters: each pointer is checked before it is followed, so a missing
// session server or client simply gives false.
bool ClientIsLive() {
  return Session().GServer != nullptr && Session().GServer->Client() != nullptr && Session().GServer->IsLoggedIn() &&
         Server().ServerParams.ModelTime >= Server().SyncTargetTime;
}

std::vector<TLanguageName> LanguageNames() {
  Platform::TIniFile list(LanguageListPath(RootPath.c_str()).c_str());
  const int32_t counter = list.ReadInteger("Head", "Counter", 0);
  std::vector<TLanguageName> names;
  // A name's position in the result is its language index, so entries are never skipped. A missing
  // or negative Counter gives an empty list, and a huge one stops at 256.
  for (int32_t i = 0; i < counter && i < 256; ++i)
    names.push_back(
        {list.ReadString(LanguageSection(i), "Name", "Error"), list.ReadInteger(LanguageSection(i), "CharSet", 1)});
  return names;
}

// Zero is a legal period, so the default values cannot tell loaded from not loaded. One field of
// each stored copy carries the mark for the whole copy.
TParamsData::TParamsData() {
  StoredUpdate.PeriodOutScr = kUpdateNotLoaded;
  StoredPlayer.Emblem = kPlayerNotLoaded;
}

void TParamsData::Load(int tab) {
  switch (tab) {
    case ptCommon:
      Common = TCommonSettings::Stored();
      break;
    case ptUpdData:
      // Without an own player the mark stays in place and a later Load tries again. Once filled,
      // the copy is not refreshed from the player, so it keeps what SaveUpdateData put there.
      if (StoredUpdate.PeriodOutScr == kUpdateNotLoaded && PlayerState().SelfPlayer != nullptr)
        StoredUpdate = {PlayerState().SelfPlayer->UMode, PlayerState().SelfPlayer->PeriodOldPI,
                        PlayerState().SelfPlayer->PeriodOutScr};
      Update = StoredUpdate;
      break;
    case ptPlayer:
      if (StoredPlayer.Emblem == kPlayerNotLoaded && PlayerState().SelfPlayer != nullptr) {
        // The password is taken from the registration record, the other three values from the
        // player; with no universe it starts empty.
        StoredPlayer.Password = Session().Universe != nullptr ? Session().Universe->Registration.Password : "";
        StoredPlayer.RaceName = PlayerState().SelfPlayer->RaceName;
        StoredPlayer.Emblem = PlayerState().SelfPlayer->Emblem;
        StoredPlayer.Mode = PlayerState().SelfPlayer->SMode;
      }
      // Loading again overwrites the working copy, which discards edits not yet saved.
      Player = StoredPlayer;
      break;
    case ptSkins:
      Skin = TSkinSettings::Stored();
      break;
  }
}

bool TParamsData::Differs(int tab) const {
  switch (tab) {
    case ptCommon:
      return !(Common == TCommonSettings::Stored());
    case ptUpdData:
      return !(Update == StoredUpdate);
    case ptPlayer:
      return !(Player == StoredPlayer);
    case ptSkins:
      return !(Skin == TSkinSettings::Stored());
  }
  return false;
}

bool TParamsData::SaveCommon() {
  CommonSets = Common.CommonSets;
  AutoSave = Common.AutoSave;
  SvrTimeout = Common.SvrTimeout;
  MFFR = Common.MFFR;
  SaveMailY = Common.SaveMailY;
  DataTimeout = Common.DataTimeout;
  bool otherThanStart = false;
  if (Common.Language != CurrentLanguage) {
    CurrentLanguage = Common.Language;
    // The list is written only when its choice changes: going back to the
    // language it already names leaves the file as it is.
    Platform::TIniFile list(LanguageListPath(RootPath.c_str()).c_str());
    // A list without a Current entry reads as -1, which differs from an index of 0 or more, so the
    // choice is written.
    if (list.ReadInteger("Head", "Current", -1) != CurrentLanguage)
      list.WriteInteger("Head", "Current", CurrentLanguage);
    // Started with language 0: saving 2 gives true, saving 2 again gives false because nothing
    // changed, and going back to 0 gives false because it equals LoadedLanguage.
    otherThanStart = CurrentLanguage != LoadedLanguage;
  }
  // Takes no arguments, so the globals have to hold the new values before this call.
  SaveStartupSettings();
  NotifyMainForm(nkMain, mnServerState, 0);
  return otherThanStart;
}

bool TParamsData::SaveUpdateData(bool live) {
  if (!live) return false;
  SendUpdateDataSettings(Update.Flags, Update.PeriodOldPI, Update.PeriodOutScr);
  // The sent values become the stored ones at once, without waiting for an answer, so Differs
  // turns false.
  StoredUpdate = Update;
  return true;
}

// Each value is stored right after its own command, so an early stop leaves the rest still
// differing. With a new race name and a blanked password, the name is sent and stored, the
// password, emblem and mode are not, and the result is false.
bool TParamsData::SavePlayer(bool live) {
  if (!live) return false;
  if (Player.RaceName != StoredPlayer.RaceName) {
    if (IsBlank(Player.RaceName)) return false;
    SendPlayerRaceName(Player.RaceName.c_str());
    StoredPlayer.RaceName = Player.RaceName;
  }
  if (Player.Password != StoredPlayer.Password) {
    if (IsBlank(Player.Password)) return false;
    SendPlayerPassword(Player.Password.c_str());
    StoredPlayer.Password = Player.Password;
  }
  if (Player.Emblem != StoredPlayer.Emblem) {
    SendPlayerEmblem(Player.Emblem);
    StoredPlayer.Emblem = Player.Emblem;
  }
  if (Player.Mode != StoredPlayer.Mode) {
    SendPlayerMode(Player.Mode);
    StoredPlayer.Mode = Player.Mode;
  }
  return true;
}

void TParamsData::SaveSkin() {
  SkinName = Skin.Name.c_str();
  HueOffset = Skin.HueOffset;
  Saturation = Skin.Saturation;
  SaveStartupSettings();
}

void TParamsData::SetCheck(int tab, uint32_t bit, bool checked) {
  if (tab == ptCommon) {
    // Bit numbers 0 to 11 are accepted; a higher one changes nothing.
    if (bit >= 12) return;
    const uint32_t mask = 1u << bit;
    Common.CommonSets = checked ? Common.CommonSets | mask : Common.CommonSets & ~mask;
    return;
  }
  // A tab other than the first two lands on Player.Mode, so the tab passed must be one that has
  // flags.
  uint8_t& flags = tab == ptUpdData ? Update.Flags : Player.Mode;
  // Here bit is a mask within 8 bits: clearing 4 in flags 5 leaves 1. The cast brings the 32-bit
  // result back to the field's size.
  flags = static_cast<uint8_t>(checked ? flags | bit : flags & ~bit);
}

bool TParamsData::Checked(int tab, uint32_t bit) const {
  if (tab == ptCommon) return (Common.CommonSets & (1u << bit)) != 0;
  return ((tab == ptUpdData ? Update.Flags : Player.Mode) & bit) != 0;
}

std::string FilteredRaceName(const std::string& text) {
  // For an all-blank text the search gives npos; the minimum turns that into the text's size, so
  // substr returns an empty name instead of throwing.
  std::string name = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  // One byte of the record's field is left for the terminating zero.
  name.resize(std::min(name.size(), sizeof(RaceRecord::RaceName) - 1));
  FilterRaceName(name.data());
  // The filter works on the buffer and can end the text early with a zero, which the string's own
  // length does not notice; this brings the two into line.
  name.resize(std::strlen(name.c_str()));
  return name;
}

// With two leading blanks and six characters in all, four count as typed: a kept name of two gives
// true, one of four gives false.
bool RaceNameCut(const std::string& typed, const std::string& kept) {
  const size_t start = std::min(typed.find_first_not_of(' '), typed.size());
  return typed.size() - start > kept.size();
}

std::string FilteredPassword(const std::string& text) {
  std::string password = text;
  // The step through unsigned char is required, as toupper is undefined for negative values other
  // than EOF.
  for (char& c : password) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t first = password.find_first_not_of(' ');
  const size_t last = password.find_last_not_of(' ');
  password = first == std::string::npos ? std::string() : password.substr(first, last - first + 1);
  // Cut after trimming, so leading blanks do not use up any of the eight places.
  if (password.size() > 8) password.resize(8);
  FilterLoginText(password.data());
  password.resize(std::strlen(password.c_str()));
  return password;
}

}  // namespace Game
