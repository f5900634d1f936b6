/*
 * Fills in what the general object table window leaves open for fleets: the texts, the cell
 * colours, the export format, and what a row or a mouse press does on the star map. The
 * constructor hands the grid its callbacks and then loads the texts; BuildModel supplies the rows
 * of a view. Columns are told apart by their fixed numbers throughout, so moving a column in the
 * layout means changing the colours, the export and the mouse handling together.
 */
#include "client/ui/tables/flttbl.h"

#include <QComboBox>
#include <cstdio>

#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/tablemodels/statfleet.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objecttable.h"
#include "client/model/world/fleets/fleet.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// The four cargo values, none left out (a 0 shows as "0kT").
std::vector<TCellSegment> CargoSegments(uint32_t column, const TCellValue& cell, int& advance) {
  const auto* m = column == 7 ? dynamic_cast<const TCellMMineral*>(&cell) : nullptr;
  // An empty list means the cell has no segments; advance is then left as it was.
  if (m == nullptr) return {};
  static const uint32_t colours[4] = {clBlue, clGreen, clYellow, clWhite};
  std::vector<TCellSegment> out;
  advance = 5;
  // The cast cuts the fraction off, so 12.9 shows as "12kT".
  for (int i = 0; i < 4; ++i)
    out.push_back({QString("%1kT").arg(static_cast<int>(m->Values[i])), WinColour(colours[i])});
  return out;
}

}  // namespace

// The first character of the text picks the colour in columns 0 and 5. An empty text yields the
// terminating zero there and so comes out black.
uint32_t FleetCellColour(uint32_t column, const TCellValue& cell) {
  switch (column) {
    case 0: {
      const char marker = cell.Text.c_str()[0];
      return marker == '-' ? clMaroon : (marker == '.' ? clYellow : clBlack);
    }
    case 5:
      return cell.Text.c_str()[0] == '>' ? clGreen : clBlack;
    case 6: {
      const auto* n = dynamic_cast<const TCellNumber*>(&cell);
      // Zero and negative values are maroon; a cell that is not a number stays black.
      return n != nullptr && n->Value <= 0 ? clMaroon : clBlack;
    }
    default:
      return clBlack;
  }
}

TFFleetTable::TFFleetTable(QWidget* owner)
    : TObjectTableWindow("FFleetTable", "grFleets", TStatFleet::ClassLayout(), owner) {
  Grid->Text = [](uint32_t column, const TCellValue& cell) {
    // The marker of column 0 is cut from the shown text only; the colour callback still gets the
    // full cell and reads it.
    return Platform::ToQString(column == 0 ? WithoutMarker(cell.Text).c_str() : cell.Text.c_str());
  };
  Grid->Colour = [](uint32_t column, const TCellValue& cell, bool) { return WinColour(FleetCellColour(column, cell)); };
  Grid->Segments = CargoSegments;
  // Called here because the base constructor cannot reach this class's override.
  LoadTexts();
}

// May run again to reload the texts: the combo box and both lists are emptied first, so nothing is
// entered twice.
void TFFleetTable::LoadTexts() {
  TObjectTableWindow::LoadTexts();
  const char* s = "FFleetTable";
  setProperty("HelpContext", 511);
  cbType->clear();
  // Large enough for "cl" with a ten-digit number and the closing zero, 13 characters.
  char key[16];
  m_sViewCaption.clear();
  for (int i = 0; i < 2; ++i) {
    std::snprintf(key, sizeof key, "it%d", i);
    cbType->addItem(Platform::ControlText(s, key));
    std::snprintf(key, sizeof key, "ct%d", i);
    m_sViewCaption.push_back(Platform::ControlText(s, key));
  }
  m_sColTitle.clear();
  for (uint32_t c = 0; c < TStatFleet::ColumnCount; ++c) {
    std::snprintf(key, sizeof key, "cl%u", c);
    m_sColTitle.push_back(Platform::ControlText(s, key));
  }
  // Handed over only once the title list is complete.
  Grid->Titles = m_sColTitle;
  // Every reload goes back to the first view in the box.
  cbType->setCurrentIndex(0);
}

std::unique_ptr<TStatTable> TFFleetTable::BuildModel(uint8_t view) { return std::make_unique<TStatFleet>(view); }

bool TFFleetTable::RemoveRows(TStatTable& table, const TObjectSet& objects) {
  // The cast relies on the table coming from BuildModel, which makes only TStatFleet.
  return static_cast<TStatFleet&>(table).RemoveObjectRows(objects);
}

const char* TFFleetTable::ExportFile(uint8_t view) const {
  return view == tvForeign ? "AlienFleet.txt" : "SelfFleet.txt";
}

std::vector<QString> TFFleetTable::MultiNames() const {
  std::vector<QString> names;
  for (int i = 0; i < 4; ++i) names.push_back(Platform::ToQString(lblMovingMineralF[i].c_str()));
  return names;
}

// Column 0 is written without its marker. Column 7 becomes four groups such as "name: 12kT ", each
// cut to the 160-byte buffer if too long, followed by the cell's own text.
std::string TFFleetTable::ExportCell(uint32_t column, const TCellValue& cell) const {
  if (column == 0) return WithoutMarker(cell.Text);
  if (column == 7) {
    std::string out;
    if (const auto* m = dynamic_cast<const TCellMMineral*>(&cell)) {
      char group[160];
      for (int i = 0; i < 4; ++i) {
        std::snprintf(group, sizeof group, "%s: %dkT ", lblMovingMineralS[i].c_str(), static_cast<int>(m->Values[i]));
        out += group;
      }
    }
    return out + cell.Text.c_str();
  }
  return cell.Text.c_str();
}

// An own fleet is selected first and only focused when it is already the selected object; a fleet
// of another player is only focused.
void TFFleetTable::MapRule(TListObject* object) {
  if (MainServices() == nullptr || object == nullptr) return;
  const bool centre = ForceCentre();
  // A focus on the open-space point where the fleet stands stays.
  auto focus = [&](TObject* o) {
    if (o != World().MapFocus && !FocusPointAt(o)) MainServices()->FocusMapObject(o, centre);
  };
  if (PlayerState().SelfPlayer != nullptr && object->Object.IdOwner == PlayerState().SelfPlayer->Number) {
    if (object != World().SelectedObject) MainServices()->SelectOwnObject(object, centre);
    else focus(object);
  } else {
    focus(object);
  }
}

void TFFleetTable::ColumnPress(int32_t row, uint32_t column, Qt::MouseButton button, QPoint at) {
  // Column 2 reacts to any button and focuses the object named in the cell, unless the map is
  // already on it. It returns before the test for the right button that guards the other columns.
  if (column == 2) {
    const auto* cell = dynamic_cast<const TCellNObject*>(Grid->Cell(row, 2));
    if (cell != nullptr && cell->Object != nullptr && cell->Object != World().MapFocus && MainServices() != nullptr)
      MainServices()->FocusMapObject(cell->Object, ForceCentre());
    return;
  }
  // The cast gives null when the row has no fleet, and nothing is shown then.
  auto* fleet = dynamic_cast<TFleet*>(RowObject(row));
  if (button != Qt::RightButton || fleet == nullptr) return;
  if (column == 4) {
    if (const auto* cell = dynamic_cast<const TCellNumber*>(Grid->Cell(row, 4)))
      ShowHintInfoValue(static_cast<int32_t>(cell->Value), hkRealTime, at.x(), at.y());
  } else if (column == 9 || (column >= 13 && column <= 22)) {
    ShowHintInfoFleet(fleet, hkDesigns, 0, at.x(), at.y());
  } else if (column == 11) {
    const auto* cell = dynamic_cast<const TCellNumber*>(Grid->Cell(row, 11));
    // A damage hint opens only when the cell holds a value above 0.
    if (cell != nullptr && cell->Value > 0) ShowHintInfoFleet(fleet, hkDamage, -1, at.x(), at.y());
  } else if (column == 23) {
    ShowHintInfoFleet(fleet, hkPopulation, 0, at.x(), at.y());
  } else if (column == 25) {
    EditRowMemo(row, column, fleet);
  }
}

}  // namespace Game
