// The owner of the action pages built apart, by command mode (cmd...): the
// program start installs each page once, the command frame finds a page by
// its mode. A mode without a page (or out of range) answers null, and the
// frame then leaves that page alone.
#pragma once

#include "client/ui/main/frame/commandframe.h"

namespace Game {

class TCommandPages {
 public:
  static constexpr int kModes = 8;

  TCommandPage* Page(int mode) const { return mode >= 0 && mode < kModes ? m_Pages[mode] : nullptr; }
  // The page of the mode (null removes it); the page's owner is the window it lays out in.
  void Install(int mode, TCommandPage* page) {
    if (mode >= 0 && mode < kModes) m_Pages[mode] = page;
  }

 private:
  TCommandPage* m_Pages[kModes] = {};
};

}  // namespace Game
