// The pictures compiled into the program with Qt's resource system: bitmap
// resources by name ("Scanner", "Markers", "Bolt", ...), matched without
// regard to letter case, the pictures of cursors and icons, and data
// resources.
#pragma once
#include <QByteArray>
#include <QImage>

namespace Platform {

// The bitmap resource of that name, decoded; false when there is none, without
// a report: what a missing picture means (and says) differs from caller to
// caller, and some try another source first.
bool LoadBitmapResource(const char* name, QImage& image);

// The same, reporting "Could not load resource: <name>" when it is missing.
bool LoadBitmapResourceReported(const char* name, QImage& image);

// The picture of a cursor or icon resource with its alpha channel, and the
// hot spot a cursor picture carries (0, 0 when none). False when missing.
bool LoadCursorPicture(const char* name, QImage& image, int& hotX, int& hotY);
bool LoadIconPicture(const char* name, QImage& image);

// The bytes of a data resource of that name (the about box's credits lists);
// false when there is none.
bool LoadDataResource(const char* name, QByteArray& bytes);

}  // namespace Platform
