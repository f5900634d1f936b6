#include "client/ui/main/frame/statuspanels.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "platform/ui/plaintext.h"

namespace Game {

TStatusPanels::TStatusPanels(QWidget* parent, const std::vector<int>& widths) : QWidget(parent) {
  // Every paint fills the whole bar first: a panel that changes (the clock,
  // every second) repaints the bar alone, not the window behind it as well.
  setAttribute(Qt::WA_OpaquePaintEvent);
  for (int w : widths) m_Panels.push_back({w, QString()});
}

int TStatusPanels::PanelWidth(int i) const { return i >= 0 && i < PanelCount() ? m_Panels[i].width : 0; }

void TStatusPanels::SetPanelWidth(int i, int width) {
  if (i < 0 || i >= PanelCount() || m_Panels[i].width == width) return;
  m_Panels[i].width = width;
  update();
}

QString TStatusPanels::PanelText(int i) const { return i >= 0 && i < PanelCount() ? m_Panels[i].text : QString(); }

void TStatusPanels::SetPanelText(int i, const QString& text) {
  if (i < 0 || i >= PanelCount() || m_Panels[i].text == text) return;
  const QString old = std::exchange(m_Panels[i].text, text);
  update(ChangedRect(i, old));
}

bool TStatusPanels::OwnerDrawn(int i) const { return i >= 0 && i < PanelCount() && m_Panels[i].ownerDrawn; }

void TStatusPanels::SetOwnerDrawn(int i, bool ownerDrawn) {
  if (i < 0 || i >= PanelCount() || m_Panels[i].ownerDrawn == ownerDrawn) return;
  m_Panels[i].ownerDrawn = ownerDrawn;
  update(PanelRect(i));
}

void TStatusPanels::SetBevel(int i, bool bevel) {
  if (i >= 0 && i < PanelCount()) m_Panels[i].bevel = bevel;
}

void TStatusPanels::SetSimplePanel(bool simple) {
  if (m_Simple == simple) return;
  m_Simple = simple;
  update();
}

QRect TStatusPanels::PanelRect(int i) const {
  int left = 0;
  for (int k = 0; k < i && k < PanelCount(); ++k) left += m_Panels[k].width;
  // The last panel takes what is left of the bar.
  const int w = i == PanelCount() - 1 ? std::max(0, width() - left) : PanelWidth(i);
  return QRect(left, 0, w, height());
}

namespace {
// What a panel keeps round its text: a pixel of bevel on each side, two of
// margin inside it, and one more either side for glyphs that reach beyond
// their advance.
constexpr int kBevel = 1;
constexpr int kMargin = 2;
constexpr int kOverhang = 1;
}  // namespace

QRect TStatusPanels::ChangedRect(int i, const QString& old) {
  TPanel& panel = m_Panels[i];
  // A picture drawn from the text, or a panel with no bevel to keep, is
  // painted whole.
  if (m_Simple || panel.ownerDrawn || !panel.bevel) return PanelRect(i);
  // Inside the bevel: its edges stay as they are.
  const QRect inside = PanelRect(i).adjusted(kBevel + 1, 2, -kBevel - 1, -2);
  const QString& text = panel.text;
  // A text that runs right to left is laid out from its end: the whole inside.
  if (old.isRightToLeft() || text.isRightToLeft()) return inside;
  // The glyphs before the first changed character stay where they were. Two
  // characters more are painted again, for a ligature or a kerning pair the
  // change reaches into, and the overhang of the glyph before them.
  qsizetype same = 0;
  while (same < old.size() && same < text.size() && old[same] == text[same]) ++same;
  qsizetype kept = std::max<qsizetype>(0, same - 2);
  if (kept > 0 && text[kept].isLowSurrogate()) --kept;
  if (kept == 0) return inside;
  const int keptWidth = KeptWidth(panel, QStringView(text).left(kept));
  // A text cut to fit ends in an ellipsis behind the characters that fit with
  // it: while the kept ones fit with it, the cut (old or new) lies behind them.
  if (keptWidth + m_EllipsisWidth > PanelRect(i).width() - WidthFor(QString())) return inside;
  const int left = inside.left() + kMargin - 1 + keptWidth - kOverhang;
  return QRect(QPoint(std::max(inside.left(), left), inside.top()), inside.bottomRight());
}

int TStatusPanels::KeptWidth(TPanel& panel, QStringView kept) {
  // The widths are kept: the clock's text changes every second, its
  // beginning seldom (a few beginnings in turn), and a measure lays the text
  // out.
  if (m_MeasuredFont != font()) {
    m_MeasuredFont = font();
    m_EllipsisWidth = std::max(fontMetrics().horizontalAdvance(QString(QChar(0x2026))),
                               fontMetrics().horizontalAdvance(QStringLiteral("...")));
    for (TPanel& p : m_Panels) p.keptWidths.clear();
  }
  auto& widths = panel.keptWidths;
  for (auto it = widths.begin(); it != widths.end(); ++it) {
    if (it->first != kept) continue;
    std::rotate(widths.begin(), it, it + 1);
    return widths.front().second;
  }
  const QString text = kept.toString();
  widths.insert(widths.begin(), {text, fontMetrics().horizontalAdvance(text)});
  if (widths.size() > kKeptWidths) widths.pop_back();
  return widths.front().second;
}

int TStatusPanels::WidthFor(const QString& text) const {
  return fontMetrics().horizontalAdvance(text) + 2 * (kBevel + kMargin + kOverhang);
}

QString TStatusPanels::ShownText(int i) const {
  if (i < 0 || i >= PanelCount()) return QString();
  const QString& text = m_Panels[i].text;
  if (WidthFor(text) <= PanelRect(i).width()) return text;
  // What the bevel, the margins and the overhang leave of the panel.
  const int room = PanelRect(i).width() - WidthFor(QString());
  return fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, room));
}

int TStatusPanels::PanelAt(const QPoint& point) const {
  if (m_Simple) return -1;
  for (int i = 0; i < PanelCount(); ++i)
    if (PanelRect(i).contains(point)) return i;
  return -1;
}

bool TStatusPanels::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  // The tip belongs to the panel under the mouse: the whole text of a cut one
  // (a long name), held while the mouse stays on that panel; nothing over a
  // panel that shows its text whole.
  const auto* help = static_cast<QHelpEvent*>(e);
  const int i = PanelAt(help->pos());
  const bool cut = i >= 0 && !m_Panels[i].ownerDrawn && ShownText(i) != m_Panels[i].text;
  Platform::ShowPlainToolTip(this, cut ? m_Panels[i].text : QString());
  if (cut) {
    QToolTip::showText(help->globalPos(), toolTip(), this, PanelRect(i));
  } else {
    QToolTip::hideText();
    e->ignore();
  }
  return true;
}

void TStatusPanels::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (m_Simple) return;
  for (int i = 0; i < PanelCount(); ++i) {
    // Only the panels the paint covers: a changed panel (the clock) lays out
    // no other panel's text.
    if (!event->rect().intersects(PanelRect(i))) continue;
    const QRect r = PanelRect(i).adjusted(kBevel, 1, -kBevel, -1);
    // A paint inside the bevel (a changed text) leaves its edges as they are.
    if (m_Panels[i].bevel && !r.adjusted(1, 1, -1, -1).contains(event->rect() & PanelRect(i))) {
      // One-pixel edges filled as rectangles: the same pixels as lines, at a
      // fraction of a pen's cost in a paint that runs every second.
      const QColor dark = palette().color(QPalette::Mid);
      const QColor light = palette().color(QPalette::Light);
      painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), dark);
      painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), dark);
      painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), light);
      painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), light);
    }
    const QRect inner = r.adjusted(kMargin, 1, -kMargin, -1);
    if (m_Panels[i].ownerDrawn) {
      if (m_Draw) m_Draw(i, painter, inner);
      continue;
    }
    // Texts are plain: nothing in them is taken as markup or a mnemonic.
    painter.setPen(palette().color(QPalette::WindowText));
    const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;
    const QString& text = m_Panels[i].text;
    // The clock changes every second, so its text is laid out once: drawn
    // whole (clipped to the panel), and only when it proves wider than the
    // panel leaves it is it drawn again cut, over its own background. A
    // trailing space is not counted in the drawn width, so such a text is
    // measured first, as the tip does.
    if (text.isEmpty() || text.back().isSpace()) {
      painter.drawText(inner, flags, ShownText(i));
      continue;
    }
    QRectF drawn;
    painter.drawText(QRectF(inner), flags, text, &drawn);
    if (qRound(drawn.width()) + WidthFor(QString()) > PanelRect(i).width()) {
      painter.fillRect(inner, palette().window());
      painter.drawText(inner, flags, ShownText(i));
    }
  }
}

}  // namespace Game
