/*
 * Fills the part of a technology form that items have in common: name, icon with ownership mark,
 * required levels, costs, research still needed and the restriction line. ShowBaseInfo looks up
 * the controls first and writes nothing if a required one is missing, so the helpers after it use
 * them unchecked. ShowLevels both fills the level labels and returns the research sum that
 * ShowResearchNeed displays. Levels, research and restrictions are judged for the own player,
 * while the player shown matters just for the mark on the icon.
 */
#include "client/ui/techview/techinfo.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/research.h"
#include "client/model/players/tech/basetechnology.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/players/tech/technology.h"
#include "client/ui/techview/techimages.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

using Platform::clBlack;
using Platform::clMaroon;
using Platform::TColor;

constexpr int kFieldCount = 6;
constexpr int kCostCount = 4;
constexpr uint16_t kStarbaseFullCostGroup = 0x2000;  // group 13 keeps its full cost on a starbase
constexpr int kMarkInset = 4;
constexpr int kHullMarkTop = 47;

struct TInfoControls {
  QLabel* name = nullptr;
  Platform::TImage* icon = nullptr;
  QLabel* levels[kFieldCount] = {};
  QLabel* fieldCaptions[kFieldCount] = {};
  QLabel* costs[kCostCount] = {};
  QLabel* researchNeed = nullptr;
  QLabel* researchCaption = nullptr;
  QLabel* restriction = nullptr;
};

template <typename T>
T* Required(QWidget* form, const char* name, bool& complete) {
  // The flag is only ever cleared here, so one failed lookup marks the whole set incomplete while
  // the remaining lookups go on.
  T* control = Platform::FindFormComponent<T>(form, name, true);
  if (control == nullptr) complete = false;
  return control;
}

// Looks every control up, reporting each missing one; false when one is.
bool FindControls(QWidget* form, TInfoControls& c) {
  bool complete = true;
  char name[16];
  c.name = Required<QLabel>(form, "vFullName", complete);
  c.icon = Required<Platform::TImage>(form, "imgTech", complete);
  for (int i = 0; i < kFieldCount; ++i) {
    std::snprintf(name, sizeof name, "vFS%d", i);
    c.levels[i] = Required<QLabel>(form, name, complete);
    std::snprintf(name, sizeof name, "sFS%d", i);
    c.fieldCaptions[i] = Required<QLabel>(form, name, complete);
  }
  for (int j = 0; j < kCostCount; ++j) {
    std::snprintf(name, sizeof name, "vMineral%d", j);
    c.costs[j] = Required<QLabel>(form, name, complete);
  }
  // The research cost is optional: a form may lack "vReschCost" without an error, but one that has
  // it must have its caption too. ShowResearchNeed relies on this and tests just the first.
  c.researchNeed = Platform::FindFormComponent<QLabel>(form, "vReschCost", false);
  if (c.researchNeed != nullptr) c.researchCaption = Required<QLabel>(form, "sReschCost", complete);
  c.restriction = Required<QLabel>(form, "vShortMemo", complete);
  return complete;
}

void SetText(QLabel* label, const char* text) {
  // Plain text keeps Qt from reading a text that looks like markup as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setText(Platform::ToQString(text));
}

void DrawIcon(const TBaseTechnology& item, Platform::TImage& control, uint8_t raceType, const TPlayer* shown) {
  if (item.Category >= tcPlanetaryQueue || CategoryImage(item.Category) == nullptr) {
    // No picture for the item: nothing of another item may stay behind.
    control.ClearPicture();
    return;
  }
  // After the control changes size, the old picture no longer fits and is dropped before drawing.
  if (control.HasPicture() && control.Picture().size() != control.size()) control.ClearPicture();
  QImage& picture = control.Picture();
  DrawTechnologyIcon(picture, picture.rect(), item, raceType);
  const bool hull = item.Category == tcShipHull || item.Category == tcOrbitalHull;
  // On a hull the mark goes to the left edge at 47, and 47 + 17 = 64 puts its foot at the bottom
  // of a 64-pixel icon. Other items have it near the top-left corner.
  const int left = hull ? 0 : kMarkInset;
  const int top = hull ? kHullMarkTop : kMarkInset;
  DrawOwnershipMark(picture, left, top, shown, item.Category, item.Index);
  control.update();
}

// The research still needed for the levels the own player lacks, and the
// field captions coloured by whether the level is reached.
double ShowLevels(const TBaseTechnology& item, const TInfoControls& c) {
  // Without research data the levels stay 0: every required field turns maroon, but the sum stays
  // 0 and the research row is hidden.
  int16_t own[kFieldCount] = {};
  if (PlayerState().Research != nullptr) PlayerState().Research->GetLevels(own);
  double need = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    const int16_t r = item.Required[i];
    char text[16];
    if (r == 0) std::snprintf(text, sizeof text, "--");
    else std::snprintf(text, sizeof text, "%d", r);
    SetText(c.levels[i], text);
    if (own[i] < r) {
      SetLabelColour(c.fieldCaptions[i], clMaroon);
      if (PlayerState().Research != nullptr) {
        const TResearchField& field = PlayerState().Research->Fields[i];
        // The product is formed in 64 bits so that a large level count cannot overflow it.
        const double term = static_cast<double>(static_cast<int64_t>(r) * field.OtherLevels);
        // If LevelCost gives 500 for level 5, OtherLevels is 20, Rate is 1 and Points is 150, the
        // field needs (500 + 100) * 1 - 150 = 450. LevelCost is asked for the required level
        // alone.
        const double points = std::floor((TResearch::LevelCost(r) + term) * field.Rate - field.Points);
        // A field with more points than it needs adds nothing, so it cannot lower the need of
        // another field.
        if (points > 0) need += points;
      }
    } else {
      SetLabelColour(c.fieldCaptions[i], clBlack);
    }
  }
  return need;
}

void ShowCosts(const TBaseTechnology& item, uint8_t starbase, const TInfoControls& c) {
  // On a starbase an item costs half unless its group mask holds the exempt bit. Halves are cut
  // off: 7 becomes 3, 1 is raised back to 1 below, and 0 stays 0.
  const double factor = starbase != 0 && (item.GroupMask & kStarbaseFullCostGroup) == 0 ? 0.5 : 1.0;
  for (int j = 0; j < kCostCount; ++j) {
    int value = static_cast<int>(item.Cost[j] * factor);
    // Half of a cost of 1 is still a cost.
    if (value < 1 && item.Cost[j] > 0) value = 1;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetText(c.costs[j], text);
  }
}

void ShowResearchNeed(double need, const TInfoControls& c) {
  if (c.researchNeed == nullptr) return;
  if (need > 0) {
    // Each field's share was already rounded down, so the sum is whole and printing it without
    // decimals loses nothing.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", need);
    SetText(c.researchNeed, text);
    c.researchNeed->show();
    c.researchCaption->show();
  } else {
    c.researchCaption->hide();
    c.researchNeed->hide();
  }
}

int LowestBit(uint16_t mask, int count) {
  // For the mask 0x0014 this gives 2. Bits at or above count are ignored, so the result can index
  // a label table of that length; -1 means no usable bit.
  for (int i = 0; i < count; ++i)
    if (mask & (1u << i)) return i;
  return -1;
}

TString Line(TTechnologyLabel label, const TString& name) {
  return TechnologyLabels[label] + " \"" + name.c_str() + "\"";
}

// The disadvantage a fixed exclusion of kind 2 names, or -1.
int FixedExclusion(const TBaseTechnology& item) {
  // The result serves both as an index into lblDISF and as a bit number in the player's
  // disadvantage mask. For hulls the order of the tests decides when several flags are set: 0x0100
  // wins over the others.
  switch (item.Category) {
    case tcShipHull:
      if (item.Flags & 0x0100) return 6;
      if (item.Flags & (0x0800 | 0x2000)) return 7;
      if (item.Flags & 0x0200) return 8;
      return -1;
    case tcShipShield:
    case tcShipArmor:
      return 10;
    case tcShipScanner:
    case tcPlanetaryScanner:
      return 9;
    case tcShipMiningRobot:
      return 8;
    case tcPlanetaryDefence:
      return 11;
    default:
      return -1;
  }
}

}  // namespace

void SetLabelColour(QLabel* label, TColor colour) {
  // A null label is accepted and ignored.
  if (label == nullptr) return;
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Platform::ToQColor(colour));
  label->setPalette(palette);
}

// Bit n of A and D stands for entry n of lblADVF and lblDISF. Maroon means the restriction hits a
// player with these masks, black that it does not. The fixed kinds are tried first, and the
// category's general rules apply when they give no line.
TString RestrictionLine(const TBaseTechnology& item, uint16_t A, uint16_t D, TColor& colour) {
  const auto has = [](uint16_t mask, int bit) { return (mask >> bit) & 1; };
  const auto byD = [&](int dis) {
    colour = has(D, dis) ? clMaroon : clBlack;
    return Line(tlExcludeFor, lblDISF[dis]);
  };
  colour = clBlack;
  switch (item.RestrictionKind) {
    case rkOnlyForAdvantage: {
      const int adv = LowestBit(item.RestrictionMask, lblADVCount);
      if (adv < 0) return TString();
      // The line names just the lowest advantage of the mask, but any shared bit satisfies it:
      // with mask 0x0006 and A = 0x0004 it names entry 1 and is still black.
      colour = (item.RestrictionMask & A) ? clBlack : clMaroon;
      return Line(tlOnlyForADV, lblADVF[adv]);
    }
    case rkOnlyForDisadvantage: {
      const int dis = LowestBit(item.RestrictionMask, lblDISCount);
      if (dis < 0) return TString();
      colour = (item.RestrictionMask & D) ? clBlack : clMaroon;
      return Line(tlOnlyForDIS, lblDISF[dis]);
    }
    case rkFixedExclusion: {
      const int dis = FixedExclusion(item);
      if (dis >= 0) return byD(dis);
      // A fixed exclusion that names no disadvantage falls through to the general rules below.
      break;
    }
    default:
      break;
  }
  // The general rules of the category.
  switch (item.Category) {
    case tcShipHull:
      if (item.Flags & 0x1000) return byD(2);
      // Unlike the other exclusions, this line appears only for a player who has disadvantage 7,
      // so it is always maroon.
      if ((item.Flags & 0x2000) && has(D, 7) && item.RestrictionKind != rkOpen) {
        colour = clMaroon;
        return Line(tlExcludeFor, lblDISF[7]);
      }
      return TString();
    case tcShipEngine:
      // The line is left out when bit 13 is set both in the item's mask and in the player's
      // advantages.
      if ((item.Flags & 0x0020) && !(has(item.RestrictionMask, 13) && has(A, 13))) return byD(3);
      return TString();
    case tcShipBomb:
      if (item.Flags & 0x0020) return byD(4);
      return TString();
    case tcShipMineBlow:
      return byD(2);
    case tcOrbitalStargate:
      return byD(0);
    case tcOrbitalMassDrive:
      return byD(1);
    default:
      return TString();
  }
}

bool ShowBaseInfo(const TBaseTechnology& item, QWidget* form, uint8_t starbase, uint8_t raceType,
                  const TPlayer* shown) {
  TInfoControls c;
  if (!FindControls(form, c)) return false;

  SetText(c.name, item.GetName());
  DrawIcon(item, *c.icon, raceType, shown);
  const double need = ShowLevels(item, c);
  ShowCosts(item, starbase, c);
  ShowResearchNeed(need, c);

  // Without an own player both masks are 0: "only for" lines come out maroon and exclusions black.
  const uint16_t A = PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Advantage : 0;
  const uint16_t D = PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Disadvantage : 0;
  TColor colour = clBlack;
  const TString line = RestrictionLine(item, A, D, colour);
  SetText(c.restriction, line.c_str());
  SetLabelColour(c.restriction, colour);
  return true;
}

}  // namespace Game
