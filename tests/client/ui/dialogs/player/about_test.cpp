// The about box: its texts and colours from the client's figures, and its pages
// as a player opens them.
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "client/ui/dialogs/player/about.h"
#include "client/ui/dialogs/player/aboutdata.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

// The version the project, and so its package, is given.
std::string ProjectVersion() {
  // A file that cannot be opened reads as empty text, so a wrong path and a missing project line
  // both come out as an empty string. The window test asserts that the result is not empty before
  // it compares versions.
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/CMakeLists.txt");
  // The extra parentheses round the first iterator are needed: without them the line would declare
  // a function instead of building a string.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch m;
  return std::regex_search(text, m, std::regex("project\\(Orvane VERSION ([0-9.]+)")) ? m[1].str() : std::string();
}

TEST(AboutTexts, VersionsFollowTheirBitFields) {
  // The byte splits into three, two and three bits, and the text begins with the lowest. 0xA9 is
  // 101 01 001 in binary, read from the right as 1, 1 and 5. 0xFF fills each field and so gives
  // the highest text, 7.3.7.
  EXPECT_EQ(ProtocolVersionText(0xA9), "1.1.5");
  EXPECT_EQ(ProtocolVersionText(0xFF), "7.3.7");
}

TEST(AboutTexts, BudgetColourFollowsTheOverdraft) {
  // A budget in the black is lime, and a deficit turns from yellow to red as it nears the
  // overdraft. The last case guards the rounding: 70 percent of 101 is 70.7, so a limit cut down
  // to 70 would turn -71 red. With no overdraft, 0 is still yellow and -1 is already red.
  const struct {
    int16_t budget, overdraft;
    Platform::TColor colour;
  } cases[] = {
      {120, 100, Platform::clLime}, {-80, 100, Platform::clRed}, {-70, 100, Platform::clYellow},
      {0, 0, Platform::clYellow},   {-1, 0, Platform::clRed},    {-71, 101, Platform::clYellow},
  };
  for (const auto& c : cases) EXPECT_EQ(BudgetColor(c.budget, c.overdraft), c.colour) << c.budget << " " << c.overdraft;
  EXPECT_EQ(BudgetText(-80), "-80");
}

TEST(AboutTexts, TrafficSizesPercentsAndTheirColours) {
  // Below 1024 the count is printed bare; above that the number is padded to eight characters
  // before its unit. The unit follows the byte count and not the rounded figure: 1048575 is one
  // byte short of a megabyte, so it stays in Kb although it rounds to 1024.0.
  const struct {
    uint32_t bytes;
    const char* text;
  } sizes[] = {{0, "0"},
               {1023, "1023"},
               {1024, "     1.0Kb"},
               {1048575, "  1024.0Kb"},
               {1048576, "     1.0Mb"},
               {4294967295u, "  4096.0Mb"}};
  for (const auto& s : sizes) EXPECT_EQ(TrafficSizeText(s.bytes), s.text) << s.bytes;

  // Only some of the fifteen counters reach the column: 0, 2, 3, 6, 8, 10 and 11 fill rows 0 to 6
  // in that order. Row 7 is the saving of counter 2 against counter 3, here (1000 - 300) / 1000 =
  // 70 percent.
  uint32_t counters[15] = {};
  counters[0] = 5;
  counters[2] = 300;
  counters[3] = 1000;
  counters[6] = 7;
  counters[8] = 2048;
  counters[10] = 1;
  counters[11] = 12;
  TTrafficColumn column = TrafficColumn(counters);
  EXPECT_EQ(std::vector<std::string>(column.Rows, column.Rows + 8),
            (std::vector<std::string>{"5", "300", "1000", "7", "     2.0Kb", "1", "12", "  70.00%"}));
  EXPECT_EQ(TrafficPercentColor(column.Percent), Platform::clLime);
  // (1000 - 1500) / 1000 is -50 percent, so a negative saving must keep its sign and turn the
  // colour red.
  counters[2] = 1500;  // grew when decoded
  column = TrafficColumn(counters);
  EXPECT_EQ(column.Rows[7], " -50.00%");
  EXPECT_EQ(TrafficPercentColor(column.Percent), Platform::clRed);
  // Counter 3 is the divisor of the percentage; at zero the row must read 0.00% and not the result
  // of a division by zero.
  counters[3] = 0;
  EXPECT_EQ(TrafficColumn(counters).Rows[7], "   0.00%");
}

TEST(AboutTexts, CountLabelsLeaveZeroEmptyExceptTotals) {
  // One figure on each side is enough to show the rule: a zero on the own or alien side gives an
  // empty label, while the total beside it prints "0". Among the single figures, number 3 prints
  // its zero as a total does, and number 0 stays empty.
  double figures[20] = {};
  figures[0] = 3;   // own planets
  figures[13] = 4;  // alien ships
  figures[9] = 17;  // all objects
  TCountTexts t = CountTexts(figures);
  EXPECT_EQ(t.Self[0], "3");
  EXPECT_EQ(t.Alien[0], "");
  EXPECT_EQ(t.Total[0], "3");
  EXPECT_EQ(t.Self[3], "");
  EXPECT_EQ(t.Alien[3], "4");
  EXPECT_EQ(t.Total[1], "0");
  EXPECT_EQ(t.Single[0], "");
  EXPECT_EQ(t.Single[3], "17");
  const double none[20] = {};
  EXPECT_EQ(CountTexts(none).Single[3], "0");
}

TEST(AboutTexts, CreditsResourceAndTranslatorLines) {
  // The first two bytes are the line count, low byte first, and zero-terminated lines follow. The
  // count ends the list, so the two bytes after the third line are ignored.
  const std::vector<uint8_t> resource = {3, 0, '>', 'A', 0, 'B', 0, 'C', 0, 'x', 'x'};
  EXPECT_EQ(CreditLines(resource), (std::vector<std::string>{">A", "B", "C"}));
  // The count promises five lines but the data ends in the second. Reading must stop at the end of
  // the data and still give the unterminated "B".
  const std::vector<uint8_t> cut = {5, 0, 'A', 0, 'B'};
  EXPECT_EQ(CreditLines(cut), (std::vector<std::string>{"A", "B"}));
  // Names are split at '#', and an empty one in the middle or at the end is skipped. The heading
  // follows the names left, so "A#" gets the singular. An empty first name drops the whole list,
  // even when another name follows.
  const struct {
    const char* creator;
    std::vector<std::string> lines;
  } cases[] = {{"A#B", {">translators", "A", "B"}},
               {"A#", {">translator", "A"}},
               {"#A", {}},
               {"  ", {}},
               {"A##B", {">translators", "A", "B"}}};
  for (const auto& c : cases) EXPECT_EQ(TranslatorLines(c.creator), c.lines) << c.creator;
  // Only the last folder of the path decides, with either kind of slash and in either case; "ru"
  // higher up in the path does not count.
  EXPECT_TRUE(RussianVariant("/opt/orvane/TEXT/RUS"));
  EXPECT_TRUE(RussianVariant("C:\\ORVANE\\TEXT\\ru"));
  EXPECT_FALSE(RussianVariant("/opt/ru/TEXT/ENG"));
}

TEST(AboutTexts, CreditsScrollUpAndStartAgainFromTheBottom) {
  const std::vector<std::string> lines = {">Head", "one", ">Next", "two"};
  int32_t offset = CreditsBottom;
  // The offset is passed by reference: a call places the lines at the current offset and then
  // moves it up by one, so repeated calls are the animation.
  std::vector<TCreditsLine> frame = CreditsFrame(lines, true, DevelopersTop, 20, offset);
  // Only the first line is inside the band at the start; the heading mark is dropped.
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].Text, "Head");
  EXPECT_TRUE(frame[0].Heading);
  EXPECT_EQ(frame[0].Y, CreditsBottom);
  EXPECT_EQ(offset, CreditsBottom - 1);
  // 100 frames later: "Next" has a line of space before it.
  for (int i = 0; i < 100; ++i) frame = CreditsFrame(lines, true, DevelopersTop, 20, offset);
  // The last of the 100 calls draws from CreditsBottom - 100, and the fourth line lies 80 below
  // that, so all four are inside the band.
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_EQ(frame[2].Text, "Next");
  EXPECT_EQ(frame[2].Y - frame[1].Y, 40);
  EXPECT_EQ(frame[3].Y - frame[2].Y, 20);
  // Once the last line has left the band the list starts again at the bottom.
  int frames = 0;
  // The restart is recognised by the offset coming back to CreditsBottom - 1. The limit of 1000
  // frames turns a list that never restarts into a failed test instead of a hang.
  while (offset != CreditsBottom - 1 && frames < 1000) {
    frame = CreditsFrame(lines, true, DevelopersTop, 20, offset);
    ++frames;
  }
  EXPECT_LT(frames, 1000);
  EXPECT_TRUE(frame.empty());
  frame = CreditsFrame(lines, true, DevelopersTop, 20, offset);
  ASSERT_EQ(frame.size(), 1u);
  // The empty frame that restarts the list has already taken its step, so the second round begins
  // one pixel higher than the first.
  EXPECT_EQ(frame[0].Y, CreditsBottom - 1);
  // Testers have no headings: '>' is shown as it is.
  offset = 100;
  frame = CreditsFrame({">x"}, false, TestersTop, 20, offset);
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].Text, ">x");
}

class AboutBox : public TestSupport::QtAppTest {};

TEST_F(AboutBox, PagesWithoutAGameShowTheVersionZerosAndScrollTheCredits) {
  TFAbout box;
  box.show();
  EXPECT_EQ(box.AboutTabs->currentIndex(), 0);
  // One version, the package's, from the build.
  ASSERT_FALSE(ProjectVersion().empty());
  EXPECT_EQ(box.vVersion->text().toStdString(), ProjectVersion());
  EXPECT_TRUE(box.vNetVersion->text().contains("1.1.5"));
  EXPECT_EQ(box.findChild<QLabel*>("vStal13")->text(), "0");
  EXPECT_EQ(box.findChild<QLabel*>("vtStal00")->text(), "0");
  EXPECT_EQ(box.findChild<QLabel*>("vsStal00")->text(), "");
  EXPECT_TRUE(box.vBudget->text().isEmpty());
  EXPECT_TRUE(box.vRank->text().isEmpty());
  // The interval tells which page runs a timer: 0 here for none, 1000 on the second page and 30 on
  // the credits pages. Hiding the box must bring it back to 0.
  EXPECT_EQ(box.Interval(), 0);
  // The pictures are the build's own.
  EXPECT_FALSE(box.imgTab1->pixmap().isNull());
  EXPECT_EQ(box.imgTab3->pixmap().size(), QSize(417, 295));

  box.AboutTabs->setCurrentIndex(1);
  EXPECT_EQ(box.Interval(), 1000);
  EXPECT_TRUE(box.findChild<QLabel*>("vNetCur0")->text().isEmpty());

  box.AboutTabs->setCurrentIndex(2);
  EXPECT_EQ(box.Interval(), 30);
  ASSERT_FALSE(box.Developers.empty());
  const QImage background = box.DevelopersBackground;
  // The handler is called directly, so the test does not wait for the real timer. One call is one
  // pixel, and opening the page takes no step itself, which is why the offset below is exactly 60
  // less.
  for (int i = 0; i < 60; ++i) box.AnimateTimerTimer();
  // The first lines have risen into the band: the frame differs from the background there.
  const QImage frame = box.imgTab3->pixmap().toImage().convertToFormat(background.format());
  // Both images are in the same format by now, so pixels can be compared by value. The count only
  // has to show that some text was drawn, whatever the font.
  int changed = 0;
  for (int y = DevelopersTop; y < CreditsBottom; ++y)
    for (int x = 0; x < frame.width(); ++x) changed += frame.pixel(x, y) != background.pixel(x, y);
  EXPECT_GT(changed, 100);
  EXPECT_EQ(box.ScrollOffset, CreditsBottom - 60);
  // Testers and back: the list restarts from the bottom.
  box.AboutTabs->setCurrentIndex(3);
  // This tick moves the testers' list off its start, so the check below shows that changing the
  // page resets the offset.
  box.AnimateTimerTimer();
  box.AboutTabs->setCurrentIndex(2);
  EXPECT_EQ(box.ScrollOffset, CreditsBottom);
  box.hide();
  EXPECT_EQ(box.Interval(), 0);
}

}  // namespace
