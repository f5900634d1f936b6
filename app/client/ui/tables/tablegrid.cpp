/*
 * Shows a statistics table in a Qt view whose columns can be moved and sized by the player. The
 * model stores no cells: it asks the grid, which turns a place on screen into a table column
 * through m_Columns.Order, and the callbacks given to the grid supply texts, colours, pieces and
 * swatches. SetTable lays out the columns for a table and view, and RowsChanged has to follow a
 * change of its rows. While the code itself lays out, m_Laying is set so that header and selection
 * signals are not taken for the player's acts; real moves and widths go back to the layout.
 */
#include "client/ui/tables/tablegrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gdi/colors.h"

namespace Game {

// The lowest byte is red and the third blue, so 0x800000 becomes the dark blue (0, 0, 128).
QColor WinColour(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

namespace {

constexpr int kSegmentsRole = kCellSegmentsRole;
constexpr int kSwatchRole = Qt::UserRole + 2;

// The pieces of a cell of several values are drawn from this far into the
// cell, each at least its least advance after the one before.
constexpr int kSegmentsInset = 3;

// About the characters a cell shows, to find its widest ones cheaply (a table
// may hold tens of thousands of rows): its text, or the digits of the values
// of a cell of several values with their unit and gap.
uint32_t ShownLength(const TCellValue& cell) {
  // Counts the digits before the decimal point plus three characters for unit and gap: 250 is
  // divided down twice and gives 4 + 2 = 6. The sign is not counted.
  auto digits = [](double v) {
    uint32_t n = 4;
    for (double a = std::fabs(v); a >= 10; a /= 10) ++n;
    return n;
  };
  uint32_t length = cell.Text.Length();
  if (const auto* m = dynamic_cast<const TCellMineral*>(&cell)) {
    for (int i = 0; i < 3; ++i) length += digits(m->Values[i]);
  } else if (const auto* m = dynamic_cast<const TCellMMineral*>(&cell)) {
    for (int i = 0; i < 4; ++i) length += digits(m->Values[i]);
  }
  return length;
}

// Cells of several values: each piece in its colour, side by side; a colour
// swatch for the relations window's colour column.
class TCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // A cell of several values needs the room its pieces are drawn in.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant segments = index.data(kSegmentsRole);
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!segments.isValid()) return size;
    const QVariantList list = segments.toList();
    const QFontMetrics fm(option.font);
    // Every piece carries the same least advance, counted in digits, so the first one's will do.
    // With an advance of 3 and a zero 7 pixels wide, a piece takes at least 3 x 7 + 4 = 25 pixels.
    const int minAdvance = list.isEmpty() ? 0 : list.front().toList().value(2).toInt() * fm.horizontalAdvance('0') + 4;
    int x = kSegmentsInset;
    for (qsizetype i = 0; i < list.size(); ++i) {
      const int width = fm.horizontalAdvance(list[i].toList().value(0).toString());
      // The steps have to match those in paint, or the fitted column would cut off its last piece.
      // That last piece counts with its bare width, as nothing follows it.
      x += i + 1 < list.size() ? std::max(width + 4, minAdvance) : width;
    }
    size.setWidth(x + kSegmentsInset);
    return size;
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant segments = index.data(kSegmentsRole);
    const QVariant swatch = index.data(kSwatchRole);
    if (!segments.isValid() && !swatch.isValid()) return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    QStyledItemDelegate::paint(painter, plain, QModelIndex());
    painter->save();
    const QRect r = option.rect.adjusted(kSegmentsInset - 1, 1, -(kSegmentsInset - 1), -1);
    // A swatch takes precedence: a cell that has both a swatch and pieces shows only the colour.
    if (swatch.isValid()) {
      painter->fillRect(r, swatch.value<QColor>());
      painter->restore();
      return;
    }
    const QVariantList list = segments.toList();
    const QFontMetrics fm(option.font);
    // The rectangle starts 2 pixels into the cell, so one more puts the first piece at
    // kSegmentsInset, where sizeHint begins to count.
    int x = r.left() + 1;
    const int minAdvance = list.isEmpty() ? 0 : list.front().toList().value(2).toInt() * fm.horizontalAdvance('0') + 4;
    for (const QVariant& v : list) {
      const QVariantList piece = v.toList();
      const QString text = piece.value(0).toString();
      painter->setPen(piece.value(1).value<QColor>());
      painter->setClipRect(r);
      painter->drawText(QRect(x, r.top(), r.right() + 1 - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
      x += std::max(fm.horizontalAdvance(text) + 4, minAdvance);
      // The next piece would start beyond the cell, so the rest need not be drawn.
      if (x > r.right()) break;
    }
    painter->restore();
  }
};

// The header row: each title set as LayTitle says, as tall as the tallest
// title needs.
class TTitleHeader : public QHeaderView {
 public:
  explicit TTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  int Margin() const { return style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this); }
  // Worked out at each call from the section's present width, so sizeHint and paintSection agree
  // on the lines and nothing stored can go stale when a column is sized.
  TTitleLayout Layout(int logical) const {
    const QString title = model() != nullptr ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
    return LayTitle(title, fontMetrics(), sectionSize(logical), Margin());
  }

  QSize sizeHint() const override {
    QSize size = QHeaderView::sizeHint();
    if (model() == nullptr) return size;
    // The usual height is the least one; sections that are hidden or have no width do not make the
    // header taller.
    int height = size.height();
    for (int i = 0; i < count(); ++i)
      if (!isSectionHidden(i) && sectionSize(i) > 0) height = std::max(height, Layout(i).Height);
    size.setHeight(height);
    return size;
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    if (!rect.isValid()) return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logical;
    // Without its text the style draws only the section's background and frame, and the title is
    // set over it below.
    option.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    const TTitleLayout title = Layout(logical);
    if (title.Lines.isEmpty()) return;
    painter->save();
    const QVariant colour = model()->headerData(logical, Qt::Horizontal, Qt::ForegroundRole);
    painter->setPen(colour.isValid() ? colour.value<QColor>() : palette().color(QPalette::ButtonText));
    painter->setFont(font());
    painter->setClipRect(rect);
    const int m = Margin();
    const QString text = title.Lines.join(QLatin1Char('\n'));
    if (title.Upwards) {
      // Turned a quarter left: the text runs from the bottom up.
      painter->translate(rect.left(), rect.bottom() + 1);
      painter->rotate(-90);
      // After the turn x runs up the section and y to the right, so height and width change
      // places: a section 40 wide and 100 high with a margin of 4 gives a text box 92 long and 40
      // across.
      painter->drawText(QRect(m, 0, rect.height() - 2 * m, rect.width()), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
      painter->drawText(rect.adjusted(m, 0, -m, 0), Qt::AlignCenter, text);
    }
    painter->restore();
  }
};

}  // namespace

// Sets a title across if each of its words fits the column, and otherwise turns it upwards. Height
// is what the header needs for it, margins included; a title without words gives no lines and
// height 0.
TTitleLayout LayTitle(const QString& title, const QFontMetrics& metrics, int sectionWidth, int margin) {
  TTitleLayout out;
  const int room = sectionWidth - 2 * margin;
  const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) return out;
  // Across, broken between words.
  bool fits = true;
  for (const QString& word : words) fits = fits && metrics.horizontalAdvance(word) <= room;
  if (fits) {
    QString line;
    for (const QString& word : words) {
      const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      // Fills each line as far as it goes. With room for 72, words 30, 40 and 20 wide and spaces
      // of 4, the second word would make 74 and starts a new line, where the third still fits at
      // 64.
      if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
        out.Lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    // The loop stores a line only when the next one begins, so the last is still to be added.
    out.Lines.push_back(line);
    out.Height = static_cast<int>(out.Lines.size()) * metrics.lineSpacing() + 2 * margin;
    return out;
  }
  // Upwards: two lines when the column is wide enough for them, the break
  // between words nearest the middle.
  out.Upwards = true;
  const QString whole = words.join(QLatin1Char(' '));
  // Lines turned upwards lie side by side, so two of them need a column two line heights wide: 28
  // pixels at a spacing of 14.
  if (words.size() > 1 && sectionWidth >= 2 * metrics.lineSpacing()) {
    int best = 1, bestLonger = INT32_MAX;
    for (int split = 1; split < words.size(); ++split) {
      const int longer = std::max(metrics.horizontalAdvance(words.mid(0, split).join(QLatin1Char(' '))),
                                  metrics.horizontalAdvance(words.mid(split).join(QLatin1Char(' '))));
      // Keeps the split whose longer half is shortest, the earlier one on a tie. Words 30, 20 and
      // 40 wide with spaces of 4 give 64 when split after the first and 54 after the second, so
      // the second split wins.
      if (longer < bestLonger) {
        bestLonger = longer;
        best = split;
      }
    }
    out.Lines = {words.mid(0, best).join(QLatin1Char(' ')), words.mid(best).join(QLatin1Char(' '))};
  } else {
    out.Lines = {whole};
  }
  int longest = 0;
  for (const QString& line : out.Lines) longest = std::max(longest, metrics.horizontalAdvance(line));
  // The text runs vertically here, so its length, not the number of lines, sets the height.
  out.Height = longest + 2 * margin;
  return out;
}

int TTableGridModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no rows below them.
  if (parent.isValid() || m_Grid.Table() == nullptr) return 0;
  return m_Grid.Table()->Count();
}

int TTableGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_Grid.Columns().Order.size());
}

QVariant TTableGridModel::data(const QModelIndex& index, int role) const {
  // The index holds the column's place on screen, while the cells and the callbacks go by the
  // table's own column number.
  const int32_t c = m_Grid.ModelColumn(index.column());
  if (c < 0) return {};
  const TCellValue* cell = m_Grid.Cell(index.row(), static_cast<uint32_t>(c));
  if (cell == nullptr) return {};
  const auto column = static_cast<uint32_t>(c);
  switch (role) {
    case Qt::DisplayRole:
      if (m_Grid.Segments) {
        int advance = 0;
        // The delegate draws the pieces itself, so the display text stays empty. RowTexts also
        // takes the empty text as its sign to join the pieces.
        if (!m_Grid.Segments(column, *cell, advance).empty()) return {};
      }
      return m_Grid.Text ? m_Grid.Text(column, *cell) : QString::fromLatin1(cell->Text.c_str());
    case Qt::ForegroundRole: {
      const bool selected = m_Grid.selectionModel() != nullptr && m_Grid.selectionModel()->isSelected(index);
      // The colour is adapted to the background it will stand on, which differs between a selected
      // and an unselected row.
      if (m_Grid.Colour) return m_Grid.Readable(m_Grid.Colour(column, *cell, selected), selected);
      return {};
    }
    case Qt::FontRole:
      if (m_Grid.Bold && m_Grid.Bold(column, *cell)) {
        QFont f = m_Grid.font();
        f.setBold(true);
        return f;
      }
      return {};
    case kSegmentsRole: {
      if (!m_Grid.Segments) return {};
      int advance = 0;
      // The callback reports the least advance through its last argument. It is stored with each
      // piece because the delegate reads it from there.
      const std::vector<TCellSegment> pieces = m_Grid.Segments(column, *cell, advance);
      if (pieces.empty()) return {};
      const bool selected = m_Grid.selectionModel() != nullptr && m_Grid.selectionModel()->isSelected(index);
      QVariantList list;
      for (const TCellSegment& s : pieces)
        list.push_back(QVariantList{s.Text, m_Grid.Readable(s.Colour, selected), advance});
      return list;
    }
    case kSwatchRole: {
      QColor colour;
      if (m_Grid.Swatch && m_Grid.Swatch(column, *cell, colour)) return colour;
      return {};
    }
    default:
      return {};
  }
}

QVariant TTableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  const int32_t c = m_Grid.ModelColumn(section);
  if (c < 0) return {};
  if (role == Qt::DisplayRole) return static_cast<size_t>(c) < m_Grid.Titles.size() ? m_Grid.Titles[c] : QString();
  // The title of the column that comes first in the sort order is navy, the others are black.
  if (role == Qt::ForegroundRole)
    return WinColour(m_Grid.Layout().SortFields(m_Grid.View())[0] == c ? clNavy : clBlack);
  return {};
}

TTableGrid::TTableGrid(const char* name, TTableLayout& layout, QWidget* parent)
    : QTableView(parent), m_Layout(layout), m_Model(*this) {
  setObjectName(name);
  setHorizontalHeader(new TTitleHeader(this));
  setModel(&m_Model);
  setItemDelegate(new TCellDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(16);
  verticalHeader()->setMinimumSectionSize(10);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultSectionSize(80);
  horizontalHeader()->setMinimumSectionSize(8);
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  QPalette p = palette();
  p.setColor(QPalette::Base, WinColour(clTableBack));
  p.setColor(QPalette::Window, WinColour(clTableBack));
  p.setColor(QPalette::Highlight, QColor(160, 160, 160));
  p.setColor(QPalette::HighlightedText, Qt::black);
  setPalette(p);
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TTableGrid::SectionMoved);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TTableGrid::SectionResized);
  connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& at) {
    // Right of the last column the header answers -1, which ModelColumn passes on as -1, so no
    // menu opens there.
    const int32_t c = ModelColumn(horizontalHeader()->logicalIndexAt(at));
    if (c >= 0 && m_pTable != nullptr && HeaderMenu)
      HeaderMenu(static_cast<uint32_t>(c), horizontalHeader()->mapToGlobal(at));
  });
  // The selection model comes into being with setModel, so this connection has to be made after
  // it.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now, const QModelIndex&) {
            if (!m_Laying && now.isValid() && RowSelected) RowSelected(now.row());
          });
}

// Shows a table in the given view; null empties the grid. The table must stay alive until another
// is set, because the model reads from it whenever the view asks.
void TTableGrid::SetTable(TStatTable* table, uint8_t view) {
  m_Laying = true;
  m_pTable = table;
  m_View = view;
  // The columns have to be in place before the reset, after which the view asks the model for
  // their number.
  m_Columns = LayoutGridColumns(m_Layout, view);
  m_Model.Reset();
  for (size_t p = 0; p < m_Columns.Widths.size(); ++p)
    horizontalHeader()->resizeSection(
        static_cast<int>(p), m_Columns.Widths[p] >= 0 ? m_Columns.Widths[p] : horizontalHeader()->defaultSectionSize());
  FitColumns();
  m_Laying = false;
  // Comes last because the header's height depends on the final widths, and SectionResized leaves
  // it alone while m_Laying is set.
  FitHeader();
}

QColor TTableGrid::Readable(const QColor& colour, bool selected) const {
  return Platform::ReadableOn(colour, palette().color(selected ? QPalette::Highlight : QPalette::Base), kCellContrast);
}

// Widens the columns that still have their default width until their longest cells fit. Callers
// set m_Laying first: otherwise SectionResized would record the fitted widths as the player's own,
// and those columns would no longer be fitted.
void TTableGrid::FitColumns() {
  if (m_pTable == nullptr) return;
  const int32_t rows = m_pTable->Count();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // The texts of most characters are the widest: only they are measured.
  constexpr size_t kMeasured = 12;
  // The columns the player has not sized, each with its longest cells
  // (characters, row), found in one pass over the rows: a large table's rows
  // and cells lie all over the heap, and each is read once.
  struct TFit {
    int Position;
    uint32_t Column;
    bool Several;  // a cell of several values (minerals or cargo)
    std::vector<std::pair<uint32_t, int32_t>> Longest;
  };
  std::vector<TFit> fits;
  for (int p = 0; p < m_Model.columnCount(); ++p) {
    const int32_t c = ModelColumn(p);
    const THeaderField* h = m_Layout.Header(m_View, static_cast<uint32_t>(c));
    // A width other than the default counts as chosen and is left as it is.
    if (h == nullptr || h->Width != m_Layout.DefaultWidth(m_View, static_cast<uint32_t>(c))) continue;
    const TCellKind kind = m_pTable->Kind(static_cast<uint32_t>(c));
    fits.push_back({p, static_cast<uint32_t>(c), kind == TCellKind::Mineral || kind == TCellKind::MMineral, {}});
  }
  if (fits.empty()) return;
  for (int32_t r = 0; r < rows; ++r) {
    // The cells and texts of the rows a few places on are on their way.
    if (r + 8 < rows) __builtin_prefetch(m_pTable->Row(r + 8)->Cells.data());
    if (r + 4 < rows)
      for (const TFit& f : fits) __builtin_prefetch(m_pTable->GetCell(f.Column, r + 4));
    if (r + 2 < rows)
      for (const TFit& f : fits)
        if (const TCellValue* cell = m_pTable->GetCell(f.Column, r + 2)) __builtin_prefetch(cell->Text.c_str());
    const TStatTable::TRecord& row = *m_pTable->Row(r);
    for (TFit& f : fits) {
      // A row may hold fewer cells than the table has columns, so the index is checked against the
      // row itself.
      const TCellValue* cell = f.Column < row.Cells.size() ? row.Cells[f.Column].get() : nullptr;
      if (cell == nullptr) continue;
      const uint32_t length = f.Several ? ShownLength(*cell) : cell->Text.Length();
      std::vector<std::pair<uint32_t, int32_t>>& longest = f.Longest;
      // With twelve cells kept, one no longer than the shortest of them cannot displace any; of
      // equal lengths the earlier row stays.
      if (longest.size() == kMeasured && length <= longest.back().first) continue;
      longest.emplace_back(length, r);
      // At most thirteen entries are sorted here, and the shortest then drops off the end.
      std::sort(longest.begin(), longest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      if (longest.size() > kMeasured) longest.pop_back();
    }
  }
  for (const TFit& f : fits) {
    int need = 0;
    for (const auto& [length, r] : f.Longest) {
      const QModelIndex i = m_Model.index(r, f.Position);
      QStyleOptionViewItem cell = option;
      // The character counts only pick the candidates; the width itself comes from the delegate,
      // in the font and with the text the cell is shown with.
      need = std::max(need, itemDelegate()->sizeHint(cell, i).width());
    }
    // Columns only grow here: one that is already wide enough keeps its width, even after its long
    // cells have gone.
    if (need > horizontalHeader()->sectionSize(f.Position)) horizontalHeader()->resizeSection(f.Position, need);
  }
}

// Has the view ask the header for its height again, as a new width can break a title into other
// lines or turn it upwards.
void TTableGrid::FitHeader() {
  horizontalHeader()->updateGeometry();
  updateGeometries();
  horizontalHeader()->viewport()->update();
}

void TTableGrid::RowsChanged() {
  // The reset clears the current row, so its number is read first. It is restored by number, not
  // by record: after a new sort the same place is current, whatever row now stands there, and a
  // number past the end leaves none.
  const int32_t row = CurrentRow();
  m_Laying = true;
  m_Model.Reset();
  if (row >= 0 && m_pTable != nullptr && row < m_pTable->Count()) setCurrentIndex(m_Model.index(row, 0));
  FitColumns();
  m_Laying = false;
  viewport()->update();
  horizontalHeader()->viewport()->update();
}

// Turns a place on screen into a table column, or -1 outside the columns. With the order 2, 0, 1
// place 0 gives column 2.
int32_t TTableGrid::ModelColumn(int32_t position) const {
  if (position < 0 || static_cast<size_t>(position) >= m_Columns.Order.size()) return -1;
  return m_Columns.Order[position];
}

TCellValue* TTableGrid::Cell(int32_t row, uint32_t column) const {
  // Only a missing table and a negative row are caught here; the upper bounds are left to GetCell.
  return m_pTable != nullptr && row >= 0 ? m_pTable->GetCell(column, row) : nullptr;
}

int32_t TTableGrid::CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void TTableGrid::SelectRow(int32_t row) {
  if (m_pTable == nullptr || row < 0 || row >= m_pTable->Count()) return;
  // Unlike in RowsChanged, m_Laying is not set by this method, so a change of row reaches the
  // RowSelected callback.
  setCurrentIndex(m_Model.index(row, 0));
}

// Gives a row's texts in the order of the columns on screen. The pieces of a cell of several
// values are joined by spaces, so "12" and "5" become "12 5".
std::vector<QString> TTableGrid::RowTexts(int32_t row) const {
  std::vector<QString> texts;
  for (int p = 0; p < m_Model.columnCount(); ++p) {
    const QModelIndex i = m_Model.index(row, p);
    QString text = i.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) {
      const QVariantList list = i.data(kSegmentsRole).toList();
      for (const QVariant& v : list) text += (text.isEmpty() ? "" : " ") + v.toList().value(0).toString();
    }
    texts.push_back(text);
  }
  return texts;
}

void TTableGrid::mousePressEvent(QMouseEvent* e) {
  QTableView::mousePressEvent(e);
  const QModelIndex i = indexAt(e->position().toPoint());
  if (!i.isValid() || m_pTable == nullptr) return;
  // Makes the pressed row current for the other buttons too, before DataPress is told, so a menu
  // opened from there finds the right row.
  if (e->button() != Qt::LeftButton) setCurrentIndex(i);
  const int32_t c = ModelColumn(i.column());
  if (c >= 0 && DataPress) DataPress(i.row(), static_cast<uint32_t>(c), e->button(), e->globalPosition().toPoint());
}

void TTableGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  QTableView::mouseDoubleClickEvent(e);
  const QModelIndex i = indexAt(e->position().toPoint());
  // Reports the row under the pointer, not the current one; a double click below the last row does
  // nothing.
  if (i.isValid() && m_pTable != nullptr && DoubleClicked) DoubleClicked(i.row());
}

void TTableGrid::SectionMoved(int, int from, int to) {
  if (m_Laying) return;
  // The header's own order goes back to that of the model: the grid shows
  // the moved column at its new place through the layout instead.
  m_Laying = true;
  horizontalHeader()->blockSignals(true);
  // Moving the section back keeps its logical index equal to its place, on which the loops over
  // positions rely. The signals are blocked so that the move back is not reported as another move.
  horizontalHeader()->moveSection(to, from);
  horizontalHeader()->blockSignals(false);
  MoveGridColumn(m_Columns, from, to, m_Layout, m_View);
  // The sections have stayed where they were, so each takes over the width of the column it shows
  // now.
  for (size_t p = 0; p < m_Columns.Widths.size(); ++p)
    horizontalHeader()->resizeSection(
        static_cast<int>(p), m_Columns.Widths[p] >= 0 ? m_Columns.Widths[p] : horizontalHeader()->defaultSectionSize());
  FitColumns();
  m_Laying = false;
  // The titles belong to the places, and a move can change those of several, so the whole header
  // is announced as changed.
  m_Model.headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_Columns.Order.size()) - 1);
  viewport()->update();
  FitHeader();
}

void TTableGrid::SectionResized(int logical, int, int newSize) {
  // A new width can change how the title is broken and so the height of the header; during a
  // layout the caller sees to that once at the end.
  if (!m_Laying) FitHeader();
  if (m_Laying || logical < 0 || static_cast<size_t>(logical) >= m_Columns.Widths.size()) return;
  // Only the column the player sized keeps its width: the others go on
  // fitting what they show.
  m_Columns.Widths[logical] = newSize;
  // FitColumns compares the width in the layout with the default to know which columns to pass
  // over.
  KeepGridWidth(logical, newSize, m_Layout, m_View);
}

}  // namespace Game
