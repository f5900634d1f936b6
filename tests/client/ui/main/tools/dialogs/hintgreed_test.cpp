// The hint pop-up's texts by kind and its placement, and the grid dialog's
// step text and its answer to OK and Esc.
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/worldplayers.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/tools/dialogs/greed.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

// Hint texts are composed from plain data: the fixture enters an own player 1 and a foreign player
// 4 in the shared player table, and each Hint test alters the facts f and the templates t before
// ComposeHint turns them into text. A further test holds the shipped template files against the
// argument kinds they are given. The Greed tests work the grid dialog directly, or through
// RunGreedDialog with a callback in place of the user, and then read GreedStep, DrawFlags and the
// tool button.
class Hint : public ::testing::Test {
 protected:
  void SetUp() override {
    DefaultWorldPlayers().Clear();
    DefaultWorldPlayers().Self = 1;
    DefaultWorldPlayers().Set(1, "Self", 4);
    DefaultWorldPlayers().Set(4, "Enemy", 0);
    SetWorldPlayers(nullptr);
    t.SOPopul = "%s: %d people.";
    t.AOPopul = "%s: %d aliens.";
    t.NOPopul = "%s: empty.";
    t.OSupport = "room %2$d";           // unfit: positional arguments fall back to the built-in text
    t.CSupport = "could hold %d (%s)";  // unfit: wrong kinds
    t.ASupport = "holds %d";            // unfit: the name comes first
    t.Grow = "grows %s %d %d";
    t.SKill = "kills %s %d";
    t.SDied = "dies %s %d";
    t.OKill = "poison %s %.1f";
    t.Design = "Designs";
    f.Planet.Name = "Vega";
  }
  // Passes no measuring callback and drops the size, so tests that go through here compare words
  // only.
  std::string Text(int32_t kind, int32_t index = 0) { return ComposeHint(kind, index, f, t).Text; }
  THintFacts f;
  THintTexts t;
};

TEST_F(Hint, PopulationOfAnOwnPlanetGrowsOrDiesByItsCapacity) {
  f.Planet.Owner = 1;
  f.Planet.Habitability = 3;  // counts as 5: room for 50000
  f.Race.MaxGrowthYRate = 20;
  f.Planet.Population = 10000;  // below a quarter: growth = pop x 5 x 40 x 0.0001 = 200
  f.Race.MaxGrowthYRate = 40;
  // Three parts joined by spaces: SOPopul, the built-in support sentence because OSupport does not
  // fit, and Grow with the present and the next population, 10000 + 200.
  EXPECT_EQ(Text(hkPopulation), "Vega: 10000 people. Vega can support 50000 colonists. grows Vega 10000 10200");
  f.Race.MaxGrowthYRate = 20;
  f.Planet.Population = 40000;  // (50000 - 40000) / 3 x 0.01 = 33: at least 100
  EXPECT_EQ(Text(hkPopulation), "Vega: 40000 people. Vega can support 50000 colonists. grows Vega 40000 40100");
  f.Planet.Population = 60000;
  // The loss comes from a callback that is given the capacity: 60000 - 50000 = 10000. Above
  // capacity the support sentence is left out as well.
  f.Planet.PopulationLoss = [](uint32_t pop, int32_t capacity) { return static_cast<int32_t>(pop) - capacity; };
  EXPECT_EQ(Text(hkPopulation), "Vega: 60000 people. dies Vega 10000");
  // With a building and a percent item at the head of the queue, the reported loss falls to a
  // tenth, from 10000 to 1000.
  f.Planet.HasBuilding = true;
  f.Planet.QueueStartsWithPercentItem = true;
  EXPECT_EQ(Text(hkPopulation), "Vega: 60000 people. dies Vega 1000");
  // Below zero the kill template replaces the dying one, although the building and queue facts are
  // still set from the step before.
  f.Planet.Habitability = -10;
  EXPECT_EQ(Text(hkPopulation), "Vega: 60000 people. kills Vega 5000");
}

TEST_F(Hint, ForeignAndFreePlanetsShowTheirSupportByServerVersion) {
  f.Planet.Owner = 4;
  f.Planet.Population = 700;
  f.Planet.Habitability = -20;
  // GameDataVersion still has its default here, so a hostile planet reads as a capacity of 0. From
  // the version set next, the same -20 is shown as a poison rate of 20.0, without its sign.
  EXPECT_EQ(Text(hkPopulation), "Vega: 700 aliens. Vega could support 0 colonists.");
  f.GameDataVersion = 14;
  EXPECT_EQ(Text(hkPopulation), "Vega: 700 aliens. poison Vega 20.0");
  f.Planet.Owner = 0;
  f.Planet.Habitability = 40;
  // The capacity is 10000 for each point of habitability: 40 gives 400000, just as 5 gave 50000 in
  // the test above.
  EXPECT_EQ(Text(hkPopulation), "Vega: empty. Vega could support 400000 colonists.");
  t.NOPopul = "";  // a missing template adds nothing but its separator
  EXPECT_EQ(Text(hkPopulation), " Vega could support 400000 colonists.");
}

TEST_F(Hint, MineralsPlayersAndDesignsAreListedLineByLine) {
  lblMineralF[0] = "Ironium";
  lblMineralF[1] = "Uranium";
  lblMineralF[2] = "Liberium";
  t.OnSurface = "Surface";
  t.Concentration = "Conc";
  t.Unknown = "?";
  // Only the first concentration is known. The other two and all three surface amounts keep their
  // defaults and must come out as the Unknown text, not as a number.
  f.Planet.Concentration[0] = 1;
  int lines = 0;
  // Index 3 lists all three minerals. The callback measures one line at a time; the heights add
  // up, the greatest width counts, and the line break at the end adds no tenth line.
  const THintText all = ComposeHint(hkMinerals, 3, f, t, [&](const std::string& line) {
    ++lines;
    return QSize(static_cast<int>(line.size()) * 5, 13);
  });
  EXPECT_EQ(all.Text, "Ironium\nSurface: ?\nConc: 1%\nUranium\nSurface: ?\nConc: ?\nLiberium\nSurface: ?\nConc: ?\n");
  EXPECT_EQ(lines, 9);
  EXPECT_EQ(all.Height, 9 * 13);
  EXPECT_EQ(all.Width, 10 * 5);  // "Surface: ?" is the widest

  f.Player = {true, 4, false, 0, 0, 0, 0};
  lblPlayerRelationF[0] = "Hostile";
  // The name is looked up in the player table by number 4, and the relation word comes from the
  // global label at index 0.
  EXPECT_EQ(Text(hkPlayer), "# 4\nEnemy #4 ()\nHostile\n");

  // The second group has its first field false and is left out of both lists. The damage list also
  // drops Scout, whose third field is 0, and keeps Hauler with its 50.0%.
  f.Groups = {{true, "Scout", 0, 3, {}}, {false, "", 0, 2, {}}, {true, "Hauler", 100, 1, {50.0f}}};
  EXPECT_EQ(Text(hkDesigns), "Designs\nScout - 3\nHauler - 1\n");
  EXPECT_EQ(Text(hkDamage, -1), "Designs\nHauler - 1(1 - 50.0%)\n");
  // The labels are globals, so they are emptied again for the tests that run later in this
  // process.
  lblMineralF[0] = lblMineralF[1] = lblMineralF[2] = "";
  lblPlayerRelationF[0] = "";
}

TEST(HintTexts, TheShippedTemplatesFitTheirArguments) {
  // Kinds of the arguments each template is given: s text, i integer, u unsigned, f double.
  const std::pair<TString THintTexts::*, const char*> kinds[] = {
      {&THintTexts::SOPopul, "su"},   {&THintTexts::AOPopul, "su"},   {&THintTexts::NOPopul, "s"},
      {&THintTexts::OSupport, "si"},  {&THintTexts::CSupport, "si"},  {&THintTexts::ASupport, "si"},
      {&THintTexts::Grow, "sui"},     {&THintTexts::SKill, "si"},     {&THintTexts::SDied, "si"},
      {&THintTexts::OKill, "sf"},     {&THintTexts::Current, "ss"},   {&THintTexts::Prefer, "sss"},
      {&THintTexts::Possess, "ssss"}, {&THintTexts::IfChange, "ssi"}, {&THintTexts::Away, "i"},
      {&THintTexts::Outside, "i"},    {&THintTexts::MiningRate, "i"}, {&THintTexts::HaveMine, "is"},
      {&THintTexts::HaveFact, "is"},  {&THintTexts::MayMine, "i"},    {&THintTexts::WorkMine, "i"},
      {&THintTexts::MayFact, "i"},    {&THintTexts::WorkFact, "i"},   {&THintTexts::HaveRes, "si"},
      {&THintTexts::WorkRes, "ii"},   {&THintTexts::WorkRes1, "iii"}, {&THintTexts::WorkRes2, "ii"},
      {&THintTexts::WorkRes3, "ii"},  {&THintTexts::AllRschRes, "i"}, {&THintTexts::AllBuldRes, "i"}};
  for (const char* file : {"/data/TEXT/ENG/CONTROLS.TXT", "/data-cp1251/TEXT/RUS/CONTROLS.TXT"}) {
    THintTexts texts;
    texts.Load(std::string(ORVANE_SOURCE_DIR) + file);
    for (const auto& [field, argumentKinds] : kinds) {
      const TString& text = texts.*field;
      // Checked apart from the fit, because a template that failed to load would silently vanish
      // from the hint, as the empty NOPopul does above.
      EXPECT_NE(text.Length(), 0u) << file << " " << argumentKinds;
      EXPECT_TRUE(LabelFormatFits(text.c_str(), argumentKinds)) << file << ": " << text.c_str();
    }
  }
}

TEST(HintPlace, TheRightEdgeIsAtThePressAndTheLeftNeverBelowZero) {
  // 50 - 120 would be -70, so the left edge is held at 0 and the width stays 120; the second case
  // has room and gives 500 - 120 = 380.
  EXPECT_EQ(PlaceHint(50, 30, 120, 40), QRect(0, 30, 120, 40));
  EXPECT_EQ(PlaceHint(500, 30, 120, 40), QRect(380, 30, 120, 40));
}

class Greed : public TestSupport::QtAppTest {};

TEST_F(Greed, TheStepTextIsNormalised) {
  struct Case {
    const char* typed;
    // Empty, unreadable and too small input all end at 10. The text is rebuilt with its unit and a
    // trailing space, except for 500, which takes its labelled form.
    const char* text;
  } cases[] = {{"", "10LY "},     {"abc", "10LY "},           {"5", "10LY "},
               {"750", "750LY "}, {"500", "500LY (Labeled)"}, {"300LY", "300LY "}};
  TDlgGreed dialog;
  for (const Case& c : cases) {
    dialog.cbGreedStep->setEditText(c.typed);
    dialog.bnOKClick();
    EXPECT_EQ(dialog.cbGreedStep->currentText().toStdString(), c.text) << c.typed;
  }
}

TEST_F(Greed, OkTakesTheStepEscKeepsEverythingAndAClearBoxSwitchesTheGridOff) {
  TBackBuffer view;
  TDlgGreed dialog;
  QToolButton button;
  button.setCheckable(true);
  SetDefaultInterfaceSettings();
  DrawFlags = 0x21;
  GreedStep = 500;

  // Static, so that the lambda below can read them without a capture while each run changes them.
  static const char* typed = "";
  static bool show = true;
  // Stands in for the user. Its first check expects the dialog to open with a step of 500, so
  // GreedStep must be 500 before each run that uses it.
  const auto ok = [](TDlgGreed& d) {
    EXPECT_EQ(d.cbGreedStep->currentText().toStdString(), "500LY (Labeled)");
    d.chIsShow->setChecked(show);
    d.cbGreedStep->setEditText(typed);
    d.bnOKClick();
    return static_cast<int>(QDialog::Accepted);
  };
  typed = "250";
  RunGreedDialog(&dialog, &button, ok);
  EXPECT_EQ(GreedStep, 250);
  EXPECT_TRUE(button.isChecked());
  EXPECT_NE(DrawFlags & 0x20, 0u);

  GreedStep = 500;
  RunGreedDialog(&dialog, &button, [](TDlgGreed& d) {
    // Typed but never confirmed: the returned Rejected alone must keep 900 out of GreedStep.
    d.cbGreedStep->setEditText("900");
    return static_cast<int>(QDialog::Rejected);
  });
  EXPECT_EQ(GreedStep, 500);
  EXPECT_NE(DrawFlags & 0x20, 0u);

  show = false;
  // OK with the box clear switches the grid off but ignores the typed 900, so the old step is
  // there when the grid is next switched on.
  typed = "900";
  RunGreedDialog(&dialog, &button, ok);
  EXPECT_EQ(GreedStep, 500);
  EXPECT_FALSE(button.isChecked());
  EXPECT_EQ(DrawFlags & 0x20, 0u);
  EXPECT_NE(Server().UniverseState & usRedrawMap, 0);
}

}  // namespace
