// The index of the path strokes finds, for any rectangle of the picture of
// the galaxy, exactly the strokes whose box meets it, in order: whether the
// bands it reads were filed ahead, filed when first needed, or not at all,
// and after it is made again for other strokes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/ui/main/map/mappaths.h"

namespace {

using Game::TPathStroke;
using Game::TStrokeBoxes;

struct TArea {
  int64_t left, top, right, bottom;
};

// Short strokes and long ones crossing many bands, from a fixed seed.
std::vector<TPathStroke> MakeStrokes(uint64_t seed, int count) {
  std::vector<TPathStroke> strokes;
  const auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int64_t>(seed >> 33);
  };
  for (int i = 0; i < count; ++i) {
    TPathStroke s;
    s.X1 = next() % 6000 - 500;
    s.Y1 = next() % 6000 - 500;
    const int64_t reach = i % 7 == 0 ? 5000 : 200;
    s.X2 = s.X1 + next() % (2 * reach) - reach;
    s.Y2 = s.Y1 + next() % (2 * reach) - reach;
    strokes.push_back(s);
  }
  return strokes;
}

std::vector<uint32_t> Meeting(const std::vector<TPathStroke>& strokes, const TArea& a) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < strokes.size(); ++i) {
    const TPathStroke& s = strokes[i];
    if (std::max(s.X1, s.X2) >= a.left && std::min(s.X1, s.X2) <= a.right && std::max(s.Y1, s.Y2) >= a.top &&
        std::min(s.Y1, s.Y2) <= a.bottom)
      out.push_back(i);
  }
  return out;
}

// Thin columns and rows (a moved picture's strips), squares, areas wider
// than the merged bands, and areas beside all strokes.
const TArea kAreas[] = {{100, -600, 130, 6000},   {3000, 0, 3010, 720},     {-600, 2000, 6000, 2040},
                        {0, 0, 1000, 720},        {2500, 2500, 2600, 2600}, {-5000, -5000, 20000, 20000},
                        {9000, 9000, 9100, 9100}, {5400, 100, 5430, 9000},  {-40, -40, -20, 6000}};

TEST(StrokeBoxes, FindsExactlyTheStrokesMeetingAnArea) {
  for (const uint64_t seed : {1ull, 77ull}) {
    const std::vector<TPathStroke> strokes = MakeStrokes(seed, 3000);
    for (const bool filedAhead : {false, true}) {
      TStrokeBoxes index;
      index.Build(strokes);
      std::vector<uint32_t> near;
      // Not filed: every stroke is tried, the answer is the same.
      for (const TArea& a : kAreas) {
        index.Near(a.left, a.top, a.right, a.bottom, near);
        EXPECT_EQ(near, Meeting(strokes, a)) << "unfiled, seed " << seed << ", area at " << a.left << "," << a.top;
      }
      if (filedAhead)
        for (const TArea& a : kAreas) index.Prepare(a.left, a.top, a.right, a.bottom);
      for (const TArea& a : kAreas) {
        index.Prepare(a.left, a.top, a.right, a.bottom);
        index.Near(a.left, a.top, a.right, a.bottom, near);
        EXPECT_EQ(near, Meeting(strokes, a)) << "seed " << seed << ", area at " << a.left << "," << a.top;
      }
    }
  }
}

// Made again for other strokes, the index files its bands afresh: no band
// of the strokes before answers for the new ones.
TEST(StrokeBoxes, MadeAgainForOtherStrokesFindsTheNewOnes) {
  const std::vector<TPathStroke> before = MakeStrokes(5, 2000), after = MakeStrokes(9, 2500);
  TStrokeBoxes index;
  index.Build(before);
  std::vector<uint32_t> near;
  for (const TArea& a : kAreas) index.Prepare(a.left, a.top, a.right, a.bottom);
  index.Build(after);
  for (const TArea& a : kAreas) {
    index.Prepare(a.left, a.top, a.right, a.bottom);
    index.Near(a.left, a.top, a.right, a.bottom, near);
    EXPECT_EQ(near, Meeting(after, a)) << "area at " << a.left << "," << a.top;
  }
}

}  // namespace
