// Events as the model makes them: the model fills an event record and hands
// it to its up-calls (modelupcalls.h), which store it. Without them events
// are dropped. The templates come from the language folder's "RMAIL.TXT".
//
// bEMsg, 46 bytes (the first 42 are stored in "RMAIL.DAT"):
//   0  u8   read flag
//   1  u32  model time
//   5  u8   mail-template number
//   6  u8   (template-specific)
//   7  u8   object flag
//   8  8    object key (for a technology event: category, index, then zeros)
//   16 i32  x of the object, where the event has a position
//   20 i32  y
//   24 16   map region (the region event)
//   40 u16  text length including the terminating NUL
//   42      the text (in memory only; the caller keeps it)
#pragma once
#include <cstdint>

#include "client/foundation/base/messagecontext.h"
#include "client/foundation/base/tstring.h"

namespace Game {

constexpr int kMailTemplateCount = 121;

struct bEMsg {
  uint8_t Read = 0;
  uint32_t Time = 0;
  uint8_t Template = 0;
  uint8_t Extra = 0;
  uint8_t ObjectFlag = 0;
  uint8_t Key[8] = {};
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Region[16] = {};
  uint16_t TextLength = 0;
  const char* Text = nullptr;
  // In memory only: an event of the client's own yearly check, which the
  // store files once a game year for its object and kind.
  bool OncePerYear = false;
};

// Hand the event to the model's up-calls (modelupcalls.h) and make what was
// handed so far last; false, and nothing, while none is installed. message:
// the server message the event comes with (none: the client's own).
bool AddReceivedMail(const bEMsg& event, const TMessageContext& message);
void CommitReceivedMail();

// The longest event text, without its NUL: what one stored event can hold.
constexpr uint32_t kMaxEventText = 2047;

// The text of template N (below 121) from "RMAIL.TXT" of the language folder,
// "\n" turned into line breaks and "{PMk}" replaced by argument k (from 1),
// cut to kMaxEventText bytes. N of 121 or more, or a missing file, gives the
// empty text.
TString FormatMailTemplate(uint32_t number, const char* const* args, int count);

}  // namespace Game
