// What the planet, fleet and other-object table windows share: the tool row
// (view list, visible-area check box, row count, export and refresh), the
// grid with its sort menu, the refresh and export, and the map rule by which
// a row's object is selected or focused on the star map. Each window names
// its model, its texts, its cell colours and its mouse actions.
#pragma once
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/tables/tablegrid.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace Game {

class TListObject;
class TObject;

class TObjectTableWindow : public QWidget {
  Q_OBJECT

 public:
  QFrame* Panel1 = nullptr;
  QComboBox* cbType = nullptr;
  QCheckBox* chVisibleOverlay = nullptr;
  QLabel* vRecords = nullptr;
  QToolButton* bnExport = nullptr;
  QToolButton* bnRefresh = nullptr;
  TTableGrid* Grid = nullptr;
  QMenu* MSortOption = nullptr;

  // Rebuilds the table of the selected view; nothing while hidden (unless
  // the window refreshes hidden) or without a selected view.
  Q_INVOKABLE void bnRefreshClick();
  // Refreshes, then writes the view into its file in the game folder.
  void bnExportClick();
  void cbTypeChange();
  void chVisibleOverlayClick();
  // Drops the rows of an object leaving the world; within a run of
  // removals the rows of all its objects go at the run's end, in one pass
  // over the rows and with the grid laid out once.
  void RemoveObjectRows(const TObject* object);
  void BeginRemovalRun();
  void EndRemovalRun();
  // The path the export of a view writes.
  std::string ExportPath(uint8_t view) const;
  // The text the export of the current model writes.
  std::string ExportText() const;
  TStatTable* Table() const { return m_pTable.get(); }
  // The game session closes: the model goes before the world.
  void DropTable();
  // The model column whose header was right-clicked last; the sort menu acts on it.
  int32_t MenuColumn = 0;

 protected:
  TObjectTableWindow(const char* name, const char* gridName, TTableLayout& layout, QWidget* owner);
  // Reads the window's texts and fills cbType; the base reads the shared
  // texts of section "FPlanetTable" first.
  virtual void LoadTexts();
  virtual std::unique_ptr<TStatTable> BuildModel(uint8_t view) = 0;
  virtual bool RemoveRows(TStatTable& table, const TObjectSet& objects) = 0;
  virtual const char* ExportFile(uint8_t view) const = 0;
  virtual std::string ExportFirstLine(uint8_t view) const;
  virtual std::string ExportCell(uint32_t column, const TCellValue& cell) const;
  // The planet and fleet exports end a row with the object's coordinates.
  virtual bool ExportsCoordinates() const { return true; }
  virtual QString WindowCaption(uint8_t view) const;
  virtual bool RefreshesHidden() const { return false; }
  // The model column whose cell names the row's object.
  virtual uint32_t ObjectColumn() const { return 0; }
  // The columns of several values and their element names.
  virtual bool IsMultiColumn(uint32_t) const { return false; }
  virtual std::vector<QString> MultiNames() const { return {}; }
  // Applies the map rule to the row's object.
  virtual void MapRule(TListObject* object);
  // The action of a press on a data row's column (after the map rule).
  virtual void ColumnPress(int32_t /*row*/, uint32_t /*column*/, Qt::MouseButton /*button*/, QPoint /*global*/) {}
  // Whether a focus point at the object's place keeps the focus.
  bool FocusPointAt(const TObject* object) const;
  bool ForceCentre() const;
  TListObject* RowObject(int32_t row) const;
  // The row that names the object (-1 none).
  int32_t RowOf(const TListObject* object) const;
  // The memo of the row's object in the main window's memo dialog; the cell
  // of the object's row then shows the memo's first 20 characters.
  void EditRowMemo(int32_t row, uint32_t column, TListObject* object);

  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

  TTableLayout& m_Layout;
  std::unique_ptr<TStatTable> m_pTable;
  std::vector<QString> m_sColTitle;
  std::vector<QString> m_sViewCaption;
  QString m_sAsc, m_sDesc, m_sAvg;

 private:
  void ShowSortMenu(uint32_t column, QPoint global);
  void UpdateRowCount();
  void FormResize();
  void RemoveRowsOf(const TObjectSet& objects);

  // The runs of removals begun and not yet ended, and the objects that left
  // the world meanwhile.
  int m_RemovalRuns = 0;
  TObjectSet m_Removed;
};

}  // namespace Game
