// The planet command page of the main window's command area (pnCmdPT on the
// planet action tab): the selected own planet's production queue as coloured
// lines with the completion of the selected line, the buttons that open the
// queue editor and clear the queue on the server, the route of the finished
// production with its map pick, and the read-outs of population, resources,
// minerals, mines, factories, planetary scanner and defence, starbase and the
// three environment parameters against the race's tolerance. Clicking a
// read-out opens its hint pop-up or the technology or design preview.
//
// The frame drives it through its page hooks: the texts, the reset and the
// show hook (the page becoming current, the selection or its queue changing).
#pragma once
#include <QObject>
#include <QString>
#include <functional>

#include "client/ui/main/frame/commandframe.h"

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace Game {

class TEnvironmentInfo;
class TMainServices;
class TPlanet;
class TProductionQueueItem;

class TPlanetCommandPage : public QObject, public TCommandPage {
  Q_OBJECT

 public:
  explicit TPlanetCommandPage(TMainServices& main);
  ~TPlanetCommandPage() override;

  void LoadTexts(Platform::TIniFile& texts) override { pnCmdPT_LoadTexts(texts); }
  void Init() override {}
  void Show() override { pnCmdPT_Show(); }

  void pnCmdPT_LoadTexts(Platform::TIniFile& texts);
  void pnCmdPT_Show();
  void pnCmdPT_ShowCompletion(int line);
  void RefillQueue(TPlanet& planet);

  // Handlers.
  void pnCmdPT_vRouteClick();
  void pnCmdPT_bnQChangeClick();
  void pnCmdPT_bnQClearClick();
  void pnCmdPT_lbQueueClick();
  void pnCmdPT_lbQueueRightClick(const QPoint& at);
  void ReadoutMouseDown(QWidget* control, const QPoint& screen);

  // The question before the queue is cleared: title, text; true for OK. A
  // test may answer it itself.
  std::function<bool(const QString& title, const QString& text)> MessageDlg;

  // The item of a queue line (null: the empty-queue line or none).
  TProductionQueueItem* LineItem(int line) const;

  // Page texts: the empty-queue line and the mark of a planet-target entry
  // aimed at the planet itself.
  QString QEmptyText, DirDisableText;

  QWidget* pnCmdPT;
  QListWidget* pnCmdPT_lbQueue;
  QLabel *pnCmdPT_sComplete, *pnCmdPT_vComplete, *pnCmdPT_sRoute, *pnCmdPT_vRoute;
  QPushButton *pnCmdPT_bnQChange, *pnCmdPT_bnQClear;
  QGroupBox* pnCmdPT_gbInfo;
  QLabel *pnCmdPT_sPopul, *pnCmdPT_vPopul, *pnCmdPT_sResourceY, *pnCmdPT_vResourceY;
  QLabel *pnCmdPT_sMnr[3], *pnCmdPT_vMnr[3];
  QLabel *pnCmdPT_sMines, *pnCmdPT_vMines, *pnCmdPT_sFactories, *pnCmdPT_vFactories;
  QLabel *pnCmdPT_sScnCap, *pnCmdPT_sScnType, *pnCmdPT_vScnType, *pnCmdPT_sScnRange, *pnCmdPT_vScnRange;
  QFrame *pnCmdPT_bvScaner1, *pnCmdPT_bvScaner2;
  QLabel *pnCmdPT_sDefCap, *pnCmdPT_sDefCount, *pnCmdPT_vDefCount, *pnCmdPT_sDefType, *pnCmdPT_vDefType,
      *pnCmdPT_sDefCvrg, *pnCmdPT_vDefCvrg;
  QFrame *pnCmdPT_bvDefence1, *pnCmdPT_bvDefence2;
  QLabel *pnCmdPT_sStarBase, *pnCmdPT_vStarBase;
  QWidget* sPanel2;
  TEnvironmentInfo* pnCmdPT_infEnv[3];

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ArrangeRight();
  void LayCaptionBar(QLabel* caption, QFrame* left, QFrame* right);

  TMainServices& m_Main;
  QWidget* m_QueueViewport = nullptr;
};

}  // namespace Game
