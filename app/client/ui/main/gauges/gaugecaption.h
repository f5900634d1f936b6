// The caption the bar gauges write over their bar.
#pragma once
#include <QColor>
#include <QString>
#include <vector>

class QPainter;

namespace Game {

// One stretch of a gauge's bar in one colour, from left up to (not including)
// right.
struct TGaugeStretch {
  int left, right;
  QColor colour;
};

// Writes the caption centred over a gauge of w x h pixels in the gauges'
// serif face, a cell of h - 2 pixels, bold so that it reads at that size.
// Over each stretch the text is black, or white where the stretch is too
// dark for black; the rest of the gauge is taken to show the face colour.
// Then the black outline round the gauge.
void PaintGaugeCaption(QPainter& p, int w, int h, const QString& caption, const std::vector<TGaugeStretch>& stretches);

}  // namespace Game
