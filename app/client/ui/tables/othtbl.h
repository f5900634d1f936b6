// The other-objects table: wormholes, minefields, debris, mineral packets,
// battles or markers, one kind per view, as a sortable grid that steers the
// star map. Created hidden at start and kept until the program ends; it is
// refreshed also while hidden, and an object leaving the world loses its row
// at once.
#pragma once
#include "client/ui/tables/objecttable.h"

namespace Game {

class TFOtherTable : public TObjectTableWindow {
  Q_OBJECT

 public:
  explicit TFOtherTable(QWidget* owner = nullptr);
  void LoadTexts() override;

 protected:
  std::unique_ptr<TStatTable> BuildModel(uint8_t view) override;
  bool RemoveRows(TStatTable& table, const TObjectSet& objects) override;
  const char* ExportFile(uint8_t view) const override;
  std::string ExportFirstLine(uint8_t view) const override;
  bool ExportsCoordinates() const override { return false; }
  QString WindowCaption(uint8_t view) const override;
  bool RefreshesHidden() const override { return true; }
  uint32_t ObjectColumn() const override { return 1; }
  void MapRule(TListObject* object) override;
  void ColumnPress(int32_t row, uint32_t column, Qt::MouseButton button, QPoint global) override;

 private:
  QString m_sCaption;
};

}  // namespace Game
