// Fonts by the names the drawing code uses ("MS Sans Serif", "MS Serif",
// "Arial", "Times New Roman"), each mapped to a free font with the same
// metrics: Liberation Sans and Liberation Serif, with DejaVu Sans and DejaVu
// Serif where those are missing.
#pragma once
#include <QFont>
#include <QStringList>

namespace Platform {

// A Windows font height: negative for the character height in pixels (what a
// point size gives), positive for the cell height (character plus internal
// leading).
QFont MakeFont(const char* name, int height, bool bold = false, bool italic = false);

// The height of a point size on the 96-dots-per-inch screen the layouts were
// made for: -(points x 96 / 72), rounded (8 points give -11).
int HeightFromPoints(int points);

// The family names a font name maps to, the metric-compatible one first.
QStringList FontFamiliesFor(const char* name);

}  // namespace Platform
