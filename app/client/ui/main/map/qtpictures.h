// The model's pictures as the windows draw them: the technology catalogue
// holds TPicture objects, and this loader makes them from the drawing layer's
// decoders and compiled-in bitmaps. The program start installs it once.
#pragma once
#include <QImage>
#include <memory>

#include "client/model/players/tech/techpictures.h"

namespace Game {

class TQtPicture : public TPicture {
 public:
  explicit TQtPicture(QImage image) : m_Image(std::move(image)) {}
  int32_t Width() const override { return m_Image.width(); }
  int32_t Height() const override { return m_Image.height(); }
  const QImage& Image() const { return m_Image; }

 private:
  QImage m_Image;
};

class TQtPictureLoader : public TPictureLoader {
 public:
  std::unique_ptr<TPicture> LoadResource(const char* name) override;
  std::unique_ptr<TPicture> LoadFile(const char* path) override;
};

// Installs one loader for the whole run.
void InstallQtPictureLoader();

// The image of a picture made by this loader; null for none or another kind.
const QImage* PictureImage(const TPicture* picture);

}  // namespace Game
