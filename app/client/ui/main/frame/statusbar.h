// The status bar under the star map (ScannerStatus): what the mouse and the
// selection point at. Panels: 0 the object number "#%u" or the waypoint
// number (sWP), 1 "X:%.3f" and 2 "Y:%.3f" in light years, 3 the display name
// (or the deep-space label for a point being measured), 4 the distance from a
// reference object (sDest), 5 the game date or the synchronisation progress,
// 6 the link state icon. The read-outs are members of TFMain (statusbar.cpp).
#pragma once
#include <QImage>
#include <QString>
#include <cstdint>
#include <string>

class QFont;

namespace Game {

class TObject;
struct TPoint;

// The distance text from one position to another, named by the reference
// object: sDest with the distance in light years and the name; empty when the
// distance truncates to 0 map units.
QString DistanceText(const std::string& format, const TPoint& from, const TPoint& to, const TObject* named);

// The progress panel's picture: the text as a whole number of percent (0 for
// a text that is no number), a navy bar of that share of the width on the
// background colour and the figure with "%" centred over it, white over the
// background and inverted over the bar.
QImage ProgressPanelPicture(const QString& text, const QSize& size, const QFont& font, const QColor& background);

}  // namespace Game
