/*
 * Keeps a value and its bounds, draws them as a bar and mirrors them into the Qt slider
 * underneath. The gauge's own fields lead: SyncSlider copies them to the slider, and sliderChange
 * brings back changes made through the slider's interface, with m_Syncing stopping the two from
 * calling each other in a loop. Mouse positions become values through SpeedGaugeValueAt and go
 * through SetSpeed, which clamps, asks the owner for caption and colour, and repaints.
 */
#include "client/ui/main/gauges/cc_speed.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>
#include <vector>

#include "client/ui/main/gauges/gaugecaption.h"
#include "platform/ui/cursors.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {
constexpr int kSpeedHandCursor = 6;
constexpr int kSpeedGrabCursor = 5;

// Divides by the range, so both callers first rule out a maximum not above the minimum.
float PixelsPerStep(int32_t minSpeed, int32_t maxSpeed, int width) {
  return static_cast<float>(width) / static_cast<float>(maxSpeed - minSpeed);
}
}  // namespace

int SpeedGaugeBarWidth(int32_t speed, int32_t minSpeed, int32_t maxSpeed, int width) {
  if (speed <= 0 || maxSpeed <= minSpeed) return 0;
  return static_cast<int>(static_cast<float>(speed - minSpeed) * PixelsPerStep(minSpeed, maxSpeed, width));
}

// Rounds up, so a step is reached from its first pixel: at width 200 and range 0 to 10 a step is
// 20 pixels, x 100 gives 5 and x 101 gives 6. A mouse outside the gauge can give a value out of
// range, which SetSpeed clamps.
int32_t SpeedGaugeValueAt(int x, int32_t minSpeed, int32_t maxSpeed, int width) {
  if (maxSpeed <= minSpeed || width <= 0) return minSpeed;
  const float f = PixelsPerStep(minSpeed, maxSpeed, width);
  return static_cast<int32_t>(std::ceil(static_cast<float>(x) / f) + static_cast<float>(minSpeed));
}

TSpeedGauge::TSpeedGauge(QWidget* owner) : QAbstractSlider(owner) {
  setOrientation(Qt::Horizontal);
  setFocusPolicy(Qt::NoFocus);
  SyncSlider();
  resize(200, 20);
  setCursor(Platform::CursorByNumber(kSpeedHandCursor));
}

TSpeedGauge::~TSpeedGauge() {
  if (m_Dragging) Platform::SetScreenCursor(m_SavedCursor);
}

void TSpeedGauge::SyncSlider() {
  m_Syncing = true;
  // The slider cannot hold an inverted range; the gauge's own bounds can.
  setRange(m_MinSpeed, std::max(m_MinSpeed, m_MaxSpeed));
  // Set after the range, because the slider limits a value to the bounds it holds at that moment.
  setValue(m_Speed);
  m_Syncing = false;
}

void TSpeedGauge::sliderChange(SliderChange change) {
  QAbstractSlider::sliderChange(change);
  if (m_Syncing) return;
  if (change == SliderRangeChange) {
    m_MinSpeed = minimum();
    m_MaxSpeed = maximum();
    m_Speed = std::max(m_MinSpeed, std::min(m_Speed, m_MaxSpeed));
    SyncSlider();
    update();
  } else if (change == SliderValueChange && value() != m_Speed) {
    SetSpeed(value());
  }
}

void TSpeedGauge::SetSpeed(int32_t value) {
  // The minimum is applied last, so it wins when the bounds are inverted, matching the collapsed
  // range SyncSlider gives the slider.
  m_Speed = std::max(m_MinSpeed, std::min(value, m_MaxSpeed));
  m_Caption = std::to_string(m_Speed);
  SyncSlider();
  // Called even when the value is unchanged. The caption starts afresh as the number, but the
  // colour is the one left by the previous call.
  if (OnEventChangeSG) OnEventChangeSG(this, m_Speed, m_Caption, m_BarColour);
  update();
}

void TSpeedGauge::SetMinSpeed(int32_t value) {
  m_MinSpeed = value;
  m_Speed = std::max(m_MinSpeed, std::min(m_Speed, m_MaxSpeed));
  SyncSlider();
  update();
}

void TSpeedGauge::SetMaxSpeed(int32_t value) {
  m_MaxSpeed = value;
  m_Speed = std::max(m_MinSpeed, std::min(m_Speed, m_MaxSpeed));
  SyncSlider();
  update();
}

void TSpeedGauge::SetReadOnly(bool readOnly) {
  m_ReadOnly = readOnly;
  // Ends the drag without OnEventEndDrag; only a release of the mouse reports that.
  if (m_Dragging) EndDrag();
  setCursor(readOnly ? QCursor(Qt::ArrowCursor) : Platform::CursorByNumber(kSpeedHandCursor));
}

void TSpeedGauge::EndDrag() {
  m_Dragging = false;
  Platform::SetScreenCursor(m_SavedCursor);
}

void TSpeedGauge::paintEvent(QPaintEvent*) {
  if (isHidden()) return;
  const int w = width(), h = height();
  QPainter p(this);
  p.fillRect(rect(), Platform::ToQColor(Platform::clBtnFace));
  const int bar = SpeedGaugeBarWidth(m_Speed, m_MinSpeed, m_MaxSpeed, w);
  std::vector<TGaugeStretch> stretches;
  if (bar > 0) {
    p.fillRect(QRect(0, 0, bar, h), Platform::ToQColor(m_BarColour));
    stretches.push_back({0, bar, Platform::ToQColor(m_BarColour)});
  }
  PaintGaugeCaption(p, w, h, Platform::ToQString(m_Caption.c_str()), stretches);
}

void TSpeedGauge::mousePressEvent(QMouseEvent* e) {
  if (m_ReadOnly) return;
  m_Dragging = true;
  m_SavedCursor = Platform::ScreenCursor();
  Platform::SetScreenCursor(kSpeedGrabCursor);
  if (OnEventBegDrag) OnEventBegDrag(this);
  QWidget::mousePressEvent(e);
}

void TSpeedGauge::mouseMoveEvent(QMouseEvent* e) {
  if (!m_Dragging || m_ReadOnly) return;
  SetSpeed(SpeedGaugeValueAt(static_cast<int>(e->position().x()), m_MinSpeed, m_MaxSpeed, width()));
}

void TSpeedGauge::mouseReleaseEvent(QMouseEvent* e) {
  if (m_ReadOnly) {
    if (OnEventClickSG) OnEventClickSG(this);
    return;
  }
  // A release without its press (the gauge turned editable meanwhile) moves nothing.
  if (!m_Dragging) return;
  EndDrag();
  // The final value is set before the end event, so its handler reads the settled speed.
  SetSpeed(SpeedGaugeValueAt(static_cast<int>(e->position().x()), m_MinSpeed, m_MaxSpeed, width()));
  if (OnEventEndDrag) OnEventEndDrag(this);
}

void TSpeedGauge::keyPressEvent(QKeyEvent* e) { e->ignore(); }

// An ignored event passes on to the parent widget, so a page can still scroll under the gauge.
void TSpeedGauge::wheelEvent(QWheelEvent* e) { e->ignore(); }

}  // namespace Game
