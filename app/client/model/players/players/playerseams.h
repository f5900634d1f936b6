// What the players model asks of the parts of the client that sit above it or
// beside it: the world's whole-world operations, the game session's race
// record, the production templates and the per-user secret store (the mail
// store and the windows it reaches through the model's up-calls,
// modelupcalls.h). Each is installed by its owner;
// while one is missing the players model goes on without it (an operation on
// the world is skipped, a user mail is dropped), except the secret store,
// whose absence means a password is never written at all.
//
// User-mail record, 507 bytes (UMAIL.DAT): u8 read flag, u32 time, u8 sender,
// u8 receiver (the own number; 254 all; 255 broadcast), char[500] text
// (zero-filled, at most 499 characters).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "client/foundation/config/secrets.h"

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tstring.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/modelupcalls.h"
#include "client/foundation/config/racerecord.h"

namespace Game {

class TPQTemplate;

// The whole-world operations the players model asks of the world model
// (model/world), which implements them on its object database
// (TPlayersWorldLink, model/world/playerslink.h). The session seams install
// it for the whole run; while none is installed each operation is skipped
// (ReplaceDesign and ObjectName answer false).
class TPlayersWorld {
 public:
  virtual ~TPlayersWorld() = default;

  // Every object of the player leaves the world (its planets lose their owner).
  virtual void DropPlayerObjects(uint8_t player) = 0;
  // The design's ships leave the player's fleets; its planets lose the design.
  virtual void DropDesign(uint8_t design, uint8_t player) = 0;
  // Objects of the type owned by the player move from one design to another;
  // true when any object changed.
  virtual bool ReplaceDesign(uint8_t oldDesign, uint8_t newDesign, uint8_t player, uint8_t type) = 0;
  // Recomputes the who-is-here flags after a relation changed.
  virtual void RefreshNeighbourFlags() = 0;
  // The name of the object of an 8-byte key; false when no object answers.
  virtual bool ObjectName(const uint8_t key[8], TString& name) = 0;
};

// The world in force; null while none is installed.
TPlayersWorld* PlayersWorld();
void SetPlayersWorld(TPlayersWorld* world);

// What the players model asks of the game session, which implements it
// (TSessionRace, client/session/universe.h). The session seams install it for
// the whole run; while none is installed there is no race record. (What the
// players model tells the windows goes through the model's up-calls,
// modelupcalls.h.)
class TPlayersSession {
 public:
  virtual ~TPlayersSession() = default;

  // The open game's race record (what the login sends and PLAYER.INI holds);
  // null while no game is open.
  virtual RaceRecord* GameRace() = 0;
};

// The session in force; null while none is installed.
TPlayersSession* PlayersSession();
void SetPlayersSession(TPlayersSession* session);

constexpr uint32_t UserMailTextSize = 500;
constexpr uint8_t MailToAll = 254;
constexpr uint8_t MailBroadcast = 255;

struct bUserMail {
  uint8_t Read = 0;
  uint32_t Time = 0;
  uint8_t Sender = 0;
  uint8_t Receiver = 0;
  char Text[UserMailTextSize] = {};
  void Write(TByteWriter& out) const;
};

// The own player's production-template slots; the server keeps the first
// ServerTemplateSlots of them as well, the others are the client's own.
constexpr uint8_t TemplateSlots = 8;
constexpr uint8_t ServerTemplateSlots = 6;

// The production code's templates, kept by the own player as opaque owned
// objects. Load reads a template's file record, Unpack a template record of a
// player message; each answers a new template or null when the bytes do not
// read. The production code sits above the players model and implements them
// (TPQTemplates, model/players/production/pqtemplate.h); the session seams
// install them for the whole run. While none is installed a stored template
// cannot be read and a template message is refused.
class TProductionTemplates {
 public:
  virtual ~TProductionTemplates() = default;

  virtual TPQTemplate* Load(TByteReader& in) = 0;
  virtual TPQTemplate* Unpack(TByteReader& in) = 0;
  virtual void Save(const TPQTemplate& slot, TByteWriter& out) = 0;
  virtual void Free(TPQTemplate* slot) = 0;
};

// The templates in force; null while none are installed.
TProductionTemplates* ProductionTemplates();
void SetProductionTemplates(TProductionTemplates* templates);

struct TPQTemplateFree {
  void operator()(TPQTemplate* slot) const;
};
using TPQTemplatePtr = std::unique_ptr<TPQTemplate, TPQTemplateFree>;

// Files an event of the players model: when the template's switch is on, the
// record (its template, object flag and key or region already set) gets the
// current model time and the template expanded with the arguments. True when
// the event was made.
bool FilePlayerEvent(bEMsg& event, const char* const* args, int count, const TMessageContext& message);

}  // namespace Game
