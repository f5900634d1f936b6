/*
 * Maps 8-bit text between upper and lower case and converts it to and from UTF-8 by table lookup.
 * Two 128-entry tables give the Unicode values of the bytes from 0x80 up, and two pairs of
 * 256-entry tables give the case mappings; the code page number picks between them. ToUtf8 looks
 * bytes up directly, while FromUtf8 decodes a sequence and searches the same table backwards. The
 * process-wide code page is only stored here: the functions that convert take theirs as an
 * argument.
 */
#include "platform/text/codepage.h"

#include <array>
#include <atomic>

namespace Platform {

namespace {

// Atomic, so threads may read the code page while another sets it.
std::atomic<uint16_t> currentCodePage{CodePageWestern};

// Upper half (0x80..0xFF) of each code page as Unicode. Positions the code page
// leaves undefined map to the C1 control of the same value, as Windows does.
constexpr std::array<char16_t, 128> kCp1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

// The first 64 entries, bytes 0x80 to 0xBF, are listed. The loop fills bytes 0xC0 to 0xFF with the
// unbroken run U+0410 to U+044F, so byte 0xE0, index 96, becomes U+0430.
constexpr std::array<char16_t, 128> kCp1251 = [] {
  std::array<char16_t, 128> t = {0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
                                 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
                                 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
                                 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
                                 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
  for (int i = 0; i < 64; ++i) t[64 + i] = static_cast<char16_t>(0x0410 + i);
  return t;
}();

// A number other than 1251 gets the Western table, the same rule as in CaseFor and SetCodePage.
const std::array<char16_t, 128>& TableFor(uint16_t codePage) {
  return codePage == CodePageCyrillic ? kCp1251 : kCp1252;
}

// Both tables are indexed by the byte's unsigned value and hold the mapped byte.
struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
};

// Builds the case tables from pairs (lower, upper) beyond ASCII.
CaseTables MakeCase(std::initializer_list<std::pair<int, int>> pairs, int rangeLower, int rangeUpper, int rangeCount,
                    int rangeSkip) {
  CaseTables t;
  // Every byte first maps to itself, so digits, signs and letters without a partner pass through
  // unchanged.
  for (int i = 0; i < 256; ++i) t.upper[i] = t.lower[i] = static_cast<unsigned char>(i);
  // Each pair is entered in both directions: pair(0xE0, 0xC0) sets upper[0xE0] to 0xC0 and
  // lower[0xC0] to 0xE0.
  auto pair = [&](int lo, int up) {
    t.upper[lo] = static_cast<unsigned char>(up);
    t.lower[up] = static_cast<unsigned char>(lo);
  };
  for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 32);
  // Covers letters whose two cases lie in parallel runs; rangeSkip names a lower-side byte within
  // the run that is no letter.
  for (int i = 0; i < rangeCount; ++i)
    if (rangeLower + i != rangeSkip) pair(rangeLower + i, rangeUpper + i);
  for (auto [lo, up] : pairs) pair(lo, up);
  return t;
}

const CaseTables& CaseFor(uint16_t codePage) {
  // The run stops at 0xFE because 0xFF has its capital at 0x9F and 0xDF is a small letter, not the
  // capital of 0xFF. 0xF7 is skipped because it and 0xD7 are the division and multiplication
  // signs. The tables are built once, at the first call, and the returned references stay valid.
  static const CaseTables cp1252 =
      MakeCase({{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}}, 0xE0, 0xC0, 31, 0xF7);
  // Here all 32 letters from 0xE0 to 0xFF pair with 0xC0 to 0xDF, and the skip value of -1 matches
  // no byte. The letters outside that run lie at irregular distances and are listed singly.
  static const CaseTables cp1251 = MakeCase({{0x90, 0x80},
                                             {0x83, 0x81},
                                             {0x9A, 0x8A},
                                             {0x9C, 0x8C},
                                             {0x9D, 0x8D},
                                             {0x9E, 0x8E},
                                             {0x9F, 0x8F},
                                             {0xA2, 0xA1},
                                             {0xBC, 0xA3},
                                             {0xB4, 0xA5},
                                             {0xB8, 0xA8},
                                             {0xBA, 0xAA},
                                             {0xBF, 0xAF},
                                             {0xB3, 0xB2},
                                             {0xBE, 0xBD}},
                                            0xE0, 0xC0, 32, -1);
  return codePage == CodePageCyrillic ? cp1251 : cp1252;
}

// Three bytes are the longest form needed, as the table entries are 16-bit values. U+00E9 becomes
// C3 A9 and U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

void SetCodePage(uint16_t codePage) {
  // Any number but 1251 is stored as 1252, so GetCodePage returns one of these two.
  currentCodePage = codePage == CodePageCyrillic ? CodePageCyrillic : CodePageWestern;
}

uint16_t GetCodePage() { return currentCodePage; }

uint16_t CodePageForCharSet(int charSet) { return charSet == 204 ? CodePageCyrillic : CodePageWestern; }

char ToUpperChar(char c, uint16_t codePage) {
  // The cast to unsigned char matters where char is signed: byte 0xE0 would otherwise be a
  // negative index.
  return static_cast<char>(CaseFor(codePage).upper[static_cast<unsigned char>(c)]);
}

char ToLowerChar(char c, uint16_t codePage) {
  return static_cast<char>(CaseFor(codePage).lower[static_cast<unsigned char>(c)]);
}

void UpperBuffer(char* text, size_t n, uint16_t codePage) {
  // The table is fetched once for the whole buffer. Each byte maps to one byte, so the length
  // never changes and zero bytes pass through like others.
  const auto& t = CaseFor(codePage).upper;
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(t[static_cast<unsigned char>(text[i])]);
}

void LowerBuffer(char* text, size_t n, uint16_t codePage) {
  const auto& t = CaseFor(codePage).lower;
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(t[static_cast<unsigned char>(text[i])]);
}

// Bytes below 0x80 are ASCII in both code pages and need no table.
char32_t ToUnicode(unsigned char c, uint16_t codePage) { return c < 0x80 ? c : TableFor(codePage)[c - 0x80]; }

std::string ToUtf8(std::string_view text, uint16_t codePage) {
  std::string out;
  // Only a first guess: characters that take three bytes can still make the string grow.
  out.reserve(text.size() * 2);
  for (char c : text) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c), codePage));
  return out;
}

// Reads the length of a sequence from its first byte, gathers six bits from each following byte,
// then looks for the code point in the table. For C3 A9 the first byte leaves 3, and 3 * 64 + 0x29
// gives 0xE9, found in the Western table at index 105, so the result is byte 0xE9.
std::string FromUtf8(std::string_view utf8, uint16_t codePage) {
  const auto& table = TableFor(codePage);
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    size_t len;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      len = 4;
    } else {
      // A continuation byte or 0xF8 and above cannot begin a sequence; it costs one '?' and
      // reading resumes at the next byte.
      out += '?';
      ++i;
      continue;
    }
    // Checked before the following bytes are read, so the loop below stays within the text.
    if (i + len > utf8.size()) {
      out += '?';
      break;
    }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cb = static_cast<unsigned char>(utf8[i + k]);
      if ((cb & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cb & 0x3F);
    }
    if (!ok) {
      out += '?';
      // Only the first byte is given up, so the byte that broke the sequence is read again as a
      // start: C3 41 gives "?A".
      ++i;
      continue;
    }
    i += len;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    // Stays '?' when the table lacks the code point, so a whole character, even one of four bytes,
    // leaves a single '?'.
    char found = '?';
    for (size_t k = 0; k < table.size(); ++k)
      if (table[k] == cp) {
        found = static_cast<char>(0x80 + k);
        break;
      }
    out += found;
  }
  return out;
}

}  // namespace Platform
