// The help in the running program, in English and in Russian: the client's own
// program start logged in at the demo server; Help / Introduction shows the
// introduction and Help / Player's Guide the contents of the language's help
// file, and F1 in the research window (a modal window) opens the research
// topic in a help window the player can use beside it, which stays open once
// the research window has closed and closes on Escape.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/players/players/research.h"
#include "client/session/gserver.h"
#include "client/ui/help/help.h"
#include "client/ui/help/helpfile.h"
#include "client/ui/main/frame/main.h"
#include "e2e/demoprogram.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
THelpWindow* HelpWindow() { return TestSupport::ProgramWindow<THelpWindow>(); }

class HelpRun : public TestSupport::DemoProgramTest {
 protected:
  explicit HelpRun(std::string language) : language(std::move(language)) {}

  void SetUp() override {
    DemoProgramTest::SetUp();
    if (language == "RUS") UseRussian();
  }

  // The language's help file as written, to know what each topic shows.
  THelpFile Written() const {
    const std::string path = language == "RUS" ? "/data-cp1251/TEXT/RUS/ORVANE.HLP" : "/data/TEXT/ENG/ORVANE.HLP";
    std::ifstream in(std::string(ORVANE_SOURCE_DIR) + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    THelpFile file;
    file.Parse(QString::fromUtf8(s.str()));
    return file;
  }

  void Play();

  std::string language;
};

class EnglishHelp : public HelpRun {
 protected:
  EnglishHelp() : HelpRun("ENG") {}
};
class RussianHelp : public HelpRun {
 protected:
  RussianHelp() : HelpRun("RUS") {}
};

// What the help window shows: its topic, and whether its title and text are
// those of that topic in the file.
struct TSeen {
  int topic = 0;
  bool asWritten = false;
};

void HelpRun::Play() {
  const THelpFile written = Written();
  ASSERT_NE(written.Topic(kHelpIntroduction), nullptr);
  auto look = [&written]() -> TSeen {
    if (HelpWindow() == nullptr || !HelpWindow()->isVisible()) return {};
    const THelpTopic* topic = written.Topic(HelpWindow()->CurrentTopic());
    // The first words of the topic's text, as the window shows them.
    QTextDocument body;
    body.setHtml(topic != nullptr ? topic->Body : QString());
    const QString start = body.toPlainText().trimmed().left(30);
    return {HelpWindow()->CurrentTopic(), topic != nullptr && HelpWindow()->windowTitle().endsWith(topic->Title) &&
                                              !start.isEmpty() && HelpWindow()->vText->toPlainText().contains(start)};
  };
  int step = 0;
  TSeen introduction, contents, research, afterResearch;
  bool helpBesideResearch = false;
  bool closedByEscape = false;
  QWidget* researchWindow = nullptr;
  TWatch run;
  run.plays = [](QWidget* modal) { return modal->objectName() == "FResearch"; };
  run.closeWindows = [&researchWindow] {
    if (researchWindow != nullptr && researchWindow->isVisible()) researchWindow->close();
    if (HelpWindow() != nullptr) HelpWindow()->close();
  };
  run.step = [&](const std::function<void()>& finish) {
    switch (step) {
      case 0:  // logged in with the galaxy
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            PlayerState().Research == nullptr)
          return;
        step = 1;
        MainWindow()->findChild<QAction*>("MainHelpIntroduction")->trigger();
        return;
      case 1:
        introduction = look();
        step = 2;
        MainWindow()->findChild<QAction*>("MainHelpPlayersGuide")->trigger();
        return;
      case 2:
        contents = look();
        HelpWindow()->close();
        step = 3;
        QTimer::singleShot(0, qApp, [] { MainWindow()->findChild<QAction*>("MainCommandResearch")->trigger(); });
        return;
      case 3: {  // the research window is up: F1 in it
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->objectName() != "FResearch") return;
        researchWindow = modal;
        QWidget* control = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(control, &f1);
        research = look();
        // Owned by the modal window, the help window takes the player's input.
        helpBesideResearch = HelpWindow() != nullptr && HelpWindow()->parentWidget() == modal;
        step = 4;
        modal->close();
        return;
      }
      case 4: {
        if (QApplication::activeModalWidget() != nullptr) return;
        afterResearch = look();
        // Escape where the player reads, as in every other window, closes it.
        QWidget* reading = HelpWindow() != nullptr ? HelpWindow()->vText : nullptr;
        if (reading != nullptr) {
          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QApplication::sendEvent(reading, &escape);
        }
        closedByEscape = HelpWindow() != nullptr && !HelpWindow()->isVisible();
        step = 5;
        finish();
        return;
      }
    }
  };
  ASSERT_EQ(RunWatched(run), 0);
  EXPECT_EQ(step, 5);
  EXPECT_EQ(introduction.topic, kHelpIntroduction);
  EXPECT_TRUE(introduction.asWritten);
  EXPECT_EQ(contents.topic, kHelpContents);
  EXPECT_TRUE(contents.asWritten);
  EXPECT_EQ(research.topic, 515);
  EXPECT_TRUE(research.asWritten);
  EXPECT_TRUE(helpBesideResearch);
  EXPECT_EQ(afterResearch.topic, 515);
  EXPECT_TRUE(closedByEscape);
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
}

TEST_F(EnglishHelp, TheHelpMenuAndF1ShowTheTopicsOfTheHelpFile) { Play(); }
TEST_F(RussianHelp, TheHelpMenuAndF1ShowTheTopicsOfTheHelpFile) { Play(); }

}  // namespace
