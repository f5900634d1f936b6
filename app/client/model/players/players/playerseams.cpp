#include "client/model/players/players/playerseams.h"

#include <algorithm>
#include <memory>

#include "client/foundation/config/serverparams.h"

namespace Game {

TPlayersWorldHooks PlayersWorld;
TPlayersSessionHooks PlayersSession;

TTemplateHooks TemplateHooks;

void bUserMail::Write(TByteWriter& out) const {
  out.U8(Read).U32(Time).U8(Sender).U8(Receiver).Bytes(Text, sizeof Text);
}

void TPQTemplateFree::operator()(TPQTemplate* slot) const {
  // A template exists only when the production code made it, so its Free is set.
  if (slot != nullptr && TemplateHooks.Free != nullptr) TemplateHooks.Free(slot);
}

bool FilePlayerEvent(bEMsg& event, const char* const* args, int count) {
  if (event.Template >= kMailTemplateCount || EventSwitches[event.Template] == 0) return false;
  const TString text = FormatMailTemplate(event.Template, args, count);
  event.Time = ServerParams.ModelTime;
  event.TextLength = static_cast<uint16_t>(std::min<uint32_t>(text.Length() + 1, 0xFFFF));
  event.Text = text.c_str();
  AddReceivedMail(event);
  event.Text = nullptr;
  return true;
}

}  // namespace Game
