// The fleet table: the own fleets or other players' fleets as a sortable
// grid that steers the star map. Created hidden at start and kept until the
// program ends; a fleet leaving the world loses its rows at once.
#pragma once
#include "client/ui/tables/objecttable.h"

namespace Game {

class TFFleetTable : public TObjectTableWindow {
  Q_OBJECT

 public:
  explicit TFFleetTable(QWidget* owner = nullptr);
  void LoadTexts() override;

 protected:
  std::unique_ptr<TStatTable> BuildModel(uint8_t view) override;
  bool RemoveRows(TStatTable& table, const TObjectSet& objects) override;
  const char* ExportFile(uint8_t view) const override;
  std::string ExportCell(uint32_t column, const TCellValue& cell) const override;
  bool IsMultiColumn(uint32_t column) const override { return column == 7; }
  std::vector<QString> MultiNames() const override;
  void MapRule(TListObject* object) override;
  void ColumnPress(int32_t row, uint32_t column, Qt::MouseButton button, QPoint global) override;
};

// The colour of a fleet table cell (0x00BBGGRR).
uint32_t FleetCellColour(uint32_t column, const TCellValue& cell);

}  // namespace Game
