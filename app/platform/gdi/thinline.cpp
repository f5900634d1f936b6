#include "platform/gdi/thinline.h"

#include <algorithm>
#include <cstdlib>

namespace Platform {

namespace {

constexpr uint32_t kThinOpaque = 0xFF000000u;
// Lines up to this many steps long may lie whole in a picture: they step as
// the toolkit steps them, pixel for pixel.
constexpr int64_t kToolkitReach = 8192;

int64_t ThinFloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int64_t ThinCeilDiv(int64_t a, int64_t b) { return -ThinFloorDiv(-a, b); }

uint32_t ThinCombine(ThinLineOp op, uint32_t d, uint32_t s) {
  switch (op) {
    case ThinLineOp::Copy:
      return s | kThinOpaque;
    case ThinLineOp::NotCopy:
      return ~s | kThinOpaque;
    case ThinLineOp::Xor:
      return (d ^ s) | kThinOpaque;
    case ThinLineOp::NotXor:
      return ~(d ^ s) | kThinOpaque;
    case ThinLineOp::MergeNotPen:
      return (d | ~s) | kThinOpaque;
    case ThinLineOp::Merge:
      return (d | s) | kThinOpaque;
    case ThinLineOp::Mask:
      return (d & s) | kThinOpaque;
    case ThinLineOp::Not:
      return ~d | kThinOpaque;
  }
  return d;
}

// The dash state along a line: the pattern's ends in 1/64 pixel from the
// pattern's start (forwards, or backwards for a line stepped from its far
// end), and where the first pixel falls in it.
class TDashWalk {
 public:
  TDashWalk(const TThinDashes& dashes, bool reverse, int64_t delta) {
    if (dashes.Lengths.empty()) return;
    int64_t length = 0;
    const size_t n = dashes.Lengths.size();
    for (size_t i = 0; i < n; ++i) {
      const double d = dashes.Lengths[reverse ? n - 1 - i : i] * 64;
      length += static_cast<int64_t>(std::clamp(d, 1.0, 65536.0));
      m_Ends.push_back(length);
    }
    m_Length = length;
    // The first pixel's centre lies half a pixel into the pattern.
    m_First = reverse ? length - delta + 32 : 32;
    m_On = reverse ? 0 : 1;
  }
  // Whether the pixel k steps from the line's first one is drawn.
  bool On(int64_t k) const {
    if (m_Length == 0) return true;
    int64_t offset = (m_First + 64 * k) % m_Length;
    if (offset < 0) offset += m_Length;
    size_t index = 0;
    while (offset >= m_Ends[index]) ++index;
    return ((index + m_On) & 1) != 0;
  }

 private:
  std::vector<int64_t> m_Ends;
  int64_t m_Length = 0;
  int64_t m_First = 0;
  int m_On = 1;
};

// Steps k = from .. to of a line whose minor coordinate in 16.16 is
// minor0 + k * step: the ones whose pixel lies in [low, high].
bool MinorRange(int64_t minor0, int64_t step, int64_t low, int64_t high, int64_t& from, int64_t& to) {
  const int64_t lo = low * 65536 - minor0;
  const int64_t hi = (high + 1) * 65536 - 1 - minor0;
  if (step == 0) return lo <= 0 && 0 <= hi;
  if (step > 0) {
    from = std::max(from, ThinCeilDiv(lo, step));
    to = std::min(to, ThinFloorDiv(hi, step));
  } else {
    from = std::max(from, ThinCeilDiv(hi, step));
    to = std::min(to, ThinFloorDiv(lo, step));
  }
  return from <= to;
}

// The same for a line stepped exactly (minorAt below): the minor pixel of
// step k is b1 + floor((2k + 1) rise / 2 major) when the line rises, and
// b1 + floor(k rise / major) otherwise; both move one way only, so the steps
// inside [low, high] are one run, found without stepping through the others.
bool ExactMinorRange(int64_t b1, int64_t rise, int64_t major, int64_t low, int64_t high, int64_t& from, int64_t& to) {
  using Wide = __int128;
  const auto floorDiv = [](Wide a, Wide b) {
    Wide q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
  };
  const auto ceilDiv = [&floorDiv](Wide a, Wide b) { return -floorDiv(-a, b); };
  const auto clampTo = [](Wide v) { return static_cast<int64_t>(std::clamp<Wide>(v, INT64_MIN / 4, INT64_MAX / 4)); };
  if (rise == 0) return low <= b1 && b1 <= high && from <= to;
  if (rise > 0) {
    // floor((2k + 1) rise / 2M) >= low - b1  <=>  (2k + 1) rise >= (low - b1) 2M
    from = std::max(from, clampTo(ceilDiv(Wide(low - b1) * 2 * major - rise, Wide(2) * rise)));
    // floor((2k + 1) rise / 2M) <= high - b1  <=>  (2k + 1) rise <= (high - b1 + 1) 2M - 1
    to = std::min(to, clampTo(floorDiv(Wide(high - b1 + 1) * 2 * major - 1 - rise, Wide(2) * rise)));
  } else {
    const Wide fall = -Wide(rise);
    // floor(-k fall / M) >= low - b1  <=>  k fall <= (b1 - low) M
    to = std::min(to, clampTo(floorDiv(Wide(b1 - low) * major, fall)));
    // floor(-k fall / M) <= high - b1  <=>  k fall > (b1 - high - 1) M
    from = std::max(from, clampTo(floorDiv(Wide(b1 - high - 1) * major, fall) + 1));
  }
  return from <= to;
}

}  // namespace

void DrawThinLine(QImage& picture, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour, ThinLineOp op,
                  const TThinDashes& dashes, const QRect& clip) {
  if (picture.isNull() || picture.format() != QImage::Format_RGB32) return;
  const QRect area = clip.isEmpty() ? picture.rect() : clip.intersected(picture.rect());
  if (area.isEmpty()) return;
  const int64_t cl = area.left(), cr = area.right(), ct = area.top(), cb = area.bottom();
  const int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  if (dx == 0 && dy == 0) return;
  // The major axis is stepped one pixel at a time from the end with the
  // smaller coordinate; the minor one moves by a 16.16 slope, starting half
  // a step on when it rises.
  const bool steep = dx < dy;
  int64_t a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
  int64_t a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
  const bool reverse = a1 > a2;
  if (reverse) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int64_t major = a2 - a1;
  const int64_t rise = b2 - b1;
  int64_t from = 0, to = major - 1;
  // Only the steps whose pixel can lie in the clip.
  from = std::max(from, (steep ? ct : cl) - a1);
  to = std::min(to, (steep ? cb : cr) - a1);
  if (from > to) return;
  const int64_t minorLow = steep ? cl : ct, minorHigh = steep ? cr : cb;
  const bool toolkit = major <= kToolkitReach;
  const int64_t slope = toolkit ? rise * 64 * 65536 / (major * 64) : 0;
  const int64_t minor0 = toolkit ? b1 * 65536 + ((slope > 0 ? 32 : 0) * slope >> 6) : 0;
  if (toolkit && !MinorRange(minor0, slope, minorLow, minorHigh, from, to)) return;
  if (!toolkit && !ExactMinorRange(b1, rise, major, minorLow, minorHigh, from, to)) return;
  uchar* const bits = picture.bits();
  const int64_t stride = picture.bytesPerLine();
  const uint32_t opaque = colour | kThinOpaque;
  const auto plot = [&](int64_t k, int64_t b) {
    const int64_t a = a1 + k;
    auto* pixel =
        steep ? reinterpret_cast<uint32_t*>(bits + a * stride) + b : reinterpret_cast<uint32_t*>(bits + b * stride) + a;
    *pixel = op == ThinLineOp::Copy ? opaque : ThinCombine(op, *pixel, colour);
  };
  if (toolkit && dashes.Lengths.empty() && op == ThinLineOp::Copy) {
    // The common line: solid and opaque, as the toolkit steps it (the range
    // above keeps every pixel inside the clip). One pixel a row or a column.
    const int64_t minorStart = minor0 + from * slope, step = slope;
    const int64_t majorStride = steep ? stride : 4, minorStride = steep ? 4 : stride;
    uchar* first = bits + (a1 + from) * majorStride;
    const int64_t n = to - from + 1;
    for (int64_t i = 0; i < n; ++i)
      *reinterpret_cast<uint32_t*>(first + i * majorStride + ((minorStart + i * step) >> 16) * minorStride) = opaque;
    return;
  }
  // A longer line than any picture holds whole: the toolkit's 16.16 slope
  // would stray by its rounding times the steps, so the minor coordinate is
  // worked out exactly (half a step on when it rises, as there).
  const auto minorAt = [&](int64_t k) {
    if (toolkit) return (minor0 + k * slope) >> 16;
    return b1 + (rise > 0 ? ThinFloorDiv((2 * k + 1) * rise, 2 * major) : ThinFloorDiv(k * rise, major));
  };
  const TDashWalk dash(dashes, reverse, major * 64);
  for (int64_t k = from; k <= to; ++k) {
    const int64_t b = minorAt(k);
    if (b < minorLow || b > minorHigh || !dash.On(k)) continue;
    plot(k, b);
  }
}

}  // namespace Platform
