// TSpeedGauge: a horizontal slider drawn as a bar from the left edge up to the
// value between a minimum and a maximum, with a caption centred on it. Its
// owner puts the caption and the bar's colour in through the change event, so
// one control shows a waypoint's speed or a mass driver's warp. Dragging moves
// the value; a read-only gauge reports a click instead. It is a slider to the
// pages that host it: setValue and setRange act as SetSpeed and the bounds.
#pragma once
#include <QAbstractSlider>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/colors.h"

namespace Game {

// The gauge's arithmetic: the bar's width for a value, and the value under a
// mouse position, with f = width / (max - min) as a 32-bit float. A range
// without width (max not above min) draws no bar and follows no mouse.
int SpeedGaugeBarWidth(int32_t speed, int32_t minSpeed, int32_t maxSpeed, int width);
int32_t SpeedGaugeValueAt(int x, int32_t minSpeed, int32_t maxSpeed, int width);

class TSpeedGauge : public QAbstractSlider {
 public:
  explicit TSpeedGauge(QWidget* owner = nullptr);
  ~TSpeedGauge() override;

  // The value clamped into the range; the caption becomes its decimal text and
  // the change event may replace caption and colour; then a repaint.
  void SetSpeed(int32_t value);
  // A bound; the value is clamped silently (caption and event untouched).
  void SetMinSpeed(int32_t value);
  void SetMaxSpeed(int32_t value);
  // Ends a drag in progress (the screen cursor comes back).
  void SetReadOnly(bool readOnly);

  int32_t Speed() const { return m_Speed; }
  int32_t MinSpeed() const { return m_MinSpeed; }
  int32_t MaxSpeed() const { return m_MaxSpeed; }
  bool ReadOnly() const { return m_ReadOnly; }
  bool Dragging() const { return m_Dragging; }
  const std::string& Caption() const { return m_Caption; }  // in the language's code page
  Platform::TColor BarColour() const { return m_BarColour; }

  std::function<void(TSpeedGauge*)> OnEventClickSG;
  std::function<void(TSpeedGauge*, int32_t speed, std::string& text, Platform::TColor& colour)> OnEventChangeSG;
  std::function<void(TSpeedGauge*)> OnEventBegDrag;
  std::function<void(TSpeedGauge*)> OnEventEndDrag;

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  // Only the mouse moves the gauge: no keys, no wheel.
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void EndDrag();
  // Keeps the slider's value and bounds in step without coming back here.
  void SyncSlider();

  int32_t m_Speed = 5;
  int32_t m_MinSpeed = 0;
  int32_t m_MaxSpeed = 10;
  bool m_Dragging = false;
  bool m_ReadOnly = false;
  Platform::TColor m_BarColour = Platform::clRed;
  int m_SavedCursor = 0;
  std::string m_Caption;
  bool m_Syncing = false;
};

}  // namespace Game
