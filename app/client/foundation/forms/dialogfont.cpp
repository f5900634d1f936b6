/*
 * Builds the dialogs' font, sized in pixels rather than points so that it fits their fixed pixel
 * layouts.
 */
#include "client/foundation/forms/dialogfont.h"

#include <QStringList>

namespace Game {

QFont DialogFont() {
  QFont font;
  font.setFamilies(QStringList{"Liberation Sans", "DejaVu Sans"});
  font.setPixelSize(11);
  return font;
}

}  // namespace Game
