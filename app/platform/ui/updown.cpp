/*
 * Keeps a number within its range and lets arrow clicks and the buddy's keys change it through the
 * same Step(). Step() limits the new value, SetPosition() stores it and writes it to the
 * associated edit, and OnClick then runs if the value moved. Direct calls to SetPosition() or
 * SetMaximum() update the edit without running OnClick.
 */
#include "platform/ui/updown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace Platform {

TUpDown::TUpDown(QWidget* parent, int32_t min, int32_t max, int32_t step, bool wrap)
    : QWidget(parent), m_Min(min), m_Max(max), m_Step(step), m_Position(min), m_Wrap(wrap) {
  m_Up = new QToolButton(this);
  m_Up->setArrowType(Qt::UpArrow);
  m_Down = new QToolButton(this);
  m_Down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {m_Up, m_Down}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  connect(m_Up, &QToolButton::clicked, this, [this] { Click(1); });
  connect(m_Down, &QToolButton::clicked, this, [this] { Click(-1); });
}

void TUpDown::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
  const int half = height() / 2;
  m_Up->setGeometry(0, 0, width(), half);
  m_Down->setGeometry(0, half, width(), height() - half);
}

void TUpDown::SetPosition(int32_t position) {
  // std::clamp needs its low bound not above its high one; with a maximum below the minimum, the
  // minimum is the only position.
  m_Position = std::clamp(position, m_Min, std::max(m_Min, m_Max));
  if (m_Associate != nullptr) m_Associate->setText(QString::number(m_Position));
}

void TUpDown::SetMaximum(int32_t max) {
  m_Max = max;
  SetPosition(m_Position);
}

void TUpDown::Click(int direction) { Step(direction > 0 ? 1 : -1); }

void TUpDown::Step(int steps) {
  if (steps == 0) return;
  const int64_t top = std::max(m_Min, m_Max);
  // Summed in 64 bits so it cannot overflow. In a range of 0 to 100 with step 5, a page from 80
  // reaches 130 and stops at 100; another from 100 goes to 0 when wrapping is on.
  int64_t next = int64_t{m_Position} + int64_t{steps} * m_Step;
  // A page that runs past an end stops there; only a step from the end wraps.
  if (next > top) next = m_Wrap && m_Position == top ? m_Min : top;
  if (next < m_Min) next = m_Wrap && m_Position == m_Min ? top : m_Min;
  const bool moved = next != m_Position;
  SetPosition(static_cast<int32_t>(next));
  if (moved && OnClick) OnClick();
}

void TUpDown::SetAssociate(QLineEdit* edit) {
  m_Associate = edit;
  StepOnKeysOf(edit);
}

void TUpDown::StepOnKeysOf(QWidget* buddy) {
  if (buddy != nullptr) buddy->installEventFilter(this);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !isEnabled()) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Returning false leaves the key to the buddy, so Ctrl or Alt combinations do not step the
  // number.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  switch (key->key()) {
    case Qt::Key_Up:
      Step(1);
      return true;
    case Qt::Key_Down:
      Step(-1);
      return true;
    case Qt::Key_PageUp:
      Step(kPageSteps);
      return true;
    case Qt::Key_PageDown:
      Step(-kPageSteps);
      return true;
    default:
      return false;
  }
}

}  // namespace Platform
