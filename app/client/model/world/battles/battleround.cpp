/*
 * Holds one round of a battle: its sides with their objects, the tokens as a linked list per board
 * cell, and a stream of actions. Unpack reads the server's layout and Load the record file's; both
 * fill a scratch round through the same helpers and take it over only when all of it was read. The
 * round owns its tokens, each linked in one list at a time, either its cell's or Removed. A
 * token's Cell byte names its list, so the two must change together, as Unlink and PutToken
 * arrange.
 */
#include "client/model/world/battles/battleround.h"

#include <algorithm>
#include <cstring>

#include "client/foundation/base/floatcast.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/base/worldmap.h"
#include "client/model/world/battles/battlehistory.h"

namespace Game {

namespace {
bool OnBoard(uint32_t x, uint32_t y) { return x < BoardSide && y < BoardSide; }

// n ship values, n capped by what remains.
bool ReadValues(TByteReader& in, uint32_t n, std::vector<float>& values) {
  // The product is 64-bit so that it cannot wrap, and it is checked before the resize: 200 values
  // need 800 bytes to be there.
  if (n * 4ull > in.Remaining()) return in.Fail();
  values.resize(n);
  for (float& v : values) in.F32(v);
  return in.Ok();
}
}  // namespace

// Tokens.
void TBBToken::Save(TByteWriter& out) const {
  // This is the record file's order, with Target before Owner. Load must match it field by field;
  // the ship count comes before Cell, ahead of the values it counts.
  out.U32(Id).U32(Fleet).U32(Target).U8(Owner).U8(Strategy);
  out.U32(Value1).F32(Factor1).U32(Value2).F32(Factor2).U32(Value3);
  out.U8(MoveClass).F32(StackPoints).U8(Design).U8(ShipCount()).U16(Flags).U8(Cell);
  for (float v : Values) out.F32(v);
}

bool TBBToken::ReadTail(TByteReader& in) {
  uint8_t ships = 0;
  in.U32(Value1);
  in.F32(Factor1);
  in.U32(Value2);
  in.F32(Factor2);
  in.U32(Value3);
  in.U8(MoveClass);
  in.F32(StackPoints);
  in.U8(Design);
  in.U8(ships);
  in.U16(Flags);
  in.U8(Cell);
  if (!in.Ok()) return false;
  // Checked here because later code indexes the cell lists by these two coordinates.
  if (!OnBoard(Column(), Row())) return in.Fail();
  // The record file refuses these: a round that carries one is refused here
  // too, so that every round stored can be read back.
  if (MoveClass >= 12 || Design >= 100) return in.Fail();
  return ReadValues(in, ships, Values);
}

bool TBBToken::Load(TByteReader& in) {
  in.U32(Id);
  in.U32(Fleet);
  in.U32(Target);
  in.U8(Owner);
  in.U8(Strategy);
  return in.Ok() && ReadTail(in);
}

// The server sends Target after Owner and Strategy, the file before them; from Value1 on the
// layouts are the same.
bool TBBToken::Unpack(TByteReader& in) {
  in.U32(Id);
  in.U32(Fleet);
  in.U8(Owner);
  in.U8(Strategy);
  in.U32(Target);
  return in.Ok() && ReadTail(in);
}

void TBBToken::CompactShips() {
  // Clearing the hit flag makes a second call do nothing until the token is hit again.
  if ((Flags & tkOffBoard) || !(Flags & tkHit)) return;
  Flags &= static_cast<uint16_t>(~tkHit);
  std::vector<float> kept;
  // Ships whose value truncates to zero are destroyed, and StackPoints shrinks in proportion.
  // Values 100, 0.4, 50 and 0 with 8 points lose two of four ships, leaving 8 - 2 * 8 / 4 = 4
  // points.
  for (float v : Values)
    if (TruncInt32(v) != 0) kept.push_back(v);
  const size_t destroyed = Values.size() - kept.size();
  if (StackPoints > 0.0f && !Values.empty())
    StackPoints -= static_cast<float>(destroyed) * StackPoints / static_cast<float>(Values.size());
  Values = std::move(kept);
  // A token without ships leaves the board; CollectDestroyedTokens tests this flag right after the
  // call and unlinks it.
  if (Values.empty()) Flags |= tkOffBoard;
}

// The action stream.
bool TRoundStream::Read(void* destination, uint32_t n) {
  // A read takes all n bytes or none, and a length of zero counts as failure. Position never
  // passes the end, so the subtraction cannot wrap.
  if (destination == nullptr || n == 0 || Data.size() - Position < n) return false;
  std::memcpy(destination, Data.data() + Position, n);
  Position += n;
  return true;
}

void TRoundStream::Save(TByteWriter& out) const {
  out.U32(Size());
  out.Bytes(Data.data(), Data.size());
}

bool TRoundStream::Unpack(TByteReader& in, const uint32_t* n) {
  uint32_t length = 0;
  // The caller passes the length when it has already read it, as the round's Unpack does;
  // otherwise it stands in front of the bytes.
  if (n != nullptr) length = *n;
  else if (!in.U32(length)) return false;
  std::span<const uint8_t> bytes;
  if (!in.View(length, bytes)) return false;
  Data.assign(bytes.begin(), bytes.end());
  Position = 0;
  return true;
}

// The round.
TBattleRound::~TBattleRound() { Clear(); }

// Frees tokens and sides but leaves the number, times, step counts and stream, which callers
// replace themselves.
void TBattleRound::Clear() {
  for (TBBToken*& head : Cells) {
    while (head != nullptr) {
      TBBToken* next = head->Next;
      delete head;
      head = next;
    }
  }
  while (Removed != nullptr) {
    TBBToken* next = Removed->Next;
    delete Removed;
    Removed = next;
  }
  Sides.clear();
}

// Each count is tested against the bytes left before a vector is sized, so a false count cannot
// ask for a huge allocation. A failure can leave Sides half filled, which is why callers read into
// a scratch round.
bool TBattleRound::ReadSides(TByteReader& in) {
  uint8_t count = 0;
  if (!in.U8(count)) return false;
  // The smallest side: player, ally count and object count.
  if (count * 6u > in.Remaining()) return in.Fail();
  Sides.assign(count, TBattleSide());
  for (TBattleSide& side : Sides) {
    uint8_t allies = 0;
    int32_t objects = 0;
    in.U8(side.Player);
    in.U8(allies);
    in.I32(objects);
    if (!in.Ok()) return false;
    // The smallest object: its key and a group count.
    if (objects < 0 || static_cast<uint64_t>(objects) * 10u + allies > in.Remaining()) return in.Fail();
    side.Allies.resize(allies);
    in.Bytes(side.Allies.data(), allies);
    side.Objects.resize(static_cast<size_t>(objects));
    for (TBattleObject& object : side.Objects) {
      int16_t groups = 0;
      if (!object.Key.Read(in) || !in.I16(groups)) return false;
      // A group takes at least two bytes, its design and its ship count.
      if (groups < 0 || groups * 2u > in.Remaining()) return in.Fail();
      object.Groups.resize(static_cast<size_t>(groups));
      for (TBattleGroup& g : object.Groups) {
        uint8_t n = 0;
        if (!in.U8(g.Design) || !in.U8(n) || !ReadValues(in, n, g.Values)) return false;
      }
    }
  }
  return in.Ok();
}

bool TBattleRound::ReadCells(TByteReader& in, bool wire) {
  uint8_t occupied = 0;
  if (!in.U8(occupied)) return false;
  for (uint8_t i = 0; i < occupied; ++i) {
    uint8_t cell = 0;
    uint32_t tokens = 0;
    if (!in.U8(cell) || !in.U32(tokens)) return false;
    // The byte is split by the sender's board side, while Cells is indexed by BoardSide. Byte 23
    // is column 2, row 3 on side 10, but column 1, row 9 on side 14.
    const uint32_t x = cell / Side, y = cell % Side;
    if (!OnBoard(x, y) || tokens > in.Remaining() / TokenRecordSize) return in.Fail();
    for (uint32_t k = 0; k < tokens; ++k) {
      auto token = std::make_unique<TBBToken>();
      if (!(wire ? token->Unpack(in) : token->Load(in))) return false;
      // The board finds a token's list by its cell byte: a token listed under
      // another cell would be unlinked from the wrong list when it moves and
      // stay linked in two.
      if (token->Column() != x || token->Row() != y) return in.Fail();
      TBBToken*& head = Cells[x * BoardSide + y];
      token->Next = head;
      // The list takes ownership only now; a token refused above is freed by its unique_ptr.
      head = token.release();
    }
  }
  return true;
}

bool TBattleRound::Unpack(TByteReader& in) {
  Server().MessageTrace += "TBattleRound::UnpackHeader ";
  TBattleRound fresh(Side);
  // The server's round carries no time, so the model time is stamped on it; AppendRound later
  // compares it with that of newer rounds.
  fresh.ReceivedTime = ModelTime();
  uint8_t marker = 0;
  // Marker 1 opens the board part and marker 2 the action part; anything else means the reader is
  // off track.
  if (!in.U8(marker) || marker != 1) return in.Fail();
  if (!in.U32(fresh.Number) || !fresh.ReadSides(in) || !fresh.ReadCells(in, true)) return false;
  uint32_t moves = 0, attacks = 0, length = 0;
  if (!in.U8(marker) || marker != 2) return in.Fail();
  if (!in.U32(moves) || !in.U32(attacks) || !in.U32(length) || !fresh.Stream.Unpack(in, &length)) return false;
  fresh.MoveSteps = static_cast<int32_t>(moves);
  fresh.AttackSteps = static_cast<int32_t>(attacks);
  // The old tokens are freed before their list heads are overwritten, or they would be lost.
  Clear();
  Number = fresh.Number;
  ReceivedTime = fresh.ReceivedTime;
  MoveSteps = fresh.MoveSteps;
  AttackSteps = fresh.AttackSteps;
  Sides = std::move(fresh.Sides);
  Stream = std::move(fresh.Stream);
  std::copy(std::begin(fresh.Cells), std::end(fresh.Cells), std::begin(Cells));
  // The heads are raw pointers, now held by both rounds. Without this the scratch round's
  // destructor would delete the tokens just taken over.
  std::fill(std::begin(fresh.Cells), std::end(fresh.Cells), nullptr);
  return true;
}

bool TBattleRound::Load(TByteReader& in) {
  TBattleRound fresh(Side);
  uint32_t moves = 0, attacks = 0;
  in.U32(fresh.Number);
  in.U32(fresh.ReceivedTime);
  in.U32(moves);
  in.U32(attacks);
  // The stored form has no markers, and its stream carries its own length. On failure the scratch
  // round frees the tokens it had read.
  if (!in.Ok() || !fresh.ReadSides(in) || !fresh.ReadCells(in, false) || !fresh.Stream.Load(in)) return false;
  Clear();
  Number = fresh.Number;
  ReceivedTime = fresh.ReceivedTime;
  MoveSteps = static_cast<int32_t>(moves);
  AttackSteps = static_cast<int32_t>(attacks);
  Sides = std::move(fresh.Sides);
  Stream = std::move(fresh.Stream);
  std::copy(std::begin(fresh.Cells), std::end(fresh.Cells), std::begin(Cells));
  std::fill(std::begin(fresh.Cells), std::end(fresh.Cells), nullptr);
  return true;
}

uint32_t TBattleRound::TokenCount(int x, int y) const {
  uint32_t n = 0;
  for (const TBBToken* t = Head(x, y); t != nullptr; t = t->Next) ++n;
  return n;
}

void TBattleRound::Save(TByteWriter& out) const {
  // Number and ReceivedTime must stay the first two fields: AppendRound reads them straight from
  // the file's bytes to decide which rounds to keep.
  out.U32(Number).U32(ReceivedTime).U32(static_cast<uint32_t>(MoveSteps)).U32(static_cast<uint32_t>(AttackSteps));
  out.U8(static_cast<uint8_t>(Sides.size()));
  for (const TBattleSide& side : Sides) {
    out.U8(side.Player).U8(static_cast<uint8_t>(side.Allies.size())).I32(static_cast<int32_t>(side.Objects.size()));
    out.Bytes(side.Allies.data(), side.Allies.size());
    for (const TBattleObject& object : side.Objects) {
      object.Key.Write(out);
      out.I16(static_cast<int16_t>(object.Groups.size()));
      for (const TBattleGroup& g : object.Groups) {
        out.U8(g.Design).U8(static_cast<uint8_t>(g.Values.size()));
        for (float v : g.Values) out.F32(v);
      }
    }
  }
  uint8_t occupied = 0;
  // The count of occupied cells comes first in the record, so it takes a pass of its own. Tokens
  // in Removed are not saved.
  for (const TBBToken* head : Cells) occupied += head != nullptr;
  out.U8(occupied);
  for (int c = 0; c < BoardCells; ++c) {
    if (Cells[c] == nullptr) continue;
    // The cell goes out as an index on BoardSide, whatever side the round was read with.
    out.U8(static_cast<uint8_t>(c)).U32(TokenCount(c / BoardSide, c % BoardSide));
    for (const TBBToken* t = Cells[c]; t != nullptr; t = t->Next) t->Save(out);
  }
  Stream.Save(out);
}

const TBattleSide* TBattleRound::FindSide(uint8_t player) const {
  for (const TBattleSide& side : Sides)
    if (side.Player == player) return &side;
  return nullptr;
}

TBattleSide* TBattleRound::FindSide(uint8_t player) {
  return const_cast<TBattleSide*>(static_cast<const TBattleRound*>(this)->FindSide(player));
}

bool TBattleRound::IsAlly(const TBattleSide& side, uint8_t player) {
  return std::find(side.Allies.begin(), side.Allies.end(), player) != side.Allies.end();
}

TBattleObject* TBattleRound::FindObjectEntry(TBattleSide& side, uint32_t fleet) {
  for (TBattleObject& object : side.Objects) {
    // Fleet 0 matches the first object of key type 2; any other number needs type 7 and the same
    // IdName, so fleet 12 finds type 7 with name 12.
    if (fleet == 0 ? object.Key.Type() == 2 : (object.Key.Type() == 7 && object.Key.IdName == fleet)) return &object;
  }
  return nullptr;
}

void TBattleRound::Unlink(TBBToken* token) {
  if (!OnBoard(token->Column(), token->Row())) return;
  // Walking the links rather than the tokens lets the head be removed like any other entry. A
  // token that is not in the list changes nothing.
  TBBToken** link = &Cells[token->Column() * BoardSide + token->Row()];
  while (*link != nullptr && *link != token) link = &(*link)->Next;
  if (*link == token) {
    *link = token->Next;
    token->Next = nullptr;
  }
}

// The token must be in no list when it comes here, since its Next is overwritten.
void TBattleRound::PutToken(uint8_t x, uint8_t y, TBBToken* token) {
  if (!OnBoard(x, y)) return;
  // Column in the low four bits, row in the high four: column 5, row 3 gives 0x35.
  token->Cell = static_cast<uint8_t>((x & 0x0F) | (y & 0x0F) << 4);
  TBBToken*& head = Cells[x * BoardSide + y];
  token->Next = head;
  head = token;
}

void TBattleRound::MoveToken(uint8_t x, uint8_t y, TBBToken* token) {
  // Unlink finds the list by the old Cell byte, so it has to run before PutToken changes that
  // byte.
  Unlink(token);
  PutToken(x, y, token);
}

void TBattleRound::BringTokenToFront(TBBToken* token) {
  if (!OnBoard(token->Column(), token->Row())) return;
  if (Cells[token->Column() * BoardSide + token->Row()] == token) return;
  Unlink(token);
  PutToken(token->Column(), token->Row(), token);
}

// More than a search: a token found in Removed is linked back into the cell it left, so the caller
// gets one that is on the board. Null means the id is in neither place.
TBBToken* TBattleRound::FindToken(uint32_t id) {
  for (TBBToken* head : Cells)
    for (TBBToken* t = head; t != nullptr; t = t->Next)
      if (t->Id == id) return t;
  for (TBBToken** link = &Removed; *link != nullptr; link = &(*link)->Next) {
    TBBToken* t = *link;
    if (t->Id != id) continue;
    *link = t->Next;
    t->Next = nullptr;
    // The returning token stands for one ship of value zero. Its flags are untouched, so while
    // tkOffBoard is set the next CollectDestroyedTokens unlinks it again.
    t->Values.assign(1, 0.0f);
    PutToken(t->Column(), t->Row(), t);
    return t;
  }
  return nullptr;
}

void TBattleRound::RecordLoss(TBBToken& token) {
  TBattleSide* side = FindSide(token.Owner);
  TBattleObject* object = side != nullptr ? FindObjectEntry(*side, token.Fleet) : nullptr;
  // Without a matching side or object nothing is recorded and the token keeps its values.
  if (object == nullptr) return;
  for (TBattleGroup& g : object->Groups) {
    if (g.Design != token.Design) continue;
    g.Values.insert(g.Values.end(), token.Values.begin(), token.Values.end());
    token.Values.clear();
    return;
  }
  object->Groups.push_back({token.Design, std::move(token.Values)});
  // A moved-from vector has no promised contents, so it is emptied explicitly.
  token.Values.clear();
}

void TBattleRound::CollectDestroyedTokens() {
  for (TBBToken*& head : Cells) {
    TBBToken** link = &head;
    while (*link != nullptr) {
      TBBToken* t = *link;
      // The step mark and the shots last for one step only and are reset on each token, whether it
      // stays or goes.
      t->StepMark = 0;
      if (!t->Shots.empty() || t->ShotCount != 0) {
        t->ShotCount = 0;
        t->Shots.clear();
      }
      // This comes before the off-board test because it can set that flag itself when no ship is
      // left.
      if (t->Flags & tkHit) t->CompactShips();
      if (!(t->Flags & tkOffBoard)) {
        link = &t->Next;
        // The link moves on only past a token that stays; after a removal it already points to the
        // next one.
        continue;
      }
      *link = t->Next;
      t->Next = nullptr;
      // A token that leaves with ships hands their values to its side's object and is deleted. The
      // others wait in Removed, where FindToken can still bring them back.
      if ((t->Flags & tkLeaves) && !t->Values.empty()) {
        RecordLoss(*t);
        delete t;
      } else {
        t->Next = Removed;
        Removed = t;
      }
    }
  }
}

// The ship counters are added to, not set, so the caller clears the summary first. An own token of
// 5 ships with tkLost adds 5 to ShipsTotal, LostTotal, OwnShips and OwnLost.
void TBattleRound::FillBattleSummary(TBattleSummary& summary, uint8_t self) const {
  summary.LastRound = Number;
  summary.SideCount = static_cast<uint8_t>(Sides.size());
  const TBattleSide* own = FindSide(self);
  for (const TBBToken* head : Cells) {
    for (const TBBToken* t = head; t != nullptr; t = t->Next) {
      const uint32_t n = t->ShipCount();
      const bool lost = (t->Flags & tkLost) != 0;
      summary.ShipsTotal += n;
      if (lost) summary.LostTotal += n;
      if (t->Owner == self) {
        summary.OwnShips += n;
        if (lost) summary.OwnLost += n;
      } else if (own != nullptr && IsAlly(*own, t->Owner)) {
        summary.AlliedShips += n;
        if (lost) summary.AlliedLost += n;
      }
    }
  }
}

// True tells AppendRound to rewrite the participant block. The |= calls AddDesignSeen for each
// design even after one was new; a short-circuiting test would skip the rest.
bool TBattleRound::RegisterDesigns(TBattleHistory& history) const {
  bool added = false;
  for (const TBBToken* head : Cells)
    for (const TBBToken* t = head; t != nullptr; t = t->Next) added |= history.AddDesignSeen(t->Owner, t->Design);
  // The objects' groups are walked as well, since a design listed there may have no token on the
  // board.
  for (const TBattleSide& side : Sides)
    for (const TBattleObject& object : side.Objects)
      for (const TBattleGroup& g : object.Groups) added |= history.AddDesignSeen(side.Player, g.Design);
  return added;
}

}  // namespace Game
