// The event and mail store of one game: the event log "RMAIL.DAT" with its
// index "RMAIL.IDX", received player mail "UMAIL.DAT" and sent mail
// "SMAIL.DAT", all in the game folder. The model hands events and mail over
// through its sinks (MailStoreSinks); the game session creates, opens and
// deletes the store through its model parts.
//
// All files little-endian; record numbers count from 1.
// "RMAIL.DAT": 0 "OVNA", 4 u8 version 2, 5 u32 record count; then the records
//   back to back, each the 42-byte event header and TextLength bytes of text
//   (the NUL included, at most 2048):
//     0 u8 read flag, 1 u32 model time, 5 u16 template number (the event
//     kind), 7 u8 target kind (0 none, 1 world object, 2 player,
//     3 technology, 4 map rectangle), 8 8 bytes key (kind 1 the object key;
//     kind 2 byte 8 the player; kind 3 bytes 8, 9 category and item),
//     16 i32 x, 20 i32 y (kind 1), 24 4 x i32 rectangle (kind 4),
//     40 u16 TextLength. Bytes the target kind does not use are zero.
// "RMAIL.IDX": 0 "OVNA", 4 u32 entry count; entry n at 8 + (n - 1) x 10:
//   u32 offset of record n in RMAIL.DAT, u32 time, u16 template number. Valid
//   only while its count equals the record count of RMAIL.DAT.
// "UMAIL.DAT": 0 u32 count; record n of 507 bytes at 4 + (n - 1) x 507 (the
//   user-mail record of playerseams.h).
// "SMAIL.DAT": 0 u32 count; record n of 505 bytes at 4 + (n - 1) x 505:
//   0 u32 time, 4 u8 recipient (0 everybody, 254 allies, else a player),
//   5 char[500] text (at most 499 characters, zero-filled).
// "MAIL.POS" (our own) says how far into the received journal (netistream.h)
// the store is, so that a start after a crash, which hands the journal's
// messages over again, appends no event or mail twice:
//   0 "OVMP"; 4 the events' mark, 52 the received mail's mark, each: u32
//   count, then the last message that count holds (u64 lineage, u64 serial,
//   u32 offset), then the same two of the count before; 100 u32 check:
//   FNV-1a of bytes 0..99.
// It is replaced before each new count is written, naming the new count and
// the one before, so that whichever of the two a crash leaves in the file
// finds its message. A file count above both of them (a MAIL.POS of another
// folder, or one written while a file could not be opened) means the marks do
// not describe these files: they are set aside as "MAIL.POS.BAD" and never cut
// a file. Without marks that can be trusted (missing, damaged, of another
// journal) a message handed over again is matched by content (its time
// included) against every record the store holds, each matching once. Until
// such a hand-over is over, and at an opening without trusted marks that
// finds records, the marks are written naming no message: lineage 0, serial
// 2^64-1, offset 2^32-1 (a position no message has; a mark of lineage 0
// otherwise names none). Marks that say so fit the files as any others, and
// the next start matches by content again; a start that found no marks at
// all never says more than that it found none.
//
// Damaged side files are checked when the store opens and set aside as
// "<name>.BAD" (never deleted) with one report each: an index whose entries do
// not name the log's records is rebuilt; received mail cut short keeps the
// records that are whole.
//
// The client's own yearly check files its events with OncePerYear set: one for
// an object and kind is dropped while the log holds one of the same object and
// kind less than a game year apart, so a check run again after a restart (the
// database saved before it) files nothing twice.
// Opening drops old events (and, without a valid "MAIL.POS", future ones); the
// surviving records are written to a new file that is renamed over the old one
// (the index likewise), so a store stopped at any point of that opens with the
// old file or the new one. Deleting received or sent mail replaces its file
// likewise by one with the kept records and their count.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/foundation/base/tfile.h"
#include "client/foundation/base/tstring.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/modelupcalls.h"
#include "client/foundation/net/netistream.h"
#include "client/model/players/players/playerseams.h"

namespace Game {

constexpr uint32_t EventFileHeaderSize = 9;
constexpr uint32_t EventHeaderSize = 42;
constexpr uint32_t EventIndexHeaderSize = 8;
constexpr uint32_t EventIndexEntrySize = 10;
constexpr uint8_t EventFileVersion = 2;
// The longest stored text, its NUL included.
constexpr uint16_t MaxEventTextLength = 2048;
constexpr uint32_t UMailRecordSize = 507;
constexpr uint32_t SMailRecordSize = 505;
constexpr uint32_t SentMailTextSize = 500;

struct TMailState;
struct TPlayersState;

// Target kinds of an event.
enum : uint8_t { etNone = 0, etObject = 1, etPlayer = 2, etTechnology = 3, etRegion = 4 };

struct TEventIndexEntry {
  uint32_t Offset = 0;
  uint32_t Time = 0;
  uint16_t MsgType = 0;
};

// An event as read back: its header and its own copy of the text.
struct TStoredEvent {
  bEMsg Header;
  std::string Text;
  uint16_t MsgType() const { return static_cast<uint16_t>(Header.Template | Header.Extra << 8); }
};

struct bSentMail {
  uint32_t Time = 0;
  uint8_t Recipient = 0;
  char Text[SentMailTextSize] = {};
};

// The 42 header bytes of an event as stored: with zero for what its target
// kind does not use and the given text length.
void WriteEventHeader(TByteWriter& out, const bEMsg& event, uint16_t textLength);
bool ReadEventHeader(TByteReader& in, bEMsg& event);

class TUserMail {
 public:
  // Files its rows into mail's event and mail lists (and loads its filter
  // lists into it), and publishes itself as its MailStore. A received mail
  // whose sender is the own player of players is filed read. Tells upcalls
  // that a list changed and asks it whether a synchronisation runs; with
  // none it tells nobody and files every row at once. mail and players
  // outlive the store.
  TUserMail(TMailState& mail, const TPlayersState& players, TModelUpcalls* upcalls = nullptr);
  // Saves both filter files, clears the filter lists and the mail state's
  // MailStore.
  ~TUserMail();
  TUserMail(const TUserMail&) = delete;
  TUserMail& operator=(const TUserMail&) = delete;

  // Opens (creating where missing) and checks the four files of the game
  // folder, drops old and future events, loads the templates and filters.
  // Without keepTables it tells the windows that both lists changed. False,
  // with a report, when a file cannot be created, opened or read.
  bool OpenMailFiles(bool keepTables);

  // Appends the event to the log and its index; the files' counts take it in
  // at the next CommitEvents (the session commits after each pass over what
  // the server sent, and closing commits).
  // message: the server message the event comes with (none: the client's
  // own), which decides whether a message handed over again filed it before.
  bool AddReceivedMail(const bEMsg& event, const TMessageContext& message = {});
  // Writes what was appended since the last commit through to the files and
  // their counts. False when a file cannot be written (the counts stay due).
  bool CommitEvents();
  bool ReadEvent(uint32_t n, TStoredEvent& event);
  // Hands every event from the first on to take, in order, until take answers
  // false; both files are read once for all of them (a list of thousands is
  // filled at once). Where a record does not fit its index entry the rest goes
  // through ReadEvent, which writes the index anew. False when an event could
  // not be read.
  bool ReadEvents(const std::function<bool(uint32_t n, TStoredEvent& event)>& take);
  void MarkEventRead(uint32_t n);
  uint32_t EventOffset(uint32_t n);
  bool ReadIndexEntry(uint32_t n, TEventIndexEntry& entry);
  // Writes the index anew from RMAIL.DAT and leaves it closed.
  bool RebuildIndex();

  bool AddUserMail(const bUserMail& mail, const TMessageContext& message = {});
  bool ReadUserMail(uint32_t n, bUserMail& mail);
  bool DeleteUserMail(uint32_t n);
  // Deletes the received mail of the given numbers in one replacement of the
  // file; false, the file and the count as they were, when a step fails.
  bool DeleteUserMails(const std::vector<uint32_t>& numbers);
  void DeleteMailFromPlayer(uint8_t player);
  void MarkUserMailRead(uint32_t n);
  static uint32_t UserMailOffset(uint32_t n) { return 4 + (n - 1) * UMailRecordSize; }

  bool SendMail(uint8_t recipient, const char* text);
  void ResetSentBrowse() { m_SentBrowse = m_SentCount + 1; }
  bool DeleteCurrentSent();
  bool ClearSent();
  bool ReadCurrentSent(uint32_t n, bSentMail& mail);

  uint32_t EventCount() const { return m_EventCount; }
  uint32_t UserMailCount() const { return m_UMailCount; }
  uint32_t SentCount() const { return m_SentCount; }
  uint32_t SentBrowse() const { return m_SentBrowse; }
  void SetSentBrowse(uint32_t n) { m_SentBrowse = n; }

  uint8_t NewEvents = 0;
  uint8_t NewMail = 0;

 private:
  std::string Path(const char* name) const { return m_Folder + "/" + name; }
  // While a synchronisation runs, appended events and mail tell no window.
  bool Synchronising() const { return m_pUpcalls != nullptr && m_pUpcalls->MailSynchronising(); }
  // Tells the windows that a list changed (mnEventsChanged, mnMailChanged):
  // sent, every window has handled it on return; posted, after the current
  // message of the window thread.
  void NotifyListChanged(uint8_t subKind);
  void PostListChanged(uint8_t subKind);
  bool CreateMissing(const char* name, const uint8_t* header, uint32_t size);
  // Renames a damaged file to "<name>.BAD" (reported) and writes an empty one.
  bool SetAside(const char* name, const uint8_t* header, uint32_t size);
  // Opens the index and checks it against the log's records (read once by
  // the compaction): a count that lags is rebuilt quietly, entries that name
  // other records are set aside and rebuilt.
  bool OpenIndex(const std::vector<TEventIndexEntry>& records);
  // Drops what is too old or from the future; false only when RMAIL.DAT cannot be read.
  // records gets each kept record's index entry (empty after a rewrite,
  // which writes the index itself).
  bool CompactEvents(std::vector<TEventIndexEntry>& records);
  // Copies the file to "<name>.BAD" and reports it; the file stays.
  void KeepDamagedCopy(const char* name);
  bool OpenFilters();
  void OpenUserMail();
  void OpenSentMail();
  // Deletes the received mail keep answers false for (keep gets each record's
  // number and bytes). False, with the file and the count as they were, when
  // a step fails.
  using TKeepRecord = std::function<bool(uint32_t n, const uint8_t* record)>;
  bool KeepUserMail(const TKeepRecord& keep);
  // Replaces the mail file name by bytes and opens file anew on it; false, the
  // old file kept, when the replacement fails.
  bool ReplaceStoreFile(TFile& file, const char* name, std::span<const uint8_t> bytes);
  void CloseAll();
  // A count and the last message it holds, and the same before the last
  // change: the marks are written first, the count after.
  struct TStoreMark {
    uint32_t count = 0;
    TJournalPos through;
    uint32_t previousCount = 0;
    TJournalPos previousThrough;
  };
  struct TStoreMarks {
    TStoreMark events, mail;
  };
  // Reads MAIL.POS and checks it against the files' counts; marks that do
  // not fit are set aside.
  void LoadJournalMarks();
  // Which mark the received-mail count read at opening goes with.
  void SettleMailMark(uint32_t count);
  // Replaces MAIL.POS.
  bool SaveJournalMarks(const TStoreMark& events, const TStoreMark& mail);
  TStoreMark EventMark() const;
  TStoreMark MailMark() const;
  // True for a message handed over again whose effect is already in the store.
  static bool AlreadyHeld(const TJournalPos& through, const TMessageContext& message);
  // Whether an event (its stored bytes) or a received mail of the message in
  // hand is one the store holds already: by the marks where they belong to
  // the journal being handed over, else by content (see above).
  bool EventHeld(std::string_view stored, const TMessageContext& message);
  bool MailHeld(std::string_view stored, const TMessageContext& message);
  // Settles, at the first message handed over again, whether the marks are
  // trusted; otherwise gathers what may be matched by content.
  void PrepareReplayMatch(const TMessageContext& message);
  // True when the log holds an event of the object and kind less than a game
  // year from this one's time.
  bool FiledWithinYear(const bEMsg& event);
  void NoteYearly(const bEMsg& event);

  TMailState& m_Mail;
  const TPlayersState& m_Players;
  TModelUpcalls* m_pUpcalls;
  std::string m_Folder;
  TFile m_Events;
  TFile m_Index;
  TFile m_UMail;
  TFile m_SMail;
  uint32_t m_EventCount = 0;
  uint32_t m_IndexCount = 0;
  // Where the event log ended after the last event this store appended, and
  // the event count then (0 0: not known, read back from the index).
  uint32_t m_AppendEnd = 0;
  uint32_t m_AppendCount = 0;
  // Events were appended whose counts are not yet in the files.
  bool m_CountsPending = false;
  uint32_t m_UMailCount = 0;
  uint32_t m_SentCount = 0;
  // The event count in RMAIL.DAT's header, and the last message whose events
  // it holds; the last message that appended an event since.
  uint32_t m_CommittedEvents = 0;
  TJournalPos m_EventsThrough;
  TJournalPos m_LastEventMessage;
  TJournalPos m_MailThrough;
  // MAIL.POS names where the store stands (read at opening, or written since).
  bool m_MarksValid = false;
  // MAIL.POS as the opening found it fit these files.
  bool m_MarksRead = false;
  // The store may hold what messages handed over again filed with no mark
  // naming them: the marks are written naming no message (see above).
  bool m_MarksUnsure = false;
  TStoreMarks m_Marks;
  // Received mail could be opened for reading only.
  bool m_UMailReadOnly = false;
  // How messages handed over again are told apart: not settled yet, by the
  // marks, by content (the tails below), or no longer (the hand-over ended).
  enum class TReplayMatch { Unsettled, ByMarks, ByContent, Over };
  TReplayMatch m_ReplayMatch = TReplayMatch::Unsettled;
  std::multiset<std::string, std::less<>> m_EventTail;
  std::multiset<std::string, std::less<>> m_MailTail;
  // The yearly check's kinds seen so far, and for each (object key, kind) the
  // latest time the log holds.
  std::set<uint16_t> m_YearlyKinds;
  std::map<std::pair<uint64_t, uint16_t>, uint32_t> m_YearlyFiled;
  // The filter lists were read from their files (and may be written back).
  bool m_FiltersLoaded = false;
  uint32_t m_SentBrowse = 1;
};

// The model's up-calls as the store answers them: events and mail go to the
// store of the mail state it is given, while there is one; the notices meant
// for the windows go nowhere and no synchronisation runs (the game context,
// which has windows, answers them in its own part). It makes the store over
// the players state it is given, and the store tells it of its changed
// lists, so it must outlive the store.
class TMailStoreUpcalls : public TModelUpcalls {
 public:
  TMailStoreUpcalls(TMailState& mail, const TPlayersState& players) : m_Mail(mail), m_Players(players) {}

  // The session's model parts of the store: made and deleted with the model,
  // opened with its files, and its lists made anew after a synchronisation.
  void CreateMailStore();
  void DeleteMailStore();
  bool OpenMailStore(bool keepTables);
  void RefreshMailTables();

  bool EventArrived(const bEMsg& event, const TMessageContext& message) override;
  void EventsCommitted() override;
  void UserMailArrived(const bUserMail& mail, const TMessageContext& message) override;
  void MailFromPlayerDeleted(uint8_t player) override;
  void RequestMainClose() override {}
  void MapRefreshDone() override {}
  void ShowRaceRecord(const RaceRecord&) override {}
  void RefreshObjectTables() override {}

 private:
  TMailState& m_Mail;
  const TPlayersState& m_Players;
};

}  // namespace Game
