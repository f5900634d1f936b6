// The grid dialog: the small map tool window in which the player switches the
// star map's grid on or off and chooses its step in light years. One instance
// is created at start and kept until the program ends; it opens beside the
// tool-bar button that opened it, cannot be dragged, and closes with OK or Esc.
#pragma once
#include <QDialog>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QToolButton;

namespace Game {

class TDlgGreed : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgGreed(QWidget* owner = nullptr);

  void FormCreate();
  // Places the dialog beside the grid button (null: where it is).
  void FormShow(QWidget* gridButton);
  // Normalises the step text; the dialog then ends with OK.
  void bnOKClick();

  QCheckBox* chIsShow = nullptr;
  QComboBox* cbGreedStep = nullptr;
  QToolButton* bnOK = nullptr;

 protected:
  void moveEvent(QMoveEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QPoint m_Place;
  bool m_Placing = false;
};

// The step text "%dLY %s": "(Labeled)" after 500, nothing after other steps.
QString GreedStepText(int step);
// The first integer of a step text ("%d"), 10 at least; 0 read when there is none.
int ReadGreedStep(const QString& text);

// The grid button's handler: fills the dialog from the grid step and the grid
// bit, shows it modally, and applies the answer (OK with "Show" ticked takes
// the step; the grid bit follows the button) and saves the interface settings.
// With `exec` null the dialog's own modal loop runs (tests pass their own).
// Without a dialog (none made yet) the click does nothing.
void RunGreedDialog(TDlgGreed* dialog, QAbstractButton* gridButton, int (*exec)(TDlgGreed&) = nullptr);

}  // namespace Game
