// TEnvironmentGauge: the editor of one environment parameter's tolerance window
// on the 0..100 scale, a bar on a plain background that the player drags
// sideways and that its owner moves or widens in steps (the race wizard's
// gEnv0..gEnv2). Its own Enabled flag replaces the widget's: a disabled gauge
// still gets the mouse, ignores it and draws no bar. While a drag runs the
// whole application shows the grabbing hand; the pointing hand is the gauge's
// own cursor while it is enabled.
#pragma once
#include <QWidget>
#include <functional>

#include "client/ui/commands/planet/gaugerange.h"

namespace Game {

// What the gauges share: the bar on a plain background, the drag with the
// grabbing hand, the colours, and the gauge's own Enabled flag over its range.
class TRangeGaugeWidget : public QWidget {
 public:
  bool Dragging() const { return m_Dragging; }
  void SetEnabled(bool enabled);
  // Colours as 0x00BBGGRR.
  void SetBackColor(uint32_t colour);
  void SetForeColor(uint32_t colour);

 protected:
  explicit TRangeGaugeWidget(QWidget* parent);
  ~TRangeGaugeWidget() override;

  // The range behind the bar.
  virtual bool RangeEnabled() const = 0;
  virtual void SetRangeEnabled(bool enabled) = 0;
  virtual int BarLeft(int width) const = 0;
  virtual int BarRight(int width) const = 0;
  // The mouse dragged to x: the bar follows by the range's step.
  virtual void DragTo(int x) = 0;
  // Redraws and tells the owner.
  virtual void Changed() = 0;

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void EndDrag();

  uint32_t m_BackColor = 0x000000;
  uint32_t m_ForeColor = 0xFFFFFF;
  bool m_Dragging = false;
};

class TEnvironmentGauge : public TRangeGaugeWidget {
  Q_OBJECT

 public:
  explicit TEnvironmentGauge(QWidget* parent = nullptr);
  ~TEnvironmentGauge() override;

  // The window changed: (gauge, MinPosition, MaxPosition).
  std::function<void(TEnvironmentGauge*, int, int)> OnEventChangeEG;

  int MinPosition() const { return m_Range.MinPosition; }
  int MaxPosition() const { return m_Range.MaxPosition; }
  bool GaugeEnabled() const { return m_Range.Enabled; }
  const TGaugeRange& Range() const { return m_Range; }

  void SetPosition(int lo, int hi);
  void StepGaugeOffset(int step);
  void StepGaugeWidth(int step);

 protected:
  bool RangeEnabled() const override { return m_Range.Enabled; }
  void SetRangeEnabled(bool enabled) override { m_Range.Enabled = enabled; }
  int BarLeft(int width) const override { return m_Range.PixelLeft(width); }
  int BarRight(int width) const override { return m_Range.PixelRight(width); }
  void DragTo(int x) override { StepGaugeOffset(m_Range.DragStep(x, width())); }
  void Changed() override;

 private:
  TGaugeRange m_Range;
};

// TEnvironmentGaugeOVN2: the same control on the integer scale 0..MaxWidth
// with an adjustable width range; its change event carries (gauge,
// MinPosition, GaugeWidth).
class TEnvironmentGaugeOVN2 : public TRangeGaugeWidget {
  Q_OBJECT

 public:
  explicit TEnvironmentGaugeOVN2(QWidget* parent = nullptr);
  ~TEnvironmentGaugeOVN2() override;

  std::function<void(TEnvironmentGaugeOVN2*, int, int)> OnEventChangeEG;

  const TGaugeRangeOVN2& Range() const { return m_Range; }

  void SetPosition(int position);
  void StepGaugeOffset(int step);
  void StepGaugeWidth(int step);
  void SetMinWidth(int value);
  void SetMaxWidth(int value);

 protected:
  bool RangeEnabled() const override { return m_Range.Enabled; }
  void SetRangeEnabled(bool enabled) override { m_Range.Enabled = enabled; }
  int BarLeft(int width) const override { return m_Range.PixelLeft(width); }
  int BarRight(int width) const override { return m_Range.PixelRight(width); }
  void DragTo(int x) override { StepGaugeOffset(m_Range.DragStep(x, width())); }
  void Changed() override;

 private:
  TGaugeRangeOVN2 m_Range;
};

}  // namespace Game
