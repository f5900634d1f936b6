/*
 * Draws a window of the 0..100 scale as a bar with a signed number centred in it. The setters
 * store their values and request a repaint; paintEvent derives all pixel positions from the
 * current width.
 */
#include "client/ui/commands/planet/envnumber.h"

#include <QPainter>
#include <algorithm>

namespace Game {

namespace {

QColor ColourOf(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace

TEnvironmentNumber::TEnvironmentNumber(QWidget* parent) : QWidget(parent) { resize(200, 20); }

void TEnvironmentNumber::SetPlayerInfo(int lo, int hi) {
  m_High = std::min(hi, 100);
  // The upper end is fixed first because the lower depends on it: 95..100 becomes 90..100. The
  // floor of 0 wins over the minimum width, so 0..0 stays as it is.
  m_Low = std::max(0, std::min(lo, m_High - 10));
  update();
}

void TEnvironmentNumber::SetPlanetInfo(int natural, int current, int delta) {
  m_Natural = natural;
  m_Current = current;
  m_Delta = delta;
  update();
}

void TEnvironmentNumber::SetBackColor(uint32_t colour) {
  m_BackColor = colour;
  update();
}

void TEnvironmentNumber::SetForeColor(uint32_t colour) {
  m_ForeColor = colour;
  update();
}

void TEnvironmentNumber::SetPenColor(uint32_t colour) {
  m_PenColor = colour;
  update();
}

QString TEnvironmentNumber::Text() const {
  if (m_High <= 0) return QString();
  // Zero has its own case because "%+d" would print it as "+0".
  return m_Delta == 0 ? QStringLiteral("0") : QString::asprintf("%+d", m_Delta);
}

void TEnvironmentNumber::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ColourOf(m_BackColor));
  const float s = static_cast<float>(width() * 0.01);
  // Ends are cut to whole pixels: at width 200 a window of 25..75 spans pixels 50 to 150.
  const int left = static_cast<int>(static_cast<float>(m_Low) * s);
  const int right = static_cast<int>(static_cast<float>(m_High) * s);
  painter.fillRect(QRect(left, 0, right - left, height()), ColourOf(m_ForeColor));
  if (m_High <= 0) return;
  const QString text = Text();
  const QFontMetrics metrics(painter.font());
  const int x = left + (right - left - metrics.horizontalAdvance(text)) / 2;
  const int y = (height() - metrics.height()) / 2;
  painter.setPen(ColourOf(m_PenColor));
  // drawText takes the baseline, hence the ascent added to the top of the text.
  painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

}  // namespace Game
