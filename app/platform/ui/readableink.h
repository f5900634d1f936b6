// Text colours of their own on the windows' faces: a label given a colour (a
// mineral's, a warning's) is drawn in it made readable on what it stands on,
// darkened or lightened just far enough, whatever the skin makes of the faces.
#pragma once
#include <QColor>

class QWidget;

namespace Platform {

// The contrast ratio from which small text reads well.
constexpr double kReadableContrast = 4.5;
// What a text colour is made to reach on its face's palette colour: a little
// more, as the skins draw a face with a grain a shade or two off that colour.
constexpr double kReadableAim = kReadableContrast + 0.25;

// Draws the widget's text (its WindowText) in the colour, made readable on the
// face of the widget it stands on, and again whenever the faces change.
void SetReadableTextColour(QWidget* widget, const QColor& colour);

}  // namespace Platform
