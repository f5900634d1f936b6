// One-pixel lines drawn pixel by pixel, each pixel where the toolkit's own
// one-pixel pen puts it when the whole line lies in the picture (the same
// fixed-point steps from the same end points, the last pixel left out, the
// dashes counted from the line's start). The toolkit moves a line's ends to
// the picture's edge before it steps along it, so the pixels of a line that
// leaves the picture depend on where the picture is; here a line keeps its
// pixels wherever it is cut, which lets a picture be shifted and only its
// uncovered part drawn again. A line longer than 8192 pixels (longer than
// any picture) is stepped with exact arithmetic instead of the toolkit's
// fixed point, whose rounding would add up over its length. Either way only
// the steps whose pixels fall inside the clip are visited.
#pragma once
#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

namespace Platform {

// How a pen pixel combines with the picture's (d) and the pen's colour (s).
enum class ThinLineOp : uint8_t {
  Copy,         // s
  NotCopy,      // NOT s
  Xor,          // d XOR s
  NotXor,       // NOT (d XOR s)
  MergeNotPen,  // d OR (NOT s)
  Merge,        // d OR s
  Mask,         // d AND s
  Not,          // NOT d
};

// The dash pattern of a pen: alternating on and off lengths in pixels
// (empty: a solid line).
struct TThinDashes {
  std::vector<double> Lengths;
};

// Draws the line from (x1, y1) to (x2, y2) in colour (0xAARRGGBB; the
// picture keeps its pixels opaque) into an RGB32 picture, only inside clip
// (an empty rectangle: the whole picture). Ends equal: nothing.
void DrawThinLine(QImage& picture, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour, ThinLineOp op,
                  const TThinDashes& dashes, const QRect& clip = QRect());

}  // namespace Platform
