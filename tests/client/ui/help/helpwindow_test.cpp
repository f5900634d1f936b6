// The help window: topics by number, links, Back and Contents, a subject the
// file lacks, a missing file; the help topic of a control; F1 in a window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <string>

#include "client/foundation/config/settings.h"
#include "client/ui/help/help.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using namespace Game;

constexpr char kFile[] =
    "; notes\n"
    "@300 Contents\n<p><a href=\"301\">Introduction</a> <a href=\"515\">Research</a></p>\n"
    "@301 Introduction\n<p>How to start. <a href=\"http://example.org/\">away</a></p>\n"
    "@515 Research\n<p>The research window.</p>\n";

class HelpWindowTest : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    path = dir.File("ORVANE.HLP");
    ASSERT_TRUE(TestSupport::WriteFileBytes(path, kFile));
    window = std::make_unique<THelpWindow>(nullptr);
  }
  QString Shown() const { return window->vText->toPlainText(); }
  // The help window the F1 key or ShowHelp opened (not the fixture's own).
  THelpWindow* Opened() const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* help = dynamic_cast<THelpWindow*>(w); help != nullptr && help != window.get()) return help;
    return nullptr;
  }
  void Click(const char* href) { Q_EMIT window->vText->anchorClicked(QUrl(href)); }

  TestSupport::TempDir dir;
  std::string path;
  std::unique_ptr<THelpWindow> window;
};

TEST_F(HelpWindowTest, ShowsTopicsByNumberFollowsLinksAndGoesBack) {
  ASSERT_TRUE(window->Open(path, 301));
  EXPECT_EQ(window->CurrentTopic(), 301);
  EXPECT_TRUE(Shown().startsWith("Introduction\nHow to start.")) << Shown().toStdString();
  EXPECT_TRUE(window->windowTitle().endsWith("Introduction"));
  EXPECT_FALSE(window->bnBack->isEnabled());
  EXPECT_TRUE(window->bnContents->isEnabled());

  Click("http://example.org/");  // not a topic: nothing happens
  EXPECT_EQ(window->CurrentTopic(), 301);
  window->bnContents->click();
  EXPECT_EQ(window->CurrentTopic(), 300);
  EXPECT_FALSE(window->bnContents->isEnabled());
  Click("515");
  EXPECT_EQ(window->CurrentTopic(), 515);
  EXPECT_TRUE(Shown().contains("The research window."));

  window->bnBack->click();
  EXPECT_EQ(window->CurrentTopic(), 300);
  window->bnBack->click();
  EXPECT_EQ(window->CurrentTopic(), 301);
  EXPECT_FALSE(window->bnBack->isEnabled());
  window->bnBack->click();  // nothing left to go back to
  EXPECT_EQ(window->CurrentTopic(), 301);
}

TEST_F(HelpWindowTest, ASubjectTheFileLacksShowsTheContentsWithANote) {
  ASSERT_TRUE(window->Open(path, 777));
  EXPECT_EQ(window->CurrentTopic(), 300);
  EXPECT_TRUE(Shown().contains("Contents"));
  // Without contents the first topic is shown.
  ASSERT_TRUE(TestSupport::WriteFileBytes(path, "@515 Research\n<p>r</p>\n@600 Other\n"));
  ASSERT_TRUE(window->Open(path, 777));
  EXPECT_EQ(window->CurrentTopic(), 515);
  EXPECT_FALSE(window->bnContents->isEnabled());
}

TEST_F(HelpWindowTest, AFileWithoutTopicsOrNoFileOpensNothing) {
  EXPECT_FALSE(window->Open(dir.File("MISSING.HLP"), 301));
  ASSERT_TRUE(TestSupport::WriteFileBytes(path, "; only notes\n@bad line\n"));
  EXPECT_FALSE(window->Open(path, 301));
  EXPECT_EQ(window->CurrentTopic(), 0);
}

TEST_F(HelpWindowTest, AControlTakesTheTopicOfTheNearestPartThatHasOne) {
  QDialog dialog;
  auto* tabs = new QTabWidget(&dialog);
  auto* page = new QWidget;
  tabs->addTab(page, "page");
  auto* edit = new QLineEdit(page);
  auto* button = new QPushButton(&dialog);
  EXPECT_EQ(HelpContextOf(edit), 0);
  dialog.setProperty("HelpContext", 502);
  EXPECT_EQ(HelpContextOf(edit), 502);
  EXPECT_EQ(HelpContextOf(button), 502);
  page->setProperty("HelpContext", 504);
  EXPECT_EQ(HelpContextOf(edit), 504);
  EXPECT_EQ(HelpContextOf(button), 502);
  EXPECT_EQ(HelpContextOf(nullptr), 0);
  // A window does not take the topic of the window that owns it.
  QDialog inner(&dialog);
  EXPECT_EQ(HelpContextOf(&inner), 0);
}

TEST_F(HelpWindowTest, F1InAWindowOpensItsTopicAndStaysUsableBesideAModalWindow) {
  HelpFile = path.c_str();
  THelpKey key;
  qApp->installEventFilter(&key);
  QWidget main;
  main.show();
  QDialog dialog(&main);
  dialog.setProperty("HelpContext", 515);
  auto* edit = new QLineEdit(&dialog);
  bool opened = false, usable = false, stays = false;
  QTimer::singleShot(0, &dialog, [&] {
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(edit, &f1);
    opened = Opened() != nullptr && Opened()->isVisible() && Opened()->CurrentTopic() == 515;
    // While the modal window is shown the help window is its own, so the
    // player can use it.
    usable = Opened() != nullptr && Opened()->parentWidget() == &dialog;
    dialog.reject();
  });
  dialog.exec();
  // Once the modal window has gone the help window stays, owned by the window below.
  stays = Opened() != nullptr && Opened()->isVisible() && Opened()->parentWidget() == &main;
  EXPECT_TRUE(opened);
  EXPECT_TRUE(usable);
  EXPECT_TRUE(stays);

  // A key other than F1, or F1 with a modifier, opens nothing; F1 in a
  // window without a topic neither.
  Opened()->hide();
  QLineEdit plain;
  for (auto [k, m] : {std::pair(Qt::Key_F2, Qt::NoModifier), std::pair(Qt::Key_F1, Qt::ShiftModifier)}) {
    QKeyEvent e(QEvent::KeyPress, k, m);
    QApplication::sendEvent(edit, &e);
  }
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(&plain, &f1);
  EXPECT_FALSE(Opened()->isVisible());
  qApp->removeEventFilter(&key);
  HelpFile = "";
}

TEST_F(HelpWindowTest, WithoutAHelpFileThePlayerIsTold) {
  HelpFile = dir.File("MISSING.HLP").c_str();
  QWidget main;
  bool told = false;
  QTimer::singleShot(0, qApp, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      told = true;
      box->accept();
    }
  });
  ShowHelp(&main, 301);
  EXPECT_TRUE(told);
  EXPECT_TRUE(Opened() == nullptr || !Opened()->isVisible());
  HelpFile = "";
}

}  // namespace
