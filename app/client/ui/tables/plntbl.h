// The planet table: the own planets, other players' planets or the planets
// without owner seen so far, as a sortable grid that steers the star map.
// Created hidden at start and kept until the program ends.
#pragma once
#include "client/ui/tables/objecttable.h"

namespace Game {

class TFPlanetTable : public TObjectTableWindow {
  Q_OBJECT

 public:
  explicit TFPlanetTable(QWidget* owner = nullptr);
  void LoadTexts() override;

 protected:
  std::unique_ptr<TStatTable> BuildModel(uint8_t view) override;
  bool RemoveRows(TStatTable&, const TObjectSet&) override { return false; }
  const char* ExportFile(uint8_t view) const override;
  std::string ExportCell(uint32_t column, const TCellValue& cell) const override;
  bool IsMultiColumn(uint32_t column) const override { return column >= 12 && column <= 14; }
  std::vector<QString> MultiNames() const override;
  void ColumnPress(int32_t row, uint32_t column, Qt::MouseButton button, QPoint global) override;
  // The right button on the columns that open the queue editor and the
  // design and technology previews; false for the other columns.
  bool ProductionColumnPress(TListObject* planet, uint32_t column, QPoint at);
};

// The colour of a planet table cell (0x00BBGGRR), and whether it is drawn
// bold and italic (an auto-built production item).
uint32_t PlanetCellColour(uint32_t column, const TCellValue& cell, bool& boldItalic);

}  // namespace Game
