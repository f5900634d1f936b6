// Battle record files for the viewer's tests, written with the model's own
// writers: a header, participants with their designs, and rounds with their
// tokens and event streams.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/model/world/battles/battlehistory.h"
#include "client/model/world/battles/battleround.h"

namespace BattleTest {

using namespace Game;

// A fleet's token (low nibble 1) with a leave counter of 3.
constexpr uint16_t kFleetFlags = 0x0001 | 3 << 9;

// The defaults let a test name just the fields it cares about, in the order declared here, as
// designated initialisers require. ships holds one armour value per ship; shields is one figure
// for the whole stack.
struct TTokenSpec {
  uint32_t id = 1;
  uint8_t owner = 1;
  uint8_t design = 0;
  uint8_t x = 0, y = 0;
  std::vector<float> ships = {100.0f};
  uint8_t strategy = 1;
  uint16_t flags = kFleetFlags;
  uint32_t target = 0;
  float shields = -1.0f;
  uint8_t speed = 4;
};

// An event stream.
class TStream {
 public:
  // Packs the cell into one byte, column low and row high: (5, 6) gives 0x65. x must stay below 16
  // or it would spill into the row.
  TStream& Move(uint32_t step, uint32_t token, uint8_t x, uint8_t y) {
    out.U32(step).U32(token).U8(static_cast<uint8_t>(x | y << 4));
    return *this;
  }
  TStream& MoveLeaving(uint32_t step, uint32_t token, uint8_t x, uint8_t y, uint8_t counter) {
    Move(step, token, x, y);
    out.U8(counter);
    return *this;
  }
  // Takes the packed byte as it is, which suits cells outside the board.
  TStream& Cell(uint32_t step, uint32_t token, uint8_t cell) {
    out.U32(step).U32(token).U8(cell);
    return *this;
  }
  // The byte 1 marks a beam and 0 a salvo, which adds the fired and hit counts as 16-bit figures
  // before the damages.
  TStream& Beam(uint32_t step, uint32_t attacker, uint32_t target, float shield, float armour,
                std::vector<std::tuple<uint32_t, float, float>> splash = {}) {
    out.U32(step).U32(attacker).U32(target).U8(1).F32(shield).F32(armour);
    Splash(splash);
    return *this;
  }
  TStream& Salvo(uint32_t step, uint32_t attacker, uint32_t target, uint16_t fired, uint16_t hits, float shield,
                 float armour, std::vector<std::tuple<uint32_t, float, float>> splash = {}) {
    out.U32(step).U32(attacker).U32(target).U8(0).U16(fired).U16(hits).F32(shield).F32(armour);
    Splash(splash);
    return *this;
  }
  std::vector<uint8_t> Bytes() const { return out.Vector(); }
  // Public so that a test can append part of an event by hand.
  TByteWriter out;

 private:
  // The count is written even for an empty list, so an attack without splash still ends with a
  // count of 0.
  void Splash(const std::vector<std::tuple<uint32_t, float, float>>& splash) {
    out.U32(static_cast<uint32_t>(splash.size()));
    for (const auto& [id, s, a] : splash) out.U32(id).F32(s).F32(a);
  }
};

// Add players and rounds first: Bytes writes the header last of all steps, when the round count is
// known.
class TRecord {
 public:
  TRecord(uint32_t battle = 77, uint32_t game = 0x1234) {
    history.BattleId = battle;
    history.GameId = game;
  }
  void AddPlayer(uint8_t number, const char* name, std::vector<std::pair<const char*, int32_t>> designs) {
    auto p = std::make_unique<TBHPlayer>();
    p->Number = number;
    p->Emblem = number;
    p->Name = TString(name);
    // The order given here sets the index by which a token names its design.
    for (const auto& [designName, armour] : designs) {
      auto d = std::make_unique<TDesignItem>();
      d->Name = TString(designName);
      d->Armor = armour;
      d->Kind = 1;
      p->Designs.push_back(std::move(d));
    }
    history.Participants.push_back(std::move(p));
  }
  // Turns the round into bytes at once. moves and attacks are stored as given, not counted from
  // the stream, so the caller must keep them in agreement. LastRound takes the number added last,
  // so add rounds in ascending order.
  void AddRound(uint32_t number, uint32_t time, const std::vector<TTokenSpec>& tokens, int32_t moves, int32_t attacks,
                const std::vector<uint8_t>& stream) {
    TBattleRound round;
    round.Number = number;
    round.ReceivedTime = time;
    round.MoveSteps = moves;
    round.AttackSteps = attacks;
    round.Stream.Data = stream;
    // Loading reverses each cell's list: the tokens come back in the order
    // given, the first at the front.
    for (const TTokenSpec& s : tokens) {
      auto* t = new TBBToken();
      t->Id = s.id;
      t->Owner = s.owner;
      t->Design = s.design;
      t->Values = s.ships;
      t->Strategy = s.strategy;
      t->Flags = s.flags;
      t->Target = s.target;
      t->StackPoints = s.shields;
      t->MoveClass = s.speed;
      round.PutToken(s.x, s.y, t);
    }
    // The round goes into a buffer of its own first, because its length has to stand in front of
    // it.
    TByteWriter record;
    round.Save(record);
    TByteWriter entry;
    entry.U32(static_cast<uint32_t>(record.Size())).Bytes(record.Vector().data(), record.Size());
    rounds.push_back(entry.Vector());
    history.LastRound = number;
  }
  std::vector<uint8_t> Bytes() {
    history.RoundCount = static_cast<uint32_t>(rounds.size());
    TByteWriter out;
    history.WriteHeader(out);
    history.WriteParticipants(out);
    for (const auto& r : rounds) out.Bytes(r.data(), r.size());
    return out.Vector();
  }
  void Write(const std::string& path) {
    const std::vector<uint8_t> bytes = Bytes();
    // Binary mode keeps Windows from turning a 0x0A byte into two. The temporary stream closes at
    // the end of the statement, so the file can be opened as soon as Write returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  TBattleHistory history;
  std::vector<std::vector<uint8_t>> rounds;
};

}  // namespace BattleTest
