// What the model tells the client above it, as one interface: an event it
// made, the user mail a player sent, and the model's notices to the windows;
// and what the store asks of it (whether a synchronisation runs). The game context (orvane/gamecontext.h)
// implements it, handing events and mail to the event and mail store (TMailStoreUpcalls, client/model/mail/usermail.h)
// and the notices to the windows, and installs itself while the program runs; with none installed events and mail are
// dropped and the notices go nowhere.
#pragma once
#include <cstdint>

#include "client/foundation/base/notice.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/racerecord.h"

namespace Game {

struct bUserMail;

class TModelUpcalls {
 public:
  virtual ~TModelUpcalls() = default;

  // An event of the model (AddReceivedMail) and the server message it comes
  // with (none: the client's own); false when the event files are not open.
  virtual bool EventArrived(const bEMsg& event, const TMessageContext& message) = 0;
  // Makes the events appended so far last (CommitReceivedMail).
  virtual void EventsCommitted() = 0;

  // A player's mail arrived with the message; the mail of a player who left
  // goes.
  virtual void UserMailArrived(const bUserMail& mail, const TMessageContext& message) = 0;
  virtual void MailFromPlayerDeleted(uint8_t player) = 0;

  // The server dropped the own player: the main window closes.
  virtual void RequestMainClose() = 0;
  // The server finished a map refresh: the refresh button is enabled again.
  virtual void MapRefreshDone() = 0;
  // The server sent the own race: the race wizard shows it.
  virtual void ShowRaceRecord(const RaceRecord& race) = 0;
  // A player left: the planet, fleet and other-object tables rebuild.
  virtual void RefreshObjectTables() = 0;

  // A model notice (NotifyMainForm; the value as TNotifyValue gives it) for
  // the main window, handled by every window before this returns; false when
  // there is no main window to take it.
  virtual bool SendNotice(TNotice notice, intptr_t value) {
    (void)notice;
    (void)value;
    return false;
  }
  // A notice (PostNotifyMainForm) queued for the main window.
  virtual void PostNotice(TNotice notice, intptr_t value) {
    (void)notice;
    (void)value;
  }

  // True while the model catches up with the server: the event and mail
  // store then files events and mail without telling a window (its lists are
  // rebuilt when the catching up ends).
  virtual bool MailSynchronising() const { return false; }
};

// NotifyMainForm and PostNotifyMainForm (notify.h) through the given up-calls
// rather than the installed ones: for a model object that was handed the
// up-calls it tells. A sent notice a window took ends the drain pass too.
void NotifyMainForm(TModelUpcalls& upcalls, uint8_t kind, uint8_t subKind, intptr_t value);
void PostNotifyMainForm(TModelUpcalls& upcalls, uint8_t kind, uint8_t subKind, intptr_t value);

// The up-calls in force; null while none is installed.
TModelUpcalls* ModelUpcalls();
void SetModelUpcalls(TModelUpcalls* upcalls);

}  // namespace Game
