// The hint pop-up runs a loop of its own while the game goes on behind it;
// for as long as it shows, the program is marked modal, as for a box, so the
// main window translates only the keys of its modal table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "client/ui/main/tools/dialogs/hintinfo.h"
#include "platform/ui/messagebox.h"
#include "support/qtapp.h"

namespace {

struct TMarkBracket : Platform::TModalBracket {
  int depth = 0, entered = 0;
  int Enter() override {
    ++entered;
    return depth++;
  }
  void Leave(int saved) override { depth = saved; }
};

class HintModal : public TestSupport::QtAppTest {};

TEST_F(HintModal, ThePopUpMarksTheProgramModalWhileItShows) {
  TMarkBracket bracket;
  Platform::SetModalBracket(&bracket);
  int depthWhileShown = -1;
  bool closed = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && !closed) {
      depthWhileShown = bracket.depth;
      closed = true;
      modal->close();
    }
  });
  poll.start(10);
  QTimer::singleShot(5000, &poll, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  Game::ShowHintInfoFacts(Game::THintFacts{}, 0, 0, 10, 10);
  Platform::SetModalBracket(nullptr);
  EXPECT_TRUE(closed) << "the pop-up never showed";
  EXPECT_EQ(depthWhileShown, 1);
  EXPECT_EQ(bracket.depth, 0);
  EXPECT_EQ(bracket.entered, 1);
}

}  // namespace
