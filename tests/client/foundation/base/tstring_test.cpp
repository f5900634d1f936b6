/*
 * Exercises the string class through its constructors, edits, searches and copies, mostly at the
 * edges: empty text, null pointers, positions past the end and text that overlaps the string's own
 * buffer. Editing calls change the string and can be chained. Upper and lower case depend on a
 * code page set for the whole program, so that test picks one before each conversion.
 */
#include "client/foundation/base/tstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "platform/text/codepage.h"

using Game::TString;

TEST(TString, EmptyTextsReadEmptyAndChangingOneLeavesTheOthers) {
  // The numbers are a start and a count. Starting at the end (3), past it (7) or from a null
  // pointer gives an empty text, not an error.
  TString a, b(nullptr), c("abc", 3, 5), d("abc", 7, 1), e(static_cast<const char*>(nullptr), 0, 3);
  for (const TString* s : {&a, &b, &c, &d, &e}) {
    ASSERT_NE(s->c_str(), nullptr);
    EXPECT_STREQ(s->c_str(), "");
    EXPECT_EQ(s->Length(), 0u);
  }
  // Empty texts share their buffer: whatever is done to one, no other changes.
  TString moved("xyz");
  // "xyz" passes from moved to taker to assigned, which leaves the first two empty and so part of
  // the sharing checks below.
  TString taker(std::move(moved));
  TString assigned("q");
  assigned = std::move(taker);
  for (TString* s : {&a, &b, &moved, &taker}) {
    s->Replace('\0', 'x');
    s->Replace('a', '\0');
    s->ToUpper();
    s->TrimLeft(' ');
    s->TrimRight(' ');
    (*s)[0] = 'w';  // a write past the end of an empty text
    EXPECT_EQ((*s)[0], 0);
  }
  // Growing an empty text must give it a buffer of its own; written into the shared one, "grown"
  // would show up in the other empty texts.
  a += "grown";
  b = "set";
  moved += "again";
  EXPECT_STREQ(a.c_str(), "grown");
  EXPECT_STREQ(b.c_str(), "set");
  EXPECT_STREQ(moved.c_str(), "again");
  EXPECT_STREQ(taker.c_str(), "");
  EXPECT_STREQ(assigned.c_str(), "xyz");
  for (const TString& s : {TString(), TString(""), TString("abc", 3, 1)}) EXPECT_STREQ(s.c_str(), "");
}

TEST(TString, SubstringIndexAndComparison) {
  // A count larger than what is left is cut to the end of the text.
  EXPECT_STREQ(TString("abcdef", 2, 100).c_str(), "cdef");
  EXPECT_STREQ(TString(TString("abcdef"), 0, 3).c_str(), "abc");
  TString s("abcdef");
  EXPECT_EQ(s[6], 0);
  // Reading at or past the length gives 0, however far out the index is.
  EXPECT_EQ(s[1000], 0);
  EXPECT_EQ(s[2], 'c');
  EXPECT_FALSE(TString("Abc") == TString("abc"));
  EXPECT_TRUE(TString("abc") == TString("abc"));
  EXPECT_EQ(s.Find(""), 0);
  EXPECT_EQ(s.Find("cd"), 2);
  EXPECT_EQ(s.Find("x"), -1);
  // The result points into the string's own buffer, so it holds only while that buffer does.
  EXPECT_EQ(s.FindPtr("de"), s.c_str() + 3);
  EXPECT_EQ(s.FindPtr("zz"), nullptr);
}

TEST(TString, Trim) {
  struct Case {
    const char* in;
    char c;
    const char* left;
    const char* right;
    const char* both;
  };
  const Case cases[] = {
      {"aaa", 'a', "", "", ""},
      {"", 'a', "", "", ""},
      {"xxabxx", 'x', "abxx", "xxab", "ab"},
      {"ab", 'x', "ab", "ab", "ab"},
  };
  for (const Case& c : cases) {
    // Each call gets a fresh string, so no trim works on the result of another.
    EXPECT_STREQ(TString(c.in).TrimLeft(c.c).c_str(), c.left) << c.in;
    EXPECT_STREQ(TString(c.in).TrimRight(c.c).c_str(), c.right) << c.in;
    EXPECT_STREQ(TString(c.in).Trim(c.c).c_str(), c.both) << c.in;
  }
}

TEST(TString, CopyToAlwaysTerminates) {
  char buffer[16];
  std::memset(buffer, 'z', sizeof buffer);
  TString s("abcdef");
  // The size includes the closing NUL: 4 leaves room for three characters, and 1 for the NUL
  // alone. The byte just past the given size keeps its 'z'.
  EXPECT_STREQ(s.CopyTo(buffer, 4), "abc");
  EXPECT_EQ(buffer[4], 'z');
  EXPECT_STREQ(s.CopyTo(buffer, 7), "abcdef");
  EXPECT_STREQ(s.CopyTo(buffer, 16), "abcdef");
  EXPECT_STREQ(s.CopyTo(buffer, 1), "");
  EXPECT_EQ(s.CopyTo(nullptr, 5), nullptr);
}

TEST(TString, BlankAndReplace) {
  EXPECT_TRUE(TString("").IsBlank());
  EXPECT_TRUE(TString("   ").IsBlank());
  EXPECT_FALSE(TString(" a").IsBlank());
  // Blank means spaces only; a tab counts as text.
  EXPECT_FALSE(TString("\t").IsBlank());
  // Replacing by 0 removes the character and closes the gap, so no NUL is left to end the text
  // early.
  EXPECT_STREQ(TString("a-b--c").Replace('-', 0).c_str(), "abc");
  EXPECT_STREQ(TString("a-b--c").Replace('-', '+').c_str(), "a+b++c");
  EXPECT_STREQ(TString("").Replace('-', 0).c_str(), "");
  EXPECT_STREQ(TString("---").Replace('-', 0).c_str(), "");
}

TEST(TString, AppendAndAssignFromOwnText) {
  TString s("abc");
  s += s;
  EXPECT_STREQ(s.c_str(), "abcabc");
  // Appending may need a larger buffer, and the source lies in the old one, so its text must
  // outlive the change. From offset 4 of "abcabc" it adds "bc".
  s += s.c_str() + 4;  // a pointer into the string's own buffer
  EXPECT_STREQ(s.c_str(), "abcabcbc");
  // Here source and target overlap: offset 3 of "abcabcbc" moves to the front as "abcbc".
  s = s.c_str() + 3;
  EXPECT_STREQ(s.c_str(), "abcbc");
  s = s.c_str();
  EXPECT_STREQ(s.c_str(), "abcbc");
  const TString& self = s;  // the same string, as a caller may hand it in
  s = self;
  EXPECT_STREQ(s.c_str(), "abcbc");
  // Appending null changes nothing, while assigning null, further down, empties the text.
  s += static_cast<const char*>(nullptr);
  EXPECT_STREQ(s.c_str(), "abcbc");
  TString t = s + "!";
  EXPECT_STREQ(t.c_str(), "abcbc!");
  EXPECT_STREQ(s.c_str(), "abcbc");
  s = static_cast<const char*>(nullptr);
  EXPECT_STREQ(s.c_str(), "");
  TString moved(std::move(t));
  EXPECT_STREQ(moved.c_str(), "abcbc!");
  EXPECT_STREQ(t.c_str(), "");  // NOLINT: a moved-from text stays valid and empty
}

TEST(TString, NumericConstructors) {
  EXPECT_STREQ(TString(static_cast<int16_t>(-5)).c_str(), "-5");
  // The lowest value has no positive counterpart of its type, so a conversion that simply negates
  // it would overflow.
  EXPECT_STREQ(TString(static_cast<int32_t>(-2147483647 - 1)).c_str(), "-2147483648");
  EXPECT_STREQ(TString(4294967295ul).c_str(), "4294967295");
  EXPECT_STREQ(TString(static_cast<uint32_t>(4294967295u)).c_str(), "4294967295");
  EXPECT_STREQ(TString(-7l).c_str(), "-7");
  EXPECT_STREQ(TString(static_cast<int32_t>(0)).c_str(), "0");
  EXPECT_STREQ(TString(-9223372036854775807l - 1).c_str(), "-9223372036854775808");
  EXPECT_STREQ(TString(18446744073709551615ul).c_str(), "18446744073709551615");
  EXPECT_STREQ(TString(3.14159, 0, 2).c_str(), "3.14");
  // The second number is a least width, padded with spaces on the left, and the third the count of
  // decimals.
  EXPECT_STREQ(TString(3.14159, 6, 2).c_str(), "  3.14");
  EXPECT_STREQ(TString(2.5f, 0, 1).c_str(), "2.5");
  // Past the 51 characters of the work buffer the text is cut, never overrun.
  EXPECT_EQ(TString(1e60, 0, 0).Length(), 51u);
}

TEST(TString, CaseFollowsTheCodePage) {
  Platform::SetCodePage(Platform::CodePageCyrillic);
  TString ru("\xe0\xe1\xe2 abc \xb8");  // а б в abc ё
  // The distance between cases varies: \xe0 goes down by 0x20 to \xc0, but \xb8 by 0x10 to \xa8.
  EXPECT_STREQ(ru.ToUpper().c_str(), "\xc0\xc1\xc2 ABC \xa8");
  EXPECT_STREQ(ru.ToLower().c_str(), "\xe0\xe1\xe2 abc \xb8");
  Platform::SetCodePage(Platform::CodePageWestern);
  TString de("\xe4\xf6\xfc\xdf \xf7");  // äöüß ÷
  // The sharp s has no capital in this code page and stays. The division sign lies among the small
  // letters, and taking 0x20 off would turn it into the multiplication sign.
  EXPECT_STREQ(de.ToUpper().c_str(), "\xc4\xd6\xdc\xdf \xf7");
}
