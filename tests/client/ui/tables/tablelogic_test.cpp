// The table windows' logic apart from the screen: grid positions and column
// moves, sort choices, the export text, the diplomacy snapshot and its
// commands, the score chart's arithmetic and the colour rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/foundation/net/commandsink.h"
#include "client/foundation/net/netostream.h"
#include "client/model/players/players/players.h"
#include "client/model/tablemodels/statplanet.h"
#include "client/ui/tables/dipinfo.h"
#include "client/ui/tables/gridcolumns.h"
#include "client/ui/tables/plntbl.h"
#include "client/ui/tables/score.h"
#include "client/ui/tables/scorechart.h"

namespace {

using namespace Game;

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// A layout of one view with five columns, all shown at their own places.
TTableLayoutDefaults FiveColumns() {
  TTableLayoutDefaults d;
  d.Section = "Test";
  d.Columns = 5;
  d.GridColumns = {5};
  d.SortFields = {{0, 1, 2}};
  for (int32_t c = 0; c < 5; ++c) d.Headers.push_back({c, 40 + c, 1, 1, 0});
  return d;
}

TEST(GridColumns, AMoveShiftsTheColumnsBetweenAndRewritesTheirPositions) {
  TTableLayout layout(FiveColumns());
  TGridColumns grid = LayoutGridColumns(layout, 0);
  EXPECT_EQ(grid.Order, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(grid.Shown, 5);
  EXPECT_EQ(layout.ShownCount, 5);
  MoveGridColumn(grid, 3, 1, layout, 0);
  EXPECT_EQ(grid.Order, (std::vector<int32_t>{0, 3, 1, 2, 4}));
  EXPECT_EQ(grid.Widths, (std::vector<int32_t>{40, 43, 41, 42, 44}));
  for (int32_t c : {3, 1, 2}) EXPECT_EQ(layout.Header(0, c)->Position, c == 3 ? 1 : c + 1);
  EXPECT_EQ(LayoutGridColumns(layout, 0).Order, grid.Order);  // the next refresh keeps the move
  // A hidden column leaves its place showing column 0 and is not counted.
  layout.Header(0, 4)->IsShow = 0;
  EXPECT_EQ(LayoutGridColumns(layout, 0).Order, (std::vector<int32_t>{0, 3, 1, 2, 0}));
  EXPECT_EQ(layout.ShownCount, 4);
  KeepGridWidths({10, 11, 12, 13, 14}, layout, 0);
  EXPECT_EQ(layout.Header(0, 3)->Width, 11);
  EXPECT_EQ(layout.Header(0, 4)->Width, 44);
}

// A planet table of own planets filled by hand.
std::unique_ptr<TStatPlanet> Planets(const std::vector<std::pair<const char*, double>>& rows) {
  TStatPlanet::ClassLayout().Reset();
  auto table = std::make_unique<TStatPlanet>(0, TTableFill::Nothing);
  for (const auto& [name, population] : rows) {
    TTableRow row = table->NewRow();
    row.Cells[0].Text = name;
    row.Cells[3].Text = TString(static_cast<int32_t>(population));
    row.Cells[3].Sort = population;
    row.Cells[12].Values = {50, 0, 7};
    table->AddRow(std::move(row));
  }
  return table;
}

TEST(GridColumns, SortChoicesSetDirectionElementAndFirstKey) {
  auto table = Planets({{"+Alpha", 10}, {"-Beta", 30}, {" Gamma", 20}});
  TTableLayout& layout = TStatPlanet::ClassLayout();
  ApplySortChoice(*table, layout, 3, 0, false);
  EXPECT_EQ(layout.SortFields(0)[0], 3);
  EXPECT_EQ(layout.Header(0, 3)->SortAsc, 0);
  EXPECT_STREQ(table->GetCell(0, 0)->Text.c_str(), "-Beta");
  EXPECT_STREQ(table->GetCell(0, 2)->Text.c_str(), "+Alpha");
  // The second mineral under the descending sub-menu; the average ascending.
  ApplySortChoice(*table, layout, 12, 1, true);
  EXPECT_EQ(layout.SortFields(0)[0], 12);
  EXPECT_EQ(layout.Header(0, 12)->SortAsc, 0);
  EXPECT_EQ(layout.Header(0, 12)->SortnValue, 1);
  ApplySortChoice(*table, layout, 12, 103, true);
  EXPECT_EQ(layout.Header(0, 12)->SortAsc, 1);
  EXPECT_EQ(layout.Header(0, 12)->SortnValue, 3);
  layout.Reset();
}

TEST(GridColumns, TheExportWritesShownColumnsInGridOrderWithoutMarkers) {
  auto table = Planets({{"+Alpha", 10}});
  TTableLayout& layout = TStatPlanet::ClassLayout();
  TGridColumns grid;
  grid.Order = {0, 12};
  grid.Widths = {-1, -1};
  grid.Shown = 2;
  TExportText text;
  text.FirstLine = "Own planets";
  text.Titles.assign(21, "");
  text.Titles[0] = "Planet";
  text.Titles[12] = "Concentration";
  text.TitleEnd = "x_coord\ty_coord";
  text.Cell = [](uint32_t c, const TCellValue& cell) {
    if (c == 0) return WithoutMarker(cell.Text);
    const auto& m = static_cast<const TCellMineral&>(cell);
    std::string out;
    for (int i = 0; i < 3; ++i) out += "M" + std::to_string(i) + ": " + std::to_string(int(m.Values[i])) + "% ";
    return out + cell.Text.c_str();
  };
  text.RowEnd = [](const TStatTable::TRecord&) { return ExportCoordinates(nullptr); };
  EXPECT_EQ(ExportTableText(*table, grid, text),
            "Own planets\nPlanet\tConcentration\tx_coord\ty_coord\nAlpha\tM0: 50% M1: 0% M2: 7% \t0.000\t0.000\n");
  // An empty view: the two header lines only.
  auto empty = Planets({});
  EXPECT_EQ(Lines(ExportTableText(*empty, grid, text)), 2u);
  layout.Reset();
}

TEST(PlanetTable, CellColoursFollowTheirValues) {
  auto table = Planets({{"+Alpha", 10}});
  bool bold = false;
  EXPECT_EQ(PlanetCellColour(0, *table->GetCell(0, 0), bold), clGreen);
  TCellNumber n;
  struct {
    uint32_t column;
    double value;
    const char* text;
    uint32_t colour;
  } cases[] = {{4, -1, "", clMaroon},  {4, 0, "", clYellow},    {4, 5, "", clBlack},
               {5, 0, "0%", clMaroon}, {5, 40, "40%", clGreen}, {5, 40, "40%(60%)", clBlack}};
  for (const auto& c : cases) {
    n.Value = c.value;
    n.Text = c.text;
    EXPECT_EQ(PlanetCellColour(c.column, n, bold), c.colour) << c.column << " " << c.value;
  }
  TCellProduct p;
  p.State = -1;
  EXPECT_EQ(PlanetCellColour(6, p, bold), clBlack);
  EXPECT_TRUE(bold);
  p.State = 2;
  EXPECT_EQ(PlanetCellColour(6, p, bold), clNavy);
  EXPECT_FALSE(bold);
}

// Records what the diplomacy senders queue.
class TRecordingSink : public TCommandSink {
 public:
  bool CanSendCommands() override { return allowed; }
  void QueueSendBlock(TNetOStream& stream) override { blocks.push_back(stream.GetData()); }
  bool allowed = true;
  std::vector<std::vector<uint8_t>> blocks;
};

TEST(Diplomacy, FriendlyOverAlliedIsNoChangeAndTheDiffListsRelationBeforeFlags) {
  const TPlayersDiplomacyInfo baseline({{2, prAllied, 0}, {3, prNeutral, 0}, {5, prHostile, 4}});
  TPlayersDiplomacyInfo edited = baseline;
  edited.Find(2)->Relation = prFriendly;
  EXPECT_TRUE(edited.Equals(baseline));
  EXPECT_TRUE(DiplomacyDiffCommands(edited, baseline).empty());
  EXPECT_EQ(CountRelations(edited, baseline), (std::array<int32_t, 5>{1, 0, 1, 0, 1}));
  edited.Find(3)->Relation = prFriendly;
  edited.Find(3)->DenyFlags = 1;
  edited.Find(5)->DenyFlags = 0;
  EXPECT_FALSE(edited.Equals(baseline));
  EXPECT_EQ(DiplomacyDiffCommands(edited, baseline), (std::vector<uint8_t>{1, 7, 3, 3, 1, 8, 3, 1, 1, 8, 5, 0}));
  // A flag changed and changed back is no difference.
  edited.Find(3)->DenyFlags = 0;
  edited.Find(3)->Relation = prNeutral;
  edited.Find(5)->DenyFlags = 4;
  EXPECT_TRUE(edited.Equals(baseline));

  TRecordingSink sink;
  SetCommandSink(&sink);
  edited.Find(5)->Relation = prCautious;
  EXPECT_TRUE(SendDiplomacyDiff(edited, baseline));
  sink.allowed = false;
  EXPECT_FALSE(SendDiplomacyDiff(edited, baseline));
  EXPECT_FALSE(SendMapRegion(3, {1, 2, 3, 4}));
  sink.allowed = true;
  // Snapshots of different length are refused: a player joined meanwhile.
  EXPECT_FALSE(SendDiplomacyDiff(TPlayersDiplomacyInfo({{2, 0, 0}}), baseline));
  EXPECT_TRUE(SendMapRegion(3, {1, -2, 300, 400}));
  SetCommandSink(nullptr);
  ASSERT_EQ(sink.blocks.size(), 2u);
  EXPECT_EQ(sink.blocks[0], (std::vector<uint8_t>{1, 7, 5, 1}));
  EXPECT_EQ(sink.blocks[1],
            (std::vector<uint8_t>{1, 11, 3, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0, 0x90, 1, 0, 0}));
}

TEST(ScoreChart, AxesSpanFiveYearsAndThreeValuesAtLeast) {
  TScoreEntry history[3];
  history[0].Time = 1440 * 2 + 100;
  history[1].Time = 1440 * 3;
  history[2].Time = 0;  // the newest entry not filled yet
  const TChartYears years = ChartYears(history, 2, 1440);
  EXPECT_EQ(years.Start, 2u);
  EXPECT_EQ(years.End, 7u);
  history[2].Time = 1440 * 20 + 1;
  EXPECT_EQ(ChartYears(history, 2, 1440).End, 21u);
  const TChartRange zero = ChartRange(0, 0);
  EXPECT_EQ(zero.Min, 0);
  EXPECT_EQ(zero.Max, 3);
  double lo = 0, hi = 0;
  history[1].Values[4] = 17.8f;
  history[2].Values[4] = -2.5f;
  AddChartValues(lo, hi, history, 2, 4, 1440, 3);  // record 0 is before year 3
  const TChartRange range = ChartRange(lo, hi);
  EXPECT_EQ(range.Min, -3);
  EXPECT_EQ(range.Max, 17);
}

TEST(ScoreChart, TheStepSearchTakesTheFirstFittingStepAndEnds) {
  EXPECT_EQ(ChartStep(3, 400, 10).Step, 1);
  EXPECT_EQ(ChartStep(3, 400, 10).Ticks, 4);
  const TChartStep s = ChartStep(40, 400, 40);  // 41 ticks of 1 do not fit; 5: 9 ticks, 360 px
  EXPECT_EQ(s.Step, 5);
  EXPECT_EQ(s.Ticks, 9);
  // A picture too small for one label ends at the step that covers the span.
  const TChartStep none = ChartStep(12, 5, 40);
  EXPECT_EQ(none.Step, 15);
}

TEST(ScoreChart, HugeSpansFindTheirStepAtOnceAndValuesWithoutEndAreLeftOut) {
  // Scores are floats from the wire: spans up to twice the largest float.
  const struct {
    double span, room, tick, step;
  } cases[] = {{1e9, 400, 20, 111111115},      // ten ticks: 1e9 / 9 to the next 5
               {1e10, 400, 20, 1111111115},    // past what 5 x an int holds
               {2e10, 400, 42, 2346368720},    // the room holds 9.52 ticks
               {2e10, 5, 40, 2e10},            // no room: the step that covers it
               {6.8e38, 400, 20, 6.8e38 / 9},  // about: the next 5 is lost in rounding
               {1e30, 1e9, 1, 1e30 / 9}};
  for (const auto& c : cases) {
    const TChartStep s = ChartStep(c.span, c.room, c.tick);
    EXPECT_NEAR(s.Step, c.step, c.step * 1e-9) << c.span;
    EXPECT_LE(s.Ticks, 10) << c.span;
    EXPECT_GE(s.Ticks, 1) << c.span;
    // It is the first step that ends the search: the one before does not.
    if (s.Step > 5 && s.Step < 1e15) {
      const TChartStep before{s.Step - 5, c.span / (s.Step - 5) + 1};
      EXPECT_FALSE((before.Ticks <= 10 && c.tick * before.Ticks <= c.room) || before.Step >= c.span) << c.span;
    }
  }
  const TChartStep endless = ChartStep(std::numeric_limits<double>::infinity(), 400, 20);
  EXPECT_EQ(endless.Ticks, 1);
  EXPECT_EQ(ChartStep(std::nan(""), 400, 20).Ticks, 1);
  // Small spans keep the search's answers, step by step.
  for (int span = 0; span <= 400; ++span) {
    TChartStep slow;
    for (int i = 0;; ++i) {
      slow.Step = i == 0 ? 1 : 5 * i;
      slow.Ticks = span / slow.Step + 1;
      if ((slow.Ticks <= 10 && 30 * slow.Ticks <= 250) || slow.Step >= span) break;
    }
    EXPECT_EQ(ChartStep(span, 250, 30).Step, slow.Step) << span;
  }

  // Values without end or of no number widen nothing.
  TScoreEntry history[4];
  for (uint32_t j = 0; j < 4; ++j) history[j].Time = 1440 * (3 + j);
  history[0].Values[2] = std::numeric_limits<float>::infinity();
  history[1].Values[2] = -std::numeric_limits<float>::infinity();
  history[2].Values[2] = std::nanf("");
  history[3].Values[2] = 40;
  double lo = 0, hi = 0;
  AddChartValues(lo, hi, history, 3, 2, 1440, 3);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 40);
  // Pixels far off the picture stay at the limit; none of no number.
  EXPECT_EQ(ChartPixel(1e30), kChartPixelLimit);
  EXPECT_EQ(ChartPixel(-1e30), -kChartPixelLimit);
  EXPECT_EQ(ChartPixel(std::nan("")), 0);
  EXPECT_EQ(ChartPixel(123.9), 123);
  // The support part: 7 x 0.25 + 0.5 is 2; shares beyond an int stop at its limit.
  EXPECT_EQ(SupportPart(7, 0.25f), 2);
  EXPECT_EQ(SupportPart(2000000000, 1e5f), INT32_MAX);
  EXPECT_EQ(SupportPart(100, std::nanf("")), 0);
}

TEST(ScoreChart, ThePartialYearIsDottedAndProjectedAndTheLegendOrdersByBest) {
  bool dotted = false;
  EXPECT_DOUBLE_EQ(ChartValue(7, 10, 1440 * 3 + 360, 1440, true, dotted), 40);
  EXPECT_TRUE(dotted);
  EXPECT_DOUBLE_EQ(ChartValue(7, 0.2, 1440 * 3 + 720, 1440, true, dotted), 0);
  EXPECT_DOUBLE_EQ(ChartValue(10, 10, 1440 * 3 + 360, 1440, true, dotted), 10);
  EXPECT_TRUE(dotted);
  EXPECT_DOUBLE_EQ(ChartValue(7, 10, 1440 * 3, 1440, true, dotted), 10);
  EXPECT_FALSE(dotted);
  EXPECT_DOUBLE_EQ(ChartValue(7, 10, 1440 * 3 + 360, 1440, false, dotted), 10);
  std::vector<TChartEntry> legend;
  for (uint8_t p = 10; p >= 1; --p) legend.push_back({p, 5});
  legend.push_back({4, 9});
  SortChartLegend(legend);
  EXPECT_EQ(legend[0].Player, 4);
  for (size_t i = 2; i < legend.size(); ++i) EXPECT_LE(legend[i - 1].Player, legend[i].Player) << i;
}

TEST(ScoreWindow, TheBudgetColourFollowsTheOverdraft) {
  EXPECT_EQ(BudgetColour(-71, 100), clMaroon);
  EXPECT_EQ(BudgetColour(-70, 100), clYellow);
  EXPECT_EQ(BudgetColour(0, 100), clYellow);
  EXPECT_EQ(BudgetColour(1, 100), clNavy);
}

}  // namespace
