#include "client/ui/main/map/qtpictures.h"

#include <string>

#include "platform/gdi/bitmapresources.h"
#include "platform/gdi/picture.h"

namespace Game {

std::unique_ptr<TPicture> TQtPictureLoader::LoadResource(const char* name) {
  QImage image;
  if (name == nullptr || !Platform::LoadBitmapResource(name, image) || image.isNull()) return nullptr;
  return std::make_unique<TQtPicture>(std::move(image));
}

std::unique_ptr<TPicture> TQtPictureLoader::LoadFile(const char* path) {
  QImage image;
  // Silent here: the catalogue reports a missing picture in its own words.
  if (path == nullptr || !Platform::LoadJpegOrBmp(path, image) || image.isNull()) return nullptr;
  return std::make_unique<TQtPicture>(std::move(image));
}

void InstallQtPictureLoader() {
  static TQtPictureLoader loader;
  SetPictureLoader(&loader);
}

const QImage* PictureImage(const TPicture* picture) {
  const auto* qt = dynamic_cast<const TQtPicture*>(picture);
  return qt ? &qt->Image() : nullptr;
}

}  // namespace Game
