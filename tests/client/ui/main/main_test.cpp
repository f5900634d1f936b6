#include "client/ui/main/main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "client/foundation/base/notify.h"
#include "support/qtapp.h"

namespace {

using Game::NotifyMainForm;
using Game::PostNotifyMainForm;
using Game::TNotifyEvent;

// A window that records the notifications it is sent.
class Recorder : public QWidget {
 public:
  struct Got {
    uint32_t param;
    Game::TNotifyValue value;
    bool operator==(const Got&) const = default;
  };
  bool event(QEvent* e) override {
    if (e->type() == TNotifyEvent::Type) {
      const auto& n = static_cast<const TNotifyEvent&>(*e);
      got.push_back({n.Param(), n.Value()});
      return true;
    }
    return QWidget::event(e);
  }
  std::vector<Got> got;
};

// The main window with its own share of a notification recorded, to see that
// it comes before the other windows'.
class MainRecorder : public Game::TFMain {
 public:
  explicit MainRecorder(const std::vector<Recorder*>& others) : others(others) {}
  std::vector<Recorder::Got> got;
  size_t othersHadBefore = 0;

 protected:
  void OnNotify(uint8_t kind, uint8_t subKind, Game::TNotifyValue value) override {
    got.push_back({Game::NotifyParam(kind, subKind), value});
    for (const Recorder* r : others) othersHadBefore += r->got.size();
  }

 private:
  std::vector<Recorder*> others;
};

class NotifyTest : public TestSupport::QtAppTest {
 protected:
  void SetUp() override { Game::FormsCreated = true; }
  void TearDown() override { Game::FormsCreated = false; }
};

TEST_F(NotifyTest, NothingHappensWithoutMainWindow) {
  Recorder other;
  Game::DrainCounter = 7;
  NotifyMainForm(6, 1, 0);
  PostNotifyMainForm(6, 1, 0);
  QApplication::processEvents();
  EXPECT_TRUE(other.got.empty());
  EXPECT_EQ(Game::DrainCounter, 7);
}

TEST_F(NotifyTest, SentArrivesBeforeTheCallReturnsAndEndsTheDrainPass) {
  Recorder shown, hidden;
  MainRecorder main({&shown, &hidden});
  shown.show();
  ASSERT_EQ(Game::FMain, &main);

  Game::DrainCounter = 3;
  NotifyMainForm(6, 10, 1234);
  // Every other window has it already, shown or not; kind and sub-kind are bytes.
  const std::vector<Recorder::Got> expected = {{2566, 1234}};
  EXPECT_EQ(shown.got, expected);
  EXPECT_EQ(hidden.got, expected);
  // The main window's own handler has it first, once.
  EXPECT_EQ(main.got, expected);
  EXPECT_EQ(main.othersHadBefore, 0u);
  EXPECT_EQ(Game::DrainCounter, 100);

  // A second notification of the same message still leaves the counter at 100.
  Game::DrainCounter = 100;
  NotifyMainForm(9, 3, -1);
  EXPECT_EQ(Game::DrainCounter, 100);
  EXPECT_EQ(shown.got.back(), (Recorder::Got{0x0309, -1}));
}

TEST_F(NotifyTest, PostedArriveLaterInOrderAndLeaveTheCounter) {
  Game::TFMain main;
  Recorder other;
  Game::DrainCounter = 42;
  PostNotifyMainForm(0, 15, 0);
  PostNotifyMainForm(6, 6, 7);
  EXPECT_TRUE(other.got.empty());
  EXPECT_EQ(Game::DrainCounter, 42);
  QApplication::processEvents();
  const std::vector<Recorder::Got> expected = {{0x0F00, 0}, {0x0606, 7}};
  EXPECT_EQ(other.got, expected);
}

TEST_F(NotifyTest, BeforeAllWindowsExistNothingIsForwarded) {
  Game::FormsCreated = false;
  Game::TFMain main;
  Recorder other;
  NotifyMainForm(7, 1, 0);
  EXPECT_TRUE(other.got.empty());
}

// A window that deletes another one when it gets a notification.
class Deleter : public QWidget {
 public:
  QPointer<QWidget> target;
  bool event(QEvent* e) override {
    if (e->type() == TNotifyEvent::Type) {
      delete target.data();
      return true;
    }
    return QWidget::event(e);
  }
};

TEST_F(NotifyTest, AWindowDeletedByAHandlerIsSkipped) {
  Game::TFMain main;
  // Whichever of the two is reached first deletes the other, which must then
  // not be sent to (the sanitizer reports any use of the deleted window).
  QPointer<Deleter> a = new Deleter, b = new Deleter;
  a->target = b.data();
  b->target = a.data();
  NotifyMainForm(6, 2, 0);
  EXPECT_EQ((a ? 1 : 0) + (b ? 1 : 0), 1);
  delete a.data();
  delete b.data();
}

TEST_F(NotifyTest, MainWindowGoneStopsDelivery) {
  Recorder other;
  {
    Game::TFMain main;
  }
  EXPECT_EQ(Game::FMain, nullptr);
  Game::DrainCounter = 1;
  NotifyMainForm(6, 1, 0);
  EXPECT_TRUE(other.got.empty());
  EXPECT_EQ(Game::DrainCounter, 1);
}

}  // namespace
