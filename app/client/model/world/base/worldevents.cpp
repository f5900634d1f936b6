/*
 * Turns a template number and its arguments into a mail event, and logs texts that should appear
 * only once. Both recording functions go through one helper, which checks the filter switch before
 * formatting, so a disabled template costs no text expansion. The once-only reports keep their own
 * set of strings, which grows until it is reset.
 */
#include "client/model/world/base/worldevents.h"

#include <cstring>
#include <set>
#include <string>

#include "client/foundation/base/report.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"

namespace Game {

namespace {
std::set<std::string>& Reported() {
  static std::set<std::string> texts;
  return texts;
}
}  // namespace

bool EventEnabled(uint32_t templateNumber) {
  // The range test must come first, as it guards the array index.
  return templateNumber < static_cast<uint32_t>(kMailTemplateCount) && Server().EventSwitches[templateNumber] != 0;
}

namespace {
bool FileModelEvent(uint32_t templateNumber, const char* const* args, int count, bool objectFlag, const TObjectKey& key,
                    int32_t x, int32_t y, bool oncePerYear, const TMessageContext& message) {
  if (!EventEnabled(templateNumber)) return false;
  const TString text = FormatMailTemplate(templateNumber, args, count);
  bEMsg event;
  event.Read = 0;
  event.Time = Server().ServerParams.ModelTime;
  // The number is split into low and high byte: 300 (0x12C) would give Template 0x2C and Extra 1.
  event.Template = static_cast<uint8_t>(templateNumber);
  event.Extra = static_cast<uint8_t>(templateNumber >> 8);
  event.ObjectFlag = objectFlag ? 1 : 0;
  if (objectFlag) {
    PutLE32(event.Key, key.Word);
    PutLE32(event.Key + 4, key.IdName);
    event.X = x;
    event.Y = y;
  }
  // The length counts the NUL and stops at 65535 to fit 16 bits; the text itself is not cut here.
  const uint32_t length = text.Length() + 1;
  event.TextLength = static_cast<uint16_t>(length > 0xFFFF ? 0xFFFF : length);
  // Borrows the buffer of the local text, which lives only until this function returns.
  event.Text = text.c_str();
  event.OncePerYear = oncePerYear;
  AddReceivedMail(event, message);
  return true;
}
}  // namespace

bool RecordEvent(uint32_t templateNumber, const char* const* args, int count, bool objectFlag, const TObjectKey& key,
                 int32_t x, int32_t y, const TMessageContext& message) {
  return FileModelEvent(templateNumber, args, count, objectFlag, key, x, y, false, message);
}

bool RecordYearlyEvent(uint32_t templateNumber, const char* const* args, int count, const TObjectKey& key, int32_t x,
                       int32_t y, const TMessageContext& message) {
  return FileModelEvent(templateNumber, args, count, true, key, x, y, true, message);
}

void ReportOnce(const char* text, const char* kind) {
  if (text == nullptr) return;
  // The \x01 prefix keeps a kind from matching a plain text of the same spelling. With a kind, the
  // text is not part of the entry, so the first text logged stands for the whole kind.
  if (!Reported().insert(kind != nullptr ? std::string("\x01") + kind : std::string(text)).second) return;
  LogMessage("%s", text);
}

void ResetReportOnce() { Reported().clear(); }

}  // namespace Game
