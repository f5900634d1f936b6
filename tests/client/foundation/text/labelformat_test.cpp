/*
 * Checks how a label becomes a message when its text may not agree with the arguments passed.
 * LabelFormatFits compares the conversions in a text with a string of kinds, one letter per
 * argument; FormatLabel formats with the label when it fits and with the built-in fallback
 * otherwise; ReportLabel hands the result to the report hook. Only the last test works through
 * shared state: the game's hook and two globals that record its calls.
 */
#include "client/foundation/text/labelformat.h"

#include <gtest/gtest.h>

#include <string>

#include "client/foundation/base/report.h"
#include "support/freshgame.h"

using namespace Game;

namespace {

TEST(LabelFormat, FitsOnlyConversionsThatSuitTheArguments) {
  struct Case {
    const char* label;
    const char* kinds;
    bool fits;
  };
  // Conversions are matched to kinds from left to right, and signedness is not compared: "%u of
  // %d" fits "uu". The limit of 128 holds for precisions as well as widths.
  const Case cases[] = {
      {"Cannot open %s", "s", true},
      {"No path here", "s", true},  // trailing arguments may be left out
      {"%s then %s", "ss", true},
      {"%s", "", false},  // more conversions than arguments
      {"%s %s", "s", false},
      {"%d items", "s", false},  // wrong kind
      {"%s items", "i", false},
      {"%f", "i", false},
      {"%d", "f", false},
      {"%05.1f%%", "f", true},
      {"%lf", "f", true},
      {"%ld", "i", false},  // would read a 64-bit value
      {"%lld", "i", false},
      {"%hd", "i", false},
      {"%-8s|%+d|% i|%#x|%X|%o|%u|%c", "siiiiiii", true},
      {"%u of %d", "uu", true},
      {"%n", "i", false},  // never a write through the format
      {"abc%n", "", false},
      {"%p", "s", false},
      {"%*d", "ii", false},  // widths only as digits
      {"%.*s", "is", false},
      {"%1$s", "s", false},  // no positional arguments
      {"%128d", "i", true},
      {"%129d", "i", false},  // bounded widths
      {"%.128s", "s", true},
      {"%.999999999s", "s", false},
      {"%99999999999999999999d", "i", false},
      {"100%", "", false},  // a lone percent at the end
      {"50%% done", "", true},
      {"%q", "i", false},
      {"", "s", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LabelFormatFits(c.label, c.kinds), c.fits) << "\"" << c.label << "\" with " << c.kinds;
  }
  // A null label never fits, whereas the empty label in the table does.
  EXPECT_FALSE(LabelFormatFits(nullptr, ""));
}

TEST(LabelFormat, UsesTheLabelWhenItFits) {
  EXPECT_STREQ(FormatLabel("Datei %s fehlt", "Cannot open %s", "/x/ORVANE.DAT").c_str(), "Datei /x/ORVANE.DAT fehlt");
  EXPECT_STREQ(FormatLabel(TString("%d %s"), "%d %s", 3, TString("days")).c_str(), "3 days");
  // An empty fallback makes a wrongly refused label show up as empty text. 1.25 is exactly halfway
  // in binary, so rounding to even gives 1.2.
  EXPECT_STREQ(FormatLabel("%.1f %s", "", 1.25f, std::string("years")).c_str(), "1.2 years");
  EXPECT_STREQ(FormatLabel("%02d:%02d:%02d", "", 1, 2u, int16_t{3}).c_str(), "01:02:03");
  EXPECT_STREQ(FormatLabel("%x/%u", "", -1, 4000000000u).c_str(), "ffffffff/4000000000");
  EXPECT_STREQ(FormatLabel("[%c] 100%%", "", 'R').c_str(), "[R] 100%");
  EXPECT_STREQ(FormatLabel("Nothing", "Cannot open %s", "path").c_str(), "Nothing");
  const char* none = nullptr;
  EXPECT_STREQ(FormatLabel("<%s>", "", none).c_str(), "<>");
  const std::string wide = FormatLabel("%128d", "", 7).c_str();
  EXPECT_EQ(wide.size(), 128u);
  EXPECT_EQ(wide.back(), '7');
  // Far longer than a small fixed buffer, so a cut result would be noticed.
  const std::string longText(5000, 'a');
  EXPECT_EQ(std::string(FormatLabel("%s!", "", longText).c_str()), longText + "!");
}

TEST(LabelFormat, FallsBackToTheBuiltInText) {
  const char* path = "/game/CACHE.IN";
  // Wrong kind, too many conversions, %n, a huge width, a star width.
  for (const char* label : {"Cannot open %d", "%s and %s", "%s%n", "%999999s", "%*s"}) {
    EXPECT_STREQ(FormatLabel(label, "Cannot open %s", path).c_str(), "Cannot open /game/CACHE.IN") << label;
  }
  EXPECT_STREQ(FormatLabel("%s %s", "%d %s", 2, "hours").c_str(), "2 hours");
  // A fallback that does not fit its own arguments shows as it is.
  EXPECT_STREQ(FormatLabel("%s", "Broken %s", 5).c_str(), "Broken %s");
}

// The hook is a plain function pointer and cannot capture, so its results go into globals, which
// the test resets before use.
int lastReportCalls = 0;
std::string lastReport;
int RecordingHook(const char* text) {
  ++lastReportCalls;
  lastReport = text;
  return 0;
}

TEST(LabelFormat, ReportLabelGoesThroughTheMessageReport) {
  TestSupport::TFreshGame game;
  SetReportUiThread();
  game.Program.ReportHook = RecordingHook;
  lastReportCalls = 0;
  // The "%%d" turns into a literal "%d" in the finished text. Only the call count covers this
  // report, since the second one overwrites lastReport.
  ReportLabel(TString("Cannot create %s %%d"), "Cannot create %s", "A.DAT");
  ReportLabel("%n", "Cannot create %s", "B.DAT");
  EXPECT_EQ(lastReportCalls, 2);
  EXPECT_EQ(lastReport, "Cannot create B.DAT");
}

}  // namespace
