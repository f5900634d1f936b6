// The star map for the view and drawing tests: a 10000-unit map (1000 light
// years of 10 units) in 10 x 10 sectors, the world classes installed, players
// 1 (self), 2 (allied), 3 (neutral) and 4 (hostile), the shipped pictures, a
// view of 400 x 300 pixels and a session that counts its view requests.
// ProbeObject stands in for planets and fleets: it paints a 3 x 3 square of its
// colour and answers the ranges and ship count it is given.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/startup/startup.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/model/world/worldclasses.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/maplinks.h"
#include "client/ui/main/map/mappaths.h"
#include "client/ui/main/map/markerdraw.h"
#include "client/ui/main/map/starmap.h"
#include "support/freshgame.h"
#include "support/qtapp.h"
#include "support/worldsetup.h"

namespace MapTest {

using namespace Game;

class ProbeObject : public TMovableObject {
 public:
  ProbeObject(uint8_t type, uint8_t owner, int32_t x, int32_t y, Platform::TColor colour) : Colour(colour) {
    Object.IdType = type;
    Object.IdOwner = owner;
    Position = {x, y};
  }
  TString GetName() const override { return Name; }
  void Draw(Platform::TMapCanvas& map) override {
    if (IsHidden()) return;
    const QPoint p = map.ToPixel(Position.x, Position.y);
    map.Canvas.Brush.Color = Colour;
    map.Canvas.Brush.Style = Platform::BrushStyle::Solid;
    map.Canvas.FillRect(QRect(p.x() - 1, p.y() - 1, 3, 3));
  }
  bool TM(TByteReader&, const TMessageContext&) override { return false; }
  int32_t GetRange(uint8_t kind) const override { return kind < 2 ? Range[kind] : 0; }
  int32_t VisibleShips() const override { return Ships; }

  Platform::TColor Colour;
  TString Name;
  int32_t Range[2] = {};
  int32_t Ships = 0;
};

// The star map's session without a game session behind it: it keeps the view
// rectangle and redraws as the game session does, counting the requests.
class CountingSession : public TMapSession {
 public:
  TRect ViewRect() const override { return view; }
  void SetViewRect(const TRect& rect) override {
    ++viewRequests;
    Keep(rect);
  }
  void RefreshScanner() override {
    ++refreshes;
    PaintStarMap();
  }
  // The rectangle taken without counting a request.
  void Keep(const TRect& rect) {
    view = rect;
    SetMapViewRect(rect);
  }
  TRect view = {0, 0, -1, -1};
  int viewRequests = 0;
  int refreshes = 0;
};

class Map : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestSupport::SetTestGalaxy(Game::Server(), 1000, 10, 100, 4900));
    InstallWorldClasses();
    DefaultWorldPlayers().Clear();
    DefaultWorldPlayers().Self = 1;
    DefaultWorldPlayers().Set(1, "Self", 4);
    DefaultWorldPlayers().Set(2, "Ally", 4);
    DefaultWorldPlayers().Set(3, "Neutral", 2);
    DefaultWorldPlayers().Set(4, "Enemy", 0);
    SetWorldPlayers(nullptr);
    ResetWorldView();
    SetDefaultInterfaceSettings();
    savedCommonSets = CommonSets;
    CommonSets = 0;
    SetProgramFolder(ORVANE_PROGRAM_DIR);
    deleted = std::make_unique<TDeletedObjects>();
    db = std::make_unique<TObjects>();
    view = std::make_unique<TBackBuffer>();
    SetDefaultInterfaceSettings();
    ASSERT_TRUE(view->LoadPictures());
    view->SetPaintBoxSize(400, 300);
    m_Game.World.MapSession = &session;
    m_Game.Map.MapRoutes = &WorldMapRoutes();
    m_Game.Map.PlayerColorHook = WorldPlayerColor;
    view->EndIntro();
  }
  void TearDown() override {
    ResetWorldView();
    view.reset();
    db.reset();
    deleted.reset();
    CommonSets = savedCommonSets;
    SetProgramFolder("");
  }

  // Puts an object into the world; the database owns it from then on.
  template <class T>
  T* Place(T* object) {
    TSector* sector = db->HoldingSector(object->Position.x, object->Position.y);
    EXPECT_NE(sector, nullptr);
    SectorInsertObject(sector, object);
    return object;
  }
  ProbeObject* Probe(uint8_t type, uint8_t owner, int32_t x, int32_t y, Platform::TColor colour) {
    return Place(new ProbeObject(type, owner, x, y, colour));
  }

  // Zooms and centres the view on a map point.
  void Show(int32_t zoom, int32_t x, int32_t y) {
    session.Keep({x, y, x, y});
    view->SetZoom(zoom);
  }
  // A full pass on a black background.
  QImage Render() {
    view->Bitmap().fill(Qt::black);
    DrawStarMap(*db);
    return view->Bitmap().copy();
  }
  static Platform::TColor At(const QImage& image, const QPoint& p) {
    return Platform::FromQRgb(image.pixel(p)) & 0xFFFFFF;
  }

  // First: the world, the back buffer and the session below live in it; a
  // test sets its game up here.
  TestSupport::TFreshGame m_Game;
  uint32_t savedCommonSets = 0;
  CountingSession session;
  std::unique_ptr<TDeletedObjects> deleted;
  std::unique_ptr<TObjects> db;
  std::unique_ptr<TBackBuffer> view;
};

}  // namespace MapTest
