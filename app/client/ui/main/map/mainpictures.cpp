#include "client/ui/main/map/mainpictures.h"

#include <QFile>
#include <QImageReader>

#include "client/foundation/base/report.h"
#include "client/foundation/config/settings.h"
#include "platform/gdi/bitmapresources.h"

namespace Game {

namespace {
// The start of the report of a picture that cannot be loaded.
constexpr const char kCouldNotLoad[] = "Could not load resource: ";
}  // namespace

bool LoadPictureFile(const std::string& path, QImage& image) {
  image = QImage();
  QImageReader reader(QString::fromLocal8Bit(path.c_str()));
  // The content decides: a bitmap under a ".JPG" name still loads.
  reader.setDecideFormatFromContent(true);
  if (!reader.read(&image) || image.isNull()) {
    image = QImage();
    LogMessage("%s%s", kCouldNotLoad, path.c_str());
    return false;
  }
  return true;
}

QImage LoadResourcePicture(const char* name) {
  // The built-in pictures live in the drawing layer's resources: bitmaps, and
  // the tray icons as icon pictures.
  QImage picture;
  if (Platform::LoadBitmapResource(name, picture)) return picture;
  if (Platform::LoadIconPicture(name, picture)) return picture;
  return QImage();
}

std::string ImagePath(const char* name) { return std::string(RootPath.c_str()) + "/IMAGES/" + name; }

}  // namespace Game
