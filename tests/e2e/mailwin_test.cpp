// The mail and events pages as a player of the demo galaxy uses them, through
// the client's own program start against the demo server: the player reads the
// races' mail, answers one (the race writes back), deletes one, filters the
// events down to the battles and follows a battle event to its place on the
// star map.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/mail/mailfilter.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/mailtable.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/mailwin/eventsform.h"
#include "client/ui/mailwin/mailform.h"
#include "client/ui/mailwin/mailgrid.h"
#include "client/ui/main/frame/commandframe.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::MainWindow;

// A double click on the text of a grid row, as the mouse gives it (a press on
// a player's column shows the player instead).
void DoubleClickRow(TMailGrid* grid, int row) {
  int text = 0;
  for (int c = 0; c < grid->columnCount(); ++c)
    if (grid->ColumnAt(c) == mcText) text = c;
  const QRect cell = grid->visualRect(grid->model()->index(row - 1, text));
  const QPoint at = cell.center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &e);
  }
}

// The 1-based row of the list whose text starts so; 0 none.
int RowOf(TMailTable& table, const std::string& start) {
  for (int r = 0; r < table.Count(); ++r)
    if (std::string(table.Row(r)->Text()->Text.c_str()).rfind(start, 0) == 0) return r + 1;
  return 0;
}

class MailWindowsRun : public TestSupport::DemoProgramTest {};

TEST_F(MailWindowsRun, APlayerReadsAnswersDeletesMailAndFollowsAnEventToTheMap) {
  struct {
    int step = 0;
    int wait = 0;
    int mailRows = 0, answeredRows = 0, afterDelete = 0;
    bool readAfterTick = false, replyTo2 = false, answerUnread = false, deletedGone = false;
    std::string answer;
    int eventsAll = 0, eventsFiltered = 0, battleRow = 0;
    bool onlyBattles = false, mapCentred = false;
    std::string longMemo;
    QPoint target, centre;
  } seen;
  TMailForm* mail = nullptr;
  TEventsForm* events = nullptr;
  TWatch run;
  run.step = [&](const std::function<void()>& finish) {
    switch (seen.step) {
      case 0:  // in the game, the races' mail and the galaxy's events stored
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0 || !ClientIsLive() ||
            Mail().UserMailTable.Count() < 3 || Mail().EventsTable.Count() == 0)
          return;
        mail = qobject_cast<TMailForm*>(MainWindow()->MailForm);
        events = qobject_cast<TEventsForm*>(MainWindow()->EventsForm);
        if (mail == nullptr || events == nullptr) return finish();
        // The command area (hidden in a new game) comes up with its button,
        // then the Mail tab is chosen.
        if (MainWindow()->pnCommand->isHidden()) MainWindow()->bnScannerCmd->click();
        MainWindow()->pcActionsTab->setCurrentWidget(MainWindow()->tsActionMail);
        seen.step = 1;
        return;
      case 1: {  // the mail page lists the mail; the player picks the first race's letter
        if (!mail->pnCmdMail->isVisible()) return;
        seen.mailRows = mail->pnCmdML_MTable->rowCount();
        const int row = RowOf(Mail().UserMailTable, "Greetings, neighbour");
        if (row == 0) return finish();
        mail->pnCmdML_MTable->SelectRow(row);
        seen.step = 2;
        return;
      }
      case 2: {  // within a second or two it is read
        const int row = RowOf(Mail().UserMailTable, "Greetings, neighbour");
        if (Mail().UserMailTable.Row(row - 1)->Read == 0) {
          if (++seen.wait < 60) return;
          return finish();
        }
        seen.readAfterTick = true;
        DoubleClickRow(mail->pnCmdML_MTable, row);  // answer it
        seen.step = 3;
        return;
      }
      case 3:
        if (mail->Mode() != TMailForm::mmCompose) return finish();
        seen.replyTo2 = mail->SelectedRecipient() == 2;
        mail->pnCmdML_vMSText->setPlainText("Then let us trade.");
        mail->bnCmdSend_SM->click();
        seen.step = 4;
        seen.wait = 0;
        return;
      case 4: {  // the race writes back
        if (Mail().UserMailTable.Count() < 4) {
          if (++seen.wait < 100) return;
          return finish();
        }
        mail->CmdCancel_SM->click();
        seen.answeredRows = mail->pnCmdML_MTable->rowCount();
        const int row = RowOf(Mail().UserMailTable, "We have read your letter");
        if (row != 0) {
          seen.answer = Mail().UserMailTable.Row(row - 1)->Text()->Text.c_str();
          seen.answerUnread = Mail().UserMailTable.Row(row - 1)->Read == 0;
        }
        // The threat goes.
        const int threat = RowOf(Mail().UserMailTable, "Your worlds will burn.");
        if (threat == 0) return finish();
        mail->pnCmdML_MTable->SelectRow(threat);
        mail->bnCmdM_Delete->click();
        seen.afterDelete = mail->pnCmdML_MTable->rowCount();
        seen.deletedGone = RowOf(Mail().UserMailTable, "Your worlds will burn.") == 0 &&
                           Mail().MailStore->UserMailCount() == static_cast<uint32_t>(seen.answeredRows - 1);
        // A letter of many short lines: the memo keeps what goes out whole.
        mail->bnCmdM_New->click();
        mail->pnCmdML_vMSText->setPlainText(QString("line\n").repeated(120));
        seen.longMemo = mail->pnCmdML_vMSText->toPlainText().toStdString();
        mail->bnCmdSend_SM->click();
        MainWindow()->pcActionsTab->setCurrentWidget(MainWindow()->tsActionEvents);  // the Events tab
        seen.step = 5;
        return;
      }
      case 5: {  // the events page: only the battles
        if (!events->pnCmdEvents->isVisible()) return;
        seen.eventsAll = events->pnCmdML_ETable->rowCount();
        int battles = -1;
        // The combo names its filters; category 0 is battles and losses.
        for (const auto& f : Mail().EventFilters.Records())
          if (f->Id == 1) battles = events->pnCmdML_cbEFilter->findData(QByteArray(f->Name));
        if (battles < 0) return finish();
        events->pnCmdML_cbEFilter->setCurrentIndex(battles);
        seen.eventsFiltered = events->pnCmdML_ETable->rowCount();
        seen.onlyBattles = seen.eventsFiltered > 0;
        int battle = 0;
        for (int r = 0; r < Mail().EventsTable.Count(); ++r) {
          const int value = static_cast<int>(Mail().EventsTable.Row(r)->Number(mcKind)->Value);
          seen.onlyBattles = seen.onlyBattles && value / 256 == 0;
          if (battle == 0 && value % 256 >= 104 && value % 256 <= 106) battle = r + 1;
        }
        if (battle == 0) return finish();
        // Follow a battle event to its place.
        events->pnCmdML_ETable->SelectRow(battle);
        seen.battleRow = battle;
        events->bnCmdShowTarget_E->click();
        seen.step = 6;
        return;
      }
      case 6: {  // the map came round to it
        if (++seen.wait < 10) return;
        seen.centre = QPoint(MapState().BackBuffer->Bitmap().width() / 2, MapState().BackBuffer->Bitmap().height() / 2);
        TStoredEvent event;
        Mail().MailStore->ReadEvent(Mail().EventsTable.Row(seen.battleRow - 1)->Text()->RecordNo, event);
        seen.target = MainWindow()->MapMouse().UniverseToScreen({event.Header.X, event.Header.Y});
        // The map's focus is the battle's place, and the view came round to
        // it (centred, unless the map's edge holds it back).
        const QSize size = MapState().BackBuffer->Bitmap().size();
        seen.mapCentred = Game::World().MapFocus != nullptr && Game::World().MapFocus->Position.x == event.Header.X &&
                          Game::World().MapFocus->Position.y == event.Header.Y &&
                          std::abs(seen.target.x() - seen.centre.x()) <= size.width() / 4 &&
                          std::abs(seen.target.y() - seen.centre.y()) <= size.height() / 4;
        seen.step = 7;
        return finish();
      }
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_EQ(seen.step, 7);
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  EXPECT_EQ(seen.mailRows, 3);
  EXPECT_TRUE(seen.readAfterTick);
  EXPECT_TRUE(seen.replyTo2);
  // The server has the answer as the client sent it, and the race wrote back.
  const auto sent = server->Mail();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].recipient, 2);
  EXPECT_EQ(sent[0].text, "Then let us trade.");
  // The long letter arrived as the memo showed it, each line break as CR LF,
  // within the 460 characters the memo holds.
  std::string crlf;
  for (char c : seen.longMemo) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(sent[1].text, crlf);
  EXPECT_LE(sent[1].text.size(), 460u);
  EXPECT_GE(sent[1].text.size(), 455u);
  EXPECT_EQ(seen.answeredRows, 4);
  EXPECT_EQ(seen.answer, "We have read your letter and will think it over. (You wrote: Then let us trade.)");
  EXPECT_TRUE(seen.answerUnread);
  EXPECT_EQ(seen.afterDelete, 3);
  EXPECT_TRUE(seen.deletedGone);
  EXPECT_GT(seen.eventsAll, seen.eventsFiltered);
  EXPECT_TRUE(seen.onlyBattles);
  EXPECT_TRUE(seen.mapCentred) << seen.target.x() << "," << seen.target.y() << " centre " << seen.centre.x() << ","
                               << seen.centre.y();
}

// A click on the text of a grid row, as the mouse gives it.
void ClickRow(TMailGrid* grid, int row) {
  int text = 0;
  for (int c = 0; c < grid->columnCount(); ++c)
    if (grid->ColumnAt(c) == mcText) text = c;
  const QPoint at = grid->visualRect(grid->model()->index(row - 1, text)).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &e);
  }
}

// Unread rows of a list as it stands.
int UnreadRows(TMailTable& table) {
  int unread = 0;
  for (int r = 0; r < table.Count(); ++r) unread += table.Row(r)->Read == 0 ? 1 : 0;
  return unread;
}

// A start selects a row of the mail and events lists by itself (the one it
// left, or the first unread one): that is no reading. Two starts, each showing
// both pages for a few seconds, leave every mail and event as unread as it
// came; the row shown selected is read once the player clicks it, and a row
// he steps to with Next within a tick or two.
TEST_F(MailWindowsRun, StartingMarksNothingReadAndNextReadsTheRowItStepsTo) {
  struct TSeen {
    int step = 0;
    std::chrono::steady_clock::time_point shown;
    int mailAtSight = -1, mailAfter = -1, eventsAtSight = -1, eventsAfter = -1, mailRows = 0;
    bool clickRead = false, nextRead = false;
  };
  auto play = [](TSeen& seen, bool stepNext) {
    TWatch run;
    TMailForm* mail = nullptr;
    TEventsForm* events = nullptr;
    const auto waited = [&seen] { return std::chrono::steady_clock::now() - seen.shown >= std::chrono::seconds(3); };
    run.step = [&](const std::function<void()>& finish) {
      switch (seen.step) {
        case 0:  // in the game, the races' mail and the galaxy's events stored
          if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() ||
              !(Server().UniverseState & usLoaded) || !ClientIsLive() || Mail().UserMailTable.Count() < 3 ||
              Mail().EventsTable.Count() == 0)
            return;
          mail = qobject_cast<TMailForm*>(MainWindow()->MailForm);
          events = qobject_cast<TEventsForm*>(MainWindow()->EventsForm);
          if (mail == nullptr || events == nullptr) return finish();
          if (MainWindow()->pnCommand->isHidden()) MainWindow()->bnScannerCmd->click();
          MainWindow()->pcActionsTab->setCurrentWidget(MainWindow()->tsActionMail);
          seen.step = 1;
          return;
        case 1:  // the mail page shows with a row selected, for a few seconds
          if (!mail->pnCmdMail->isVisible() || mail->pnCmdML_MTable->currentRow() < 0) return;
          seen.mailAtSight = UnreadRows(Mail().UserMailTable);
          seen.mailRows = Mail().UserMailTable.Count();
          seen.shown = std::chrono::steady_clock::now();
          seen.step = 2;
          return;
        case 2:
          if (!waited()) return;
          seen.mailAfter = UnreadRows(Mail().UserMailTable);
          MainWindow()->pcActionsTab->setCurrentWidget(MainWindow()->tsActionEvents);
          seen.step = 3;
          return;
        case 3:  // the events page likewise
          if (!events->pnCmdEvents->isVisible() || events->pnCmdML_ETable->currentRow() < 0) return;
          seen.eventsAtSight = UnreadRows(Mail().EventsTable);
          seen.shown = std::chrono::steady_clock::now();
          seen.step = 4;
          return;
        case 4:
          if (!waited()) return;
          seen.eventsAfter = UnreadRows(Mail().EventsTable);
          if (!stepNext) {
            seen.step = 7;
            return finish();
          }
          MainWindow()->pcActionsTab->setCurrentWidget(MainWindow()->tsActionMail);
          seen.step = 5;
          return;
        case 5: {  // the player clicks the mail the page shows selected: it is read
          if (!mail->pnCmdMail->isVisible() || Mail().UserMailTable.CurrentRow < 1) return;
          ClickRow(mail->pnCmdML_MTable, Mail().UserMailTable.CurrentRow);
          seen.shown = std::chrono::steady_clock::now();
          seen.step = 8;
          return;
        }
        case 8: {
          const TMailTable::TRecord* row = Mail().UserMailTable.Row(Mail().UserMailTable.CurrentRow - 1);
          seen.clickRead = row != nullptr && row->Read != 0;
          if (!seen.clickRead && std::chrono::steady_clock::now() - seen.shown < std::chrono::seconds(20)) return;
          // Then steps to the next mail.
          if (!mail->bnCmdNext_M->isEnabled()) return finish();
          mail->bnCmdNext_M->click();
          seen.shown = std::chrono::steady_clock::now();
          seen.step = 6;
          return;
        }
        case 6: {
          const TMailTable::TRecord* row = Mail().UserMailTable.CurrentRow > 0
                                               ? Mail().UserMailTable.Row(Mail().UserMailTable.CurrentRow - 1)
                                               : nullptr;
          seen.nextRead = row != nullptr && row->Read != 0;
          if (!seen.nextRead && std::chrono::steady_clock::now() - seen.shown < std::chrono::seconds(20)) return;
          seen.step = 7;
          return finish();
        }
      }
    };
    EXPECT_EQ(RunWatched(run), 0);
    EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  };
  TSeen first, second;
  play(first, false);
  ASSERT_EQ(first.step, 7);
  // The galaxy's mail comes unread, and showing it reads none of it.
  EXPECT_EQ(first.mailAtSight, first.mailRows);
  EXPECT_EQ(first.mailAfter, first.mailAtSight);
  EXPECT_GT(first.eventsAtSight, 0);
  EXPECT_EQ(first.eventsAfter, first.eventsAtSight);
  play(second, true);
  ASSERT_EQ(second.step, 7);
  EXPECT_EQ(second.mailAtSight, first.mailAfter);
  EXPECT_EQ(second.mailAfter, first.mailAfter);
  EXPECT_EQ(second.eventsAtSight, first.eventsAfter);
  EXPECT_EQ(second.eventsAfter, first.eventsAfter);
  EXPECT_TRUE(second.clickRead);
  EXPECT_TRUE(second.nextRead);
}

}  // namespace
