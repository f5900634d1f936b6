/*
 * Defines the hook objects and the mail sink pointer that the players model shares, and turns
 * player events into mail. The default template hooks create and delete TPQTemplate objects,
 * passing ownership as raw pointers. FilePlayerEvent formats an enabled event and passes it to
 * AddReceivedMail.
 */
#include "client/model/players/playerseams.h"

#include <algorithm>
#include <memory>

#include "client/foundation/config/serverparams.h"
#include "client/model/players/pqtemplate.h"

namespace Game {

TPlayersWorldHooks PlayersWorld;
TPlayersSessionHooks PlayersSession;

namespace {

// On failure the half-read template is destroyed here; on success the caller owns it and gives it
// back through Free.
TPQTemplate* LoadTemplate(TByteReader& in) {
  auto t = std::make_unique<TPQTemplate>();
  return t->Load(in) ? t.release() : nullptr;
}

TPQTemplate* UnpackTemplate(TByteReader& in) {
  auto t = std::make_unique<TPQTemplate>();
  return t->Unpack(in) ? t.release() : nullptr;
}

void SaveTemplate(const TPQTemplate& slot, TByteWriter& out) { slot.Save(out); }
void FreeTemplate(TPQTemplate* slot) { delete slot; }

}  // namespace

// The production templates themselves; tests may put stand-ins in their place.
TTemplateHooks TemplateHooks{LoadTemplate, UnpackTemplate, SaveTemplate, FreeTemplate};

namespace {
TUserMailSink* g_pMailSink = nullptr;
}

void bUserMail::Write(TByteWriter& out) const {
  out.U8(Read).U32(Time).U8(Sender).U8(Receiver).Bytes(Text, sizeof Text);
}

void SetUserMailSink(TUserMailSink* sink) { g_pMailSink = sink; }
TUserMailSink* UserMailSink() { return g_pMailSink; }

void TPQTemplateFree::operator()(TPQTemplate* slot) const {
  // A template exists only when the production code made it, so its Free is set.
  if (slot != nullptr && TemplateHooks.Free != nullptr) TemplateHooks.Free(slot);
}

bool FilePlayerEvent(bEMsg& event, const char* const* args, int count) {
  // The range test must come first, because Template indexes EventSwitches.
  if (event.Template >= kMailTemplateCount || EventSwitches[event.Template] == 0) return false;
  const TString text = FormatMailTemplate(event.Template, args, count);
  event.Time = ServerParams.ModelTime;
  // The length counts the closing zero, so "Hi" gives 3, and is capped at 65535.
  event.TextLength = static_cast<uint16_t>(std::min<uint32_t>(text.Length() + 1, 0xFFFF));
  event.Text = text.c_str();
  AddReceivedMail(event);
  // Text points into the local string, so it must not outlive this call.
  event.Text = nullptr;
  return true;
}

}  // namespace Game
