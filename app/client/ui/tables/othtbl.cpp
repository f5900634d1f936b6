/*
 * Specialises the shared table window for views that each show one object type from
 * OtherViewTypes. The view number is the index in cbType, in OtherViewTypes and in the export file
 * names, so these must keep one order. A press first focuses the row's object on the map, without
 * the selection step of the base rule, and then may open the memo dialog or an owner hint.
 */
#include "client/ui/tables/othtbl.h"

#include <QComboBox>
#include <cstdio>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/tablemodels/statother.h"
#include "client/model/world/base/object.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

TFOtherTable::TFOtherTable(QWidget* owner)
    : TObjectTableWindow("FOtherTable", "grOthers", TStatOther::ClassLayout(), owner) {
  Grid->Text = [](uint32_t, const TCellValue& cell) { return Platform::ToQString(cell.Text.c_str()); };
  LoadTexts();
}

void TFOtherTable::LoadTexts() {
  TObjectTableWindow::LoadTexts();
  const char* s = "FOtherTable";
  setProperty("HelpContext", 512);
  m_sCaption = Platform::ControlText(s, "Caption");
  // Clearing first lets the texts be loaded again without doubling the views or titles.
  cbType->clear();
  for (uint8_t type : OtherViewTypes)
    cbType->addItem(Platform::ToQString(type < lblObjectTypeCount ? lblObjectTypeF[type].c_str() : ""));
  m_sColTitle.clear();
  char key[16];
  for (uint32_t c = 0; c < TStatOther::ColumnCount; ++c) {
    std::snprintf(key, sizeof key, "cl%u", c);
    m_sColTitle.push_back(Platform::ControlText(s, key));
  }
  Grid->Titles = m_sColTitle;
  cbType->setCurrentIndex(0);
}

// This window does not fill m_sViewCaption, so one caption serves all views.
QString TFOtherTable::WindowCaption(uint8_t) const {
  return QString("%1 [%2]").arg(m_sCaption, Platform::ToQString(FormatGameDate(Server().ServerParams.ModelTime)));
}

std::unique_ptr<TStatTable> TFOtherTable::BuildModel(uint8_t view) { return std::make_unique<TStatOther>(view); }

bool TFOtherTable::RemoveRows(TStatTable& table, const TObjectSet& objects) {
  // The downcast relies on BuildModel creating nothing but TStatOther.
  return static_cast<TStatOther&>(table).RemoveObjectRows(objects);
}

const char* TFOtherTable::ExportFile(uint8_t view) const {
  static const char* const files[6] = {"Wormhole.txt",      "MineField.txt", "Debris.txt",
                                       "MineralPacket.txt", "Battle.txt",    "Marker.txt"};
  // A view beyond 5 falls back to the first name.
  return files[view < 6 ? view : 0];
}

std::string TFOtherTable::ExportFirstLine(uint8_t view) const {
  const uint8_t type = OtherViewTypes[view < 6 ? view : 0];
  return Platform::FromQString(m_sCaption) + ": " + (type < lblObjectTypeCount ? lblObjectTypeF[type].c_str() : "");
}

void TFOtherTable::MapRule(TListObject* object) {
  if (MainServices() != nullptr && object != nullptr && object != World().MapFocus && !FocusPointAt(object))
    MainServices()->FocusMapObject(object, ForceCentre());
}

void TFOtherTable::ColumnPress(int32_t row, uint32_t column, Qt::MouseButton button, QPoint at) {
  // The other buttons end with the map rule already applied. On a right press column 5 opens the
  // memo dialog and column 3 the race hint, the latter only if the cell names a player.
  if (button != Qt::RightButton) return;
  if (column == 5) return EditRowMemo(row, column, RowObject(row));
  if (column != 3) return;
  const auto* owner = dynamic_cast<const TCellPlayer*>(Grid->Cell(row, 3));
  if (owner != nullptr && owner->Player != nullptr) ShowHintInfoRace(RowObject(row), hkPlayer, 0, at.x(), at.y());
}

}  // namespace Game
