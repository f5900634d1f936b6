// The planet command page in the main window: an own planet's read-outs and
// queue lines drawn in their colours (auto-build lines in the list's own),
// foreign and unowned planets leaving the page alone, and Clear asking before
// it sends (Cancel sends nothing, OK sends and empties the list at once).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>

#include "client/foundation/config/serverstate.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionqueueitem.h"
#include "client/model/world/planets/planetfixture.h"
#include "client/ui/commands/planet/planetpage.h"
#include "client/ui/main/frame/main.h"
#include "support/commandcapture.h"

namespace {

using namespace Game;

// Each test gets a main window with a planet page, and an own planet with a building queue that is
// already selected, since Show works on World.SelectedObject. Tests queue their items first and
// then call Show, which fills the list.
class PlanetPageWindow : public PlanetTest::Planets {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one QApplication per process, so an existing one is reused; s_pApp then stays null
    // and the teardown deletes nothing.
    if (QApplication::instance() != nullptr) return;
    // QApplication keeps using argc and argv for its whole life, so they are static.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    s_pApp = new QApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete s_pApp;
    s_pApp = nullptr;
  }
  void SetUp() override {
    Planets::SetUp();
    main = std::make_unique<TFMain>(nullptr, TDockedWindowFactories{}, Game::Mail());
    page = new TPlanetCommandPage(*main);
    page->pnCmdPT->resize(364, 320);
    page->QEmptyText = "(empty)";
    // Stands in for the modal question so that click() returns without a user. It counts the
    // questions and gives back answer, where false acts as Cancel.
    page->MessageDlg = [this](const QString&, const QString&) {
      ++asked;
      return answer;
    };
    m_Game.Server.ServerParams.UnitsPerYear = 100;
    own = NewPlanet(3);
    own->Object.IdOwner = 1;
    own->m_pBuilding = std::make_unique<TPlanetBuilding>();
    own->Planet.Population = 50000;
    own->m_pBuilding->Factories = 5;
    m_Game.World.SelectedObject = own;
  }
  void TearDown() override {
    Planets::TearDown();
    main.reset();
  }
  TProductionQueueItem* Queue(uint16_t code, int16_t count, uint8_t id) {
    auto* item = new TProductionQueueItem();
    item->Id = id;
    item->Code = code;
    item->Remaining = item->Total = count;
    own->m_pBuilding->Append(item);
    return item;
  }
  // visualItemRect is in viewport coordinates, so the viewport is grabbed and not the list widget.
  // The mask drops alpha and leaves RGB to compare.
  QRgb LinePixel(int line, int x) {
    const QImage shot = page->pnCmdPT_lbQueue->viewport()->grab().toImage();
    const QRect r = page->pnCmdPT_lbQueue->visualItemRect(page->pnCmdPT_lbQueue->item(line));
    return shot.pixel(x, r.center().y()) & 0xFFFFFF;
  }

  static inline QApplication* s_pApp = nullptr;
  std::unique_ptr<TFMain> main;
  TPlanetCommandPage* page = nullptr;
  TPlanet* own = nullptr;
  int asked = 0;
  bool answer = false;
};

TEST_F(PlanetPageWindow, OwnPlanetFillsThePageForeignAndUnownedLeaveIt) {
  Queue(MakeItemCode(false, 18, 0), 2, 1);
  page->Show();
  EXPECT_EQ(page->pnCmdPT_vPopul->text(), "50000");
  EXPECT_EQ(page->pnCmdPT_vMines->text(), "0/50");
  EXPECT_EQ(page->pnCmdPT_lbQueue->count(), 1);
  EXPECT_NE(page->LineItem(0), nullptr);
  EXPECT_EQ(page->pnCmdPT_lbQueue->currentRow(), 0);
  EXPECT_TRUE(page->pnCmdPT_bnQClear->isEnabled());
  // Owner 2 is foreign, 0 is unowned. The population 777 would appear in the read-out if Show took
  // either planet.
  for (uint8_t owner : {2, 0}) {
    TPlanet* other = NewPlanet(owner == 2 ? 4 : 5, 3000 + owner, 3000);
    other->Object.IdOwner = owner;
    other->Planet.Population = 777;
    m_Game.World.SelectedObject = other;
    page->Show();
    EXPECT_EQ(page->pnCmdPT_vPopul->text(), "50000") << int(owner);
  }
}

TEST_F(PlanetPageWindow, EmptyQueueShowsOneCentredLineAndNoClear) {
  page->Show();
  ASSERT_EQ(page->pnCmdPT_lbQueue->count(), 1);
  // LineItem gives the queue item behind a line and null for the placeholder. It tells an empty
  // queue from a queue of one, as count() is 1 for both.
  EXPECT_EQ(page->LineItem(0), nullptr);
  EXPECT_FALSE(page->pnCmdPT_bnQClear->isEnabled());
  EXPECT_TRUE(page->pnCmdPT_vComplete->text().isEmpty());
}

TEST_F(PlanetPageWindow, LinesDrawInTheirColoursAutoBuildInTheListsOwn) {
  Queue(MakeItemCode(false, 18, 0), 1, 1);
  Queue(MakeItemCode(false, 18, 1, true), 3, 2);
  page->Show();
  ASSERT_EQ(page->pnCmdPT_lbQueue->count(), 2);
  page->pnCmdPT_lbQueue->setCurrentRow(1);
  const TProductionQueueItem* first = page->LineItem(0);
  ASSERT_NE(first, nullptr);
  // The background of an unselected coloured line stays white, its text
  // takes the estimate's colour; the selected auto-build line is the list's
  // own selection.
  EXPECT_EQ(LinePixel(0, 1), 0xFFFFFFu);
  const QImage shot = page->pnCmdPT_lbQueue->viewport()->grab().toImage();
  const QRect r = page->pnCmdPT_lbQueue->visualItemRect(page->pnCmdPT_lbQueue->item(0));
  // The exact colour of the estimate is not fixed here: one pixel neither white nor black is
  // enough, and the scan stops there.
  bool coloured = false;
  for (int x = r.left(); x < r.right() && !coloured; ++x)
    for (int y = r.top(); y <= r.bottom() && !coloured; ++y) {
      const QRgb p = shot.pixel(x, y) & 0xFFFFFF;
      coloured = p != 0xFFFFFF && p != 0;
    }
  EXPECT_TRUE(coloured) << "line 0 is drawn in the colour of its estimate";
  EXPECT_EQ(LinePixel(1, 1), page->pnCmdPT_lbQueue->palette().color(QPalette::Highlight).rgb() & 0xFFFFFF);
  // An auto-build line leaves the completion read-out empty.
  page->pnCmdPT_ShowCompletion(1);
  EXPECT_TRUE(page->pnCmdPT_vComplete->text().isEmpty());
  page->pnCmdPT_ShowCompletion(0);
  EXPECT_FALSE(page->pnCmdPT_vComplete->text().isEmpty());
}

TEST_F(PlanetPageWindow, ClearAsksCancelSendsNothingOkSendsAndEmpties) {
  TestSupport::CommandCapture commands;
  Queue(MakeItemCode(false, 18, 0), 1, 1);
  page->Show();
  page->pnCmdPT_bnQClear->click();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(commands.blocks.empty());
  EXPECT_NE(page->LineItem(0), nullptr);
  answer = true;
  page->pnCmdPT_bnQClear->click();
  EXPECT_EQ(asked, 2);
  // The cancelled click has left no block behind, so the single one here comes from the confirmed
  // click.
  ASSERT_EQ(commands.blocks.size(), 1u);
  EXPECT_EQ(commands.blocks[0].size(), 12u);
  // The one line counted here is the placeholder, put up at once without waiting for a reply.
  EXPECT_EQ(page->pnCmdPT_lbQueue->count(), 1);
  EXPECT_EQ(page->LineItem(0), nullptr);
  EXPECT_FALSE(page->pnCmdPT_bnQClear->isEnabled());
  // The local queue waits for the server's answer.
  EXPECT_NE(own->m_pBuilding->Head(), nullptr);
  // Without the link nothing is asked.
  page->Show();
  // click() does nothing on a disabled button, so the Show before this matters: it refills the
  // list from the queue still held locally. The count staying at 2 then shows that the link is
  // checked before the question.
  commands.Allow(false);
  page->pnCmdPT_bnQClear->click();
  EXPECT_EQ(asked, 2);
}

}  // namespace
