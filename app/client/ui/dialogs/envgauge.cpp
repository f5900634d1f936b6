/*
 * Draws a range between two percentages as a filled bar and lets the mouse drag it sideways. The
 * range arithmetic lives in m_Range; mouse moves become steps for it, and a step it reports as a
 * change goes through Changed, which repaints and calls the OnEventChangeEG listener. Press, move
 * and release share m_Dragging, and a disabled range ignores them.
 */
#include "client/ui/dialogs/envgauge.h"

#include <QMouseEvent>
#include <QPainter>

namespace Game {

namespace {

// Red sits in the lowest byte, so 0x0000FF gives pure red.
QColor ColourOf(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace

TEnvironmentGauge::TEnvironmentGauge(QWidget* parent) : QWidget(parent) {
  resize(200, 20);
  setCursor(Qt::OpenHandCursor);
}

void TEnvironmentGauge::Changed() {
  update();
  if (OnEventChangeEG) OnEventChangeEG(this, m_Range.MinPosition, m_Range.MaxPosition);
}

void TEnvironmentGauge::SetPosition(int lo, int hi) {
  m_Range.SetPosition(lo, hi);
  Changed();
}

void TEnvironmentGauge::StepGaugeOffset(int step) {
  if (m_Range.StepGaugeOffset(step)) Changed();
}

void TEnvironmentGauge::StepGaugeWidth(int step) {
  if (m_Range.StepGaugeWidth(step)) Changed();
}

// Clearing m_Dragging keeps an interrupted drag from resuming on re-enabling; the listener is
// called although the positions stay the same.
void TEnvironmentGauge::SetEnabled(bool enabled) {
  m_Range.Enabled = enabled;
  m_Dragging = false;
  if (enabled) setCursor(Qt::OpenHandCursor);
  else unsetCursor();
  Changed();
}

void TEnvironmentGauge::SetBackColor(uint32_t colour) {
  m_BackColor = colour;
  update();
}

void TEnvironmentGauge::SetForeColor(uint32_t colour) {
  m_ForeColor = colour;
  update();
}

void TEnvironmentGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ColourOf(m_BackColor));
  if (!m_Range.Enabled) return;
  // Positions are hundredths of the width: at 200 pixels, 25 to 75 fills x 50 to 150.
  const float s = static_cast<float>(width()) * 0.01f;
  const int left = static_cast<int>(static_cast<float>(m_Range.MinPosition) * s);
  const int right = static_cast<int>(static_cast<float>(m_Range.MaxPosition) * s);
  painter.fillRect(QRect(left, 0, right - left, height()), ColourOf(m_ForeColor));
}

void TEnvironmentGauge::mousePressEvent(QMouseEvent* event) {
  if (!m_Range.Enabled) return;
  m_Dragging = true;
  setCursor(Qt::ClosedHandCursor);
  QWidget::mousePressEvent(event);
}

void TEnvironmentGauge::mouseMoveEvent(QMouseEvent* event) {
  if (!m_Dragging || !m_Range.Enabled) return;
  StepGaugeOffset(m_Range.DragStep(static_cast<int>(event->position().x()), width()));
}

void TEnvironmentGauge::mouseReleaseEvent(QMouseEvent*) {
  if (!m_Range.Enabled) return;
  m_Dragging = false;
  setCursor(Qt::OpenHandCursor);
}

}  // namespace Game
