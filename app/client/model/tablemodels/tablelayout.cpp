/*
 * Keeps the column layout of one kind of table in memory and moves it to and from its section of
 * the settings file. The defaults stay untouched in m_Defaults, while the working copies beside
 * them are what the windows change and the file overwrites. Header records lie view by view in one
 * flat array, and Header turns a view and a column into a place there. Loading starts from the
 * values the layout holds at that moment, checks what it reads, and leaves in Placing what the
 * window should do with its bounds.
 */
#include "client/model/tablemodels/tablelayout.h"

#include <cstdio>
#include <utility>

#include "platform/ini/inifile.h"

namespace Game {

namespace {

// Stands for a key the file lacks. It lies outside the range of places, columns and elements, so a
// missing key can't pass for a stored value.
constexpr int32_t Absent = -666;

// Builds a key with two numbers: view 1 and column 12 with "T%02dHF%02dWidth" give "T01HF12Width".
// A longer format must still fit the 40 bytes, or snprintf cuts the key short and different keys
// could become one.
std::string Key(const char* format, uint32_t a, uint32_t b) {
  char key[40];
  std::snprintf(key, sizeof key, format, static_cast<int>(a), static_cast<int>(b));
  return key;
}

std::string Key(const char* format, uint32_t a) {
  char key[40];
  std::snprintf(key, sizeof key, format, static_cast<int>(a));
  return key;
}

}  // namespace

// Reset reads the defaults from m_Defaults, so they must be moved there before it runs.
TTableLayout::TTableLayout(TTableLayoutDefaults defaults) : m_Defaults(std::move(defaults)) { Reset(); }

void TTableLayout::Reset() {
  m_GridColumns = m_Defaults.GridColumns;
  m_SortFields = m_Defaults.SortFields;
  m_Headers = m_Defaults.Headers;
  // Defaults that list fewer headers than views times columns are filled up with plain records,
  // whose Position of -1 means that the view lacks the column.
  m_Headers.resize(static_cast<size_t>(Views()) * Columns());
  m_SortFields.resize(Views());
  m_VisibleOnly.assign(Views(), 0);
  ShownCount = 0;
  Window = TWindowPlacement();
  Placing = TWindowPlacing::Keep;
}

THeaderField* TTableLayout::Header(uint32_t view, uint32_t column) {
  if (view >= Views() || column >= Columns()) return nullptr;
  // With 20 columns, column 3 of view 2 is record 2 * 20 + 3 = 43.
  return &m_Headers[static_cast<size_t>(view) * Columns() + column];
}

const THeaderField* TTableLayout::Header(uint32_t view, uint32_t column) const {
  if (view >= Views() || column >= Columns()) return nullptr;
  return &m_Headers[static_cast<size_t>(view) * Columns() + column];
}

bool TTableLayout::HasColumn(uint32_t view, uint32_t column) const {
  const THeaderField* h = Header(view, column);
  return h != nullptr && h->Position != -1;
}

// The place is tested against the default headers too, since they may be fewer than the working
// ones that Reset fills up.
int32_t TTableLayout::DefaultWidth(uint32_t view, uint32_t column) const {
  const size_t i = static_cast<size_t>(view) * Columns() + column;
  if (view >= Views() || column >= Columns() || i >= m_Defaults.Headers.size()) return -1;
  return m_Defaults.Headers[i].Width;
}

void TTableLayout::SaveSettings(Platform::TIniFile& ini) const {
  const char* s = Section();
  // The bounds of a maximized window are not written, so the file keeps the ones stored before.
  if (m_Defaults.WindowKeys != TWindowKeys::None && !Window.Maximized) {
    ini.WriteInteger(s, "Left", Window.Left);
    ini.WriteInteger(s, "Top", Window.Top);
    if (m_Defaults.WindowKeys == TWindowKeys::Bounds) {
      ini.WriteInteger(s, "Width", Window.Width);
      ini.WriteInteger(s, "Height", Window.Height);
    }
  }
  for (uint32_t v = 0; v < Views(); ++v) {
    for (uint32_t c = 0; c < Columns(); ++c) {
      const THeaderField& h = *Header(v, c);
      if (h.Position == -1) continue;
      ini.WriteInteger(s, Key("T%02dHF%02dPosition", v, c), h.Position);
      ini.WriteInteger(s, Key("T%02dHF%02dWidth", v, c), h.Width);
      ini.WriteInteger(s, Key("T%02dHF%02dIsShow", v, c), h.IsShow ? 1 : 0);
      ini.WriteInteger(s, Key("T%02dHF%02dSortAsc", v, c), h.SortAsc ? 1 : 0);
      ini.WriteInteger(s, Key("T%02dHF%02dSortnValue", v, c), h.SortnValue);
    }
    for (uint32_t k = 0; k < 3; ++k) ini.WriteInteger(s, Key("T%02dSF%02d", v, k), SortFields(v)[k]);
    if (HasVisibleOnly()) ini.WriteInteger(s, Key("TVO%02d", v), m_VisibleOnly[v]);
  }
}

// A missing width, shown flag, sort direction, element or sort key leaves the current value, so a
// first load after Reset falls back on the defaults.
void TTableLayout::LoadSettings(Platform::TIniFile& ini) {
  const char* s = Section();
  const int32_t n = static_cast<int32_t>(Columns());
  for (uint32_t v = 0; v < Views(); ++v) {
    // The positions are gathered first: a grid needs each of its places
    // exactly once, so a set that is not a permutation gives the defaults.
    std::vector<int32_t> positions(Columns(), -1);
    for (uint32_t c = 0; c < Columns(); ++c) {
      THeaderField& h = *Header(v, c);
      positions[c] = h.Position;
      const int32_t position = ini.ReadInteger(s, Key("T%02dHF%02dPosition", v, c), Absent);
      // A column the view lacks stays at -1 whatever the file says, because a position would make
      // it exist for HasColumn.
      if (position != Absent && position >= 0 && position < n && h.Position != -1) positions[c] = position;
      h.Width = ini.ReadInteger(s, Key("T%02dHF%02dWidth", v, c), h.Width);
      h.IsShow = ini.ReadInteger(s, Key("T%02dHF%02dIsShow", v, c), h.IsShow) != 0 ? 1 : 0;
      h.SortAsc = ini.ReadInteger(s, Key("T%02dHF%02dSortAsc", v, c), h.SortAsc) != 0 ? 1 : 0;
      const int32_t element = ini.ReadInteger(s, Key("T%02dHF%02dSortnValue", v, c), Absent);
      if (element != Absent && element >= 0 && element <= m_Defaults.MaxSortnValue) h.SortnValue = element;
    }
    const int32_t places = GridColumns(v);
    std::vector<uint8_t> taken(places > 0 ? places : 0, 0);
    bool permutation = true;
    int32_t count = 0;
    for (uint32_t c = 0; c < Columns(); ++c) {
      if (positions[c] == -1) continue;
      ++count;
      // The range test comes first, as it guards the index into taken. With three places,
      // positions 0, 2, 2 fail at the second 2.
      if (positions[c] >= places || taken[positions[c]]) {
        permutation = false;
        break;
      }
      taken[positions[c]] = 1;
    }
    // The count catches a set without repeats that still leaves a place empty, such as 0 and 2 for
    // three places.
    permutation = permutation && count == places;
    // Only the positions fall back, and for the whole view at once; widths, shown flags and sort
    // settings just read stay.
    for (uint32_t c = 0; c < Columns(); ++c)
      Header(v, c)->Position =
          permutation ? positions[c] : m_Defaults.Headers[static_cast<size_t>(v) * Columns() + c].Position;

    for (uint32_t k = 0; k < 3; ++k) {
      const int32_t key = ini.ReadInteger(s, Key("T%02dSF%02d", v, k), Absent);
      // A key must name a column of this view, so this runs after the positions are settled.
      if (key != Absent && key >= 0 && key < n && HasColumn(v, static_cast<uint32_t>(key))) SortFields(v)[k] = key;
    }
    // Unlike the values above, a missing flag turns the setting off instead of keeping it.
    if (HasVisibleOnly()) m_VisibleOnly[v] = ini.ReadInteger(s, Key("TVO%02d", v), 0) != 0 ? 1 : 0;
  }

  Placing = TWindowPlacing::Keep;
  if (m_Defaults.WindowKeys == TWindowKeys::Bounds) {
    const int32_t left = ini.ReadInteger(s, "Left", 0), top = ini.ReadInteger(s, "Top", 0);
    const int32_t width = ini.ReadInteger(s, "Width", 0), height = ini.ReadInteger(s, "Height", 0);
    // Bounds whose far edge lies past the largest coordinate are no rectangle
    // a window can take: they count as no bounds.
    const bool fits = int64_t{left} + width - 1 <= INT32_MAX && int64_t{top} + height - 1 <= INT32_MAX;
    // Missing sizes read as 0 and fail here. Window then keeps its old bounds, and Placing stays
    // Keep unless the table asks to be centred.
    if (width > 0 && height > 0 && fits) {
      Window.Left = left;
      Window.Top = top;
      Window.Width = width;
      Window.Height = height;
      Placing = TWindowPlacing::SetBounds;
    } else if (m_Defaults.CentreWithoutBounds) {
      Placing = TWindowPlacing::Centre;
    }
  } else if (m_Defaults.WindowKeys == TWindowKeys::TopLeft) {
    // Missing keys read as -1, which fails the test below and centres the window.
    const int32_t left = ini.ReadInteger(s, "Left", -1), top = ini.ReadInteger(s, "Top", -1);
    if (left > 0 && top > 0) {
      Window.Left = left;
      Window.Top = top;
      Placing = TWindowPlacing::MoveTo;
    } else {
      Placing = TWindowPlacing::Centre;
    }
  }
}

}  // namespace Game
