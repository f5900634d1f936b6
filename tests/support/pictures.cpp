/*
 * Fills the IMAGES subfolder of a program folder with small single-colour BMP and JPG files, made
 * from one table of names, formats, sizes and colours, and stops at the first that cannot be
 * saved.
 */
#include "support/pictures.h"

#include <QColor>
#include <QDir>
#include <QImage>

namespace TestSupport {

bool WriteMainPictures(const std::string& folder, const std::string& missing) {
  const QString images = QString::fromStdString(folder) + "/IMAGES";
  if (!QDir().mkpath(images)) return false;
  static const struct {
    const char* name;
    const char* format;
    int width;
    int height;
    QRgb colour;
  } kPictures[] = {{"EMBLEM.BMP", "BMP", 64, 32, 0xff402060},   {"STYLE.BMP", "BMP", 64, 32, 0xff806040},
                   {"MAILEVS.BMP", "BMP", 64, 32, 0xffffffff},  {"PLANETS.JPG", "JPG", 128, 128, 0xff3070a0},
                   {"STARSBGR.JPG", "JPG", 64, 64, 0xff101830}, {"OTHERSO.BMP", "BMP", 64, 32, 0xff000000},
                   {"TECH00.JPG", "JPG", 128, 128, 0xff505050}, {"TECH12.JPG", "JPG", 128, 64, 0xff606060},
                   {"INTRO.JPG", "JPG", 320, 200, 0xff204080}};
  for (const auto& p : kPictures) {
    // The name must match exactly, case included: "emblem.bmp" would leave nothing out. A picture
    // left by an earlier call is not deleted.
    if (missing == p.name) continue;
    QImage image(p.width, p.height, QImage::Format_RGB32);
    image.fill(p.colour);
    if (!image.save(images + "/" + p.name, p.format)) return false;
  }
  return true;
}

}  // namespace TestSupport
