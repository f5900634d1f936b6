// An up-down control: a pair of arrow buttons stepping a number within a
// range, as the number box beside it (its buddy) shows it. The buddy is
// read-only, so the keyboard reaches the number only through the control:
// Up and Down on the buddy step once, Page Up and Page Down a page of steps,
// each as a click on an arrow does (and held, they repeat).
#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>

class QLineEdit;
class QToolButton;

namespace Platform {

class TUpDown : public QWidget {
 public:
  // Page Up and Page Down step this many steps.
  static constexpr int kPageSteps = 10;

  TUpDown(QWidget* parent, int32_t min, int32_t max, int32_t step, bool wrap);
  int32_t Position() const { return m_Position; }
  void SetPosition(int32_t position);
  void SetMaximum(int32_t max);
  int32_t Maximum() const { return m_Max; }
  // Steps as a click on an arrow does (+1 up, -1 down).
  void Click(int direction);
  // Steps that many steps at once (negative: down), stopping at the ends of
  // the range (or wrapping as a click does when the step starts at an end).
  void Step(int steps);
  // The number box the position is written to; its keys step the control.
  void SetAssociate(QLineEdit* edit);
  QLineEdit* Associate() const { return m_Associate; }
  // A box that shows the position itself (the control writes nothing to it)
  // and whose keys step the control.
  void StepOnKeysOf(QWidget* buddy);
  // After every click or key that moved the position.
  std::function<void()> OnClick;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int32_t m_Min, m_Max, m_Step, m_Position;
  bool m_Wrap;
  QToolButton *m_Up, *m_Down;
  QLineEdit* m_Associate = nullptr;
};

}  // namespace Platform
