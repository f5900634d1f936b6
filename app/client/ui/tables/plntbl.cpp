/*
 * Gives the planet grid its cell texts, colours and mouse actions, chosen by fixed model column
 * numbers. The same numbers appear in the drawing, export and press code, so a change in the
 * model's column order must be followed in all of them. Drawing uses PlanetCellColour for colour
 * and style and MineralSegments for three-part cells. A press reaches ColumnPress after the base
 * window's map rule; it then tries linked objects, the memo, the production actions and finally
 * the hints.
 */
#include "client/ui/tables/plntbl.h"

#include <QComboBox>
#include <cstdio>

#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/tech/basetechnology.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/tablemodels/statplanet.h"
#include "client/model/world/base/object.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/starbase.h"
#include "client/ui/commands/planet/productiondialogs.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// The technology categories of the planetary scanners and defences.

// The three values of a mineral cell as the grid draws them: a concentration
// of 0 or an amount of -1 is left out without a gap.
std::vector<TCellSegment> MineralSegments(uint32_t column, const TCellValue& cell, int& advance) {
  // A cell of another type yields no segments and leaves advance alone, which matters because the
  // grid is given this function without a column filter.
  const auto* m = dynamic_cast<const TCellMineral*>(&cell);
  if (m == nullptr) return {};
  static const uint32_t colours[3] = {clBlue, clGreen, clYellow};
  std::vector<TCellSegment> out;
  advance = column == 12 ? 4 : 5;
  for (int i = 0; i < 3; ++i) {
    const double v = m->Values[i];
    // Column 12 holds concentrations, the others amounts, where 0 is still drawn: amounts {120,
    // -1, 0} give a blue 120kT and a yellow 0kT. The colour goes with the mineral's index, not
    // with the segment's place.
    if (column == 12 ? v == 0 : v == -1) continue;
    // The cast cuts the fraction: 12.9 becomes 12.
    const int value = static_cast<int>(v);
    out.push_back({column == 12 ? QString("%1%").arg(value) : QString("%1kT").arg(value), WinColour(colours[i])});
  }
  return out;
}

}  // namespace

// Switches on the column to pick a colour and reports bold italic through the reference, which is
// reset first so that callers get a defined value for other columns too. The casts in columns 4 to
// 6 are by reference and throw std::bad_cast on a cell of another type, so the model must keep
// these cell types.
uint32_t PlanetCellColour(uint32_t column, const TCellValue& cell, bool& boldItalic) {
  boldItalic = false;
  switch (column) {
    case 0: {
      const char marker = cell.Text.c_str()[0];
      return marker == '+' ? clGreen : (marker == '-' ? clMaroon : clBlack);
    }
    case 4: {
      const double v = dynamic_cast<const TCellNumber&>(cell).Value;
      return v < 0 ? clMaroon : (v == 0 ? clYellow : clBlack);
    }
    case 5: {
      const double v = dynamic_cast<const TCellNumber&>(cell).Value;
      if (v <= 0) return clMaroon;
      // A positive value is green unless its text contains an opening bracket, then black.
      return cell.Text.Find("(") >= 0 ? clBlack : clGreen;
    }
    case 6: {
      const int32_t state = dynamic_cast<const TCellProduct&>(cell).State;
      boldItalic = state == -1;
      return state == 1 ? clGreen : (state == 2 ? clNavy : (state == 3 ? clMaroon : clBlack));
    }
    default:
      return clBlack;
  }
}

TFPlanetTable::TFPlanetTable(QWidget* owner)
    : TObjectTableWindow("FPlanetTable", "grPlanets", TStatPlanet::ClassLayout(), owner) {
  Grid->Text = [](uint32_t column, const TCellValue& cell) {
    return Platform::ToQString(column == 0 ? WithoutMarker(cell.Text).c_str() : cell.Text.c_str());
  };
  // Colour and Bold both call PlanetCellColour and drop the other result, so one switch decides
  // the two.
  Grid->Colour = [](uint32_t column, const TCellValue& cell, bool) {
    bool bold = false;
    return WinColour(PlanetCellColour(column, cell, bold));
  };
  Grid->Bold = [](uint32_t column, const TCellValue& cell) {
    bool bold = false;
    PlanetCellColour(column, cell, bold);
    return bold;
  };
  Grid->Segments = MineralSegments;
  LoadTexts();
}

void TFPlanetTable::LoadTexts() {
  TObjectTableWindow::LoadTexts();
  const char* s = "FPlanetTable";
  setProperty("HelpContext", 510);
  cbType->clear();
  char key[16];
  for (int i = 0; i < 3; ++i) {
    std::snprintf(key, sizeof key, "it%d", i);
    cbType->addItem(Platform::ControlText(s, key));
  }
  m_sViewCaption.clear();
  for (int i = 0; i < 3; ++i) {
    std::snprintf(key, sizeof key, "ct%d", i);
    m_sViewCaption.push_back(Platform::ControlText(s, key));
  }
  m_sColTitle.clear();
  for (uint32_t c = 0; c < TStatPlanet::ColumnCount; ++c) {
    std::snprintf(key, sizeof key, "cl%u", c);
    m_sColTitle.push_back(Platform::ControlText(s, key));
  }
  Grid->Titles = m_sColTitle;
  cbType->setCurrentIndex(0);
}

std::unique_ptr<TStatTable> TFPlanetTable::BuildModel(uint8_t view) { return std::make_unique<TStatPlanet>(view); }

const char* TFPlanetTable::ExportFile(uint8_t view) const {
  static const char* const files[3] = {"SelfPlanet.txt", "AlienPlanet.txt", "OtherPlanet.txt"};
  return files[view < 3 ? view : 0];
}

std::vector<QString> TFPlanetTable::MultiNames() const {
  std::vector<QString> names;
  for (int i = 0; i < lblMineralCount; ++i) names.push_back(Platform::ToQString(lblMineralF[i].c_str()));
  return names;
}

std::string TFPlanetTable::ExportCell(uint32_t column, const TCellValue& cell) const {
  if (column == 0) return WithoutMarker(cell.Text);
  // Writes each mineral as its short name and value followed by a space, then the cell's own text;
  // a value of 55 reads 55% in column 12 and 55kT in column 13.
  if (column >= 12 && column <= 14) {
    std::string out;
    if (const auto* m = dynamic_cast<const TCellMineral*>(&cell)) {
      char group[160];
      for (int i = 0; i < 3; ++i) {
        std::snprintf(group, sizeof group, column == 12 ? "%s: %d%% " : "%s: %dkT ", lblMineralS[i].c_str(),
                      static_cast<int>(m->Values[i]));
        out += group;
      }
    }
    return out + cell.Text.c_str();
  }
  return cell.Text.c_str();
}

// Returns true when the column belongs to this method, even if nothing could be opened, so that
// ColumnPress does not go on to a hint.
bool TFPlanetTable::ProductionColumnPress(TListObject* row, uint32_t column, QPoint at) {
  TPlanet* planet = AsPlanet(row);
  if (planet == nullptr) return false;
  switch (column) {
    case 0:
    case 6:
      // The map rule has just made this planet the selected own object,
      // which the editor edits.
      if (planet->Building() != nullptr) {
        OpenProductQueue();
        // The refresh replaces the table, so row numbers and cells read earlier no longer hold;
        // returning true makes the caller stop at once.
        bnRefreshClick();
      }
      return true;
    case 2:
      if (planet->StarBase != nullptr && ProductionDialogs() != nullptr)
        ProductionDialogs()->DesignPreview(planet->StarBase->Player, planet->StarBase->Design, at.x(), at.y());
      return true;
    case 10:
    case 11: {
      const TPlanetBuilding* building = planet->Building();
      // Without a building or an own player there is no technology to look up, yet the press
      // counts as handled.
      if (building == nullptr || PlayerState().SelfPlayer == nullptr) return true;
      const uint8_t category = column == 10 ? tcPlanetaryScanner : tcPlanetaryDefence;
      const uint8_t index = column == 10 ? building->ScannerIndex : building->DefenceIndex;
      const TBaseTechnology* tech = PlayerState().SelfPlayer->Technologies.Item(category, index);
      if (tech != nullptr && ProductionDialogs() != nullptr)
        ProductionDialogs()->TechPreviewAt(PlayerState().SelfPlayer->Number, tech->Category, tech->Index, at.x(),
                                           at.y(), 0);
      return true;
    }
    default:
      return false;
  }
}

void TFPlanetTable::ColumnPress(int32_t row, uint32_t column, Qt::MouseButton button, QPoint at) {
  TListObject* planet = RowObject(row);
  // These two columns hold an object of their own. A press with whichever button moves the focus
  // there, after the map rule has already acted on the row's planet.
  if (column == 15 || column == 16) {
    const auto* cell = dynamic_cast<const TCellLObject*>(Grid->Cell(row, column));
    if (cell != nullptr && cell->Object != nullptr && cell->Object != World().MapFocus && MainServices() != nullptr)
      MainServices()->FocusMapObject(cell->Object, ForceCentre());
    return;
  }
  if (button != Qt::RightButton || planet == nullptr) return;
  if (column == 20) return EditRowMemo(row, column, planet);
  if (ProductionColumnPress(planet, column, at)) return;
  int kind = -1, index = 0;
  switch (column) {
    case 3:
    case 4:
    case 5:
    case 17:
      kind = hkPopulation;
      break;
    case 7:
      kind = hkResources;
      break;
    case 8:
      kind = hkMines;
      break;
    case 9:
      kind = hkFactories;
      break;
    case 12:
    case 13:
    case 14:
      kind = hkMinerals;
      index = 3;
      break;
    default:
      return;
  }
  ShowHintInfo(planet, kind, index, at.x(), at.y());
}

}  // namespace Game
