/*
 * Builds the menu bar and pop-up menus in one pass and wires each click to a frame handler or a
 * dialog call. Items are children of the frame's window under fixed object names, and some are
 * found again by name later in the same pass, so creation must come before connection. Handlers
 * capture copies of pointers and indexes, since they run long after the build has returned. The
 * installed dialogs are asked for at click time, so an answer installed after the build is still
 * used.
 */
#include "client/ui/main/frame/mainmenus.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <utility>

#include "client/foundation/config/interfsettings.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/battleviewerlink.h"
#include "client/ui/main/frame/mainmenudialogs.h"
#include "client/ui/main/frame/mainservices.h"

namespace Game {

namespace {

// The menu only shows the action; the owner keeps it alive and makes it reachable through
// findChild by its name.
QAction* AddItem(QObject* owner, QMenu* menu, const char* name, const QString& caption) {
  auto* item = new QAction(caption, owner);
  item->setObjectName(name);
  menu->addAction(item);
  return item;
}

}  // namespace

// A second call would add another set of equally named items to the same menu bar, and the lookups
// by name below could then return an item of the first set.
void TMainMenus::Build() {
  TMenuFrame* const frame = &m_Frame;
  QMainWindow* const f = frame->MenuWindow();
  TMainMenuItems& items = frame->MenuItems();
  TMainPageControls& pages = frame->PageMenus();
  // The dialogs the items open are modal on the frame.
  TMainServices* const services = &frame->Services();
  items.MainMenu = f->menuBar();
  items.MainMenu->setObjectName("MainMenu");
  // Menu and menu action share one name; a lookup by name tells them apart by the type asked for.
  auto menu = [](QWidget* parent, const char* name) {
    auto* m = new QMenu(parent);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
  };
  items.MainFile = menu(f, "MainFile");
  items.MainView = menu(f, "MainView");
  items.MainCommand = menu(f, "MainCommand");
  items.MainHelp = menu(f, "MainHelp");
  for (QMenu* m : {items.MainFile, items.MainView, items.MainCommand, items.MainHelp}) items.MainMenu->addMenu(m);

  items.MainFileServers = AddItem(f, items.MainFile, "MainFileServers", QString());
  items.MainFileServers->setShortcut(QKeySequence(Qt::Key_F11));
  QObject::connect(items.MainFileServers, &QAction::triggered, f, [frame] { frame->MainFileServersClick(); });
  // Connected further down, once the wrapper that marks the frame as modal exists.
  QAction* raceWizard = AddItem(f, items.MainFile, "MainFileRaceWizard", QString());
  items.MainFile->addSeparator();
  QObject::connect(AddItem(f, items.MainFile, "MainFileExit", QString()), &QAction::triggered, f,
                   [frame] { frame->MainFileExitClick(); });

  QAction* find = AddItem(f, items.MainView, "MainViewFind", QString());
  find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  QObject::connect(find, &QAction::triggered, f, [frame] { frame->MainViewFindClick(); });
  items.MainViewZoom = menu(f, "MainViewZoom");
  items.MainView->addMenu(items.MainViewZoom);
  items.ZoomMenu = menu(f, "ZoomMenu");
  static const char* const kZoomCaptions[kZoomSteps] = {"",     "25%",  "50%",  "75%",  "100%",  "125%",
                                                        "150%", "200%", "400%", "800%", "3600%", ""};
  // Exclusive groups, one for each menu: a single shared group would allow only one checked item
  // across both menus.
  auto* mainZoom = new QActionGroup(f);
  auto* popupZoom = new QActionGroup(f);
  for (int i = 0; i < kZoomSteps; ++i) {
    // The name's number runs one behind the index: index 0 gives mmZoomZ, index 1 (25%) mmZoom0
    // and index 4 (100%) mmZoom3. The handler receives the index, not the number in the name.
    const std::string suffix = i == 0 ? "Z" : std::to_string(i - 1);
    QAction* a = AddItem(f, items.MainViewZoom, ("mmZoom" + suffix).c_str(), kZoomCaptions[i]);
    QAction* b = AddItem(f, items.ZoomMenu, ("mpZoom" + suffix).c_str(), kZoomCaptions[i]);
    for (QAction* item : {a, b}) {
      item->setCheckable(true);
      QObject::connect(item, &QAction::triggered, f, [frame, i] { frame->mmZoomClick(i); });
    }
    mainZoom->addAction(a);
    popupZoom->addAction(b);
  }
  // Position 4 is 100%, as these menus hold only the zoom items and no separator shifts them.
  // setChecked doesn't emit triggered, so the frame's zoom handler isn't run here.
  items.MainViewZoom->actions()[4]->setChecked(true);
  items.ZoomMenu->actions()[4]->setChecked(true);
  items.MainView->addSeparator();
  static const struct {
    const char* name;
    int key;
  } kViewItems[] = {{"MainViewTechnologies", Qt::Key_F2}, {"MainViewBattle", Qt::Key_F6},
                    {"MainViewPlanets", Qt::Key_F7},      {"MainViewFleets", Qt::Key_F8},
                    {"MainViewOther", Qt::Key_F9},        {"MainViewScore", Qt::Key_F10}};
  // The items get only name and key here; the connections below find them by that name, so a
  // renamed entry must be changed in both places.
  for (const auto& v : kViewItems) AddItem(f, items.MainView, v.name, QString())->setShortcut(QKeySequence(v.key));
  // The battle viewer opens on the list of stored battles.
  QObject::connect(f->findChild<QAction*>("MainViewBattle"), &QAction::triggered, f,
                   [] { BattleViewerLink().Open(0); });
  QObject::connect(f->findChild<QAction*>("MainViewTechnologies"), &QAction::triggered, f, [services] {
    // Must be a named object: a temporary would end with its own statement, before the dialog
    // opens.
    const TModalOpenMark modal(services);
    MainMenuDialogs().Technologies();
  });
  // The tables stand beside the map, so these calls set no modal mark, unlike the dialogs. The
  // member pointers are virtual, so the call reaches the override of whichever dialogs are
  // installed.
  for (const auto& table : {std::pair{"MainViewPlanets", &TMainMenuDialogs::PlanetTable},
                            {"MainViewFleets", &TMainMenuDialogs::FleetTable},
                            {"MainViewOther", &TMainMenuDialogs::OtherTable}}) {
    // Copied out because the table entry is gone by the time the item is clicked.
    auto open = table.second;
    QObject::connect(f->findChild<QAction*>(table.first), &QAction::triggered, f,
                     [open] { (MainMenuDialogs().*open)(); });
  }
  items.MainView->addSeparator();
  QAction* viewRace = AddItem(f, items.MainView, "MainViewRace", QString());

  items.MainCommandDesign = AddItem(f, items.MainCommand, "MainCommandDesign", QString());
  items.MainCommandDesign->setShortcut(QKeySequence(Qt::Key_F3));
  QObject::connect(items.MainCommandDesign, &QAction::triggered, f, [services] {
    const TModalOpenMark modal(services);
    MainMenuDialogs().Design();
  });
  items.MainCommandResearch = AddItem(f, items.MainCommand, "MainCommandResearch", QString());
  items.MainCommandResearch->setShortcut(QKeySequence(Qt::Key_F4));
  items.MainCommandPlayerRelations = AddItem(f, items.MainCommand, "MainCommandPlayerRelations", QString());
  items.MainCommandPlayerRelations->setShortcut(QKeySequence(Qt::Key_F5));
  items.MainCommand->addSeparator();
  // The settings and about windows are modal: the map's keys wait meanwhile.
  auto modal = [services](auto open) {
    return [services, open] {
      const TModalOpenMark mark(services);
      open();
    };
  };
  QObject::connect(items.MainCommandResearch, &QAction::triggered, f, modal([] { MainMenuDialogs().Research(); }));
  QObject::connect(raceWizard, &QAction::triggered, f, modal([] { MainMenuDialogs().RaceWizard(); }));
  QObject::connect(viewRace, &QAction::triggered, f, modal([] { MainMenuDialogs().ViewRace(); }));
  QObject::connect(f->findChild<QAction*>("MainViewScore"), &QAction::triggered, f,
                   modal([] { MainMenuDialogs().Score(); }));
  QObject::connect(items.MainCommandPlayerRelations, &QAction::triggered, f,
                   modal([] { MainMenuDialogs().PlayerRelations(); }));
  QObject::connect(AddItem(f, items.MainCommand, "MainCommandChgPrm", QString()), &QAction::triggered, f,
                   modal([] { MainMenuDialogs().ChangeParameters(); }));

  QObject::connect(AddItem(f, items.MainHelp, "MainHelpIntroduction", QString()), &QAction::triggered, f,
                   [f] { MainMenuDialogs().Help(f, 301); });
  QAction* guide = AddItem(f, items.MainHelp, "MainHelpPlayersGuide", QString());
  guide->setShortcut(QKeySequence(Qt::Key_F1));
  QObject::connect(guide, &QAction::triggered, f, [f] { MainMenuDialogs().Help(f, 300); });
  items.MainHelp->addSeparator();
  QObject::connect(AddItem(f, items.MainHelp, "MainHelpAbout", QString()), &QAction::triggered, f,
                   modal([f] { MainMenuDialogs().About(f); }));

  items.ScannerVFMenu = menu(f, "ScannerVFMenu");
  auto* filters = new QActionGroup(f);
  for (const char* name : {"miSVFNormal", "miSVFMineral", "miSVFConc", "miSVFValue", "miSVFPopul"}) {
    QAction* item = AddItem(f, items.ScannerVFMenu, name, QString());
    item->setCheckable(true);
    filters->addAction(item);
    // The frame gets the item itself, not an index, and applies the filter before the edit is
    // kept.
    QObject::connect(item, &QAction::triggered, f, [frame, item] {
      frame->ScannerVFMenuClick(item);
      KeepPlayerEdit(TPlayerEdit::View);
    });
  }
  items.MarkerMenu = menu(f, "MarkerMenu");
  // The shape code is the position in the name list: miMarkerPoint sends 0, miMarkerCircle 4.
  // Reordering the names changes the codes. Each handler captures the value before the increment.
  int shape = 0;
  for (const char* name : {"miMarkerPoint", "miMarkerLine", "miMarkerMultiLine", "miMarkerRect", "miMarkerCircle"}) {
    QObject::connect(AddItem(f, items.MarkerMenu, name, QString()), &QAction::triggered, f,
                     [frame, shape] { frame->miMarkerClick(shape); });
    ++shape;
  }
  // The menus from here on get no items in this function.
  items.GreedMenu = menu(f, "GreedMenu");
  pages.MNeighbours = menu(f, "MNeighbours");
  items.MComposition = menu(f, "MComposition");
  pages.MTemplate = menu(f, "MTemplate");
  pages.MDuration = menu(f, "MDuration");
}

}  // namespace Game
