// The tolerance window of one environment parameter on the 0..100 scale, as
// its range gauge keeps it, without a screen: the race wizard holds one per
// parameter in its controls and the gauge control (envgauge.h) draws and drags
// it. Each operation answers whether the window changed (the gauge then
// repaints and raises its change event); SetPosition always counts as a change.
#pragma once
#include <cstdint>

namespace Game {

struct TGaugeRange {
  int32_t MinPosition = 25;
  int32_t MaxPosition = 75;
  int32_t Width = 50;
  bool Enabled = true;

  // Upper end at most 100, window at least 10 wide; works while disabled.
  void SetPosition(int32_t lo, int32_t hi);
  // Moves the window by step within the scale; nothing while disabled.
  bool StepGaugeOffset(int32_t step);
  // Widens (step > 0) or narrows the window by step at each end, its width
  // kept within 10..100; nothing while disabled.
  bool StepGaugeWidth(int32_t step);
  // The step a drag to pixel x of a gauge w pixels wide asks for: the
  // window's middle follows the mouse in whole units.
  int32_t DragStep(int x, int w) const;
  // The pixel span [left, right) the window fills on a gauge w pixels wide.
  int32_t PixelLeft(int w) const;
  int32_t PixelRight(int w) const;
};

// The window of the second gauge of the family: on the integer scale
// 0..MaxWidth, a window of GaugeWidth units (MinWidth..MaxWidth) from
// MinPosition. Its offset steps and SetPosition always count as a change;
// nothing places it in a window today.
struct TGaugeRangeOVN2 {
  int32_t MinWidth = 1;
  int32_t MaxWidth = 5;
  int32_t MinPosition = 2;
  int32_t GaugeWidth = 1;
  bool Enabled = true;

  // MinPosition within 0..MaxWidth - GaugeWidth (0 when the window no longer
  // fits the scale).
  void SetPosition(int32_t position);
  bool StepGaugeOffset(int32_t step);
  // The width changes within MinWidth..MaxWidth; the lower end moves back only
  // when the window would pass the scale's end.
  bool StepGaugeWidth(int32_t step);
  // Refused (false) unless the value differs and is at least 2 (3 for the
  // scale's end); a scale end at or below the smallest width lowers that.
  bool SetMinWidth(int32_t value);
  bool SetMaxWidth(int32_t value);
  // Pixels per unit on a gauge w pixels wide, the window's pixel span and the
  // step a drag to pixel x asks for.
  float UnitPixels(int w) const;
  int32_t PixelLeft(int w) const;
  int32_t PixelRight(int w) const;
  int32_t DragStep(int x, int w) const;
};

}  // namespace Game
