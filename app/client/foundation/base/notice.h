// A model notice as it travels from the model to the windows: its kind and
// sub-kind (named in notifykinds.h), carried as they are from NotifyMainForm
// through the up-calls and the main window's event to the notice router.
#pragma once
#include <cstdint>

namespace Game {

struct TNotice {
  uint8_t Kind = 0;
  uint8_t SubKind = 0;
  bool operator==(const TNotice&) const = default;
};

}  // namespace Game
