// The model's notices handed to the main window as the game context hands
// them (TGameUpcalls): sent or posted to the main window while there is one,
// nowhere otherwise. In force while it lives.
#pragma once
#include <cstdint>

#include "client/foundation/base/notify.h"
#include "client/ui/main/frame/main.h"
#include "support/upcalls.h"

namespace MainTestSupport {

class MainWindowNotices : public TestSupport::NoticeRecorder {
 public:
  bool SendNotice(Game::TNotice notice, Game::TNotifyValue value) override {
    if (Game::Frame().FMain == nullptr) return false;
    Game::Frame().FMain->SendNotice(notice, value);
    return true;
  }
  void PostNotice(Game::TNotice notice, Game::TNotifyValue value) override {
    if (Game::Frame().FMain != nullptr) Game::Frame().FMain->PostNotice(notice, value);
  }
};

}  // namespace MainTestSupport
