#include "client/ui/main/frame/statuspanels.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>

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
  m_Panels[i].text = text;
  update(PanelRect(i));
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
    if (m_Panels[i].bevel) {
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
