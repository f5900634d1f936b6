/*
 * Holds the technology items a player has, in places addressed by category and index like the
 * catalogue in PlayerState().Technology. A place points either at its own copy, fitted to a race
 * by PutCopy, or, in a borrowed set, straight at the catalogue's item. The catalogue has to be
 * there before a set is constructed, because it fixes the number of places. Stored data, server
 * messages and received designs fill the places; UpdateCosts then derives prices from the
 * catalogue and the player's levels. AddItem and UnpackTechnology also stamp the set with the
 * model time and notify the main form.
 */
#include "client/model/players/designs/playertechnology.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/designs/playerparts.h"
#include "client/model/players/tech/technology.h"

namespace Game {

namespace {

// The template number of the new-technology event.
constexpr uint8_t NewTechnologyEvent = 7;

// Players are known here by address (the owner a caller names, SelfPlayer).
const TRaceDefinition& RaceOf(const void* first, const void* second) {
  // Static, because the function returns a reference: the neutral race must outlive the call when
  // neither address has parts entered.
  static const TRaceDefinition neutral;
  if (const TPlayerParts* parts = PlayerParts(first)) return *parts->Race;
  if (const TPlayerParts* parts = PlayerParts(second)) return *parts->Race;
  return neutral;
}

int32_t NumberOf(const void* player) {
  const TPlayerParts* parts = PlayerParts(player);
  return parts ? *parts->Number : 0;
}

// The event names the technology's group in the template's brackets. A
// technology of no group leaves those brackets out with the blank before them,
// so that the event reads whole ("New technology: Scout.", not "Scout ()."):
// the group is expanded as a mark no text holds, which is then taken out.
TString NewTechnologyText(const char* name, const char* group) {
  if (group[0] != '\0') {
    const char* const args[2] = {name, group};
    return FormatMailTemplate(NewTechnologyEvent, args, 2);
  }
  const char kNoGroup = '\x01';
  const char mark[2] = {kNoGroup, '\0'};
  const char* const args[2] = {name, mark};
  std::string text = FormatMailTemplate(NewTechnologyEvent, args, 2).c_str();
  // Given "Scout (mark).", the cut widens from the mark to both brackets and then to the blank
  // before them, leaving "Scout.". A mark not directly inside brackets is taken out alone. The
  // search goes on from the cut, so a template that names the group twice is handled too.
  for (size_t at = text.find(kNoGroup); at != std::string::npos; at = text.find(kNoGroup, at)) {
    size_t from = at, to = at + 1;
    if (from > 0 && to < text.size() && text[from - 1] == '(' && text[to] == ')') {
      --from;
      ++to;
      while (from > 0 && text[from - 1] == ' ') --from;
    }
    text.erase(from, to - from);
    at = from;
  }
  return TString(text.c_str());
}

void TerraformingChanged(uint8_t category) {
  if (category == tcPlanetaryTerraforming && PlayerState().UpdateTerraformPotential)
    PlayerState().UpdateTerraformPotential();
}

bool OldVersion(uint16_t version) {
  // The version is packed as 3, 4, 4 and 5 bits from the lowest up. Only 137, 2185 and 4233 count
  // as old: 1 + 8 + 128 for the three lower parts, plus 2048 times 0, 1 or 2.
  const uint32_t a = version & 7, b = (version >> 3) & 15, c = (version >> 7) & 15, d = version >> 11;
  return a == 1 && b == 1 && c == 1 && d < 3;
}

}  // namespace

// Without a catalogue each category gets no places, and the set does not grow later.
TPlayerTechnology::TPlayerTechnology(uint8_t borrowed) : m_Borrowed(borrowed) {
  for (uint32_t c = 0; c < TechnologyCategoryCount; ++c)
    m_Places[c].resize(PlayerState().Technology ? PlayerState().Technology->Count(c) : 0);
}

// No counts are written, so Load must run on a set with the same number of places per category. A
// borrowed set writes just the presence bytes, since its items can be found again in the
// catalogue.
void TPlayerTechnology::Save(TByteWriter& out) const {
  out.U32(m_Time);
  for (const std::vector<TPlace>& places : m_Places) {
    for (const TPlace& place : places) {
      out.U8(place.item ? 1 : 0);
      if (place.item && !m_Borrowed) place.item->Save(out);
    }
  }
}

bool TPlayerTechnology::Load(TByteReader& in, uint16_t fileVersion) {
  if (!in.U32(m_Time)) return false;
  const bool old = OldVersion(fileVersion);
  for (uint32_t c = 0; c < TechnologyCategoryCount; ++c) {
    uint32_t count = Count(c);
    // Old data has one ship electrical place fewer, so the last place gets no byte; reading one
    // would shift everything after it.
    if (old && c == tcShipElectrical && count > 0) --count;
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t present = 0;
      if (!in.U8(present)) return false;
      if (present == 0) continue;
      TPlace& place = m_Places[c][i];
      if (m_Borrowed) {
        place.owned.reset();
        place.item = PlayerState().Technology ? PlayerState().Technology->Item(c, i) : nullptr;
        continue;
      }
      std::unique_ptr<TBaseTechnology> item = CreateTechnologyItem(c);
      if (!item->Load(in)) return false;
      const TBaseTechnology* source = PlayerState().Technology ? PlayerState().Technology->Item(c, i) : nullptr;
      if (c == tcShipHull) {
        // The slots come from the catalogue's hull, not from the stored item. A missing source
        // makes the cast null and skips the step.
        if (const auto* hull = dynamic_cast<const TShipHull*>(source)) static_cast<TShipHull&>(*item).ShareSlots(*hull);
      } else if (c == tcOrbitalHull) {
        if (const auto* hull = dynamic_cast<const TOrbitalHull*>(source))
          static_cast<TOrbitalHull&>(*item).ShareSlots(*hull);
      } else if (c == tcShipMiningRobot && old) {
        auto& robot = static_cast<TShipMiningRobot&>(*item);
        robot.Mining = static_cast<int16_t>(robot.Mining * 2);
      }
      // The plain pointer is taken before the move, which leaves item null.
      place.item = item.get();
      place.owned = std::move(item);
    }
  }
  return true;
}

// Puts a fresh copy of the catalogue's item into the place and deletes the copy held before, so
// pointers to that one must not be used afterwards. The indexes are not checked here: callers test
// InRange first. Null means the catalogue has no such item, and the place is unchanged.
TBaseTechnology* TPlayerTechnology::PutCopy(uint8_t category, uint8_t index, const TRaceDefinition& race) {
  const TBaseTechnology* source = PlayerState().Technology ? PlayerState().Technology->Item(category, index) : nullptr;
  if (source == nullptr) return nullptr;
  std::unique_ptr<TBaseTechnology> copy = CreateTechnologyItem(category);
  copy->Assign(*source, race);
  TPlace& place = m_Places[category][index];
  place.item = copy.get();
  place.owned = std::move(copy);  // the old item, if any, goes here
  return place.item;
}

TBaseTechnology* TPlayerTechnology::AddItem(TPlayer& owner, uint8_t category, uint8_t index) {
  if (!InRange(category, index)) return nullptr;
  TPlace& place = m_Places[category][index];
  if (m_Borrowed) {
    place.owned.reset();
    place.item = PlayerState().Technology ? PlayerState().Technology->Item(category, index) : nullptr;
    const TPlayerParts* parts = PlayerParts(&owner);
    // In a borrowed set, a stargate with a negative mass or range limit also sets bit 0x0002 in
    // the owner's race, provided the owner's parts are entered.
    if (category == tcOrbitalStargate && parts != nullptr) {
      if (const auto* gate = dynamic_cast<const TOrbitalStargate*>(place.item))
        if (gate->MassLimit < 0 || gate->RangeLimit < 0) parts->Race->Advantage |= 0x0002;
    }
    NotifyMainForm(nkTechnology, tnAlienAdded, NumberOf(&owner));
  } else {
    // When the catalogue lacks the item, the place is answered as it stands, with no time stamp
    // and no notice.
    if (PutCopy(category, index, RaceOf(PlayerState().SelfPlayer, &owner)) == nullptr) return place.item;
    TerraformingChanged(category);
    NotifyMainForm(nkTechnology, tnSelfAdded, NumberOf(PlayerState().SelfPlayer));
  }
  m_Time = Server().ServerParams.ModelTime;
  return place.item;
}

// Best means the highest index: the search runs from the end and stops at the first item that is
// not alien and has the flags of mask. A mask of 0xFFFF accepts any flags; 255 means nothing was
// found.
uint8_t TPlayerTechnology::FindBestItem(uint32_t category, uint16_t mask) const {
  for (uint32_t i = Count(category); i-- > 0;) {
    const TBaseTechnology* item = Item(category, i);
    if (item == nullptr || (item->Flags & tfAlien)) continue;
    if (mask != 0xFFFF && !item->HasFlags(mask)) continue;
    return static_cast<uint8_t>(i);
  }
  return 255;
}

void TPlayerTechnology::UpdateCosts(const int16_t levels[6]) {
  for (uint32_t c = 0; c < TechnologyCategoryCount; ++c) {
    for (uint32_t i = 0; i < Count(c); ++i) {
      TBaseTechnology* item = Item(c, i);
      const TBaseTechnology* source = PlayerState().Technology ? PlayerState().Technology->Item(c, i) : nullptr;
      if (item == nullptr || source == nullptr || (item->Flags & tfLowestCost)) continue;
      // A field exactly at its requirement leaves the costs as they are.
      int surplus = INT32_MAX;
      bool justReached = false;
      for (int j = 0; j < 6; ++j) {
        const int16_t d = static_cast<int16_t>(levels[j] - item->Required[j]);
        // A field that requires nothing does not count as just reached, yet still enters the
        // minimum: with level 0 there, the surplus is 0 and the full price applies.
        if (d == 0 && item->Required[j] > 0) justReached = true;
        surplus = std::min<int>(surplus, d);
      }
      if (justReached) continue;
      // Each level of the weakest field's surplus takes off 4 percent: 3 levels make 12, so a base
      // of 50 costs 44. 19 levels give exactly 76; from 20 on the cap applies and tfLowestCost
      // lets later calls skip the item.
      int percent = 4 * surplus;
      if (percent > 76) {
        percent = 76;
        item->Flags |= tfLowestCost;
      }
      for (int k = 0; k < 4; ++k) {
        // Starting from the catalogue's cost, not the item's own, keeps repeated calls from adding
        // up their discounts.
        const int base = source->Cost[k];
        int cost = base - base * percent / 100;
        if (cost < 1 && base > 0) cost = 1;
        item->Cost[k] = static_cast<int16_t>(std::clamp(cost, -32768, 32767));
      }
    }
  }
}

// Fills only places that hold nothing, so items already there keep their flags and costs. Neither
// the set's time nor the main form is touched.
void TPlayerTechnology::AddDesignTechnologies(const TRaceDefinition& race, const TDesignItem& design) {
  auto ensure = [&](uint8_t category, uint8_t index) {
    if (InRange(category, index) && m_Places[category][index].item == nullptr) PutCopy(category, index, race);
  };
  ensure(design.HullCategory(), design.HullIndex());
  for (const TDesignSlot& slot : design.Slots)
    if (slot.Filled()) ensure(slot.Category, slot.Index);
}

void TPlayerTechnology::MailNewTechnology(uint8_t category, uint8_t index, const TMessageContext& message) const {
  if (Server().UniverseState & usRepair) return;
  const TBaseTechnology* item = PlayerState().Technology ? PlayerState().Technology->Item(category, index) : nullptr;
  if (item == nullptr || Server().EventSwitches[NewTechnologyEvent] == 0) return;
  // Items that require no level in any field are not announced.
  if (std::none_of(std::begin(item->Required), std::end(item->Required), [](int16_t r) { return r > 0; })) return;

  const char* group = "";
  for (int g = 0; g < lblGroupTechnologyCount; ++g) {
    // The lowest set bit names the group: a mask of 6 gives group 1.
    if (item->GroupMask & (1u << g)) {
      group = lblGroupTechnologyF[g].c_str();
      break;
    }
  }
  const TString text = NewTechnologyText(item->GetName(), group);

  bEMsg event;
  event.Time = Server().ServerParams.ModelTime;
  event.Template = NewTechnologyEvent;
  event.ObjectFlag = 3;
  event.Key[0] = category;
  event.Key[1] = index;
  event.TextLength = static_cast<uint16_t>(std::min<uint32_t>(text.Length() + 1, 0xFFFF));
  event.Text = text.c_str();
  AddReceivedMail(event, message);
}

bool TPlayerTechnology::UnpackTechnology(const TPlayer& owner, TByteReader& in, const TMessageContext& message) {
  Server().MessageTrace += "TM ";
  if (m_Time > Server().ServerParams.ModelTime) return false;
  uint8_t kind = 0;
  if (!in.U8(kind)) return false;
  static const char* const TraceNames[4] = {nullptr, "NewSelf ", "NewAlien ", "ClearAlienFLG "};
  // This test has to come before TraceNames is indexed with kind.
  if (kind < tmNewSelf || kind > tmClearAlienFlag) {
    Server().MessageTrace += "end unpack ";
    return false;
  }
  Server().MessageTrace += TraceNames[kind];
  uint8_t category = 0, index = 0;
  in.U8(category);
  in.U8(index);
  if (!in.Ok()) return false;

  // A place the set or the catalogue does not have changes nothing.
  if (!InRange(category, index) || !PlayerState().Technology || !PlayerState().Technology->Item(category, index))
    return true;
  switch (kind) {
    case tmNewSelf:
    case tmNewAlien: {
      // Not null here, as the catalogue's item was checked above. The copy replaces an item
      // already in the place, so tfAlien is set afterwards, on the new one.
      TBaseTechnology* item = PutCopy(category, index, RaceOf(&owner, PlayerState().SelfPlayer));
      m_Time = Server().ServerParams.ModelTime;
      if (kind == tmNewSelf) {
        TerraformingChanged(category);
        MailNewTechnology(category, index, message);
        NotifyMainForm(nkTechnology, tnSelfAdded, NumberOf(PlayerState().SelfPlayer));
      } else {
        item->Flags |= tfAlien;
        NotifyMainForm(nkTechnology, tnAlienAdded, NumberOf(PlayerState().SelfPlayer));
      }
      return true;
    }
    default: {
      // The item itself stays and only loses its alien flag, which lets FindBestItem choose it;
      // the player is then told of it as of a new technology.
      if (TBaseTechnology* item = Item(category, index)) item->Flags &= static_cast<uint16_t>(~tfAlien);
      m_Time = Server().ServerParams.ModelTime;
      MailNewTechnology(category, index, message);
      NotifyMainForm(nkTechnology, tnAlienCleared, NumberOf(PlayerState().SelfPlayer));
      return true;
    }
  }
}

}  // namespace Game
