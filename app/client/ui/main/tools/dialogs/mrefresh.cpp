/*
 * Lets the player choose what a map refresh asks for, and queues that request. The choice lives in
 * the shared MapRefreshFlags, not in the dialog: FormShow ticks the boxes from it, chClick writes
 * a click back, and SendMapRefreshRequest reads it. RunMapRefreshDialog lends the dialog its
 * Request callback for one run, so Receive does something only while that run lasts.
 */
#include "client/ui/main/tools/dialogs/mrefresh.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/players/playercommands.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/main/map/backbuffer.h"
#include "platform/ui/controltexts.h"

namespace Game {

TFMRefresh::TFMRefresh(QWidget* owner) : TToolDlg(owner, "FMRefresh", 199) {
  setProperty("HelpContext", 597);
  setWindowTitle(Platform::ControlText("FMRefresh", "Caption"));
  // boxes, kNames and the bit 1 << i run in parallel, so the order here must match the enum: i = 4
  // gives chOthers and 0x10, which is mrOthers.
  QCheckBox** boxes[] = {&chSelfPlanet, &chSelfFleet, &chAlienPlanet, &chAlienFleet, &chOthers, &chVRect};
  static const char* const kNames[] = {"chSelfPlanet", "chSelfFleet", "chAlienPlanet",
                                       "chAlienFleet", "chOthers",    "chVRect"};
  int y = 6;
  for (int i = 0; i < 6; ++i) {
    // The line stands before the last box only. Five boxes bring y to 6 + 5 * 19 = 101, and
    // chVRect then starts at 106.
    if (i == 5) {
      Bevel1 = new QFrame(this);
      Bevel1->setObjectName("Bevel1");
      Bevel1->setFrameShape(QFrame::HLine);
      Bevel1->setFrameShadow(QFrame::Sunken);
      Bevel1->setGeometry(4, y, 191, 2);
      y += 5;
    }
    auto* box = new QCheckBox(Platform::ControlText("FMRefresh", kNames[i]), this);
    box->setObjectName(kNames[i]);
    box->setProperty("Tag", 1 << i);
    box->setGeometry(8, y, 183, 18);
    y += 19;
    *boxes[i] = box;
    // clicked fires for the user's clicks but not for setChecked, so filling the boxes in FormShow
    // does not write the flags.
    connect(box, &QCheckBox::clicked, this, [this, box] { chClick(box); });
  }
  bnReceive = new QPushButton(Platform::ControlText("FMRefresh", "bnReceive"), this);
  bnReceive->setObjectName("bnReceive");
  bnReceive->setGeometry(8, 156 - 30, 88, 24);
  bnExit = new QPushButton(Platform::ControlText("FMRefresh", "bnExit"), this);
  bnExit->setObjectName("bnExit");
  bnExit->setGeometry(103, 156 - 30, 88, 24);
  // The request runs before done(1), while Request is still set; RunMapRefreshDialog clears it
  // once the loop has ended.
  connect(bnReceive, &QPushButton::clicked, this, [this] {
    bnReceiveClick();
    done(1);
  });
  connect(bnExit, &QPushButton::clicked, this, [this] { done(2); });
  setFixedHeight(156);
}

void TFMRefresh::FormShow() {
  for (QCheckBox* box : {chSelfPlanet, chSelfFleet, chAlienPlanet, chAlienFleet, chOthers, chVRect})
    box->setChecked((MapRefreshFlags & box->property("Tag").toInt()) != 0);
}

void TFMRefresh::chClick(QCheckBox* box) {
  // Only this box's bit changes: with flags 0x23, unticking the box of 0x02 leaves 0x21.
  const auto bit = static_cast<uint8_t>(box->property("Tag").toInt());
  if (box->isChecked()) MapRefreshFlags |= bit;
  else MapRefreshFlags &= static_cast<uint8_t>(~bit);
}

void TFMRefresh::bnReceiveClick() {
  if (Request) Request();
}

bool MapRefreshOnline() {
  // The null tests must stay in front, because the later terms call through the same pointers.
  return Session().Universe != nullptr && Session().GServer != nullptr && Session().GServer->Client() != nullptr &&
         Session().GServer->IsLoggedIn() && Server().ServerParams.ModelTime >= Server().SyncTargetTime;
}

bool SendMapRefreshRequest() {
  if (!MapRefreshOnline()) return false;
  // 0x20 alone names an area but no kind of object, so nothing is sent; 0x21 goes out.
  if (MapRefreshFlags == 0 || MapRefreshFlags == mrVisibleRect) return false;
  // Universe can be used unchecked here because MapRefreshOnline has just tested it.
  const TRect view = Session().Universe->ViewRect();
  SendMapRefresh(MapRefreshFlags, view.left, view.top, view.right, view.bottom);
  return true;
}

void RunMapRefreshDialog(TFMRefresh* refresh, QWidget* button, const std::function<void()>& request,
                         int (*exec)(TFMRefresh&)) {
  if (MapState().BackBuffer == nullptr || refresh == nullptr) return;
  TFMRefresh& dialog = *refresh;
  dialog.Request = request;
  dialog.FormShow();
  if (button != nullptr) {
    // frameGeometry includes the window frame and geometry does not, so the differences are what
    // the frame adds. They are added to the size below, as PlaceAt takes the outer corner.
    const int frame = dialog.frameGeometry().height() - dialog.geometry().height();
    const int frameWidth = dialog.frameGeometry().width() - dialog.geometry().width();
    const QPoint at = button->mapToGlobal(QPoint(0, button->height()));
    // With the button's lower left corner at (500, 400), a 199 by 156 dialog and a frame adding 2
    // and 24, the corner is (299, 220), so the outer bottom lies at 400.
    dialog.PlaceAt(QPoint(at.x() - dialog.width() - (frameWidth > 0 ? frameWidth : 0),
                          at.y() - dialog.height() - (frame > 0 ? frame : 0)));
  }
  // This is the state at opening only; SendMapRefreshRequest tests again when it is called.
  dialog.bnReceive->setEnabled(MapRefreshOnline());
  if (exec != nullptr) exec(dialog);
  else dialog.exec();
  dialog.Request = nullptr;
}

}  // namespace Game
