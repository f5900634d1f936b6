// 8-bit code pages of the client's texts (Windows-1251 for Russian, Windows-1252
// otherwise): case mapping as the Windows ANSI functions do it, and conversion to
// and from UTF-8 at the boundary to Qt, files of other tools and the terminal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

constexpr uint16_t CodePageWestern = 1252;
constexpr uint16_t CodePageCyrillic = 1251;

// The code page the 8-bit texts of the process are in; 1252 until a language sets it.
void SetCodePage(uint16_t codePage);
uint16_t GetCodePage();

// The code page of a Windows font character set (204 RUSSIAN_CHARSET gives 1251).
uint16_t CodePageForCharSet(int charSet);

char ToUpperChar(char c, uint16_t codePage);
char ToLowerChar(char c, uint16_t codePage);
inline char ToUpperChar(char c) { return ToUpperChar(c, GetCodePage()); }
inline char ToLowerChar(char c) { return ToLowerChar(c, GetCodePage()); }

// In place over n bytes, like CharUpperBuffA / CharLowerBuffA.
void UpperBuffer(char* text, size_t n, uint16_t codePage);
void LowerBuffer(char* text, size_t n, uint16_t codePage);

// Unicode code point of one byte of the code page.
char32_t ToUnicode(unsigned char c, uint16_t codePage);

std::string ToUtf8(std::string_view text, uint16_t codePage);
inline std::string ToUtf8(std::string_view text) { return ToUtf8(text, GetCodePage()); }

// Characters the code page cannot hold become '?'; malformed UTF-8 bytes too.
std::string FromUtf8(std::string_view utf8, uint16_t codePage);
inline std::string FromUtf8(std::string_view utf8) { return FromUtf8(utf8, GetCodePage()); }

}  // namespace Platform
