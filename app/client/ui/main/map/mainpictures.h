// The pictures the main window loads at creation and shares with the map, its
// panels and pages: picture files from the IMAGES folder of the root folder and
// the program's own built-in pictures.
#pragma once
#include <QImage>
#include <memory>
#include <string>

namespace Game {

// Decodes a JPEG or bitmap file. A file that cannot be read or decodes to
// nothing is reported as "Could not load resource: " and the full path, and
// gives false with the image left null.
bool LoadPictureFile(const std::string& path, QImage& image);

// A built-in picture of the program by its resource name; null when the
// program carries none of that name.
QImage LoadResourcePicture(const char* name);

// RootPath + "/IMAGES/" + name.
std::string ImagePath(const char* name);

// The sheets the main window loads at creation, read by the map, its panels
// and pages: each null before the window loads it and after the window is gone.
struct TMapPictures {
  std::unique_ptr<QImage> ScannerSymbols;
  std::unique_ptr<QImage> PlanetImages;
  std::unique_ptr<QImage> OtherObjectImages;
  std::unique_ptr<QImage> MarkerSymbols;
  std::unique_ptr<QImage> StarBackground;
};

}  // namespace Game
