// The command panel frame: texts, reset, modes, page activation, unsent
// changes, Send and Cancel, and the routing of model notifications.
#include "client/ui/main/frame/commandframe.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/foundation/base/notifykinds.h"
#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/space/marker.h"
#include "client/ui/main/frame/dockedwindow.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/scannerview.h"
#include "platform/ini/inifile.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// A mode sets its page bits and clears the other page bits of its group.
constexpr uint32_t kPageBits = vfObjectPage | vfNeighboursPage | vfMailPage | vfEventsPage;
// The neighbours, mail, events and planet modes clear only the page bits, so the bit of the last
// fleet sub-page survives them and ShowModePage can still read it. The fleet modes clear the
// sub-page bits too, which keeps one of the four set at a time.
constexpr uint32_t kFleetPageBits = kPageBits | vfFleetTasks | vfFleetItems | vfFleetMerge | vfFleetSplit;
// Taking the set bits out of the group gives the clear mask. For fleet items the group is 0x3FC
// and the set bits are 0x044, so the mask is 0x3B8.
constexpr TCommandModeBits ModeBits(uint32_t group, uint32_t set, int helpContext) {
  return {group & ~set, set, helpContext};
}

}  // namespace

// Indexed by the cmd... mode, so the rows must stay in the order of that enumeration and of the
// sheet table in SetCommandMode.
const TCommandModeBits CommandModeBits[8] = {
    ModeBits(kPageBits, vfNeighboursPage, 0),
    ModeBits(kPageBits, vfMailPage, 541),
    ModeBits(kPageBits, vfEventsPage, 601),
    ModeBits(kPageBits, vfObjectPage, 525),
    ModeBits(kFleetPageBits, vfObjectPage | vfFleetTasks, 522),
    ModeBits(kFleetPageBits, vfObjectPage | vfFleetItems, 521),
    ModeBits(kFleetPageBits, vfObjectPage | vfFleetMerge, 599),
    ModeBits(kFleetPageBits, vfObjectPage | vfFleetSplit, 544),
};

// The caller hands over ownership with the call, so a panel that does not keep the marker has to
// delete it or it would leak.
void TSummaryPanel::TakeNewMarker(TMarker* marker) { delete marker; }

QString TMarkerEditing::DropSegmentTitle() const { return QString(); }

// Without a task page nothing keeps a point made for it.
void TWayPointEditing::AddWayPointAt(TObject* target, bool) {
  // A deep-space target is a point made for this call and now belongs here. Objects of other types
  // are not owned by the call and are left alone.
  if (target != nullptr && target->Type() == otDeepSpace) delete target;
}

// Takes over the target as AddWayPointAt does, so a deep-space point ends here and the index is
// not needed.
void TWayPointEditing::DropWayPoint(int, TObject* target) {
  if (target != nullptr && target->Type() == otDeepSpace) delete target;
}

namespace {

QString FrameText(const std::string& text) { return Platform::ToQString(text.c_str()); }

// The order the frame calls the summary panels' and the pages' hooks in.
constexpr int kSummaryOrder[9] = {otPlanet, 0,        otFleet,     otWormhole, otMineralPacket,
                                  otBattle, otDebris, otMineField, otMarker};
// Mail and events are missing here because they are docked windows, not TCommandPage hooks; the
// callers reach them through MailForm and EventsForm.
constexpr int kPageOrder[6] = {cmdPlanet, cmdFleetTasks, cmdFleetItems, cmdFleetMerge, cmdFleetSplit, cmdNeighbours};

// Moves the child controls of one sheet into another, keeping their order.
void MoveControls(QWidget* from, QWidget* to) {
  // The target's layout is cast without a check, so a sheet passed as the destination must have a
  // QVBoxLayout. Each sheet is a destination in turn, since its controls come back to it.
  QLayout* source = from->layout();
  auto* target = static_cast<QVBoxLayout*>(to->layout());
  if (source == nullptr || target == nullptr) return;
  // Taking the first item until none is left keeps the order and needs no index that shifts as the
  // layout shrinks.
  while (source->count() > 0) {
    QLayoutItem* item = source->takeAt(0);
    if (QWidget* w = item->widget()) {
      // The widget must belong to the new sheet before it joins that layout. Qt hides a widget
      // when its parent changes, hence the show() below.
      w->setParent(to);
      // With stretch 0 the navigation row keeps its own height, while the other controls share the
      // remaining space.
      target->addWidget(w, w->objectName() == QLatin1String("pnFleetNavigate") ? 0 : 1);
      w->show();
    }
    // takeAt passes ownership of the layout item to the caller. Deleting the item leaves its
    // widget alive.
    delete item;
  }
}

}  // namespace

// Reads the panel's texts from one section, then passes the same file to the summary panels, the
// pages and the docked windows. A missing key reads as an empty string.
void TFMain::LoadCommandTexts(Platform::TIniFile& texts) {
  const char* section = "pnCommand";
  auto read = [&](const char* key) { return FrameText(texts.ReadString(section, key, "")); };
  bnCmdMemo->setToolTip(read("bnCmdMemo"));
  static const struct {
    QWidget* TFMain::*sheet;
    const char* key;
  } kTabs[] = {{&TFMain::tsActionEvents, "ModeEvents"},         {&TFMain::tsActionMail, "ModeMail"},
               {&TFMain::tsActionNeighbours, "ModeNeighbours"}, {&TFMain::tsActionFleet, "ModeFleet"},
               {&TFMain::tsActionPlanet, "ModePlanet"},         {&TFMain::tsFleetTasks, "ModeFtTask"},
               {&TFMain::tsFleetItems, "ModeFtDetail"},         {&TFMain::tsFleetSplit, "ModeFtSplit"},
               {&TFMain::tsFleetMerge, "ModeFtMerge"}};
  for (const auto& t : kTabs) {
    QWidget* sheet = this->*t.sheet;
    // SetObjectTab later copies this property to the object tab, since the planet and fleet sheets
    // have no visible tab of their own.
    sheet->setProperty("Caption", read(t.key));
    // A QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the sheet's
    // grandparent, not its parent. A sheet placed elsewhere gives null and only keeps its Caption.
    auto* tabs = qobject_cast<QTabWidget*>(sheet->parentWidget() ? sheet->parentWidget()->parentWidget() : nullptr);
    if (tabs) tabs->setTabText(tabs->indexOf(sheet), read(t.key));
  }
  const QString objectTab = read("tsActionObject");
  // An absent text leaves the present tab title as it is.
  if (!objectTab.isEmpty()) pcActionsTab->setTabText(pcActionsTab->indexOf(tsActionObject), objectTab);
  // One pair of texts serves the three Send and Cancel pairs.
  for (const char* name : {"bnSend_Tasks", "bnSend_Split", "bnSend_Merge"})
    if (auto* b = Platform::FindFormComponent<QPushButton>(this, name)) {
      b->setText(read("bnSend"));
      b->setToolTip(read("bnSendHint"));
    }
  for (const char* name : {"bnCancel_Tasks", "bnCancel_Split", "bnCancel_Merge"})
    if (auto* b = Platform::FindFormComponent<QPushButton>(this, name)) {
      b->setText(read("bnCancel"));
      b->setToolTip(read("bnCancelHint"));
    }
  static const struct {
    const char* button;
    const char* key;
  } kHints[] = {{"bnCmdPrev_F", "bnCmdPrevFleetHint"},     {"bnCmdNext_F", "bnCmdNextFleetHint"},
                {"bnCmdCenter_F", "bnCmdCenterFleetHint"}, {"bnCmdPrev_P", "bnCmdPrevPlanetHint"},
                {"bnCmdNext_P", "bnCmdNextPlanetHint"},    {"bnCmdCenter_P", "bnCmdCenterPlanetHint"}};
  for (const auto& h : kHints)
    if (auto* b = Platform::FindFormComponent<QWidget>(this, h.button)) b->setToolTip(read(h.key));
  for (int type : kSummaryOrder)
    if (SummaryHooks[type]) SummaryHooks[type]->LoadTexts(texts);
  for (int mode : kPageOrder)
    if (m_Pages.Page(mode)) m_Pages.Page(mode)->LoadTexts(texts);
  if (MailForm) MailForm->LoadTexts(texts);
  if (EventsForm) EventsForm->LoadTexts(texts);
  // The fleet and planet sheets stay in the tab widget as holders of their controls, but the user
  // sees those controls under tsActionObject, which hosts one of the two at a time.
  pcActionsTab->setTabVisible(pcActionsTab->indexOf(tsActionFleet), false);
  pcActionsTab->setTabVisible(pcActionsTab->indexOf(tsActionPlanet), false);
}

// Brings the command area to a fresh state for the game being shown. The state and flags are
// cleared first, then the hooks run their Init, and only then is an object selected, so that
// selection meets panels and pages already reset.
void TFMain::ResetCommandPanels() {
  CurrentSummaryPanel = nullptr;
  CurrentCommandPage = nullptr;
  // No sheet is active either: the page chosen first in the new game (the one
  // active before among them) must be activated and shown afresh.
  if (m_CommandArea.ActiveCommandSheet == tsActionMail && MailForm) MailForm->SetShown(false);
  // The docked window must hear that it is no longer shown before the active sheet is forgotten,
  // because ActivateCommandPage finds the window to tell through that field.
  if (m_CommandArea.ActiveCommandSheet == tsActionEvents && EventsForm) EventsForm->SetShown(false);
  m_CommandArea.ActiveCommandSheet = nullptr;
  // Each panel goes back under the common wrapper, hidden and behind its siblings, whatever parent
  // it had before. Types without a panel are null.
  for (QWidget* panel : SummaryPanelByType) {
    if (panel == nullptr) continue;
    panel->hide();
    panel->setParent(pnSummaryWrap);
    panel->move(5, 39);
    panel->lower();
  }
  for (bool& dirty : m_CommandArea.CommandPageDirty) dirty = false;
  // The loop above only clears the flags. These calls also disable the Send and Cancel buttons of
  // the three pages that have them.
  MarkCommandPageDirty(cmdFleetTasks, false);
  MarkCommandPageDirty(cmdFleetMerge, false);
  MarkCommandPageDirty(cmdFleetSplit, false);
  for (QToolButton* b : {bnScannerCmd, pnCmdFT_bnAddWPs, pnCmdPT_bnSetRoute, pnSumSB_bnMDTarget}) b->setChecked(false);
  for (int type : kSummaryOrder)
    if (SummaryHooks[type]) SummaryHooks[type]->Init();
  for (int mode : kPageOrder)
    if (m_Pages.Page(mode)) m_Pages.Page(mode)->Init();
  if (MailForm) MailForm->ResetLayout();
  if (EventsForm) EventsForm->ResetLayout();
  // The button takes the stored flag first and the panel then follows the button, so both agree
  // before the scanner is arranged around them.
  bnScannerCmd->setChecked((InterfaceFlags & vfCommandShown) != 0);
  pnCommand->setVisible(bnScannerCmd->isChecked());
  ArrangeScanner();
  // The selection wins over the map focus, and the first own object is used only when neither is
  // set. Without a database, or with no own object in it, the selection is set to null.
  if (World().SelectedObject) SelectOwnObject(World().SelectedObject, false);
  else if (World().MapFocus) FocusMapObject(World().MapFocus, false);
  else if (TListObject* home =
               World().ObjectDatabase != nullptr ? World().ObjectDatabase->NextOwnObject(nullptr) : nullptr)
    // A game entered with nothing chosen opens on the player's first own
    // planet, centred, rather than on whatever corner the view last held.
    SelectOwnObject(home, true);
  else SelectOwnObject(nullptr, false);
  ShowCurrentPage();
}

void TFMain::FreeCommandPanels() {
  if (m_Pages.Page(cmdFleetTasks)) m_Pages.Page(cmdFleetTasks)->Free();
  if (m_Pages.Page(cmdNeighbours)) m_Pages.Page(cmdNeighbours)->Free();
}

// Switches to one of the eight modes: records it in InterfaceFlags, activates its sheet and shows
// the page. Modes outside 0 to 7 change nothing.
void TFMain::SetCommandMode(int mode) {
  static QWidget* TFMain::*const kSheets[8] = {
      &TFMain::tsActionNeighbours, &TFMain::tsActionMail, &TFMain::tsActionEvents, &TFMain::tsActionPlanet,
      &TFMain::tsFleetTasks,       &TFMain::tsFleetItems, &TFMain::tsFleetMerge,   &TFMain::tsFleetSplit};
  if (mode < 0 || mode > 7) return;
  // Bits outside the group stay as they are. From fleet tasks with the panel shown, 0x025, mode 5
  // clears 0x3B8, leaving 0x005, and sets 0x044, giving 0x045.
  InterfaceFlags = (InterfaceFlags & ~CommandModeBits[mode].Clear) | CommandModeBits[mode].Set;
  ActivateCommandPage(this->*kSheets[mode]);
  if (mode == cmdMail) tsActionMail->setProperty("ImageIndex", 3);
  if (mode == cmdEvents) tsActionEvents->setProperty("ImageIndex", 1);
  // ActivateCommandPage returns early for the sheet already active, so this call is what refreshes
  // the page when its mode is chosen again.
  ShowCurrentPage();
}

// Makes the sheet the current page and keeps the tabs, the docked windows, the summary header and
// the help context in step with it. It does not call the page's Show hook; SetCommandMode follows
// it with ShowCurrentPage for that.
void TFMain::ActivateCommandPage(QWidget* sheet) {
  if (sheet == nullptr || sheet == m_CommandArea.ActiveCommandSheet) return;
  if (m_CommandArea.ActiveCommandSheet == tsActionMail && MailForm) MailForm->SetShown(false);
  if (m_CommandArea.ActiveCommandSheet == tsActionEvents && EventsForm) EventsForm->SetShown(false);
  // Recorded before the tabs and the focus change, so a nested call for the same sheet returns at
  // once.
  m_CommandArea.ActiveCommandSheet = sheet;
  // The tab widgets are switched from code here, so their change signals are held back; otherwise
  // they would report these steps as if the user had changed tabs.
  const QSignalBlocker actions(pcActionsTab), fleet(pcFleetTab);
  // A sheet found in the actions tab is a page of its own or the planet sheet. One not found there
  // is taken as a fleet sub-page.
  if (pcActionsTab->indexOf(sheet) >= 0) {
    if (sheet == tsActionPlanet) {
      SetObjectTab(tsActionPlanet);
      pcActionsTab->setCurrentWidget(tsActionObject);
    } else {
      pcActionsTab->setCurrentWidget(sheet);
    }
  } else {
    // The sub-page is chosen in the fleet tab before the fleet controls move into the object tab,
    // which then becomes the current one.
    pcFleetTab->setCurrentWidget(sheet);
    SetObjectTab(tsActionFleet);
    pcActionsTab->setCurrentWidget(tsActionObject);
  }
  CurrentCommandPage = sheet;
  // An object page shows the selection: the summary header above it too.
  if (World().SelectedObject != nullptr && World().MapFocus != World().SelectedObject && ShowsObjectPage())
    FocusMapObject(World().SelectedObject, false);
  if (sheet == tsActionMail && MailForm) MailForm->SetShown(true);
  if (sheet == tsActionEvents && EventsForm) EventsForm->SetShown(true);
  // The sheet's Tag holds its mode number, the index into the mode table.
  const int mode = sheet->property("Tag").toInt();
  if (mode >= 0 && mode < 8) setProperty("HelpContext", CommandModeBits[mode].HelpContext);
}

// Gives the object tab the controls of the planet or the fleet sheet, together with that sheet's
// title, icon and Tag.
void TFMain::SetObjectTab(QWidget* sheet) {
  // A focused control inside the tab loses the focus first, so it handles its focus-out while it
  // is still in its old place. This happens even when the hosted sheet stays the same.
  if (QWidget* focused = focusWidget(); focused && tsActionObject->isAncestorOf(focused)) focused->clearFocus();
  if (m_CommandArea.HostedObjectSheet == sheet) return;
  // The hosted controls return to their own sheet before the new ones arrive; otherwise both sets
  // would share the tab and could no longer be told apart.
  if (m_CommandArea.HostedObjectSheet) MoveControls(tsActionObject, m_CommandArea.HostedObjectSheet);
  MoveControls(sheet, tsActionObject);
  m_CommandArea.HostedObjectSheet = sheet;
  const int index = pcActionsTab->indexOf(tsActionObject);
  pcActionsTab->setTabText(index, sheet->property("Caption").toString());
  tsActionObject->setProperty("ImageIndex", sheet->property("ImageIndex"));
  tsActionObject->setProperty("Tag", sheet->property("Tag"));
}

// Chooses the sheet from the selection and the mode bits and activates it, without calling
// ShowCurrentPage.
void TFMain::ShowModePage() {
  const int objectIndex = pcActionsTab->indexOf(tsActionObject);
  const int neighboursIndex = pcActionsTab->indexOf(tsActionNeighbours);
  if (!World().SelectedObject) {
    // With nothing selected the mail page becomes current before the object and neighbours tabs
    // are hidden, so the tab widget need not pick another page by itself.
    ActivateCommandPage(tsActionMail);
    pcActionsTab->setTabVisible(objectIndex, false);
    pcActionsTab->setTabVisible(neighboursIndex, false);
    return;
  }
  {
    // Making tabs visible can change the current tab, so the signals are blocked until both are
    // back.
    const QSignalBlocker actions(pcActionsTab);
    pcActionsTab->setTabVisible(objectIndex, true);
    pcActionsTab->setTabVisible(neighboursIndex, true);
  }
  // The mail and events bits are tested before the type of the selection, so those pages stay open
  // when another object is selected. A planet ignores the fleet sub-page bits, and fleet tasks is
  // the fallback.
  QWidget* sheet = tsFleetTasks;
  if (InterfaceFlags & vfMailPage) sheet = tsActionMail;
  else if (InterfaceFlags & vfEventsPage) sheet = tsActionEvents;
  else if (World().SelectedObject->Type() == otPlanet) sheet = tsActionPlanet;
  else if (InterfaceFlags & vfFleetItems) sheet = tsFleetItems;
  else if (InterfaceFlags & vfFleetMerge) sheet = tsFleetMerge;
  else if (InterfaceFlags & vfFleetSplit) sheet = tsFleetSplit;
  ActivateCommandPage(sheet);
}

// Refreshes the current page from the model. The three fleet pages with Send and Cancel are
// skipped while they hold unsent changes, so that showing them again does not replace what the
// player has entered.
void TFMain::ShowCurrentPage() {
  QWidget* page = CurrentCommandPage;
  auto show = [this](int mode) {
    if (m_Pages.Page(mode)) m_Pages.Page(mode)->Show();
  };
  if (page == nullptr) return;
  if (page == tsActionMail) {
    if (MailForm) MailForm->Refresh();
  } else if (page == tsActionEvents) {
    if (EventsForm) EventsForm->Refresh();
  } else if (page == tsActionPlanet) {
    show(cmdPlanet);
  } else if (page == tsFleetItems) {
    show(cmdFleetItems);
  } else if (page == tsFleetMerge) {
    if (!m_CommandArea.CommandPageDirty[cmdFleetMerge]) show(cmdFleetMerge);
  } else if (page == tsFleetSplit) {
    if (!m_CommandArea.CommandPageDirty[cmdFleetSplit]) show(cmdFleetSplit);
  } else if (page == tsFleetTasks) {
    if (!m_CommandArea.CommandPageDirty[cmdFleetTasks]) show(cmdFleetTasks);
  } else if (page == tsActionNeighbours) {
    show(cmdNeighbours);
  }
}

// Keeps the flag for each mode, but only tasks, merge and split have buttons to update; the other
// modes return once the flag is stored.
void TFMain::MarkCommandPageDirty(int mode, bool dirty) {
  if (mode < 0 || mode > 7) return;
  m_CommandArea.CommandPageDirty[mode] = dirty;
  const char* send = nullptr;
  const char* cancel = nullptr;
  if (mode == cmdFleetTasks) {
    send = "bnSend_Tasks";
    cancel = "bnCancel_Tasks";
  } else if (mode == cmdFleetMerge) {
    send = "bnSend_Merge";
    cancel = "bnCancel_Merge";
  } else if (mode == cmdFleetSplit) {
    send = "bnSend_Split";
    cancel = "bnCancel_Split";
  } else {
    return;
  }
  // Send and Cancel are enabled exactly when the page is marked as changed.
  for (const char* name : {send, cancel})
    if (auto* b = Platform::FindFormComponent<QWidget>(this, name)) b->setEnabled(dirty);
}

void TFMain::bnCmdSendClick() {
  // Clearing the focus first lets a field still being edited finish through its focus-out handling
  // before the page sends.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  int mode = -1;
  if (CurrentCommandPage == tsFleetTasks) mode = cmdFleetTasks;
  else if (CurrentCommandPage == tsFleetMerge) mode = cmdFleetMerge;
  else if (CurrentCommandPage == tsFleetSplit) mode = cmdFleetSplit;
  // The mode stays -1 on a page without a Send button, and the click then does nothing.
  if (mode >= 0 && m_Pages.Page(mode)) m_Pages.Page(mode)->Send();
}

void TFMain::bnCmdCancelClick() {
  // As in bnCmdSendClick, the focused field ends its edit first, so this happens before the page
  // cancels rather than after it.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  int mode = -1;
  if (CurrentCommandPage == tsFleetTasks) mode = cmdFleetTasks;
  else if (CurrentCommandPage == tsFleetMerge) mode = cmdFleetMerge;
  else if (CurrentCommandPage == tsFleetSplit) mode = cmdFleetSplit;
  if (mode >= 0 && m_Pages.Page(mode)) m_Pages.Page(mode)->Cancel();
}

// Passes each model notice to the router, which calls the handlers registered by the two Subscribe
// methods below.
void TFMain::OnModelNotify(TNotice notice, intptr_t value) { m_Notices.Route(notice, value); }

// The command area's notices: the page of the selection follows the model.
// Each handler reads the frame's state once, before it acts.
void TFMain::SubscribeCommandNotices() {
  TNoticeRouter& notices = m_Notices;
  // isHidden asks whether the panel itself was hidden. Unlike isVisible, it does not turn true
  // merely because the main window is not on screen.
  notices.Subscribe(nkMain, mnFocus, [this](intptr_t) {
    if (!pnCommand->isHidden() && World().MapFocus) UpdateSummary();
  });
  notices.Subscribe(nkMain, mnSelection, [this](intptr_t) {
    const bool visible = !pnCommand->isHidden();
    QWidget* page = CurrentCommandPage;
    const uint8_t type = World().SelectedObject ? World().SelectedObject->Type() : 0;
    if (type == otPlanet) {
      if (visible && page == tsActionPlanet && m_Pages.Page(cmdPlanet)) m_Pages.Page(cmdPlanet)->Show();
    } else if (type == otFleet) {
      // The task page reloads even when it is not visible, because the star map works on its
      // edited copy of the route. Unsent changes hold the reload back.
      if (!m_CommandArea.CommandPageDirty[cmdFleetTasks] && m_Pages.Page(cmdFleetTasks))
        m_Pages.Page(cmdFleetTasks)->Reload();
      // The neighbours page is left out here; it has a notice of its own below.
      if (visible && page != tsActionNeighbours) ShowCurrentPage();
    }
  });
  notices.Subscribe(nkMain, mnNeighbours, [this](intptr_t) {
    const bool visible = !pnCommand->isHidden();
    QWidget* page = CurrentCommandPage;
    TListObject* selection = World().SelectedObject;
    const uint8_t type = selection ? selection->Type() : 0;
    // Without a waypoint editor there is no edited fleet, and the comparison with a selected fleet
    // below fails.
    const TObject* edited = WayPointEditor ? WayPointEditor->EditedFleet() : nullptr;
    if (visible && page == tsActionNeighbours && m_Pages.Page(cmdNeighbours)) m_Pages.Page(cmdNeighbours)->Show();
    if (type != otFleet) return;
    if (selection == edited && m_Pages.Page(cmdFleetTasks)) m_Pages.Page(cmdFleetTasks)->UpdateNeighboursButton();
    if (page == tsFleetItems) {
      // Merging needs a neighbour, so the button follows whether the fleet has a neighbours list.
      pnCmdFI_bnMerge->setEnabled(selection->Neighbours != nullptr);
    } else if (page == tsFleetMerge) {
      if (!m_CommandArea.CommandPageDirty[cmdFleetMerge] && m_Pages.Page(cmdFleetMerge))
        m_Pages.Page(cmdFleetMerge)->Show();
    } else if (page == tsFleetSplit) {
      if (!m_CommandArea.CommandPageDirty[cmdFleetSplit] && m_Pages.Page(cmdFleetSplit))
        m_Pages.Page(cmdFleetSplit)->Show();
    }
  });
  // Only the sizes are updated here, instead of showing the whole neighbours page again.
  notices.Subscribe(nkMain, mnNeighbourSizes, [this](intptr_t) {
    if (!pnCommand->isHidden() && CurrentCommandPage == tsActionNeighbours && m_Pages.Page(cmdNeighbours))
      m_Pages.Page(cmdNeighbours)->UpdateSizes();
  });
  // One handler serves both queue notices, since either one leads to the same refresh of the
  // visible planet page.
  const auto queue = [this](intptr_t) {
    const uint8_t type = World().SelectedObject ? World().SelectedObject->Type() : 0;
    if (type == otPlanet && !pnCommand->isHidden() && CurrentCommandPage == tsActionPlanet && m_Pages.Page(cmdPlanet))
      m_Pages.Page(cmdPlanet)->Show();
  };
  notices.Subscribe(nkMain, mnQueueChanged, queue);
  notices.Subscribe(nkMain, mnQueueRebuilt, queue);
  notices.Subscribe(nkMain, mnFleetTasks, [this](intptr_t) {
    const uint8_t type = World().SelectedObject ? World().SelectedObject->Type() : 0;
    if (type == otFleet && !m_CommandArea.CommandPageDirty[cmdFleetTasks] && m_Pages.Page(cmdFleetTasks))
      m_Pages.Page(cmdFleetTasks)->Reload();
  });
  // Shows the task page again only when the selected fleet is the one it holds a copy of, and
  // never over unsent changes.
  notices.Subscribe(nkMain, mnFleetWayPoints, [this](intptr_t) {
    TListObject* selection = World().SelectedObject;
    const uint8_t type = selection ? selection->Type() : 0;
    const TObject* edited = WayPointEditor ? WayPointEditor->EditedFleet() : nullptr;
    if (type == otFleet && selection == edited && !m_CommandArea.CommandPageDirty[cmdFleetTasks] &&
        m_Pages.Page(cmdFleetTasks))
      m_Pages.Page(cmdFleetTasks)->Show();
  });
  notices.Subscribe(nkMain, mnBattlePlans, [this](intptr_t) {
    const uint8_t type = World().SelectedObject ? World().SelectedObject->Type() : 0;
    if (type == otFleet && !pnCommand->isHidden() && CurrentCommandPage == tsFleetItems && m_Pages.Page(cmdFleetItems))
      m_Pages.Page(cmdFleetItems)->UpdateBattlePlanCombo();
  });
}

// The summary header follows the focused object's player.
void TFMain::SubscribeSummaryNotices() {
  // For these notices the value is the player's id, so the header is redrawn only when the focused
  // object belongs to the player whose data changed.
  for (uint8_t code : {pnRaceName, pnLanguage, pnEmblem})
    m_Notices.Subscribe(nkPlayers, code, [this](intptr_t value) {
      if (World().MapFocus != nullptr && static_cast<intptr_t>(World().MapFocus->Object.IdOwner) == value)
        UpdateSummary();
    });
}

}  // namespace Game
