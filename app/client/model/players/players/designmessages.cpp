/*
 * Applies the server's design messages to the players' design lists and builds the commands that
 * ask for design changes. UnpackDesigns reads the sub-kind and passes the rest of the message to
 * one handler. Self and Alien read all records, then test them, and then start to change the
 * lists, so a short message or one refused by the test leaves the lists as they were. The Send
 * functions leave the local lists alone and just queue a command.
 */
#include "client/model/players/players/designmessages.h"

#include <memory>
#include <utility>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/net/commandsink.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/designs/playerdesigns.h"
#include "client/model/players/players/playermessages.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/technology.h"

namespace Game {

namespace {

constexpr uint8_t otPlanetType = 2, otFleetType = 7;

// One design record as read, before it is placed. Design owns the item until it is moved into a
// list; after that it is null. Predecessor stays NoDesign for other players' records, which don't
// carry it.
struct TReceived {
  uint8_t Number = 0;
  uint8_t Player = 0;
  uint8_t Predecessor = NoDesign;
  std::unique_ptr<TDesignItem> Design;
};

bool ReadSlots(TByteReader& in, TDesignItem& d) {
  in.U8(d.SlotCount);
  d.Slots.assign(d.SlotCount, TDesignSlot());
  for (TDesignSlot& s : d.Slots) {
    in.U8(s.Category);
    in.U8(s.Index);
    in.U8(s.Count);
    // The category is tested for filled slots only, so an empty slot may carry any value there.
    if (s.Filled() && s.Category >= TechnologyCategoryCount) return in.Fail();
  }
  return in.Ok();
}

// Reads n records; the design numbers must name a list slot.
bool ReadRecords(TByteReader& in, bool own, std::vector<TReceived>& out) {
  uint8_t n = 0;
  if (!in.U8(n)) return false;
  out.resize(n);
  for (TReceived& r : out) {
    r.Design = std::make_unique<TDesignItem>();
    TDesignItem& d = *r.Design;
    in.U8(r.Number);
    in.U8(r.Player);
    if (!ReadServerText(in, d.Name)) return false;
    in.U8(d.RaceType);
    in.U8(d.Kind);
    // Another player's record lacks these fields, and the plan below, so its design keeps the
    // defaults.
    if (own) {
      in.U8(d.Alias);
      in.U8(r.Predecessor);
      in.U8(d.Related);
      in.U32(d.BeBuild);
      in.U32(d.WasIsBuild);
      in.U32(d.IsUsed);
    }
    if (!ReadSlots(in, d)) return false;
    if (own && !d.Plan.Unpack(in)) return false;
    // OwnRecordsTaken uses the number as an index into an array of MaxDesigns entries, so the
    // range must be settled here.
    if (r.Number >= MaxDesigns) return in.Fail();
    d.Plan.Design = r.Number;
  }
  return in.Ok();
}

// A record that a design already in its slot would refuse refuses the whole
// message before anything changes (slots filled by earlier records of the
// same message count as held).
bool OwnRecordsTaken(const TPlayerDesigns& list, const std::vector<TReceived>& records) {
  // If two records name the empty slot 3, the first fills it and the second becomes a take-over,
  // which has to pass CanTakeOver although the list itself holds nothing there yet.
  bool held[MaxDesigns] = {};
  for (const TReceived& r : records) {
    if (r.Player != PlayerState().SelfPlayer->Number) continue;
    if ((held[r.Number] || list.Design(r.Number) != nullptr) && !TDesignItem::CanTakeOver(*r.Design)) {
      Server().MessageTrace += "design refused ";
      return false;
    }
    held[r.Number] = true;
  }
  return true;
}

bool Self(TPlayerDesigns& list, TByteReader& in) {
  std::vector<TReceived> records;
  if (!ReadRecords(in, true, records) || PlayerState().SelfPlayer == nullptr) return false;
  if (!OwnRecordsTaken(list, records)) return false;
  for (TReceived& r : records) {
    if (r.Player != PlayerState().SelfPlayer->Number) continue;
    if (TDesignItem* existing = list.Design(r.Number)) {
      // The item already in the slot stays the same object and is given the record, rather than
      // being replaced by a new one.
      if (!existing->AssignReceived(*r.Design, *PlayerState().SelfPlayer)) return false;
    } else {
      // r.Design is null after this move, so the steps below reach the design through the list.
      list.SetDesign(r.Number, std::move(r.Design));
      // A new design 5 with predecessor 2 sets design 2's Related to 5. This happens only when the
      // record fills an empty slot, not on a take-over.
      if (r.Predecessor != NoDesign)
        if (TDesignItem* before = list.Design(r.Predecessor)) before->Related = r.Number;
      list.Design(r.Number)->AddMissingParts(*PlayerState().SelfPlayer);
    }
    list.Design(r.Number)->CalcSummary(*PlayerState().SelfPlayer);
    list.SetTime(Server().ServerParams.ModelTime);
  }
  NotifyMainForm(nkDesigns, dnOwn, PlayerState().SelfPlayer->Number);
  return true;
}

// Tests the place first, so a hull the owner already has does not go through AddItem again.
void GainHull(TPlayer& owner, const TDesignItem& d) {
  if (owner.Technologies.Item(d.HullCategory(), d.HullIndex()) == nullptr)
    owner.Technologies.AddItem(owner, d.HullCategory(), d.HullIndex());
}

// Null tells the callers to skip the record: there is no such player, or it is the own player,
// whose designs come through Self.
TPlayer* AlienOwner(const TReceived& r) {
  TPlayer* p = PlayerState().Players != nullptr ? PlayerState().Players->Player(r.Player) : nullptr;
  return p == PlayerState().SelfPlayer ? nullptr : p;
}

// As OwnRecordsTaken, for the designs of other players: a record that takes
// over a design of the same kind must be taken.
bool AlienRecordsTaken(const std::vector<TReceived>& records) {
  std::vector<std::pair<uint16_t, uint8_t>> earlier;  // (player and number, kind) of earlier records
  for (const TReceived& r : records) {
    const TPlayer* p = AlienOwner(r);
    if (p == nullptr) continue;
    // The player's number goes in the high byte, so equal design numbers of two players stay
    // apart: player 3, design 5 gives 3 * 256 + 5 = 773.
    const uint16_t slot = static_cast<uint16_t>(r.Player << 8 | r.Number);
    const TDesignItem* existing = p->Designs.Design(r.Number);
    bool sameKind = existing != nullptr && existing->Kind == r.Design->Kind;
    // The loop runs to the end on purpose, because the latest earlier record decides what the slot
    // will hold. If the list has kind 1 there and an earlier record brings kind 2, another record
    // of kind 2 is a take-over, while one of kind 1 is a replacement.
    for (const auto& [at, kind] : earlier)
      if (at == slot) sameKind = kind == r.Design->Kind;
    if (sameKind && !TDesignItem::CanTakeOver(*r.Design)) {
      Server().MessageTrace += "design refused ";
      return false;
    }
    earlier.emplace_back(slot, r.Design->Kind);
  }
  return true;
}

bool Alien(TByteReader& in) {
  std::vector<TReceived> records;
  if (!ReadRecords(in, false, records)) return false;
  if (!AlienRecordsTaken(records)) return false;
  for (TReceived& r : records) {
    TPlayer* p = AlienOwner(r);
    if (p == nullptr) continue;
    TPlayerDesigns& list = p->Designs;
    TDesignItem* existing = list.Design(r.Number);
    if (existing != nullptr && existing->Kind == r.Design->Kind) {
      if (!existing->AssignReceived(*r.Design, *p)) return false;
    } else {
      if (existing != nullptr) {
        // Another hull under the same number: the old design moves aside while
        // objects still use it.
        const uint8_t type = existing->IsShip() ? otFleetType : otPlanetType;
        const uint8_t moved = list.MoveToFreeSlot(*p, r.Number);
        // 255 means the old design was not moved; SetDesign below then puts the new one in its
        // slot.
        if (moved != 255) {
          // Objects that used the old number are pointed at the moved design. If no world exists
          // or ReplaceDesign answers false, the moved design is dropped again and its slot becomes
          // free.
          const bool used = PlayersWorld() != nullptr && PlayersWorld()->ReplaceDesign(r.Number, moved, r.Player, type);
          if (!used) list.DropDesign(moved);
        }
      }
      // The hull is taken from r.Design, so this has to come before the move in the next line.
      GainHull(*p, *r.Design);
      list.SetDesign(r.Number, std::move(r.Design));
      list.Design(r.Number)->AddMissingParts(*p);
    }
    list.Design(r.Number)->CalcSummary(*p);
    list.SetTime(Server().ServerParams.ModelTime);
    NotifyMainForm(nkDesigns, dnChanged, r.Player);
  }
  return true;
}

// Own designs are dropped from the list handed in, others from their player's list. For an unknown
// player no list changes, but the notice still goes out, with player 0, and the world is still
// told.
bool Drop(TPlayerDesigns& own, TByteReader& in) {
  uint8_t number = 0, player = 0;
  in.U8(number);
  if (!in.U8(player)) return false;
  TPlayer* p = PlayerState().Players != nullptr ? PlayerState().Players->Player(player) : nullptr;
  TPlayerDesigns* list = p == nullptr ? nullptr : p == PlayerState().SelfPlayer ? &own : &p->Designs;
  if (list != nullptr) {
    list->DropDesign(number);
    list->SetTime(Server().ServerParams.ModelTime);
  }
  NotifyMainForm(nkDesigns, dnDropped, p != nullptr ? player : 0);
  if (PlayersWorld() != nullptr) PlayersWorld()->DropDesign(number, player);
  return true;
}

bool RefreshBuild(TPlayerDesigns& own, TByteReader& in) {
  uint8_t number = 0;
  uint32_t counters[3] = {};
  in.U8(number);
  for (uint32_t& c : counters) in.U32(c);
  // All three counters are read before the design is touched, so a short message can't leave it
  // half updated. A number without a design is accepted and ignored.
  if (!in.Ok()) return false;
  if (TDesignItem* d = own.Design(number)) {
    d->BeBuild = counters[0];
    d->WasIsBuild = counters[1];
    d->IsUsed = counters[2];
    own.SetTime(Server().ServerParams.ModelTime);
    NotifyMainForm(nkDesigns, dnCounters, number);
  }
  return true;
}

bool Relation(TPlayerDesigns& own, TByteReader& in) {
  uint8_t number = 0, related = 0;
  in.U8(number);
  if (!in.U8(related)) return false;
  TDesignItem* d = own.Design(number);
  // Both designs must exist; otherwise the message counts as handled and changes nothing.
  if (d != nullptr && own.Design(related) != nullptr) {
    d->Related = related;
    NotifyMainForm(nkDesigns, dnRelation, 0);
  }
  return true;
}

bool Alias(TPlayerDesigns& own, TByteReader& in) {
  uint8_t number = 0, letter = 0;
  in.U8(number);
  if (!in.U8(letter)) return false;
  if (TDesignItem* d = own.Design(number)) {
    d->Alias = letter;
    // A changed letter is announced with the same notice as a changed relation.
    NotifyMainForm(nkDesigns, dnRelation, 0);
  }
  return true;
}

bool ChangePlan(TPlayerDesigns& own, TByteReader& in) {
  uint8_t number = 0;
  // Unpacking into a local plan keeps the design's present plan when the message is short.
  TBattlePlan plan;
  in.U8(number);
  if (!plan.Unpack(in)) return false;
  if (TDesignItem* d = own.Design(number)) {
    d->Plan = plan;
    // The plan's own design number is overwritten, as in ReadRecords, so it matches the slot that
    // holds it.
    d->Plan.Design = number;
  }
  return true;
}

// Always true, so a Send function fails only when CanSendCommands says no. A temporary writer may
// be passed through its chained calls, since it lives until the calling expression ends.
bool Queue(TByteWriter& command) {
  QueueCommand(command);
  return true;
}

}  // namespace

// The trace gets the sub-kind before the handler runs, so a refused own record leaves "Self design
// refused " in it.
bool UnpackDesigns(TPlayerDesigns& own, TByteReader& in) {
  uint8_t kind = 0;
  if (!in.U8(kind)) return false;
  switch (kind) {
    case dmSelf:
      Server().MessageTrace += "Self ";
      return Self(own, in);
    case dmAlien:
      Server().MessageTrace += "Alien ";
      return Alien(in);
    case dmDrop:
      Server().MessageTrace += "Drop ";
      return Drop(own, in);
    case dmRefreshBuild:
      Server().MessageTrace += "RefreshBuild ";
      return RefreshBuild(own, in);
    case dmRelation:
      Server().MessageTrace += "Relation ";
      return Relation(own, in);
    case dmAlias:
      Server().MessageTrace += "Aliace ";
      return Alias(own, in);
    case dmPlan:
      Server().MessageTrace += "ChangeBattlePlan ";
      return ChangePlan(own, in);
    default:
      Server().MessageTrace += "end unpack ";
      return false;
  }
}

bool SendDesign(const TDesignItem& design, uint8_t number) {
  if (!CanSendCommands()) return false;
  TByteWriter command;
  command.U8(ccDesigns);
  // A change names the existing design by number and sends no hull; a new design has no number yet
  // and names its hull instead.
  if (number != NoDesign) command.U8(ccDesignChange).U8(number);
  else command.U8(ccDesignNew).U8(design.HullCategory()).U8(design.HullIndex());
  // The added 1 sends the name's closing NUL, which marks where the text ends.
  command.Bytes(design.Name.c_str(), design.Name.Length() + 1).U8(design.Alias);
  // Empty slots are left out, so the number of filled ones goes first and each entry carries its
  // slot index. Slot counts 2, 0, 1 give m = 2, followed by entries for slots 0 and 2.
  uint8_t m = 0;
  for (const TDesignSlot& s : design.Slots) m += s.Count > 0;
  command.U8(m);
  for (size_t i = 0; i < design.Slots.size(); ++i) {
    const TDesignSlot& s = design.Slots[i];
    if (s.Count > 0) command.U8(static_cast<uint8_t>(i)).U8(s.Category).U8(s.Index).U8(s.Count);
  }
  return Queue(command);
}

bool SendDropDesign(uint8_t number) {
  if (!CanSendCommands()) return false;
  return Queue(TByteWriter().U8(ccDesigns).U8(ccDesignDrop).U8(number));
}

bool SendDesignRelation(uint8_t number, uint8_t related) {
  if (!CanSendCommands()) return false;
  return Queue(TByteWriter().U8(ccDesigns).U8(ccDesignRelation).U8(number).U8(related));
}

bool SendDesignAlias(uint8_t number, uint8_t letter) {
  if (!CanSendCommands()) return false;
  return Queue(TByteWriter().U8(ccDesigns).U8(ccDesignAlias).U8(number).U8(letter));
}

}  // namespace Game
