// The incidents the server reports at a planet: a comet, an earthquake,
// bombing, mineral packets, attacks, capture, abandonment, fleets scrapped or
// upgraded there. Each reads its record, mirrors the losses or gains and files
// one event.
//
// Records after the sub-code:
//   6 "CometCrash "           nothing
//   9 "Capture "              nothing
//   10 "KillAttacker "        attacker u8, colonists killed i32
//   11 "LostAttacker "        nothing
//   12 "Abandon "             reason u8, player u8
//   13 "MPAttack ", 14 "MPArrived " packet key (8), amounts f32[3], colonists
//                             i32, defences u8, factories i16, mines i16
//   15 "MPCrash "             packet key (8)
//   20 "ScrapFleet2Planet "   fleet key (8), then u32[4] (three minerals and
//                             colonists) only for an own planet
//   32 "Bombardment "         fleet key (8), percent i32, colonists i32, mines
//                             i16, factories i16, defences u8
//   41 "FleetBegUpgrade "     fleet key (8), value i32, flag u8
//   52 "FleetTarget2Transfer " fleet key (8), flag u8
//   53 "Earthquake "          colonists i32, mines i16, factories i16,
//                             defences u8, scanner u8 (255 none lost)
//   54 "DefOrbitalAttack "    player a u8, player b u8, value u32
#include <cmath>
#include <cstdio>
#include <string>

#include "client/foundation/base/floatcast.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/planets/planet.h"

namespace Game {

namespace {

// Catalogue entries of the planetary queue whose names the losses texts use.
enum : uint8_t { qiMines = 0, qiFactories = 1, qiScanner = 6, qiDefences = 7 };

// Gives an empty string when no technology is loaded or the catalogue has no such item, so a text
// line can lose its label but building it never fails.
std::string CatalogueName(uint8_t category, uint8_t index) {
  const TBaseTechnology* item = PlayerState().Technology ? PlayerState().Technology->Item(category, index) : nullptr;
  return item ? item->GetName() : "";
}

std::string PlayerName(uint8_t player) { return WorldPlayers().DisplayName(player, false).c_str(); }

std::string ObjectName(const TObjectKey& key) {
  const TListObject* o = Game::FindObject(key);
  return o ? o->GetName().c_str() : "???";
}

// The unit is passed on every call; a format with only two conversions ignores it, as printf
// formatting allows for surplus arguments. Text beyond 255 characters is cut off.
std::string Line(const char* format, const std::string& label, long value, const char* unit = "") {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, label.c_str(), value, unit);
  return buffer;
}

// Losses as one record reports them. Fields a record does not carry stay 0, which Lose and Text
// both treat as no loss, so a case fills in only what it reads.
struct TLosses {
  int32_t colonists = 0;
  int16_t mines = 0, factories = 0;
  uint8_t defences = 0;
  // Summed in 64 bits: colonists near the limit and a few defences are losses.
  bool Any() const { return int64_t{colonists} + defences + factories + mines > 0; }
  // One line per loss above 0, "--" when none.
  std::string Text() const {
    std::string text;
    if (colonists > 0) text += Line("%s: %ld\n", lblMovingMineralF[3].c_str(), colonists);
    if (defences > 0) text += Line("%s: %ld\n", CatalogueName(tcPlanetaryQueue, qiDefences), defences);
    if (mines > 0) text += Line("%s: %ld\n", CatalogueName(tcPlanetaryQueue, qiMines), mines);
    if (factories > 0) text += Line("%s: %ld\n", CatalogueName(tcPlanetaryQueue, qiFactories), factories);
    return text.empty() ? "--\n" : text;
  }
};

// Stops at 0 instead of going negative: a count of 3 less 5 gives 0, and 8 less 5 gives 3. A zero
// or negative d changes nothing.
void Decrease(int16_t& count, int d) {
  if (d > 0) count = count >= d ? static_cast<int16_t>(count - d) : 0;
}

// Applies the losses to the local copy of the planet. Population is handled before the building
// because a planet without a building still has colonists to lose.
void Lose(TPlanet& planet, const TLosses& l) {
  // A loss that reaches the whole population leaves 1, not 0: 300 lost of 300 gives 1, 100 lost of
  // 300 gives 200. Emptying the planet is left to ClearOwner, as in scAbandon.
  if (l.colonists > 0)
    planet.Planet.Population = l.colonists < planet.Planet.Population ? planet.Planet.Population - l.colonists : 1;
  TPlanetBuilding* b = planet.Building();
  if (b == nullptr) return;
  Decrease(b->Mines, l.mines);
  Decrease(b->Factories, l.factories);
  if (l.defences > 0) {
    b->DefenceCount = b->DefenceCount >= l.defences ? static_cast<uint8_t>(b->DefenceCount - l.defences) : 0;
    // Count and kind are kept in step: once the last defence is gone, no kind of defence may stay
    // recorded.
    if (b->DefenceCount == 0) b->DefenceIndex = NoInstallation;
  }
}

// Collects the arguments of one event. The order of the Add calls is the order in which the
// template receives them, so reordering them changes the text. There is room for five and Add does
// not check; scMPAttack and scBombardment by an own fleet already use all five.
struct TArgs {
  std::string text[5];
  int count = 0;
  TArgs& Add(std::string s) {
    text[count++] = std::move(s);
    return *this;
  }
  // The pointers refer to the strings held here, so they are good only while this object lives.
  // Slots not filled are empty strings and lie beyond count.
  void Send(const TPlanet& planet, uint32_t number, const TMessageContext& message) const {
    const char* args[5] = {text[0].c_str(), text[1].c_str(), text[2].c_str(), text[3].c_str(), text[4].c_str()};
    planet.Event(number, args, count, message);
  }
};

// Abandon reasons 0-11 and their templates; 3 and 4 depend on who acted.
constexpr uint32_t AbandonTemplates[12] = {20, 21, 22, 0, 0, 28, 29, 30, 31, 32, 33, 34};

}  // namespace

// Each case with a record reads all of it, checks the reader, and only then changes the planet, so
// a record that is too short returns false and leaves the planet as it was. Name and owner are
// taken at the start and describe the planet as it stood before the incident.
bool TPlanet::MessageIncident(uint8_t code, TByteReader& in, const TMessageContext& message) {
  const uint8_t self = WorldPlayers().SelfNumber();
  const std::string name = GetName().c_str();
  const uint8_t owner = Object.IdOwner;
  TArgs args;
  switch (code) {
    case scCometCrash: {
      // The trace is extended before anything is read, so the name of an incident whose record
      // then fails is still in it.
      Server().MessageTrace += "CometCrash ";
      args.Add(name);
      if (owner == 0) {
        args.Send(*this, 14, message);
      } else if (owner == self) {
        args.Send(*this, 16, message);
      } else {
        args.Add(PlayerName(owner)).Send(*this, 15, message);
      }
      return true;
    }
    case scCapture:
      Server().MessageTrace += "Capture ";
      Planet.Flags |= plDetails;
      FinishObjectMessage(this, false);
      // The record carries no player and the owner is not changed here: the text names whoever the
      // planet already belongs to when this message arrives.
      args.Add(name).Add(PlayerName(owner)).Send(*this, 62, message);
      return true;
    case scKillAttacker: {
      Server().MessageTrace += "KillAttacker ";
      uint8_t attacker = 0;
      TLosses l;
      in.U8(attacker);
      in.I32(l.colonists);
      if (!in.Ok()) return false;
      // Only colonists are set; mines, factories and defences stay 0, so a building is left
      // untouched.
      Lose(*this, TLosses{l.colonists});
      FinishObjectMessage(this, false);
      args.Add(name).Add(PlayerName(attacker)).Add(std::to_string(l.colonists)).Send(*this, 64, message);
      return true;
    }
    case scLostAttacker:
      Server().MessageTrace += "LostAttacker ";
      FinishObjectMessage(this, false);
      args.Add(name).Add(PlayerName(owner)).Send(*this, 63, message);
      return true;
    case scAbandon: {
      Server().MessageTrace += "Abandon ";
      uint8_t reason = 0, player = 0;
      in.U8(reason);
      in.U8(player);
      if (!in.Ok()) return false;
      args.Add(name);
      // A reason of 12 or more gives 0, which means no event; the planet is cleared all the same.
      // Reasons 3 and 4 are 0 in the table and get their number below.
      uint32_t number = reason < 12 ? AbandonTemplates[reason] : 0;
      // The number and the added name must be chosen together. If another player acted, 25 names
      // that player; if the own player acted on an own planet, 23 needs no second name; on someone
      // else's planet, 24 names the owner.
      if (reason == 3) {
        if (player != self) {
          number = 25;
          args.Add(PlayerName(player));
        } else if (owner == self) {
          number = 23;
        } else {
          number = 24;
          args.Add(PlayerName(owner));
        }
      } else if (reason == 4) {
        number = player == self ? 26 : 27;
        // Names the other side: the owner when the own player acted, otherwise the acting player.
        args.Add(PlayerName(player == self ? owner : player));
      } else if (reason == 5) {
        args.Add(PlayerName(player));
      }
      // The event is filed before ClearOwner, while the planet still has its owner.
      if (number != 0) args.Send(*this, number, message);
      ClearOwner();
      FinishObjectMessage(this);
      return true;
    }
    case scMPAttack:
    case scMPArrived: {
      Server().MessageTrace += code == scMPAttack ? "MPAttack " : "MPArrived ";
      TObjectKey packet;
      float amounts[3] = {};
      TLosses l;
      packet.Read(in);
      for (float& a : amounts) in.F32(a);
      // The order here is defences, factories, mines, unlike scBombardment and scEarthquake, which
      // send mines, factories, defences.
      in.I32(l.colonists);
      in.U8(l.defences);
      in.I16(l.factories);
      in.I16(l.mines);
      if (!in.Ok()) return false;
      std::string minerals;
      for (int i = 0; i < 3; ++i) {
        // The amount is the server's float: it may be any value at all.
        Planet.Minerals[i] = AddToStock(Planet.Minerals[i], amounts[i]);
        if (amounts[i] != 0.0f) {
          char line[128];
          std::snprintf(line, sizeof line, "%s: %.1fkT\n", lblMineralF[i].c_str(), static_cast<double>(amounts[i]));
          minerals += line;
        }
      }
      if (minerals.empty()) minerals = "--\n";
      Lose(*this, l);
      FinishObjectMessage(this, false);
      const bool losses = l.Any();
      // Both codes share this list, but scMPAttack inserts the packet's owner as second argument.
      // Four templates result: 55 and 56 for an attack, 51 and 52 for an arrival, the higher of
      // each pair when there were losses. The losses argument is passed even when it is empty.
      args.Add(std::to_string(packet.IdName));
      if (code == scMPAttack) args.Add(PlayerName(packet.Owner()));
      args.Add(name).Add(minerals).Add(losses ? l.Text() : "");
      args.Send(*this, code == scMPAttack ? (losses ? 56 : 55) : (losses ? 52 : 51), message);
      return true;
    }
    case scMPCrash: {
      Server().MessageTrace += "MPCrash ";
      TObjectKey packet;
      if (!packet.Read(in)) return false;
      // Nothing on the planet changes, so a redraw at its position is enough.
      RedrawIfVisible(Position);
      args.Add(std::to_string(packet.IdName)).Add(name);
      if (owner != 0) args.Add(PlayerName(owner));
      args.Send(*this, owner != 0 ? 54 : 53, message);
      return true;
    }
    case scScrapFleet2Planet: {
      Server().MessageTrace += "ScrapFleet2Planet ";
      TObjectKey fleet;
      uint32_t amounts[4] = {};
      fleet.Read(in);
      // The record's length depends on this: the four amounts follow the fleet key only for an own
      // planet. Reading them for another planet would run past its record. There they stay 0.
      const bool own = IsOwn();
      if (own)
        for (uint32_t& a : amounts) in.U32(a);
      if (!in.Ok()) return false;
      if (own) {
        // Unsigned amounts: the stocks stop at their limit rather than wrap.
        for (int i = 0; i < 3; ++i) Planet.Minerals[i] = SaturateInt32(int64_t{Planet.Minerals[i]} + amounts[i]);
        Planet.Population = SaturateInt32(int64_t{Planet.Population} + amounts[3]);
        FinishObjectMessage(this, false);
      }
      // For an own fleet the text depends on the planet: 87 without an owner, 89 with the amounts
      // on an own planet, 88 with the owner's name on a foreign one.
      if (fleet.Owner() == self) {
        args.Add(ObjectName(fleet)).Add(name);
        if (owner == 0) {
          args.Send(*this, 87, message);
        } else if (own) {
          std::string lines;
          for (int i = 0; i < 4; ++i)
            if (amounts[i] != 0)
              lines += Line("%s: %ld%s\n", lblMovingMineralF[i].c_str(), amounts[i], i < 3 ? "kT" : "");
          args.Add(lines.empty() ? "--\n" : lines).Send(*this, 89, message);
        } else {
          args.Add(PlayerName(owner)).Send(*this, 88, message);
        }
      } else {
        // Lists the minerals only; colonists that came with a foreign fleet are added to the
        // population above but not mentioned. If the planet is not an own one, the amounts are all
        // 0 and the text is "--".
        std::string lines;
        for (int i = 0; i < 3; ++i)
          if (amounts[i] != 0) lines += Line("%s: %ldkT\n", lblMineralF[i].c_str(), amounts[i]);
        args.Add(PlayerName(fleet.Owner())).Add(name).Add(lines.empty() ? "--\n" : lines).Send(*this, 90, message);
      }
      return true;
    }
    case scBombardment: {
      Server().MessageTrace += "Bombardment ";
      TObjectKey fleet;
      int32_t percent = 0;
      TLosses l;
      fleet.Read(in);
      in.I32(percent);
      in.I32(l.colonists);
      in.I16(l.mines);
      in.I16(l.factories);
      in.U8(l.defences);
      if (!in.Ok()) return false;
      Lose(*this, l);
      FinishObjectMessage(this, false);
      // Decides which side is named: the planet's owner for an own fleet, otherwise the fleet's
      // owner. The last amount is the remainder, so a percent of 30 is shown as 70.
      const bool ownFleet = fleet.Owner() == self;
      // The percent is the server's: what is left of it is taken in 64 bits.
      args.Add(name)
          .Add(PlayerName(ownFleet ? owner : fleet.Owner()))
          .Add(l.Text())
          .Add(std::to_string(100 - int64_t{percent}));
      if (ownFleet) args.Add(ObjectName(fleet));
      args.Send(*this, ownFleet ? 65 : 66, message);
      return true;
    }
    case scFleetBegUpgrade: {
      Server().MessageTrace += "FleetBegUpgrade ";
      TObjectKey fleet;
      int32_t value = 0;
      uint8_t flag = 0;
      fleet.Read(in);
      in.I32(value);
      in.U8(flag);
      if (!in.Ok()) return false;
      // The planet itself is unchanged; the flag only selects the template.
      args.Add(name).Add(ObjectName(fleet)).Add(std::to_string(value)).Send(*this, flag ? 86 : 85, message);
      return true;
    }
    case scFleetTarget2Transfer: {
      Server().MessageTrace += "FleetTarget2Transfer ";
      TObjectKey fleet;
      uint8_t flag = 0;
      fleet.Read(in);
      in.U8(flag);
      if (!in.Ok()) return false;
      // The planet's name is not among the arguments here, only the fleet's number and its owner.
      args.Add(std::to_string(fleet.IdName)).Add(PlayerName(fleet.Owner())).Send(*this, flag ? 103 : 102, message);
      return true;
    }
    case scEarthquake: {
      Server().MessageTrace += "Earthquake ";
      TLosses l;
      uint8_t scanner = 0;
      in.I32(l.colonists);
      in.I16(l.mines);
      in.I16(l.factories);
      in.U8(l.defences);
      in.U8(scanner);
      if (!in.Ok()) return false;
      // Without a loaded technology the index cannot be checked and is accepted; its name then
      // comes out empty. Otherwise an index outside the scanner catalogue rejects the record
      // before anything is changed.
      const bool scannerKnown =
          PlayerState().Technology == nullptr || scanner < PlayerState().Technology->Count(tcPlanetaryScanner);
      if (scanner != NoInstallation && !scannerKnown) return false;
      // Without a building nothing is applied, not even the colonists, but the event below is
      // still filed.
      if (m_pBuilding) {
        Lose(*this, l);
        // The index sent serves only for the text; whichever scanner the planet has recorded is
        // removed.
        if (scanner != NoInstallation) m_pBuilding->ScannerIndex = NoInstallation;
        FinishObjectMessage(this, false);
      }
      // Built here and not with TLosses::Text because the scanner line belongs between factories
      // and defences. With no losses the text stays empty instead of "--".
      std::string text;
      if (l.colonists > 0) text += Line("%s: %ld\n", lblMovingMineralF[3].c_str(), l.colonists);
      if (l.mines > 0) text += Line("%s: %ld\n", CatalogueName(tcPlanetaryQueue, qiMines), l.mines);
      if (l.factories > 0) text += Line("%s: %ld\n", CatalogueName(tcPlanetaryQueue, qiFactories), l.factories);
      if (scanner != NoInstallation)
        text += CatalogueName(tcPlanetaryQueue, qiScanner) + ": " + CatalogueName(tcPlanetaryScanner, scanner) + "\n";
      if (l.defences > 0) text += Line("%s: %ld\n", CatalogueName(tcPlanetaryQueue, qiDefences), l.defences);
      args.Add(name).Add(text).Send(*this, 17, message);
      return true;
    }
    case scDefOrbitalAttack: {
      Server().MessageTrace += "DefOrbitalAttack ";
      uint8_t a = 0, b = 0;
      uint32_t value = 0;
      in.U8(a);
      in.U8(b);
      in.U32(value);
      if (!in.Ok()) return false;
      // Names the opponent: if the own player is a, the text is 116 with b's name, otherwise 117
      // with a's name.
      args.Add(name)
          .Add(PlayerName(a == self ? b : a))
          .Add(std::to_string(value))
          .Send(*this, a == self ? 116 : 117, message);
      return true;
    }
    default:
      return UnknownSubCode();
  }
}

}  // namespace Game
