// The up-down control steps its read-only number box from the keyboard as
// its arrows do: Up and Down one step, Page Up and Page Down a page, within
// the range (wrapping only from an end when it wraps), and not while disabled.
#include "platform/ui/updown.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "support/qtapp.h"

namespace {

class UpDownTest : public TestSupport::QtAppTest {};

void Press(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QCoreApplication::sendEvent(w, &press);
}

TEST_F(UpDownTest, KeysOnTheReadOnlyBoxStepTheNumberWithinTheRange) {
  QWidget window;
  auto* box = new QLineEdit(&window);
  box->setReadOnly(true);
  auto* ud = new Platform::TUpDown(&window, 0, 100, 1, false);
  ud->SetAssociate(box);
  ud->SetPosition(15);
  int clicks = 0;
  ud->OnClick = [&] { ++clicks; };

  struct TCase {
    int key;
    int32_t expected;
  } const cases[] = {
      {Qt::Key_Up, 16},     {Qt::Key_Down, 15},   {Qt::Key_PageUp, 25},  {Qt::Key_PageUp, 35}, {Qt::Key_PageDown, 25},
      {Qt::Key_PageUp, 35}, {Qt::Key_PageUp, 45}, {Qt::Key_PageUp, 55},  {Qt::Key_PageUp, 65}, {Qt::Key_PageUp, 75},
      {Qt::Key_PageUp, 85}, {Qt::Key_PageUp, 95}, {Qt::Key_PageUp, 100}, {Qt::Key_Up, 100},    {Qt::Key_PageDown, 90},
  };
  int moves = 0;
  int32_t last = ud->Position();
  for (const TCase& c : cases) {
    Press(box, c.key);
    EXPECT_EQ(ud->Position(), c.expected) << c.key;
    EXPECT_EQ(box->text(), QString::number(c.expected));
    if (ud->Position() != last) ++moves;
    last = ud->Position();
  }
  EXPECT_EQ(clicks, moves);  // a key at the end moves nothing and tells nothing

  // Keys with Ctrl or Alt are the window's, and a disabled control steps not.
  Press(box, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(ud->Position(), 90);
  ud->setEnabled(false);
  Press(box, Qt::Key_Up);
  EXPECT_EQ(ud->Position(), 90);
}

TEST_F(UpDownTest, AWrappingControlWrapsOnlyFromAnEndAndABoxItDoesNotWriteStillSteps) {
  QWidget window;
  auto* shown = new QLineEdit(&window);
  shown->setText("picture");
  auto* ud = new Platform::TUpDown(&window, 0, 12, 1, true);
  ud->StepOnKeysOf(shown);
  ud->SetPosition(11);
  Press(shown, Qt::Key_PageUp);  // stops at the end
  EXPECT_EQ(ud->Position(), 12);
  Press(shown, Qt::Key_Up);  // then wraps
  EXPECT_EQ(ud->Position(), 0);
  Press(shown, Qt::Key_Down);
  EXPECT_EQ(ud->Position(), 12);
  EXPECT_EQ(shown->text(), "picture");
}

}  // namespace
