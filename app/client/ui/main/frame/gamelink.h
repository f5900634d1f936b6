// What the main window uses of the game session, the world model, the self
// player and the mail store while they are built apart from it: one link
// object, installed by whoever opens a game session and removed when it closes.
// Without a link the window behaves as without a game session. Every operation
// has a harmless default, so a link overrides only what it offers.
#pragma once
#include <cstdint>
#include <string>

#include "client/foundation/base/report.h"

namespace Game {

class TObject;

// The login session of the current game as the link state reads it.
struct TLoginInfo {
  bool Exists = false;       // a login session exists
  bool HasClient = false;    // it has a network client
  bool LoggedIn = false;     // that client reports itself connected and logged in
  uint8_t RequestState = 0;  // 3 failed, 4 logged in
};

class TGameLink {
 public:
  virtual ~TGameLink() = default;

  // The session's update step: login polling, received messages, aging,
  // star-map redraw and the pending view request.
  virtual void ProcessUniverse() {}
  virtual bool SaveDatabase() { return true; }
  virtual void RollDailyStatistics() {}
  // Reloads the language texts of the model and sends the player's language to
  // the server when it differs from the one on record.
  virtual void ApplyLanguageChange() {}
  // Ends the session; its end resets the main window to the no-game view and
  // removes the link, so the link must not be used after this call.
  virtual void Destroy() {}

  virtual TRect ViewRect() const { return m_ViewRect; }
  virtual void SetViewRect(const TRect& rect) { m_ViewRect = rect; }

  // The server entry's names, as the server sent them.
  virtual std::string ServerName() const { return {}; }
  virtual std::string GameName() const { return {}; }

  virtual TLoginInfo Login() const { return {}; }
  // Advances the login connection's send and receive idle counters.
  virtual void TickTimeouts() {}

  // World model: exists while a game state does.
  virtual bool WorldExists() const { return false; }
  // The nearest visible object of the type within the radius of the point; null when none.
  virtual TObject* HitTest(int32_t x, int32_t y, uint8_t type, int32_t radius) {
    (void)x, (void)y, (void)type, (void)radius;
    return nullptr;
  }
  virtual void HideObjectsInRadius(TObject* centre, int32_t radius) { (void)centre, (void)radius; }
  // Re-applies the scanner filters to objects of the type (10 or more: all types).
  virtual void ApplyScannerFilter(uint8_t type) { (void)type; }
  virtual void ExpireOldObjects() {}
  // The object type code (1 deep space .. 9 marker) of a world object.
  virtual uint8_t ObjectType(const TObject* object) const {
    (void)object;
    return 0;
  }

  virtual bool SelfPlayerExists() const { return false; }
  // The self player's setting byte; bit 0x80 keeps old objects.
  virtual uint8_t SelfPlayerSettings() const { return 0; }

  virtual bool MailStoreExists() const { return false; }
  virtual bool HasNewMail() const { return false; }
  virtual bool HasNewEvents() const { return false; }

  // The game clock shown between server timer messages, and the tick it was last advanced at.
  uint32_t DisplayedClock = 0;
  uint32_t DisplayedClockTick = 0;

 private:
  TRect m_ViewRect = {0, 0, 0, 0};
};

// The current game session's link; null while no game session exists.
extern TGameLink* GameSession;

}  // namespace Game
