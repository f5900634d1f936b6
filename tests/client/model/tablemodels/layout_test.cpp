/*
 * Checks how table layouts travel to an ini file and back, and which stored values a load refuses.
 * Each table class has a layout, reached through ClassLayout(), that the tests change in place;
 * saving writes it to a section named after the class, and loading reads it from there. Keys carry
 * the view number first: T00HF03Width is the width of column 3 in view 0, T01SF00 the first sort
 * key of view 1, and TVO01 the visible-only flag of view 1. Every test uses an ini file in a
 * temporary directory of its own.
 */
#include <algorithm>
#include <functional>

#include "client/model/tablemodels/tablesettings.h"
#include "platform/ini/inifile.h"
#include "support/tempdir.h"
#include "tablefixture.h"

namespace TableTest {
namespace {

using Platform::TIniFile;

size_t CountPrefix(const std::vector<std::string>& keys, const std::string& prefix) {
  return std::count_if(keys.begin(), keys.end(), [&](const std::string& k) { return k.rfind(prefix, 0) == 0; });
}

// A key that is not in the list gives keys.size(), which is greater than any real index.
size_t IndexOf(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) - keys.begin();
}

TEST_F(Tables, SavingWritesTheKeysOfEachViewsColumnsViewByView) {
  TestSupport::TempDir dir;
  TIniFile ini(dir.File("INTERF.INI"));
  TTableLayout& planets = TStatPlanet::ClassLayout();
  planets.Window = {10, 20, 300, 400, false};
  planets.SetVisibleOnly(1, true);
  planets.Header(0, 3)->Width = 77;
  TPlayerRel::ClassLayout().Window = {5, 6, 700, 800, false};
  TStatFleet::ClassLayout().Window = {1, 2, 3, 4, true};  // maximized
  SaveTableSettings(ini);

  const std::vector<std::string> keys = ini.ReadSection("TStatPlanet");
  EXPECT_EQ(keys.front(), "Left");
  EXPECT_EQ(ini.ReadInteger("TStatPlanet", "Height", 0), 400);
  // Each column of a view writes five keys: Position, Width, IsShow, SortAsc and SortnValue. The
  // 18 columns of view 0 therefore make 90.
  EXPECT_EQ(CountPrefix(keys, "T00HF"), 18u * 5);
  EXPECT_EQ(CountPrefix(keys, "T01HF"), 9u * 5);
  EXPECT_EQ(CountPrefix(keys, "T02HF"), 6u * 5);  // view 2 has six columns
  EXPECT_FALSE(ini.ValueExists("TStatPlanet", "T02HF01Position"));
  // A position counts places within the view, not column numbers: column 2 stands by default at
  // place 7 of view 1.
  EXPECT_EQ(ini.ReadInteger("TStatPlanet", "T01HF02Position", 0), 7);
  EXPECT_EQ(ini.ReadInteger("TStatPlanet", "T00HF03Width", 0), 77);
  EXPECT_EQ(ini.ReadInteger("TStatPlanet", "T00HF12SortnValue", 0), 3);
  EXPECT_EQ(ini.ReadInteger("TStatPlanet", "T01SF00", 0), 19);
  EXPECT_EQ(ini.ReadInteger("TStatPlanet", "TVO01", 0), 1);
  // The fallback of 1 differs from the expected 0, so a key that was never written fails here.
  EXPECT_EQ(ini.ReadInteger("TStatPlanet", "TVO02", 1), 0);
  // View by view: columns, then sort keys, then the visible-only flag.
  EXPECT_LT(IndexOf(keys, "T00HF20SortnValue"), IndexOf(keys, "T00SF00"));
  EXPECT_LT(IndexOf(keys, "T00SF02"), IndexOf(keys, "TVO00"));
  EXPECT_LT(IndexOf(keys, "TVO00"), IndexOf(keys, "T01HF00Position"));
  EXPECT_EQ(keys.back(), "TVO02");

  const std::vector<std::string> fleet = ini.ReadSection("TStatFleet");
  EXPECT_EQ(CountPrefix(fleet, "Left") + CountPrefix(fleet, "Width"), 0u);  // a maximized window
  EXPECT_EQ(CountPrefix(fleet, "T01HF"), 18u * 5);
  const std::vector<std::string> rel = ini.ReadSection("TPlayerRel");
  // This window stores only its corner: the width of 700 and height of 800 set above leave no
  // keys, and the columns follow at once.
  EXPECT_EQ(std::vector<std::string>(rel.begin(), rel.begin() + 3),
            (std::vector<std::string>{"Left", "Top", "T00HF00Position"}));
  EXPECT_EQ(CountPrefix(rel, "Width"), 0u);
  EXPECT_EQ(CountPrefix(rel, "TVO"), 0u);
  EXPECT_EQ(CountPrefix(ini.ReadSection("TStatPlayer"), "TVO"), 0u);
  EXPECT_EQ(CountPrefix(ini.ReadSection("TStatOther"), "TVO"), 6u);
  EXPECT_EQ(ini.ReadInteger("TStatOther", "T05SF00", -1), 0);
}

TEST_F(Tables, SettingsReadBackAsTheyWereSaved) {
  TestSupport::TempDir dir;
  TIniFile ini(dir.File("INTERF.INI"));
  TTableLayout& fleets = TStatFleet::ClassLayout();
  // Swapping two positions keeps every place taken exactly once; a load turns down positions that
  // are not such a permutation.
  std::swap(fleets.Header(1, 0)->Position, fleets.Header(1, 25)->Position);
  fleets.Header(1, 8)->IsShow = 0;
  fleets.Header(0, 7)->SortAsc = 1;
  fleets.Header(0, 7)->SortnValue = 2;
  fleets.Header(0, 9)->Width = 33;
  fleets.SortFields(1) = {8, 25, 0};
  fleets.SetVisibleOnly(0, true);
  fleets.Window = {40, 50, 600, 500, false};
  SaveTableSettings(ini);
  // A copy is needed because Reset overwrites the layout. The headers lie view after view in one
  // block of 2 * 26 = 52, so column 8 of view 1 is found at 1 * 26 + 8 = 34.
  const std::vector<THeaderField> saved(&*fleets.Header(0, 0), &*fleets.Header(1, 25) + 1);
  // Back to the defaults first, so that the values compared below can have come only from the
  // file.
  fleets.Reset();
  LoadTableSettings(ini);
  for (uint32_t v = 0; v < 2; ++v)
    for (uint32_t c = 0; c < TStatFleet::ColumnCount; ++c) {
      const THeaderField& a = saved[v * TStatFleet::ColumnCount + c];
      const THeaderField& b = *fleets.Header(v, c);
      EXPECT_EQ(std::tie(a.Position, a.Width, a.IsShow, a.SortAsc, a.SortnValue),
                std::tie(b.Position, b.Width, b.IsShow, b.SortAsc, b.SortnValue))
          << v << " " << c;
    }
  EXPECT_EQ(fleets.SortFields(1), (TSortFields{8, 25, 0}));
  EXPECT_TRUE(fleets.VisibleOnly(0));
  EXPECT_FALSE(fleets.VisibleOnly(1));
  EXPECT_EQ(fleets.Placing, TWindowPlacing::SetBounds);
  EXPECT_EQ(fleets.Window.Width, 600);
}

TEST_F(Tables, LoadingIgnoresValuesOutsideTheRules) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int32_t>> keys;  // of section TStatPlanet
    std::function<bool()> holds;
  };
  TTableLayout& p = TStatPlanet::ClassLayout();
  // Reads the layout when called, not when the table of cases is built, so each case's check sees
  // the result of its own load.
  const auto position = [&p](uint32_t v, uint32_t c) { return p.Header(v, c)->Position; };
  // In the case of a place taken twice, columns 3 and 7 would both stand at place 7. The load then
  // drops all stored positions of the view, even the exchange of columns 1 and 5, which would be
  // valid alone. A bad sort key, by contrast, is ignored by itself and its default stays.
  const Case cases[] = {
      {"absent position", {{"T00HF03Position", -666}}, [&] { return position(0, 3) == 3; }},
      {"position past the columns", {{"T00HF03Position", 21}}, [&] { return position(0, 3) == 3; }},
      {"negative position", {{"T00HF03Position", -1}}, [&] { return position(0, 3) == 3; }},
      {"two columns swapped",
       {{"T00HF03Position", 7}, {"T00HF07Position", 3}},
       [&] { return position(0, 3) == 7 && position(0, 7) == 3; }},
      // One column moved onto another's place: not a permutation, the defaults.
      {"a place taken twice",
       {{"T00HF03Position", 7}, {"T00HF05Position", 1}, {"T00HF01Position", 5}},
       [&] { return position(0, 3) == 3 && position(0, 5) == 5 && position(0, 1) == 1; }},
      // A place beyond the view's grid (view 2 has six).
      {"place beyond the grid",
       {{"T02HF00Position", 9}, {"T02HF20Position", 0}},
       [&] { return position(2, 0) == 0 && position(2, 20) == 5; }},
      {"column the view lacks", {{"T02HF01Position", 0}}, [&] { return position(2, 1) == -1 && position(2, 0) == 0; }},
      {"planet element 4", {{"T00HF12SortnValue", 4}}, [&] { return p.Header(0, 12)->SortnValue == 3; }},
      {"planet element 1", {{"T00HF12SortnValue", 1}}, [&] { return p.Header(0, 12)->SortnValue == 1; }},
      {"key of a column the view lacks", {{"T01SF00", 1}}, [&] { return p.SortFields(1)[0] == 19; }},
      {"key of a column the view has", {{"T01SF00", 17}}, [&] { return p.SortFields(1)[0] == 17; }},
      {"key past the columns", {{"T01SF01", 21}}, [&] { return p.SortFields(1)[1] == 17; }},
      {"show and direction as flags",
       {{"T00HF04IsShow", 5}, {"T00HF04SortAsc", -2}, {"T00HF04Width", -40}},
       [&] { return p.Header(0, 4)->IsShow == 1 && p.Header(0, 4)->SortAsc == 1 && p.Header(0, 4)->Width == -40; }},
      {"hidden column", {{"T00HF04IsShow", 0}}, [&] { return p.Header(0, 4)->IsShow == 0; }},
  };
  for (const Case& c : cases) {
    TestSupport::TempDir dir;
    TIniFile ini(dir.File("INTERF.INI"));
    for (const auto& [key, value] : c.keys) ini.WriteInteger("TStatPlanet", key, value);
    // The layout outlives each case, so without the reset the values accepted in one case would
    // pass into the next.
    p.Reset();
    p.LoadSettings(ini);
    EXPECT_TRUE(c.holds()) << c.name;
  }

  // The fleet cargo column takes element 4.
  TestSupport::TempDir dir;
  TIniFile ini(dir.File("INTERF.INI"));
  ini.WriteInteger("TStatFleet", "T00HF07SortnValue", 4);
  ini.WriteInteger("TStatFleet", "T00HF07SortnValue", 4);
  // Set to something other than 4, so that the value must come from the file. A planet's mineral
  // column refuses element 4, as its elements end at 3.
  TStatFleet::ClassLayout().Header(0, 7)->SortnValue = 0;
  TStatFleet::ClassLayout().LoadSettings(ini);
  EXPECT_EQ(TStatFleet::ClassLayout().Header(0, 7)->SortnValue, 4);
}

TEST_F(Tables, LoadingTurnsVisibleOnlyOffAndPlacesTheWindows) {
  TestSupport::TempDir dir;
  TIniFile ini(dir.File("INTERF.INI"));
  ini.WriteInteger("TStatPlanet", "TVO01", 1);
  ini.WriteInteger("TStatPlanet", "Width", 500);
  ini.WriteInteger("TStatPlanet", "Height", 300);
  ini.WriteInteger("TStatPlanet", "Left", -20);
  ini.WriteInteger("TStatOther", "Width", 500);  // no height: the window keeps its bounds
  ini.WriteInteger("TPlayerRel", "Left", 0);     // a left edge of 0: centred
  ini.WriteInteger("TPlayerRel", "Top", 90);
  TTableLayout& planets = TStatPlanet::ClassLayout();
  planets.SetVisibleOnly(0, true);
  LoadTableSettings(ini);
  // View 0 was switched on before the load and has no key in the file: a missing flag means off,
  // not unchanged.
  EXPECT_FALSE(planets.VisibleOnly(0));
  EXPECT_TRUE(planets.VisibleOnly(1));
  // Width and height are both present, so the stored bounds are used, and a negative left edge is
  // kept as it is.
  EXPECT_EQ(planets.Placing, TWindowPlacing::SetBounds);
  EXPECT_EQ(planets.Window.Left, -20);
  EXPECT_EQ(planets.Window.Width, 500);
  EXPECT_EQ(TStatOther::ClassLayout().Placing, TWindowPlacing::Keep);
  EXPECT_EQ(TStatFleet::ClassLayout().Placing, TWindowPlacing::Keep);
  // Neither this table nor the fleet table has any keys here, yet one is centred and the other
  // keeps its bounds: the fallback depends on the table class.
  EXPECT_EQ(TStatPlayer::ClassLayout().Placing, TWindowPlacing::Centre);
  EXPECT_EQ(TPlayerRel::ClassLayout().Placing, TWindowPlacing::Centre);
  // With a left edge other than 0 the window is moved, and the Top of 90 written earlier counts.
  ini.WriteInteger("TPlayerRel", "Left", 30);
  TPlayerRel::ClassLayout().LoadSettings(ini);
  EXPECT_EQ(TPlayerRel::ClassLayout().Placing, TWindowPlacing::MoveTo);
  EXPECT_EQ(TPlayerRel::ClassLayout().Window.Top, 90);
}

}  // namespace
}  // namespace TableTest
