// Where the table windows open: the bounds the settings file keeps for them.
#include <gtest/gtest.h>

#include <QRect>
#include <string>

#include "client/model/tablemodels/statplanet.h"
#include "client/ui/tables/plntbl.h"
#include "client/ui/tables/tablewindows.h"
#include "platform/ini/inifile.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using namespace Game;

class TablePlace : public TestSupport::QtAppTest {
 protected:
  void TearDown() override { TStatPlanet::ClassLayout().Reset(); }
};

// The file may be edited or damaged: bounds whose far edge lies past the
// largest coordinate are no place for a window, and the window stays where it
// is, as it does when the file names no bounds.
TEST_F(TablePlace, ThePlanetTableTakesItsBoundsFromTheFileOnlyWhenTheyFormARectangle) {
  const struct {
    const char* name;
    int32_t left, top, width, height;
    QPoint at;
  } cases[] = {
      {"kept bounds", 40, 50, 600, 500, QPoint(40, 50)},
      {"bounds of a larger screen than the test's 800 x 600", 40, 50, 1200, 900, QPoint(10, 20)},
      {"right edge past the coordinates", 2147483000, 50, 1000, 500, QPoint(10, 20)},
      {"bottom edge past the coordinates", 40, 2147483000, 600, 1000, QPoint(10, 20)},
      {"both past", 2147483647, 2147483647, 2147483647, 2147483647, QPoint(10, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::TempDir dir;
    Platform::TIniFile ini(dir.File("INTERF.INI"));
    ini.WriteInteger("TStatPlanet", "Left", c.left);
    ini.WriteInteger("TStatPlanet", "Top", c.top);
    ini.WriteInteger("TStatPlanet", "Width", c.width);
    ini.WriteInteger("TStatPlanet", "Height", c.height);
    TStatPlanet::ClassLayout().Reset();
    TFPlanetTable window(nullptr);
    window.setGeometry(10, 20, 300, 200);
    TTableWindows tables;
    tables.FPlanetTable = &window;
    tables.LoadTableSettingsAndPlaceWindows(ini);
    EXPECT_EQ(window.geometry().topLeft(), c.at);
  }
}

// The first place of each table on screens from small to large: whole on the
// screen with room for the three cascaded, tall enough for a good number of
// rows (the planet table's Russian titles, written upwards, take some 150
// pixels of it), and the three one step apart.
TEST(TableFirstPlace, EveryScreenHoldsTheThreeTablesCascadedAndTall) {
  for (const QRect screen : {QRect(0, 0, 800, 600), QRect(0, 0, 1280, 800), QRect(0, 30, 1280, 770),
                             QRect(1600, 0, 1600, 1000), QRect(0, 0, 3840, 2160)}) {
    SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
    QRect before;
    for (int cascade = 0; cascade < 3; ++cascade) {
      const QRect place = FirstTablePlace(screen, cascade);
      EXPECT_TRUE(screen.contains(place.adjusted(0, 0, 0, 30))) << cascade;  // and a title bar
      EXPECT_GE(place.height(), 450) << cascade;
      EXPECT_GE(place.width(), 680) << cascade;
      if (cascade > 0) {
        EXPECT_GT(place.left(), before.left());
        EXPECT_GE(place.top() - before.top(), 24);  // the title above shows
      }
      before = place;
    }
  }
}

}  // namespace
