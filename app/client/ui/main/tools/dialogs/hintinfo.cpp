/*
 * Explains one game figure in words inside a pop-up that lasts until a mouse button is released.
 * An entry point has MakeHintFacts copy what the kind needs from the live model into THintFacts,
 * and ShowHintInfoFacts hands that to a fresh TFHintInfo and runs it modally. Showing the window
 * calls FormShow, where ComposeHint turns the facts and the language templates into text, after
 * which the window is sized and placed. The composers work in two styles: sentences joined by
 * blanks and wrapped as one paragraph, or separate lines that are measured one by one.
 */
#include "client/ui/main/tools/dialogs/hintinfo.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/foundation/config/gametables.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/fonts.h"
#include "platform/ini/inifile.h"
#include "platform/ui/cursors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr size_t kTextLimit = 2047;  // the pop-up's buffer holds 2048 bytes with its end

// The parts of kinds 0 to 4 and 10, joined by blanks; an empty part still
// brings its blank.
struct TParts {
  std::string text;
  // Counts empty parts too. Testing whether the text is empty instead would lose the blank that
  // follows an empty first part.
  int count = 0;
};
void Join(TParts& out, const TString& part) {
  if (out.count++ > 0) out.text += ' ';
  out.text += part.c_str();
}

// A template with its built-in text; an empty template gives an empty part.
template <typename... Args>
TString Fill(const TString& label, const char* builtIn, const Args&... args) {
  // Returning here keeps a missing template silent; the built-in text stands in only for a
  // template that does not fit its arguments.
  if (label.Length() == 0) return TString();
  return FormatLabel(label, builtIn, args...);
}

// The format is not checked against the arguments, so callers here pass literal formats and hand
// language texts in as "%s" arguments. snprintf cuts the result at 511 bytes and still terminates
// it.
template <typename... Args>
std::string Line(const char* format, const Args&... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Three cases: the self player's planet gets its population with growth or loss, another player's
// planet and an uncolonised one (owner 0) get what the planet could support. The support lambda
// serves the last two, with a different template for each.
void ComposePopulation(TParts& out, const THintFacts& f, const THintTexts& t) {
  const THintPlanet& p = f.Planet;
  const uint32_t pop = p.Population;
  // A habitability of 1 to 4 counts as 5, so 3 gives a capacity of 50000 rather than 30000. Zero
  // and negative values pass unchanged and give a capacity of zero or less.
  const int32_t hab = p.Habitability > 0 && p.Habitability < 5 ? 5 : p.Habitability;
  const int32_t capacity = hab * 10000;
  const char* name = p.Name.c_str();
  const auto support = [&](const TString& text, const char* builtIn) {
    // From data version 15 on, a hostile planet is described by a capacity of 0 and one at exactly
    // 0 by 10000. Before that, a habitability of 0 is told as killing 0.1% a year and -12 as
    // killing 12.0%.
    if (f.GameDataVersion >= 15) {
      Join(out, Fill(text, builtIn, name, hab < 0 ? 0 : std::max(capacity, 10000)));
    } else if (hab > 0) {
      Join(out, Fill(text, builtIn, name, capacity));
    } else {
      Join(out, Fill(t.OKill, "%s kills %.1f%% of its colonists a year.", name, hab == 0 ? 0.1 : std::abs(hab) * 1.0));
    }
  };
  const uint8_t self = WorldPlayers().SelfNumber();
  if (p.Owner != 0 && p.Owner == self) {
    Join(out, Fill(t.SOPopul, "%s has %u colonists.", name, pop));
    // The population is widened to a signed type because the capacity can be negative; in an
    // unsigned comparison a capacity of -100000 would look huge. A habitability of 0 or less
    // therefore ends in the loss branch.
    if (static_cast<int64_t>(pop) < capacity) {
      Join(out, Fill(t.OSupport, "%s can support %d colonists.", name, capacity));
      const double g = hab * f.Race.MaxGrowthYRate * 0.0001;
      // Below a quarter of the capacity growth is proportional to the population, above it to the
      // free room, with at least 100. At habitability 100 and rate 15, g is 0.15: 200000 colonists
      // grow by about 30000 and 700000 by about 15000. At exactly a quarter both formulas agree.
      double growth = pop < capacity * 0.25 ? pop * g : std::max((capacity - static_cast<double>(pop)) / 3 * g, 100.0);
      const int64_t grown = static_cast<int64_t>(pop) + static_cast<int64_t>(growth);
      // Growth that would reach or pass the capacity is left unsaid: 999950 of 1000000 plus the
      // minimum of 100 gives no sentence.
      if (grown < capacity)
        Join(out, Fill(t.Grow, "%s grows from %u to %d colonists this year.", name, pop, static_cast<int32_t>(grown)));
    } else {
      // An unset PopulationLoss counts as no loss. The capacity handed to it is at least 10000,
      // even where the habitability makes the computed one zero or negative.
      int32_t loss = p.PopulationLoss ? p.PopulationLoss(pop, std::max(capacity, 10000)) : 0;
      // A percent item at the head of the build queue cuts the reported loss to a tenth, rounded
      // towards zero.
      if (p.HasBuilding && p.QueueStartsWithPercentItem) loss /= 10;
      if (hab <= 0) Join(out, Fill(t.SKill, "%s kills %d colonists a year.", name, loss));
      else Join(out, Fill(t.SDied, "%s loses %d colonists a year to overcrowding.", name, loss));
    }
  } else if (p.Owner != 0) {
    Join(out, Fill(t.AOPopul, "%s has %u colonists.", name, pop));
    support(t.ASupport, "%s could support %d colonists.");
  } else {
    Join(out, Fill(t.NOPopul, "%s is not colonised.", name));
    support(t.CSupport, "%s could support %d colonists.");
  }
}

// Mines and factories share the same arithmetic and differ in the race figure and the templates.
// Without a building record nothing is said.
void ComposeBuildings(TParts& out, int32_t kind, const THintFacts& f, const THintTexts& t) {
  const THintPlanet& p = f.Planet;
  if (!p.HasBuilding) return;
  const bool mines = kind == hkMines;
  const int32_t n = mines ? p.Mines : p.Factories;
  const int16_t work = mines ? f.Race.NMineWork10000 : f.Race.NFactoryWork10000;
  // The work figure is per 10000 colonists and the product is truncated: 25500 colonists at 10
  // give 25.5, so 25 can be worked. Of 30 mines the text then says that only 25 are worked; when
  // both numbers are equal neither sentence is added.
  const int32_t m = static_cast<int16_t>(p.Population * 0.0001 * work);
  if (mines) Join(out, Fill(t.HaveMine, "%d mines on %s.", n, p.Name));
  else Join(out, Fill(t.HaveFact, "%d factories on %s.", n, p.Name));
  if (n < m)
    Join(out, mines ? Fill(t.MayMine, "Colonists could work %d.", m) : Fill(t.MayFact, "Colonists could work %d.", m));
  if (n > m) Join(out, mines ? Fill(t.WorkMine, "Only %d are worked.", m) : Fill(t.WorkFact, "Only %d are worked.", m));
}

void ComposeResources(TParts& out, const THintFacts& f, const THintTexts& t) {
  const THintPlanet& p = f.Planet;
  if (!p.HasBuilding) return;
  const THintRace& r = f.Race;
  // Factories beyond what the colonists can work yield nothing, so the smaller of the two numbers
  // goes into the sum.
  const int32_t wf = std::min<int32_t>(p.Factories, static_cast<int32_t>(p.Population * 0.0001 * r.NFactoryWork10000));
  // A race without a colonists-per-resource figure gets nothing from colonists
  // instead of a division by zero.
  const double fromColonists =
      r.NColonistYTo1Resource != 0 ? static_cast<double>(p.Population) / r.NColonistYTo1Resource : 0.0;
  // Both sources are summed before the one truncation. 100000 colonists at 1000 per resource give
  // 100, and 50 worked factories at 10 per ten give 50, together 150.
  const int32_t total = static_cast<int32_t>(fromColonists + r.NResourceYFrom10Factory * wf * 0.1);
  const bool shares = p.PairB[0] + p.PairB[1] != 0;
  const TResourceSplit split = SplitResources(total, p.PairB[0] + p.PairB[1], p.PairA[0] + p.PairA[1]);
  const int32_t r1 = split.Share;
  const int32_t r2 = split.Research;
  // Taking the third figure as the remainder makes the three add up to the total, however
  // SplitResources rounds.
  const int32_t r3 = total - r1 - r2;
  Join(out, Fill(t.HaveRes, "%s produces %d resources a year.", p.Name, total));
  if (!shares && r3 == 0) Join(out, Fill(t.AllBuldRes, "All %d go to building.", total));
  else if (!shares && r2 == 0) Join(out, Fill(t.AllRschRes, "All %d go to research.", total));
  else if (!shares) Join(out, Fill(t.WorkRes, "%d go to building and %d to research.", r3, r2));
  else if (r2 == 0) Join(out, Fill(t.WorkRes2, "%d go to the share and %d to building.", r1, r3));
  else if (r3 == 0) Join(out, Fill(t.WorkRes3, "%d go to the share and %d to research.", r1, r2));
  else Join(out, Fill(t.WorkRes1, "%d go to the share, %d to building and %d to research.", r1, r3, r2));
}

// Adds sentences from the general to the particular and stops as soon as the rest would not apply:
// after immunity, at full habitability, or when the parameter cannot be changed. The index picks
// one of three parameters; another value adds nothing.
void ComposeEnvironment(TParts& out, int32_t i, const THintFacts& f, const THintTexts& t) {
  if (i < 0 || i > 2) return;
  const THintPlanet& p = f.Planet;
  const int32_t cur = p.Environment[i];
  const int32_t low = f.Race.Low[i];
  const int32_t high = f.Race.High[i];
  const TString& label = lblEnvironmentF[i];
  Join(out, Fill(t.Current, "%s: %s now.", label, FormatEnvironmentValue(cur, i)));
  if (low == 102) {
    Join(out, t.Immunity);
    return;
  }
  Join(out, Fill(t.Prefer, "%s preferred from %s to %s.", label, FormatEnvironmentValue(low, i),
                 FormatEnvironmentValue(high, i)));
  if (p.Habitability == 100) return;
  if (cur < low || cur > high) {
    // The distance is taken to the nearer end of the range: with 20 to 60 preferred, a value of 70
    // is 10 steps outside and 15 is 5.
    const int32_t d = cur < low ? low - cur : cur - high;
    if (d != 0) Join(out, Fill(t.Outside, "%d steps outside.", d));
  } else {
    // The ideal is the middle of the range in whole steps: for 20 to 60 it is 40, so a value of 35
    // is 5 away. At the ideal itself no sentence is added.
    const int32_t d = std::abs((low + high) / 2 - cur);
    if (d != 0) Join(out, Fill(t.Away, "%d steps from the ideal.", d));
  }
  // The reach is signed and is added to the current value: 35 with a reach of 5 ends at 40, with
  // -5 at 30.
  const int32_t reach = p.TerraformReach[i];
  if (reach == 0) return;
  Join(out, Fill(t.Possess, "%s of %s can be changed from %s to %s.", label, p.Name, FormatEnvironmentValue(cur, i),
                 FormatEnvironmentValue(cur + reach, i)));
  Join(out, Fill(t.IfChange, "With %s at %s the value would be %d%%.", label, FormatEnvironmentValue(cur + reach, i),
                 p.TerraformedHabitability[i]));
}

// Kinds 5 to 9 build lines; each ends with a line feed and is measured.
struct TLines {
  std::string text;
  int32_t width = 0;
  int32_t height = 0;
  const std::function<QSize(const std::string&)>* measure = nullptr;
  void Add(const std::string& line) {
    text += line;
    // Both tests are needed: the pointer may be null, and the function it points to may be empty,
    // as with ComposeHint's default argument. The text is then still built, but width and height
    // stay 0.
    if (measure != nullptr && *measure) {
      // Trailing line feeds are dropped from the measured copy only, so that they do not count
      // towards the size.
      std::string bare = line;
      while (!bare.empty() && bare.back() == '\n') bare.pop_back();
      const QSize size = (*measure)(bare);
      width = std::max(width, size.width());
      height += size.height();
    }
  }
};

void ComposeMinerals(TLines& out, int32_t index, const THintFacts& f, const THintTexts& t) {
  const THintPlanet& p = f.Planet;
  int32_t first = index, last = index;
  // An index outside 0 to 2 asks for all three minerals, one block after the other.
  if (index >= 3 || index < 0) {
    first = 0;
    last = 2;
  }
  for (int32_t k = first; k <= last; ++k) {
    out.Add(Line("%s\n", lblMineralF[k].c_str()));
    if ((p.Flags & 0x20) != 0) out.Add(Line("%s: %dkT\n", t.OnSurface.c_str(), p.Surface[k]));
    else out.Add(Line("%s: %s\n", t.OnSurface.c_str(), t.Unknown.c_str()));
    // A stored 0 means unknown and is shown as such; the max below keeps a known value from being
    // shown as 0%.
    const uint8_t c = p.Concentration[k];
    if (c == 0) out.Add(Line("%s: %s\n", t.Concentration.c_str(), t.Unknown.c_str()));
    else out.Add(Line("%s: %d%%\n", t.Concentration.c_str(), std::max(1, static_cast<int>(c * 100 * 0.005 + 0.5))));
    if (p.HasBuilding) {
      // As in ComposeBuildings, mines without enough colonists to work them do not count.
      const int16_t wm = static_cast<int16_t>(
          std::min<int32_t>(p.Mines, static_cast<int32_t>(p.Population * 0.0001 * f.Race.NMineWork10000)));
      // The + 0.5 before the cast rounds to the nearest kT. With 50 worked mines, a race figure of
      // 10 and a stored concentration of 100 the rate is 50.
      const int32_t rate = static_cast<int32_t>(wm * 0.2 * f.Race.NMineralYFrom10Mine * c * 0.005 + 0.5);
      // This text is a template that holds the number itself, unlike the plain labels above, so it
      // goes through the checked Fill; the line feed is added here.
      out.Add(std::string(Fill(t.MiningRate, "Mining rate: %dkT a year", rate).c_str()) + "\n");
    }
  }
}

void ComposePlayer(TLines& out, const THintFacts& f, const THintTexts& t, uint8_t number) {
  const THintPlayer& p = f.Player;
  out.Add(Line("# %d\n", number));
  if (!p.Exists) return;  // a number without a player shows its number alone
  out.Add(Line("%s\n", WorldPlayers().DisplayName(number, true).c_str()));
  // The range test guards the index into the relation labels; a relation beyond the table is left
  // out, as is the self player's own.
  if (!p.IsSelf && p.Relation >= 0 && p.Relation < lblPlayerRelationCount)
    out.Add(Line("%s\n", lblPlayerRelationF[p.Relation].c_str()));
  if (p.Place != 0) out.Add(Line("%s: %d/%d\n", t.Rate.c_str(), p.Place, p.Places));
  // Both times are unsigned, so a stamp later than the model time would wrap to an enormous span.
  // A stamp of 0, or one equal to the model time, gives no age line either.
  if (p.TimeStamp != 0 && p.TimeStamp < f.ModelTime) {
    TString span = FormatGameSpan(f.ModelTime - p.TimeStamp);
    span.ToLower();
    out.Add(Line("%s: %s\n", t.Age.c_str(), span.c_str()));
  }
}

// An index of -1 summarises the damaged groups of the whole fleet; otherwise the index picks one
// group and lists its damaged ships singly.
void ComposeDamage(TLines& out, int32_t index, const THintFacts& f, const THintTexts& t) {
  if (index == -1) {
    out.Add(Line("%s\n", t.Design.c_str()));
    for (const THintGroup& g : f.Groups) {
      // Skipping groups without damage also keeps the average below from dividing by zero.
      if (g.Damage.empty() || !g.Known) continue;
      double sum = 0.0;
      // Each damage becomes a percentage of the design's armour, and the average runs over the
      // damaged ships, not the whole group. Damages of 10 and 30 on an armour of 200 are 5% and
      // 15%, shown as "(2 - 10.0%)". Without armour the share counts as 0.
      for (float d : g.Damage) sum += g.Armour > 0 ? d * 100.0 / g.Armour : 0.0;
      out.Add(Line("%s - %d(%d - %.1f%%)\n", g.DesignName.c_str(), g.Count, static_cast<int>(g.Damage.size()),
                   sum / static_cast<double>(g.Damage.size())));
    }
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= f.Groups.size()) return;
  const THintGroup& g = f.Groups[static_cast<size_t>(index)];
  if (!g.Known) return;
  out.Add(Line("%s [%s]\n", t.Ship.c_str(), g.DesignName.c_str()));
  if (g.Armour <= 0) return;
  for (size_t j = 0; j < g.Damage.size(); ++j)
    out.Add(Line("%d - %.1f%%\n", static_cast<int>(j + 1), g.Damage[j] * 100.0 / g.Armour));
}

}  // namespace

// Walks a table that ties each section and key to a member of the struct, so a new template needs
// a member and a row here. An absent key overwrites its member with an empty text, which Fill then
// leaves out.
void THintTexts::Load(const std::string& path) {
  Platform::TIniFile ini(path);
  struct Key {
    const char* section;
    const char* key;
    TString THintTexts::*field;
  };
  static const Key keys[] = {
      {"InfoPopul", "SOPopul", &THintTexts::SOPopul},
      {"InfoPopul", "AOPopul", &THintTexts::AOPopul},
      {"InfoPopul", "NOPopul", &THintTexts::NOPopul},
      {"InfoPopul", "OSupport", &THintTexts::OSupport},
      {"InfoPopul", "CSupport", &THintTexts::CSupport},
      {"InfoPopul", "ASupport", &THintTexts::ASupport},
      {"InfoPopul", "Grow", &THintTexts::Grow},
      {"InfoPopul", "SKill", &THintTexts::SKill},
      {"InfoPopul", "OKill", &THintTexts::OKill},
      {"InfoPopul", "SDied", &THintTexts::SDied},
      {"InfoEnvr", "Current", &THintTexts::Current},
      {"InfoEnvr", "Prefer", &THintTexts::Prefer},
      {"InfoEnvr", "Possess", &THintTexts::Possess},
      {"InfoEnvr", "IfChange", &THintTexts::IfChange},
      {"InfoEnvr", "Away", &THintTexts::Away},
      {"InfoEnvr", "Outside", &THintTexts::Outside},
      {"InfoEnvr", "Immunity", &THintTexts::Immunity},
      {"InfoMinr", "OnSurface", &THintTexts::OnSurface},
      {"InfoMinr", "Concentration", &THintTexts::Concentration},
      {"InfoMinr", "MiningRate", &THintTexts::MiningRate},
      {"InfoMinr", "Unknown", &THintTexts::Unknown},
      {"InfoPStatus", "HaveMine", &THintTexts::HaveMine},
      {"InfoPStatus", "MayMine", &THintTexts::MayMine},
      {"InfoPStatus", "WorkMine", &THintTexts::WorkMine},
      {"InfoPStatus", "HaveFact", &THintTexts::HaveFact},
      {"InfoPStatus", "MayFact", &THintTexts::MayFact},
      {"InfoPStatus", "WorkFact", &THintTexts::WorkFact},
      {"InfoPStatus", "HaveRes", &THintTexts::HaveRes},
      {"InfoPStatus", "WorkRes", &THintTexts::WorkRes},
      {"InfoPStatus", "WorkRes1", &THintTexts::WorkRes1},
      {"InfoPStatus", "WorkRes2", &THintTexts::WorkRes2},
      {"InfoPStatus", "WorkRes3", &THintTexts::WorkRes3},
      {"InfoPStatus", "AllRschRes", &THintTexts::AllRschRes},
      {"InfoPStatus", "AllBuldRes", &THintTexts::AllBuldRes},
      {"InfoPlayer", "Rate", &THintTexts::Rate},
      {"InfoPlayer", "Age", &THintTexts::Age},
      {"InfoFleet", "Design", &THintTexts::Design},
      {"InfoFleet", "Ship", &THintTexts::Ship},
  };
  for (const Key& k : keys) this->*k.field = ini.ReadString(k.section, k.key, "").c_str();
}

std::string FormatEnvironmentValue(int32_t index, int32_t parameter) {
  if (parameter < 0 || parameter > 2) return std::string();
  // Callers may pass a value plus its terraforming reach, so the index is held within the scale
  // table rather than assumed to lie there.
  const int32_t i = std::clamp(index, 0, EnvironmentSteps - 1);
  return Line(parameter == 0 ? "%.2f%s" : "%.0f%s", static_cast<double>(EnvironmentScales[parameter][i]),
              lblEnvironmentM[parameter].c_str());
}

// Picks the composer for the kind and returns its text; it touches no window. Sentence kinds fill
// parts and leave the size at 0, while line kinds fill lines and return the measured size too. An
// unknown kind gives an empty text.
THintText ComposeHint(int32_t kind, int32_t index, const THintFacts& facts, const THintTexts& texts,
                      const std::function<QSize(const std::string&)>& measure) {
  THintText result;
  TParts parts;
  TLines lines;
  lines.measure = &measure;
  if (kind >= hkPopulation && kind <= hkMinerals && !facts.Planet.Present) return result;
  switch (kind) {
    case hkPopulation:
      ComposePopulation(parts, facts, texts);
      break;
    case hkMines:
    case hkFactories:
      ComposeBuildings(parts, kind, facts, texts);
      break;
    case hkResources:
      ComposeResources(parts, facts, texts);
      break;
    case hkEnvironment:
      ComposeEnvironment(parts, index, facts, texts);
      break;
    case hkMinerals:
      ComposeMinerals(lines, index, facts, texts);
      break;
    case hkPlayer:
    case hkPlayerNumber:
      ComposePlayer(lines, facts, texts, facts.Player.Number);
      break;
    case hkDesigns:
      lines.Add(Line("%s\n", texts.Design.c_str()));
      for (const THintGroup& g : facts.Groups)
        if (g.Known) lines.Add(Line("%s - %d\n", g.DesignName.c_str(), g.Count));
      break;
    case hkDamage:
      ComposeDamage(lines, index, facts, texts);
      break;
    case hkRealTime:
      Join(parts, Line("%s: %s", lblTimeRT.c_str(), FormatRealTime(facts.Value)).c_str());
      break;
    default:
      break;
  }
  result.Text = parts.text;
  // This range must match the kinds that write into lines in the switch, and FormShow tests the
  // same one to choose how to size the window. A new line kind outside it would lose its text.
  if (kind >= hkMinerals && kind <= hkDamage) {
    result.Text = lines.text;
    result.Width = lines.width;
    result.Height = lines.height;
  }
  // The text stays within the pop-up's buffer, as a longer language text would be cut.
  if (result.Text.size() > kTextLimit) result.Text.resize(kTextLimit);
  return result;
}

QRect PlaceHint(int32_t x, int32_t y, int32_t width, int32_t height) {
  // With x at 500 and a width of 220 the left edge is 280; with x at 100 it is held at 0 and the
  // pop-up reaches past x to the right.
  return QRect(std::max(0, x - width), y, width, height);
}

TFHintInfo::TFHintInfo(QWidget* owner) : QDialog(owner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("FHintInfo");
  resize(212, 73);
  setStyleSheet("QDialog#FHintInfo { border: 1px solid palette(shadow); }");
  DrawRegion = new QLabel(this);
  DrawRegion->setObjectName("DrawRegion");
  DrawRegion->setWordWrap(true);
  // Names and language texts are shown literally; Qt's automatic format could take markup in them
  // for rich text.
  DrawRegion->setTextFormat(Qt::PlainText);
  DrawRegion->setAutoFillBackground(true);
  QPalette colours = DrawRegion->palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
  colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
  DrawRegion->setPalette(colours);
  DrawRegion->setFont(Platform::MakeFont("MS Sans Serif", -11));
  DrawRegion->setCursor(Platform::CursorByNumber(Platform::crHelp));
  DrawRegion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  // The margin of one pixel keeps the label off the border drawn by the style sheet; FormShow
  // counts it in its sizes.
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(DrawRegion);
  FormCreate();
}

void TFHintInfo::FormCreate() { Texts.Load(std::string(LangPath.c_str()) + "/CONTROLS.TXT"); }

void TFHintInfo::FormShow() {
  // The one-pixel image only gives the canvas something to measure on; nothing is drawn to it.
  QImage scratch(1, 1, QImage::Format_RGB32);
  Platform::TCanvas canvas(scratch);
  canvas.Font.Name = "MS Sans Serif";
  canvas.Font.Height = -11;
  const auto measure = [&canvas](const std::string& line) {
    return QSize(canvas.TextWidth(line.c_str()), canvas.TextHeight(line.c_str()));
  };
  const THintText text = ComposeHint(HintKind, Index, Facts, Texts, measure);
  // An empty text still opens a window, 10 by 10 pixels.
  int width = 10;
  int height = 10;
  if (!text.Text.empty()) {
    if (HintKind >= hkMinerals && HintKind <= hkDamage) {
      width = text.Width + 2;
      height = text.Height + 4;
    } else {
      QRect box(0, 0, 220, 0);
      // DT_CALCRECT grows the box to the text wrapped at 220 pixels without drawing it.
      // QRect::right() is one less than the width, hence the + 1 below; the + 2 is the border.
      canvas.DrawText(text.Text.c_str(), box, Platform::DT_CALCRECT | Platform::DT_WORDBREAK);
      width = box.right() + 1 + 2;
      height = box.bottom() + 1 + 2;
    }
  }
  DrawRegion->setText(Platform::ToQString(text.Text.c_str()));
  // The label lays the text out in its own font, which may run wider than the
  // measure above: the box grows until no line is wrapped or cut that the
  // measure let through.
  if (!text.Text.empty()) {
    const QFontMetrics metrics(DrawRegion->font());
    if (HintKind >= hkMinerals && HintKind <= hkDamage) {
      int widest = 0;
      for (const QString& line : DrawRegion->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
      width = std::max(width, widest + 4);
    } else {
      const QRect box = metrics.boundingRect(QRect(0, 0, 220, 0), Qt::TextWordWrap, DrawRegion->text());
      width = std::max(width, box.width() + 4);
    }
    // The label is 2 pixels narrower than the window, so its height is asked for that width and
    // the 2 border pixels are added back. The width must be final by now, since it decides the
    // wrapping.
    height = std::max(height, DrawRegion->heightForWidth(width - 2) + 2);
  }
  // Placed last because the left edge depends on the final width.
  setGeometry(PlaceHint(ScreenX, ScreenY, width, height));
  setFixedSize(width, height);
}

void TFHintInfo::showEvent(QShowEvent* e) {
  // Composing happens on show, so the facts, kind, index and position must be set before exec().
  FormShow();
  // With the mouse grabbed, a release anywhere on the screen reaches this window and ends the
  // pop-up.
  grabMouse();
  QDialog::showEvent(e);
}

void TFHintInfo::mouseReleaseEvent(QMouseEvent*) { reject(); }

void TFHintInfo::closeEvent(QCloseEvent* e) {
  releaseMouse();
  QDialog::closeEvent(e);
}

void ShowHintInfoFacts(const THintFacts& facts, int32_t kind, int32_t index, int32_t x, int32_t y) {
  TFHintInfo hint(nullptr);
  hint.Facts = facts;
  hint.HintKind = kind;
  hint.Index = index;
  hint.ScreenX = x;
  hint.ScreenY = y;
  // The pop-up runs a loop of its own while the game goes on behind it: the
  // main window is marked modal for as long, as it is for a box.
  const Platform::TModalScope modal;
  hint.exec();
}

namespace {

// Copies the planet's figures, turning negative counts into 0 before they become unsigned. Without
// a building record or a self player the related fields keep their defaults, and the composers
// skip the sentences that depend on them.
void FillPlanet(THintPlanet& out, const TPlanet& planet) {
  out.Name = planet.GetName();
  out.Owner = planet.Object.IdOwner;
  out.Flags = planet.Planet.Flags;
  out.Population = static_cast<uint32_t>(std::max(planet.Planet.Population, 0));
  out.Habitability = planet.Planet.Habitability;
  for (int i = 0; i < 3; ++i) {
    out.Environment[i] = planet.Planet.Environment[i];
    out.Surface[i] = planet.Planet.Minerals[i];
    out.Concentration[i] = planet.Planet.Concentration[i];
  }
  if (const TPlanetBuilding* building = planet.m_pBuilding.get()) {
    out.HasBuilding = true;
    out.Mines = static_cast<uint16_t>(std::max<int16_t>(building->Mines, 0));
    out.Factories = static_cast<uint16_t>(std::max<int16_t>(building->Factories, 0));
    out.PairA[0] = building->PercentAvg;
    out.PairA[1] = building->PercentLast;
    out.PairB[0] = building->LossAvg;
    out.PairB[1] = building->LossLast;
    out.QueueStartsWithPercentItem = building->IsHeadPercentItem();
  }
  // The function keeps a reference to the live planet and is copied along with the facts, so the
  // planet must outlive every copy that may still be called.
  out.PopulationLoss = [&planet](uint32_t population, int32_t capacity) {
    const int64_t loss =
        planet.GetPopulationLoss(static_cast<int32_t>(std::min<uint32_t>(population, INT32_MAX)), capacity);
    return static_cast<int32_t>(std::clamp<int64_t>(loss, INT32_MIN, INT32_MAX));
  };
  if (PlayerState().SelfPlayer != nullptr) {
    for (int i = 0; i < 3; ++i) {
      out.TerraformReach[i] = planet.GetTerraformReach(i, *PlayerState().SelfPlayer);
      out.TerraformedHabitability[i] = planet.GetTerraformedHabitability(i, *PlayerState().SelfPlayer);
    }
  }
}

void FillRace(THintRace& out) {
  const TSelfPlayer* self = PlayerState().SelfPlayer;
  // Without a self player the race figures stay 0; ComposeResources guards its division for that
  // case.
  if (self == nullptr) return;
  out.MaxGrowthYRate = static_cast<int8_t>(self->MaxGrowthYRate);
  out.NColonistYTo1Resource = self->NColonistYTo1Resource;
  out.NResourceYFrom10Factory = self->NResourceYFrom10Factory;
  out.NFactoryWork10000 = self->NFactoryWork10000;
  out.NMineralYFrom10Mine = self->NMineralYFrom10Mine;
  out.NMineWork10000 = self->NMineWork10000;
  for (int i = 0; i < 3; ++i) {
    out.Low[i] = self->EnvMin[i];
    out.High[i] = self->EnvMax[i];
  }
}

void FillPlayer(THintPlayer& out, uint8_t number) {
  // The number is stored before the lookup, so that an unknown player can still be shown by
  // number.
  out.Number = number;
  const TPlayer* player = PlayerState().Players != nullptr ? PlayerState().Players->Player(number) : nullptr;
  if (player == nullptr) return;
  out.Exists = true;
  out.IsSelf = PlayerState().SelfPlayer != nullptr && player->Number == PlayerState().SelfPlayer->Number;
  out.Relation = player->Relation;
  out.Place = player->Latest().Rank;
  out.Places = PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->RankTotal : 0;
  out.TimeStamp = player->Time;
}

// Groups whose design is not found are kept with Known false. Dropping them would shift the
// positions, and ComposeDamage picks a group by its index in the fleet.
void FillGroups(std::vector<THintGroup>& out, const TFleet& fleet) {
  const TPlayer* owner =
      PlayerState().Players != nullptr ? PlayerState().Players->Player(fleet.Object.IdOwner) : nullptr;
  for (const TShipGroup& group : fleet.Groups) {
    THintGroup g;
    g.Count = group.Count;
    g.Damage = group.Damage;
    const TDesignItem* design = owner != nullptr ? owner->Designs.Design(group.Design) : nullptr;
    if (design != nullptr) {
      g.Known = true;
      g.DesignName = design->Name;
      g.Armour = design->Armor;
    }
    out.push_back(std::move(g));
  }
}

// The planet a fleet stands at, for a population hint asked of a fleet.
const TPlanet* PlanetOfFleet(const TFleet& fleet) {
  if (fleet.Neighbours == nullptr) return nullptr;
  // The cast gives null when there is no first planet or the object is of another type.
  return dynamic_cast<const TPlanet*>(fleet.Neighbours->FirstPlanet());
}

}  // namespace

// Gathers the facts for one pop-up. The planet, player and group parts are filled only when the
// arguments call for them; the rest keep their defaults.
THintFacts MakeHintFacts(int32_t kind, const TObject* object, const TPlanet* planet, const TFleet* fleet,
                         int32_t value) {
  THintFacts facts;
  FillRace(facts.Race);
  facts.ModelTime = Server().ServerParams.ModelTime;
  facts.GameDataVersion = VersionD(Server().ServerMainVersion);
  facts.Value = static_cast<uint32_t>(value);
  // Only the population kind falls back on the planet at the fleet's position. Other planet kinds
  // given just a fleet find no planet and compose an empty text.
  if (planet == nullptr && fleet != nullptr && kind == hkPopulation) planet = PlanetOfFleet(*fleet);
  facts.Planet.Present = planet != nullptr;
  if (planet != nullptr) FillPlanet(facts.Planet, *planet);
  if (kind == hkPlayer && object != nullptr) FillPlayer(facts.Player, object->Object.IdOwner);
  if (kind == hkPlayerNumber) FillPlayer(facts.Player, static_cast<uint8_t>(value));
  if (fleet != nullptr) FillGroups(facts.Groups, *fleet);
  return facts;
}

void ShowHintInfo(TObject* object, int32_t kind, int32_t index, int32_t x, int32_t y) {
  // An object that is not a planet gives null here, and the planet kinds then show an empty
  // pop-up, while the player kind still reads the object's owner.
  const TPlanet* planet = dynamic_cast<const TPlanet*>(object);
  ShowHintInfoFacts(MakeHintFacts(kind, object, planet, nullptr, 0), kind, index, x, y);
}

void ShowHintInfoFleet(TFleet* fleet, int32_t kind, int32_t index, int32_t x, int32_t y) {
  // The fleet is passed twice: as the object its owner is read from, and as the source of the ship
  // groups.
  ShowHintInfoFacts(MakeHintFacts(kind, fleet, nullptr, fleet, 0), kind, index, x, y);
}

void ShowHintInfoRace(TObject* object, int32_t kind, int32_t index, int32_t x, int32_t y) {
  ShowHintInfoFacts(MakeHintFacts(kind, object, nullptr, nullptr, 0), kind, index, x, y);
}

void ShowHintInfoValue(int32_t value, int32_t kind, int32_t x, int32_t y) {
  ShowHintInfoFacts(MakeHintFacts(kind, nullptr, nullptr, nullptr, value), kind, 0, x, y);
}

}  // namespace Game
