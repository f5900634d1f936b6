// The summary panels as a player reaches them in the running client, logged in
// at the demo server: a click on each kind of object of the demo galaxy on the
// star map (an own, a foreign and an unowned planet, the home planet's
// starbase through the planet panel's button, an own and a foreign fleet, a
// wormhole, a minefield, debris, a mineral packet and the battle) shows the
// panel of its kind filled from the object. The gauges are probed as drawn:
// the own fleet's fuel and cargo bars, the own starbase's mass-driver warp.
//
// With ORVANE_PANEL_SHOTS set to a folder the run also saves a picture of the
// command area for each kind there, in the language ORVANE_PANEL_LANG names
// (ENG, or RUS from the built program folder).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/session/gserver.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/gauges/cargogauge.h"
#include "client/ui/main/gauges/cc_speed.h"
#include "client/ui/main/map/backbuffer.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"

namespace {

using namespace Game;
using TestSupport::ClickOnMap;
using TestSupport::DemoGalaxy;
using TestSupport::MainWindow;

// One kind of object to click, and the value label its panel must fill.
struct TKind {
  const char* what;
  uint8_t panelType;
  const char* value;
  std::function<bool(const TListObject&)> matches;
  // What the value must hold besides being filled.
  const char* holds = "";
  // A control the panel shows for this kind only (null: none).
  const char* alsoShown = nullptr;
  // Checks the shown panel further; answers what is wrong, empty when nothing.
  std::function<std::string(const TListObject&)> probe = nullptr;
  std::string probeFault = {};
  TListObject* object = nullptr;
  bool alsoShownSeen = false;
  QString shown = {};
  bool panelShown = false;
};

class SummaryPanelsRun : public TestSupport::DemoProgramTest {
 protected:
  void SetUp() override {
    TestSupport::DemoProgramTest::SetUp();
    const char* lang = std::getenv("ORVANE_PANEL_LANG");
    if (lang != nullptr && std::string(lang) == "RUS") UseRussian();
  }
  size_t Missing() const { return TestSupport::MissingGalaxyObjects(server->Galaxy()); }
};

// Every list object the world holds.
std::vector<TListObject*> WorldObjects() {
  std::vector<TListObject*> out;
  for (uint32_t s = 0; s < Game::World().ObjectDatabase->SectorTotal(); ++s)
    for (TListObject* o = Game::World().ObjectDatabase->Sector(s).Head(0); o != nullptr; o = o->NextY())
      out.push_back(o);
  return out;
}

// The text a label or edit of the main window shows; empty when hidden.
QString ShownText(const char* name) {
  auto* control = MainWindow()->findChild<QWidget*>(name);
  if (control == nullptr || !control->isVisible()) return QString();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  return QString();
}

template <typename T>
T* Control(const char* name) {
  auto* control = MainWindow()->findChild<T*>(name);
  return control != nullptr && control->isVisible() ? control : nullptr;
}

// A pixel of the gauge as drawn, one row above its bottom edge (under the caption).
QRgb GaugePixel(QWidget* gauge, int x) { return gauge->grab().toImage().pixel(x, gauge->height() - 2); }

std::string Hex(QRgb c) { return QString::number(c & 0xFFFFFF, 16).toStdString(); }

// The own fleet's fuel gauge (fuchsia, read-only) and cargo hold gauge, each
// holding the fleet's figures and drawing its first amount from the left.
std::string ProbeFleetGauges(const TListObject& object) {
  const auto& fleet = static_cast<const TFleet&>(object);
  auto* fuel = Control<TCargoGauge>("pnSumFT_gFuel");
  auto* cargo = Control<TCargoHoldGauge>("pnSumFT_gCargo");
  if (fuel == nullptr || cargo == nullptr) return "a gauge is not shown";
  if (!fuel->ReadOnly()) return "the fuel gauge takes drags";
  if (fuel->CargoCapacity() != fleet.GetFuelCapacity() || fuel->CargoAmount() != fleet.Fuel)
    return "fuel " + GaugeCaption("%d / %d", fuel->CargoAmount(), fuel->CargoCapacity());
  if (cargo->CargoCapacity() != fleet.GetCargoCapacity() || cargo->Amount(0) != fleet.CargoAmounts[0] ||
      cargo->TotalCargo() == 0)
    return "cargo " + GaugeCaption("%d / %d", cargo->TotalCargo(), cargo->CargoCapacity());
  if (GaugePixel(fuel, 1) != Platform::ToQRgb(Platform::clFuchsia)) return "fuel bar " + Hex(GaugePixel(fuel, 1));
  int first = 0;
  while (cargo->Amount(first) == 0) ++first;
  if (GaugePixel(cargo, 1) != Platform::ToQRgb(CargoColours[first])) return "cargo bar " + Hex(GaugePixel(cargo, 1));
  // Neither is full: the right end shows the face.
  if (GaugePixel(fuel, fuel->width() - 2) != Platform::ToQRgb(Platform::clBtnFace)) return "fuel bar too long";
  if (GaugePixel(cargo, cargo->width() - 2) != Platform::ToQRgb(Platform::clBtnFace)) return "cargo bar too long";
  return "";
}

// The own starbase's mass driver: the warp gauge names the driver's warp and
// draws its bar in a safety colour; the sweep caption is there.
std::string ProbeMassDriver(const TListObject& object) {
  const auto& planet = static_cast<const TPlanet&>(object);
  auto* warp = Control<TSpeedGauge>("pnSumSB_sgWarp");
  if (warp == nullptr) return "the warp gauge is not shown";
  if (ShownText("pnSumSB_sSweepMine").isEmpty()) return "no sweep caption";
  if (warp->Speed() != planet.StarBase->MDWarp + 1) return "warp position " + std::to_string(warp->Speed());
  const uint8_t index = planet.StarBase->MDWarp;
  if (index >= lblWayPointWarpCount || warp->Caption() != lblWayPointWarpF[index].c_str())
    return "warp caption " + warp->Caption();
  const QRgb bar = GaugePixel(warp, 1);
  if (bar != Platform::ToQRgb(Platform::clLime) && bar != Platform::ToQRgb(Platform::clYellow) &&
      bar != Platform::ToQRgb(Platform::clRed))
    return "warp bar " + Hex(bar);
  return "";
}

// An own packet's decay: a rate followed by its unit.
std::string ProbeDecay(const TListObject&) {
  if (ShownText("pnSumMP_sDecay").isEmpty()) return "no decay caption";
  const QString decay = ShownText("pnSumMP_vDecay");
  if (!QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]\\D+")).match(decay).hasMatch())
    return "decay " + decay.toStdString();
  return "";
}

TEST_F(SummaryPanelsRun, ClickingEachKindOfObjectFillsItsPanel) {
  const uint8_t self = DemoGalaxy::SelfNumber;
  auto owned = [](uint8_t type, bool own) {
    return [=](const TListObject& o) { return o.Type() == type && (o.Object.IdOwner == self) == own; };
  };
  std::vector<TKind> kinds = {
      {"own planet", otPlanet, "pnSumPT_vPopul",
       [](const TListObject& o) {
         return o.Type() == otPlanet && o.Object.IdOwner == self && static_cast<const TPlanet&>(o).StarBase == nullptr;
       }},
      {"foreign planet", otPlanet, "pnSumPT_vRace",
       [](const TListObject& o) {
         return o.Type() == otPlanet && o.Object.IdOwner != self && o.Object.IdOwner != 0 && o.LastUpdate != 0;
       }},
      {"unowned planet", otPlanet, "pnSumPT_vCPValue",
       [](const TListObject& o) { return o.Type() == otPlanet && o.Object.IdOwner == 0 && o.LastUpdate != 0; }},
      {"own starbase", 0, "pnSumSB_vArmor",
       [](const TListObject& o) {
         return o.Type() == otPlanet && o.Object.IdOwner == self &&
                static_cast<const TPlanet&>(o).StarBase != nullptr &&
                (static_cast<const TPlanet&>(o).Planet.Flags & plMassDriver);
       },
       "dp", "pnSumSB_gbMassDrv", ProbeMassDriver},
      // The header names the starbase's design before the planet.
      {"foreign starbase", 0, "eCmdObjName",
       [](const TListObject& o) {
         return o.Type() == otPlanet && o.Object.IdOwner != self && static_cast<const TPlanet&>(o).StarBase != nullptr;
       },
       ", "},
      {"own fleet", otFleet, "pnSumFT_vFleetMass",
       [](const TListObject& o) {
         if (o.Type() != otFleet || o.Object.IdOwner != self) return false;
         const auto& fleet = static_cast<const TFleet&>(o);
         return fleet.CargoAmounts[0] > 0 && fleet.Fuel > 0 && fleet.Fuel < fleet.GetFuelCapacity();
       },
       "kT", "pnSumFT_gFuel", ProbeFleetGauges},
      {"foreign fleet", otFleet, "pnSumFT_vShipCount", owned(otFleet, false)},
      {"wormhole", otWormhole, "pnSumGT_vTransition", [](const TListObject& o) { return o.Type() == otWormhole; }},
      {"minefield", otMineField, "pnSumMF_vMCount", [](const TListObject& o) { return o.Type() == otMineField; }},
      {"debris", otDebris, "pnSumDR_vMass", [](const TListObject& o) { return o.Type() == otDebris; }, "kT"},
      {"mineral packet", otMineralPacket, "pnSumMP_vMass", owned(otMineralPacket, true), "kT", "pnSumMP_vDecay",
       ProbeDecay},
      {"battle", otBattle, "pnSumBT_vShips", [](const TListObject& o) { return o.Type() == otBattle; }},
  };
  const char* shots = std::getenv("ORVANE_PANEL_SHOTS");
  bool ready = false;
  TWatch run;
  run.step = [&](const std::function<void()>& finish) {
    if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
        Missing() != 0 || !ClientIsLive() || MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode)
      return;
    ready = true;
    if (MainWindow()->pnCommand->isHidden()) {
      MainWindow()->bnScannerCmd->setChecked(true);
      MainWindow()->bnScannerCmdClick();
    }
    const std::vector<TListObject*> objects = WorldObjects();
    for (TKind& kind : kinds) {
      for (TListObject* o : objects)
        if (kind.matches(*o)) {
          kind.object = o;
          break;
        }
      if (kind.object == nullptr) continue;
      // The planet panel shows a planet; its button switches to the starbase.
      InterfaceFlags &= ~static_cast<uint32_t>(vfStarbaseSummary);
      if (!ClickOnMap(kind.object)) continue;
      if (kind.panelType == 0) {
        MainWindow()->pnSumPTShowSB->click();
        QApplication::processEvents();
      }
      kind.panelShown = MainWindow()->CurrentSummaryPanel == MainWindow()->SummaryPanelByType[kind.panelType] &&
                        MainWindow()->CurrentSummaryPanel->isVisible();
      kind.shown = ShownText(kind.value);
      if (kind.alsoShown != nullptr) {
        auto* also = MainWindow()->findChild<QWidget*>(kind.alsoShown);
        kind.alsoShownSeen = also != nullptr && also->isVisible();
      }
      if (kind.probe) kind.probeFault = kind.probe(*kind.object);
      if (shots != nullptr) {
        QApplication::processEvents();
        const std::string name = std::string(kind.what);
        MainWindow()->grab().save(QString::fromStdString(std::string(shots) + "/" + name + ".png"));
      }
    }
    InterfaceFlags &= ~static_cast<uint32_t>(vfStarbaseSummary);
    finish();
  };
  EXPECT_EQ(RunWatched(run), 0);
  ASSERT_TRUE(ready);
  for (const TKind& kind : kinds) {
    ASSERT_NE(kind.object, nullptr) << kind.what;
    EXPECT_TRUE(kind.panelShown) << kind.what;
    EXPECT_FALSE(kind.shown.isEmpty()) << kind.what << ": " << kind.value;
    if (kind.alsoShown != nullptr) {
      EXPECT_TRUE(kind.alsoShownSeen) << kind.what << ": " << kind.alsoShown;
    }
    EXPECT_EQ(kind.probeFault, "") << kind.what;
    EXPECT_TRUE(kind.shown.contains(QString::fromLatin1(kind.holds))) << kind.what << ": " << kind.shown.toStdString();
  }
}

}  // namespace
