// The one painter of a ship line, used by every ship list of the fleet pages
// (the information page's groups, the split page's old and new fleet): the
// design name cut with an ellipsis, the ship count right-aligned, and for a
// damaged group a dark red bar of its damage under the text.
//
// A line's item data: Qt::DisplayRole the design name, ShipLineCountRole the
// ship count, ShipLineDamageRole the damage in percent (absent or 0: no bar).
#pragma once
#include <QStyledItemDelegate>

namespace Game {

constexpr int ShipLineCountRole = Qt::UserRole + 1;
constexpr int ShipLineDamageRole = Qt::UserRole + 2;

class TShipLineDelegate : public QStyledItemDelegate {
 public:
  // height: the line height in pixels.
  TShipLineDelegate(QObject* owner, int height) : QStyledItemDelegate(owner), m_Height(height) {}
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, m_Height}; }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int m_Height;
};

}  // namespace Game
