// The table windows as a player reaches them in the running client, logged in
// at the demo server: the planet, fleet and other-object tables open from
// their menu items, show the galaxy's objects, sort on a header's menu and
// export their view; a double click on a row centres the map on its object;
// the score window draws its chart; a relation changed in the relations
// window goes to the server and comes back as the player's new relation.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/tablemodels/statfleet.h"
#include "client/model/tablemodels/statother.h"
#include "client/model/tablemodels/statplanet.h"
#include "client/model/world/base/object.h"
#include "client/session/gserver.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/tables/flttbl.h"
#include "client/ui/tables/othtbl.h"
#include "client/ui/tables/plntbl.h"
#include "client/ui/tables/plrrel.h"
#include "client/ui/tables/score.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "platform/ini/inifile.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFPlanetTable* PlanetTable() { return TestSupport::ProgramWindow<TFPlanetTable>(); }
TFFleetTable* FleetTable() { return TestSupport::ProgramWindow<TFFleetTable>(); }
TFOtherTable* OtherTable() { return TestSupport::ProgramWindow<TFOtherTable>(); }
TFScore* ScoreWindow() { return TestSupport::ProgramWindow<TFScore>(); }
TFPlayerRel* RelationsWindow() { return TestSupport::ProgramWindow<TFPlayerRel>(); }

using TestSupport::DemoGalaxy;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// What the tables showed, sorted and exported.
struct TTableSeen {
  int rows = -1;
  int expected = -1;
  bool sortedDescending = false;
  std::vector<std::string> exported;
  std::string firstRowText;
};

class TableWindowsRun : public TestSupport::DemoProgramTest {
 protected:
  size_t Missing() const { return TestSupport::MissingGalaxyObjects(server->Galaxy()); }
};

// Opens a table from its menu item, sorts it descending on a number column
// through the header's menu, and exports it.
TTableSeen PlayTable(TObjectTableWindow& window, const char* item, uint8_t view, uint32_t numberColumn, int expected) {
  TTableSeen seen;
  seen.expected = expected;
  MainWindow()->findChild<QAction*>(item)->trigger();
  QApplication::processEvents();
  if (window.cbType->currentIndex() != view) {
    window.cbType->setCurrentIndex(view);
    window.cbTypeChange();
  }
  if (window.Table() == nullptr) return seen;
  seen.rows = window.Table()->Count();
  // The header's right click on the number column, then its descending item.
  const int position = [&] {
    for (int p = 0; p < static_cast<int>(window.Grid->Columns().Order.size()); ++p)
      if (window.Grid->ModelColumn(p) == static_cast<int32_t>(numberColumn)) return p;
    return -1;
  }();
  if (position < 0) return seen;
  QHeaderView* header = window.Grid->horizontalHeader();
  const QPoint at(header->sectionViewportPosition(position) + 4, header->height() / 2);
  Q_EMIT header->customContextMenuRequested(at);
  for (QAction* a : window.MSortOption->actions())
    if (a->data().toInt() == 0) a->trigger();
  window.MSortOption->hide();
  seen.sortedDescending = window.Table()->Count() > 1;
  double last = 1e300;
  for (int32_t r = 0; r < window.Table()->Count(); ++r) {
    const auto* cell = dynamic_cast<const TCellNumber*>(window.Table()->GetCell(numberColumn, r));
    if (cell == nullptr || cell->Value > last) seen.sortedDescending = false;
    if (cell != nullptr) last = cell->Value;
  }
  const std::vector<QString> texts = window.Grid->RowTexts(0);
  if (!texts.empty()) seen.firstRowText = texts.front().toStdString();
  window.bnExport->click();
  seen.exported = Lines(TestSupport::ReadFileBytes(window.ExportPath(view)));
  return seen;
}

// The sizes the player gives the planet table and the score window (the
// table's fits the test's screen of 800 x 600, as a saved place must to be
// taken).
const QSize kPlanetTableSize(680, 460);
const QSize kScoreSize(830, 520);
// The size the player gives the planet table while it stays open.
const QSize kOpenTableSize(600, 400);

// The window size kept in the game's interface settings file for a table.
QSize KeptSize(const char* section) {
  Platform::TIniFile file(std::string(GamePath.c_str()) + "/INTERF.INI", true);
  return QSize(file.ReadInteger(section, "Width", 0), file.ReadInteger(section, "Height", 0));
}

TEST_F(TableWindowsRun, TablesShowSortExportAndSteerTheMapScoreDrawsAndRelationsReachTheServer) {
  struct {
    int step = 0;
    TTableSeen planets, fleets, others;
    int othersViewsWithRows = 0;
    bool centred = false, focused = false;
    QPoint centreBefore, centreAfter;
    int chartColours = 0;
    std::vector<QString> legend;
    bool scoreShown = false;
    uint8_t player = 0;
    int8_t chosen = -1;
    bool sendEnabled = false, echoed = false, cellShowsEcho = false;
    std::vector<uint8_t> command;
    QSize planetTableKept, planetTableBack, scoreKept, keptWhileOpen;
    int relationsScroll = -1, relationRows = 0, relationColours = 0;
    std::string totalCaption;
    std::chrono::steady_clock::time_point sizedAt;
  } seen;
  TWatch run;
  run.plays = [](QWidget* modal) { return modal == ScoreWindow() || modal == RelationsWindow(); };
  run.closeWindows = [] {
    if (ScoreWindow()->isVisible()) ScoreWindow()->close();
    if (RelationsWindow()->isVisible()) RelationsWindow()->close();
  };
  run.program = "orvane_tables_e2e";
  run.step = [&](const std::function<void()>& finish) {
    switch (seen.step) {
      case 0: {  // logged in, the galaxy held, commands may go
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            Missing() != 0 || !ClientIsLive() || MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode)
          return;
        int own = 0;
        for (const auto& p : server->Galaxy().Planets()) own += p.state == DemoGalaxy::Own ? 1 : 0;
        seen.planets = PlayTable(*PlanetTable(), "MainViewPlanets", 0, 3, own);
        int ownFleets = 0;
        for (const auto& o : server->Galaxy().Objects())
          ownFleets += o.type == otFleet && o.owner == DemoGalaxy::SelfNumber ? 1 : 0;
        seen.fleets = PlayTable(*FleetTable(), "MainViewFleets", 0, 8, ownFleets);
        int wormholes = 0;
        for (const auto& o : server->Galaxy().Objects()) wormholes += o.type == otWormhole ? 1 : 0;
        seen.others = PlayTable(*OtherTable(), "MainViewOther", 0, 0, wormholes);
        for (int v = 0; v < static_cast<int>(TStatOther::ViewCount); ++v) {
          OtherTable()->cbType->setCurrentIndex(v);
          OtherTable()->cbTypeChange();
          if (OtherTable()->Table() != nullptr && OtherTable()->Table()->Count() > 0) ++seen.othersViewsWithRows;
        }
        // A double click on the last planet row centres the map on it.
        TTableGrid* grid = PlanetTable()->Grid;
        const int row = PlanetTable()->Table()->Count() - 1;
        const auto* cell = dynamic_cast<const TCellLObject*>(PlanetTable()->Table()->GetCell(0, row));
        if (cell == nullptr || cell->Object == nullptr) return finish();
        grid->scrollTo(grid->model()->index(row, 0));
        const QRect rect = grid->visualRect(grid->model()->index(row, 0));
        seen.centreBefore = MainWindow()->MapMouse().UniverseToScreen(cell->Object->Position);
        QMouseEvent press(QEvent::MouseButtonPress, rect.center(), grid->viewport()->mapToGlobal(rect.center()),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, rect.center(), grid->viewport()->mapToGlobal(rect.center()),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &release);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, rect.center(), grid->viewport()->mapToGlobal(rect.center()),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &dbl);
        seen.focused = Game::World().MapFocus == cell->Object || Game::World().SelectedObject == cell->Object;
        seen.step = 1;
        return;
      }
      case 1: {  // the map has moved: the planet stands in its middle
        const auto* cell =
            dynamic_cast<const TCellLObject*>(PlanetTable()->Table()->GetCell(0, PlanetTable()->Table()->Count() - 1));
        seen.centreAfter = MainWindow()->MapMouse().UniverseToScreen(cell->Object->Position);
        const QPoint middle(MapState().BackBuffer->Bitmap().width() / 2, MapState().BackBuffer->Bitmap().height() / 2);
        seen.centred = (seen.centreAfter - middle).manhattanLength() <= 4;
        if (!seen.centred) return;
        // The player sizes the planet table and leaves it open: the size is
        // written a moment later, though the window is never closed (a client
        // killed with it open keeps it).
        ASSERT_TRUE(PlanetTable()->isVisible());
        PlanetTable()->resize(kOpenTableSize);
        seen.sizedAt = std::chrono::steady_clock::now();
        seen.step = 10;
        return;
      }
      case 10: {
        seen.keptWhileOpen = KeptSize("TStatPlanet");
        if (seen.keptWhileOpen != kOpenTableSize &&
            std::chrono::steady_clock::now() - seen.sizedAt < std::chrono::seconds(5))
          return;
        // The player makes the planet table larger and closes it: the size is
        // in the interface settings at once (a client killed later keeps it),
        // and a load of the settings, as the next start runs it, brings it back.
        PlanetTable()->resize(kPlanetTableSize);
        PlanetTable()->hide();
        FleetTable()->hide();
        OtherTable()->hide();
        seen.planetTableKept = KeptSize("TStatPlanet");
        PlanetTable()->resize(700, 400);
        LoadInterfaceSettings(GamePath.c_str());
        seen.planetTableBack = PlanetTable()->size();
        seen.step = 2;
        QTimer::singleShot(0, qApp, [] { MainWindow()->findChild<QAction*>("MainViewScore")->trigger(); });
        return;
      }
      case 2: {  // the score window: the chart of the first score type
        if (!ScoreWindow()->isVisible()) return;
        seen.scoreShown = ScoreWindow()->Table() != nullptr && ScoreWindow()->Table()->Count() > 0;
        ScoreWindow()->cbType->setCurrentIndex(1);
        ScoreWindow()->cbTypeChange();
        std::set<QRgb> colours;
        const QImage& chart = ScoreWindow()->Chart();
        for (int y = 0; y < chart.height(); y += 2)
          for (int x = 0; x < chart.width(); x += 2) colours.insert(chart.pixel(x, y) & 0xFFFFFF);
        seen.chartColours = static_cast<int>(colours.size());
        seen.legend = ScoreWindow()->LegendLines();
        ScoreWindow()->resize(kScoreSize);
        ScoreWindow()->close();
        seen.scoreKept = KeptSize("TStatPlayer");
        seen.step = 3;
        QTimer::singleShot(0, qApp, [] { MainWindow()->findChild<QAction*>("MainCommandPlayerRelations")->trigger(); });
        return;
      }
      case 3: {  // the relations window: the first row's relation changed and sent
        if (!RelationsWindow()->isVisible() || RelationsWindow()->Table() == nullptr ||
            RelationsWindow()->Table()->Count() == 0)
          return;
        // Every column in sight, the total captioned, each race in a colour of its own.
        QApplication::processEvents();
        seen.relationsScroll = RelationsWindow()->grPlayers->horizontalScrollBar()->maximum();
        seen.totalCaption = RelationsWindow()->ssTotal->text().toStdString();
        seen.relationRows = RelationsWindow()->Table()->Count();
        std::set<double> colours;
        for (int32_t r = 0; r < RelationsWindow()->Table()->Count(); ++r)
          if (const auto* c = dynamic_cast<const TCellNumber*>(RelationsWindow()->Table()->GetCell(0, r)))
            colours.insert(c->Value);
        seen.relationColours = static_cast<int>(colours.size());
        RelationsWindow()->grPlayers->SelectRow(0);
        const auto* number = dynamic_cast<const TCellNumber*>(RelationsWindow()->Table()->GetCell(4, 0));
        if (number == nullptr) return finish();
        seen.player = static_cast<uint8_t>(number->Value);
        const int8_t now = PlayerState().Players->Player(seen.player)->Relation;
        seen.chosen = now == prHostile ? prCautious : prHostile;
        RelationsWindow()->rbRel[seen.chosen]->click();
        seen.sendEnabled = RelationsWindow()->bnSend->isEnabled();
        RelationsWindow()->bnSend->click();
        seen.step = 4;
        return;
      }
      case 4: {  // the server's answer: the player's relation and the table
        for (const auto& b : server->Received())
          if (b.size() == 4 && b[0] == 1 && b[1] == 7) seen.command = b;
        if (PlayerState().Players->Player(seen.player)->Relation != seen.chosen) return;
        seen.echoed = server->DiplomacyOf(seen.player).relation == seen.chosen;
        for (int32_t r = 0; r < RelationsWindow()->Table()->Count(); ++r) {
          const auto* n = dynamic_cast<const TCellNumber*>(RelationsWindow()->Table()->GetCell(4, r));
          const auto* rel = dynamic_cast<const TCellNumber*>(RelationsWindow()->Table()->GetCell(2, r));
          if (n != nullptr && rel != nullptr && n->Value == seen.player)
            seen.cellShowsEcho = rel->Value == seen.chosen && rel->Text == lblPlayerRelationF[seen.chosen];
        }
        return finish();
      }
    }
  };
  EXPECT_EQ(RunWatched(run), 0);

  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  for (const TTableSeen* t : {&seen.planets, &seen.fleets, &seen.others}) {
    EXPECT_GT(t->expected, 1);
    EXPECT_EQ(t->rows, t->expected);
    EXPECT_TRUE(t->sortedDescending);
    EXPECT_FALSE(t->firstRowText.empty());
    // The caption line, the titles line and one line per row.
    EXPECT_EQ(static_cast<int>(t->exported.size()), t->rows + 2);
  }
  ASSERT_GE(seen.planets.exported.size(), 2u);
  EXPECT_EQ(seen.planets.exported[0], "Own planets");
  EXPECT_EQ(seen.planets.exported[1].rfind("Planet\t", 0), 0u) << seen.planets.exported[1];
  EXPECT_NE(seen.planets.exported[1].find("\tx_coord\ty_coord"), std::string::npos);
  ASSERT_GE(seen.others.exported.size(), 1u);
  EXPECT_EQ(seen.others.exported[0], "Other objects: " + std::string(lblObjectTypeF[otWormhole].c_str()));
  EXPECT_GE(seen.othersViewsWithRows, 5);
  EXPECT_TRUE(seen.focused);
  EXPECT_TRUE(seen.centred) << seen.centreBefore.x() << "," << seen.centreBefore.y() << " -> " << seen.centreAfter.x()
                            << "," << seen.centreAfter.y();
  EXPECT_TRUE(seen.scoreShown);
  // Black ground, gray axes and grid, white labels. The demo game is younger
  // than a year: each player has one score record, which draws no curve yet.
  EXPECT_GE(seen.chartColours, 3);
  EXPECT_TRUE(seen.legend.empty());
  EXPECT_TRUE(seen.sendEnabled);
  EXPECT_EQ(seen.command, (std::vector<uint8_t>{1, 7, seen.player, static_cast<uint8_t>(seen.chosen)}));
  EXPECT_TRUE(seen.echoed);
  EXPECT_TRUE(seen.cellShowsEcho);
  EXPECT_EQ(seen.relationsScroll, 0);
  EXPECT_FALSE(seen.totalCaption.empty());
  EXPECT_GT(seen.relationRows, 1);
  EXPECT_EQ(seen.relationColours, seen.relationRows);
  EXPECT_EQ(seen.keptWhileOpen, kOpenTableSize);
  EXPECT_EQ(seen.planetTableKept, kPlanetTableSize);
  EXPECT_EQ(seen.planetTableBack, kPlanetTableSize);
  EXPECT_EQ(seen.scoreKept, kScoreSize);
}

// F7, F8 and F9 on a client that has no places saved for them: each opens
// whole on the screen, showing a good number of rows, and none on top of
// another (their titles cascade).
TEST_F(TableWindowsRun, TheTablesOpenCascadedOnTheScreenShowingRows) {
  struct TPlace {
    QRect bounds;
    int rows = 0;
    bool fits = false;
  };
  std::vector<TPlace> places;
  bool opened = false;
  TWatch run;
  run.program = "orvane_tables_e2e";
  run.step = [&](const std::function<void()>& finish) {
    if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
        Missing() != 0 || MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode)
      return;
    const std::pair<TObjectTableWindow*, const char*> tables[] = {
        {PlanetTable(), "MainViewPlanets"}, {FleetTable(), "MainViewFleets"}, {OtherTable(), "MainViewOther"}};
    if (!opened) {
      for (const auto& [window, item] : tables) MainWindow()->findChild<QAction*>(item)->trigger();
      opened = true;
      return;
    }
    for (const auto& [window, item] : tables) {
      if (!window->isVisible() || window->Table() == nullptr) return;
      TPlace place;
      place.bounds = window->geometry();
      place.fits = window->screen()->availableGeometry().contains(window->frameGeometry());
      place.rows =
          window->Grid->viewport()->height() / std::max(1, window->Grid->verticalHeader()->defaultSectionSize());
      places.push_back(place);
    }
    finish();
  };
  run.closeWindows = [] {
    for (QWidget* w : {static_cast<QWidget*>(PlanetTable()), static_cast<QWidget*>(FleetTable()),
                       static_cast<QWidget*>(OtherTable())})
      w->hide();
  };
  EXPECT_EQ(RunWatched(run), 0);
  ASSERT_EQ(places.size(), 3u);
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_TRUE(places[i].fits) << i;
    EXPECT_GE(places[i].rows, 12) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(places[i].bounds.topLeft(), places[j].bounds.topLeft()) << i << " " << j;
  }
}

}  // namespace
