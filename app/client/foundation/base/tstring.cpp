/*
 * Keeps a text as one owned, NUL-terminated buffer without a stored length, so the length is
 * counted anew at each need and a text ends at its first NUL. Constructors get their buffer from
 * Duplicate or a number formatter; assignment, appending and trimming build a new buffer and swap
 * it in, while case changes and Replace work in place. Empty texts mostly point at one shared
 * byte, which must be neither written nor freed.
 */
#include "client/foundation/base/tstring.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/text/codepage.h"

namespace Game {

namespace {
constexpr int kNumberBuffer = 52;
// The one buffer of every empty text: a table of many thousand cells, most of
// them made empty and filled later, makes no buffer for them. Nothing writes
// into it (no text is changed in place at or past its end).
char sEmptyStorage = 0;
// What a write through [] into an empty text lands on, so the shared buffer
// stays empty whatever a caller does.
char sEmptyScratch = 0;

// Compares the address, not the content: a text emptied in place still owns its heap buffer, and
// that one must be freed.
void Release(char* buffer) {
  if (buffer != &sEmptyStorage) delete[] buffer;
}
}  // namespace

// Length 0 allocates nothing and does not read the source, which is why the noexcept moves can
// call it.
char* TString::Duplicate(const char* text, uint32_t length) {
  if (length == 0) return &sEmptyStorage;
  char* buffer = new char[length + 1];
  if (length) std::memcpy(buffer, text, length);
  buffer[length] = 0;
  return buffer;
}

// The buffer must come from Duplicate or new[], and whatever is needed from the old text must be
// copied before this call frees it.
void TString::Adopt(char* buffer) {
  char* old = m_pText;
  m_pText = buffer;
  Release(old);
}

TString::TString() : m_pText(Duplicate(&sEmptyStorage, 0)) {}

TString::TString(const char* text)
    : m_pText(text ? Duplicate(text, static_cast<uint32_t>(std::strlen(text))) : Duplicate(&sEmptyStorage, 0)) {}

TString::TString(const char* text, uint32_t position, uint32_t count) {
  uint32_t length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
  if (!text || position >= length) {
    m_pText = Duplicate(&sEmptyStorage, 0);
    return;
  }
  // Compared by subtraction because position + count could wrap around. "abcdef" from 4 with count
  // 10 is held to 2 and gives "ef".
  if (count > length - position) count = length - position;
  m_pText = Duplicate(text + position, count);
}

TString::TString(const TString& other) : m_pText(Duplicate(other.m_pText, other.Length())) {}

TString::TString(const TString& other, uint32_t position, uint32_t count) : TString(other.m_pText, position, count) {}

TString::TString(TString&& other) noexcept : m_pText(other.m_pText) { other.m_pText = Duplicate(&sEmptyStorage, 0); }

namespace {
template <typename... Args>
char* FormatNumber(const char* format, Args... args) {
  char buffer[kNumberBuffer];
  int n = std::snprintf(buffer, sizeof buffer, format, args...);
  if (n < 0) n = 0;
  // snprintf returns the length it wanted, not what it wrote, so a longer number is cut to 51
  // characters: 1e60 with two decimals would need 64.
  if (n >= kNumberBuffer) n = kNumberBuffer - 1;
  char* out = new char[n + 1];
  std::memcpy(out, buffer, n);
  out[n] = 0;
  return out;
}

// A whole number in decimal, as printf's %d writes it (no grouping, whatever
// the locale), without printf's parsing of a format: a large table writes
// hundreds of thousands of them.
template <typename T>
char* FormatInteger(T value) {
  char buffer[kNumberBuffer];
  // The longest 64-bit number takes 20 characters, so the buffer always suffices; to_chars writes
  // no NUL, hence the one added below.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  const auto n = static_cast<size_t>(end - buffer);
  char* out = new char[n + 1];
  std::memcpy(out, buffer, n);
  out[n] = 0;
  return out;
}
}  // namespace

TString::TString(int16_t value) : m_pText(FormatInteger(static_cast<int>(value))) {}
TString::TString(int32_t value) : m_pText(FormatInteger(value)) {}
TString::TString(long value) : m_pText(FormatInteger(value)) {}
TString::TString(uint32_t value) : m_pText(FormatInteger(value)) {}
TString::TString(unsigned long value) : m_pText(FormatInteger(value)) {}
// The width is a minimum, filled with blanks on the left: 3.14159 with width 8 and precision 2
// gives four blanks and "3.14".
TString::TString(float value, int width, int precision)
    : m_pText(FormatNumber("%*.*f", width, precision, static_cast<double>(value))) {}
TString::TString(double value, int width, int precision) : m_pText(FormatNumber("%*.*f", width, precision, value)) {}

TString::~TString() { Release(m_pText); }

TString& TString::operator=(const char* text) {
  // Catches a text assigned its own c_str(). A pointer further inside takes the copy below: "abc"
  // assigned from its second byte becomes "bc".
  if (text == m_pText) return *this;
  // Copy first: the source may lie inside our own buffer.
  Adopt(text ? Duplicate(text, static_cast<uint32_t>(std::strlen(text))) : Duplicate(&sEmptyStorage, 0));
  return *this;
}

TString& TString::operator=(const TString& other) {
  if (&other == this) return *this;
  Adopt(Duplicate(other.m_pText, other.Length()));
  return *this;
}

TString& TString::operator=(TString&& other) noexcept {
  // Without this check a self-move would free the buffer and then keep pointing at it.
  if (&other != this) {
    Release(m_pText);
    m_pText = other.m_pText;
    other.m_pText = Duplicate(&sEmptyStorage, 0);
  }
  return *this;
}

TString& TString::operator+=(const char* text) {
  if (!text) return *this;
  uint32_t oldLength = Length();
  uint32_t added = static_cast<uint32_t>(std::strlen(text));
  // Each append copies the whole text, so a long text built from many small pieces costs more with
  // every piece.
  char* buffer = new char[oldLength + added + 1];
  std::memcpy(buffer, m_pText, oldLength);
  std::memcpy(buffer + oldLength, text, added);  // text may point into m_pText: still alive
  buffer[oldLength + added] = 0;
  Adopt(buffer);
  return *this;
}

TString& TString::operator+=(const TString& other) { return *this += other.m_pText; }

TString TString::operator+(const char* text) const {
  TString result(*this);
  result += text;
  return result;
}

char& TString::operator[](uint32_t index) {
  if (m_pText == &sEmptyStorage) {
    // Reset at each call, so that a character written here earlier is not read back as part of an
    // empty text.
    sEmptyScratch = 0;
    return sEmptyScratch;
  }
  uint32_t length = Length();
  // An index past the end is held to the terminating NUL: 7 in "abc" refers to position 3. Callers
  // may write only below Length().
  return m_pText[index < length ? index : length];
}

char TString::operator[](uint32_t index) const {
  uint32_t length = Length();
  return m_pText[index < length ? index : length];
}

bool TString::operator==(const TString& other) const { return std::strcmp(m_pText, other.m_pText) == 0; }

// Compares bytes, so case counts; a null pointer equals the empty text.
bool TString::operator==(const char* other) const { return std::strcmp(m_pText, other ? other : "") == 0; }

TString& TString::TrimLeft(char c) {
  uint32_t length = Length();
  uint32_t skip = 0;
  while (skip < length && m_pText[skip] == c) ++skip;
  // Nothing is allocated when nothing was skipped; a text made up wholly of c falls back to the
  // shared empty byte.
  if (skip) Adopt(Duplicate(m_pText + skip, length - skip));
  return *this;
}

TString& TString::TrimRight(char c) {
  uint32_t length = Length();
  uint32_t keep = length;
  while (keep > 0 && m_pText[keep - 1] == c) --keep;
  if (keep != length) Adopt(Duplicate(m_pText, keep));
  return *this;
}

TString& TString::Trim(char c) { return TrimLeft(c).TrimRight(c); }

char* TString::CopyTo(char* buffer, uint32_t size) const {
  if (!buffer || size == 0) return buffer;
  uint32_t n = Length();
  // The size includes the NUL: "abcdef" into 4 bytes gives "abc".
  if (n > size - 1) n = size - 1;
  std::memcpy(buffer, m_pText, n);
  buffer[n] = 0;
  return buffer;
}

// Only the space counts as blank, not a tab or line break; an empty text is blank.
bool TString::IsBlank() const {
  for (const char* p = m_pText; *p; ++p)
    if (*p != ' ') return false;
  return true;
}

int32_t TString::Find(const char* text) const {
  const char* p = FindPtr(text);
  return p ? static_cast<int32_t>(p - m_pText) : -1;
}

// The result points into this text's own buffer and is valid only until the text is changed or
// destroyed.
const char* TString::FindPtr(const char* text) const {
  if (!text) return nullptr;
  return std::strstr(m_pText, text);
}

TString& TString::ToUpper() {
  Platform::UpperBuffer(m_pText, Length(), Platform::GetCodePage());
  return *this;
}

TString& TString::ToLower() {
  Platform::LowerBuffer(m_pText, Length(), Platform::GetCodePage());
  return *this;
}

TString& TString::Replace(char from, char to) {
  // The removing branch below ends with a write of the NUL, which must not touch the shared empty
  // byte.
  if (IsEmpty()) return *this;
  if (to != 0) {
    for (char* p = m_pText; *p; ++p)
      if (*p == from) *p = to;
    return *this;
  }
  // Replacing with 0 removes the character: "a-b-c" without '-' becomes "abc". The write position
  // never passes the read position, so one buffer is enough.
  char* write = m_pText;
  for (const char* read = m_pText; *read; ++read)
    if (*read != from) *write++ = *read;
  *write = 0;
  return *this;
}

uint32_t TString::Length() const { return static_cast<uint32_t>(std::strlen(m_pText)); }

TString FormatText(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) return TString();
  // The length excludes the NUL, so 255 characters still fit; 256 take the second pass with 257
  // bytes.
  if (static_cast<size_t>(length) < sizeof small) return TString(small);
  std::vector<char> large(static_cast<size_t>(length) + 1);
  // The first pass used up the argument list, so it has to be started again.
  va_start(args, format);
  std::vsnprintf(large.data(), large.size(), format, args);
  va_end(args);
  return TString(large.data());
}

}  // namespace Game
