/*
 * Builds and keeps the rows behind the event list and the mail list. Reload empties the list,
 * reads the store's records through the view's current filter into a singly linked chain, and
 * sorts it; single arrivals enter through InsertSorted. Rows carry their record's number in the
 * store's file, which marking and deleting pass back to the store. Both lists share one column
 * layout, with separate sort keys per view. The cursor and the sorted pointer array are shortcuts
 * over the chain, so a change to the chain must update or drop them.
 */
#include "client/model/mail/mailtable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "client/foundation/config/settings.h"
#include "client/foundation/text/gametime.h"
#include "client/model/mail/mailstate.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/playersstate.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/tablemodels/tablesettings.h"

namespace Game {

namespace {

// The headers come in two runs of five, one per view. The entries starting with -1 are the columns
// for which CreateCells makes no cell in that view.
TTableLayoutDefaults MailDefaults() {
  TTableLayoutDefaults d;
  d.Section = "TMailTable";
  d.Columns = mcColumns;
  d.GridColumns = {3, 4};
  d.SortFields = {TSortFields{0, 4, 1}, TSortFields{0, 1, 2}};
  d.Headers = {// events
               {2, 79, 1, 1, 0},
               {1, 213, 1, 1, 0},
               {-1, -1, 0, 1, 0},
               {-1, -1, 0, 1, 0},
               {0, 35, 1, 1, 0},
               // mail
               {3, 79, 1, 1, 0},
               {2, 171, 1, 1, 0},
               {0, 38, 1, 1, 0},
               {1, 38, 1, 1, 0},
               {-1, -1, 0, 1, 0}};
  d.HasVisibleOnly = true;
  d.MaxSortnValue = 0;
  return d;
}

TString PlayerName(uint8_t number, const TPlayersState& players) {
  if (players.Players != nullptr) return players.Players->PlayerDisplayName(number, false);
  // The longest text, "#255", takes five bytes with its terminator.
  char text[8];
  std::snprintf(text, sizeof text, "#%u", static_cast<unsigned>(number));
  return TString(text);
}

}  // namespace

TString MailSenderText(uint8_t sender, const TPlayersState& players) {
  return sender == 0 ? TString("[S]") : PlayerName(sender, players);
}

TString MailReceiverText(uint8_t receiver, const TPlayersState& players) {
  if (receiver == 0 || receiver == MailBroadcast) return TString("[*]");
  if (receiver == MailToAll) return TString("[A]");
  return PlayerName(receiver, players);
}

TTableLayout& TMailTable::ClassLayout() {
  // Built on the first call and then shared by both lists, so a layout change made through one is
  // seen by the other.
  static TTableLayout layout(MailDefaults());
  return layout;
}

void SaveMailTableSettings(Platform::TIniFile& ini) { TMailTable::ClassLayout().SaveSettings(ini); }
void LoadMailTableSettings(Platform::TIniFile& ini) { TMailTable::ClassLayout().LoadSettings(ini); }
void SaveTableAndMailSettings(Platform::TIniFile& ini) {
  SaveTableSettings(ini);
  SaveMailTableSettings(ini);
}

// Columns the view does not use stay null. Callers must fill only the cells of the view they
// passed, since Number() on another column returns null.
void TMailTable::TRecord::CreateCells(uint8_t view) {
  Cells[mcDate] = std::make_unique<TCellNumber>();
  Cells[mcText] = std::make_unique<TCellMailText>();
  if (view == mvMail) {
    Cells[mcSender] = std::make_unique<TCellNumber>();
    Cells[mcReceiver] = std::make_unique<TCellNumber>();
  } else {
    Cells[mcKind] = std::make_unique<TCellNumber>();
  }
}

// The list takes ownership of the row and deletes it in FreeRows. Putting it in front ignores the
// sort keys, so the known order is dropped until the next Sort.
void TMailTable::AddRecord(TRecord* row) {
  if (row == nullptr) return;
  row->Next = m_pHead;
  m_pHead = row;
  ++m_Count;
  ++m_Revision;
  m_CursorRow = -1;
  m_pCursor = nullptr;
  m_OrderKnown = false;
  m_Order.clear();
}

void TMailTable::Clear() {
  FreeRows();
  // Filling the list runs each record through the filters again, which count as they go; without
  // the reset, a reload would add to the old counts.
  if (m_View == mvEvents) Mail().EventFilters.ResetCounts();
  else Mail().MailFilters.ResetCounts();
}

void TMailTable::FreeRows() {
  while (m_pHead != nullptr) {
    TRecord* next = m_pHead->NextRow();
    delete m_pHead;
    m_pHead = next;
  }
  m_Count = 0;
  ++m_Revision;
  m_pCursor = nullptr;
  m_CursorRow = -1;
  m_OrderKnown = false;
  m_Order.clear();
}

TMailTable::TRecord* TMailTable::MakeEventRow(uint32_t n, const bEMsg& event, const std::string& text) {
  // A true answer means the filter hides the event, so no row is allocated. AddRecord and
  // InsertSorted both accept the null.
  if (Mail().EventFilters.Apply(event)) return nullptr;
  auto* row = new TRecord();
  row->CreateCells(mvEvents);
  row->Number(mcDate)->Text = FormatGameDate(event.Time);
  row->Number(mcDate)->Value = event.Time;
  row->Text()->Text = text.c_str();
  row->Text()->RecordNo = n;
  // Template is the low byte and Extra the high one: Template 5 with Extra 1 gives 261. A type
  // outside the category table falls into category 0 rather than reading past its end.
  const uint16_t type = static_cast<uint16_t>(event.Template | event.Extra << 8);
  const int32_t category = type < kMailTemplateCount ? EventCategory[type] : 0;
  // Category 3 with type 7 gives 775, so for types below 256 sorting on this number groups by
  // category first and by type within it.
  row->Number(mcKind)->Value = 256.0 * category + type;
  row->Read = event.Read;
  return row;
}

TMailTable::TRecord* TMailTable::MakeMailRow(uint32_t n, const bUserMail& mail, TMailFilterU& filters,
                                             const TPlayersState& players) {
  if (filters.Apply(mail, players.SelfNumber)) return nullptr;
  auto* row = new TRecord();
  row->CreateCells(mvMail);
  row->Number(mcDate)->Text = FormatGameDate(mail.Time);
  row->Number(mcDate)->Value = mail.Time;
  // The text may fill its array without a terminator, so the length is bounded by the array before
  // a terminated copy is made.
  row->Text()->Text = TString(std::string(mail.Text, strnlen(mail.Text, sizeof mail.Text)).c_str());
  row->Text()->RecordNo = n;
  row->Number(mcSender)->Value = mail.Sender;
  row->Number(mcSender)->Text = MailSenderText(mail.Sender, players);
  row->Number(mcReceiver)->Value = mail.Receiver;
  row->Number(mcReceiver)->Text = MailReceiverText(mail.Receiver, players);
  row->Read = mail.Read;
  return row;
}

// Only adds rows, so the caller must clear the list first. Without a store the list stays as it
// is.
void TMailTable::Fill() {
  if (Mail().MailStore == nullptr) return;
  if (m_View == mvEvents) {
    Mail().MailStore->ReadEvents([this](uint32_t n, TStoredEvent& event) {
      AddRecord(MakeEventRow(n, event.Header, event.Text));
      // True asks the store to go on with the next event, including after a hidden one.
      return true;
    });
    return;
  }
  for (uint32_t n = 1; n <= Mail().MailStore->UserMailCount(); ++n) {
    bUserMail mail;
    // The first unreadable record ends the filling; the rows already added stay.
    if (!Mail().MailStore->ReadUserMail(n, mail)) break;
    AddRecord(MakeMailRow(n, mail, Mail().MailFilters, PlayerState()));
  }
}

void TMailTable::Reload() {
  Clear();
  Fill();
  const int32_t current = CurrentRow;
  // Sort would follow the record at the current place, but these rows are new and still unsorted.
  // With 0 it follows none, and the old row number is put back afterwards.
  CurrentRow = 0;
  Sort();
  CurrentRow = current;
  if (CurrentRow != 0 || m_Count == 0) {
    // Row 9 becomes 4 in a list of four, and 0 in an empty one.
    CurrentRow = std::min(CurrentRow, m_Count);
    return;
  }
  CurrentRow = 1;
  int32_t place = 1;
  for (TRecord* r = m_pHead; r != nullptr; r = r->NextRow(), ++place)
    if (r->Read == 0) {
      CurrentRow = place;
      break;
    }
}

TMailTable::TRecord* TMailTable::Row(int32_t row) {
  if (row < 0 || row >= m_Count) return nullptr;
  // The chain runs forward only. After Row(10), Row(12) takes two steps from the cursor, while
  // Row(9) starts again at the head.
  if (m_pCursor == nullptr || row < m_CursorRow) {
    m_pCursor = m_pHead;
    m_CursorRow = 0;
  }
  while (m_pCursor != nullptr && m_CursorRow < row) {
    m_pCursor = m_pCursor->NextRow();
    ++m_CursorRow;
  }
  return m_pCursor;
}

TCellValue* TMailTable::GetCell(uint32_t column, int32_t row) {
  TRecord* r = Row(row);
  return r != nullptr && column < mcColumns ? r->Cells[column].get() : nullptr;
}

int TMailTable::Compare(const TRecord& a, const TRecord& b) const {
  return CompareTableRows(ClassLayout(), TSortElement::None, m_View, a, b);
}

int32_t TMailTable::PlaceOf(const TRecord* row) const {
  int32_t place = 1;
  for (const TRecord* r = m_pHead; r != nullptr; r = r->NextRow(), ++place)
    if (r == row) return place;
  return 0;
}

void TMailTable::Sort() {
  // The record is remembered by pointer before the chain is relinked, since its row number may
  // change.
  const TRecord* current = CurrentRow > 0 ? Row(CurrentRow - 1) : nullptr;
  std::vector<TRecord*> rows;
  rows.reserve(m_Count);
  for (TRecord* r = m_pHead; r != nullptr; r = r->NextRow()) rows.push_back(r);
  // Rows equal on all keys keep their present order, so sorting again does not shuffle them.
  std::stable_sort(rows.begin(), rows.end(),
                   [this](const TRecord* a, const TRecord* b) { return Compare(*a, *b) < 0; });
  m_pHead = nullptr;
  // Each row is pushed in front of the chain, so going from last to first leaves the chain in
  // sorted order.
  for (size_t i = rows.size(); i-- > 0;) {
    rows[i]->Next = m_pHead;
    m_pHead = rows[i];
  }
  ++m_Revision;
  m_CursorRow = -1;
  m_pCursor = nullptr;
  m_Order = std::move(rows);
  m_OrderKnown = true;
  // Remembered so that InsertSorted can tell when the layout's keys have changed since this sort
  // and the order no longer holds.
  m_SortedBy = CurrentSortKeys();
  if (current != nullptr) CurrentRow = PlaceOf(current);
}

TMailTable::TSortKeys TMailTable::CurrentSortKeys() const {
  const TTableLayout& layout = ClassLayout();
  TSortKeys keys{};
  size_t i = 0;
  for (int32_t c : layout.SortFields(m_View)) {
    const THeaderField* h = layout.Header(m_View, static_cast<uint32_t>(c));
    keys[i++] = c;
    keys[i++] = h != nullptr ? h->SortAsc : -1;
    keys[i++] = h != nullptr ? h->SortnValue : -1;
  }
  return keys;
}

bool TMailTable::IsSortKey(uint32_t column) const {
  const TSortFields& keys = ClassLayout().SortFields(m_View);
  return std::find(keys.begin(), keys.end(), static_cast<int32_t>(column)) != keys.end();
}

// Changes the layout only; the rows move at the next Sort. From {0, 4, 1}, column 4 gives {4, 0,
// 1} and column 1 gives {1, 0, 4}. A column not yet among the keys pushes the third one out.
void TMailTable::MakePrimarySortKey(uint32_t column) {
  TTableLayout& layout = ClassLayout();
  if (!layout.HasColumn(m_View, column)) return;
  TSortFields& k = layout.SortFields(m_View);
  const int32_t c = static_cast<int32_t>(column);
  if (k[0] == c) return;
  if (k[1] == c) k = {c, k[0], k[2]};
  else k = {c, k[0], k[1]};
}

// Takes ownership of the row. A row the filter hid arrives as null and changes nothing.
void TMailTable::InsertSorted(TRecord* row) {
  if (row == nullptr) return;
  // Whether a row is chosen; its record is not looked up, as that would be a
  // walk down to it for every arriving event.
  const bool chosen = CurrentRow > 0 && CurrentRow <= m_Count;
  int32_t index = 0;  // where the row goes, 0-based
  TRecord* before = nullptr;
  TRecord* after = m_pHead;
  // The row goes before the first row that sorts after it. In a list known
  // to be sorted that row is found by halving (a login brings thousands of
  // events); otherwise by the walk from the head.
  const bool known = m_OrderKnown && m_Order.size() == static_cast<size_t>(m_Count) && m_SortedBy == CurrentSortKeys();
  auto place = m_Order.end();
  if (known) {
    // Finds the first row that sorts strictly after the new one, so it lands behind its equals, as
    // in the walk below: a 5 put into 3, 5, 5, 8 gets index 3.
    place = std::upper_bound(m_Order.begin(), m_Order.end(), row,
                             [this](const TRecord* r, const TRecord* x) { return Compare(*x, *r) > 0; });
    before = place != m_Order.begin() ? *(place - 1) : nullptr;
    after = place != m_Order.end() ? *place : nullptr;
    index = static_cast<int32_t>(place - m_Order.begin());
  } else {
    while (after != nullptr && Compare(*after, *row) <= 0) {
      before = after;
      after = after->NextRow();
      ++index;
    }
  }
  row->Next = after;
  if (before != nullptr) before->Next = row;
  else m_pHead = row;
  if (known) {
    m_Order.insert(place, row);
  } else if (m_Count == 0) {
    m_Order.assign(1, row);  // a list of one is sorted
    m_OrderKnown = true;
    m_SortedBy = CurrentSortKeys();
  } else {
    // Inserting into a list not known to be sorted cannot make it sorted; the next Sort restores
    // the quick search.
    m_OrderKnown = false;
    m_Order.clear();
  }
  ++m_Count;
  ++m_Revision;
  m_CursorRow = -1;
  m_pCursor = nullptr;
  // The row the player has chosen stays chosen when the new one lands
  // before it.
  if (chosen && index < CurrentRow) ++CurrentRow;
  if (CurrentRow == 0) CurrentRow = 1;
}

bool TMailTable::DeleteMail(int32_t row) {
  if (m_View != mvMail || Mail().MailStore == nullptr) return false;
  TRecord* r = Row(row);
  if (r == nullptr || !Mail().MailStore->DeleteUserMail(r->Text()->RecordNo)) return false;
  // Deleting renumbers the records behind it: without record 3, the old record 4 becomes 3. The
  // rows must be read anew before their numbers are used again.
  Reload();
  return true;
}

bool TMailTable::DeleteAllMail() {
  if (m_View != mvMail || Mail().MailStore == nullptr) return false;
  std::vector<uint32_t> numbers;
  // Only the rows the filter lets through are gathered, so hidden mail survives. The numbers are
  // copied out because Reload deletes the rows.
  for (TRecord* r = m_pHead; r != nullptr; r = r->NextRow()) numbers.push_back(r->Text()->RecordNo);
  // All in one replacement of the file: one by one, each would write the
  // whole file again.
  const bool deleted = !numbers.empty() && Mail().MailStore->DeleteUserMails(numbers);
  Reload();
  return deleted;
}

bool TMailTable::MarkRead(int32_t first, int32_t n, void (*mark)(uint32_t)) {
  if (n <= 0 || Mail().MailStore == nullptr) return false;
  bool marked = false;
  TRecord* r = Row(std::max(first, 0));
  for (int32_t k = 0; k < n && r != nullptr; ++k, r = r->NextRow()) {
    // A row already read uses up one of the n but is not written to the store again.
    if (r->Read != 0) continue;
    r->Read = 1;
    mark(r->Text()->RecordNo);
    marked = true;
  }
  m_CursorRow = -1;
  m_pCursor = nullptr;
  return marked;
}

bool TMailTable::MarkEventsRead(int32_t first, int32_t n) {
  if (m_View != mvEvents) return false;
  const bool marked = MarkRead(first, n, [](uint32_t record) { Mail().MailStore->MarkEventRead(record); });
  // With 20 rows, n = 21 means the whole grid. The test looks at n alone, so this step runs even
  // when no row was newly marked.
  if (n - 1 == m_Count && n > 0) {
    if (Mail().EventFilters.IsAllCurrent()) Mail().EventFilters.ClearUnreadMarks();
    else Reload();
  }
  return marked;
}

bool TMailTable::MarkMailRead(int32_t first, int32_t n) {
  if (m_View != mvMail) return false;
  const bool marked = MarkRead(first, n, [](uint32_t record) { Mail().MailStore->MarkUserMailRead(record); });
  if (n - 1 == m_Count && n > 0 && Mail().MailFilters.IsAllCurrent()) Mail().MailFilters.ClearUnreadMarks();
  return marked;
}

void TMailTable::SetFilter(TEventFilterRecord* filter) {
  if (m_View != mvEvents) return;
  // A negative row would turn into a huge unsigned number. SetCurrent takes the row by reference,
  // so the variable carries the old filter's row in and the new filter's row out.
  uint32_t row = static_cast<uint32_t>(std::max(CurrentRow, 0));
  Mail().EventFilters.SetCurrent(filter, row);
  CurrentRow = static_cast<int32_t>(row);
  Reload();
}

void TMailTable::SetFilter(TMailFilterRecord* filter) {
  if (m_View != mvMail) return;
  uint32_t row = static_cast<uint32_t>(std::max(CurrentRow, 0));
  Mail().MailFilters.SetCurrent(filter, row);
  CurrentRow = static_cast<int32_t>(row);
  Reload();
}

bool TMailTable::SaveFilterFile() const {
  // With an empty folder the path would begin at the root, so nothing is written.
  if (GamePath.Length() == 0) return false;
  const std::string folder = GamePath.c_str();
  if (m_View == mvEvents) return Mail().EventFilters.Save((folder + "/RFILTER.DAT").c_str());
  return Mail().MailFilters.Save((folder + "/UFILTER.DAT").c_str());
}

}  // namespace Game
