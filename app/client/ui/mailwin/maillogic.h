// What the mail and events windows decide, apart from drawing: captions,
// which buttons are enabled, the recipients of a mail, the reply, the export
// file, when the new-mail sound plays and what showing an event's target does.
// Plain C++ over the mail store and its list models, tested without a screen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/base/notice.h"
#include "client/foundation/config/eventsink.h"
#include "client/model/mail/mailtable.h"

namespace Game {

class TObject;
class TListObject;

// "%s %d/%d/%d" (caption, row, rows in the list, items stored); the caption
// alone for row 0.
std::string ListCaption(const std::string& caption, int32_t row, int32_t rows, uint32_t stored);
// The compose page's caption: "%s %d/%d" (browse position, sent count), with
// "  [%s]" and the mail's game date, when a sent mail is shown; "%s %d" with
// the sent count alone while a new mail is written (the browse position is
// then past the last sent mail and names no mail).
std::string SentCaption(const std::string& caption, uint32_t browse, uint32_t sent, uint32_t time);

// One entry of the recipient list.
struct TRecipient {
  std::string Name;
  uint8_t Number = 0;
};
// Everybody (number 0) first, then, when some player is allied, the allies
// (254), then the present players sorted by name; the own player never.
std::vector<TRecipient> MailRecipients(const std::string& everybody, const std::string& allies);
// The entry of the number, or 0 (the first) when it is not listed.
size_t RecipientIndex(const std::vector<TRecipient>& list, uint8_t number);

// A mail of this sender can be answered: another player (not the server, not
// oneself) while the own player exists.
bool CanReply(uint8_t sender);
// The start of an answer to a sender who is not among the recipients.
std::string ReplyPrefix(uint8_t sender);

// Whether the new-mail or new-event sound plays for a notice: the list's news
// notice, sound on, the list not on screen, and news in the store.
bool NewsSoundWanted(bool listShowing, TNotice notice, TNotice newsNotice, uint8_t newsFlag);
// The sound files under the program folder.
std::string MailSoundPath();
std::string EventSoundPath();

// The export of the mail list: the filter line (when a filter is chosen), the
// header of the shown columns in display order and one line per row, fields
// separated by tabs, carriage returns dropped and line feeds made spaces.
std::vector<std::string> ExportLines(const std::string& filterLabel, const std::string& filterName,
                                     const std::vector<uint32_t>& columns, const std::vector<std::string>& captions,
                                     TMailTable& table);
// Writes the lines to "RMAIL.TXT" of the game folder (each ended by a line
// break); the path, or empty when the file could not be written.
std::string WriteMailExport(const std::vector<std::string>& lines);

// The text of a mail as a player wrote it, fit to be shown as plain text: the
// line breaks kept, other control characters made spaces.
std::string PlainMailText(const std::string& text);

// What showing an event's target does.
enum class TTargetAction : uint8_t {
  None,            // kind 0, or nothing to show
  TechPreview,     // kind 3: the technology's preview
  OpenBattle,      // kind 1, a battle in focus whose record exists: the viewer
  SelectOwn,       // kind 1, an own planet or fleet: selected and centred
  Focus,           // kind 1 found, or kind 2's first object: the map's focus, centred
  FocusPoint,      // kind 1 not found: a point of open space at the stored place
  NoPlayerObject,  // kind 2 whose player owns nothing: the button is disabled
  ShowRegion,      // kind 4: the map shows the rectangle
};
struct TEventTarget {
  TTargetAction Action = TTargetAction::None;
  TObject* Object = nullptr;  // SelectOwn, Focus
  int32_t X = 0, Y = 0;       // FocusPoint
  uint32_t Battle = 0;        // OpenBattle: the battle's number
  uint8_t Category = 0, Item = 0;
  int32_t Rect[4] = {};  // ShowRegion: left, top, right, bottom
};
// battleViewerShown: the battle viewer is on screen already.
TEventTarget EventTarget(const bEMsg& event, bool battleViewerShown);

// What the mail and events windows reach outside themselves, handed to them by
// whoever makes them (the program start's factories of the docked windows).
struct TMailWindowLinks {
  // Plays a sound file without waiting for it (empty: silent).
  std::function<void(const char* path)> PlayNewsSound;
  // The battle viewer on a battle's record, and the technology preview at a
  // screen point; empty: the event's Show only centres the map (battle) or
  // does nothing.
  std::function<void(uint32_t battle)> ShowBattleRecord;
  std::function<void(uint8_t category, uint8_t item, int32_t x, int32_t y)> EventTechPreview;
};

// The number of event kinds switched off in the 121 bytes: "%d/%d".
std::string SwitchCount(const uint8_t* kinds);

}  // namespace Game
