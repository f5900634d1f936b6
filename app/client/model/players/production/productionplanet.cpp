/*
 * Turns something that happened on a planet into a received mail entry, filling a template's text
 * and stamping it with model time, key and position.
 */
#include "client/model/players/production/productionplanet.h"

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"

namespace Game {

bool RecordPlanetEvent(const TProductionPlanet& planet, uint32_t templateNumber, const char* const* args, int count,
                       const TMessageContext& message) {
  // The range test must come first, since the number indexes EventSwitches.
  if (templateNumber >= static_cast<uint32_t>(kMailTemplateCount) || Server().EventSwitches[templateNumber] == 0)
    return false;
  const TString text = FormatMailTemplate(templateNumber, args, count);
  const TPlanetKey key = planet.PlanetKey();
  bEMsg event;
  event.Time = Server().ServerParams.ModelTime;
  event.Template = static_cast<uint8_t>(templateNumber);
  event.ObjectFlag = 1;
  PutLE32(event.Key, key.Word);
  PutLE32(event.Key + 4, key.IdName);
  event.X = planet.PlanetX();
  event.Y = planet.PlanetY();
  const uint32_t length = text.Length() + 1;
  // The length includes the terminating zero and is capped at what 16 bits hold.
  event.TextLength = static_cast<uint16_t>(length > 0xFFFF ? 0xFFFF : length);
  // Borrowed from text, which must outlive the call below.
  event.Text = text.c_str();
  AddReceivedMail(event, message);
  return true;
}

}  // namespace Game
