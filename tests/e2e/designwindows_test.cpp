// A player designs a ship in the demo galaxy, end to end: the client's own
// program start logged in at the demo server, the design window opened from
// the main menu, a copy of an own design edited in the design editor (a part
// dropped onto a slot, a new name) and sent; the server stores it and its
// echo puts it into the design list, where the player then drops it again.
// Last the technology browser, opened from its menu item, shows the own
// technologies and those of another race.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/dialogs/designs/eddesig.h"
#include "client/ui/dialogs/designs/tech.h"
#include "client/ui/dialogs/designs/vcdesig.h"
#include "client/ui/dialogs/player/paramsdata.h"
#include "client/ui/main/frame/main.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFCmdDesign* DesignWindow() { return TestSupport::ProgramWindow<TFCmdDesign>(); }
TFTechnology* TechnologyWindow() { return TestSupport::ProgramWindow<TFTechnology>(); }

using TestSupport::Bytes;

constexpr char kNewName[] = "Pathfinder";

QTreeWidgetItem* NodeWithText(QTreeWidget* tree, const QString& text) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0) == text) return *it;
  return nullptr;
}

// The first leaf of a tree (a node without children).
QTreeWidgetItem* FirstLeaf(QTreeWidget* tree) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->childCount() == 0) return *it;
  return nullptr;
}

class DesignWindowsRun : public TestSupport::DemoProgramTest {
 protected:
  // The first block the server received whose first two bytes are these.
  Bytes ReceivedCommand(uint8_t kind, uint8_t code) const {
    for (const Bytes& b : server->Received())
      if (b.size() >= 2 && b[0] == kind && b[1] == code) return b;
    return {};
  }
};

TEST_F(DesignWindowsRun, APlayerDesignsAShipSendsItSeesItListedAndBrowsesTheTechnologies) {
  struct {
    int step = 0;
    std::string copied, typedName, filtered;
    bool sendWasOff = false, removed = false, dropped = false, sent = false, listed = false, deleted = false;
    uint8_t number = 255;
    int races = 0;
    std::string ownTech, otherTech;
  } seen;
  QPointer<TFEditDesign> editor;
  TWatch run;
  run.plays = [](QWidget* modal) {
    return modal == DesignWindow() || modal == TechnologyWindow() || qobject_cast<TFEditDesign*>(modal) != nullptr;
  };
  run.closeWindows = [&] {
    if (editor != nullptr && editor->isVisible()) editor->done(TFEditDesign::mrExit);
    if (DesignWindow()->isVisible()) DesignWindow()->close();
    if (TechnologyWindow()->isVisible()) TechnologyWindow()->close();
  };
  run.step = [&](const std::function<void()>& finish) {
    switch (seen.step) {
      case 0:  // logged in, the galaxy held, commands may go
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
            TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0 || !ClientIsLive())
          return;
        seen.step = 1;
        // The player's answers to the window's questions.
        DesignWindow()->Confirm = [](const QString&, const QString&) { return true; };
        QTimer::singleShot(0, qApp, [] { MainWindow()->findChild<QAction*>("MainCommandDesign")->trigger(); });
        return;
      case 1: {  // the design window: copy the first own design
        if (!DesignWindow()->isVisible()) return;
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(DesignWindow()->trTech); *it && node == nullptr; ++it) {
          const uint32_t data = (*it)->data(0, Qt::UserRole).toUInt();
          if ((data >> 16 & 0xFF) == 255 && (data >> 24) != 255 && (data & 0xFF) == PlayerState().SelfNumber)
            node = *it;
        }
        if (node == nullptr) return;
        DesignWindow()->trTech->setCurrentItem(node);
        if (!DesignWindow()->bnCopy->isEnabled()) return;
        seen.copied = node->text(0).toStdString();
        seen.step = 2;
        QTimer::singleShot(0, qApp, [] { DesignWindow()->bnCopy->click(); });
        return;
      }
      case 2: {  // the editor: one more part, a name, Send
        editor = qobject_cast<TFEditDesign*>(QApplication::activeModalWidget());
        if (editor == nullptr) return;
        // A part other than the engines dragged back onto the tree, then the
        // first part of the tree that some slot takes, Ctrl-dropped.
        for (const auto& column : editor->Layout.Cells)
          for (const auto& cell : column) {
            const QPoint at(cell.Left + 32, cell.Top + 32);
            if (seen.removed || cell.Slot == NoSlot || cell.Slot >= editor->m_pDesign->Slots.size()) continue;
            const TDesignSlot& entry = editor->m_pDesign->Slots[cell.Slot];
            if (!entry.Filled() || entry.Category == 1 || !editor->imgSlotsMouseDown(at)) continue;
            editor->trTechDragDrop(TDropKeys::Ctrl);
            seen.removed = !editor->m_pDesign->Slots[cell.Slot].Filled();
          }
        for (QTreeWidgetItemIterator it(editor->trTech); *it && !seen.dropped; ++it) {
          if (!editor->BeginTreeDrag(*it)) continue;
          for (const auto& column : editor->Layout.Cells)
            for (const auto& cell : column) {
              const QPoint at(cell.Left + 32, cell.Top + 32);
              if (seen.dropped || cell.Slot == NoSlot || !editor->imgSlotsDragOver(at)) continue;
              editor->imgSlotsDragDrop(at, TDropKeys::Ctrl);
              seen.dropped = true;
            }
        }
        editor->Panel.eName->setText(QString(kNewName) + "?x");
        seen.filtered = editor->Panel.eName->text().toStdString();
        seen.sendWasOff = !editor->bnSend->isEnabled();
        seen.step = 3;
        editor->bnSend->click();
        return;
      }
      case 3: {  // the server has the design; its echo reaches the list
        const Bytes sent = ReceivedCommand(3, 1);
        if (sent.empty()) return;
        seen.sent = true;
        for (uint32_t n = 0; n < MaxDesigns && seen.number == 255; ++n)
          if (const TDesignItem* d = PlayerState().SelfPlayer->Designs.Design(n); d != nullptr && d->Name == kNewName)
            seen.number = static_cast<uint8_t>(n);
        QTreeWidgetItem* node = NodeWithText(DesignWindow()->trTech, kNewName);
        if (seen.number == 255 || node == nullptr) return;
        seen.listed = true;
        // The new design is in no queue yet: the player drops it again.
        DesignWindow()->trTech->setCurrentItem(node);
        if (!DesignWindow()->bnDelete->isEnabled()) return;
        DesignWindow()->bnDelete->click();
        seen.step = 4;
        return;
      }
      case 4:
        if (ReceivedCommand(3, 3).empty() || PlayerState().SelfPlayer->Designs.Design(seen.number) != nullptr) return;
        seen.deleted = NodeWithText(DesignWindow()->trTech, kNewName) == nullptr;
        DesignWindow()->close();
        seen.step = 5;
        return;
      case 5:
        if (DesignWindow()->isVisible()) return;
        seen.step = 6;
        QTimer::singleShot(0, qApp, [] { MainWindow()->findChild<QAction*>("MainViewTechnologies")->trigger(); });
        return;
      case 6: {  // the browser: the own technologies, then another race's
        if (!TechnologyWindow()->isVisible()) return;
        seen.races = TechnologyWindow()->cbRace->count();
        TechnologyWindow()->trTech->setCurrentItem(FirstLeaf(TechnologyWindow()->trTech));
        if (auto* name = TechnologyWindow()->findChild<QLabel*>("vFullName");
            TechnologyWindow()->pnComponent->isVisible())
          seen.ownTech = name->text().toStdString();
        for (int i = 0; i < TechnologyWindow()->cbRace->count(); ++i)
          if (TechnologyWindow()->cbRace->itemData(i).toInt() != PlayerState().SelfNumber)
            TechnologyWindow()->cbRace->setCurrentIndex(i);
        TechnologyWindow()->trTech->setCurrentItem(FirstLeaf(TechnologyWindow()->trTech));
        if (auto* name = TechnologyWindow()->findChild<QLabel*>("vFullName");
            TechnologyWindow()->pnComponent->isVisible())
          seen.otherTech = name->text().toStdString();
        seen.step = 7;
        return finish();
      }
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  EXPECT_EQ(seen.step, 7);
  EXPECT_TRUE(run.modals.empty()) << run.modals.front();
  EXPECT_FALSE(seen.copied.empty());
  EXPECT_TRUE(seen.removed);
  EXPECT_TRUE(seen.dropped);
  EXPECT_EQ(seen.filtered, kNewName);
  EXPECT_FALSE(seen.sendWasOff);
  // The command as the server received it: a new design on a hull, its name.
  const Bytes command = ReceivedCommand(3, 1);
  ASSERT_GT(command.size(), 4u + sizeof kNewName);
  EXPECT_TRUE(command[2] == 0 || command[2] == 12);
  EXPECT_EQ(std::string(command.begin() + 4, command.begin() + 4 + sizeof kNewName - 1), kNewName);
  EXPECT_TRUE(seen.sent);
  EXPECT_TRUE(seen.listed);
  EXPECT_EQ(ReceivedCommand(3, 3), (Bytes{3, 3, seen.number}));
  EXPECT_TRUE(seen.deleted);
  EXPECT_EQ(seen.races, 1 + static_cast<int>(server->Galaxy().OtherPlayers().size()));
  EXPECT_FALSE(seen.ownTech.empty());
  EXPECT_FALSE(seen.otherTech.empty());
}

}  // namespace
