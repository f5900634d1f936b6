/*
 * Makes pictures whose size is known at once, while the pixels of a measured JPEG wait until
 * Image, often reached through PictureImage, first needs them.
 */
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

const QImage& TQtPicture::Image() const {
  if (m_Pending) {
    // Cleared before decoding, so a file that fails is not read again on later calls.
    m_Pending = false;
    if (!Platform::LoadJpegOrBmp(m_Path, m_Image) || m_Image.width() != m_Width || m_Image.height() != m_Height)
      m_Image = QImage();
  }
  return m_Image;
}

std::unique_ptr<TPicture> TQtPictureLoader::LoadFile(const char* path) {
  // Silent here: the catalogue reports a missing picture in its own words.
  if (path == nullptr) return nullptr;
  int width = 0, height = 0;
  // Without a readable JPEG size the file is decoded in full below, and a failure there gives null
  // at once.
  if (Platform::ReadJpegSize(path, width, height)) return std::make_unique<TQtPicture>(path, width, height);
  QImage image;
  if (!Platform::LoadJpegOrBmp(path, image) || image.isNull()) return nullptr;
  return std::make_unique<TQtPicture>(std::move(image));
}

void InstallQtPictureLoader() {
  // Static, so that the address handed over stays valid after this function returns.
  static TQtPictureLoader loader;
  SetPictureLoader(&loader);
}

const QImage* PictureImage(const TPicture* picture) {
  const auto* qt = dynamic_cast<const TQtPicture*>(picture);
  return qt ? &qt->Image() : nullptr;
}

}  // namespace Game
