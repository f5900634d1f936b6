// The owning 8-bit text of the client: names, paths, messages and labels.
// The buffer is never null; empty texts share one NUL byte. Texts are bytes
// in the current 8-bit code page and are never re-encoded here.
#pragma once
#include <cstdint>

namespace Game {

class TString {
 public:
  TString();
  TString(const char* text);  // NOLINT: a C string converts, as it does everywhere
  TString(const char* text, uint32_t position, uint32_t count);
  TString(const TString& other);
  TString(const TString& other, uint32_t position, uint32_t count);
  TString(TString&& other) noexcept;
  explicit TString(int16_t value);
  explicit TString(int32_t value);
  explicit TString(long value);
  explicit TString(uint32_t value);
  explicit TString(unsigned long value);
  TString(float value, int width, int precision);
  TString(double value, int width, int precision);
  ~TString();

  TString& operator=(const char* text);
  TString& operator=(const TString& other);
  TString& operator=(TString&& other) noexcept;
  TString& operator+=(const char* text);
  TString& operator+=(const TString& other);
  TString operator+(const char* text) const;
  char& operator[](uint32_t index);
  char operator[](uint32_t index) const;
  bool operator==(const TString& other) const;
  bool operator==(const char* other) const;

  TString& TrimLeft(char c);
  TString& TrimRight(char c);
  TString& Trim(char c);
  char* CopyTo(char* buffer, uint32_t size) const;
  bool IsBlank() const;
  int32_t Find(const char* text) const;
  const char* FindPtr(const char* text) const;
  TString& ToUpper();
  TString& ToLower();
  TString& Replace(char from, char to);

  const char* c_str() const { return m_pText; }
  uint32_t Length() const;
  bool IsEmpty() const { return m_pText[0] == 0; }

 private:
  static char* Duplicate(const char* text, uint32_t length);
  void Adopt(char* buffer);

  char* m_pText;
};

// The text printf makes of the format and values, whatever its length. The
// format is the program's own; texts from language files go through the
// checked formatter (text/labelformat.h) instead.
TString FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Game
