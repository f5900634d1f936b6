// Event recording of the object message handlers, and the once-per-session
// report of data that cannot be shown.
//
// An event is recorded only when the event filter's switch of its template is
// on: the template is expanded with the arguments and handed to the mail store
// as a bEMsg (model time, template, object flag, object key, position, the
// region left zero, text length with its NUL and the text).
#pragma once
#include <cstdint>

#include "client/foundation/base/messagecontext.h"
#include "client/model/world/base/objectkey.h"

namespace Game {

bool EventEnabled(uint32_t templateNumber);

// Records the event of the server message `message` when its template is
// switched on; answers whether it did. Without an object the flag is 0 and key
// and position are zero.
bool RecordEvent(uint32_t templateNumber, const char* const* args, int count, bool objectFlag, const TObjectKey& key,
                 int32_t x, int32_t y, const TMessageContext& message);
// The same for an event of an object that the store files once a game year for
// the object and template, however often it comes again (a restart replays the
// year's messages onto an older save); the client's own yearly check passes no
// message.
bool RecordYearlyEvent(uint32_t templateNumber, const char* const* args, int count, const TObjectKey& key, int32_t x,
                       int32_t y, const TMessageContext& message);

// Reports a text through the message report once per game session: a message
// about data that cannot be shown would otherwise come with every message or
// every paint. The same text again is dropped until ResetReportOnce; with a
// kind, any later text of the same kind is dropped too.
void ReportOnce(const char* text, const char* kind = nullptr);
void ResetReportOnce();

}  // namespace Game
