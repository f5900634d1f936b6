// Hand-filled table models for the tests of the cells, the row order and the
// row cursor: rows go in through the fillers' side (NewRow, AddRow), and
// every layout is back at its defaults after each test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/model/tablemodels/statfleet.h"
#include "client/model/tablemodels/statother.h"
#include "client/model/tablemodels/statplanet.h"
#include "client/model/tablemodels/statplayer.h"
#include "client/model/world/base/object.h"

namespace TableTest {

using namespace Game;

// A listed world object of any type, for the object columns.
struct TThing : TListObject {
  explicit TThing(uint8_t type) { Object.IdType = type; }
  TString GetName() const override { return "thing"; }
  void Draw(Platform::TMapCanvas&) override {}
  bool TM(TByteReader&, const TMessageContext&) override { return true; }
};

class Tables : public ::testing::Test {
 protected:
  void TearDown() override {
    for (TTableLayout* l : {&TStatPlanet::ClassLayout(), &TStatFleet::ClassLayout(), &TStatOther::ClassLayout(),
                            &TStatPlayer::ClassLayout(), &TPlayerRel::ClassLayout()})
      l->Reset();
  }
};

// A score row: column 0 the text, columns 1.. the numbers given.
inline void AddScoreRow(TStatTable& table, const std::string& name, const std::vector<double>& numbers) {
  TTableRow row = table.NewRow();
  row.Cells[0].Text = name.c_str();
  for (size_t i = 0; i < numbers.size(); ++i) row.Cells[i + 1].Sort = numbers[i];
  table.AddRow(std::move(row));
}

// The texts of one column from the first row to the last.
inline std::vector<std::string> Column(TStatTable& table, uint32_t column) {
  std::vector<std::string> texts;
  for (int32_t r = 0; r < table.Count(); ++r) {
    const TCellValue* cell = table.GetCell(column, r);
    texts.push_back(cell ? cell->Text.c_str() : "<none>");
  }
  return texts;
}

inline double NumberAt(TStatTable& table, uint32_t column, int32_t row) {
  const auto* cell = dynamic_cast<const TCellNumber*>(table.GetCell(column, row));
  return cell ? cell->Value : -12345;
}

}  // namespace TableTest
