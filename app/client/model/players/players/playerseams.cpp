/*
 * Holds the installed world, session and production templates as plain pointers that the players
 * model looks up at each use. The setters take no ownership, and passing null uninstalls. It also
 * writes user mails, frees templates through the installed production code and turns player events
 * into mail.
 */
#include "client/model/players/players/playerseams.h"

#include <algorithm>
#include <memory>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"

namespace Game {

namespace {
TPlayersWorld* g_pWorld = nullptr;
TPlayersSession* g_pSession = nullptr;
TProductionTemplates* g_pTemplates = nullptr;
}  // namespace

TPlayersWorld* PlayersWorld() { return g_pWorld; }
void SetPlayersWorld(TPlayersWorld* world) { g_pWorld = world; }

TPlayersSession* PlayersSession() { return g_pSession; }
void SetPlayersSession(TPlayersSession* session) { g_pSession = session; }

TProductionTemplates* ProductionTemplates() { return g_pTemplates; }
void SetProductionTemplates(TProductionTemplates* templates) { g_pTemplates = templates; }

void bUserMail::Write(TByteWriter& out) const {
  out.U8(Read).U32(Time).U8(Sender).U8(Receiver).Bytes(Text, sizeof Text);
}

void TPQTemplateFree::operator()(TPQTemplate* slot) const {
  // A template exists only when the production code made it, so its
  // templates are installed.
  if (slot != nullptr && g_pTemplates != nullptr) g_pTemplates->Free(slot);
}

bool FilePlayerEvent(bEMsg& event, const char* const* args, int count, const TMessageContext& message) {
  // The range test must come first, as Template indexes the switches.
  if (event.Template >= kMailTemplateCount || Server().EventSwitches[event.Template] == 0) return false;
  const TString text = FormatMailTemplate(event.Template, args, count);
  event.Time = Server().ServerParams.ModelTime;
  event.TextLength = static_cast<uint16_t>(std::min<uint32_t>(text.Length() + 1, 0xFFFF));
  // The event only borrows the local text, so the pointer is good during AddReceivedMail and is
  // cleared before the text is destroyed.
  event.Text = text.c_str();
  AddReceivedMail(event, message);
  event.Text = nullptr;
  return true;
}

}  // namespace Game
