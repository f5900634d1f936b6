#include "client/ui/main/frame/mainmenus.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <utility>

#include "client/foundation/config/interfsettings.h"
#include "client/ui/main/frame/main.h"

namespace Game {

namespace {

QAction* AddItem(QObject* owner, QMenu* menu, const char* name, const QString& caption) {
  auto* item = new QAction(caption, owner);
  item->setObjectName(name);
  menu->addAction(item);
  return item;
}

}  // namespace

void TMainMenus::Build() {
  TFMain* const f = &m_Frame;
  f->MainMenu = f->menuBar();
  f->MainMenu->setObjectName("MainMenu");
  auto menu = [](QWidget* parent, const char* name) {
    auto* m = new QMenu(parent);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
  };
  f->MainFile = menu(f, "MainFile");
  f->MainView = menu(f, "MainView");
  f->MainCommand = menu(f, "MainCommand");
  f->MainHelp = menu(f, "MainHelp");
  for (QMenu* m : {f->MainFile, f->MainView, f->MainCommand, f->MainHelp}) f->MainMenu->addMenu(m);

  f->MainFileServers = AddItem(f, f->MainFile, "MainFileServers", QString());
  f->MainFileServers->setShortcut(QKeySequence(Qt::Key_F11));
  QObject::connect(f->MainFileServers, &QAction::triggered, f, [f] { f->MainFileServersClick(); });
  QAction* raceWizard = AddItem(f, f->MainFile, "MainFileRaceWizard", QString());
  f->MainFile->addSeparator();
  QObject::connect(AddItem(f, f->MainFile, "MainFileExit", QString()), &QAction::triggered, f,
                   [f] { f->MainFileExitClick(); });

  QAction* find = AddItem(f, f->MainView, "MainViewFind", QString());
  find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  QObject::connect(find, &QAction::triggered, f, [f] { f->MainViewFindClick(); });
  f->MainViewZoom = menu(f, "MainViewZoom");
  f->MainView->addMenu(f->MainViewZoom);
  f->ZoomMenu = menu(f, "ZoomMenu");
  static const char* const kZoomCaptions[kZoomSteps] = {"",     "25%",  "50%",  "75%",  "100%",  "125%",
                                                        "150%", "200%", "400%", "800%", "3600%", ""};
  auto* mainZoom = new QActionGroup(f);
  auto* popupZoom = new QActionGroup(f);
  for (int i = 0; i < kZoomSteps; ++i) {
    const std::string suffix = i == 0 ? "Z" : std::to_string(i - 1);
    QAction* a = AddItem(f, f->MainViewZoom, ("mmZoom" + suffix).c_str(), kZoomCaptions[i]);
    QAction* b = AddItem(f, f->ZoomMenu, ("mpZoom" + suffix).c_str(), kZoomCaptions[i]);
    for (QAction* item : {a, b}) {
      item->setCheckable(true);
      QObject::connect(item, &QAction::triggered, f, [f, i] { f->mmZoomClick(i); });
    }
    mainZoom->addAction(a);
    popupZoom->addAction(b);
  }
  f->MainViewZoom->actions()[4]->setChecked(true);
  f->ZoomMenu->actions()[4]->setChecked(true);
  f->MainView->addSeparator();
  static const struct {
    const char* name;
    int key;
  } kViewItems[] = {{"MainViewTechnologies", Qt::Key_F2}, {"MainViewBattle", Qt::Key_F6},
                    {"MainViewPlanets", Qt::Key_F7},      {"MainViewFleets", Qt::Key_F8},
                    {"MainViewOther", Qt::Key_F9},        {"MainViewScore", Qt::Key_F10}};
  for (const auto& v : kViewItems) AddItem(f, f->MainView, v.name, QString())->setShortcut(QKeySequence(v.key));
  // The battle viewer opens on the list of stored battles.
  QObject::connect(f->findChild<QAction*>("MainViewBattle"), &QAction::triggered, f,
                   [] { BattleViewerLink().Open(0); });
  QObject::connect(f->findChild<QAction*>("MainViewTechnologies"), &QAction::triggered, f, [f] {
    const TModalOpenMark modal(f);
    MainMenuDialogs().Technologies();
  });
  for (const auto& table : {std::pair{"MainViewPlanets", &TMainMenuDialogs::PlanetTable},
                            {"MainViewFleets", &TMainMenuDialogs::FleetTable},
                            {"MainViewOther", &TMainMenuDialogs::OtherTable}}) {
    auto open = table.second;
    QObject::connect(f->findChild<QAction*>(table.first), &QAction::triggered, f,
                     [open] { (MainMenuDialogs().*open)(); });
  }
  f->MainView->addSeparator();
  QAction* viewRace = AddItem(f, f->MainView, "MainViewRace", QString());

  f->MainCommandDesign = AddItem(f, f->MainCommand, "MainCommandDesign", QString());
  f->MainCommandDesign->setShortcut(QKeySequence(Qt::Key_F3));
  QObject::connect(f->MainCommandDesign, &QAction::triggered, f, [f] {
    const TModalOpenMark modal(f);
    MainMenuDialogs().Design();
  });
  f->MainCommandResearch = AddItem(f, f->MainCommand, "MainCommandResearch", QString());
  f->MainCommandResearch->setShortcut(QKeySequence(Qt::Key_F4));
  f->MainCommandPlayerRelations = AddItem(f, f->MainCommand, "MainCommandPlayerRelations", QString());
  f->MainCommandPlayerRelations->setShortcut(QKeySequence(Qt::Key_F5));
  f->MainCommand->addSeparator();
  // The settings and about windows are modal: the map's keys wait meanwhile.
  auto modal = [f](auto open) {
    return [f, open] {
      const TModalOpenMark mark(f);
      open();
    };
  };
  QObject::connect(f->MainCommandResearch, &QAction::triggered, f, modal([] { MainMenuDialogs().Research(); }));
  QObject::connect(raceWizard, &QAction::triggered, f, modal([] { MainMenuDialogs().RaceWizard(); }));
  QObject::connect(viewRace, &QAction::triggered, f, modal([] { MainMenuDialogs().ViewRace(); }));
  QObject::connect(f->findChild<QAction*>("MainViewScore"), &QAction::triggered, f,
                   modal([] { MainMenuDialogs().Score(); }));
  QObject::connect(f->MainCommandPlayerRelations, &QAction::triggered, f,
                   modal([] { MainMenuDialogs().PlayerRelations(); }));
  QObject::connect(AddItem(f, f->MainCommand, "MainCommandChgPrm", QString()), &QAction::triggered, f,
                   modal([] { MainMenuDialogs().ChangeParameters(); }));

  QObject::connect(AddItem(f, f->MainHelp, "MainHelpIntroduction", QString()), &QAction::triggered, f,
                   [f] { MainMenuDialogs().Help(f, 301); });
  QAction* guide = AddItem(f, f->MainHelp, "MainHelpPlayersGuide", QString());
  guide->setShortcut(QKeySequence(Qt::Key_F1));
  QObject::connect(guide, &QAction::triggered, f, [f] { MainMenuDialogs().Help(f, 300); });
  f->MainHelp->addSeparator();
  QObject::connect(AddItem(f, f->MainHelp, "MainHelpAbout", QString()), &QAction::triggered, f,
                   modal([f] { MainMenuDialogs().About(f); }));

  f->ScannerVFMenu = menu(f, "ScannerVFMenu");
  auto* filters = new QActionGroup(f);
  for (const char* name : {"miSVFNormal", "miSVFMineral", "miSVFConc", "miSVFValue", "miSVFPopul"}) {
    QAction* item = AddItem(f, f->ScannerVFMenu, name, QString());
    item->setCheckable(true);
    filters->addAction(item);
    QObject::connect(item, &QAction::triggered, f, [f, item] { f->ScannerVFMenuClick(item); });
  }
  f->MarkerMenu = menu(f, "MarkerMenu");
  int shape = 0;
  for (const char* name : {"miMarkerPoint", "miMarkerLine", "miMarkerMultiLine", "miMarkerRect", "miMarkerCircle"}) {
    QObject::connect(AddItem(f, f->MarkerMenu, name, QString()), &QAction::triggered, f,
                     [f, shape] { f->miMarkerClick(shape); });
    ++shape;
  }
  f->GreedMenu = menu(f, "GreedMenu");
  f->MNeighbours = menu(f, "MNeighbours");
  f->MComposition = menu(f, "MComposition");
  f->MTemplate = menu(f, "MTemplate");
  f->MDuration = menu(f, "MDuration");
}

}  // namespace Game
