// The boundary between the 8-bit texts of the client (in a Windows code page)
// and the Unicode strings of Qt.
#pragma once
#include <QString>
#include <cstdint>
#include <string>

namespace Platform {

// A Qt string from an 8-bit text in the current code page, or in the given one.
QString ToQString(const char* text);
QString ToQString(const char* text, uint16_t codePage);

// The 8-bit text of a Qt string in the current code page; characters the code
// page cannot hold become '?'.
std::string FromQString(const QString& text);

}  // namespace Platform
