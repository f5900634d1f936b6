// The list model behind the grids of the events window and the mail window:
// the stored events (view 0) or received mails (view 1) that the view's
// current filter shows, sorted on the view's three sort keys, with a current
// row and a read flag per row. The game's mail part holds the two,
// EventsTable and UserMailTable (mailstate.h).
//
// Cells of a row (column: view 0 events / view 1 mail):
//   0 TCellNumber   game date text, value = model time (both)
//   1 TCellMailText the text, RecordNo = the record's number in its file (both)
//   2 TCellNumber   - / sender name, value = sender number ("[S]" the server)
//   3 TCellNumber   - / receiver text, value = receiver byte ("[*]" 0 and 255,
//                   "[A]" 254, else the player's name)
//   4 TCellNumber   value = 256 x category + template, no text / -
//
// The column layout is kept in section "TMailTable" of "INTERF.INI".
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/model/mail/mailfilter.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/tablemodels/stattable.h"
#include "client/model/tablemodels/tablelayout.h"

namespace Platform {
class TIniFile;
}

namespace Game {

struct TPlayersState;

enum : uint8_t { mvEvents = 0, mvMail = 1 };

// The columns of the two views.
enum : uint32_t { mcDate = 0, mcText = 1, mcSender = 2, mcReceiver = 3, mcKind = 4, mcColumns = 5 };

class TMailTable {
 public:
  struct TRecord : TStatTable::TRecord {
    TRecord() : TStatTable::TRecord(mcColumns) {}
    // The cells of the view's columns.
    void CreateCells(uint8_t view);
    TCellNumber* Number(uint32_t column) const { return static_cast<TCellNumber*>(Cells[column].get()); }
    TCellMailText* Text() const { return static_cast<TCellMailText*>(Cells[mcText].get()); }
    TRecord* NextRow() const { return static_cast<TRecord*>(Next); }
    uint8_t Read = 0;
  };

  explicit TMailTable(uint8_t view) : m_View(view) {}
  // Its rows go; the filter lists' counts are left alone (they go with the
  // game's mail part that holds both, no longer installed by then).
  ~TMailTable() { FreeRows(); }
  TMailTable(const TMailTable&) = delete;
  TMailTable& operator=(const TMailTable&) = delete;

  static TTableLayout& ClassLayout();

  uint8_t View() const { return m_View; }
  int32_t Count() const { return m_Count; }
  TRecord* Head() const { return m_pHead; }
  // Changes whenever rows come, go or change places (not when they are
  // marked read), so a view can tell its rows are still the ones it shows.
  uint64_t Revision() const { return m_Revision; }

  // A null row is ignored; otherwise the row goes in front.
  void AddRecord(TRecord* row);
  // Deletes the rows and resets the filters' counts; the current row stays.
  void Clear();
  // The rows anew from the store through the current filter, sorted; the
  // current row kept (lowered to the row count), or, when there was none, the
  // first unread row (row 1 when all are read).
  void Reload();
  // The row (0-based) or null.
  TRecord* Row(int32_t row);
  TCellValue* GetCell(uint32_t column, int32_t row);
  // Sorts on the view's keys; the current row stays on its record.
  void Sort();
  bool IsSortKey(uint32_t column) const;
  void MakePrimarySortKey(uint32_t column);
  // Inserts one row at its place in the sort order; a first row becomes the
  // current one, and the current row stays on its record.
  void InsertSorted(TRecord* row);

  // Mail only: delete the mail of the row (0-based), or every mail the list
  // shows; true when the store changed (the list is then reloaded).
  bool DeleteMail(int32_t row);
  bool DeleteAllMail();
  // Marks up to n rows from the 0-based first row read, in the list and in the
  // store; n = row count + 1 (a grid's rows with its header row) marks all.
  // True when some row was marked.
  bool MarkEventsRead(int32_t first, int32_t n);
  bool MarkMailRead(int32_t first, int32_t n);

  // Makes the filter current: the old filter remembers the current row, the
  // new one brings its own back; then the list is reloaded.
  void SetFilter(TEventFilterRecord* filter);
  void SetFilter(TMailFilterRecord* filter);
  // Writes the view's filter file ("RFILTER.DAT" or "UFILTER.DAT") of the game folder.
  bool SaveFilterFile() const;

  // The row of stored event n or received mail n; null when the current
  // filter hides it (the filters' counts are kept on the way). A mail's row
  // is filtered by the mail filters given, for the own player of players,
  // and names its sender and receiver by players' names.
  static TRecord* MakeEventRow(uint32_t n, const bEMsg& event, const std::string& text);
  static TRecord* MakeMailRow(uint32_t n, const bUserMail& mail, TMailFilterU& filters, const TPlayersState& players);

  // 1-based; 0 none.
  int32_t CurrentRow = 0;

 private:
  // Deletes every row and forgets the order and the cursor.
  void FreeRows();
  bool MarkRead(int32_t first, int32_t n, void (*mark)(uint32_t));
  void Fill();
  // The order of the view's sort keys: negative, zero or positive.
  int Compare(const TRecord& a, const TRecord& b) const;
  // The 1-based place of the record, 0 when it is not in the list.
  int32_t PlaceOf(const TRecord* row) const;
  // The view's sort keys as the comparator reads them: column, direction and
  // element of each key (-1 for a key without a header).
  using TSortKeys = std::array<int32_t, 9>;
  TSortKeys CurrentSortKeys() const;

  uint8_t m_View;
  TRecord* m_pHead = nullptr;
  // The rows in list order while the list is known to be in the order of
  // m_SortedBy (after a sort and the insertions since; m_OrderKnown): a new
  // row then finds its place by halving instead of a walk over the list.
  std::vector<TRecord*> m_Order;
  bool m_OrderKnown = false;
  TSortKeys m_SortedBy{};
  int32_t m_Count = 0;
  uint64_t m_Revision = 0;
  int32_t m_CursorRow = -1;
  TRecord* m_pCursor = nullptr;
};

// The mail list's column layout in the interface settings file.
void SaveMailTableSettings(Platform::TIniFile& ini);
void LoadMailTableSettings(Platform::TIniFile& ini);
// What the interface settings keep of the tables: the table windows' layouts,
// then the mail list's.
void SaveTableAndMailSettings(Platform::TIniFile& ini);

// The receiver text of a mail row: "[*]", "[A]" or the player's name among players.
TString MailReceiverText(uint8_t receiver, const TPlayersState& players);
// The sender text: "[S]" for the server, else the player's name among players.
TString MailSenderText(uint8_t sender, const TPlayersState& players);

}  // namespace Game
