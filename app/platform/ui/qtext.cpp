/*
 * Converts between 8-bit text and QString by way of UTF-8 in both directions; a null pointer gives
 * a null QString.
 */
#include "platform/ui/qtext.h"

#include "platform/text/codepage.h"

namespace Platform {

QString ToQString(const char* text) { return ToQString(text, GetCodePage()); }

QString ToQString(const char* text, uint16_t codePage) {
  if (text == nullptr) return QString();
  return QString::fromStdString(ToUtf8(text, codePage));
}

std::string FromQString(const QString& text) { return FromUtf8(text.toStdString()); }

}  // namespace Platform
