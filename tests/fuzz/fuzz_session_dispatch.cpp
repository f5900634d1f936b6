// Fuzz target of the game session's dispatcher. The model is the demo galaxy
// after a login (own and foreign planets, fleets, a starbase, markers,
// debris, mineral packets, wormholes, minefields, a battle, designs and
// players), reached through the session's own dispatch; the input is read as
// a sequence of server messages of every class and sub-code (wiregrammar.h),
// each one block, each about an object the model holds. After each message
// the model's invariants must hold: every object in its sector's list, and a
// stock that a message adds to never smaller than before. After each input
// the markers are hit-tested and the star map is painted, which reads every
// marker's shape.
//
// The model is built anew every few hundred inputs and whenever a message
// closed it; ORVANE_FUZZ_FRESH=1 builds it anew for every input (what the
// corpus replay and the reproduction of a finding want). ORVANE_FUZZ_STATS
// names a file that gets the figures (messages fed, kinds reached) at exit.
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/net/netistream.h"
#include "client/model/players/designs/playertechnology.h"
#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/playermessages.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/research.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/world/battles/battle.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/marker.h"
#include "client/session/dispatch.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/starmap.h"
#include "session_world.h"
#include "support/demo/galaxy.h"
#include "wiregrammar.h"

namespace {

using TestSupport::DemoGalaxy;
using WireFuzz::Gen;

// What a message promises of the planet it names: each mineral at least what
// it was (a mineral packet or a scrapped fleet that adds a positive amount).
struct Promise {
  // While this is false the main loop looks up no planet and compares nothing, whatever the other
  // fields say.
  bool planet = false;
  // Filled by NextMessage before the body runs, with the key it has just written into the message.
  // The order is Word, then IdName, as PlanetOf expects.
  std::pair<uint32_t, uint32_t> key;
  // One flag for each mineral, in the order of the planet's Minerals array. A mineral whose flag
  // stays false may shrink.
  bool grows[3] = {};
  // A unit built (a queue refresh): the installations only grow.
  bool installs = false;
};

// One row of the message grammar. NextMessage writes the type, then a key if it is an object
// message, then the sub-code unless it is the clock, and last calls the body for the remaining
// fields. The body is a plain function pointer, so the lambdas in the table cannot capture
// anything.
struct Kind {
  uint8_t type;    // message type
  uint8_t object;  // object type of an object message (0 else)
  uint8_t sub;     // sub-code
  void (*body)(Gen&, Promise&);
};

// Records shared by several kinds.
void Env(Gen& g) {
  for (int i = 0; i < 6; ++i) g.I8();
}
void Minerals(Gen& g) {
  for (int i = 0; i < 3; ++i) g.U8();
  for (int i = 0; i < 4; ++i) g.I32();
}
void Building(Gen& g) {
  g.U8();
  g.I8();
  g.I16();
  g.U16();
  g.U16();
  g.U8();
  g.U8();
  g.U8();
  g.Key(Game::otPlanet);
  // This byte decides whether the second part follows: with 255 the record ends here, with any
  // other value four more fields come.
  if (g.U8() != 255) {
    g.U32();
    g.U8();
    g.U16();
    g.Key(Game::otPlanet);
  }
}
void Plan(Gen& g) {
  for (int i = 0; i < 18; ++i) g.U8();
}
void Timing(Gen& g) {
  g.U8();
  g.I32();
}
// The caller has already chosen the type and written it to the message; this adds only the fields
// that belong to it. The layout has to match the type exactly, or every field after the task is
// read from the wrong place.
void Task(Gen& g, uint8_t type) {
  switch (type) {
    case 1:
      Timing(g);
      for (int k = 0; k < 5; ++k) {
        g.U8();
        g.U16();
      }
      break;
    case 3:
      Timing(g);
      g.I32();
      g.F32();
      break;
    case 4:
      Timing(g);
      g.U8();
      break;
    // Types 5 and 7 are the two that do not begin with the Timing fields.
    case 5:
      g.Key();
      g.Pos();
      g.U8();
      break;
    case 7:
      g.U8();
      break;
    case 14:
      Timing(g);
      g.I32();
      break;
    default:
      Timing(g);
      // Callers take the type modulo 16, so this holds for 15 alone, which gets a free tail after
      // its timing.
      if (type > 14) g.Tail();
      break;
  }
}
void WayPoint(Gen& g) {
  g.U8();
  g.U8();
  g.Key();
  g.Pos();
  // Drawn from the raw input and written by hand, so that the value stays in 0 to 15 and the byte
  // sent is the same one Task lays out. An input byte of 0x2E, for example, gives type 14.
  const uint8_t type = g.In().Byte() % 16;
  g.Out().U8(type);
  Task(g, type);
}
void Shape(Gen& g) {
  // The type is 0 to 5 and decides the end of the record: a multi-line carries a counted list of
  // positions, a point ends after its text, and the others carry one 16-bit field and two 32-bit
  // ones.
  const uint8_t type = g.In().Byte() % 6;
  g.Out().U8(type);
  g.U8();
  g.U16();
  g.Text();
  if (type == Game::mtMultiLine) {
    g.U16();
    g.Count8([&] { g.Pos(); });
  } else if (type != Game::mtPoint) {
    g.U16();
    // The far end of a line, the half extents of a rectangle or circle.
    g.I32();
    g.I32();
  }
}
void Score(Gen& g) {
  g.U8();
  for (int i = 0; i < 11; ++i) g.F32();
  g.U8();
  g.U32();
}
void Round(Gen& g) {
  // The 1 here and the 2 further down are fixed bytes that open the two parts of the record. They
  // go straight to the output, so the input cannot change them.
  g.Out().U8(1);
  g.U32();
  g.Count8([&] {
    g.U8();
    // Both counts are written before either list, so the counted-list helper, which puts a count
    // directly before its elements, does not fit. The values are kept and used for the two lists
    // that follow.
    const uint8_t allies = g.U8();
    const int32_t objects = g.I32();
    g.Repeat(allies, [&] { g.U8(); });
    // A negative count is passed on as its unsigned value, -1 as 4294967295, and the 16-bit group
    // count below likewise, -1 as 65535. A wrong sign is therefore not quietly turned into an
    // empty list here.
    g.Repeat(static_cast<uint32_t>(objects), [&] {
      g.Key(Game::otFleet);
      const int16_t groups = g.I16();
      g.Repeat(static_cast<uint16_t>(groups), [&] {
        g.U8();
        g.Count8([&] { g.F32(); });
      });
    });
  });
  g.Count8([&] {
    g.U8();
    g.Count32([&] {
      g.U32();
      g.U32();
      g.U8();
      g.U8();
      g.U32();
      g.U32();
      g.F32();
      g.U32();
      g.F32();
      g.U32();
      g.U8();
      g.F32();
      g.U8();
      // The ship count stands two fields ahead of its list, so it is held until the floats at the
      // end of the record are written.
      const uint8_t ships = g.U8();
      g.U16();
      g.U8();
      g.Repeat(ships, [&] { g.F32(); });
    });
  });
  g.Out().U8(2);
  g.U32();
  g.U32();
  g.Count32([&] { g.U8(); });
}

// For messages that are complete after the type, the key where there is one, and the sub-code.
void Nothing(Gen&, Promise&) {}

// A mineral packet at a planet: a positive amount may not leave less.
void PacketAtPlanet(Gen& g, Promise& p) {
  g.Key(Game::otMineralPacket);
  // The loop variable is a reference, so each result lands in the promise itself. Zero counts as a
  // promise too, since adding nothing may not leave less. A NaN fails the comparison and promises
  // nothing.
  for (bool& grows : p.grows) {
    const float amount = g.F32();
    grows = amount >= 0.0f;
  }
  g.I32();
  g.U8();
  g.I16();
  g.I16();
  // Only the flag is set here; NextMessage has stored the planet's key in the promise before
  // calling this body.
  p.planet = true;
}

// The table is built once, on the first call. An input picks its row by a number modulo the
// table's size, so adding, removing or moving a row changes what existing corpus files mean. New
// rows also need a body that writes exactly the fields of their message.
const std::vector<Kind>& Kinds() {
  using namespace Game;
  static const std::vector<Kind> kinds = {
      // The clock.
      {stModelTimer, 0, 0,
       [](Gen& g, Promise&) {
         g.U32();
         g.U32();
         g.U8();
         // Input bytes below 0xF0, 240 of the 256, send 0xAA, and the rest send 0, so most clock
         // messages carry the first value.
         g.Out().U8(g.In().Byte() < 0xF0 ? 0xAA : 0);
       }},
      // Planets.
      {stObject, otPlanet, scFullInfo,
       [](Gen& g, Promise&) {
         Env(g);
         Minerals(g);
         Building(g);
       }},
      {stObject, otPlanet, scRefreshSelf,
       [](Gen& g, Promise&) {
         Minerals(g);
         g.I8();
         g.I16();
         g.U32();
       }},
      {stObject, otPlanet, scRefreshOther,
       [](Gen& g, Promise&) {
         g.U32();
         // Two bits of the header decide what follows: three bytes come when 0x80000000 is clear,
         // three amounts when 0x40000000 is set. A header of 0 brings only the bytes, and
         // 0xC0000000 only the amounts.
         const uint32_t header = g.U32();
         g.U16();
         Env(g);
         if (!(header & 0x80000000u))
           for (int i = 0; i < 3; ++i) g.U8();
         if (header & 0x40000000u)
           for (int i = 0; i < 3; ++i) g.I32();
       }},
      {stObject, otPlanet, scReport,
       [](Gen& g, Promise&) {
         g.U32();
         // The message keeps the header as drawn; the mask touches only the local copy. Here the
         // three bytes come in any case, and only bit 0x40000000 still decides whether the amounts
         // follow.
         const uint32_t header = g.U32() & 0x7FFFFFFFu;
         g.U16();
         Env(g);
         for (int i = 0; i < 3; ++i) g.U8();
         if (header & 0x40000000u)
           for (int i = 0; i < 3; ++i) g.I32();
       }},
      {stObject, otPlanet, scColonize,
       [](Gen& g, Promise&) {
         g.Key(otFleet);
         Env(g);
         Minerals(g);
         g.U8();
       }},
      {stObject, otPlanet, scRefreshBuilding, [](Gen& g, Promise&) { Building(g); }},
      {stObject, otPlanet, scRefreshTerraform, [](Gen& g, Promise&) { Env(g); }},
      {stObject, otPlanet, scStarbaseGone, Nothing},
      {stObject, otPlanet, scMarkDelete, Nothing},
      {stObject, otPlanet, scLostVisible, Nothing},
      {stObject, otPlanet, scCometCrash, Nothing},
      {stObject, otPlanet, scCapture, Nothing},
      {stObject, otPlanet, scKillAttacker,
       [](Gen& g, Promise&) {
         g.U8();
         g.I32();
       }},
      {stObject, otPlanet, scLostAttacker, Nothing},
      {stObject, otPlanet, scAbandon,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
      {stObject, otPlanet, scMPAttack, PacketAtPlanet},
      {stObject, otPlanet, scMPArrived, PacketAtPlanet},
      {stObject, otPlanet, scMPCrash, [](Gen& g, Promise&) { g.Key(otMineralPacket); }},
      {stObject, otPlanet, scScrapFleet2Planet,
       [](Gen& g, Promise& p) {
         // This is the long form for an own planet. For a planet missing from the held own
         // planets, NextMessage writes the short form itself and returns before this body is
         // called.
         g.Key(otFleet);
         // The amounts come only for an own planet; each is unsigned.
         for (int i = 0; i < 4; ++i) g.U32();
         p.planet = true;
         p.grows[0] = p.grows[1] = p.grows[2] = true;
       }},
      {stObject, otPlanet, scBombardment,
       [](Gen& g, Promise&) {
         g.Key(otFleet);
         g.I32();
         g.I32();
         g.I16();
         g.I16();
         g.U8();
       }},
      {stObject, otPlanet, scFleetBegUpgrade,
       [](Gen& g, Promise&) {
         g.Key(otFleet);
         g.I32();
         g.U8();
       }},
      {stObject, otPlanet, scFleetTarget2Transfer,
       [](Gen& g, Promise&) {
         g.Key(otFleet);
         g.U8();
       }},
      {stObject, otPlanet, scEarthquake,
       [](Gen& g, Promise&) {
         g.I32();
         g.I16();
         g.I16();
         g.U8();
         g.U8();
       }},
      {stObject, otPlanet, scDefOrbitalAttack,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
         g.U32();
       }},
      // The production queue of an own planet.
      {stObject, otPlanet, pqEmpty, Nothing},
      {stObject, otPlanet, pqFullInfo,
       [](Gen& g, Promise&) {
         g.Count8([&] {
           g.U8();
           g.U16();
           g.I16();
           g.I16();
           for (int i = 0; i < 4; ++i) g.F32();
         });
       }},
      {stObject, otPlanet, pqRefresh,
       [](Gen& g, Promise& p) {
         // Asks the main loop to compare the mines and factories from before and after. The flag
         // for the planet has to be set as well, since without it no planet is looked up.
         p.planet = p.installs = true;
         g.U8();
         g.I16();
         for (int i = 0; i < 4; ++i) g.F32();
       }},
      {stObject, otPlanet, pqConstructed,
       [](Gen& g, Promise&) {
         g.U8();
         g.U16();
         g.I16();
         for (int i = 0; i < 4; ++i) g.F32();
       }},
      {stObject, otPlanet, pqFailureMP, [](Gen& g, Promise&) { g.U8(); }},
      // Fleets.
      {stObject, otFleet, scFullInfo,
       [](Gen& g, Promise&) {
         g.Pos();
         g.U8();
         g.U16();
         g.I32();
         for (int i = 0; i < 4; ++i) g.I32();
         // Three lists follow one another, each with its own count: ship groups, with a further
         // counted list of floats inside each, then numbered battle plans, then waypoints.
         g.Count8([&] {
           g.U8();
           g.U8();
           g.Count8([&] { g.F32(); });
         });
         g.Count8([&] {
           g.U8();
           Plan(g);
         });
         g.U8();
         g.Count8([&] { WayPoint(g); });
       }},
      {stObject, otFleet, scRefreshOther,
       [](Gen& g, Promise&) {
         g.Pos();
         g.U8();
         g.U16();
         g.U8();
         g.U32();
         g.Count8([&] {
           g.U16();
           g.U8();
         });
       }},
      {stObject, otFleet, scRefreshSelf,
       [](Gen& g, Promise&) {
         g.Pos();
         g.U16();
         g.U8();
         g.I32();
         for (int i = 0; i < 4; ++i) g.I32();
         g.Count16([&] {
           g.U8();
           g.Count8([&] { g.F32(); });
         });
         // The flags choose the end of the message. The running task is tested first, so with both
         // flags set only the task is written; with neither, the message ends at the flags.
         const uint8_t flags = g.U8();
         if (flags & FLG_RunTask) {
           g.Key();
           const uint8_t type = g.In().Byte() % 16;
           g.Out().U8(type);
           Task(g, type);
         } else if (flags & FLG_Complete) {
           g.Key();
           g.Pos();
         }
       }},
      {stObject, otFleet, scMarkDelete, Nothing},
      {stObject, otFleet, scLostVisible, Nothing},
      {stObject, otFleet, fmScrapFleet2Space,
       [](Gen& g, Promise&) {
         g.Key();
         g.Pos();
       }},
      {stObject, otFleet, fmWPsFullInfo,
       [](Gen& g, Promise&) {
         g.U8();
         g.Count8([&] { WayPoint(g); });
       }},
      {stObject, otFleet, fmWPLostTarget,
       [](Gen& g, Promise&) {
         g.U8();
         g.Key();
         g.Pos();
       }},
      {stObject, otFleet, fmWPTasksComplete, Nothing},
      {stObject, otFleet, fmWPTaskAbort,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
      {stObject, otFleet, fmFleetEngineKill, [](Gen& g, Promise&) { g.U32(); }},
      {stObject, otFleet, fmFleetFuelEnd, [](Gen& g, Promise&) { g.U8(); }},
      {stObject, otFleet, fmBreakageEngine, Nothing},
      {stObject, otFleet, fmFleetEngineExplosion,
       [](Gen& g, Promise&) {
         g.U32();
         g.U8();
       }},
      {stObject, otFleet, fmFleetMineBlow,
       [](Gen& g, Promise&) {
         g.U8();
         g.U32();
         g.U8();
       }},
      {stObject, otFleet, fmFailureStargate, [](Gen& g, Promise&) { g.U8(); }},
      {stObject, otFleet, fmDamageStargate, [](Gen& g, Promise&) { g.U8(); }},
      {stObject, otFleet, fmFleetBattlePlans,
       [](Gen& g, Promise&) {
         g.Count8([&] {
           g.U8();
           Plan(g);
         });
       }},
      {stObject, otFleet, fmFleetMerge2Target,
       [](Gen& g, Promise&) {
         g.Key(otFleet);
         g.Pos();
         g.U8();
       }},
      {stObject, otFleet, fmFleetTarget2Merge,
       [](Gen& g, Promise&) {
         g.Key(otFleet);
         g.U8();
       }},
      {stObject, otFleet, fmFleetBegRMining, Nothing},
      {stObject, otFleet, fmFleetBegLayMine, Nothing},
      {stObject, otFleet, fmTransportInfo,
       [](Gen& g, Promise&) {
         g.Key();
         for (int k = 0; k < 5; ++k) {
           g.U8();
           g.I32();
         }
       }},
      {stObject, otFleet, fmMissIntercept, [](Gen& g, Promise&) { g.Key(); }},
      {stObject, otFleet, fmFleetSplited, [](Gen& g, Promise&) { g.U8(); }},
      {stObject, otFleet, fmFleetTransfer2Target,
       [](Gen& g, Promise&) {
         g.Key();
         g.U8();
       }},
      {stObject, otFleet, fmMPFleetDestroy,
       [](Gen& g, Promise&) {
         g.U8();
         g.U32();
         g.U8();
       }},
      // Battles.
      {stObject, otBattle, scRefreshSelf,
       [](Gen& g, Promise&) {
         g.Pos();
         Round(g);
       }},
      {stObject, otBattle, bmBeginBattle, [](Gen& g, Promise&) { g.Pos(); }},
      {stObject, otBattle, scRefreshOther, [](Gen& g, Promise&) { g.Pos(); }},
      {stObject, otBattle, bmEndBattle, [](Gen& g, Promise&) { g.U8(); }},
      {stObject, otBattle, scMarkDelete, Nothing},
      // Markers.
      {stObject, otMarker, scFullInfo,
       [](Gen& g, Promise&) {
         g.Pos();
         g.U8();
         Shape(g);
       }},
      {stObject, otMarker, scRefreshSelf, [](Gen& g, Promise&) { g.U8(); }},
      {stObject, otMarker, scRefreshOther,
       [](Gen& g, Promise&) {
         g.Pos();
         Shape(g);
       }},
      {stObject, otMarker, 0x34,
       [](Gen& g, Promise&) {
         g.Key();
         g.U8();
       }},
      {stObject, otMarker, scMarkDelete, Nothing},
      // Minefields.
      {stObject, otMineField, scFullInfo,
       [](Gen& g, Promise&) {
         g.Pos();
         g.U8();
         g.U32();
         g.F32();
       }},
      {stObject, otMineField, scRefreshOther,
       [](Gen& g, Promise&) {
         g.Pos();
         g.U8();
         g.U32();
       }},
      {stObject, otMineField, scRefreshSelf,
       [](Gen& g, Promise&) {
         g.U32();
         g.F32();
       }},
      {stObject, otMineField, scMarkDelete, Nothing},
      // Debris.
      {stObject, otDebris, scFullInfo,
       [](Gen& g, Promise&) {
         g.Pos();
         for (int i = 0; i < 3; ++i) g.I32();
       }},
      {stObject, otDebris, scRefreshOther,
       [](Gen& g, Promise&) {
         g.Pos();
         for (int i = 0; i < 3; ++i) g.I32();
       }},
      {stObject, otDebris, scRefreshSelf,
       [](Gen& g, Promise&) {
         for (int i = 0; i < 3; ++i) g.I32();
       }},
      {stObject, otDebris, scLostVisible, Nothing},
      // Mineral packets.
      {stObject, otMineralPacket, scFullInfo,
       [](Gen& g, Promise&) {
         g.Pos();
         g.U16();
         g.U8();
         g.Key(otPlanet);
         for (int i = 0; i < 4; ++i) g.F32();
       }},
      {stObject, otMineralPacket, scRefreshOther,
       [](Gen& g, Promise&) {
         g.Pos();
         g.U16();
         g.U8();
         for (int i = 0; i < 3; ++i) g.F32();
       }},
      {stObject, otMineralPacket, scRefreshSelf,
       [](Gen& g, Promise&) {
         g.Pos();
         g.U16();
         for (int i = 0; i < 3; ++i) g.F32();
       }},
      {stObject, otMineralPacket, 0x10, Nothing},
      {stObject, otMineralPacket, 0x11, [](Gen& g, Promise&) { g.U8(); }},
      {stObject, otMineralPacket, scMarkDelete, Nothing},
      // Wormholes.
      {stObject, otWormhole, scRefreshOther,
       [](Gen& g, Promise&) {
         g.Pos();
         g.U8();
         g.U16();
         g.U8();
         g.Key(otWormhole);
       }},
      {stObject, otWormhole, scLostVisible, Nothing},
      // Players.
      {stPlayer, 0, pmNew,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
         g.U8();
         g.Text();
         g.Text();
         g.U32();
       }},
      {stPlayer, 0, pmDrop, [](Gen& g, Promise&) { g.U8(); }},
      {stPlayer, 0, pmChangeRaceName,
       [](Gen& g, Promise&) {
         g.U8();
         g.Text();
       }},
      {stPlayer, 0, pmChangeEmblem,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
      {stPlayer, 0, pmChangeLanguage,
       [](Gen& g, Promise&) {
         g.U8();
         g.Text();
       }},
      {stPlayer, 0, pmChangeDiplomacy,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
      {stPlayer, 0, pmChangeOMode,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
      {stPlayer, 0, pmTextMail,
       [](Gen& g, Promise&) {
         g.U8();
         g.Text();
       }},
      {stPlayer, 0, pmRefreshScore,
       [](Gen& g, Promise&) {
         g.I16();
         g.U8();
         g.U8();
         g.Count8([&] { Score(g); });
         g.I16();
       }},
      {stPlayer, 0, pmFullInfo,
       [](Gen& g, Promise&) {
         g.Count8([&] {
           g.U8();
           g.U8();
           g.U8();
           g.Text();
           g.Text();
           g.U8();
           g.U8();
         });
         // A run of fixed length with no count in front, so all of it has to be written for the
         // four fields behind it to fall in the right place.
         for (int i = 0; i < 133; ++i) g.U8();
         g.U8();
         g.U8();
         g.U8();
         g.U16();
       }},
      {stPlayer, 0, pmSetPQTemplate,
       [](Gen& g, Promise&) {
         g.U8();
         g.Text();
         g.Count8([&] {
           g.U16();
           g.I16();
         });
         g.Tail();
       }},
      {stPlayer, 0, pmPlayerScore, [](Gen& g, Promise&) { Score(g); }},
      {stPlayer, 0, pmOnlineStatus,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
      {stPlayer, 0, pmSendMapRegion,
       [](Gen& g, Promise&) {
         g.U8();
         g.Pos();
         g.Pos();
       }},
      {stPlayer, 0, pmChangeSMode, [](Gen& g, Promise&) { g.U8(); }},
      {stPlayer, 0, pmChangeUMode,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
         g.U16();
       }},
      {stPlayer, 0, pmMapRefreshDone, Nothing},
      {stPlayer, 0, pmDebdSupport,
       [](Gen& g, Promise&) {
         g.I8();
         g.U32();
       }},
      // Designs.
      {stDesign, 0, dmSelf,
       [](Gen& g, Promise&) {
         // One own design: its text, fixed numbers, a counted list of three-byte entries and a
         // plan of 18 bytes.
         g.Count8([&] {
           g.U8();
           g.U8();
           g.Text();
           for (int i = 0; i < 5; ++i) g.U8();
           for (int i = 0; i < 3; ++i) g.U32();
           g.Count8([&] {
             g.U8();
             g.U8();
             g.U8();
           });
           Plan(g);
         });
       }},
      {stDesign, 0, dmAlien,
       [](Gen& g, Promise&) {
         // A shorter record than the one for own designs: two bytes instead of five after the
         // text, and neither the three 32-bit values nor the plan.
         g.Count8([&] {
           g.U8();
           g.U8();
           g.Text();
           g.U8();
           g.U8();
           g.Count8([&] {
             g.U8();
             g.U8();
             g.U8();
           });
         });
       }},
      {stDesign, 0, dmDrop,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
      {stDesign, 0, dmRefreshBuild,
       [](Gen& g, Promise&) {
         g.U8();
         for (int i = 0; i < 3; ++i) g.U32();
       }},
      {stDesign, 0, dmRelation,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
      {stDesign, 0, dmAlias,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
      {stDesign, 0, dmPlan,
       [](Gen& g, Promise&) {
         g.U8();
         Plan(g);
       }},
      // Research.
      {stResearch, 0, rmNewLevel,
       [](Gen& g, Promise&) {
         g.U8();
         g.I16();
         g.F64();
         g.U8();
       }},
      {stResearch, 0, rmArtefact,
       [](Gen& g, Promise&) {
         g.Key();
         g.Key();
         g.U8();
         g.F64();
       }},
      {stResearch, 0, rmRefresh,
       [](Gen& g, Promise&) {
         g.U8();
         g.F64();
         g.U32();
         g.U32();
       }},
      {stResearch, 0, rmFullInfo,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
         // Six entries of fixed layout without a count, each a 16-bit value, a double and two
         // bytes.
         for (int f = 0; f < 6; ++f) {
           g.I16();
           g.F64();
           g.U8();
           g.U8();
         }
       }},
      // Technologies.
      {stTechnology, 0, tmNewSelf,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
      {stTechnology, 0, tmNewAlien,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
      {stTechnology, 0, tmClearAlienFlag,
       [](Gen& g, Promise&) {
         g.U8();
         g.U8();
       }},
  };
  return kinds;
}

// The figures of a run: messages fed, and how often each kind was fed and
// taken whole by the model (by "type/object/sub-code").
struct Figures {
  uint64_t inputs = 0;
  uint64_t messages = 0;
  // Messages after which the model had not raised its reported flag; the main loop decides this
  // for each message.
  uint64_t taken = 0;
  std::map<std::string, std::pair<uint64_t, uint64_t>> kinds;  // fed, taken
  // The figures are a global object, so this runs at a normal end of the program. An abort skips
  // it, which is why the main loop also writes them along the way.
  ~Figures() { Write(); }
  // Each call replaces the whole file. Nothing is written, and nothing is said, when the variable
  // is unset, no input has run or the file cannot be opened.
  void Write() const {
    const char* path = std::getenv("ORVANE_FUZZ_STATS");
    if (path == nullptr || inputs == 0) return;
    FILE* f = std::fopen(path, "w");
    if (f == nullptr) return;
    // A kind counts as reached once one of its messages was taken. The map also holds the demo
    // messages under their own names, and each raw sub-code makes an entry of its own, so the
    // number of kinds fed can exceed the rows of the table.
    size_t reached = 0;
    for (const auto& [name, counts] : kinds)
      if (counts.second > 0) ++reached;
    std::fprintf(f, "inputs %llu\nmessages %llu\ntaken %llu\nkinds fed %zu\nkinds reached %zu\n",
                 static_cast<unsigned long long>(inputs), static_cast<unsigned long long>(messages),
                 static_cast<unsigned long long>(taken), kinds.size(), reached);
    for (const auto& [name, counts] : kinds)
      std::fprintf(f, "%s %llu %llu\n", name.c_str(), static_cast<unsigned long long>(counts.first),
                   static_cast<unsigned long long>(counts.second));
    std::fclose(f);
  }
};
Figures g_Figures;

std::string KindName(uint8_t type, uint8_t object, uint8_t sub) {
  return std::to_string(type) + "/" + std::to_string(object) + "/" + std::to_string(sub);
}

struct DemoWorld {
  DemoGalaxy galaxy{TestSupport::DemoOptions{1, 60}};
  SessionFuzz::World files;
  // The galaxy's own messages, which NextMessage copies and then edits. An input chooses one by
  // its position, so the order in which the constructor joins the lists is part of what a corpus
  // file means.
  std::vector<TestSupport::Bytes> demoMessages;
  // Kept for the whole run, because Open feeds them again for every new model.
  std::vector<TestSupport::Bytes> loginBlocks;
  std::unique_ptr<Game::TBackBuffer> view;

  DemoWorld() {
    Game::TServerInfo info = files.entry->Info();
    // The generation has to be the galaxy's, since WriteStarMap names the map file after it and
    // the session looks for it there.
    info.Generation = galaxy.Generation();
    info.MaxPlayers = DemoGalaxy::MaxPlayers;
    files.entry->SetInfo(info);
    SessionFuzz::FuzzGame.PlayerState.SelfNumber = DemoGalaxy::SelfNumber;
    for (const auto& list : {galaxy.PlanetMessages(), galaxy.ObjectMessages(), galaxy.DesignMessages(),
                             galaxy.ResearchMessages(), galaxy.TechnologyMessages(), galaxy.PlayerMessages(Race())})
      demoMessages.insert(demoMessages.end(), list.begin(), list.end());
    loginBlocks = galaxy.LoginBlocks(Race(), galaxy.StartTime(), false);
    view = std::make_unique<Game::TBackBuffer>();
    view->SetPaintBoxSize(160, 120);
    // One drawing thread: a finding reads the same whatever the machine, and
    // no thread of the pool keeps Qt's font caches past the program's end.
    view->SetDrawThreads(1);
  }
  // The session and the view go before the program's Qt objects do.
  ~DemoWorld() {
    // The map's pointer is cleared before the session it points at is deleted. Open keeps the same
    // order.
    SessionFuzz::FuzzGame.World.MapSession = nullptr;
    delete Game::Session().Universe;
    view.reset();
  }
  static Game::RaceRecord Race() {
    Game::RaceRecord race;
    std::strcpy(race.RaceName, "Fuzzers");
    std::strcpy(race.Language, "ENG");
    race.RaceInfo = 0x12;
    return race;
  }
  // The map where the session looks for the galaxy's generation.
  void WriteStarMap() {
    const TestSupport::Bytes& map = galaxy.StarMapFile();
    char name[16];
    // The name is the generation in upper-case hex: 0x1A2B becomes /1A2B.XY. Eight hex digits with
    // the slash, the ending and the terminator need 13 bytes, so a 32-bit value fits.
    std::snprintf(name, sizeof name, "/%X.XY", galaxy.Generation());
    SessionFuzz::WriteFile(files.root + "/DATA" + name, map.data(), map.size());
  }
  // A session over the galaxy as a login leaves it.
  void Open() {
    SessionFuzz::FuzzGame.World.MapSession = nullptr;
    delete Game::Session().Universe;
    Game::ResetServerParams();
    // What the last session saved goes: every model starts from the login.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(files.folder, ec))
      if (entry.path().filename() != "PLAYER.INI") std::filesystem::remove_all(entry.path(), ec);
    WriteStarMap();
    // The result is not stored, because the session is reached through Session().Universe from
    // here on. The star map has to be on disk before this line.
    new Game::TUniverse(files.entry, true, files.seams.Model());
    // When the new session has no loaded model, its received stream gets a cache file and the map
    // is read here. Both have to come before the login blocks, which Feed adds to that stream.
    if (!(Game::Server().UniverseState & Game::usLoaded)) {
      Game::Session().Universe->Received().Init((files.folder + "/CACHE.IN").c_str());
      Game::Session().Universe->LoadStarMap(false);
    }
    for (const TestSupport::Bytes& block : loginBlocks) {
      // Each login block is worked off before the next one is added, so the blocks act on the
      // model in the order of the login.
      Feed(block);
      Drain();
    }
    // Set only after the login is through, as painting the star map goes by way of this pointer.
    SessionFuzz::FuzzGame.World.MapSession = Game::Session().Universe;
    // The zooms follow the galaxy's scale, known once its map is read.
    view->EndIntro();
  }
  // The block gets a heap copy of its own, which is not freed here, so the caller's bytes stay
  // usable; loginBlocks is fed again with every Open. There has to be a session, since the pointer
  // is used without a test.
  static void Feed(const TestSupport::Bytes& block) {
    auto* copy = new uint8_t[block.size()];
    std::memcpy(copy, block.data(), block.size());
    Game::Session().Universe->Received().AddBlock(
        new Game::TNetIStream::TBlock(copy, static_cast<uint32_t>(block.size())), 1);
  }
  // A message may close the session, so the pointer is read afresh before each step and not kept
  // in a variable. The 4096 passes bound a stream that does not empty by itself; whatever is left
  // is then skipped, so that the next message starts on an empty stream and is judged alone.
  static void Drain() {
    for (int pass = 0;
         pass < 4096 && Game::Session().Universe != nullptr && !Game::Session().Universe->Received().IsEmpty(); ++pass)
      Game::Session().Universe->ProcessUniverse();
    while (Game::Session().Universe != nullptr && !Game::Session().Universe->Received().IsEmpty())
      Game::Session().Universe->Received().SkipBlock();
  }
};

DemoWorld& TheWorld() {
  // The application object keeps referring to argc and argv for as long as it lives, so both are
  // static rather than locals of the first call.
  static int argc = 1;
  static char name[] = "fuzz_session_dispatch";
  static char* argv[] = {name, nullptr};
  // Statics in a function are initialised in the order they stand, so the platform is chosen
  // before the application is created, and the application exists before the world makes its view.
  // The 0 leaves a platform already set in the environment as it is.
  static bool env = (setenv("QT_QPA_PLATFORM", "offscreen", 0), true);
  // Never deleted: Qt's font caches stay reachable from it until the end, so
  // that the leak check at exit finds what the run leaked, not what Qt keeps.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  static DemoWorld world;
  (void)env;
  (void)app;
  return world;
}

// A snapshot of what the messages may name: the keys by object type, the own planets and some
// positions. Since a message can add or remove objects, the main loop takes a new one before each
// message.
WireFuzz::Held HeldNow() {
  WireFuzz::Held held;
  // At least 1, even when the model reports no size.
  held.mapUnits = Game::Server().UniverseUnits > 0 ? Game::Server().UniverseUnits : 1;
  Game::TObjects* db = Game::World().ObjectDatabase;
  if (db == nullptr) return held;
  const uint8_t self = Game::PlayerState().SelfNumber;
  for (uint32_t i = 0; i < db->SectorTotal(); ++i)
    for (Game::TListObject* o = db->Sector(i).Head(Game::lsY); o != nullptr; o = o->NextY()) {
      const Game::TObjectKey key = o->MakeKey();
      const uint8_t type = o->Type();
      // The bound keeps the type inside the key table; an object of type 10 or above would add
      // only its position.
      if (type < 10) held.keys[type].push_back({key.Word, key.IdName});
      if (type == Game::otPlanet && o->Object.IdOwner == self) held.ownPlanets.push_back({key.Word, key.IdName});
      // Positions stop at 256 while the keys go on, so in a large model the points come from the
      // first sectors walked.
      if (held.points.size() < 256) held.points.push_back({o->Position.x, o->Position.y});
    }
  return held;
}

// One message from the grammar, or one of the galaxy's own with a few fields
// overwritten; empty when the model holds nothing to name.
TestSupport::Bytes NextMessage(WireFuzz::Input& in, const DemoWorld& world, const WireFuzz::Held& held,
                               Promise& promise, std::string& kind) {
  // The first byte splits the messages: 0xE8 and above edit a demo message, 0xE0 to 0xE7 take a
  // grammar row with a sub-code from the input, and lower values take a row as it stands. Without
  // demo messages the top range falls through to the raw sub-codes.
  const uint8_t choice = in.Byte();
  if (choice >= 0xE8 && !world.demoMessages.empty()) {
    // A copy, so the edits do not carry over into later inputs. The promise stays untouched on
    // this path, which means no stock is compared afterwards.
    TestSupport::Bytes m = world.demoMessages[(in.Byte() | in.Byte() << 8) % world.demoMessages.size()];
    const int edits = 1 + in.Byte() % 4;
    for (int e = 0; e < edits && m.size() > 1; ++e) {
      // The offset begins at 1, so the type in the first byte survives: with a message of 10 bytes
      // it lies in 1 to 9.
      const size_t at = 1 + (in.Byte() | in.Byte() << 8) % (m.size() - 1);
      // A new generator for each edit, so its output holds only the one field to be laid over the
      // message.
      WireFuzz::Gen g(in, held);
      switch (in.Byte() % 4) {
        case 0:
          g.U8();
          break;
        case 1:
          g.U16();
          break;
        case 2:
          g.U32();
          break;
        default:
          g.F32();
          break;
      }
      const auto& bytes = g.Out().View();
      // The overlay stops at the end of the message, so its length does not change: a 32-bit value
      // placed at the last byte writes only its first byte.
      for (size_t i = 0; i < bytes.size() && at + i < m.size(); ++i) m[at + i] = bytes[i];
    }
    kind = "demo/" + std::to_string(m[0]);
    return m;
  }
  const auto& kinds = Kinds();
  // A sub-code of the input's own now and then, for an object of any type.
  const bool rawSub = choice >= 0xE0;
  // The byte that chose the path is also the low part of the row number. With a choice of 5 and a
  // next byte of 1 the number is 261, taken modulo the table's size.
  const Kind& k = kinds[(choice | in.Byte() << 8) % kinds.size()];
  WireFuzz::Gen g(in, held);
  g.Out().U8(k.type);
  if (k.type == Game::stObject) {
    const auto key = g.Key(k.object);
    if (k.type == Game::stObject && k.object == Game::otPlanet && k.sub == Game::scScrapFleet2Planet) {
      // Own means that the key is among the held own planets. The short form carries just the
      // sub-code and the fleet's key, and returning here leaves the promise empty, since no amount
      // is added.
      bool own = false;
      for (const auto& o : held.ownPlanets) own = own || o == key;
      if (!own) {
        // No amounts follow for a planet of another.
        const uint8_t sub = k.sub;
        g.Out().U8(sub);
        g.Key(Game::otFleet);
        kind = KindName(k.type, k.object, sub);
        return g.Out().Take();
      }
    }
    promise.key = key;
  }
  // With a raw sub-code the row still supplies the key and the body, so the model gets fields laid
  // out for one sub-code under the number of another.
  const uint8_t sub = rawSub ? in.Byte() : k.sub;
  // The clock message has no sub-code; its fields follow the type directly.
  if (k.type != Game::stModelTimer) g.Out().U8(sub);
  k.body(g, promise);
  // The sub-code may want more fields than the row's body wrote, so extra bytes follow. The
  // promise is withdrawn because it belongs to the row's own sub-code; clearing the planet flag is
  // enough to switch off the comparison of installations too.
  if (rawSub) g.Tail();
  if (rawSub) promise.planet = false;
  kind = KindName(k.type, k.object, sub);
  return g.Out().Take();
}

// Looks the object up afresh by its key. The main loop calls it again after a message and compares
// the pointers, which tells whether the same planet is still there before anything is read through
// the old pointer.
Game::TPlanet* PlanetOf(const std::pair<uint32_t, uint32_t>& key) {
  if (Game::World().ObjectDatabase == nullptr) return nullptr;
  Game::TObjectKey k;
  k.Word = key.first;
  k.IdName = key.second;
  return Game::AsPlanet(Game::World().ObjectDatabase->FindObject(k));
}

// Every marker hit-tested at its corners at a few scales; the star map
// painted whole, which draws every marker's shape.
void ReadMarkersAndPaint(DemoWorld& world) {
  Game::TObjects* db = Game::World().ObjectDatabase;
  // The input's last message may have closed the session, and then there is nothing to read or
  // paint.
  if (db == nullptr || Game::Session().Universe == nullptr) return;
  for (uint32_t i = 0; i < db->SectorTotal(); ++i)
    for (Game::TListObject* o = db->Sector(i).Head(Game::lsY); o != nullptr; o = o->NextY()) {
      // The type is tested before the cast, as the sector lists mix all kinds of objects.
      if (o->Type() != Game::otMarker) continue;
      const auto* marker = static_cast<const Game::TMarker*>(o);
      for (double scale : {0.001, 1.0, 36.0}) (void)marker->HitTestPoint(marker->Position, scale);
    }
  // The largest coordinate, or 0 when the model has no size. With 1000 units it is 999, and the
  // view is set to the single point 499, 499 in the middle of the map.
  const int32_t last = Game::Server().UniverseUnits > 0 ? Game::Server().UniverseUnits - 1 : 0;
  for (int32_t zoom : {0, 10}) {
    Game::World().MapSession->SetViewRect({last / 2, last / 2, last / 2, last / 2});
    world.view->SetZoom(zoom);
    // A view without a picture or a scale would draw nothing and read no marker.
    SessionFuzz::Check(!world.view->Bitmap().isNull() && world.view->Scale > 0.0);
    // Cleared before each painting, so nothing of the other zoom is left in the picture.
    world.view->Bitmap().fill(0);
    Game::DrawStarMap(*db);
  }
}

// The model a login leaves must hold every kind the messages name: own and
// foreign planets and fleets, a starbase, markers, debris, packets, wormholes,
// minefields, a battle, designs and players. Otherwise the grammar would feed
// messages about nothing, and the target says so at once.
void CheckWorldHoldsEveryKind(const WireFuzz::Held& held) {
  // Holds the last gap found, as every later test overwrites it: a model without a starbase and
  // without fleets reports only the fleets.
  const char* missing = nullptr;
  // Relies on the object types from planet to marker being consecutive numbers that fit the key
  // table.
  for (uint8_t type = Game::otPlanet; type <= Game::otMarker; ++type)
    if (held.keys[type].empty()) missing = "an object type";
  bool foreignPlanet = false, starbase = false, ownFleet = false, foreignFleet = false;
  for (uint32_t i = 0; Game::World().ObjectDatabase != nullptr && i < Game::World().ObjectDatabase->SectorTotal(); ++i)
    for (Game::TListObject* o = Game::World().ObjectDatabase->Sector(i).Head(Game::lsY); o != nullptr; o = o->NextY()) {
      const bool own = o->Object.IdOwner == Game::PlayerState().SelfNumber;
      // Owner 0 does not count as a foreign planet. The fleet test below makes no such exception:
      // a fleet that is not the player's own counts as foreign.
      if (o->Type() == Game::otPlanet && !own && o->Object.IdOwner != 0) foreignPlanet = true;
      if (o->Type() == Game::otPlanet && Game::AsPlanet(o)->StarBase != nullptr) starbase = true;
      // The conditional yields one of the two flags itself, and the assignment sets the one it
      // picked.
      if (o->Type() == Game::otFleet) (own ? ownFleet : foreignFleet) = true;
    }
  if (held.ownPlanets.empty()) missing = "an own planet";
  if (!foreignPlanet) missing = "a foreign planet";
  if (!starbase) missing = "a starbase";
  if (!ownFleet || !foreignFleet) missing = "own and foreign fleets";
  if (Game::PlayerState().Players == nullptr || Game::PlayerState().Players->MaxNumber() < 2)
    missing = "the other players";
  if (Game::PlayerState().SelfPlayer == nullptr || Game::PlayerState().SelfPlayer->Designs.Design(0) == nullptr)
    missing = "the own designs";
  if (missing != nullptr) {
    std::fprintf(stderr, "fuzz_session_dispatch: the model after the login lacks %s (%s)\n", missing,
                 Game::Server().MessageTrace.c_str());
    std::abort();
  }
}

// Advanced only when the other reasons for a rebuild are absent, so an input that finds the
// session closed does not move the count.
int g_Runs = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DemoWorld& world = TheWorld();
  static const bool fresh = std::getenv("ORVANE_FUZZ_FRESH") != nullptr;
  // The tests stop at the first that holds, and the counter comes last. A rebuild by count falls
  // on 0, 256, 512 and so on, before the input is run.
  if (fresh || Game::Session().Universe == nullptr || Game::World().ObjectDatabase == nullptr || g_Runs++ % 256 == 0) {
    world.Open();
    // Checked once in a process, on the first model opened; later ones come from the same login
    // blocks.
    static bool checked = false;
    if (!checked) {
      checked = true;
      CheckWorldHoldsEveryKind(HeldNow());
    }
    // If even a new session has no object database, the input is dropped and not counted.
    if (Game::World().ObjectDatabase == nullptr) return 0;
  }
  ++g_Figures.inputs;
  WireFuzz::Input in(data, size);
  // At most 48 messages come from one input, however long it is. The loop also ends early once a
  // message has closed the session, and the next input then opens a new one.
  for (int n = 0; n < 48 && !in.Empty(); ++n) {
    if (Game::Session().Universe == nullptr || Game::World().ObjectDatabase == nullptr) break;
    const WireFuzz::Held held = HeldNow();
    Promise promise;
    std::string kind;
    const TestSupport::Bytes message = NextMessage(in, world, held, promise, kind);
    if (message.empty()) continue;
    // What the promise is about, before.
    int32_t before[3] = {};
    int16_t installed[2] = {};
    const Game::TPlanet* planet = promise.planet ? PlanetOf(promise.key) : nullptr;
    if (planet != nullptr)
      for (int i = 0; i < 3; ++i) before[i] = planet->Planet.Minerals[i];
    // A planet may have no building record. The two counts then stay 0, and the check below passes
    // over it unless a record has appeared by then.
    if (planet != nullptr && planet->Building() != nullptr) {
      installed[0] = planet->Building()->Mines;
      installed[1] = planet->Building()->Factories;
    }
    DemoWorld::Feed(message);
    // The flag may still be set from an earlier message, so its state is saved and cleared before
    // the message is processed. If it is clear after Drain, this message was taken. The old state
    // is then put back, so that a report made earlier stays visible in the model.
    const bool reported = (Game::Server().UniverseState & Game::usMessageReported) != 0;
    SessionFuzz::FuzzGame.Server.UniverseState &= static_cast<uint16_t>(~Game::usMessageReported);
    DemoWorld::Drain();
    const bool taken = (Game::Server().UniverseState & Game::usMessageReported) == 0;
    if (reported) SessionFuzz::FuzzGame.Server.UniverseState |= Game::usMessageReported;
    ++g_Figures.messages;
    // The first use of a name creates a pair of zeros: the first number counts messages fed, the
    // second those taken.
    auto& counts = g_Figures.kinds[kind];
    ++counts.first;
    if (taken) {
      ++counts.second;
      ++g_Figures.taken;
    }
    // Runs after every message, taken or not, so a broken invariant shows at the message that
    // caused it and not at the end of the input.
    SessionFuzz::CheckModel();
    // A stock that a message adds a positive amount to is never smaller after.
    if (planet != nullptr && taken && PlanetOf(promise.key) == planet)
      for (int i = 0; i < 3; ++i)
        if (promise.grows[i] && before[i] >= 0) SessionFuzz::Check(planet->Planet.Minerals[i] >= before[i]);
    // The old pointer is read only once the lookup has found the same object under the key, since
    // the message may have removed the planet. A message the model did not take promises nothing.
    if (planet != nullptr && promise.installs && taken && PlanetOf(promise.key) == planet &&
        planet->Building() != nullptr) {
      // A count that was negative before is left out of the comparison.
      if (installed[0] >= 0) SessionFuzz::Check(planet->Building()->Mines >= installed[0]);
      if (installed[1] >= 0) SessionFuzz::Check(planet->Building()->Factories >= installed[1]);
    }
  }
  ReadMarkersAndPaint(world);
  // True when the number of inputs is a power of two, so the figures are written at 1, 2, 4, 8 and
  // so on. A run that dies at input 1000 leaves the figures of the first 512.
  if ((g_Figures.inputs & (g_Figures.inputs - 1)) == 0) g_Figures.Write();
  return 0;
}
