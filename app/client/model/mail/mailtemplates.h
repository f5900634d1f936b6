// The texts of the language file "RMAIL.TXT" besides the event templates the
// model expands: the names of the built-in event filters (one per event
// category), of the three receiver filters of the mail list, and the short
// name of every event kind, kept in the game's mail part (mailstate.h).
// Loaded when the event and mail store opens; a change of language during a
// game does not reload them.
//
// "RMAIL.TXT" (an INI file; a missing key reads as the empty text):
//   [MSG]      M000 .. M120  event templates ("\n" a line break, {PMk} argument k)
//   [EFILTER]  M00 .. M11    names of the category filters, by category
//   [UFILTER]  M00 .. M02    personal mail, mail to allies, mail to everybody
//   [NAME]     M000 .. M120  short name of each event kind
#pragma once
#include "client/foundation/base/tstring.h"
#include "client/foundation/config/eventsink.h"
#include "client/model/mail/mailfilter.h"

namespace Game {

// Reads the four sections from "RMAIL.TXT" of the language folder (LangPath)
// into the mail part.
void LoadMailTemplates();

}  // namespace Game
