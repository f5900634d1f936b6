/*
 * Checks the conversion between UTF-8 and the code pages 1251 and 1252, along with their upper and
 * lower case. The upper half of each page is compared with iconv in both directions; fixed strings
 * cover what cannot be mapped or is malformed.
 */
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace {

// glibc's own converter as the reference for every byte of the upper half.
std::string IconvToUtf8(const std::string& bytes, const char* from) {
  // A "?" reports failure. It cannot be mistaken for a result, as the caller passes only bytes
  // from 0x80 up.
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
  // A UTF-8 character takes at most four bytes, so the output cannot run out of room.
  std::string in = bytes, out(bytes.size() * 4 + 4, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return "?";
  // iconv counts ol down to the space left: for one byte that becomes two, 8 - 6 leaves 2.
  out.resize(out.size() - ol);
  return out;
}

}  // namespace

TEST(CodePage, UpperHalfMatchesTheSystemConverter) {
  for (auto [cp, name] : {std::pair<uint16_t, const char*>{1251, "CP1251"}, {1252, "CP1252"}}) {
    for (int c = 0x80; c < 0x100; ++c) {
      std::string byte(1, static_cast<char>(c));
      std::string want = IconvToUtf8(byte, name);
      if (want == "?") continue;  // a position the code page leaves undefined
      EXPECT_EQ(Platform::ToUtf8(byte, cp), want) << name << " " << c;
      EXPECT_EQ(Platform::FromUtf8(want, cp), byte) << name << " " << c;
    }
  }
}

TEST(CodePage, RussianRoundTripAndUnmappable) {
  const std::string cp1251 = "\xcf\xf0\xe8\xe2\xe5\xf2";  // Привет
  EXPECT_EQ(Platform::ToUtf8(cp1251, 1251), "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82");
  EXPECT_EQ(Platform::FromUtf8(Platform::ToUtf8(cp1251, 1251), 1251), cp1251);
  // Three bytes but one character, hence a single '?'.
  EXPECT_EQ(Platform::FromUtf8("\xe4\xb8\xad", 1251), "?");  // a CJK character
  // The literal is split because a hex escape would otherwise take in the 'b' as another digit.
  EXPECT_EQ(Platform::FromUtf8("a\xff"
                               "b",
                               1252),
            "a?b");                                  // malformed byte
  EXPECT_EQ(Platform::FromUtf8("\xd0", 1251), "?");  // cut sequence
  EXPECT_EQ(Platform::CodePageForCharSet(204), 1251);
  EXPECT_EQ(Platform::CodePageForCharSet(0), 1252);
}

TEST(CodePage, CaseTablesArePairwise) {
  for (uint16_t cp : {uint16_t{1251}, uint16_t{1252}}) {
    for (int c = 0; c < 256; ++c) {
      char ch = static_cast<char>(c);
      char up = Platform::ToUpperChar(ch, cp);
      char lo = Platform::ToLowerChar(ch, cp);
      // Characters without a partner come back unchanged and are skipped; the others must return
      // to where they started.
      if (up != ch) {
        EXPECT_EQ(Platform::ToLowerChar(up, cp), ch) << cp << " " << c;
      }
      if (lo != ch) {
        EXPECT_EQ(Platform::ToUpperChar(lo, cp), ch) << cp << " " << c;
      }
    }
  }
  EXPECT_EQ(Platform::ToUpperChar('\xff', 1251), '\xdf');  // я -> Я
  // The partner is not at the usual distance of 0x20: 0xdf is ß in this page.
  EXPECT_EQ(Platform::ToUpperChar('\xff', 1252), '\x9f');  // ÿ -> Ÿ
  EXPECT_EQ(Platform::ToUpperChar('\xf7', 1252), '\xf7');  // ÷ has no case
}
