// The tables' header: titles set on lines across their column, or upwards in
// a column too narrow for a word of them, and a header row tall enough for
// the tallest title.
#include "client/ui/tables/tablegrid.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QStyle>
#include <string>

#include "client/foundation/text/labels.h"
#include "client/ui/tablemodels/statplayer.h"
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
    if (!laid.Upwards)
      for (const QString& line : laid.Lines)
        EXPECT_LE(fm.horizontalAdvance(line) + 2 * m, c.width) << line.toStdString();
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
