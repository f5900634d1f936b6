/*
 * Turns a resource name into a path in Qt's compiled-in resource tree, reads the whole file and
 * decodes it, bitmaps through DecodeBmp and cursors and icons through Qt's PNG reader. The loaders
 * empty their output before looking, so a missing resource never leaves an earlier picture or
 * earlier bytes behind.
 */
#include "platform/gdi/bitmapresources.h"

#include <QFile>
#include <QString>
#include <mutex>

#include "platform/gdi/picture.h"
#include "platform/kernel/report.h"

// The resource data is compiled into a library of its own; naming its
// initialiser here keeps the linker from dropping it.
static void InitOrvaneResources() { Q_INIT_RESOURCE(orvane_resources); }

namespace Platform {

namespace {

void EnsureResources() {
  static std::once_flag once;
  // The first read registers the data; threads arriving meanwhile wait here until it is done.
  std::call_once(once, InitOrvaneResources);
}

QString ResourcePath(const char* folder, const char* name, const char* extension) {
  // Resource paths are case-sensitive, hence the upper case: "Scanner" in "bitmaps" becomes
  // ":/orvane/bitmaps/SCANNER.BMP".
  return QStringLiteral(":/orvane/%1/%2.%3")
      .arg(QLatin1String(folder), QString::fromLatin1(name ? name : "").toUpper(), QLatin1String(extension));
}

bool ReadResource(const QString& path, QByteArray& bytes) {
  EnsureResources();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.readAll();
  // An empty file counts as missing.
  return !bytes.isEmpty();
}

}  // namespace

bool LoadBitmapResource(const char* name, QImage& image) {
  image = QImage();
  if (name == nullptr || *name == '\0') return false;
  QByteArray bytes;
  if (!ReadResource(ResourcePath("bitmaps", name, "BMP"), bytes)) return false;
  return DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()), image);
}

bool LoadDataResource(const char* name, QByteArray& bytes) {
  bytes.clear();
  if (name == nullptr || *name == '\0') return false;
  // Data resources have no extension, so this opens its own path and must register the resources
  // itself.
  EnsureResources();
  QFile file(QStringLiteral(":/orvane/rcdata/%1").arg(QString::fromLatin1(name).toUpper()));
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.readAll();
  return !bytes.isEmpty();
}

bool LoadBitmapResourceReported(const char* name, QImage& image) {
  if (LoadBitmapResource(name, image)) return true;
  // Also reached when the bitmap exists but cannot be decoded.
  Report("Could not load resource: %s", name ? name : "");
  return false;
}

bool LoadCursorPicture(const char* name, QImage& image, int& hotX, int& hotY) {
  hotX = 0;
  hotY = 0;
  QByteArray bytes;
  image = QImage();
  if (name == nullptr || !ReadResource(ResourcePath("cursors", name, "PNG"), bytes)) return false;
  if (!image.loadFromData(bytes, "PNG")) return false;
  // The hot spot travels as text inside the PNG; an absent or non-numeric entry converts to 0.
  hotX = image.text(QStringLiteral("HotSpotX")).toInt();
  hotY = image.text(QStringLiteral("HotSpotY")).toInt();
  image = image.convertToFormat(QImage::Format_ARGB32);
  return true;
}

bool LoadIconPicture(const char* name, QImage& image) {
  QByteArray bytes;
  image = QImage();
  if (name == nullptr || !ReadResource(ResourcePath("icons", name, "PNG"), bytes)) return false;
  if (!image.loadFromData(bytes, "PNG")) return false;
  image = image.convertToFormat(QImage::Format_ARGB32);
  return true;
}

}  // namespace Platform
