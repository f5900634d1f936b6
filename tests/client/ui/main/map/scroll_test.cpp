// A scroll or a drag moves the picture and draws only what the move
// uncovered: the picture after each step is the very picture a whole redraw
// of the new view gives, pixel for pixel, over the demo galaxy as a login
// delivers it (every kind of object, markers of every shape, paths, courses,
// names, ship counts, the grid with its labels, scan ranges and patterned
// minefields) with a few long lines added that cross the whole map.
#include "support/capturedreports.h"
#include "support/demo/demomodel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/startup/startup.h"
#include "client/model/world/base/mapsession.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/planetnames.h"
#include "client/model/world/space/marker.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/maplinks.h"
#include "client/ui/main/map/markerdraw.h"
#include "client/ui/main/map/scannerview.h"
#include "client/ui/main/map/starmap.h"
#include "support/freshgame.h"
#include "support/paintedarea.h"
#include "support/qtapp.h"

namespace {

using namespace Game;
using TestSupport::DemoGalaxy;
using TestSupport::DemoModel;

class ViewSession : public TMapSession {
 public:
  explicit ViewSession(TServerState& server) : m_Server(server) {}
  TRect ViewRect() const override { return view; }
  void SetViewRect(const TRect& rect) override {
    view = rect;
    SetMapViewRect(rect);
    m_Server.UniverseState |= usRedrawMap;
  }
  void RefreshScanner() override { PaintStarMap(); }
  TRect view = {0, 0, -1, -1};

 private:
  TServerState& m_Server;
};

class MovedPicture : public TestSupport::QtAppTest {
 protected:
  MovedPicture() : MovedPicture(TestSupport::DemoOptions{5, 3000}) {}
  explicit MovedPicture(const TestSupport::DemoOptions& options) : galaxy(options) {}

  void SetUp() override {
    ASSERT_EQ("", model.LogIn(galaxy));
    AddLongLines();
    m_Game.Server.UniverseState = 0;
    savedCommonSets = CommonSets;
    CommonSets = 0;
    SetProgramFolder(ORVANE_PROGRAM_DIR);
    view = std::make_unique<TBackBuffer>();
    SetDefaultInterfaceSettings();
    ASSERT_TRUE(view->LoadPictures());
    view->SetPaintBoxSize(400, 300);
    m_Game.World.MapSession = &session;
    m_Game.Map.MapRoutes = &WorldMapRoutes();
    m_Game.Map.PlayerColorHook = WorldPlayerColor;
    view->EndIntro();
    // Every layer: the defaults with the grid's labels (every 500 light years).
    GreedStep = 100;
    // Names of every length up to far wider than a planet's mark: a name
    // whose planet lies just outside the view still reaches into it.
    uint32_t last = 0;
    for (const DemoGalaxy::Planet& p : galaxy.Planets()) last = std::max(last, p.id);
    m_Game.World.PlanetNames.clear();
    for (uint32_t n = 0; n <= last; ++n)
      m_Game.World.PlanetNames.emplace_back(
          (std::string(n % 7 == 0 ? "The far and wide Nebula of " : "P") + std::to_string(n)).c_str());
  }
  void TearDown() override {
    SetPassReadAhead(true);
    view.reset();
    CommonSets = savedCommonSets;
    SetProgramFolder("");
  }

  // Markers of the player that cross the galaxy: a dashed line with both
  // arrowheads, a polyline with arrowheads on its legs, a wide line and a
  // large hatched circle, so that every scroll meets lines the view cuts.
  void AddLongLines() {
    const int32_t size = galaxy.MapUnits();
    auto add = [&](uint8_t shape, int32_t x, int32_t y) {
      auto* marker = new TMarker(shape);
      marker->Object.IdType = otMarker;
      marker->Object.IdOwner = DemoGalaxy::SelfNumber;
      marker->Object.IdName = 90000 + static_cast<uint32_t>(extra++);
      marker->Position = {x, y};
      SectorInsertObject(model.objects->HoldingSector(x, y), marker);
      return marker;
    };
    auto* dashed = add(mtLine, size / 50, size / 3);
    static_cast<TMarkerPairShape&>(*dashed->Shape).Pair = {size - size / 40, size * 2 / 3 + 777};
    static_cast<TMarkerPairShape&>(*dashed->Shape).Style = 0x0802;  // dash, arrowheads
    dashed->Shape->Colors = 0x0051;
    auto* wide = add(mtLine, size / 7, size - size / 30);
    static_cast<TMarkerPairShape&>(*wide->Shape).Pair = {size - size / 9, size / 20};
    static_cast<TMarkerPairShape&>(*wide->Shape).Style = 0x0301;  // three pixels wide
    wide->Shape->Colors = 0x0021;
    auto* polyline = add(mtMultiLine, size / 9, size / 9);
    auto& legs = static_cast<TMarkerMultiLine&>(*polyline->Shape);
    legs.Points = {{size / 2, size / 5}, {size * 4 / 5, size * 3 / 5}, {size / 4, size * 9 / 10}};
    legs.Style = 0x0803;  // dots, arrowheads
    polyline->Shape->Colors = 0x0061;
    auto* circle = add(mtCircle, size / 2, size / 2);
    static_cast<TMarkerPairShape&>(*circle->Shape).Pair = {size / 3, size / 4};
    static_cast<TMarkerPairShape&>(*circle->Shape).Style = 0x0141;  // solid pen, cross hatch
    circle->Shape->Colors = 0x0371;
    for (uint32_t i = 0; i < model.objects->SectorTotal(); ++i) model.objects->Sector(i).Rebuild();
  }

  // Selects the player's first planet; false when the galaxy has none.
  bool SelectAnOwnPlanet() {
    for (const DemoGalaxy::Planet& p : galaxy.Planets())
      if (p.state == DemoGalaxy::Own) {
        m_Game.World.SelectedObject = model.Find(otPlanet, p.owner, p.id, p.x, p.y, galaxy);
        break;
      }
    return Game::World().SelectedObject != nullptr;
  }

  // Shows the zoom centred on a point with a whole redraw.
  void Show(int32_t zoom, int32_t x, int32_t y) {
    session.view = {x, y, x, y};
    view->SetZoom(zoom);
    PaintStarMap();
  }

  // The picture as it stands against a whole redraw of the same view: the
  // pixels that differ, and where the first one is.
  std::string Difference() {
    const QImage moved = view->Bitmap().copy();
    view->DrawBackground();
    DrawStarMap(*model.objects);
    return PixelsDiffer(moved, view->Bitmap());
  }

  // The pixels that differ between two pictures of one size, and where the
  // first one is; empty when none do.
  static std::string PixelsDiffer(const QImage& a, const QImage& b) {
    int n = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0) first = QPoint(x, y);
    if (n == 0) return "";
    return std::to_string(n) + " pixels differ, the first at " + std::to_string(first.x()) + "," +
           std::to_string(first.y());
  }

  // Draws the view afresh in tiles of the size, none of them on a whole
  // pass's own terms.
  void DrawInTiles(int tileWidth, int tileHeight) {
    const int w = view->Bitmap().width(), h = view->Bitmap().height();
    view->Bitmap().fill(0);
    for (int y = 0; y < h; y += tileHeight)
      for (int x = 0; x < w; x += tileWidth) {
        const QRect tile(x, y, std::min(tileWidth, w - x), std::min(tileHeight, h - y));
        view->DrawBackground(tile);
        DrawStarMapPart(*model.objects, tile);
      }
  }

  // The pixels that differ between the pictures a pass draws with its
  // sectors' objects read ahead and with every layer walking the sectors'
  // lists, at the zoom with the planets' view: a whole pass and passes over
  // tiles of odd sizes. Empty when none do.
  std::string ReadAheadDifference(int32_t zoom, uint32_t planets) {
    DrawFlags = (DrawFlags & ~dfViewFilter) | planets;
    const int32_t size = galaxy.MapUnits();
    const auto draw = [&](bool ahead, bool tiles) {
      SetPassReadAhead(ahead);
      Show(zoom, size / 2 - 777, size / 2 + 555);
      if (tiles) DrawInTiles(109, 83);
      SetPassReadAhead(true);
      return view->Bitmap().copy();
    };
    std::string differ;
    for (bool tiles : {false, true}) {
      const std::string n = PixelsDiffer(draw(true, tiles), draw(false, tiles));
      if (!n.empty()) differ += std::string(tiles ? "tiles: " : "whole: ") + n + "; ";
    }
    return differ;
  }

  // The pixels that differ between a whole redraw on its background by one
  // thread and by several side by side (each count in turn, every band
  // drawing its own background), at the zoom with the planets' view in a
  // paint box of the size; and the picture drawn something. Empty when none
  // differ.
  std::string ThreadsDifference(int32_t zoom, uint32_t planets, QSize box) {
    DrawFlags = (DrawFlags & ~dfViewFilter) | planets;
    view->SetPaintBoxSize(box.width(), box.height());
    const int32_t size = galaxy.MapUnits();
    const auto draw = [&](unsigned threads) {
      view->SetDrawThreads(threads);
      Show(zoom, size / 2 - 777, size / 2 + 555);
      // Another picture in the buffer first: every pixel is drawn anew.
      view->Bitmap().fill(0x123456);
      DrawStarMapOnBackground(*model.objects);
      return view->Bitmap().copy();
    };
    const QImage one = draw(1);
    std::string differ;
    for (unsigned threads : {2u, 3u, 8u}) {
      const std::string n = PixelsDiffer(one, draw(threads));
      if (!n.empty()) differ += std::to_string(threads) + " threads: " + n + "; ";
    }
    view->SetDrawThreads(0);
    view->DrawBackground();
    if (PixelsDiffer(one, view->Bitmap()).empty()) differ += "nothing drawn over the background";
    return differ;
  }

  // The scroll-bar position of the view's corner on one axis.
  int Position(bool horizontal) const {
    return static_cast<int>((horizontal ? view->Origin.x : view->Origin.y) / view->ScrollUnit);
  }

  // First: the model, the back buffer and the session below live in it.
  TestSupport::TFreshGame m_Game;
  const DemoGalaxy galaxy;
  TestSupport::CapturedReports reports{m_Game.Program};
  DemoModel model{m_Game};
  std::unique_ptr<TBackBuffer> view;
  ViewSession session{m_Game.Server};
  uint32_t savedCommonSets = 0;
  int extra = 0;
};

TEST_F(MovedPicture, EveryScrollAndDragStepGivesTheWholeRedrawsPicture) {
  const int32_t size = galaxy.MapUnits();
  // A focus and a selection: the large icons and the focus course.
  ASSERT_TRUE(SelectAnOwnPlanet());
  // The planets as icons, as mineral bars (reaching 32 pixels above the
  // planet) and as values with their flags (20 pixels above).
  const uint32_t views[3] = {dfNormal, dfMineral, dfValue};
  const uint32_t zooms[6] = {1, 3, 5, 7, 9, 11};
  for (int run = 0; run < 6; ++run) {
    const uint32_t zoom = zooms[run];
    DrawFlags = (DrawFlags & ~dfViewFilter) | views[run % 3];
    GreedStep = zoom < 5 ? 500 : 20;
    Show(static_cast<int32_t>(zoom), size / 2 + 1234, size / 2 - 987);
    // One pixel's map units: a step of a line scroll is ten of them.
    const int line = std::max(1, static_cast<int>(10 / view->Scale / view->ScrollUnit));
    struct Step {
      const char* name;
      bool horizontal;
      int code;
      int by;  // scroll-bar positions
    };
    const Step steps[] = {
        {"right", true, scLineDown, line},
        {"right again", true, scLineDown, line},
        {"down", false, scLineDown, line},
        {"left", true, scLineUp, -line},
        {"up", false, scLineUp, -line},
        {"page right", true, scPageDown, line * 15},
        {"page up", false, scPageUp, -line * 11},
        {"a third pixel", true, scThumbTrack, 3},
        {"thumb left", true, scThumbTrack, -line * 7 - 5},
    };
    for (const Step& s : steps) {
      const uint32_t moved = view->MovedPictures;
      view->ScrollView(s.horizontal, s.code, Position(s.horizontal) + s.by);
      view->ScrollView(s.horizontal, scEndScroll, 0);
      EXPECT_EQ(view->MovedPictures, moved + 1) << "zoom " << zoom << ", " << s.name << ": not moved";
      EXPECT_EQ(Difference(), "") << "zoom " << zoom << ", " << s.name;
    }
    // Dragged diagonally by odd amounts, both ways.
    for (const TPoint& by : {TPoint{37, 23}, TPoint{-51, 12}, TPoint{5, -44}}) {
      const uint32_t moved = view->MovedPictures;
      const int32_t units = static_cast<int32_t>(1 / view->Scale) + 1;
      view->DragView({0, 0}, {by.x * units, by.y * units});
      EXPECT_EQ(view->MovedPictures, moved + 1) << "zoom " << zoom << ", drag";
      EXPECT_EQ(Difference(), "") << "zoom " << zoom << ", drag " << by.x << "," << by.y;
    }
  }
}

// The paths layer is collected around the view, not over the whole galaxy:
// a view that moves farther from where the strokes were collected than that
// collection reached (page after page, a long drag) still draws every path
// that crosses it, and the arrowheads its edges move.
TEST_F(MovedPicture, AViewMovedPastThePathsCollectedForItDrawsEveryPath) {
  const int32_t size = galaxy.MapUnits();
  ASSERT_TRUE(SelectAnOwnPlanet());
  // Whether the picture of the view shows paths: a whole redraw without
  // them differs.
  const auto pathsShown = [&] {
    const QImage with = view->Bitmap().copy();
    DrawFlags &= ~dfPaths;
    view->DrawBackground();
    DrawStarMap(*model.objects);
    DrawFlags |= dfPaths;
    const bool shown = !PixelsDiffer(with, view->Bitmap()).empty();
    view->DrawBackground();
    DrawStarMap(*model.objects);
    return shown;
  };
  DrawFlags |= dfPaths;
  for (const int32_t zoom : {3, 7, 10}) {
    Show(zoom, size / 4, size / 4);
    int shown = 0;
    // Seven tenths of the view at a time, farther than the strokes at hand
    // reach past it.
    const int across =
        static_cast<int>((Game::World().VisibleRect.right - Game::World().VisibleRect.left) * 0.7 / view->ScrollUnit);
    const int down =
        static_cast<int>((Game::World().VisibleRect.bottom - Game::World().VisibleRect.top) * 0.7 / view->ScrollUnit);
    for (int step = 0; step < 8; ++step) {
      const bool horizontal = step % 2 == 0;
      const uint32_t moved = view->MovedPictures;
      view->ScrollView(horizontal, scPageDown, Position(horizontal) + (horizontal ? across : down));
      view->ScrollView(horizontal, scEndScroll, 0);
      EXPECT_EQ(view->MovedPictures, moved + 1) << "zoom " << zoom << ", step " << step << ": not moved";
      EXPECT_EQ(Difference(), "") << "zoom " << zoom << ", step " << step;
      shown += pathsShown() ? 1 : 0;
    }
    const int32_t units =
        static_cast<int32_t>((Game::World().VisibleRect.right - Game::World().VisibleRect.left) * 0.8);
    view->DragView({units, units}, {0, 0});
    EXPECT_EQ(Difference(), "") << "zoom " << zoom << ", dragged";
    EXPECT_GT(shown, 0) << "zoom " << zoom << ": no paths in any view";
  }
}

// The command area shown or hidden, a scroll bar come or gone: the paint
// box changes size about the same centre, and the picture moves into the
// new size with only what it did not hold drawn.
TEST_F(MovedPicture, ANewSizeOfThePaintBoxMovesThePictureIntoIt) {
  const int32_t size = galaxy.MapUnits();
  ASSERT_TRUE(SelectAnOwnPlanet());
  const QSize sizes[] = {{640, 300}, {400, 300}, {400, 283}, {517, 331}, {251, 190}, {400, 300}};
  for (const uint32_t zoom : {1u, 4u, 7u, 10u, 11u}) {
    DrawFlags = (DrawFlags & ~dfViewFilter) | (zoom % 2 == 0 ? dfMineral : dfNormal);
    view->SetPaintBoxSize(400, 300);
    // A new size keeps the focus in the middle: the view moves onto it first
    // (the focus is part of what the picture shows, so it is set before the
    // picture is drawn).
    m_Game.World.MapFocus = m_Game.World.SelectedObject;
    Show(static_cast<int32_t>(zoom), size / 2 + 1234, size / 2 - 987);
    view->Recenter();
    PaintStarMap();
    for (const QSize& box : sizes) {
      const uint32_t moved = view->MovedPictures;
      view->SetPaintBoxSize(box.width(), box.height());
      view->Recenter();
      EXPECT_EQ(view->Bitmap().size(), box);
      EXPECT_EQ(view->MovedPictures, moved + 1) << "zoom " << zoom << ", " << box.width() << "x" << box.height();
      EXPECT_EQ(Server().UniverseState & usRedrawMap, 0) << "zoom " << zoom << ": drawn at once";
      EXPECT_EQ(Difference(), "") << "zoom " << zoom << ", " << box.width() << "x" << box.height();
    }
  }
  // The long names whose planets one edge leaves out or takes in are drawn
  // again in boxes of their own: narrowed at zoom 4, the box redraws two
  // strips as wide as a mark reaches along its new edges, not as wide as
  // half the longest name there.
  DrawFlags = (DrawFlags & ~dfViewFilter) | dfNormal;
  view->SetPaintBoxSize(640, 300);
  Show(4, size / 2 + 1234, size / 2 - 987);
  view->Recenter();
  PaintStarMap();
  view->SetPaintBoxSize(400, 300);
  view->Recenter();
  int columns = 0;
  for (const QRect& part : view->MovedParts) columns += part.height() == 300 ? part.width() : 0;
  EXPECT_EQ(columns, 2 * (kMarkOverhang + 1));
  EXPECT_EQ(Difference(), "");
  // With another redraw waiting the new size waits for it, drawn whole.
  m_Game.Server.UniverseState |= usRedrawMap;
  const uint32_t moved = view->MovedPictures;
  view->SetPaintBoxSize(640, 300);
  view->Recenter();
  EXPECT_NE(Server().UniverseState & usRedrawMap, 0);
  PaintStarMap();
  EXPECT_EQ(view->MovedPictures, moved);
  EXPECT_EQ(Difference(), "");
}

// The paint box follows a moved picture: it moves what it shows by as much
// and repaints only the rest, so that what the window shows after each new
// size, scroll step and drag is the screen's picture, pixel for pixel, with
// less of the box painted than all of it. A line drawn over the screen's
// picture between two moves is not moved along: the box is painted whole.
TEST_F(MovedPicture, ThePaintBoxMovesWhatItShowsWithThePicture) {
  const int32_t size = galaxy.MapUnits();
  ASSERT_TRUE(SelectAnOwnPlanet());
  TestSupport::TPaintedArea painted;
  QWidget window;
  window.resize(700, 360);
  auto* box = new TScannerView(&window);
  box->setGeometry(0, 0, 640, 300);
  box->installEventFilter(&painted);
  view->SetControls(box, nullptr, nullptr, nullptr);
  window.show();
  QApplication::processEvents();
  // What the window shows of the box against the screen's picture.
  const auto shown = [&] {
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage grab = QGuiApplication::primaryScreen()
                            ->grabWindow(window.winId(), 0, 0, box->width(), box->height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    return PixelsDiffer(grab, view->Screen().copy(box->rect()));
  };
  for (const uint32_t zoom : {4u, 7u, 11u}) {
    m_Game.World.MapFocus = m_Game.World.SelectedObject;
    box->setGeometry(0, 0, 640, 300);
    Show(static_cast<int32_t>(zoom), size / 2 + 1234, size / 2 - 987);
    view->Recenter();
    PaintStarMap();
    ASSERT_EQ(shown(), "") << "zoom " << zoom << ", drawn whole";
    const auto step = [&](const std::string& name, const std::function<void()>& move, bool drawnOver) {
      const uint32_t moved = view->MovedPictures;
      if (drawnOver) {
        QPainter over(&view->ScreenPicture());
        over.fillRect(QRect(0, 0, 60, 50), Qt::red);
        over.end();
        box->update(QRect(0, 0, 60, 50));
        QApplication::processEvents();
      }
      painted.area = 0;
      move();
      ASSERT_EQ(view->MovedPictures, moved + 1) << "zoom " << zoom << ", " << name << ": not moved";
      EXPECT_EQ(shown(), "") << "zoom " << zoom << ", " << name;
      const int64_t all = int64_t{box->width()} * box->height();
      if (drawnOver) EXPECT_GE(painted.area, all) << "zoom " << zoom << ", " << name;
      else EXPECT_LT(painted.area, all * 3 / 4) << "zoom " << zoom << ", " << name;
    };
    for (const QSize& to : {QSize(400, 300), QSize(640, 300), QSize(517, 331), QSize(400, 300)})
      step(
          std::to_string(to.width()) + "x" + std::to_string(to.height()),
          [&] {
            box->setGeometry(0, 0, to.width(), to.height());
            view->Recenter();
          },
          false);
    const int line = std::max(1, static_cast<int>(10 / view->Scale / view->ScrollUnit));
    step(
        "scrolled right",
        [&] {
          view->ScrollView(true, scLineDown, Position(true) + line);
          view->ScrollView(true, scEndScroll, 0);
        },
        false);
    step(
        "scrolled up",
        [&] {
          view->ScrollView(false, scLineUp, Position(false) - line);
          view->ScrollView(false, scEndScroll, 0);
        },
        false);
    const int32_t units = static_cast<int32_t>(1 / view->Scale) + 1;
    step(
        "dragged",
        [&] {
          view->DragView({0, 0}, {37 * units, -23 * units});
        },
        false);
    step(
        "drawn over, then dragged",
        [&] {
          view->DragView({0, 0}, {-29 * units, 17 * units});
        },
        true);
    step(
        "drawn over, then a new size",
        [&] {
          box->setGeometry(0, 0, 640, 300);
          view->Recenter();
        },
        true);
  }
  view->SetControls(nullptr, nullptr, nullptr, nullptr);
}

// A galaxy as large as those the bench draws: at the home planet the
// view's edges cut routes and marker lines by the dozen, whose arrowheads
// (in the middle of each line's part inside the view) move when the paint
// box changes width.
class LargeGalaxyPicture : public MovedPicture {
 protected:
  LargeGalaxyPicture() : MovedPicture(TestSupport::DemoOptions{1, 50000}) {}
};

// The command area shown and hidden over the home planet, at the main
// window's sizes, on one drawing thread and on several: each new width is
// the whole redraw's picture, and what was drawn anew is only what the move
// uncovered, the strips along the edges and the arrowheads' boxes, each
// arrowhead on its own where it stands apart (several of them beside or
// across a strip's edge), in parts that do not overlap.
TEST_F(LargeGalaxyPicture, TheCommandAreaShownOrHiddenDrawsOnlyWhatChanged) {
  ASSERT_TRUE(SelectAnOwnPlanet());
  constexpr int kWide = 1000, kNarrow = 1000 - 366, kHigh = 706;
  const TPoint home = Game::World().SelectedObject->Position;
  int arrowParts = 0, besideStrips = 0;
  for (const unsigned threads : {1u, 8u}) {
    view->SetDrawThreads(threads);
    for (const int32_t zoom : {3, 6, 9}) {
      view->SetPaintBoxSize(kWide, kHigh);
      m_Game.World.MapFocus = m_Game.World.SelectedObject;
      Show(zoom, home.x, home.y);
      view->Recenter();
      PaintStarMap();
      for (const int width : {kNarrow, kWide, kNarrow}) {
        const std::string step =
            std::to_string(threads) + " threads, zoom " + std::to_string(zoom) + ", width " + std::to_string(width);
        const uint32_t moved = view->MovedPictures;
        view->SetPaintBoxSize(width, kHigh);
        view->Recenter();
        ASSERT_EQ(view->MovedPictures, moved + 1) << step;
        const std::vector<QRect> parts = view->MovedParts;
        const QRect all(0, 0, width, kHigh);
        std::vector<QRect> columns;
        for (size_t i = 0; i < parts.size(); ++i) {
          EXPECT_TRUE(all.contains(parts[i])) << step;
          for (size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(parts[i].intersects(parts[j])) << step;
          if (parts[i].height() == kHigh) columns.push_back(parts[i]);
        }
        // The arrowheads' parts (all but the full-height columns: what
        // was uncovered and the strips along the edges) take in little of
        // the picture between them.
        int64_t arrowsDrawn = 0;
        for (const QRect& p : parts) {
          if (p.height() == kHigh) continue;
          ++arrowParts;
          arrowsDrawn += static_cast<int64_t>(p.width()) * p.height();
          for (const QRect& c : columns)
            if (p.left() == c.right() + 1 || p.right() + 1 == c.left()) ++besideStrips;
        }
        EXPECT_LT(arrowsDrawn, int64_t{width} * kHigh / 20) << step;
        EXPECT_EQ(Difference(), "") << step;
      }
    }
  }
  EXPECT_GT(arrowParts, 0);
  EXPECT_GT(besideStrips, 0);
  view->SetDrawThreads(0);
}

TEST_F(MovedPicture, AnythingElseThatChangedGetsAWholeRedraw) {
  const int32_t size = galaxy.MapUnits();
  Show(7, size / 2, size / 2);
  const int line = std::max(1, static_cast<int>(10 / view->Scale / view->ScrollUnit));
  const auto scroll = [&] {
    const uint32_t moved = view->MovedPictures;
    view->ScrollView(true, scLineDown, static_cast<int>(view->Origin.x / view->ScrollUnit) + line);
    return view->MovedPictures != moved;
  };
  EXPECT_TRUE(scroll());
  // A redraw asked for before the scroll (a message, a window): the whole view.
  m_Game.Server.UniverseState |= usRedrawMap;
  EXPECT_FALSE(scroll());
  // An object changed without asking (outside the view): the whole view.
  ++model.objects->Changes;
  EXPECT_FALSE(scroll());
  // A setting the picture shows.
  DrawFlags ^= dfShipCounts;
  EXPECT_FALSE(scroll());
  // The focus highlight's diagonals run to the view's corners.
  m_Game.Map.FocusHighlight = 1;
  EXPECT_FALSE(scroll());
  // Let go, the diagonals leave the picture with one whole redraw.
  m_Game.Map.FocusHighlight = 0;
  EXPECT_FALSE(scroll());
  EXPECT_TRUE(scroll());
  EXPECT_EQ(Difference(), "");
}

// A whole pass walks the galaxy once where a pass over part of the view
// walks it layer by layer (both kinds of scan range in one walk, the ship
// counts taken with the objects): the whole galaxy at the widest zooms is
// the very picture the same view gets drawn in tiles, a pass for each.
TEST_F(MovedPicture, AWholePassDrawsWhatPassesOverItsPartsDraw) {
  const int32_t size = galaxy.MapUnits();
  ASSERT_TRUE(SelectAnOwnPlanet());
  struct Run {
    int32_t zoom;
    uint32_t planets;
    uint32_t on, off;
  };
  const Run runs[] = {
      {0, dfNormal, 0, 0},
      {0, dfMineral, dfPlayerColours | dfFilledRanges, 0},
      {1, dfValue, 0, 0},
      {2, dfNormal, dfPlayerColours, dfPaths},
      {3, dfPopulation, dfFilledRanges, 0},
  };
  const uint32_t saved = DrawFlags;
  for (const Run& run : runs) {
    DrawFlags = ((saved & ~dfViewFilter) | run.planets | run.on) & ~run.off;
    Show(run.zoom, size / 2 + 321, size / 2 - 123);
    const QImage whole = view->Bitmap().copy();
    // Tiles of odd sizes, none of them on the whole pass's own terms.
    DrawInTiles(97, 71);
    EXPECT_EQ(PixelsDiffer(whole, view->Bitmap()), "") << "zoom " << run.zoom << ", flags " << DrawFlags;
  }
  DrawFlags = saved;
}

// A pass over a part of the view draws every symbol that reaches into the
// part from below, however far up it reaches in the view the flags choose:
// the selection's planet with its starbase signs, with its large and small
// mineral bars, its value flag and its largest population disc, in parts
// one row high at each row around it.
TEST_F(MovedPicture, APartDrawsTheSymbolsReachingItFromBelow) {
  ASSERT_TRUE(SelectAnOwnPlanet());
  auto* planet = static_cast<TPlanet*>(Game::World().SelectedObject);
  planet->Planet.Flags |= plDock | plMassDriver | plStargate | plDetails;
  planet->Planet.Minerals[0] = planet->Planet.Minerals[1] = planet->Planet.Minerals[2] = 5000;
  planet->Planet.Habitability = 95;
  planet->Planet.Population = 10000000;
  if (planet->LastUpdate == 0) planet->LastUpdate = 1;
  const int32_t savedScale = MnrScale;
  MnrScale = 1000;
  const uint32_t saved = DrawFlags;
  struct Run {
    int32_t zoom;
    uint32_t planets;
  };
  for (const Run& run :
       {Run{5, dfNormal}, Run{5, dfMineral}, Run{2, dfConcentration}, Run{5, dfValue}, Run{5, dfPopulation}}) {
    DrawFlags = (saved & ~dfViewFilter) | run.planets;
    Show(run.zoom, planet->Position.x, planet->Position.y);
    const QImage whole = view->Bitmap().copy();
    const int y = MapToPixel(planet->Position).y();
    const QRect around(0, y - 45, whole.width(), 60);
    ASSERT_TRUE(whole.rect().contains(around));
    view->Bitmap().fill(0x123456);
    for (int row = around.top(); row <= around.bottom(); ++row) {
      const QRect part(0, row, whole.width(), 1);
      view->DrawBackground(part);
      DrawStarMapPart(*model.objects, part);
    }
    EXPECT_EQ(PixelsDiffer(whole.copy(around), view->Bitmap().copy(around)), "")
        << "zoom " << run.zoom << ", flags " << DrawFlags;
  }
  DrawFlags = saved;
  MnrScale = savedScale;
}

// A galaxy of ten thousand objects of another seed, crowded at the widest
// zooms: a whole pass reads each sector's objects once and walks the layers
// from what it read; every layer still draws what the passes over the
// tiles, which follow the sectors' lists, draw.
class CrowdedPicture : public MovedPicture {
 protected:
  CrowdedPicture() : MovedPicture(TestSupport::DemoOptions{1, 10000}) {}
};

TEST_F(CrowdedPicture, AWholePassDrawsWhatPassesOverItsTilesDraw) {
  const int32_t size = galaxy.MapUnits();
  ASSERT_TRUE(SelectAnOwnPlanet());
  const uint32_t saved = DrawFlags;
  struct Run {
    int32_t zoom;
    uint32_t planets;
  };
  for (const Run& run : {Run{0, dfNormal}, Run{1, dfMineral}, Run{2, dfPopulation}, Run{4, dfValue}}) {
    DrawFlags = (saved & ~dfViewFilter) | run.planets;
    Show(run.zoom, size / 2 - 777, size / 2 + 555);
    const QImage whole = view->Bitmap().copy();
    const int w = whole.width(), h = whole.height();
    DrawInTiles(109, 83);
    EXPECT_EQ(PixelsDiffer(whole, view->Bitmap()), "") << "zoom " << run.zoom << ", flags " << DrawFlags;
    // The whole pass drew something of the crowd: not an empty picture
    // matched by empty tiles.
    view->DrawBackground();
    const QImage background = view->Bitmap().copy();
    int drawn = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) drawn += whole.pixel(x, y) != background.pixel(x, y) ? 1 : 0;
    EXPECT_GT(drawn, w * h / 100) << "zoom " << run.zoom;
  }
  DrawFlags = saved;
}

// Reading the sectors' objects ahead changes no pixel, in the demo galaxy
// and in a crowded one, at the widest zooms and at those with names.
TEST_F(MovedPicture, ReadingObjectsAheadDrawsWhatTheListsDraw) {
  ASSERT_TRUE(SelectAnOwnPlanet());
  const uint32_t saved = DrawFlags;
  for (int32_t zoom : {0, 2, 5, 9}) EXPECT_EQ(ReadAheadDifference(zoom, dfNormal), "") << "zoom " << zoom;
  EXPECT_EQ(ReadAheadDifference(1, dfMineral), "");
  DrawFlags = saved;
}

TEST_F(CrowdedPicture, ReadingObjectsAheadDrawsWhatTheListsDraw) {
  ASSERT_TRUE(SelectAnOwnPlanet());
  const uint32_t saved = DrawFlags;
  for (int32_t zoom : {0, 1, 3, 6}) EXPECT_EQ(ReadAheadDifference(zoom, dfNormal), "") << "zoom " << zoom;
  EXPECT_EQ(ReadAheadDifference(2, dfValue), "");
  DrawFlags = saved;
}

// A whole redraw drawn side by side by several threads, each its own part
// of the picture on a canvas of its own, is the very picture one thread
// draws: at the widest zooms, where a part holds thousands of objects and
// every part meets paths, markers and scan ranges that cross the others,
// and at zooms with names, in paint boxes of odd sizes.
TEST_F(MovedPicture, SeveralDrawingThreadsDrawWhatOneDraws) {
  ASSERT_TRUE(SelectAnOwnPlanet());
  const uint32_t saved = DrawFlags;
  struct Run {
    int32_t zoom;
    uint32_t planets;
    QSize box;
  };
  for (const Run& run : {Run{0, dfNormal, {400, 300}}, Run{1, dfMineral, {333, 517}}, Run{3, dfValue, {611, 97}},
                         Run{6, dfNormal, {257, 389}}})
    EXPECT_EQ(ThreadsDifference(run.zoom, run.planets, run.box), "") << "zoom " << run.zoom;
  DrawFlags = saved;
}

TEST_F(CrowdedPicture, SeveralDrawingThreadsDrawWhatOneDraws) {
  ASSERT_TRUE(SelectAnOwnPlanet());
  const uint32_t saved = DrawFlags;
  DrawFlags |= dfPlayerColours;
  EXPECT_EQ(ThreadsDifference(0, dfNormal, {523, 419}), "");
  EXPECT_EQ(ThreadsDifference(1, dfPopulation, {400, 300}), "");
  DrawFlags = (saved | dfFilledRanges) & ~dfPaths;
  EXPECT_EQ(ThreadsDifference(2, dfMineral, {701, 203}), "");
  DrawFlags = saved;
}

}  // namespace
