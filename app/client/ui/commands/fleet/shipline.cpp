/*
 * Paints a list row in layers: background, damage bar, then count and name on top.
 */
#include "client/ui/commands/fleet/shipline.h"

#include <QPainter>

namespace Game {

void TShipLineDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  QRect r = option.rect;
  p->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
  const int percent = index.data(ShipLineDamageRole).toInt();
  // Integer arithmetic rounds the bar down: 33 percent of a 150 pixel row fills 49. It also covers
  // the selection colour.
  if (percent > 0) p->fillRect(QRect(r.left(), r.top(), r.width() * percent / 100, r.height()), QColor(0x80, 0, 0));
  p->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
  r.adjust(2, 0, -3, 0);
  const QString count = QString(" %1").arg(index.data(ShipLineCountRole).toInt());
  p->drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, count);
  // The count is measured with its leading space, which keeps a gap between it and the shortened
  // name.
  r.setRight(r.right() - option.fontMetrics.horizontalAdvance(count));
  p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
              option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, r.width()));
}

}  // namespace Game
