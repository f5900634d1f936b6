// The font of the foundation's dialogs: "MS Sans Serif" at 11 pixels where they
// were designed, here its metric-compatible free stand-in.
#pragma once
#include <QFont>

namespace Game {

QFont DialogFont();

}  // namespace Game
