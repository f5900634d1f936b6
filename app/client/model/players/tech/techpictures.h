// The pictures of the technology catalogue as the model sees them. Decoding
// and drawing belong to the platform's drawing layer, which installs a loader
// here; the model keeps what it loads and knows only each picture's size (for
// the icon cells). Without a loader the catalogue loads no pictures, and the
// panels draw no icons.
#pragma once
#include <cstdint>
#include <memory>

#include "client/foundation/base/report.h"

namespace Game {

// A decoded picture owned by the catalogue; the drawing layer derives from it.
class TPicture {
 public:
  virtual ~TPicture() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
};

class TPictureLoader {
 public:
  virtual ~TPictureLoader() = default;
  // One of the program's bitmap resources, by name without regard to letter
  // case ("Bolt", "Cargo", "MFLD_STD", "MFLD_HVI"); null when there is none.
  virtual std::unique_ptr<TPicture> LoadResource(const char* name) = 0;
  // A .JPG, .JPEG or .BMP file; null when it is missing or cannot be decoded.
  virtual std::unique_ptr<TPicture> LoadFile(const char* path) = 0;
};

// The loader in force (null until the drawing layer installs one).
void SetPictureLoader(TPictureLoader* loader);
TPictureLoader* PictureLoader();

// The picture file at path through the loader in force. A file the loader
// cannot give (or no loader) is reported as "Could not load resource: " and
// the path, and answers null.
std::unique_ptr<TPicture> LoadPictureFile(const char* path);
// The same for a bitmap resource by name.
std::unique_ptr<TPicture> LoadPictureResource(const char* name);

// Item icons: a category picture is a grid of 64 x 64 cells; each race picture
// style may have a band of its own (the bands repeat from the top). The cell of
// item number k (from 1) for style t is at column (k - 1) mod cells per row,
// row (k - 1) div cells per row + (t mod bands) x rows per band, where rows per
// band = icon count / cells per row rounded up and bands = height / (rows per
// band x 64). False, with cell unchanged, for a number 0, a category without
// icons, or a picture too small for one band.
constexpr int32_t IconCellSize = 64;
bool TechnologyIconCell(uint32_t iconCount, uint32_t number, uint32_t style, int32_t width, int32_t height,
                        TRect& cell);

}  // namespace Game
