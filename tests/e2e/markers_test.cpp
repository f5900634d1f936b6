// Markers as a player draws them in the running client, logged in at the demo
// server: every shape is picked from the marker menu, drawn on the star map
// with the mouse, given a text and saved; the server confirms each; one is
// shared with another race and comes back seen by it, one is edited, one is
// deleted, and one gets a memo. A second run of the program on the same game
// folder finds the markers, the edit and the memo again, and not the deleted one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/space/marker.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/panels/markerpanel.h"
#include "client/ui/main/panels/memo.h"
#include "client/ui/tables/sendm2r.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "e2e/playerinput.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"

namespace {

using namespace Game;
using TestSupport::MainWindow;

// An own marker of the player's drawing: its shape and text as the client holds them.
struct TSeenMarker {
  uint8_t shape = 0;
  std::string text;
  std::string memo;
  uint8_t lookers = 0;
  uint8_t state = 0;
};

// Every marker of the world.
std::vector<TMarker*> Markers() {
  std::vector<TMarker*> out;
  if (Game::World().ObjectDatabase == nullptr) return out;
  for (uint32_t i = 0; i < Game::World().ObjectDatabase->SectorTotal(); ++i)
    for (TListObject* o = Game::World().ObjectDatabase->Sector(i).FirstOfType(otMarker);
         o != nullptr && o->Type() == otMarker; o = o->NextType())
      out.push_back(static_cast<TMarker*>(o));
  return out;
}

// The own markers with a text that begins with "Drawn", by text.
std::map<std::string, TSeenMarker> DrawnMarkers() {
  std::map<std::string, TSeenMarker> out;
  for (TMarker* m : Markers()) {
    if (m->Shape == nullptr || m->Object.IdOwner != WorldPlayers().SelfNumber() || m->IsHidden()) continue;
    const std::string text = m->Shape->Text.c_str();
    if (text.rfind("Drawn", 0) != 0) continue;
    out[text] = {m->Shape->Type(), text, m->Memo.c_str(), m->Lookers, m->State};
  }
  return out;
}

TMarker* DrawnMarker(const std::string& text) {
  for (TMarker* m : Markers())
    if (m->Shape != nullptr && text == m->Shape->Text.c_str() && !m->IsHidden()) return m;
  return nullptr;
}

// With ORVANE_SHOTS naming a folder, the window is kept there as a picture at each state worth seeing.
void Shot(QWidget* window, const std::string& name) {
  const char* folder = std::getenv("ORVANE_SHOTS");
  if (folder != nullptr && window != nullptr)
    window->grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

const char* const kTexts[5] = {"Drawn point", "Drawn line", "Drawn polyline", "Drawn box", "Drawn ring"};

class MarkersRun : public TestSupport::DemoProgramTest {
 protected:
  // With ORVANE_SHOTS_LANG=RUS the pictures are taken in Russian.
  void SetUp() override {
    DemoProgramTest::SetUp();
    const char* language = std::getenv("ORVANE_SHOTS_LANG");
    if (language == nullptr || std::string(language) != "RUS") return;
    namespace fs = std::filesystem;
    fs::create_directories(folder + "/TEXT/RUS");
    for (const auto& file : fs::directory_iterator(std::string(ORVANE_PROGRAM_DIR) + "/TEXT/RUS"))
      fs::copy_file(file.path(), folder + "/TEXT/RUS/" + file.path().filename().string(),
                    fs::copy_options::overwrite_existing);
    TestSupport::WriteFileBytes(folder + "/TEXT/LANGUAGE.INI",
                                "[Head]\nCounter=1\nCurrent=0\n[Lang0]\nId=RUS\nName=Russian\nCharSet=204\n");
    TestSupport::WriteFileBytes(folder + "/STARTUP.INI",
                                "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/RUS\n");
  }
  bool Ready() const {
    return Session().GServer != nullptr && Session().GServer->IsLoggedIn() && (Server().UniverseState & usLoaded) &&
           TestSupport::MissingGalaxyObjects(server->Galaxy()) == 0;
  }
  TMarkerPanel* Panel() const { return static_cast<TMarkerPanel*>(MainWindow()->SummaryHooks[otMarker]); }
  size_t CommandsLike(uint8_t first, uint8_t code, size_t codeAt) const {
    size_t n = 0;
    for (const auto& block : server->Received())
      if (block.size() > codeAt && block[0] == first && block[codeAt] == code) ++n;
    return n;
  }
};

TEST_F(MarkersRun, EveryShapeIsDrawnSavedSharedEditedAndDeletedAndTheMarkersSurviveARestart) {
  struct {
    int step = 0;
    int shape = 0;
    bool prompted[5] = {};
    bool confirmed = false, shared = false, edited = false, deleted = false, memoKept = false, memoKeysKept = false;
    uint8_t sharedWith = 0;
    std::string shareList;
  } seen;
  TWatch run;
  run.limit = std::chrono::seconds(120);
  // The send dialog, the delete question and the memo dialog are the steps' own.
  run.plays = [](QWidget* modal) {
    return dynamic_cast<TFSendM2R*>(modal) != nullptr || qobject_cast<QMessageBox*>(modal) != nullptr ||
           dynamic_cast<TFMemo*>(modal) != nullptr;
  };

  const auto at = [](double fx, double fy) {
    return QPoint(static_cast<int>(MainWindow()->Scanner->width() * fx),
                  static_cast<int>(MainWindow()->Scanner->height() * fy));
  };
  run.step = [&](const std::function<void()>& finish) {
    TMarkerPanel* panel = Panel();
    switch (seen.step) {
      case 0:  // logged in, the command area shown
        if (!Ready()) return;
        if (!MainWindow()->bnScannerCmd->isChecked()) MainWindow()->bnScannerCmd->click();
        seen.step = 1;
        return;
      case 1: {  // a new marker of the next shape from the marker menu, drawn and saved
        if (seen.shape == 5) {
          seen.step = 2;
          return;
        }
        const int s = seen.shape;
        MainWindow()->MarkerMenu->actions()[s]->trigger();
        QApplication::processEvents();
        seen.prompted[s] = !panel->pnInitMode->isHidden() && MainWindow()->MapMouse().MarkerDrawingActive();
        Shot(MainWindow(), "placing" + std::to_string(s));
        const double row = 0.15 + 0.14 * s;
        TestSupport::DragOnMap(at(0.2, row), at(0.45, row + 0.08));
        QApplication::processEvents();
        if (Game::World().EditedMarker == nullptr || (Game::World().EditedMarker->State & msNew) == 0) return finish();
        panel->eText->setText(kTexts[s]);
        Shot(MainWindow(), "placed" + std::to_string(s));
        panel->bnSave->click();
        ++seen.shape;
        return;
      }
      case 2: {  // the server has confirmed all five
        const auto drawn = DrawnMarkers();
        if (drawn.size() < 5) return;
        for (const auto& [text, m] : drawn)
          if (m.state & (msNew | msSent)) return;
        seen.confirmed = true;
        Shot(MainWindow(), "confirmed");
        for (TMarker* m : Markers())
          if (m->Object.IdOwner != WorldPlayers().SelfNumber() && !m->IsHidden()) {
            MainWindow()->FocusMapObject(m, true);
            QApplication::processEvents();
            Shot(MainWindow(), "foreign");
            break;
          }
        // The line goes to another race.
        MainWindow()->FocusMapObject(DrawnMarker(kTexts[1]), false);
        seen.step = 3;
        QTimer::singleShot(0, qApp, [panel] { panel->bnSend2Race->click(); });
        return;
      }
      case 3:
        seen.step = 4;
        return;
      case 4: {  // the send dialog: the first race chosen on its check image, sent
        auto* dialog = dynamic_cast<TFSendM2R*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        if (dialog->lbRace->count() == 0) return dialog->reject();
        const QRect first = dialog->lbRace->visualItemRect(dialog->lbRace->item(0));
        dialog->lbRaceMouseDown(first.left() + 3, first.center().y());
        seen.sharedWith = dialog->Choice.ChosenPlayers().empty() ? 0 : dialog->Choice.ChosenPlayers()[0];
        seen.shareList = dialog->vTotalInfo->text().toStdString();
        Shot(dialog, "send");
        dialog->bnSend->click();
        seen.step = 5;
        return;
      }
      case 5: {  // seen by that race now
        TMarker* line = DrawnMarker(kTexts[1]);
        if (line == nullptr || line->Lookers != 1) return;
        seen.shared = true;
        // The ring gets a new text.
        MainWindow()->FocusMapObject(DrawnMarker(kTexts[4]), false);
        panel->eText->setText("Drawn ring, edited");
        panel->bnSave->click();
        seen.step = 6;
        return;
      }
      case 6: {
        TMarker* ring = DrawnMarker("Drawn ring, edited");
        if (ring == nullptr || (ring->State & (msSent | msModified)) != 0 || CommandsLike(4, 27, 9) == 0) return;
        seen.edited = true;
        MainWindow()->FocusMapObject(DrawnMarker(kTexts[0]), false);
        seen.step = 7;
        QTimer::singleShot(0, qApp, [panel] { panel->bnDelete->click(); });
        return;
      }
      case 7:
        seen.step = 8;
        return;
      case 8: {  // the delete question: OK
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr) {
          box->done(QMessageBox::Ok);
          return;
        }
        if (CommandsLike(1, 13, 1) == 0 || DrawnMarker(kTexts[0]) != nullptr) return;
        seen.deleted = true;
        MainWindow()->FocusMapObject(DrawnMarker(kTexts[3]), false);
        seen.step = 9;
        QTimer::singleShot(0, qApp, [] { MainWindow()->bnCmdMemo->click(); });
        return;
      }
      case 9:
        seen.step = 10;
        return;
      case 10: {  // the memo of the box
        auto* memo = dynamic_cast<TFMemo*>(QApplication::activeModalWidget());
        if (memo == nullptr) return;
        // Ctrl+X and Ctrl+Z in the memo's text edit it: the main window's
        // command page behind the dialog stays as it is.
        const QWidget* page = MainWindow()->CurrentCommandPage;
        memo->eMemo->setFocus();
        for (const Qt::Key key : {Qt::Key_X, Qt::Key_Z}) {
          QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
          QApplication::sendEvent(memo->eMemo, &press);
        }
        seen.memoKeysKept = MainWindow()->CurrentCommandPage == page;
        memo->eMemo->setPlainText("Rich ore\nhere");
        Shot(memo, "memo");
        memo->bnOk->click();
        seen.step = 11;
        return finish();
      }
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_EQ(seen.step, 11);
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  for (int s = 0; s < 5; ++s) EXPECT_TRUE(seen.prompted[s]) << s;
  EXPECT_TRUE(seen.confirmed);
  EXPECT_EQ(CommandsLike(1, 12, 1), 5u);
  EXPECT_EQ(seen.shareList.rfind("1/", 0), 0u) << seen.shareList;
  EXPECT_NE(seen.sharedWith, 0);
  EXPECT_TRUE(seen.shared);
  // The share command: the line's key, sub-code 28, one race.
  bool shareSent = false;
  for (const auto& block : server->Received())
    if (block.size() == 12 && block[0] == 4 && block[9] == 28 && block[10] == 1 && block[11] == seen.sharedWith)
      shareSent = true;
  EXPECT_TRUE(shareSent);
  EXPECT_TRUE(seen.edited);
  EXPECT_TRUE(seen.deleted);
  EXPECT_TRUE(seen.memoKeysKept);

  // The second run on the same game folder.
  std::map<std::string, TSeenMarker> again;
  TWatch second;
  second.step = [&](const std::function<void()>& finish) {
    if (!(Server().UniverseState & usLoaded)) return;
    again = DrawnMarkers();
    if (again.size() < 4 && !Ready()) return;
    finish();
  };
  EXPECT_EQ(RunWatched(second), 0);
  EXPECT_TRUE(second.modals.empty()) << second.modals.front();
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(again.count(kTexts[0]), 0u);
  const struct {
    const char* text;
    uint8_t shape;
  } kept[] = {{"Drawn line", mtLine},
              {"Drawn polyline", mtMultiLine},
              {"Drawn box", mtRectangle},
              {"Drawn ring, edited", mtCircle}};
  for (const auto& k : kept) {
    ASSERT_EQ(again.count(k.text), 1u) << k.text;
    EXPECT_EQ(again[k.text].shape, k.shape) << k.text;
  }
  EXPECT_EQ(again["Drawn box"].memo, "Rich ore\r\nhere");
  EXPECT_EQ(again["Drawn line"].lookers, 1);
}

}  // namespace
