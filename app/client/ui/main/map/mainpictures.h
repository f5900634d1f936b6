// The pictures the main window loads at creation and shares with the map, its
// panels and pages: picture files from the IMAGES folder of the root folder and
// the program's own built-in pictures.
#pragma once
#include <QImage>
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

// The sheets loaded by the main window; null images before it loads them and
// after it is gone.
extern QImage* ScannerSymbols;
extern QImage* PlanetImages;
extern QImage* OtherObjectImages;
extern QImage* MarkerSymbols;
extern QImage* StarBackground;

}  // namespace Game
