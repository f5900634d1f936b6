#include "client/ui/mailwin/mailgrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "client/ui/mailwin/maillogic.h"
#include "platform/text/codepage.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

class TCellDelegate : public QStyledItemDelegate {
 public:
  explicit TCellDelegate(TMailGrid& grid) : QStyledItemDelegate(&grid), m_Grid(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TMailTable::TRecord* row = m_Grid.Table().Row(index.row());
    const uint32_t column = m_Grid.ColumnAt(index.column());
    if (row == nullptr || column >= mcColumns || !m_Grid.DrawCell) return;
    painter->save();
    m_Grid.DrawCell(*painter, option.rect, column, *row, index.row() + 1, (option.state & QStyle::State_Selected) != 0);
    painter->restore();
  }

 private:
  TMailGrid& m_Grid;
};

}  // namespace

TMailGrid::TMailGrid(TMailTable& table, QWidget* parent) : QTableWidget(parent), m_Table(table) {
  setItemDelegate(new TCellDelegate(*this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(16);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(true);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
    if (m_Updating == 0 && now.isValid()) Q_EMIT RowSelected(now.row() + 1);
  });
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
    if (m_Updating == 0) StorePlaces();
  });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    if (m_Updating != 0) return;
    const uint32_t column = ColumnAt(logical);
    if (THeaderField* h = TMailTable::ClassLayout().Header(m_Table.View(), column)) h->Width = size;
    if (column == mcText) FillRows();
  });
  connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](QPoint at) {
    const uint32_t column = ColumnAt(horizontalHeader()->logicalIndexAt(at));
    if (column < mcColumns) Q_EMIT HeaderRightClicked(column, horizontalHeader()->mapToGlobal(at));
  });
}

uint32_t TMailGrid::ColumnAt(int logical) const {
  return logical >= 0 && static_cast<size_t>(logical) < m_Columns.size() ? m_Columns[logical] : mcColumns;
}

std::vector<uint32_t> TMailGrid::DisplayOrder() const {
  std::vector<uint32_t> out;
  for (int visual = 0; visual < columnCount(); ++visual)
    out.push_back(ColumnAt(horizontalHeader()->logicalIndex(visual)));
  return out;
}

void TMailGrid::StorePlaces() {
  TTableLayout& layout = TMailTable::ClassLayout();
  for (int logical = 0; logical < columnCount(); ++logical)
    if (THeaderField* h = layout.Header(m_Table.View(), ColumnAt(logical)))
      h->Position = horizontalHeader()->visualIndex(logical);
  viewport()->update();
}

void TMailGrid::LayoutColumns(const std::vector<QString>& captions) {
  ++m_Updating;
  TTableLayout& layout = TMailTable::ClassLayout();
  const uint8_t view = m_Table.View();
  // The shown columns by their saved places.
  std::vector<std::pair<int32_t, uint32_t>> places;
  for (uint32_t c = 0; c < mcColumns; ++c) {
    const THeaderField* h = layout.Header(view, c);
    if (h != nullptr && h->Position != -1 && h->IsShow) places.push_back({h->Position, c});
  }
  std::sort(places.begin(), places.end());
  m_Columns.clear();
  for (const auto& p : places) m_Columns.push_back(p.second);
  layout.ShownCount = static_cast<int32_t>(m_Columns.size());
  // The header keeps no moved sections from an earlier layout.
  horizontalHeader()->reset();
  setColumnCount(0);
  setColumnCount(static_cast<int>(m_Columns.size()));
  const int32_t firstKey = layout.SortFields(view)[0];
  for (int i = 0; i < columnCount(); ++i) {
    const uint32_t c = m_Columns[i];
    auto* item = new QTableWidgetItem(c < captions.size() ? captions[c] : QString());
    item->setForeground(static_cast<int32_t>(c) == firstKey ? QColor(0, 0, 128) : QColor(0, 0, 0));
    setHorizontalHeaderItem(i, item);
    const int32_t width = layout.Header(view, c)->Width;
    setColumnWidth(i, width > 0 ? width : horizontalHeader()->defaultSectionSize());
  }
  // The text column takes what the others leave.
  for (int i = 0; i < columnCount(); ++i) horizontalHeader()->setSectionResizeMode(i, QHeaderView::Interactive);
  --m_Updating;
  viewport()->update();
}

void TMailGrid::FitTextColumn() {
  int text = -1, others = 0;
  for (int i = 0; i < columnCount(); ++i) {
    if (ColumnAt(i) == mcText) text = i;
    else others += columnWidth(i);
  }
  if (text < 0) return;
  const THeaderField* h = TMailTable::ClassLayout().Header(m_Table.View(), mcText);
  const int wanted = h != nullptr && h->Width > 0 ? h->Width : horizontalHeader()->defaultSectionSize();
  const int room = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width() - others;
  ++m_Updating;
  setColumnWidth(text, std::max(60, std::min(wanted, room)));
  --m_Updating;
}

void TMailGrid::resizeEvent(QResizeEvent* e) {
  QTableWidget::resizeEvent(e);
  FitTextColumn();
  FillRows();
}

void TMailGrid::FillRows() {
  ++m_Updating;
  setRowCount(m_Table.Count());
  int textWidth = 171;
  for (int i = 0; i < columnCount(); ++i)
    if (ColumnAt(i) == mcText) textWidth = columnWidth(i);
  // The cell is the column less its grid line, and the text keeps 2 px each side.
  const int width = std::max(textWidth - 5, 10);
  const QFont shownFont = font();
  const uint16_t codePage = Platform::GetCodePage();
  const bool sameMeasure = width == m_HeightsWidth && shownFont == m_HeightsFont && codePage == m_HeightsCodePage;
  // The rows and their heights are those of the last fill: only the cells are
  // drawn anew (read marks, the selection).
  if (sameMeasure && m_FilledRevision == m_Table.Revision()) {
    --m_Updating;
    viewport()->update();
    return;
  }
  // Texts of rows no longer listed (another filter, deleted mail) go when
  // they far outnumber the rows, so the heights kept stay near the list's size.
  if (!sameMeasure || m_Heights.size() > 4 * static_cast<size_t>(m_Table.Count()) + 4096) {
    m_Heights.clear();
    m_HeightsWidth = width;
    m_HeightsFont = shownFont;
    m_HeightsCodePage = codePage;
  }
  const QFontMetrics metrics(shownFont);
  // A header that paints works out where each resized row now starts, which
  // after the first resize is a pass over all rows before it: with many rows
  // changed (an arrival moves every row below it) that is a pass per row. The
  // row header is hidden; the grid is repainted as a whole below.
  QHeaderView* rows = verticalHeader();
  const bool rowsPaint = rows->updatesEnabled();
  rows->setUpdatesEnabled(false);
  for (int r = 0; r < m_Table.Count(); ++r) {
    const TCellValue* cell = m_Table.GetCell(mcText, r);
    const char* text = cell != nullptr ? cell->Text.c_str() : "";
    auto known = m_Heights.find(std::string_view(text));
    if (known == m_Heights.end()) {
      const QString shown = Platform::ToQString(PlainMailText(text).c_str());
      const int height = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, shown).height() + 2;
      known = m_Heights.emplace(text, std::max(height, 34)).first;
    }
    if (rowHeight(r) != known->second) setRowHeight(r, known->second);
  }
  if (rowsPaint) rows->setUpdatesEnabled(true);
  m_FilledRevision = m_Table.Revision();
  --m_Updating;
  viewport()->update();
}

void TMailGrid::SelectRow(int row) {
  if (row < 1 || row > rowCount()) return;
  const int column = std::max(currentColumn(), 0);
  if (currentRow() == row - 1) {
    Q_EMIT RowSelected(row);
    return;
  }
  setCurrentCell(row - 1, column);
  scrollTo(model()->index(row - 1, column));
}

void TMailGrid::mousePressEvent(QMouseEvent* e) {
  const QModelIndex at = indexAt(e->position().toPoint());
  if (e->button() == Qt::RightButton && at.isValid()) {
    setCurrentCell(at.row(), at.column());
    Q_EMIT DataRightClicked(at.row() + 1, ColumnAt(at.column()), e->globalPosition().toPoint());
    return;
  }
  // A click on the row the list had selected by itself chooses it too,
  // though the current row does not change.
  const bool current = at.isValid() && at.row() == currentRow();
  QTableWidget::mousePressEvent(e);
  if (e->button() == Qt::LeftButton && current && m_Updating == 0) Q_EMIT RowSelected(at.row() + 1);
  if (e->button() == Qt::LeftButton && at.isValid())
    Q_EMIT LeftClicked(at.row() + 1, ColumnAt(at.column()), e->globalPosition().toPoint());
}

void TMailGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  const QModelIndex at = indexAt(e->position().toPoint());
  QTableWidget::mouseDoubleClickEvent(e);
  if (e->button() == Qt::LeftButton && at.isValid()) Q_EMIT RowDoubleClicked(at.row() + 1, ColumnAt(at.column()));
}

}  // namespace Game
