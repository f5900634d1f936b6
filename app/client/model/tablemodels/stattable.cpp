#include "client/model/tablemodels/stattable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "client/foundation/base/floatcast.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/object.h"

namespace Game {

namespace {

std::unique_ptr<TCellValue> MakeCell(TCellKind kind) {
  switch (kind) {
    case TCellKind::Number:
      return std::make_unique<TCellNumber>();
    case TCellKind::String:
      return std::make_unique<TCellString>();
    case TCellKind::LObject:
      return std::make_unique<TCellLObject>();
    case TCellKind::NObject:
      return std::make_unique<TCellNObject>();
    case TCellKind::Player:
      return std::make_unique<TCellPlayer>();
    case TCellKind::Starbase:
      return std::make_unique<TCellStarbase>();
    case TCellKind::Product:
      return std::make_unique<TCellProduct>();
    case TCellKind::Mineral:
      return std::make_unique<TCellMineral>();
    case TCellKind::MMineral:
      return std::make_unique<TCellMMineral>();
  }
  return nullptr;
}

// The several values of a mineral or cargo cell; the last element is the
// average of the others when the filler gave only those.
template <size_t N>
void CopyValues(double (&to)[N], const std::vector<double>& from) {
  double sum = 0;
  for (size_t i = 0; i < N; ++i) {
    to[i] = i < from.size() ? from[i] : 0.0;
    if (i + 1 < N) sum += to[i];
  }
  if (from.size() < N) to[N - 1] = sum / (N - 1);
}

// Moves what the filler wrote into the cell of its column's class.
void Fill(TCellValue& cell, TCellKind kind, TTableCell& from) {
  cell.Text = std::move(from.Text);
  switch (kind) {
    case TCellKind::Number:
      static_cast<TCellNumber&>(cell).Value = from.Sort;
      break;
    case TCellKind::String:
      break;
    case TCellKind::LObject:
      static_cast<TCellLObject&>(cell).Object = from.Object;
      break;
    case TCellKind::NObject: {
      auto& n = static_cast<TCellNObject&>(cell);
      n.OwnedPoint = std::move(from.Point);
      n.Object = n.OwnedPoint ? n.OwnedPoint.get() : from.Object;
      break;
    }
    case TCellKind::Player:
      static_cast<TCellPlayer&>(cell).Player =
          PlayerState().Players != nullptr && from.Player != 0 ? PlayerState().Players->Player(from.Player) : nullptr;
      break;
    case TCellKind::Starbase:
      // The row's figure is a double: one that no flags word holds (below 0,
      // past 32 bits, not a number) is no flags.
      static_cast<TCellStarbase&>(cell).Flags =
          from.Sort >= 0 && from.Sort < 4294967296.0 ? static_cast<uint32_t>(from.Sort) : 0;
      break;
    case TCellKind::Product:
      static_cast<TCellProduct&>(cell).State = TruncInt32(from.Sort);
      break;
    case TCellKind::Mineral:
      CopyValues(static_cast<TCellMineral&>(cell).Values, from.Values);
      break;
    case TCellKind::MMineral:
      CopyValues(static_cast<TCellMMineral&>(cell).Values, from.Values);
      break;
  }
}

const TObject* NamedObject(const TCellValue* cell) {
  if (const auto* l = dynamic_cast<const TCellLObject*>(cell)) return l->Object;
  if (const auto* n = dynamic_cast<const TCellNObject*>(cell)) return n->Object;
  return nullptr;
}

}  // namespace

void TStatTable::TRecord::CreateCells(const TTableLayout& layout, const TCellKind* kinds, uint8_t view) {
  for (uint32_t c = 0; c < Cells.size(); ++c)
    if (layout.HasColumn(view, c)) Cells[c] = MakeCell(kinds[c]);
}

TStatTable::TStatTable(uint8_t view, TTableLayout& layout, const TCellKind* kinds, TRowComparator compare)
    : m_View(view), m_Layout(layout), m_pKinds(kinds), m_Compare(compare) {}

TStatTable::~TStatTable() {
  // Through the array, in the order the rows were made (which is mostly that
  // of their memory), the rows a few places on already on their way: the list
  // of a sorted table jumps all over the heap.
  const size_t n = m_Rows.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n) __builtin_prefetch(m_Rows[i + 8]);
    if (i + 4 < n) __builtin_prefetch(m_Rows[i + 4]->Cells.data());
    if (i + 2 < n)
      for (const std::unique_ptr<TCellValue>& cell : m_Rows[i + 2]->Cells) __builtin_prefetch(cell.get());
    delete m_Rows[i];
  }
}

void TStatTable::AddRow(TTableRow&& row) {
  auto* record = new TRecord(m_Layout.Columns());
  record->CreateCells(m_Layout, m_pKinds, m_View);
  for (uint32_t c = 0; c < record->Cells.size() && c < row.Cells.size(); ++c)
    if (record->Cells[c]) Fill(*record->Cells[c], m_pKinds[c], row.Cells[c]);
  AddRecord(record);
}

void TStatTable::AddRecord(TRecord* row) {
  if (row == nullptr) return;
  row->Next = m_pHead;
  m_pHead = row;
  ++m_Count;
  m_Rows.push_back(row);
}

TCellValue* TStatTable::GetCell(uint32_t column, int32_t row) {
  TRecord* r = Row(row);
  return r != nullptr && column < r->Cells.size() ? r->Cells[column].get() : nullptr;
}

namespace {

// The sort keys of one row, taken out of its cells before sorting: the order
// is that of the cells' IsGreater and IsEqual (and so of the row
// comparators), but a comparison reads a few bytes next to each other
// instead of following a row's cells through the heap on every step.
struct TSortKey {
  double Number = 0;
  uint64_t Prefix = 0;         // a text's first eight bytes, big-endian
  uint64_t Next = 0;           // and the eight after them
  uint64_t Last = 0;           // and the eight after those
  const char* Text = nullptr;  // the whole text when it is longer than the three
  int32_t State = 0;
  bool Null = false;
};

// What std::sort moves: the first key reduced to 64 bits whose unsigned
// order never contradicts the key's order, and the row's index. Only rows
// whose reduced keys are equal compare their whole keys.
struct TSortEntry {
  uint64_t Major;
  // When the majors are equal: the first key's next eight text bytes, or the
  // second key reduced the same way (a number major is equal only for equal
  // numbers); 0 where neither applies.
  uint64_t Minor;
  // When both are equal and so is the whole first key (a text shorter than
  // sixteen bytes): the second key reduced; 0 where that does not hold.
  uint64_t Tie;
  // When all three are equal and decide the keys before it whole: the next
  // key's next word (the second key's continuation or the third key
  // reduced); 0 where that does not hold.
  uint64_t Third;
  uint32_t Index;
};

enum class TKeyKind : uint8_t { Number, Text, Product };

struct TKeyOrder {
  uint32_t Column = 0;
  TKeyKind Kind = TKeyKind::Number;
  TCellKind Cell = TCellKind::Number;
  uint8_t Element = 0;
  bool Ascending = true;
};

constexpr int kKeyTextBytes = 24;

void TakeText(TSortKey& key, const TString& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
  uint64_t words[3] = {};
  int n = 0;
  for (; n < kKeyTextBytes && bytes[n] != 0; ++n) words[n / 8] |= static_cast<uint64_t>(bytes[n]) << (56 - 8 * (n % 8));
  key.Prefix = words[0];
  key.Next = words[1];
  key.Last = words[2];
  key.Text = n == kKeyTextBytes && bytes[n] != 0 ? text.c_str() : nullptr;
}

TSortKey TakeKey(const TKeyOrder& order, const TCellValue* cell) {
  TSortKey key;
  if (cell == nullptr) {
    key.Null = true;
    return key;
  }
  switch (order.Cell) {
    case TCellKind::Number:
      key.Number = static_cast<const TCellNumber*>(cell)->Value;
      break;
    case TCellKind::Mineral: {
      const auto& v = static_cast<const TCellMineral*>(cell)->Values;
      key.Number = v[order.Element < 4 ? order.Element : 3];
      break;
    }
    case TCellKind::MMineral: {
      const auto& v = static_cast<const TCellMMineral*>(cell)->Values;
      key.Number = v[order.Element < 5 ? order.Element : 4];
      break;
    }
    case TCellKind::Product:
      key.State = static_cast<const TCellProduct*>(cell)->State;
      TakeText(key, cell->Text);
      break;
    default:
      TakeText(key, cell->Text);
      break;
  }
  return key;
}

int CompareTexts(const TSortKey& a, const TSortKey& b) {
  if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix ? -1 : 1;
  if (a.Next != b.Next) return a.Next < b.Next ? -1 : 1;
  if (a.Last != b.Last) return a.Last < b.Last ? -1 : 1;
  // Equal first bytes: a text that ended within them is equal to the other
  // (which ended at the same place) or its beginning.
  if (a.Text == nullptr || b.Text == nullptr) return a.Text == b.Text ? 0 : (a.Text == nullptr ? -1 : 1);
  return std::strcmp(a.Text + kKeyTextBytes, b.Text + kKeyTextBytes);
}

int CompareKeys(const TKeyOrder& order, const TSortKey& a, const TSortKey& b) {
  if (a.Null || b.Null) return a.Null == b.Null ? 0 : (a.Null ? -1 : 1);
  switch (order.Kind) {
    case TKeyKind::Number:
      return CompareCellNumbers(a.Number, b.Number);
    case TKeyKind::Text:
      return CompareTexts(a, b);
    case TKeyKind::Product: {
      const bool autoA = a.State == -1, autoB = b.State == -1;
      if (autoA != autoB) return autoA ? 1 : -1;
      const int c = CompareTexts(a, b);
      if (c != 0) return c;
      return a.State > b.State ? 1 : (a.State < b.State ? -1 : 0);
    }
  }
  return 0;
}

// 64 bits in the key's order: equal keys give equal values, a greater key
// never a smaller value. A NaN and a missing cell are the lowest.
uint64_t Reduced(const TKeyOrder& order, const TSortKey& key) {
  if (key.Null) return 0;
  switch (order.Kind) {
    case TKeyKind::Number: {
      if (std::isnan(key.Number)) return 1;
      const double d = key.Number == 0 ? 0.0 : key.Number;  // -0 as 0
      uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      bits = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
      return bits < 2 ? 2 : bits;
    }
    case TKeyKind::Text:
      return key.Prefix;
    case TKeyKind::Product:
      return (key.State == -1 ? uint64_t{1} << 63 : 0) | (key.Prefix >> 1);
  }
  return 0;
}

// The 64 bits that follow a key's reduced value in its order: a text's next
// eight bytes (a product's shifted as its reduced value is), nothing for a
// number, whose reduced value is all of it.
uint64_t Continuation(const TKeyOrder& order, const TSortKey& key) {
  if (key.Null) return 0;
  switch (order.Kind) {
    case TKeyKind::Number:
      return 0;
    case TKeyKind::Text:
      return key.Next;
    case TKeyKind::Product:
      return key.Prefix << 63 | key.Next >> 1;
  }
  return 0;
}

TKeyKind KindOf(TCellKind cell) {
  switch (cell) {
    case TCellKind::Number:
    case TCellKind::Mineral:
    case TCellKind::MMineral:
      return TKeyKind::Number;
    case TCellKind::Product:
      return TKeyKind::Product;
    default:
      return TKeyKind::Text;
  }
}

}  // namespace

void TStatTable::Sort() {
  if (m_Count < 2) return;
  m_SortState.SortView = m_View;
  const TSortFields& fields = m_Layout.SortFields(m_View);
  TKeyOrder orders[3];
  int keys = 0;
  for (int32_t c : fields) {
    const THeaderField* h = m_Layout.Header(m_View, static_cast<uint32_t>(c));
    if (h == nullptr) continue;
    TKeyOrder& o = orders[keys++];
    o.Column = static_cast<uint32_t>(c);
    o.Cell = m_pKinds[c];
    o.Kind = KindOf(o.Cell);
    o.Element = static_cast<uint8_t>(h->SortnValue & 0xFF);
    o.Ascending = h->SortAsc != 0;
  }
  // The index bytes as the row comparator leaves them for the first key.
  m_SortState.MineralSortIndex = keys > 0 && orders[0].Cell == TCellKind::Mineral ? orders[0].Element : 0;
  m_SortState.CargoSortIndex = keys > 0 && orders[0].Cell == TCellKind::MMineral ? orders[0].Element : 0;

  // Kept from one sort to the next (one table sorts at a time): a large
  // table's keys then need no fresh pages.
  static thread_local std::vector<TRecord*> rows;
  static thread_local std::vector<TSortKey> full;
  static thread_local std::vector<TSortEntry> entries;
  rows.clear();
  full.clear();
  entries.clear();
  full.reserve(static_cast<size_t>(m_Count) * 3);
  entries.reserve(m_Count);
  bool anyNull = false, secondNull = false;
  rows.assign(m_Rows.rbegin(), m_Rows.rend());
  // The rows' cells lie anywhere in the heap: the key of row i is taken while
  // the cells and texts of the rows a few places on are already on their way.
  auto cell = [&](size_t i, int k) { return rows[i]->Cells[orders[k].Column].get(); };
  const size_t n = rows.size();
  for (uint32_t index = 0; index < n; ++index) {
    if (index + 12 < n) __builtin_prefetch(rows[index + 12]);
    if (index + 8 < n)
      for (int k = 0; k < keys; ++k) __builtin_prefetch(rows[index + 8]->Cells.data() + orders[k].Column);
    if (index + 4 < n)
      for (int k = 0; k < keys; ++k) __builtin_prefetch(cell(index + 4, k));
    if (index + 2 < n)
      for (int k = 0; k < keys; ++k)
        if (const TCellValue* c = orders[k].Kind != TKeyKind::Number ? cell(index + 2, k) : nullptr)
          __builtin_prefetch(c->Text.c_str());
    TRecord* r = rows[index];
    for (int k = 0; k < 3; ++k)
      full.push_back(k < keys ? TakeKey(orders[k], r->Cells[orders[k].Column].get()) : TSortKey());
    const TSortKey* key = &full[index * 3];
    const uint64_t major = keys > 0 ? Reduced(orders[0], key[0]) : 0;
    auto second = [&] { return orders[1].Ascending ? Reduced(orders[1], key[1]) : ~Reduced(orders[1], key[1]); };
    // The first key's continuation goes its own direction, the second key its.
    uint64_t minor = 0, tie = 0, third = 0;
    auto thirdKey = [&] { return orders[2].Ascending ? Reduced(orders[2], key[2]) : ~Reduced(orders[2], key[2]); };
    auto secondWhole = [&] {
      return orders[1].Kind == TKeyKind::Number || (orders[1].Kind == TKeyKind::Text && (key[1].Next & 0xFF) == 0);
    };
    if (keys > 0 && orders[0].Kind == TKeyKind::Text) {
      minor = orders[0].Ascending ? key[0].Next : ~key[0].Next;
      if ((key[0].Next & 0xFF) != 0) {
        tie = orders[0].Ascending ? key[0].Last : ~key[0].Last;
      } else if (keys > 1) {
        tie = second();
        if (orders[1].Kind != TKeyKind::Number)
          third = orders[1].Ascending ? Continuation(orders[1], key[1]) : ~Continuation(orders[1], key[1]);
        else if (keys > 2) third = thirdKey();
      }
    } else if (keys > 0 && orders[0].Kind == TKeyKind::Product) {
      minor = key[0].Prefix << 63 | key[0].Next >> 1;
      tie = key[0].Next << 63 | key[0].Last >> 1;
      if (!orders[0].Ascending) {
        minor = ~minor;
        tie = ~tie;
      }
    } else if (keys > 1) {
      minor = second();
      // A number's reduced value is the whole number: past equal ones, the
      // second key's continuation decides.
      tie = Continuation(orders[1], key[1]);
      if (!orders[1].Ascending) tie = ~tie;
      if (keys > 2 && secondWhole()) third = thirdKey();
    }
    anyNull = anyNull || (keys > 0 && key[0].Null);
    secondNull = secondNull || (keys > 1 && key[1].Null);
    entries.push_back({orders[0].Ascending ? major : ~major, minor, tie, third, index});
  }
  // A missing cell reduces like an empty text: no shortcut past the whole
  // key then.
  if (anyNull || secondNull)
    for (TSortEntry& e : entries) {
      if (anyNull) e.Tie = 0;
      e.Third = 0;
    }
  std::sort(entries.begin(), entries.end(), [&orders, keys](const TSortEntry& a, const TSortEntry& b) {
    if (a.Major != b.Major) return a.Major < b.Major;
    if (a.Minor != b.Minor) return a.Minor < b.Minor;
    if (a.Tie != b.Tie) return a.Tie < b.Tie;
    if (a.Third != b.Third) return a.Third < b.Third;
    const TSortKey* x = &full[a.Index * 3];
    const TSortKey* y = &full[b.Index * 3];
    for (int k = 0; k < keys; ++k) {
      const int c = CompareKeys(orders[k], x[k], y[k]);
      if (c != 0) return orders[k].Ascending ? c < 0 : c > 0;
    }
    return false;
  });
  for (size_t i = 0; i + 1 < entries.size(); ++i) rows[entries[i].Index]->Next = rows[entries[i + 1].Index];
  rows[entries.back().Index]->Next = nullptr;
  m_pHead = rows[entries.front().Index];
  m_Rows.resize(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) m_Rows[entries.size() - 1 - i] = rows[entries[i].Index];
}

bool TStatTable::IsSortKey(uint32_t column) const {
  if (m_View >= m_Layout.Views()) return false;
  const TSortFields& keys = m_Layout.SortFields(m_View);
  return std::find(keys.begin(), keys.end(), static_cast<int32_t>(column)) != keys.end();
}

void TStatTable::MakePrimarySortKey(uint32_t column) {
  if (m_View >= m_Layout.Views() || !m_Layout.HasColumn(m_View, column)) return;
  TSortFields& k = m_Layout.SortFields(m_View);
  const int32_t c = static_cast<int32_t>(column);
  if (k[0] == c) return;
  if (k[1] == c) k = {c, k[0], k[2]};
  else k = {c, k[0], k[1]};
}

bool TStatTable::RemoveRowsNaming(const TObjectSet& objects, std::initializer_list<uint32_t> columns) {
  if (objects.empty()) return false;
  bool removed = false;
  TRecord** link = &m_pHead;
  while (*link != nullptr) {
    TRecord* row = *link;
    bool names = false;
    for (uint32_t c : columns)
      if (c < row->Cells.size() && row->Cells[c] && objects.count(NamedObject(row->Cells[c].get())) != 0) names = true;
    if (!names) {
      link = &row->Next;
      continue;
    }
    *link = row->Next;
    delete row;
    --m_Count;
    removed = true;
  }
  if (removed) {
    m_Rows.clear();
    for (TRecord* r = m_pHead; r != nullptr; r = r->Next) m_Rows.push_back(r);
    std::reverse(m_Rows.begin(), m_Rows.end());
  }
  return removed;
}

int CompareTableRows(const TTableLayout& layout, TSortElement element, uint8_t view, const TStatTable::TRecord& a,
                     const TStatTable::TRecord& b) {
  const uint8_t v = view;
  TSortState sort;
  sort.SortView = v;
  const TSortFields& keys = layout.SortFields(v);
  for (int32_t c : keys) {
    const THeaderField* h = layout.Header(v, static_cast<uint32_t>(c));
    if (h == nullptr) continue;
    const auto index = static_cast<uint8_t>(h->SortnValue & 0xFF);
    sort.MineralSortIndex = element == TSortElement::Mineral ? index : 0;
    sort.CargoSortIndex = element == TSortElement::Cargo ? index : 0;
    const TCellValue* x = a.Cells[c].get();
    const TCellValue* y = b.Cells[c].get();
    // The keys name columns the view has; a row built elsewhere without the
    // cell sorts before one with it.
    if (x == nullptr || y == nullptr) {
      if (x == y) continue;
      return (x == nullptr) == (h->SortAsc != 0) ? -1 : 1;
    }
    if (x->IsEqual(*y, sort)) continue;
    const bool greater = x->IsGreater(*y, sort);
    if (h->SortAsc != 0) return greater ? 1 : -1;
    return greater ? -1 : 1;
  }
  return 0;
}

}  // namespace Game
