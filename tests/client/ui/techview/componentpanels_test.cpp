/*
 * Checks the technology description panels by their pixels. A test loads hand-built items and
 * texts, has ShowInfo fill a form, and takes a copy of the picture drawn on vDescr. Row and memo
 * panels are compared line by line with a picture that Reference draws from the expected strings.
 * The two charts are instead checked by counting coloured pixels in areas worked out by
 * ChartFrame. Both helpers repeat the panels' layout arithmetic, integer rounding included, so a
 * change of spacing in the panels has to be made here too.
 */
#include "client/ui/techview/componentpanels.h"

#include <gtest/gtest.h>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/labels.h"
#include "client/ui/techview/techpanelfixture.h"
#include "support/capturedreports.h"
#include "support/freshgame.h"

using namespace Game;
using PanelTest::FormLayout;
using PanelTest::Item;
using PanelTest::Own;

namespace {

// The captions differ from the key names (Mass shows as Weight), so a matching row proves that the
// text was looked up. In a memo, {PM2} stands for the item's second value: "Reach {PM2}" becomes
// "Reach 3".
const char* const Texts =
    "[Common]\nMass=Weight\nUnlimit=Unlimited\n"
    "[ShipEngine]\nPM01=Fuel\nPM02=Use by warp\n"
    "[ShipBeamWeapon]\nPM01=Damage\nPM02=Range\nPM03=Initiative\nPM04=Accuracy\nMM01=Reach {PM2}\n"
    "[ShipMineBlow]\nPM01=Mines\nPM02=Safe warp\nPM03=Hit\nPM04=Damage\n"
    "[ShipMechanical]\nMM01=Speed {PM1}\nMM02=Speed {PM1}\n"
    "[OrbitalHull]\nPM01=Dock\nPM02=Armor\nPM03=Initiative\n"
    "[OrbitalStargate]\nPM01=Mass limit\nPM02=Range limit\n"
    "[PlanetaryDefence]\nPM01=Defences\nPM02=Coverage\n";

// Size of the expected picture. SameLines reads the panel at the same coordinates without a bounds
// check, so the form's vDescr must be at least this large.
constexpr int W = 300, H = 220;

// Counts the pixels of a colour inside an area.
int Count(const QImage& image, const QRect& area, Platform::TColor colour) {
  const QRgb wanted = Platform::ToQRgb(colour);
  int n = 0;
  // Clipping keeps pixel() inside the picture; an area wholly outside gives empty loops and a
  // count of 0.
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) n += (image.pixel(x, y) | 0xFF000000) == wanted;
  // The alpha byte is forced to opaque above, so that only red, green and blue decide the match.
  return n;
}

// Counts the pixels of text drawn in a colour (smoothed text has few pixels of
// the colour itself): those whose strongest channel is the colour's own.
int CountText(const QImage& image, const QRect& area, Platform::TColor colour) {
  const QRect inside = area.intersected(image.rect());
  int n = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      // The margin of 40 keeps grey background and grey smoothing out of the count: 96,160,96
      // counts as green because 160 > 136. A colour other than green or navy falls to the last
      // branch, which counts dark pixels, so that branch suits black text alone.
      const QColor c(image.pixel(x, y));
      const int r = c.red(), g = c.green(), b = c.blue();
      if (colour == Platform::clGreen) n += g > r + 40 && g > b + 40;
      else if (colour == Platform::clNavy) n += b > r + 40 && b > g + 40;
      else n += r < 60 && g < 60 && b < 60;
    }
  return n;
}

// What the panel's text looks like: a strip of one text line, on the button
// face, in the panel's font.
class Reference {
 public:
  Reference() : m_Image(W, H, QImage::Format_RGB32), m_Canvas(m_Image) {
    m_Canvas.Brush.Color = Platform::clBtnFace;
    m_Canvas.FillRect(QRect(0, 0, W, H));
  }
  int LineHeight() { return m_Canvas.TextHeight("123"); }
  // Cut to a whole pixel before it is multiplied by the row number, so the rows stay evenly
  // spaced: a line height of 13 gives 16.9, hence 16, and the third row lies 32 below the first.
  int Step() { return static_cast<int>(1.3 * LineHeight()); }
  int TextWidth(const char* text) { return m_Canvas.TextWidth(text); }
  // A row as the panels lay it out, at y.
  void Row(int y, const std::string& caption, const char* value) {
    // The caption ends at the middle of the panel and the value starts 4 pixels right of it: with
    // W = 300, a caption 60 wide starts at 90 and its value at 154.
    const std::string text = caption + ":";
    m_Canvas.TextOut(W / 2 - m_Canvas.TextWidth(text.c_str()), y, text.c_str());
    m_Canvas.TextOut(W / 2 + 4, y, value);
  }
  void Memo(int top, const char* memo) {
    QRect area = Platform::WinRect(0, top, W, H);
    m_Canvas.DrawText(memo, area, Platform::DT_WORDBREAK);
  }
  const QImage& Image() { return m_Canvas.Picture(); }

 private:
  // Must stay declared before m_Canvas: members are initialised in this order, and the canvas is
  // built on the image.
  QImage m_Image;
  Platform::TCanvas m_Canvas;
};

// The lines y .. y + height - 1 of two pictures are the same.
bool SameLines(const QImage& a, const QImage& b, int y, int height) {
  // Compares the full width, so it also fails on something drawn that the expected picture lacks.
  // The caller keeps y + height within H.
  for (int line = y; line < y + height; ++line)
    for (int x = 0; x < W; ++x)
      if (a.pixel(x, line) != b.pixel(x, line)) return false;
  return true;
}

class ComponentPanels : public PanelTest::PanelFixture {
 protected:
  // Builds a new form for each call and drops the previous one. The form stays in the member, so a
  // test can still look at its other fields afterwards.
  QImage Show(const TBaseTechnology& item, uint8_t starbase = 0) {
    form = MakeForm();
    ShowInfo(item, form.get(), starbase, 0, PlayerState().SelfPlayer);
    // The copy lets a test hold several pictures at once, although the next Show destroys the form
    // this one came from.
    return Image(form.get(), "vDescr")->Picture().copy();
  }
  std::unique_ptr<QWidget> form;
};

}  // namespace

TEST_F(ComponentPanels, RowsOfTheStargateAndTheOrbitalHull) {
  // The numbers are written in the order and width in which the item reads them. For category 12
  // they start with dock, armour and initiative; for 13 they are mass limit and range limit. A
  // dock of 0 means no dock, and -1 stands for unlimited in the dock and in both limits.
  Load({Item(12, 0, Own([](auto& w) { w.I16(0).I16(250).I8(7).U8(0).U8(0); })),
        Item(12, 1, Own([](auto& w) { w.I16(-1).I16(250).I8(7).U8(0).U8(0); })),
        Item(12, 2, Own([](auto& w) { w.I16(90).I16(250).I8(7).U8(0).U8(0); })),
        Item(13, 0, Own([](auto& w) { w.I16(-1).I32(250); })), Item(13, 1, Own([](auto& w) { w.I16(500).I32(-1); }))},
       Texts);
  Reference ref;
  const int s = ref.Step();
  const struct {
    uint8_t category, index;
    int top;  // of the first row
    std::vector<std::pair<std::string, std::string>> rows;
  } cases[] = {
      // No dock: the armour row moves up into the first line.
      {12, 0, 2, {{"Armor", "250dp"}, {"Initiative", "7"}}},
      {12, 1, 2, {{"Dock", "Unlimited"}, {"Armor", "250dp"}, {"Initiative", "7"}}},
      {12, 2, 2, {{"Dock", "90kT"}, {"Armor", "250dp"}, {"Initiative", "7"}}},
      // The stargate's rows start at the top.
      {13, 0, 0, {{"Mass limit", "Unlimited"}, {"Range limit", "250LY"}}},
      {13, 1, 0, {{"Mass limit", "500kT"}, {"Range limit", "Unlimited"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.index));
    const QImage panel = Show(*catalogue->Item(c.category, c.index));
    // A new picture for each case, as rows drawn for the last one would otherwise remain in it.
    Reference expected;
    for (size_t r = 0; r < c.rows.size(); ++r)
      expected.Row(c.top + static_cast<int>(r) * s, c.rows[r].first, c.rows[r].second.c_str());
    // Everything from the top to the line below the last row.
    EXPECT_TRUE(SameLines(panel, expected.Image(), 0, c.top + static_cast<int>(c.rows.size()) * s));
  }
}

TEST_F(ComponentPanels, WeaponRangeGrowsOnAStarbaseButNotInTheMemo) {
  Load({Item(5, 0, Own([](auto& w) { w.I16(12).I16(3).I8(5).I16(40); }))}, Texts);
  Reference ref;
  const int s = ref.Step();
  // The memo is anchored to the bottom edge, 2.2 text lines up: a line height of 13 gives 28
  // pixels, so it starts at 192 of 220.
  const int memoTop = H - static_cast<int>(2.2 * ref.LineHeight());
  for (uint8_t starbase : {0, 1}) {
    SCOPED_TRACE(starbase);
    const QImage panel = Show(*catalogue->Item(5, 0), starbase);
    Reference expected;
    expected.Row(2, "Weight", "0kT");
    expected.Row(2 + s, "Damage", "12dp");
    // A starbase adds 1 to the range in the row, while the memo below still has to show the item's
    // own 3.
    expected.Row(2 + 2 * s, "Range", starbase ? "4" : "3");
    expected.Row(2 + 3 * s, "Initiative", "5");
    expected.Row(2 + 4 * s, "Accuracy", "40");
    expected.Memo(memoTop, "Reach 3");
    EXPECT_TRUE(SameLines(panel, expected.Image(), 0, 2 + 5 * s));
    // The rows and the memo are compared as two strips; the lines between them are left out.
    EXPECT_TRUE(SameLines(panel, expected.Image(), memoTop, H - memoTop));
  }
}

TEST_F(ComponentPanels, MechanicalMemoByFlags) {
  TestSupport::TechItem plain = Item(10, 0, Own([](auto& w) { w.F32(1.256f).I16(3); }));
  TestSupport::TechItem speed = Item(10, 1, Own([](auto& w) { w.F32(1.256f).I16(3); }));
  // Both items carry the same value, so the flag alone accounts for the memo that appears.
  speed.flags = 0x0200;
  Load({plain, speed}, Texts);
  Reference ref;
  const int s = ref.Step();
  // No flag that names a meaning: the mass row and nothing below it.
  QImage panel = Show(*catalogue->Item(10, 0));
  Reference massOnly;
  massOnly.Row(2, "Weight", "0kT");
  // The comparison runs over the whole height, which is what proves that no memo is drawn.
  EXPECT_TRUE(SameLines(panel, massOnly.Image(), 0, H));
  // 0x200: the value with two decimals, two row steps below the mass row.
  panel = Show(*catalogue->Item(10, 1));
  Reference expected;
  expected.Row(2, "Weight", "0kT");
  expected.Memo(2 + 2 * s, "Speed 1.26");
  EXPECT_TRUE(SameLines(panel, expected.Image(), 0, H));
}

TEST_F(ComponentPanels, MineLayerRowsFromItsMinefieldKind) {
  // The first number is the minefield kind, the second the count of mines. Kinds 5 and -1 lie
  // outside the table and must be caught before it is indexed; the captions then stay and their
  // values are empty.
  Load({Item(8, 0, Own([](auto& w) { w.I8(1).I16(80); })), Item(8, 1, Own([](auto& w) { w.I8(5).I16(80); })),
        Item(8, 2, Own([](auto& w) { w.I8(-1).I16(80); }))},
       Texts);
  // The field holds one less than the warp shown: 4 appears as "5". Damage[0] is the plain figure
  // and Damage[1] the one in brackets.
  m_Game.Server.MineFieldKinds[1].SafeWarpLess1 = 4;
  m_Game.Server.MineFieldKinds[1].HitPercent = 2.5f;
  m_Game.Server.MineFieldKinds[1].Damage[0] = 100;
  m_Game.Server.MineFieldKinds[1].Damage[1] = 125;
  Reference ref;
  const int s = ref.Step();
  const struct {
    uint8_t index;
    const char* values[3];
  } cases[] = {
      {0, {"5", "2.5%", "100(125)dp"}},
      {1, {"", "", ""}},  // a kind the table does not have
      {2, {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const QImage panel = Show(*catalogue->Item(8, c.index));
    Reference expected;
    expected.Row(2, "Weight", "0kT");
    // The count comes from the item itself, not from the kind's table, so it shows for an unknown
    // kind as well.
    expected.Row(2 + s, "Mines", "80");
    expected.Row(2 + 2 * s, "Safe warp", c.values[0]);
    expected.Row(2 + 3 * s, "Hit", c.values[1]);
    expected.Row(2 + 4 * s, "Damage", c.values[2]);
    EXPECT_TRUE(SameLines(panel, expected.Image(), 0, H));
  }
}

TEST(ScannerRanges, BeyondHalfASectorTheyShowInUnitsOfIt) {
  TestSupport::TFreshGame game;
  const struct {
    int32_t half;
    uint32_t units;
    int32_t first, second;
    // d is HalfSectorSize / UnitsPerYear in whole numbers. A range above d shows as d with the
    // multiple in brackets: 24 with d = 12 is "12(2.0)", and 13 is "12(1.1)". The first range
    // decides for both: if it is within d, the second stays plain even at 30. With 1250 / 100 the
    // divisor is 12, not 12.5, so 25 gives 2.1 and not 2.0.
    const char* texts[2];
  } cases[] = {
      {1200, 100, 24, 5, {"12(2.0)", "5"}},  // d = 12
      {1200, 100, 12, 30, {"12", "30"}},     // the first within d: both plain
      {1200, 100, 13, 30, {"12(1.1)", "12(2.5)"}},
      {1200, 100, 30, 12, {"12(2.5)", "12"}},
      {1250, 100, 25, 0, {"12(2.1)", "0"}},  // d rounds down
      {1200, 0, 24, 5, {"24", "5"}},         // no year: plain numbers
      {50, 100, 24, 5, {"24", "5"}},         // d of 0: plain numbers
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.half) + "/" + std::to_string(c.units));
    game.Server.HalfSectorSize = c.half;
    game.Server.ServerParams.UnitsPerYear = c.units;
    TString first, second;
    ScannerRangeTexts(c.first, c.second, first, second);
    EXPECT_STREQ(first.c_str(), c.texts[0]);
    EXPECT_STREQ(second.c_str(), c.texts[1]);
  }
}

namespace {

// The fuel chart's frame for a panel without a memo.
struct ChartFrame {
  int h, x0, x1, y0, y1, cw, rh;
  ChartFrame(const char* axisName, int rows) {
    Reference ref;
    h = ref.LineHeight();
    x0 = ref.TextWidth(axisName) + 4;
    x1 = W - 4;
    y0 = h;
    y1 = H - h;
    // Whole-number division, so the last tick may fall short of x1: with x0 = 30 a column is 26
    // wide and warp 10 lies at 290, not 296. Positions must therefore be counted from x0 and y1 in
    // steps of cw and rh.
    cw = (x1 - x0) / 10;
    rh = (y1 - y0) / rows;
  }
};

// The optimal and the safe warp are counted from 0: 3 means warp 4. The same use at all ten warps
// makes the curve a level line, which can be checked on a single pixel row.
std::vector<uint8_t> Engine(uint8_t optimal, uint8_t safe, int16_t fuel) {
  return Own([&](auto& w) {
    w.U8(0).U8(optimal).U8(safe);
    for (int i = 0; i < 10; ++i) w.I16(fuel);
  });
}

}  // namespace

TEST_F(ComponentPanels, FuelChartHatchesTheUnsafeWarps) {
  // Safe index 9 is warp 10, the last on the chart, so nothing is hatched; 4 is warp 5, which
  // leaves warps 5 to 10; 12 lies past the chart's end and must not upset the drawing.
  Load({Item(1, 0, Engine(3, 9, 400)), Item(1, 1, Engine(3, 4, 400)), Item(1, 2, Engine(3, 12, 400))}, Texts);
  const ChartFrame f("Fuel", 6);
  const QRect chart(0, 0, W, f.y1 + 1);
  EXPECT_EQ(Count(Show(*catalogue->Item(1, 0)), chart, Platform::clRed), 0);
  EXPECT_EQ(Count(Show(*catalogue->Item(1, 2)), chart, Platform::clRed), 0);  // past warp 10: all safe
  const QImage panel = Show(*catalogue->Item(1, 1));
  // From the tick of warp 5 to that of warp 10.
  const int from = f.x0 + 5 * f.cw, to = f.x0 + 10 * f.cw;
  EXPECT_EQ(Count(panel, QRect(0, 0, from, H), Platform::clRed), 0);
  EXPECT_EQ(Count(panel, QRect(to, 0, W - to, H), Platform::clRed), 0);
  EXPECT_EQ(Count(panel, QRect(0, f.y1, W, H - f.y1), Platform::clRed), 0);
  // More than five red pixels per column on average, so a mere outline along the top and bottom
  // would not be enough.
  EXPECT_GT(Count(panel, QRect(from, f.y0 - 3, to - from, f.y1 - f.y0 + 3), Platform::clRed), (to - from) * 5);
}

TEST_F(ComponentPanels, FuelChartAtStandardUseRunsOnTheDottedLine) {
  Load({Item(1, 0, Engine(3, 9, 400)), Item(1, 1, Engine(3, 9, 100)), Item(1, 2, Engine(3, 9, 5000))}, Texts);
  const ChartFrame f("Fuel", 6);
  // The line for 100 % lies three of the six rows up, though uses up to 1600 % still fit: the
  // scale is not linear.
  const int y100 = f.y1 - 3 * f.rh;
  // One pixel inside the ticks of warp 1 and warp 10, so the ends of the curve are not part of the
  // check.
  const int first = f.x0 + f.cw + 1, last = f.x0 + 10 * f.cw - 1;
  const QRect line(first, y100, last - first + 1, 1);
  // Elsewhere the curve leaves the dotted grey line alone.
  const QImage other = Show(*catalogue->Item(1, 0));
  // The line is dotted, so a good share of grey pixels is asked for, not the full width.
  EXPECT_GT(Count(other, line, Platform::clGray), line.width() / 3);
  EXPECT_EQ(Count(other, line, Platform::clNavy), 0);
  // At 100 % the curve covers it from warp 1 to warp 10.
  const QImage standard = Show(*catalogue->Item(1, 1));
  EXPECT_EQ(Count(standard, line, Platform::clNavy), line.width());
  EXPECT_EQ(Count(standard, QRect(first, 0, line.width(), y100), Platform::clNavy), 0);
  // A use past 1600 % is drawn as 1600 %: up to the top of the panel.
  const QImage high = Show(*catalogue->Item(1, 2));
  EXPECT_GT(Count(high, QRect(first, 1, line.width(), 1), Platform::clNavy), line.width() / 2);
  // The optimal warp's number (index 3: warp 4) is green, and no other.
  const int x4 = f.x0 + 4 * f.cw;
  const QRect labels(0, f.y1 + 2, W, f.h);
  const QRect optimal(x4 - f.cw / 2, f.y1 + 2, f.cw, f.h);
  EXPECT_GT(CountText(standard, optimal, Platform::clGreen), 0);
  // Equal counts for the whole label strip and for the one cell mean that no green lies outside
  // the cell.
  EXPECT_EQ(CountText(standard, labels, Platform::clGreen), CountText(standard, optimal, Platform::clGreen));
}

TEST_F(ComponentPanels, CoverageChartDrawsBothAttackKinds) {
  // The legend's names come from this global array and not from the loaded texts, so the test sets
  // them itself.
  lblTypeAttackPlanetF[0] = "Bombing";
  lblTypeAttackPlanetF[1] = "Invasion";
  Load({Item(16, 0, Own([](auto& w) {
               // Ten percentages for the first attack kind, then ten for the second; level values
               // again give lines that one pixel row can check.
               for (int i = 0; i < 10; ++i) w.I8(100);
               for (int i = 0; i < 10; ++i) w.I8(50);
             }))},
       Texts);
  const ChartFrame f("Defences", 5);
  const QImage panel = Show(*catalogue->Item(16, 0));
  const int first = f.x0 + f.cw + 1, last = f.x0 + 10 * f.cw - 1;
  // 100 % is five whole rows up, not y0, because rh is rounded down. With h = 13, rh is 38: the
  // full line lies at 207 - 190 = 17 and the half line at 207 - 95 = 112.
  const int full = f.y1 - 5 * f.rh, half = f.y1 - (50 * f.rh * 5) / 100;
  EXPECT_EQ(Count(panel, QRect(first, full, last - first + 1, 1), Platform::clNavy), last - first + 1);
  EXPECT_EQ(Count(panel, QRect(first, half, last - first + 1, 1), Platform::clGreen), last - first + 1);
  // The legend: one line per kind in its colour, right-aligned at x1.
  const int legend = f.y1 - 2 * f.h - 5 + 1;
  EXPECT_GT(CountText(panel, QRect(f.x1 - 60, legend, 60, f.h), Platform::clNavy), 0);
  EXPECT_EQ(CountText(panel, QRect(f.x1 - 60, legend, 60, f.h), Platform::clGreen), 0);
  EXPECT_GT(CountText(panel, QRect(f.x1 - 60, legend + f.h, 60, f.h), Platform::clGreen), 0);
}

TEST_F(ComponentPanels, TheClassPanelFollowsTheItemsClass) {
  Load({Item(13, 0, Own([](auto& w) { w.I16(-1).I32(250); })), Item(18, 0, {})}, Texts);
  // Through the base: the stargate's rows, and a production entry leaves
  // the description alone.
  const QImage gate = Show(static_cast<const TBaseTechnology&>(*catalogue->Item(13, 0)));
  EXPECT_GT(CountText(gate, QRect(0, 0, W, H), Platform::clBlack), 20);
  form = MakeForm();
  // Called directly, since Show would go on to copy a picture that must not exist here. The full
  // name shows that the common part was still filled in.
  ShowInfo(static_cast<const TBaseTechnology&>(*catalogue->Item(18, 0)), form.get(), 0, 0, PlayerState().SelfPlayer);
  EXPECT_FALSE(Image(form.get(), "vDescr")->HasPicture());
  EXPECT_EQ(Text(form.get(), "vFullName"), "ID01");
}

TEST_F(ComponentPanels, AFormWithoutTheDescriptionGetsTheCommonPanelOnly) {
  Load({Item(13, 0, Own([](auto& w) { w.I16(-1).I32(250); }))}, Texts);
  // Has to exist before ShowInfo runs, in order to catch what it reports.
  TestSupport::CapturedReports reports{Game::Program()};
  FormLayout layout;
  layout.descr = false;
  form = MakeForm(layout);
  ShowInfo(*catalogue->Item(13, 0), form.get(), 0, 0, PlayerState().SelfPlayer);
  // Comparing the whole list also rules out a second report, such as one for each row that could
  // not be drawn.
  EXPECT_EQ(reports.All(), std::vector<std::string>{"component vDescr not found"});
  EXPECT_EQ(Text(form.get(), "vFullName"), "ID01");
}
