/*
 * Runs a table window around one owned model: a refresh builds it through the derived class's
 * BuildModel and hands the grid a plain pointer to it, and later clicks, sorts, exports and row
 * removals work on that same model. Because the grid does not own the rows, it is detached before
 * the model is destroyed. Grid callbacks turn a row into its object through the cell in
 * ObjectColumn, then select or focus that object on the star map. Removals can be collected
 * between BeginRemovalRun and EndRemovalRun so that the grid is updated once.
 */
#include "client/ui/tables/objecttable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <cstdio>

#include "client/foundation/base/report.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/heldobject.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/tables/tablewindows.h"
#include "platform/kernel/filewrite.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

QString Title(const QString& sort, const QString& title) { return sort + " \"" + title + "\""; }

}  // namespace

// Builds and wires the controls but leaves the texts to the derived constructor: a virtual
// LoadTexts called here would not reach the derived override.
TObjectTableWindow::TObjectTableWindow(const char* name, const char* gridName, TTableLayout& layout, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), m_Layout(layout) {
  setObjectName(name);
  QPalette p = palette();
  p.setColor(QPalette::Window, WinColour(clTableBack));
  setPalette(p);
  setAutoFillBackground(true);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  cbType = new QComboBox(Panel1);
  cbType->setObjectName("cbType");
  cbType->setGeometry(4, 5, 200, 22);
  chVisibleOverlay = new QCheckBox(Panel1);
  chVisibleOverlay->setObjectName("chVisibleOverlay");
  chVisibleOverlay->setGeometry(212, 6, 180, 20);
  vRecords = new QLabel(Panel1);
  vRecords->setObjectName("vRecords");
  vRecords->setGeometry(400, 6, 80, 20);
  QFont f = vRecords->font();
  f.setPixelSize(13);
  vRecords->setFont(f);
  QPalette navy = vRecords->palette();
  navy.setColor(QPalette::WindowText, WinColour(clNavy));
  vRecords->setPalette(navy);
  bnExport = new QToolButton(Panel1);
  bnExport->setObjectName("bnExport");
  bnExport->setText("\u2197");
  bnExport->resize(26, 24);
  bnRefresh = new QToolButton(Panel1);
  bnRefresh->setObjectName("bnRefresh");
  bnRefresh->setText("\u21bb");
  bnRefresh->resize(26, 24);
  Grid = new TTableGrid(gridName, layout, this);
  MSortOption = new QMenu(this);
  MSortOption->setObjectName("MSortOption");
  resize(720, 420);
  KeepWindowPlace(this, layout);

  // The activated signal comes only from the user, so the setCurrentIndex calls in LoadTexts start
  // no refresh.
  connect(cbType, QOverload<int>::of(&QComboBox::activated), this, [this](int) { cbTypeChange(); });
  connect(chVisibleOverlay, &QCheckBox::clicked, this, [this] { chVisibleOverlayClick(); });
  connect(bnRefresh, &QToolButton::clicked, this, [this] { bnRefreshClick(); });
  connect(bnExport, &QToolButton::clicked, this, [this] { bnExportClick(); });
  Grid->HeaderMenu = [this](uint32_t column, QPoint at) { ShowSortMenu(column, at); };
  Grid->RowSelected = [this](int32_t row) {
    if (TListObject* o = RowObject(row)) MapRule(o);
  };
  Grid->DataPress = [this](int32_t row, uint32_t column, Qt::MouseButton button, QPoint at) {
    MenuColumn = static_cast<int32_t>(column);
    TListObject* o = RowObject(row);
    if (o == nullptr) return;
    // The map rule goes first because a column's action may need the object already selected, as
    // the planet window's production editor does.
    MapRule(o);
    ColumnPress(row, column, button, at);
  };
  // A double click on a row centres the map on its object, whatever the
  // visible-area flag says.
  Grid->DoubleClicked = [this](int32_t row) {
    if (TListObject* o = RowObject(row); o != nullptr && MainServices() != nullptr && !FocusPointAt(o))
      MainServices()->FocusMapObject(o, true);
  };
}

void TObjectTableWindow::LoadTexts() {
  const char* s = "FPlanetTable";
  chVisibleOverlay->setText(Platform::ControlText(s, "chVisibleOverlay"));
  bnExport->setToolTip(Platform::ControlText(s, "bnExport"));
  bnRefresh->setToolTip(Platform::ControlText(s, "bnRefresh"));
  m_sAsc = Platform::ControlText(s, "sAsc");
  m_sDesc = Platform::ControlText(s, "sDesc");
  m_sAvg = Platform::ControlText(s, "sAvg");
}

QString TObjectTableWindow::WindowCaption(uint8_t view) const {
  const QString name = view < m_sViewCaption.size() ? m_sViewCaption[view] : QString();
  return QString("%1 [%2]").arg(name, Platform::ToQString(FormatGameDate(Server().ServerParams.ModelTime)));
}

bool TObjectTableWindow::ForceCentre() const {
  // Without a chosen view the answer is true; otherwise it is the reverse of that view's
  // visible-only flag.
  return cbType->currentIndex() < 0 || !m_Layout.VisibleOnly(static_cast<uint32_t>(cbType->currentIndex()));
}

void TObjectTableWindow::EditRowMemo(int32_t row, uint32_t column, TListObject* object) {
  if (Grid->Cell(row, column) == nullptr || object == nullptr || MainServices() == nullptr || !m_pTable) return;
  // The dialog runs a loop of its own while the game goes on: the table may be
  // rebuilt or lose the row, and the object may leave. The row is found again
  // by its object afterwards.
  const THeldObject held(object);
  const uint8_t view = m_pTable->View();
  // The click handler below gets no object as an argument; it travels through MemoObject, so this
  // must be set first.
  MainServices()->Selection().MemoObject = object;
  MainServices()->bnCmdMemoClick(nullptr);
  TListObject* again = held.Find();
  // Ends without touching the grid if the object is gone, the table was dropped or another view
  // was built, since the pressed cell belonged to the earlier view.
  if (again == nullptr || !m_pTable || m_pTable->View() != view) return;
  const int32_t at = RowOf(again);
  TCellValue* cell = at >= 0 ? Grid->Cell(at, column) : nullptr;
  if (cell == nullptr) return;
  // Just this cell is changed; the table is neither rebuilt nor sorted again, so the row keeps its
  // place.
  cell->Text = TString(again->Memo.c_str(), 0, 20);
  Grid->viewport()->update();
}

int32_t TObjectTableWindow::RowOf(const TListObject* object) const {
  if (!m_pTable || object == nullptr) return -1;
  for (int32_t row = 0; row < m_pTable->Count(); ++row)
    if (RowObject(row) == object) return row;
  return -1;
}

TListObject* TObjectTableWindow::RowObject(int32_t row) const {
  const auto* cell = dynamic_cast<const TCellLObject*>(Grid->Cell(row, ObjectColumn()));
  return cell != nullptr ? cell->Object : nullptr;
}

// Exact coordinates are compared, and only a focus of type otDeepSpace counts, so a focus on
// another kind of object at the same place gives false.
bool TObjectTableWindow::FocusPointAt(const TObject* object) const {
  return World().MapFocus != nullptr && World().MapFocus->Type() == otDeepSpace && object != nullptr &&
         World().MapFocus->Position.x == object->Position.x && World().MapFocus->Position.y == object->Position.y;
}

// An own object that is not selected yet gets selected; once selected it is only focused, and if
// it is also the focus nothing is called. Objects of others, or all objects while there is no own
// player, are focused but not selected. The comparisons with the focus stop a repeated click from
// making the same request again.
void TObjectTableWindow::MapRule(TListObject* object) {
  if (MainServices() == nullptr || object == nullptr) return;
  const bool centre = ForceCentre();
  if (PlayerState().SelfPlayer != nullptr && object->Object.IdOwner == PlayerState().SelfPlayer->Number) {
    if (object != World().SelectedObject) MainServices()->SelectOwnObject(object, centre);
    else if (object != World().MapFocus) MainServices()->FocusMapObject(object, centre);
  } else if (object != World().MapFocus) {
    MainServices()->FocusMapObject(object, centre);
  }
}

void TObjectTableWindow::bnRefreshClick() {
  if (cbType->currentIndex() < 0 || (!isVisible() && !RefreshesHidden())) return;
  bnRefresh->setEnabled(false);
  const auto v = static_cast<uint8_t>(cbType->currentIndex());
  // setChecked does not emit clicked, so bringing the box in line with the view does not run
  // chVisibleOverlayClick and start a second refresh.
  if (chVisibleOverlay->isChecked() != m_Layout.VisibleOnly(v)) chVisibleOverlay->setChecked(m_Layout.VisibleOnly(v));
  // The grid must let go of the old rows before reset destroys them.
  Grid->SetTable(nullptr, v);
  // The old rows go before the new are made: the new reuse their memory
  // instead of the two tables' rows standing side by side.
  m_pTable.reset();
  m_pTable = BuildModel(v);
  Grid->SetTable(m_pTable.get(), v);
  UpdateRowCount();
  setWindowTitle(WindowCaption(v));
  bnRefresh->setEnabled(true);
}

void TObjectTableWindow::UpdateRowCount() { vRecords->setText(QString::number(m_pTable ? m_pTable->Count() : 0)); }

void TObjectTableWindow::DropTable() {
  Grid->SetTable(nullptr, Grid->View());
  m_pTable.reset();
}

void TObjectTableWindow::cbTypeChange() { bnRefreshClick(); }

void TObjectTableWindow::chVisibleOverlayClick() {
  if (cbType->currentIndex() < 0) return;
  const auto v = static_cast<uint32_t>(cbType->currentIndex());
  if (chVisibleOverlay->isChecked() == m_Layout.VisibleOnly(v)) return;
  // The flag is stored first because the refresh sets the box from the layout; in the other order
  // the user's click would be undone.
  m_Layout.SetVisibleOnly(v, chVisibleOverlay->isChecked());
  bnRefreshClick();
}

void TObjectTableWindow::RemoveObjectRows(const TObject* object) {
  // Inside a run the pointer is only collected; its row stays in the table until the outermost
  // EndRemovalRun.
  if (m_RemovalRuns > 0) m_Removed.insert(object);
  else RemoveRowsOf(TObjectSet{object});
}

void TObjectTableWindow::RemoveRowsOf(const TObjectSet& objects) {
  if (!m_pTable || !RemoveRows(*m_pTable, objects)) return;
  Grid->RowsChanged();
  UpdateRowCount();
}

void TObjectTableWindow::BeginRemovalRun() { ++m_RemovalRuns; }

void TObjectTableWindow::EndRemovalRun() {
  // Runs may nest: with two begun, the first end lowers the counter to 1 and returns, the second
  // reaches 0 and removes the rows. An end without a begin does nothing.
  if (m_RemovalRuns == 0 || --m_RemovalRuns > 0) return;
  TObjectSet removed;
  removed.swap(m_Removed);
  RemoveRowsOf(removed);
}

std::string TObjectTableWindow::ExportPath(uint8_t view) const {
  return std::string(GamePath.c_str()) + "/" + ExportFile(view);
}

std::string TObjectTableWindow::ExportFirstLine(uint8_t view) const {
  return view < m_sViewCaption.size() ? Platform::FromQString(m_sViewCaption[view]) : std::string();
}

std::string TObjectTableWindow::ExportCell(uint32_t, const TCellValue& cell) const { return cell.Text.c_str(); }

std::string TObjectTableWindow::ExportText() const {
  if (!m_pTable) return {};
  TExportText text;
  text.FirstLine = ExportFirstLine(m_pTable->View());
  for (const QString& t : m_sColTitle) text.Titles.push_back(Platform::FromQString(t));
  text.Cell = [this](uint32_t c, const TCellValue& cell) { return ExportCell(c, cell); };
  if (ExportsCoordinates()) {
    text.TitleEnd = "x_coord\ty_coord";
    // The column number is taken once and captured by value; a row without an object cell there
    // still ends in zero coordinates.
    const uint32_t column = ObjectColumn();
    text.RowEnd = [column](const TStatTable::TRecord& r) {
      const auto* cell = column < r.Cells.size() ? dynamic_cast<const TCellLObject*>(r.Cells[column].get()) : nullptr;
      return ExportCoordinates(cell != nullptr ? cell->Object : nullptr);
    };
  }
  return ExportTableText(*m_pTable, Grid->Columns(), text);
}

void TObjectTableWindow::bnExportClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bnRefreshClick();
  if (m_pTable && cbType->currentIndex() >= 0) {
    const std::string path = ExportPath(static_cast<uint8_t>(cbType->currentIndex()));
    int error = 0;
    if (!Platform::WriteFileAtomic(path, ExportText(), &error))
      LogMessage("%s", WriteFailureText(path.c_str(), error).c_str());
  }
  QApplication::restoreOverrideCursor();
}

// Rebuilds the menu for one column. A plain column gets two entries with tags 1 and 0; a
// multi-value one gets two submenus whose entries carry base + element, base 100 being ascending,
// as ApplySortChoice decodes them. Check marks show only on a column that is a sort key.
void TObjectTableWindow::ShowSortMenu(uint32_t column, QPoint global) {
  if (!m_pTable || cbType->currentIndex() < 0) return;
  MenuColumn = static_cast<int32_t>(column);
  MSortOption->clear();
  const THeaderField* h = m_Layout.Header(m_pTable->View(), column);
  if (h == nullptr) return;
  const bool key = m_pTable->IsSortKey(column);
  const QString title = column < m_sColTitle.size() ? m_sColTitle[column] : QString();
  // The menu's popup call returns at once, so the choice runs later: the lambda keeps only the
  // window and tests the table again, since it may have been dropped meanwhile.
  auto choose = [this](int32_t tag, bool multi) {
    if (!m_pTable) return;
    ApplySortChoice(*m_pTable, m_Layout, static_cast<uint32_t>(MenuColumn), tag, multi);
    Grid->RowsChanged();
  };
  if (!IsMultiColumn(column)) {
    for (int32_t tag : {1, 0}) {
      QAction* a = MSortOption->addAction(MenuItemText(Title(tag ? m_sAsc : m_sDesc, title)));
      a->setData(tag);
      a->setCheckable(true);
      a->setChecked(key && (h->SortAsc != 0) == (tag != 0));
      connect(a, &QAction::triggered, this, [choose, tag] { choose(tag, false); });
    }
  } else {
    const std::vector<QString> names = MultiNames();
    for (int32_t base : {100, 0}) {
      const bool ascending = base == 100;
      QMenu* sub = MSortOption->addMenu(MenuItemText(Title(ascending ? m_sAsc : m_sDesc, title)));
      sub->menuAction()->setCheckable(true);
      sub->menuAction()->setChecked(key && (h->SortAsc != 0) == ascending);
      auto item = [&](const QString& text, int32_t element) {
        QAction* a = sub->addAction(MenuItemText(text));
        a->setData(base + element);
        a->setCheckable(true);
        a->setChecked(key && (h->SortAsc != 0) == ascending && h->SortnValue == element);
        // The tag is captured by value because the loop's base and the item lambda are gone when
        // the action fires.
        connect(a, &QAction::triggered, this, [choose, tag = base + element] { choose(tag, true); });
      };
      for (size_t i = 0; i < names.size(); ++i) item(names[i], static_cast<int32_t>(i));
      sub->addSeparator();
      // The average takes the element after the last name: with three names it is element 3, so
      // tag 103 ascending and 3 descending.
      item(m_sAvg, static_cast<int32_t>(names.size()));
    }
  }
  MSortOption->popup(global);
}

void TObjectTableWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Dropping the old table makes FormResize find none and build a fresh one, so a window opened
  // over a loaded universe starts with current rows.
  DropTable();
  FormResize();
}

void TObjectTableWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  FormResize();
}

void TObjectTableWindow::FormResize() {
  const int minWidth = cbType->width() + chVisibleOverlay->width() + bnExport->width() + 3 * bnRefresh->width() + 20;
  const int minHeight = 4 * 33;
  setMinimumSize(minWidth, minHeight);
  Panel1->setGeometry(0, 0, width(), 33);
  // The buttons are placed from the right edge: at width 720 bnRefresh sits at x 690 and bnExport
  // at 660, which leaves the count label 257 pixels.
  bnRefresh->move(Panel1->width() - bnRefresh->width() - 4, 4);
  bnExport->move(bnRefresh->x() - (bnExport->width() + 4), 4);
  vRecords->setGeometry(chVisibleOverlay->geometry().right() + 8, 6,
                        std::max(20, bnExport->x() - chVisibleOverlay->geometry().right() - 12), 20);
  Grid->setGeometry(0, 33, width(), height() - 33);
  // A resize builds a table only if there is none, so dragging the border does not rebuild it; the
  // window must also be visible and the universe loaded.
  if (isVisible() && Session().Universe != nullptr && (Server().UniverseState & usLoaded) && !m_pTable)
    bnRefreshClick();
}

void TObjectTableWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace Game
