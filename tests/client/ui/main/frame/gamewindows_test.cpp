// The windows a game's close closes first: the modal windows, boxes and pop-up
// menus below the server list (all of them without it), topmost first, each
// answered as Cancel; the server list and what it opened stay.
#include "client/ui/main/frame/gamewindows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/messagebox.h"
#include "support/qtapp.h"

namespace {

using Game::TGameWindows;

class GameWindowsTest : public TestSupport::QtAppTest {
 protected:
  void SetUp() override { windows.Install(); }
  TGameWindows windows;
};

QDialog* Dialog(const char* name, QWidget* owner = nullptr) {
  auto* d = new QDialog(owner);
  d->setObjectName(name);
  d->setAttribute(Qt::WA_DeleteOnClose, false);
  return d;
}

TEST_F(GameWindowsTest, ClosesWhatShowsTheGameTopmostFirstAndKeepsTheServerList) {
  // A memo dialog, the server list shown from it (F11), and a box the list shows.
  std::vector<std::string> order;
  int memoResult = -2, boxAnswer = -2;
  bool memoClosedWithGame = false;
  QPointer<QDialog> memo = Dialog("FMemo");
  QPointer<QDialog> servers = Dialog("FServers");
  int closed = -1;
  std::vector<std::string> shown;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(0, [&] {
        for (QWidget* w : windows.Shown()) shown.push_back(w->objectName().toStdString());
        closed = windows.CloseGameWindows();
        // The list and its box stay; the box is answered by the player.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Ok)->click();
        servers->accept();
      });
      boxAnswer =
          Platform::ShowMessageBox(servers, QMessageBox::Question, "Q", "Q?", QMessageBox::Ok | QMessageBox::Cancel);
      order.push_back("box");
    });
    servers->exec();
    order.push_back("servers");
  });
  memoResult = memo->exec();
  memoClosedWithGame = TGameWindows::ClosedWithGame(memo);
  order.push_back("memo");
  EXPECT_EQ(closed, 1);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], "FMemo");
  EXPECT_EQ(shown[1], "FServers");
  EXPECT_EQ(boxAnswer, QMessageBox::Ok);
  EXPECT_EQ(memoResult, QDialog::Rejected);
  EXPECT_TRUE(memoClosedWithGame);
  EXPECT_FALSE(TGameWindows::ClosedWithGame(servers));
  EXPECT_EQ(order, (std::vector<std::string>{"box", "servers", "memo"}));
  delete memo;
  delete servers;
}

TEST_F(GameWindowsTest, WithoutTheServerListEveryWindowAndMenuCloses) {
  QPointer<QDialog> design = Dialog("FCmdDesign");
  QMenu menu;
  menu.addAction("Drop");
  bool triggered = false;
  QObject::connect(menu.actions().first(), &QAction::triggered, [&] { triggered = true; });
  int answer = -2, closed = -1;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      menu.popup(QPoint(10, 10));
      QTimer::singleShot(0, [&] {
        closed = windows.CloseGameWindows();
        EXPECT_FALSE(menu.isVisible());
      });
    });
    // The design window's question while a pop-up opens above it.
    answer = Platform::ShowMessageBox(design, QMessageBox::Question, "Delete", "Sure?",
                                      QMessageBox::Ok | QMessageBox::Cancel);
  });
  const int result = design->exec();
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(answer, QMessageBox::Cancel);
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(triggered);
  EXPECT_TRUE(windows.Shown().empty());
  delete design;
}

}  // namespace
