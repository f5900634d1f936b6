// The model's pictures as the windows draw them: the technology catalogue
// holds TPicture objects, and this loader makes them from the drawing layer's
// decoders and compiled-in bitmaps. The program start installs it once.
#pragma once
#include <QImage>
#include <memory>
#include <string>

#include "client/model/players/tech/techpictures.h"

namespace Game {

// A picture decoded at once, or a JPEG file measured from its headers and
// decoded when a window first draws it: a catalogue loads every category's
// picture with each game, but a first login draws none of them, and decoding
// them all (several megapixels) was the largest part of building its model.
class TQtPicture : public TPicture {
 public:
  explicit TQtPicture(QImage image) : m_Image(std::move(image)), m_Width(m_Image.width()), m_Height(m_Image.height()) {}
  TQtPicture(std::string path, int32_t width, int32_t height)
      : m_Path(std::move(path)), m_Pending(true), m_Width(width), m_Height(height) {}
  int32_t Width() const override { return m_Width; }
  int32_t Height() const override { return m_Height; }
  // The pixels, decoded on the first call for a measured file; a file that
  // no longer decodes, or no longer to the measured size, gives a null image
  // (nothing is drawn).
  const QImage& Image() const;
  // Whether the pixels are still to be decoded.
  bool Pending() const { return m_Pending; }

 private:
  std::string m_Path;
  mutable QImage m_Image;
  mutable bool m_Pending = false;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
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
