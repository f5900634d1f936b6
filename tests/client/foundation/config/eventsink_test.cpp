#include "client/foundation/config/eventsink.h"

#include <gtest/gtest.h>

#include <string>

#include "client/foundation/config/settings.h"
#include "support/tempdir.h"

using TestSupport::TempDir;

TEST(MailTemplates, ExpandLineBreaksThenArgumentsAndLeaveBadPlaceholders) {
  TempDir lang;
  ASSERT_TRUE(TestSupport::WriteFileBytes(lang.File("RMAIL.TXT"),
                                          "[MSG]\nM000={PM1} met {PM2}\\nat {PM 1}\n"
                                          "M007=Keep {PM3} {PM0} {PX1} {PM2 and {PM1\nM120=last\n"));
  Game::LangPath = lang.Path().c_str();
  const char* args[] = {"Alpha\\n", "Beta"};
  EXPECT_STREQ(Game::FormatMailTemplate(0, args, 2).c_str(), "Alpha\\n met Beta\nat Alpha\\n");
  // Out of range and unclosed placeholders stand as they are.
  EXPECT_STREQ(Game::FormatMailTemplate(7, args, 2).c_str(), "Keep {PM3} {PM0} {PX1} {PM2 and {PM1");
  EXPECT_STREQ(Game::FormatMailTemplate(120, nullptr, 0).c_str(), "last");
  EXPECT_STREQ(Game::FormatMailTemplate(121, args, 2).c_str(), "");
  EXPECT_STREQ(Game::FormatMailTemplate(5, args, 2).c_str(), "");  // missing key
  // The file is read again once it has changed.
  ASSERT_TRUE(TestSupport::WriteFileBytes(lang.File("RMAIL.TXT"), "[MSG]\nM120=the very last\n"));
  EXPECT_STREQ(Game::FormatMailTemplate(120, nullptr, 0).c_str(), "the very last");
  EXPECT_STREQ(Game::FormatMailTemplate(0, args, 2).c_str(), "");
  Game::LangPath = "";
}

TEST(MailTemplates, AnExpansionNeverGrowsPastOneStoredEventText) {
  TempDir lang;
  ASSERT_TRUE(TestSupport::WriteFileBytes(lang.File("RMAIL.TXT"), "[MSG]\nM001={PM1}{PM1}{PM1} end\n"));
  Game::LangPath = lang.Path().c_str();
  const std::string long1(1500, 'a');
  const char* args[] = {long1.c_str()};
  const Game::TString text = Game::FormatMailTemplate(1, args, 1);
  EXPECT_EQ(text.Length(), Game::kMaxEventText);
  EXPECT_EQ(std::string(text.c_str()), std::string(Game::kMaxEventText, 'a'));
  Game::LangPath = "";
}

TEST(MailTemplates, NumbersBeyondALongStayAndLongTemplatesExpandInOnePass) {
  // A template file is outside input: placeholder numbers past what a long
  // holds, and lines of a million escapes or placeholders.
  std::string file = "[MSG]\nM001=a{PM-99999999999999999999}b{PM99999999999999999999}c{PM-1}{PM+1}\nM002=";
  for (int i = 0; i < (1 << 20); ++i) file += "\\n";
  file += "\nM003=";
  for (int i = 0; i < 200000; ++i) file += "{PM1}";
  file += "end\nM004=";
  for (int i = 0; i < 200000; ++i) file += "{PM1";
  file += "\n";
  TempDir lang;
  ASSERT_TRUE(TestSupport::WriteFileBytes(lang.File("RMAIL.TXT"), file));
  Game::LangPath = lang.Path().c_str();
  const char* args[] = {""};
  EXPECT_STREQ(Game::FormatMailTemplate(1, args, 1).c_str(),
               "a{PM-99999999999999999999}b{PM99999999999999999999}c{PM-1}");
  EXPECT_EQ(std::string(Game::FormatMailTemplate(2, args, 1).c_str()), std::string(Game::kMaxEventText, '\n'));
  // Every placeholder takes the empty argument; the text after them stays.
  EXPECT_STREQ(Game::FormatMailTemplate(3, args, 1).c_str(), "end");
  // Without a closing brace every one stands, cut to what an event holds.
  std::string open;
  while (open.size() < Game::kMaxEventText) open += "{PM1";
  open.resize(Game::kMaxEventText);
  EXPECT_EQ(std::string(Game::FormatMailTemplate(4, args, 1).c_str()), open);
  Game::LangPath = "";
}
