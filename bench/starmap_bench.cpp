// A full redraw of the star map (background, every layer, the copy to the
// screen) of a 1000 x 700 view over a generated galaxy of 10,000 objects and
// over one of 50,000 (five times the map's area at the same density), at the
// widest and at a middle zoom, beside a plain fill of the same picture (the
// floor). A redraw should cost what is in view: the middle zoom shows about
// the same objects in both galaxies. With STARMAP_PNG set to a folder, the
// views of the small galaxy are also written there as "starmap-wide.png" and
// "starmap-middle.png" (and a close one, "starmap-close.png") before the
// measurements; STARMAP_FLAGS (a number) replaces the draw flags, to see what
// one layer costs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/startup/startup.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/planetnames.h"
#include "client/model/world/space/debris.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/minefield.h"
#include "client/model/world/space/mineralpacket.h"
#include "client/model/world/space/wormhole.h"
#include "client/model/world/worldclasses.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/starmap.h"

namespace {

using namespace Game;

// The star map's session without a game session behind it: it keeps the view
// rectangle and redraws as the game session does.
class TViewSession : public TMapSession {
 public:
  TRect ViewRect() const override { return m_View; }
  void SetViewRect(const TRect& rect) override {
    m_View = rect;
    SetMapViewRect(rect);
  }
  void RefreshScanner() override { PaintStarMap(); }

 private:
  TRect m_View = {0, 0, -1, -1};
};

struct TGalaxy {
  std::unique_ptr<TDeletedObjects> deleted;
  std::unique_ptr<TObjects> objects;
  std::unique_ptr<TBackBuffer> view;
  TViewSession session;
  TPoint home;  // the self player's home, in the middle of every view
};

template <class T>
T* Put(TObjects& db, T* o, uint8_t type, uint8_t owner, int32_t x, int32_t y) {
  o->Object.IdType = type;
  o->Object.IdOwner = owner;
  o->Position = {x, y};
  SectorInsertObject(db.HoldingSector(x, y), o);
  return o;
}

// At scale 1: 1000 light years of 100 units in 20 x 20 sectors; eight players
// around the self player (1); 2000 planets, those about a home owned by its
// player (the self player's with production routes and mass-driver targets),
// 5000 fleets in clusters about home points (some in orbit), 500 packets on
// their way, 1800 heaps of debris, 500 minefields about the homes, 200 linked
// wormholes and a few markers: 10,003 objects. A larger scale multiplies the
// map's area and every count (the players get as many more homes), so the
// density stays the same.
TGalaxy* BuildGalaxy(int scale) {
  auto* galaxy = new TGalaxy;
  const int row = static_cast<int>(std::lround(20 * std::sqrt(static_cast<double>(scale))));
  ServerParams.UniverseSize = static_cast<uint32_t>(row * 50);
  ServerParams.UnitsPerYear = 100;
  ServerParams.SectorCount = static_cast<uint32_t>(row * row);
  ServerParams.MapScale = 100;
  for (uint32_t& unit : ServerParams.TimeUnits) unit = 10;
  DeriveGameConstants();
  InstallWorldClasses();
  TWorldPlayerTable& players = DefaultWorldPlayers();
  players.Self = 1;
  const char* names[8] = {"Terrans", "Vel", "Korr", "Ishi", "Dravan", "Oruu", "Sesh", "Mott"};
  const int8_t relations[8] = {4, 4, 0, 2, 0, 3, 1, 2};
  for (uint8_t p = 1; p <= 8; ++p) players.Set(p, names[p - 1], relations[p - 1]);
  SetDefaultInterfaceSettings();

  galaxy->deleted = std::make_unique<TDeletedObjects>();
  galaxy->objects = std::make_unique<TObjects>();
  TObjects& db = *galaxy->objects;
  std::mt19937 random(2024);
  const int32_t size = MapSize();
  const auto coord = [&](int32_t centre, int32_t spread) {
    std::normal_distribution<double> d(centre, spread);
    return std::clamp(static_cast<int32_t>(d(random)), 0, size - 1);
  };
  // homes[p - 1 + 8 * k]: the homes of player p.
  std::vector<TPoint> homes(8 * static_cast<size_t>(scale));
  for (TPoint& home : homes)
    home = {static_cast<int32_t>(random() % (size - 20000)) + 10000,
            static_cast<int32_t>(random() % (size - 20000)) + 10000};
  // Planets: numbered from 1, named "Planet %d".
  PlanetNames.assign(1, TString());
  std::vector<TPlanet*> planets;
  std::vector<TPlanet*> own;
  for (uint32_t n = 1; n <= 2000u * scale; ++n) {
    int32_t x = static_cast<int32_t>(random() % size);
    int32_t y = static_cast<int32_t>(random() % size);
    // The first twelve lie about the self player's home, in view of the close picture.
    if (n <= 12) {
      x = homes[0].x - 4000 + static_cast<int32_t>(random() % 8000);
      y = homes[0].y - 3000 + static_cast<int32_t>(random() % 6000);
    }
    uint8_t owner = 0;
    for (size_t h = 0; h < homes.size(); ++h) {
      const double dx = x - homes[h].x, dy = y - homes[h].y;
      if (dx * dx + dy * dy < 16000.0 * 16000.0 && random() % 3 != 0) owner = static_cast<uint8_t>(1 + h % 8);
    }
    auto* planet = Put(db, new TPlanet, otPlanet, owner, x, y);
    planet->Object.IdName = n;
    char name[32];
    std::snprintf(name, sizeof name, "Planet %u", n);
    PlanetNames.emplace_back(name);
    planet->LastUpdate = owner != 0 || random() % 10 < 7 ? 500 : 0;
    planet->Planet.Habitability = static_cast<int8_t>(static_cast<int>(random() % 176) - 75);
    planet->Planet.TerraformedHabitability =
        static_cast<int8_t>(std::min(100, planet->Planet.Habitability + static_cast<int>(random() % 30)));
    for (int i = 0; i < 3; ++i) {
      planet->Planet.Concentration[i] = static_cast<uint8_t>(random() % 200);
      planet->Planet.Minerals[i] = static_cast<int32_t>(random() % 1500);
    }
    if (n <= 12) owner = n % 4 == 0 ? 4 : 1;
    planet->Object.IdOwner = owner;
    if (owner != 0) {
      planet->Planet.Flags =
          static_cast<uint8_t>(plDetails |
                               (random() % 4 == 0   ? plDock
                                : random() % 3 == 0 ? plNoDock
                                                    : 0) |
                               (random() % 5 == 0 ? plMassDriver : 0) | (random() % 7 == 0 ? plStargate : 0));
      planet->Planet.Population = static_cast<int32_t>(random() % 2000000);
    }
    if (owner == 1) {
      planet->m_pBuilding = std::make_unique<TPlanetBuilding>();
      own.push_back(planet);
    }
    planets.push_back(planet);
  }
  // The own planets send their production to a neighbour, every third also minerals.
  for (size_t i = 0; i + 1 < own.size(); ++i) {
    if (i % 2 == 0) own[i]->m_pBuilding->RouteTarget = own[i + 1];
    if (i % 3 == 0) {
      own[i]->Planet.Flags |= plMassDriver;
      own[i]->StarBase = std::make_unique<TStarBase>();
      own[i]->StarBase->MDTarget = own[(i + 2) % own.size()];
    }
  }
  uint32_t id = 1;
  const auto someHome = [&](uint8_t owner) -> const TPoint& {
    return scale == 1 ? homes[owner - 1] : homes[owner - 1 + 8 * (random() % static_cast<uint32_t>(scale))];
  };
  for (int i = 0; i < 5000 * scale; ++i) {
    const uint8_t owner = static_cast<uint8_t>(1 + random() % 8);
    const TPoint& home = someHome(owner);
    // One in ten waits in orbit of a planet.
    int32_t x = coord(home.x, 6000), y = coord(home.y, 6000);
    if (i % 10 == 0) {
      const TPlanet* at = planets[i < 40 ? i / 10 : random() % planets.size()];
      x = at->Position.x;
      y = at->Position.y;
    }
    auto* fleet = Put(db, new TFleet, otFleet, owner, x, y);
    fleet->Object.IdName = id++;
    fleet->Heading = static_cast<uint16_t>(random() % 36000);
    // Most fleets wait in orbit or at their posts; one in five is under way.
    fleet->Warp = random() % 5 != 0 ? 18 : static_cast<uint8_t>(random() % 6);
    fleet->VisibleShipCount = static_cast<uint16_t>(1 + random() % 40);
  }
  for (int i = 0; i < 500 * scale; ++i) {
    const uint8_t owner = static_cast<uint8_t>(1 + random() % 8);
    auto* packet = Put(db, new TMineralPacket, otMineralPacket, owner, static_cast<int32_t>(random() % size),
                       static_cast<int32_t>(random() % size));
    packet->Object.IdName = id++;
    packet->Heading = static_cast<uint16_t>(random() % 36000);
    packet->Warp = static_cast<uint8_t>(3 + random() % 3);
  }
  for (int i = 0; i < 1800 * scale; ++i) {
    const uint8_t owner = random() % 3 == 0 ? 0 : static_cast<uint8_t>(1 + random() % 8);
    Put(db, new TDebris, otDebris, owner, static_cast<int32_t>(random() % size), static_cast<int32_t>(random() % size))
        ->Object.IdName = id++;
  }
  for (int i = 0; i < 500 * scale; ++i) {
    const uint8_t owner = static_cast<uint8_t>(1 + random() % 8);
    const TPoint& home = someHome(owner);
    auto* field = Put(db, new TMineField, otMineField, owner, coord(home.x, 12000), coord(home.y, 12000));
    field->Object.IdName = id++;
    field->MineType = static_cast<uint8_t>(random() % 2);
    field->RadiusLY = static_cast<int32_t>(4 + random() % 12);
  }
  TWormhole* previous = nullptr;
  for (int i = 0; i < 200 * scale; ++i) {
    auto* wormhole = Put(db, new TWormhole, otWormhole, 0, static_cast<int32_t>(random() % size),
                         static_cast<int32_t>(random() % size));
    wormhole->Object.IdName = id++;
    wormhole->Warp = 0;
    wormhole->Heading = static_cast<uint16_t>(random() % 36000);
    if (previous != nullptr) {
      wormhole->SetLink(previous);
      previous->SetLink(wormhole);
      previous = nullptr;
    } else {
      previous = wormhole;
    }
  }
  // Markers near the self player's home: an area, a route with arrows, a note.
  const TPoint& home = homes[0];
  auto* area = Put(db, new TMarker(mtCircle), otMarker, 1, home.x, home.y);
  static_cast<TMarkerPairShape&>(*area->Shape).Pair = {2500, 1800};
  static_cast<TMarkerPairShape&>(*area->Shape).Style = 0x0121;  // solid pen, horizontal hatch
  area->Shape->Colors = 0x2B62;
  area->Shape->Text = "Home cluster";
  area->Shape->ImageStyle = 3;
  auto* line = Put(db, new TMarker(mtLine), otMarker, 1, home.x - 8000, home.y + 9000);
  static_cast<TMarkerPairShape&>(*line->Shape).Pair = {home.x + 12000, home.y + 11000};
  static_cast<TMarkerPairShape&>(*line->Shape).Style = 0x0A01;  // two pixels, arrows
  line->Shape->Colors = 0x3131;
  line->Shape->ImageStyle = 1;
  line->Shape->Text = "Front";
  auto* box = Put(db, new TMarker(mtRectangle), otMarker, 1, home.x + 15000, home.y - 9000);
  static_cast<TMarkerPairShape&>(*box->Shape).Pair = {3000, 2000};
  static_cast<TMarkerPairShape&>(*box->Shape).Style = 0x0102;
  box->Shape->Colors = 0x5050;
  box->Shape->ImageStyle = 32;
  // The home planet is selected: it shows the large icons.
  SelectedObject = planets[0];
  for (uint32_t s = 0; s < db.SectorTotal(); ++s) db.Sector(s).Rebuild();
  db.RefreshNeighbourFlags();
  for (uint32_t s = 0; s < db.SectorTotal(); ++s) {
    TSector& sector = db.Sector(s);
    for (TListObject* o = sector.Head(lsY); o != nullptr; o = o->NextY()) o->ApplyScannerFilter();
  }

  SetProgramFolder(ORVANE_PROGRAM_DIR);
  galaxy->view = std::make_unique<TBackBuffer>();
  SetDefaultInterfaceSettings();
  galaxy->view->LoadPictures();
  galaxy->view->SetPaintBoxSize(1000, 700);
  MapSession = &galaxy->session;
  galaxy->view->EndIntro();
  galaxy->home = home;
  return galaxy;
}

TGalaxy* galaxy = nullptr;

// The galaxy of about that many objects, made when first asked for; the one
// made before goes (the map's constants are process-wide).
TGalaxy& Galaxy(int64_t objects) {
  static int64_t made = 0;
  if (galaxy != nullptr && made == objects) return *galaxy;
  if (galaxy != nullptr) {
    SelectedObject = nullptr;
    MapSession = nullptr;
    delete galaxy;
  }
  made = objects;
  galaxy = BuildGalaxy(static_cast<int>(std::max<int64_t>(1, objects / 10000)));
  return *galaxy;
}

void ShowZoom(int32_t zoom, int64_t objects = 10000) {
  TGalaxy& shown = Galaxy(objects);
  shown.session.SetViewRect({shown.home.x, shown.home.y, shown.home.x, shown.home.y});
  // STARMAP_FLAGS replaces the draw flags (a layer's share of the time).
  if (const char* flags = std::getenv("STARMAP_FLAGS"))
    DrawFlags = static_cast<uint32_t>(std::strtoul(flags, nullptr, 0));
  shown.view->SetZoom(zoom);
}

void Redraw() {
  galaxy->view->DrawBackground();
  DrawStarMap(*galaxy->objects);
  galaxy->view->PaintScanner();
}

void BM_PlainFill(benchmark::State& state) {
  QImage picture(1000, 700, QImage::Format_RGB32);
  for (auto _ : state) {
    picture.fill(0x102030);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

// Arguments: the zoom, the galaxy's objects.
void BM_FullRedraw(benchmark::State& state) {
  ShowZoom(static_cast<int32_t>(state.range(0)), state.range(1));
  for (auto _ : state) Redraw();
  const TRect v = VisibleRect;
  state.counters["view_ly"] = static_cast<double>(v.right - v.left + 1) / UnitsPerLightYear();
}
BENCHMARK(BM_FullRedraw)
    ->Args({0, 10000})
    ->Args({6, 10000})
    ->Args({0, 50000})
    ->Args({6, 50000})
    ->Unit(benchmark::kMillisecond);

void WritePictures(const std::string& folder) {
  const std::pair<int32_t, const char*> shots[] = {{0, "wide"}, {6, "middle"}, {9, "close"}};
  for (const auto& [zoom, name] : shots) {
    ShowZoom(zoom);
    Redraw();
    galaxy->view->Screen().save(QString::fromStdString(folder + "/starmap-" + name + ".png"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Game::ConnectPlatformHooks();
  if (const char* folder = std::getenv("STARMAP_PNG")) WritePictures(folder);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
