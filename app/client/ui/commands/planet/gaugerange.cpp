/*
 * Does the arithmetic of two range windows: stepping, resizing, and converting between units and
 * pixels. TGaugeRange stores both ends and the width, so each change must keep the three in
 * agreement; TGaugeRangeOVN2 stores the lower end and the width only. DragStep just computes a
 * step, which the caller passes to StepGaugeOffset.
 */
#include "client/ui/commands/planet/gaugerange.h"

#include <algorithm>
#include <cstdlib>

namespace Game {

void TGaugeRange::SetPosition(int32_t lo, int32_t hi) {
  MaxPosition = std::min(hi, 100);
  MinPosition = std::max(0, std::min(lo, MaxPosition - 10));
  Width = MaxPosition - MinPosition;
}

bool TGaugeRange::StepGaugeOffset(int32_t step) {
  if (!Enabled) return false;
  // The width is kept and the move cut short at the scale's ends: 25..75 moved by 40 becomes
  // 50..100.
  const int32_t p = std::max(0, std::min(MinPosition + step, 100 - Width));
  if (p == MinPosition) return false;
  MinPosition = p;
  MaxPosition = p + Width;
  return true;
}

bool TGaugeRange::StepGaugeWidth(int32_t step) {
  if (!Enabled) return false;
  const int32_t n = std::clamp(Width + 2 * step, 10, 100);
  if (n == Width) return false;
  int32_t h = step;
  // When the width limit cuts the change, each end gets half of what is left: 25..75 with step 30
  // grows by 50, not 60, so h is 25.
  if (std::abs(n - Width) < std::abs(2 * step)) h = (n - Width) / 2;
  MinPosition = std::max(MinPosition - h, 0);
  MaxPosition = MinPosition + n;
  // A window pushed past 100 slides back with its new width: 45..95 with step 10 becomes 35..105,
  // then 30..100.
  if (MaxPosition > 100) {
    MinPosition -= MaxPosition - 100;
    MaxPosition = MinPosition + n;
  }
  Width = n;
  return true;
}

int32_t TGaugeRange::DragStep(int x, int w) const {
  const float s = static_cast<float>(w * 0.01);
  if (s <= 0.0f) return 0;
  const int32_t c = (MinPosition + MaxPosition) / 2;
  // Truncation ignores movements below one unit. At width 200 the middle of 25..75 lies at pixel
  // 100, so x = 107 gives 3.
  return static_cast<int32_t>(static_cast<float>(x - static_cast<int>(static_cast<float>(c) * s)) / s);
}

int32_t TGaugeRange::PixelLeft(int w) const {
  return static_cast<int32_t>(static_cast<float>(MinPosition) * (static_cast<float>(w * 0.01)));
}

int32_t TGaugeRange::PixelRight(int w) const {
  return static_cast<int32_t>(static_cast<float>(MaxPosition) * (static_cast<float>(w * 0.01)));
}

void TGaugeRangeOVN2::SetPosition(int32_t position) {
  MinPosition = std::max(0, std::min(position, MaxWidth - GaugeWidth));
}

bool TGaugeRangeOVN2::StepGaugeOffset(int32_t step) {
  if (!Enabled) return false;
  SetPosition(MinPosition + step);
  return true;
}

bool TGaugeRangeOVN2::StepGaugeWidth(int32_t step) {
  if (!Enabled) return false;
  // The inner max keeps the upper bound from falling below the lower, for which std::clamp is
  // undefined.
  const int32_t n = std::clamp(GaugeWidth + step, MinWidth, std::max(MinWidth, MaxWidth));
  if (n == GaugeWidth) return false;
  // From position 2 and width 1 on a scale of 5, step 3 gives width 4 and moves the lower end to
  // 1.
  if (MinPosition + n > MaxWidth) MinPosition -= MinPosition + n - MaxWidth;
  GaugeWidth = n;
  return true;
}

bool TGaugeRangeOVN2::SetMinWidth(int32_t value) {
  if (value == MinWidth || value < 2) return false;
  MinWidth = value;
  SetPosition(MinPosition);
  return true;
}

bool TGaugeRangeOVN2::SetMaxWidth(int32_t value) {
  if (value == MaxWidth || value < 3) return false;
  MaxWidth = value;
  // Keeps the smallest width below the scale's end: a new end of 3 turns a MinWidth of 4 into 2.
  if (value <= MinWidth) MinWidth = value - 1;
  SetPosition(MinPosition);
  return true;
}

float TGaugeRangeOVN2::UnitPixels(int w) const {
  return MaxWidth > 0 ? static_cast<float>(static_cast<double>(w) / MaxWidth) : 0.0f;
}

int32_t TGaugeRangeOVN2::PixelLeft(int w) const {
  return static_cast<int32_t>(static_cast<float>(MinPosition) * UnitPixels(w));
}

int32_t TGaugeRangeOVN2::PixelRight(int w) const {
  return static_cast<int32_t>(static_cast<float>(PixelLeft(w)) + static_cast<float>(GaugeWidth) * UnitPixels(w));
}

int32_t TGaugeRangeOVN2::DragStep(int x, int w) const {
  const float s = UnitPixels(w);
  if (s <= 0.0f) return 0;
  // The half width is kept as a fraction: position 2 and width 1 at 40 pixels per unit put the
  // middle at pixel 100.
  const auto middle = static_cast<int32_t>((static_cast<float>(MinPosition) + GaugeWidth * 0.5f) * s);
  return static_cast<int32_t>(static_cast<float>(x - middle) / s);
}

}  // namespace Game
