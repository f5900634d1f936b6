// What the settings dialog edits, without a screen: the four tabs' working
// copies and stored values, their comparison (which enables Save and Undo), and
// what a Save does (the start-up settings and the language list written, or
// the own player's settings commands sent). The dialog shows these values and
// forwards the player's changes here.
//
// Tab 0 common settings: the CommonSets bit set (a check box owns bit 1 << Tag,
// every other bit is kept as it is), AutoSave, SvrTimeout, DataTimeout, the
// language index, MFFR, SaveMailY; stored values are the start-up settings.
// Tab 1 update data and tab 2 player settings: kept by the server; the dialog
// holds its own stored copies, taken from the own player on the first load.
// Tab 3 skin: name (a bare name of a skin the client has, or empty for none),
// hue offset, saturation; stored values are the start-up settings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Game {

enum TParamsTab : int { ptCommon = 0, ptUpdData = 1, ptPlayer = 2, ptSkins = 3 };

struct TCommonSettings {
  uint32_t CommonSets = 0;
  uint8_t AutoSave = 0, SvrTimeout = 0, DataTimeout = 0;
  int32_t Language = 0;
  uint16_t MFFR = 0;
  uint32_t SaveMailY = 0;
  // The start-up settings and the chosen language.
  static TCommonSettings Stored();
  bool operator==(const TCommonSettings&) const = default;
};

struct TUpdateData {
  uint8_t Flags = 0, PeriodOldPI = 0;
  uint16_t PeriodOutScr = 0;
  bool operator==(const TUpdateData&) const = default;
};

struct TPlayerSettings {
  std::string Password, RaceName;
  uint8_t Emblem = 0, Mode = 0;
  bool operator==(const TPlayerSettings&) const = default;
};

struct TSkinSettings {
  std::string Name;
  int32_t HueOffset = 0, Saturation = 0;
  static TSkinSettings Stored();
  bool operator==(const TSkinSettings&) const = default;
};

// A check box or number box of the dialog: its control name, its bit (check
// boxes: the CommonSets bit number on tab 0, the flag value on tabs 1 and 2) or
// its range and step (number boxes).
struct TParamsCheck {
  const char* Name;
  uint32_t Bit;
};
struct TParamsNumber {
  const char* Name;  // the edit box; the up-down is "ud" + Name without its "e"
  int32_t Min, Max, Step;
};
extern const TParamsCheck CommonChecks[9];
extern const TParamsCheck UpdateChecks[7];
extern const TParamsCheck PlayerChecks[4];
extern const TParamsNumber CommonNumbers[5];  // Autosave, SvrTimeOut, DateTimeOut, SaveMailY, MFFR
extern const TParamsNumber UpdateNumbers[2];  // PeriodOutScr, PeriodOldPI

// Whether the client is logged in and caught up with the server: the only
// state in which the dialog sends (the offline-send setting does not count).
bool ClientIsLive();

// The languages of the list, index by index: the name ("Error" for an index
// without its section) in the code page of the language's own character set.
struct TLanguageName {
  std::string Name;
  int32_t CharSet = 1;
};
std::vector<TLanguageName> LanguageNames();

class TParamsData {
 public:
  // Not loaded yet: PeriodOutScr 0xFFFF, emblem 50.
  TParamsData();

  // Working copy := stored values (tabs 1 and 2 take the own player's values
  // the first time).
  void Load(int tab);
  // Whether the tab's working copy differs from its stored values.
  bool Differs(int tab) const;

  // Saves of tab 0: the start-up settings, the language list's Current when
  // the chosen language changes it; true when the chosen language is not the
  // one this run started with (the player is told it applies at the next start).
  bool SaveCommon();
  // Saves of tabs 1 and 2: nothing unless live; the commands in their order,
  // tab 2 stopping at a blank race name or password. True when the tab is now
  // stored whole.
  bool SaveUpdateData(bool live);
  bool SavePlayer(bool live);
  void SaveSkin();

  // Sets or clears a bit of the working flags of tab 0 (CommonSets bit number),
  // 1 or 2 (flag value).
  void SetCheck(int tab, uint32_t bit, bool checked);
  bool Checked(int tab, uint32_t bit) const;

  TCommonSettings Common;
  TUpdateData StoredUpdate, Update;
  TPlayerSettings StoredPlayer, Player;
  TSkinSettings Skin;
};

// The race name and password as their edit boxes keep them: leading blanks
// removed from the name, blanks trimmed and letters upper-cased in the
// password, then the character filters.
std::string FilteredRaceName(const std::string& text);
// True when the filter dropped characters the player typed (leading blanks
// aside): a letter outside the race-name set ends the name, and the player is
// told which characters a race name holds.
bool RaceNameCut(const std::string& typed, const std::string& kept);
std::string FilteredPassword(const std::string& text);

}  // namespace Game
