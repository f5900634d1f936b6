// The map refresh: the player asks the server to send again what it knows of
// the chosen kinds of objects, optionally only inside the visible part of the
// map. TFMRefresh is the tool dialog in which the kinds are chosen (each box
// changes its bit of MapRefreshFlags at once, whichever way the dialog
// closes); the request goes out from the tool bar's refresh button, F12 or the
// dialog's Receive button, and the button then waits for the server's answer.
// Created hidden at start and kept until the program ends.
#pragma once
#include <cstdint>
#include <functional>

#include "client/ui/main/tools/dialogs/tooldlg.h"

class QCheckBox;
class QFrame;
class QPushButton;

namespace Game {

// The kinds of MapRefreshFlags, each the Tag of its check box. Bits 0x40 and
// 0x80 have no box and are sent as they are.
enum : uint8_t {
  mrOwnPlanets = 0x01,
  mrOwnFleets = 0x02,
  mrAlienPlanets = 0x04,
  mrAlienFleets = 0x08,
  mrOthers = 0x10,
  mrVisibleRect = 0x20,
};

class TFMRefresh : public TToolDlg {
  Q_OBJECT

 public:
  explicit TFMRefresh(QWidget* owner = nullptr);

  // Ticks the boxes of the bits set.
  void FormShow();
  // The box's bit follows its tick.
  void chClick(QCheckBox* box);
  // Sends the request as the refresh button does, then the dialog closes.
  void bnReceiveClick();

  QFrame* Bevel1 = nullptr;
  QCheckBox *chSelfPlanet = nullptr, *chSelfFleet = nullptr, *chAlienPlanet = nullptr, *chAlienFleet = nullptr,
            *chOthers = nullptr, *chVRect = nullptr;
  QPushButton* bnReceive = nullptr;
  QPushButton* bnExit = nullptr;
  // What Receive runs: the refresh button's request (set by whoever opens it).
  std::function<void()> Request;
};

// Logged in over a connected client and caught up with the server's time:
// commands may be sent, not counting the sending offline.
bool MapRefreshOnline();
// Queues the request with MapRefreshFlags and the session's view rectangle
// when online and the flags ask for something (neither 0 nor the visible-
// rectangle bit alone); true when it was queued.
bool SendMapRefreshRequest();

// The refresh button's left click: the dialog with its right edge on the
// button's left and its bottom level with the button's bottom, Receive enabled
// only online; request is what Receive runs. exec: see RunFilterDialog.
// Without a dialog (none made yet) the click does nothing.
void RunMapRefreshDialog(TFMRefresh* dialog, QWidget* button, const std::function<void()>& request,
                         int (*exec)(TFMRefresh&) = nullptr);

}  // namespace Game
