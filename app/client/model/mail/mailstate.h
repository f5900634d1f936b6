// The mail's part of the game state: the event and mail store of the open
// game, the event and mail lists and their filter lists, and the texts loaded
// with the game's event templates. The game object owns one and installs it
// while it lives; the mail's code reaches it through Mail().
#pragma once
#include <functional>

#include "client/foundation/base/installedpart.h"
#include "client/foundation/base/tstring.h"
#include "client/foundation/config/eventsink.h"
#include "client/model/mail/mailfilter.h"
#include "client/model/mail/mailtable.h"

namespace Game {

class TUserMail;

struct TMailState {
  // The store of the open game, or null (the session creates and deletes it
  // with the model; it publishes itself here).
  TUserMail* MailStore = nullptr;
  // The filter lists of the event list and of the mail list (the store
  // loads them from the game folder and clears them when it goes).
  TMailFilterE EventFilters;
  TMailFilterU MailFilters;
  // The event list and the mail list; both are empty until the store opens.
  // After the filters: a list's rows may name a filter of them.
  TMailTable EventsTable{mvEvents};
  TMailTable UserMailTable{mvMail};
  // The texts of the language's "RMAIL.TXT" as the store loads them when it
  // opens (mailtemplates.h): the event templates, the names of the category
  // filters and of the receiver filters, and the short name of every event
  // kind.
  TString MailTemplates[kMailTemplateCount];
  TString EventFilterNames[EventCategoryCount];
  TString MailFilterNames[MailReceiverFilterCount];
  TString EventKindNames[kMailTemplateCount];
  // Consulted before every write that replaces a file of the store or a
  // filter file (each record, each rename); a write it answers false for
  // fails as a full disk would. Empty: every write goes ahead. Tests stop a
  // replacement at each of its steps with it.
  std::function<bool()> MailWriteFault;

  // Where it is installed (TSlot::TInstall) and found (Mail()).
  using TSlot = TPartSlot<TMailState>;
};

// The installed mail state; there must be one (the program installs its game
// first thing, a test its fresh game).
TMailState& Mail();

}  // namespace Game
