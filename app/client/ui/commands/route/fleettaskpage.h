// The fleet task page (pnCmdFT on the fleet sheet tsFleetTasks): the route of
// the selected own fleet as a list of waypoints, edited on the page and on the
// star map and sent as one waypoint command. This unit is the page's frame:
// its state (the base and edited copies of the route and their fleet), its
// texts, the hooks the command panel drives it through (TCommandPage), the map's
// editing of the route (TWayPointEditing), reloading and refreshing from the
// fleet, the selected waypoint and the map focus that follows it, the
// neighbours button, the travel read-outs, and the stacking and hiding of the
// task control groups.
//
// How the other parts of the page plug in (they are built apart):
// - The task type pages, the waypoint list's handlers, the duration and
//   neighbours menus, templates and the transport editor implement
//   TFleetTaskParts and install it with SetParts (from the program start, which
//   finds this page as main.Pages().Page(cmdFleetTasks)). The frame calls
//   TaskTypeChanged where the page changes the task combo itself, LineShown
//   after every display of a line, and LoadTexts/Init with its own.
// - Every control the page names is created here, on pnCmdFT, hidden where the
//   task groups need it, and reachable as a public member (and by its
//   objectName). The parts connect their own handlers to them (the list's
//   click, keys and drawing, the repeat box, the task combo, the buttons).
// - The speed gauge is any QAbstractSlider of range 0..11; the frame makes a
//   plain slider and ReplaceSpeedGauge puts the gauge control in its place.
// - The parts change the route through EditedWayPoints and end every edit with
//   MarkDirty(); TravelInfoHold and TargetChangeCount are theirs to use as the
//   frame does.
#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "client/model/world/fleets/waypoints.h"
#include "client/model/world/routeestimate.h"
#include "client/ui/main/frame/commandframe.h"

class QAbstractSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;
class QWidget;

namespace Game {

class TMainServices;
class TFleet;
class TFleetTaskPage;

// What the task type pages and the other parts of the page add to the frame.
class TFleetTaskParts {
 public:
  virtual ~TFleetTaskParts() = default;
  virtual void LoadTexts(Platform::TIniFile& texts) { (void)texts; }
  virtual void Init() {}
  // The task type combo's change handler: hide the shown group
  // (HideTaskControls), then show the group of the chosen type.
  virtual void TaskTypeChanged() {}
  // A line of the list has just been displayed (-1: none).
  virtual void LineShown(int line) { (void)line; }
};

// The travel read-outs as the page shows them.
struct TTravelTexts {
  QString Distance;
  QString Travel;
  QString TravelHint;
  QString Fuel;
  bool TravelNever = false;  // the travel text in the "never" colour
  bool FuelShort = false;    // the fuel runs out
};
// sNever: the page's caption for a waypoint never reached; rt: the "real time" caption.
TTravelTexts FormatTravelTexts(const TRouteEstimate& e, const QString& sNever, const QString& rt);

// The colours of the read-outs: reached, and never reached or short of fuel.
constexpr unsigned kTravelColour = 0x800000;  // as the layout gives colours: $BBGGRR
constexpr unsigned kNeverColour = 0x000080;

class TFleetTaskPage : public QObject, public TCommandPage, public TWayPointEditing {
 public:
  explicit TFleetTaskPage(TMainServices& main);
  ~TFleetTaskPage() override;

  // Installs the parts (their texts are loaded at once; later the frame's text hook loads them).
  void SetParts(TFleetTaskParts* parts);
  TFleetTaskParts* Parts() const { return m_Parts; }
  // Puts a gauge control in the place of the speed slider (taking its geometry).
  void ReplaceSpeedGauge(QAbstractSlider* gauge);

  // Command panel hooks.
  void LoadTexts(Platform::TIniFile& texts) override;
  void Init() override;
  void Free() override;
  void Show() override { Refresh(); }
  void Send() override;
  void Cancel() override;
  void Reload() override;
  void UpdateNeighboursButton() override;

  // The map's editing.
  bool HasEditedCopy() const override { return EditedWayPoints != nullptr; }
  const TObject* EditedFleet() const override;
  int WayPointCount() const override { return EditedWayPoints ? EditedWayPoints->Count() : 0; }
  TObject* WayPointTarget(int index) const override;
  int WayPointAt(const TPoint& p) override;
  bool IsWayPointAt(const TPoint& p) override { return WayPointAt(p) > 0; }
  void SelectWayPoint(int index) override;
  void AddWayPointAt(TObject* target, bool copyTask) override;
  void DropWayPoint(int index, TObject* target) override;
  int FindWayPointByTarget(const TObject* object) const override;

  // Page operations for the page's parts.
  void Refresh();
  bool AddWayPoint(TObject* target, bool copyTask);
  bool AddMarkerWayPoints(TObject* marker, int after, bool copyTask);
  bool DeleteWayPoint(int index);
  void FocusSelectedWayPoint();
  bool HasSelectedWayPoint() const;
  int SelectedLine() const;
  void HideTaskControls();
  // Displays line i (-1: none): travel block, speed gauge, task type.
  void ShowTaskControls(int line);
  void UpdateTravelInfo(int line);
  // Marks the page dirty exactly when the edited route differs from the base.
  void MarkDirty();
  // Rebuilds the list from the edited copy and selects a line.
  void RebuildList(int select);
  // The list text of a waypoint: its target's display name.
  static QString LineText(const TFleetWayPoint& w);
  // pnCmdFT_bnAddWPs: the map cursor follows the button.
  void bnAddWPsClick();

  // Page state.
  std::unique_ptr<TWayPoints> BaseWayPoints;
  std::unique_ptr<TWayPoints> EditedWayPoints;
  TFleet* EditedFleetPtr = nullptr;
  // Counts the times the two copies were made afresh or freed: what the page
  // held of them before a question is stale once it has changed.
  uint32_t CopySerial = 0;
  int ShownTaskType = -1;
  int TravelInfoHold = 0;
  int TargetChangeCount = 0;

  // The page's caption strings.
  QString sNever, sPrevWP, sNextWP, sDropWP, sCreateTfM, sTaskCustomize;
  // Said when Send finds that commands cannot be sent now (the edits stay).
  QString sNotSent;
  QString sMColonize[5], sMRMining[3], sRMRate, sMMWFleet[2], sMTRFleet0, sMSrapFleet0, sUpgrade0, sMMineLay0,
      sMBomb[4];

  // Asks OK or Cancel; true for OK. The page asks through a message box; tests answer themselves.
  std::function<bool(const QString& title, const QString& text)> Confirm;
  // Tells the player something (a message box).
  std::function<void(const QString& text)> Tell;

  // Controls.
  QWidget* pnCmdFT = nullptr;
  QListWidget* pnCmdFT_lbWPs = nullptr;
  QCheckBox* pnCmdFT_chRepeat = nullptr;
  QAbstractSlider* pnCmdFT_gSpeed = nullptr;
  QComboBox* pnCmdFT_cbTaskType = nullptr;
  QToolButton *pnCmdFT_bnNeighbours = nullptr, *pnCmdFT_bnDuration = nullptr, *pnCmdFT_bnTemplate = nullptr;
  QLabel *pnCmdFT_sComing = nullptr, *pnCmdFT_vComing = nullptr, *pnCmdFT_sDistance = nullptr,
         *pnCmdFT_vDistance = nullptr, *pnCmdFT_sSpeed = nullptr, *pnCmdFT_sTravel = nullptr,
         *pnCmdFT_vTravel = nullptr, *pnCmdFT_sUseFuel = nullptr, *pnCmdFT_vUseFuel = nullptr;
  QComboBox *pnCmdFT_cbTranMineral = nullptr, *pnCmdFT_cbTranAction = nullptr;
  QLabel* pnCmdFT_sTranAction = nullptr;
  QLineEdit* pnCmdFT_eTranAction = nullptr;
  QLabel* pnCmdFT_sMemo = nullptr;
  QLabel *pnCmdFT_sMnr[3] = {}, *pnCmdFT_vMnr[3] = {};
  QLabel *pnCmdFT_sIntercept = nullptr, *pnCmdFT_sPatrolWhom = nullptr;
  QComboBox *pnCmdFT_cbPatrolRange = nullptr, *pnCmdFT_cbPatrolWhom = nullptr;
  QLabel *pnCmdFT_vITarget = nullptr, *pnCmdFT_sICorrections = nullptr, *pnCmdFT_vICorrections = nullptr;
  QWidget* pnCmdFT_pnSplit = nullptr;
  QRadioButton *pnCmdFT_rbSplit0 = nullptr, *pnCmdFT_rbSplit1 = nullptr;
  QLabel *pnCmdFT_sTimeBomb = nullptr, *pnCmdFT_vTimeBomb = nullptr;

 private:
  void BuildControls();
  void SetTravelVisible(bool visible);
  void RunTaskTypeChanged();
  // The common finish of an edit on the map.
  void Redisplay(int line, bool rebuild);

  TMainServices& m_Main;
  TFleetTaskParts* m_Parts = nullptr;
  QString m_RT;
};

// The edited route for the star map's drawing; null without one.
const std::vector<TFleetWayPoint>* EditedRouteOf(const TFleetTaskPage* page);

}  // namespace Game
