// The battle-plan editor: a modal dialog that edits one battle plan, a fleet's
// own plan for one of its designs or a design's default plan, and sends it
// itself. Nothing changes in the model here; the server's answer does that.
// The edits live in TBattlePlanEdit; this class lays out and forwards.
#pragma once
#include <QDialog>
#include <QImage>
#include <string>
#include <vector>

#include "client/foundation/base/tstring.h"
#include "client/model/world/core/heldobject.h"
#include "client/ui/commands/fleet/battleplanedit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace Game {

class TListObject;

class TFBattlePlane : public QDialog {
  Q_OBJECT

 public:
  explicit TFBattlePlane(QWidget* owner = nullptr, const std::string& caption = std::string());

  TBattlePlanEdit Plan;
  // What the plan is sent for: the fleet (its own plan for the design), or,
  // without one, the own design itself (its default plan). The game goes on
  // while the editor shows: Send finds the fleet or the design again and,
  // when it has gone, sends nothing and closes.
  void EditFor(const TListObject* fleet);
  bool ForFleet() const { return m_ForFleet; }
  std::string CaptionText;
  int HelpContext = 593;
  // The four check pictures of the priority lines (marked, unmarked; each
  // selected, then not), 13 x 13.
  std::vector<QImage> CheckImages;

  QGroupBox* gbStrategy;
  QLabel* sS[3];
  QComboBox* cbS[3];
  QCheckBox* chSingleTrack;
  QCheckBox* chKamikaze;
  QLabel* sSplit;
  QLineEdit* eSplit;
  QScrollBar* udSplit;
  QGroupBox* gbPriority;
  QListWidget* lbPriority;
  QPushButton* bnUp;
  QPushButton* bnDown;
  QPushButton* bnSend;
  QPushButton* bnExit;

  void FormCreate();
  void FormShow();
  void cbSChange(int situation);
  void chSingleTrackClick();
  void chKamikazeClick();
  void udSplitClick();
  // A press on a priority line at x (line pixels): the first 15 pixels flip its mark.
  void lbPriorityMouseDown(int line, int x);
  void bnUpClick();
  void bnDownClick();
  void bnSendClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void UpdateSend();
  void RebuildPriority();
  bool m_Filling = false;
  bool m_ForFleet = false;
  THeldObject m_Fleet;
  // The design's name as opened: a design dropped and another made in its
  // slot meanwhile is not the one the plan was edited for.
  TString m_DesignName;
  bool m_DesignKnown = false;
};

// Opens the editor on a copy of the plan for the fleet (null: the design's
// default plan) and returns when it has closed.
void ShowBattlePlan(QWidget* owner, const std::string& caption, const TBattlePlan& plan, TListObject* fleet);

}  // namespace Game
