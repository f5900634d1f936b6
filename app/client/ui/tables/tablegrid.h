// The grid of a table window: a Qt table view over one table model, showing
// at grid position p the model column the layout puts there, with the
// layout's widths and its column moves. What a cell reads, its colour and
// what a press on a cell or a header does are the window's, given as
// functions; the grid itself keeps only the positions.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

#include "client/ui/tables/gridcolumns.h"

namespace Game {

// Windows colours of the tables (0x00BBGGRR values as Qt colours).
QColor WinColour(uint32_t bgr);
constexpr uint32_t clTableBack = 13282167;  // 0xCAAB77, the table windows' background
constexpr uint32_t clNavy = 0x800000, clMaroon = 0x000080, clGreen = 0x008000, clYellow = 0x00FFFF, clBlue = 0xFF0000,
                   clWhite = 0xFFFFFF, clBlack = 0, clLime = 0x00FF00;

// Cell texts are drawn in their table's colours made readable on the cell's
// background: from this contrast ratio up (a light colour such as yellow on
// the tables' light blue is darkened just far enough).
constexpr double kCellContrast = 4.5;

// The grid model's role that carries a cell of several values: a list of
// pieces, each a list of its text, its colour as drawn and the least advance
// in widths of "0".
constexpr int kCellSegmentsRole = Qt::UserRole + 1;

// One coloured piece of a cell that shows several values side by side.
struct TCellSegment {
  QString Text;
  QColor Colour;
};

// How a column title is set in its header section: on lines across the
// section, broken between words, while every line fits the section's width;
// otherwise (a word wider than a narrow column) written upwards, on as many
// lines as the section is wide enough for.
struct TTitleLayout {
  QStringList Lines;
  bool Upwards = false;
  // The header height the title needs.
  int Height = 0;
};
TTitleLayout LayTitle(const QString& title, const QFontMetrics& metrics, int sectionWidth, int margin);

class TTableGrid;

class TTableGridModel : public QAbstractTableModel {
 public:
  explicit TTableGridModel(TTableGrid& grid) : m_Grid(grid) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  TTableGrid& m_Grid;
};

class TTableGrid : public QTableView {
 public:
  TTableGrid(const char* name, TTableLayout& layout, QWidget* parent);

  // Shows the table (null: an empty grid) in the layout of its view.
  void SetTable(TStatTable* table, uint8_t view);
  // The rows changed under the same layout (sorted, removed, edited).
  void RowsChanged();
  TStatTable* Table() const { return m_pTable; }
  uint8_t View() const { return m_View; }
  const TGridColumns& Columns() const { return m_Columns; }
  TTableLayout& Layout() { return m_Layout; }
  // The model column at a grid position (-1 out of range).
  int32_t ModelColumn(int32_t position) const;
  TCellValue* Cell(int32_t row, uint32_t column) const;
  // The grid's current row (-1 none).
  int32_t CurrentRow() const;
  void SelectRow(int32_t row);
  // The texts a row shows, by grid position.
  std::vector<QString> RowTexts(int32_t row) const;
  // A cell's colour as it is drawn on an unselected or a selected row.
  QColor Readable(const QColor& colour, bool selected) const;

  // The window's part.
  std::vector<QString> Titles;  // by model column
  std::function<QString(uint32_t column, const TCellValue& cell)> Text;
  std::function<QColor(uint32_t column, const TCellValue& cell, bool selected)> Colour;
  std::function<bool(uint32_t column, const TCellValue& cell)> Bold;
  // Several values in one cell; min advance in widths of "0".
  std::function<std::vector<TCellSegment>(uint32_t column, const TCellValue& cell, int& minAdvance)> Segments;
  // A filled swatch of the cell's colour (the relations window's colour column).
  std::function<bool(uint32_t column, const TCellValue& cell, QColor& swatch)> Swatch;
  std::function<void(int32_t row, uint32_t column, Qt::MouseButton button, QPoint global)> DataPress;
  std::function<void(uint32_t column, QPoint global)> HeaderMenu;
  std::function<void(int32_t row)> RowSelected;
  std::function<void(int32_t row)> DoubleClicked;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  // Widens each column the player has not sized to the widest of its cells,
  // so that no value is cut.
  void FitColumns();
  void SectionMoved(int logical, int from, int to);
  void SectionResized(int logical, int oldSize, int newSize);
  // The header follows the titles as they are set in their sections.
  void FitHeader();

  TTableLayout& m_Layout;
  TTableGridModel m_Model;
  TStatTable* m_pTable = nullptr;
  uint8_t m_View = 0;
  TGridColumns m_Columns;
  bool m_Laying = false;
};

}  // namespace Game
