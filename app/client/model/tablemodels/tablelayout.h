// The column layout of one kind of table, shared by every window of that kind
// and by the interface settings file "INTERF.INI": per view the number of
// grid columns, the visible-only flag, three sort keys and one header record
// per column. It outlives the table models and starts from the defaults.
//
// Keys of the table's section (v the view, c the column, k the sort key, each
// two digits): "T%02dHF%02dPosition", "...Width", "...IsShow", "...SortAsc",
// "...SortnValue" for every column the view has, "T%02dSF%02d" for the sort
// keys, "TVO%02d" for the visible-only flag, view by view; before them the
// window's "Left", "Top", "Width", "Height" (or only "Left" and "Top").
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace Platform {
class TIniFile;
}

namespace Game {

// One column of one view.
struct THeaderField {
  // The column's place in the grid among the view's columns; -1: the view
  // has no such column (never changes at run time).
  int32_t Position = -1;
  // In pixels; -1 the grid's default width.
  int32_t Width = -1;
  uint8_t IsShow = 1;
  // 1 ascending, 0 descending (greater first) when the column is a sort key.
  uint8_t SortAsc = 1;
  // The element a mineral or cargo cell sorts on; 0 elsewhere.
  int32_t SortnValue = 0;
};

using TSortFields = std::array<int32_t, 3>;

// Which window keys a table keeps.
enum class TWindowKeys : uint8_t { None, Bounds, TopLeft };

// What the settings load asks of the table's window.
enum class TWindowPlacing : uint8_t { Keep, SetBounds, MoveTo, Centre };

struct TWindowPlacement {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool Maximized = false;
};

// How a kind of table is laid out by default and kept in the file.
struct TTableLayoutDefaults {
  const char* Section = "";
  uint32_t Columns = 0;
  std::vector<int32_t> GridColumns;     // per view
  std::vector<TSortFields> SortFields;  // per view
  std::vector<THeaderField> Headers;    // view by view, Columns each
  bool HasVisibleOnly = false;          // keeps "TVO%02d"
  int32_t MaxSortnValue = 4;            // the largest element accepted from the file
  TWindowKeys WindowKeys = TWindowKeys::None;
  bool CentreWithoutBounds = false;  // a window without stored bounds is centred
};

class TTableLayout {
 public:
  explicit TTableLayout(TTableLayoutDefaults defaults);

  // Everything back to the defaults (the visible-only flags off).
  void Reset();

  const char* Section() const { return m_Defaults.Section; }
  uint32_t Columns() const { return m_Defaults.Columns; }
  uint32_t Views() const { return static_cast<uint32_t>(m_Defaults.GridColumns.size()); }
  bool HasVisibleOnly() const { return m_Defaults.HasVisibleOnly; }

  // Null for a view or column out of range.
  THeaderField* Header(uint32_t view, uint32_t column);
  const THeaderField* Header(uint32_t view, uint32_t column) const;
  // The view creates a cell for the column.
  bool HasColumn(uint32_t view, uint32_t column) const;
  // The column's width as the defaults give it (-1 the grid's default width;
  // -1 too out of range): a column still at it was never sized by the player.
  int32_t DefaultWidth(uint32_t view, uint32_t column) const;
  int32_t GridColumns(uint32_t view) const { return view < Views() ? m_GridColumns[view] : 0; }
  // The three sort keys of the view; a view out of range answers the first.
  TSortFields& SortFields(uint32_t view) { return m_SortFields[view < Views() ? view : 0]; }
  const TSortFields& SortFields(uint32_t view) const { return m_SortFields[view < Views() ? view : 0]; }
  bool VisibleOnly(uint32_t view) const { return view < Views() && m_VisibleOnly[view] != 0; }
  void SetVisibleOnly(uint32_t view, bool on) {
    if (view < Views()) m_VisibleOnly[view] = on ? 1 : 0;
  }

  // The number of shown columns, set by the window when it lays out its grid.
  int32_t ShownCount = 0;
  // The window's bounds as the window keeps them; written unless maximized.
  TWindowPlacement Window;
  // What the last load asks of the window.
  TWindowPlacing Placing = TWindowPlacing::Keep;

  void SaveSettings(Platform::TIniFile& ini) const;
  // Values outside the rules are ignored key by key; a view's positions are
  // taken only when they make a permutation of its columns, else the view
  // gets its default positions.
  void LoadSettings(Platform::TIniFile& ini);

 private:
  TTableLayoutDefaults m_Defaults;
  std::vector<int32_t> m_GridColumns;
  std::vector<TSortFields> m_SortFields;
  std::vector<THeaderField> m_Headers;
  std::vector<uint8_t> m_VisibleOnly;
};

}  // namespace Game
