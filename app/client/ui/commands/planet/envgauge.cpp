#include "client/ui/commands/planet/envgauge.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "client/ui/main/frame/main.h"

namespace Game {

namespace {

QColor ColourOf(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// The pointing hand over an enabled gauge, the grabbing hand during a drag.
constexpr int kGaugeCursor = 6;
constexpr int kDragCursor = 5;

}  // namespace

TEnvironmentGauge::TEnvironmentGauge(QWidget* parent) : QWidget(parent) {
  resize(200, 20);
  setCursor(GameCursor(kGaugeCursor));
}

TEnvironmentGauge::~TEnvironmentGauge() { EndDrag(); }

void TEnvironmentGauge::Changed() {
  update();
  if (OnEventChangeEG) OnEventChangeEG(this, m_Range.MinPosition, m_Range.MaxPosition);
}

void TEnvironmentGauge::EndDrag() {
  if (!m_Dragging) return;
  m_Dragging = false;
  QApplication::restoreOverrideCursor();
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

void TEnvironmentGauge::SetEnabled(bool enabled) {
  m_Range.Enabled = enabled;
  EndDrag();
  if (enabled) setCursor(GameCursor(kGaugeCursor));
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
  const int left = m_Range.PixelLeft(width());
  const int right = m_Range.PixelRight(width());
  painter.fillRect(QRect(left, 0, right - left, height()), ColourOf(m_ForeColor));
}

void TEnvironmentGauge::mousePressEvent(QMouseEvent* event) {
  if (!m_Range.Enabled) return;
  if (!m_Dragging) QApplication::setOverrideCursor(GameCursor(kDragCursor));
  m_Dragging = true;
  QWidget::mousePressEvent(event);
}

void TEnvironmentGauge::mouseMoveEvent(QMouseEvent* event) {
  if (!m_Dragging || !m_Range.Enabled) return;
  StepGaugeOffset(m_Range.DragStep(static_cast<int>(event->position().x()), width()));
}

void TEnvironmentGauge::mouseReleaseEvent(QMouseEvent*) {
  if (!m_Range.Enabled) return;
  EndDrag();
}

TEnvironmentGaugeOVN2::TEnvironmentGaugeOVN2(QWidget* parent) : QWidget(parent) {
  resize(200, 20);
  setCursor(GameCursor(kGaugeCursor));
}

TEnvironmentGaugeOVN2::~TEnvironmentGaugeOVN2() { EndDrag(); }

void TEnvironmentGaugeOVN2::Changed() {
  update();
  if (OnEventChangeEG) OnEventChangeEG(this, m_Range.MinPosition, m_Range.GaugeWidth);
}

void TEnvironmentGaugeOVN2::EndDrag() {
  if (!m_Dragging) return;
  m_Dragging = false;
  QApplication::restoreOverrideCursor();
}

void TEnvironmentGaugeOVN2::SetPosition(int position) {
  m_Range.SetPosition(position);
  Changed();
}

void TEnvironmentGaugeOVN2::StepGaugeOffset(int step) {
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

void TEnvironmentGaugeOVN2::SetEnabled(bool enabled) {
  m_Range.Enabled = enabled;
  EndDrag();
  if (enabled) setCursor(GameCursor(kGaugeCursor));
  else unsetCursor();
  Changed();
}

void TEnvironmentGaugeOVN2::SetBackColor(uint32_t colour) {
  m_BackColor = colour;
  update();
}

void TEnvironmentGaugeOVN2::SetForeColor(uint32_t colour) {
  m_ForeColor = colour;
  update();
}

void TEnvironmentGaugeOVN2::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ColourOf(m_BackColor));
  if (!m_Range.Enabled) return;
  const int left = m_Range.PixelLeft(width());
  const int right = m_Range.PixelRight(width());
  painter.fillRect(QRect(left, 0, right - left, height()), ColourOf(m_ForeColor));
}

void TEnvironmentGaugeOVN2::mousePressEvent(QMouseEvent* event) {
  if (!m_Range.Enabled) return;
  if (!m_Dragging) QApplication::setOverrideCursor(GameCursor(kDragCursor));
  m_Dragging = true;
  QWidget::mousePressEvent(event);
}

void TEnvironmentGaugeOVN2::mouseMoveEvent(QMouseEvent* event) {
  if (!m_Dragging || !m_Range.Enabled) return;
  StepGaugeOffset(m_Range.DragStep(static_cast<int>(event->position().x()), width()));
}

void TEnvironmentGaugeOVN2::mouseReleaseEvent(QMouseEvent*) {
  if (!m_Range.Enabled) return;
  EndDrag();
}

}  // namespace Game
