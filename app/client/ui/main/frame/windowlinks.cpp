// The links to the windows built above the main window: each holds the
// program start's answer, or the default that does nothing.
#include "client/ui/main/frame/battleviewerlink.h"
#include "client/ui/main/frame/mainmenudialogs.h"
#include "client/ui/main/frame/tablewindowlink.h"

namespace Game {

namespace {

TBattleViewerLink DefaultBattleViewerLink;
TBattleViewerLink* InstalledBattleViewerLink = &DefaultBattleViewerLink;
TTableWindowLink DefaultTableWindowLink;
TTableWindowLink* InstalledTableWindowLink = &DefaultTableWindowLink;
TMainMenuDialogs DefaultMainMenuDialogs;
TMainMenuDialogs* InstalledMainMenuDialogs = &DefaultMainMenuDialogs;

}  // namespace

TBattleViewerLink& BattleViewerLink() { return *InstalledBattleViewerLink; }

void SetBattleViewerLink(TBattleViewerLink* link) {
  InstalledBattleViewerLink = link != nullptr ? link : &DefaultBattleViewerLink;
}

TTableWindowLink& TableWindowLink() { return *InstalledTableWindowLink; }

void SetTableWindowLink(TTableWindowLink* link) {
  InstalledTableWindowLink = link != nullptr ? link : &DefaultTableWindowLink;
}

TMainMenuDialogs& MainMenuDialogs() { return *InstalledMainMenuDialogs; }

void SetMainMenuDialogs(TMainMenuDialogs* dialogs) {
  InstalledMainMenuDialogs = dialogs != nullptr ? dialogs : &DefaultMainMenuDialogs;
}

}  // namespace Game
