// The tables' header: titles set on lines across their column, or upwards in
// a column too narrow for a word of them, and a header row tall enough for
// the tallest title.
#include "client/ui/tables/tablegrid.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QStyle>
#include <memory>
#include <string>

#include "client/foundation/text/labels.h"
#include "client/model/tablemodels/statplanet.h"
#include "client/model/tablemodels/statplayer.h"
#include "client/ui/tables/plntbl.h"
#include "platform/gdi/colors.h"
#include "platform/ini/inifile.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

class TableHeader : public TestSupport::QtAppTest {};

TEST_F(TableHeader, TitlesBreakBetweenWordsOrTurnUpwardsInNarrowColumns) {
  const QFont font;
  const QFontMetrics fm(font);
  const int m = 4;
  auto across = [&](const QString& text) { return fm.horizontalAdvance(text) + 2 * m; };
  const struct {
    QString title;
    int width;
    bool upwards;
    QStringList lines;
  } cases[] = {
      {"Race", 150, false, {"Race"}},
      {"Unarmed ships", across("Unarmed ships"), false, {"Unarmed ships"}},
      {"Unarmed ships", across("Unarmed") + 2, false, {"Unarmed", "ships"}},
      {"No public markers", across("No public") + 1, false, {"No public", "markers"}},
      // A word wider than the column: upwards, on two lines when two fit.
      {"No public markers", 2 * fm.lineSpacing() + 1, true, {"No public", "markers"}},
      {"No public markers", fm.lineSpacing() + 2, true, {"No public markers"}},
      {"Chart", 30, true, {"Chart"}},
      {"", 30, false, {}},
  };
  for (const auto& c : cases) {
    const TTitleLayout laid = LayTitle(c.title, fm, c.width, m);
    EXPECT_EQ(laid.Upwards, c.upwards) << c.title.toStdString() << " in " << c.width;
    EXPECT_EQ(laid.Lines, c.lines) << c.title.toStdString() << " in " << c.width;
    int widest = 0;
    for (const QString& line : laid.Lines) widest = std::max(widest, fm.horizontalAdvance(line));
    const int height = laid.Lines.isEmpty() ? 0
                       : laid.Upwards       ? widest + 2 * m
                                            : static_cast<int>(laid.Lines.size()) * fm.lineSpacing() + 2 * m;
    EXPECT_EQ(laid.Height, height) << c.title.toStdString();
    if (!laid.Upwards) {
      for (const QString& line : laid.Lines)
        EXPECT_LE(fm.horizontalAdvance(line) + 2 * m, c.width) << line.toStdString();
    }
  }
}

TEST_F(TableHeader, TheHeaderRowGrowsToTheTallestTitleAndDrawsItUpwards) {
  TPlayerRel::ClassLayout().Reset();
  TTableGrid grid("grid", TPlayerRel::ClassLayout(), nullptr);
  grid.resize(540, 300);
  grid.Titles = {"Colour",  "Race",    "Relation",   "In the game",       "Number",   "Place", "Chart",
                 "No mail", "No maps", "No markers", "No public markers", "No fleets"};
  grid.SetTable(nullptr, 0);
  grid.show();
  QHeaderView* header = grid.horizontalHeader();
  const int m = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  int tallest = 0;
  for (int p = 0; p < header->count(); ++p) {
    const int32_t c = grid.ModelColumn(p);
    tallest = std::max(tallest, LayTitle(grid.Titles[c], header->fontMetrics(), header->sectionSize(p), m).Height);
  }
  // "No public markers" turned upwards in its 30 pixels is the tallest.
  EXPECT_GT(tallest, 2 * header->fontMetrics().lineSpacing());
  EXPECT_GE(header->height(), tallest);
  // The upward title is drawn inside its section: ink in the 30-pixel column
  // of "Chart" (grid position 5) from near the bottom up, none above it.
  const QImage shot = header->grab().toImage();
  const int left = header->sectionViewportPosition(5), width = header->sectionSize(5);
  const QRgb face = shot.pixel(left + 2, 2);
  int top = shot.height(), bottom = -1;
  for (int y = 1; y < shot.height() - 1; ++y)
    for (int x = left + 2; x < left + width - 2; ++x)
      if (qGray(shot.pixel(x, y)) < qGray(face) - 80) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(bottom, top) << "no title drawn";
  EXPECT_GT(bottom, shot.height() - 2 * m - 4);
  EXPECT_GE(bottom - top + 1, header->fontMetrics().horizontalAdvance("Chart") - 2);
}

}  // namespace

namespace {

// The relation labels fit the relations table's relation column at its
// default width in both shipped languages, also when marked as edited (bold,
// with a "*" in front): the column keeps its stored width, so the words must fit.
TEST_F(TableHeader, EveryRelationLabelFitsTheRelationColumnInBothLanguages) {
  TTableGrid grid("grPlayers", TPlayerRel::ClassLayout(), nullptr);
  QFont bold = grid.font();
  bold.setBold(true);
  const QFontMetrics plain(grid.font()), marked(bold);
  const THeaderField* relation = TPlayerRel::ClassLayout().Header(0, 2);
  ASSERT_NE(relation, nullptr);
  const int room = relation->Width - 4;  // the cell's text margins
  const std::string source = ORVANE_SOURCE_DIR;
  for (const char* file : {"/data/TEXT/ENG/ELEMENT.TXT", "/data-cp1251/TEXT/RUS/ELEMENT.TXT"}) {
    Platform::TIniFile labels(source + file);
    for (int i = 0; i < lblPlayerRelationCount; ++i) {
      const std::string key = "F0" + std::to_string(i);
      const QString text = QString::fromStdString(labels.ReadString("PlayerRelation", key.c_str(), ""));
      SCOPED_TRACE(std::string(file) + " " + key + " " + text.toStdString());
      EXPECT_FALSE(text.isEmpty());
      EXPECT_LE(plain.horizontalAdvance(text), room);
      EXPECT_LE(marked.horizontalAdvance("*" + text), room);
    }
  }
}

}  // namespace

namespace {

// The width a cell's value is drawn in: a text with its margins, or the pieces
// of a cell of several values side by side (each at least its least advance
// after the one before), 3 pixels in from either side.
int DrawnWidth(const QModelIndex& i, const QTableView& view) {
  const QVariant font = i.data(Qt::FontRole);
  const QFontMetrics fm(font.isValid() ? font.value<QFont>() : view.font());
  const QVariantList pieces = i.data(kCellSegmentsRole).toList();
  if (pieces.isEmpty()) {
    const QString text = i.data(Qt::DisplayRole).toString();
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return text.isEmpty() ? 0 : fm.horizontalAdvance(text) + 2 * margin;
  }
  int x = 3;
  for (qsizetype k = 0; k < pieces.size(); ++k) {
    const QVariantList piece = pieces[k].toList();
    const int width = fm.horizontalAdvance(piece.value(0).toString());
    const int least = piece.value(2).toInt() * fm.horizontalAdvance(QLatin1Char('0')) + 4;
    x += k + 1 < pieces.size() ? std::max(width + 4, least) : width;
  }
  return x + 3;
}

// Own planets whose values are wider than the default widths of their columns
// (a long name, five-digit mineral amounts) and whose colours are light (no
// free room is drawn yellow, a third mineral too): every column the player has
// not sized grows to its widest cell, and every colour is darkened until it
// reads on the table's light blue. A column the player sized keeps his width.
TEST_F(TableHeader, EveryCellShowsItsWholeValueInAColourThatReads) {
  TStatPlanet::ClassLayout().Reset();
  TFPlanetTable window(nullptr);
  auto table = std::make_unique<TStatPlanet>(0, TTableFill::Nothing);
  for (const char* name : {" Alpha Centauri Prime #12345", " Beta #7"}) {
    TTableRow row = table->NewRow();
    row.Cells[0].Text = name;
    row.Cells[4].Text = "0%";
    row.Cells[4].Sort = 0;
    row.Cells[12].Values = {100, 100, 100};
    row.Cells[13].Values = {1234, 5678, 9012};
    row.Cells[14].Values = {12345, 23456, 34567};
    table->AddRow(std::move(row));
  }
  TTableGrid& grid = *window.Grid;
  grid.SetTable(table.get(), 0);
  QAbstractItemModel& model = *grid.model();
  const QColor back = grid.palette().color(QPalette::Base);
  for (int r = 0; r < model.rowCount(); ++r)
    for (int p = 0; p < model.columnCount(); ++p) {
      const QModelIndex i = model.index(r, p);
      SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(grid.ModelColumn(p)));
      EXPECT_LE(DrawnWidth(i, grid), grid.horizontalHeader()->sectionSize(p));
      if (const QVariant ink = i.data(Qt::ForegroundRole); ink.isValid()) {
        EXPECT_GE(Platform::ContrastRatio(ink.value<QColor>(), back), kCellContrast);
      }
      for (const QVariant& piece : i.data(kCellSegmentsRole).toList())
        EXPECT_GE(Platform::ContrastRatio(piece.toList().value(1).value<QColor>(), back), kCellContrast);
    }
  // The mineral amounts column grew; sized by the player, it keeps his width.
  const int amounts = TStatPlanet::ClassLayout().Header(0, 14)->Position;
  EXPECT_GT(grid.horizontalHeader()->sectionSize(amounts), 120);
  grid.horizontalHeader()->resizeSection(amounts, 90);
  EXPECT_EQ(TStatPlanet::ClassLayout().Header(0, 14)->Width, 90);
  EXPECT_EQ(TStatPlanet::ClassLayout().Header(0, 12)->Width, 100);  // the others are not taken as sized
  grid.SetTable(table.get(), 0);
  EXPECT_EQ(grid.horizontalHeader()->sectionSize(amounts), 90);
  grid.SetTable(nullptr, 0);
  TStatPlanet::ClassLayout().Reset();
}

}  // namespace
