// The grid of the events window and of the mail window: one row per row of the
// list model, the model's shown columns in their saved places and widths, the
// columns movable and sizable, whole rows selected. The window draws the data
// cells; the grid keeps the columns' places and widths in the model's layout.
#pragma once
#include <QFont>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/model/mail/mailtable.h"

namespace Game {

class TMailGrid : public QTableWidget {
  Q_OBJECT

 public:
  TMailGrid(TMailTable& table, QWidget* parent);

  // Draws one data cell: the painter, the cell, the model column, the row
  // and its 1-based place, whether it is selected.
  std::function<void(QPainter&, const QRect&, uint32_t, TMailTable::TRecord&, int, bool)> DrawCell;

  // Columns, places and widths from the view's layout; the captions by column.
  void LayoutColumns(const std::vector<QString>& captions);
  // The rows of the model, each as high as its text needs (at least 34 px).
  void FillRows();
  // The model column of a grid column (logical index); mcColumns for none.
  uint32_t ColumnAt(int logical) const;
  // The shown model columns in display order.
  std::vector<uint32_t> DisplayOrder() const;
  // The 1-based selected row, 0 none.
  int CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }
  void SelectRow(int row);
  TMailTable& Table() { return m_Table; }

 Q_SIGNALS:
  void RowSelected(int row);
  void RowDoubleClicked(int row, uint32_t column);
  // A right click on a data row (after it was selected) or on the header.
  void DataRightClicked(int row, uint32_t column, QPoint global);
  void HeaderRightClicked(uint32_t column, QPoint global);
  void LeftClicked(int row, uint32_t column, QPoint global);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // A grid narrower than its columns gives the text column only the room the
  // others leave (its saved width stays), so no column is cut off.
  void FitTextColumn();
  void StorePlaces();
  TMailTable& m_Table;
  std::vector<uint32_t> m_Columns;  // by logical index
  int m_Updating = 0;
  // The row heights measured so far, by the row's stored text, all at the
  // text width, font and code page below. The list is filled anew on every
  // step through it and every notification, and wrapping tens of thousands of
  // texts each time would make each of those take a good part of a second;
  // a text seen before at the same width needs only the look-up.
  struct TTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, int, TTextHash, std::equal_to<>> m_Heights;
  int m_HeightsWidth = -1;
  QFont m_HeightsFont;
  uint16_t m_HeightsCodePage = 0;
  // The table's revision the rows were last filled from.
  uint64_t m_FilledRevision = UINT64_MAX;
};

// The filter combo box's entries: the name, green while the filter (not the
// one showing everything) has unread mail, and its match count in bold after it.
// An entry names its record (find looks it up in the store as it is now).
template <class TRecordT>
class TFilterDelegate : public QStyledItemDelegate {
 public:
  TFilterDelegate(QObject* parent, std::function<const TRecordT*(const QVariant& item)> find)
      : QStyledItemDelegate(parent), m_Find(std::move(find)) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TRecordT* record = m_Find ? m_Find(index.data(Qt::UserRole)) : nullptr;
    const bool focused = (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) != 0;
    const bool unread = record != nullptr && record->Id != -1 && record->HasUnread != 0;
    p->save();
    QColor back = focused ? option.palette.highlight().color() : option.palette.base().color();
    QColor fore = focused ? option.palette.highlightedText().color() : option.palette.text().color();
    if (unread) {
      if (focused) back = QColor(0, 128, 0), fore = Qt::white;
      else fore = QColor(0, 128, 0);
    }
    p->fillRect(option.rect, back);
    p->setPen(fore);
    const QString name = index.data(Qt::DisplayRole).toString();
    QRect r = option.rect.adjusted(4, 0, 0, 0);
    p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, name);
    if (record != nullptr && record->MatchCount != 0) {
      QFont bold = p->font();
      bold.setBold(true);
      const int after = option.fontMetrics.horizontalAdvance(name) + 8;
      p->setFont(bold);
      p->drawText(r.adjusted(after, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::number(record->MatchCount));
    }
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 40, 15);
  }

 private:
  std::function<const TRecordT*(const QVariant& item)> m_Find;
};

}  // namespace Game
