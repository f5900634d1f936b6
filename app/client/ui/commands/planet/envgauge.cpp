/*
 * Turns mouse drags and owner calls into changes of a range and draws that range as a bar. The
 * base widget handles mouse, colours and cursors and reaches the range through virtual methods;
 * the two derived gauges own the range objects. Accepted range changes end in Changed, which
 * repaints and then calls the owner's callback. A drag runs from press to release, and SetEnabled
 * or destruction also ends it.
 */
#include "client/ui/commands/planet/envgauge.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "client/ui/main/frame/mainservices.h"

namespace Game {

namespace {

// Red sits in the lowest byte: 0x0000FF is pure red, 0xFF0000 pure blue.
QColor GaugeColourOf(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// The pointing hand over an enabled gauge, the grabbing hand during a drag.
constexpr int kGaugeCursor = 6;
constexpr int kDragCursor = 5;

}  // namespace

TRangeGaugeWidget::TRangeGaugeWidget(QWidget* parent) : QWidget(parent) {
  resize(200, 20);
  setCursor(GameCursor(kGaugeCursor));
}

// The override cursor belongs to the application, so it would outlive a gauge destroyed in
// mid-drag.
TRangeGaugeWidget::~TRangeGaugeWidget() { EndDrag(); }

void TRangeGaugeWidget::EndDrag() {
  // Qt stacks override cursors, so each restore must match one set; without this test a second
  // call could pop another widget's cursor.
  if (!m_Dragging) return;
  m_Dragging = false;
  QApplication::restoreOverrideCursor();
}

// Ends a running drag even when enabling, and reports a change even when the flag stays the same.
void TRangeGaugeWidget::SetEnabled(bool enabled) {
  SetRangeEnabled(enabled);
  EndDrag();
  if (enabled) setCursor(GameCursor(kGaugeCursor));
  else unsetCursor();
  Changed();
}

void TRangeGaugeWidget::SetBackColor(uint32_t colour) {
  m_BackColor = colour;
  update();
}

void TRangeGaugeWidget::SetForeColor(uint32_t colour) {
  m_ForeColor = colour;
  update();
}

void TRangeGaugeWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), GaugeColourOf(m_BackColor));
  if (!RangeEnabled()) return;
  const int left = BarLeft(width());
  painter.fillRect(QRect(left, 0, BarRight(width()) - left, height()), GaugeColourOf(m_ForeColor));
}

void TRangeGaugeWidget::mousePressEvent(QMouseEvent* event) {
  if (!RangeEnabled()) return;
  // A second button pressed during a drag must not push a second cursor, because EndDrag pops just
  // one.
  if (!m_Dragging) QApplication::setOverrideCursor(GameCursor(kDragCursor));
  m_Dragging = true;
  QWidget::mousePressEvent(event);
}

void TRangeGaugeWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!m_Dragging || !RangeEnabled()) return;
  DragTo(static_cast<int>(event->position().x()));
}

void TRangeGaugeWidget::mouseReleaseEvent(QMouseEvent*) {
  if (!RangeEnabled()) return;
  EndDrag();
}

TEnvironmentGauge::TEnvironmentGauge(QWidget* parent) : TRangeGaugeWidget(parent) {}

TEnvironmentGauge::~TEnvironmentGauge() = default;

void TEnvironmentGauge::Changed() {
  update();
  // The callback is optional, and calling an empty std::function would throw.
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

TEnvironmentGaugeOVN2::TEnvironmentGaugeOVN2(QWidget* parent) : TRangeGaugeWidget(parent) {}

TEnvironmentGaugeOVN2::~TEnvironmentGaugeOVN2() = default;

void TEnvironmentGaugeOVN2::Changed() {
  update();
  // The last argument is the window's width here, not its upper end as in TEnvironmentGauge.
  if (OnEventChangeEG) OnEventChangeEG(this, m_Range.MinPosition, m_Range.GaugeWidth);
}

void TEnvironmentGaugeOVN2::SetPosition(int position) {
  m_Range.SetPosition(position);
  Changed();
}

void TEnvironmentGaugeOVN2::StepGaugeOffset(int step) {
  // The range answers true whenever it is enabled, so each mouse move of a drag calls the owner,
  // even if the position stays.
  if (m_Range.StepGaugeOffset(step)) Changed();
}

void TEnvironmentGaugeOVN2::StepGaugeWidth(int step) {
  if (m_Range.StepGaugeWidth(step)) Changed();
}

void TEnvironmentGaugeOVN2::SetMinWidth(int value) {
  if (m_Range.SetMinWidth(value)) Changed();
}

void TEnvironmentGaugeOVN2::SetMaxWidth(int value) {
  if (m_Range.SetMaxWidth(value)) Changed();
}

}  // namespace Game
