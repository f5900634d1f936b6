// The design editor, the design window, the alias dialog, the two previews
// and the technology browser on a small game, offscreen: what they enable,
// what they send and how they follow the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>
#include <string>
#include <vector>

#include "client/model/players/players/players.h"
#include "client/model/world/battles/battlehistory.h"
#include "client/ui/dialogs/designs/daliace.h"
#include "client/ui/dialogs/designs/desgview.h"
#include "client/ui/dialogs/designs/designrules.h"
#include "client/ui/dialogs/designs/eddesig.h"
#include "client/ui/dialogs/designs/tech.h"
#include "client/ui/dialogs/designs/techprev.h"
#include "client/ui/dialogs/designs/vcdesig.h"
#include "client/ui/techview/designfixture.h"
#include "client/ui/techview/designlists.h"
#include "client/ui/techview/designpicture.h"
#include "client/ui/techview/designsummary.h"
#include "platform/gdi/colors.h"
#include "platform/ui/imagecontrol.h"
#include "support/commandcapture.h"
#include "support/programwindows.h"
#include "support/qtapp.h"

namespace {

using namespace DesignTest;
using Game::TDesignSlot;
using Bytes = std::vector<uint8_t>;

std::vector<uint8_t> WindowEngineRecord() {
  return Fields([](auto& w) {
    w.U8(2).U8(7).U8(8);
    for (int k = 0; k < 10; ++k) w.I16(100);
  });
}

TestSupport::TechItem WindowPart(uint8_t category, uint8_t index, std::vector<uint8_t> own, uint16_t group) {
  TestSupport::TechItem item = Item(category, index, std::move(own));
  item.groupMask = group;
  item.cost[0] = 5;
  item.mass = 3;
  return item;
}

constexpr TDesignSlot E{255, 255, 0};

class DesignWindows : public TestSupport::QtAppTest {
 protected:
  DesignWindows()
      : game(m_Game,
             {ShipHull(0, {{0, 0, 2, 0x0004}, {2, 0, 2, 0x0004}, {4, 0, 5, 0x0008}, {6, 0, 1, 0x0008}}, 0, 0x0020),
              ShipHull(1, {{0, 0, 1, 0x0004}}, 0, 0x0040), OrbitalHull(0, {{0, 0, 4, 0x2008}}, -1),
              WindowPart(1, 0, WindowEngineRecord(), 0x0004),
              WindowPart(2, 0, Fields([](auto& w) { w.I16(25); }), 0x0008)},
             {{0, 0}, {12, 0}, {1, 0}, {2, 0}}) {}

  // Own designs: 0 "Alpha" {A}, 1 "Beta" {B} in use, 2 "Gamma"; player 2
  // has design 4 "Raider" on hull 0.
  void OwnDesigns() {
    auto add = [](Game::TPlayer& player, uint8_t n, const char* name, uint8_t alias, uint32_t used) {
      auto d = Design(true, 0, {{1, 0, 2}, {1, 0, 2}, E, E});
      d->Name = name;
      d->Alias = alias;
      d->IsUsed = used;
      player.Designs.SetDesign(n, std::move(d));
    };
    add(*Game::PlayerState().SelfPlayer, 0, "Alpha", 'A', 0);
    add(*Game::PlayerState().SelfPlayer, 1, "Beta", 'B', 1);
    add(*Game::PlayerState().SelfPlayer, 2, "Gamma", 255, 0);
    add(*Game::PlayerState().Players->Player(2), 4, "Raider", 255, 0);
    Game::TPlayer& other = *Game::PlayerState().Players->Player(2);
    other.Technologies.AddDesignTechnologies(other, *other.Designs.Design(4));
  }

  static QTreeWidgetItem* Node(QTreeWidget* tree, uint32_t data) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->data(0, Qt::UserRole).toUInt() == data) return *it;
    return nullptr;
  }
  static QPoint SlotCentre(const Game::TDesignSlotMap& map, uint8_t slot) {
    for (const auto& column : map.Cells)
      for (const auto& cell : column)
        if (cell.Slot == slot) return QPoint(cell.Left + 32, cell.Top + 32);
    return QPoint(-100, -100);
  }
  static int ItemOf(QComboBox* list, int letter) {
    for (int i = 0; i < list->count(); ++i)
      if ((list->itemData(i).toInt() & 0xFF) == letter) return i;
    return -1;
  }

  TestSupport::TFreshGame m_Game;
  SmallGame game;
  TestSupport::CommandCapture commands;
};

TEST_F(DesignWindows, EditorDropsEnginesAndPartsAndSendsTheDesign) {
  OwnDesigns();
  auto design = std::make_unique<Game::TDesignItem>(Game::PlayerState().SelfPlayer->Technologies, 0, 0, 0);
  design->Name = "alpha";
  Game::TFEditDesign editor(nullptr, Game::NoDesign, std::move(design));
  std::vector<std::string> told;
  editor.Inform = [&told](const QString&, const QString& text) { told.push_back(text.toStdString()); };
  // A name no own design has; no engine yet.
  EXPECT_EQ(editor.Panel.eName->text(), "alpha(2)");
  EXPECT_FALSE(editor.bnSend->isEnabled());

  // One engine dropped on the second engine slot fills both.
  ASSERT_TRUE(editor.BeginTreeDrag(Node(editor.trTech, 1 << 8 | 0)));
  EXPECT_FALSE(editor.imgSlotsDragOver(SlotCentre(editor.Layout, 2)));  // not an engine slot
  EXPECT_FALSE(editor.imgSlotsDragOver(QPoint(1, 1)));                  // no slot
  ASSERT_TRUE(editor.imgSlotsDragOver(SlotCentre(editor.Layout, 1)));
  editor.imgSlotsDragDrop(SlotCentre(editor.Layout, 1), Game::TDropKeys::Plain);
  EXPECT_EQ(editor.m_pDesign->Slots[0].Count, 2);
  EXPECT_EQ(editor.m_pDesign->Slots[1].Count, 2);
  EXPECT_TRUE(editor.bnSend->isEnabled());

  // Shields: Ctrl fills slot 2; a tree drag never starts from a group node.
  EXPECT_FALSE(editor.BeginTreeDrag(editor.trTech->topLevelItem(0)));
  ASSERT_TRUE(editor.BeginTreeDrag(Node(editor.trTech, 2 << 8 | 0)));
  editor.imgSlotsDragDrop(SlotCentre(editor.Layout, 2), Game::TDropKeys::Ctrl);
  EXPECT_EQ(editor.m_pDesign->Slots[2].Count, 5);

  // A click selects slot 2 and shows its cost; Shift back onto the tree halves it.
  ASSERT_TRUE(editor.imgSlotsMouseDown(SlotCentre(editor.Layout, 2)));
  EXPECT_EQ(editor.SelectedSlot, 2);
  EXPECT_TRUE(editor.Panel.gbICost->isVisibleTo(&editor));
  EXPECT_EQ(editor.Panel.vIMnr[0]->text(), "25");
  EXPECT_TRUE(editor.trTechDragOver());
  editor.trTechDragDrop(Game::TDropKeys::Shift);
  EXPECT_EQ(editor.m_pDesign->Slots[2].Count, 2);
  EXPECT_EQ(editor.Panel.vIMnr[0]->text(), "10");
  // Clicking it again deselects it and hides the cost.
  editor.imgSlotsMouseDown(SlotCentre(editor.Layout, 2));
  EXPECT_EQ(editor.SelectedSlot, Game::NoSlot);
  EXPECT_FALSE(editor.Panel.gbICost->isVisibleTo(&editor));

  // An engine dragged back empties every engine slot: Send goes off.
  editor.imgSlotsMouseDown(SlotCentre(editor.Layout, 0));
  editor.trTechDragDrop(Game::TDropKeys::Plain);
  EXPECT_EQ(editor.m_pDesign->Slots[1].Index, 255);
  EXPECT_FALSE(editor.bnSend->isEnabled());
  editor.BeginTreeDrag(Node(editor.trTech, 1 << 8 | 0));
  editor.imgSlotsDragDrop(SlotCentre(editor.Layout, 0), Game::TDropKeys::Plain);

  // The name filter, then the exact-name refusal.
  editor.Panel.eName->setText("Scou?t");
  EXPECT_EQ(editor.Panel.eName->text(), "Scou");
  for (const char* taken : {"  alpha ", "GAMMA"}) {
    editor.Panel.eName->setText(taken);
    editor.bnSendClick();
  }
  editor.Panel.eName->setText("   ");
  editor.bnSendClick();
  EXPECT_EQ(told.size(), 3u);
  EXPECT_TRUE(commands.blocks.empty());

  editor.Panel.eName->setText("Scout");
  editor.bnSendClick();
  ASSERT_EQ(commands.blocks.size(), 1u);
  EXPECT_EQ(commands.blocks[0],
            (Bytes{3, 1, 0, 0, 'S', 'c', 'o', 'u', 't', 0, 255, 3, 0, 1, 0, 2, 1, 1, 0, 2, 2, 2, 0, 2}));
  EXPECT_EQ(editor.result(), Game::TFEditDesign::mrSent);
}

TEST_F(DesignWindows, EditorReplacingADesignSendsItsNumberAndNothingWhileCommandsWait) {
  OwnDesigns();
  auto copy = std::make_unique<Game::TDesignItem>(Game::PlayerState().SelfPlayer->Technologies,
                                                  *Game::PlayerState().SelfPlayer->Designs.Design(2));
  Game::TFEditDesign editor(nullptr, 2, std::move(copy));
  EXPECT_EQ(editor.Panel.eName->text(), "Gamma(2)");
  commands.Allow(false);
  editor.bnSendClick();
  EXPECT_TRUE(commands.blocks.empty());
  EXPECT_EQ(editor.result(), 0);
  commands.Allow(true);
  editor.bnSendClick();
  ASSERT_EQ(commands.blocks.size(), 1u);
  EXPECT_EQ(commands.blocks[0],
            (Bytes{3, 2, 2, 'G', 'a', 'm', 'm', 'a', '(', '2', ')', 0, 255, 2, 0, 1, 0, 2, 1, 1, 0, 2}));
}

TEST_F(DesignWindows, AliasDialogSendsConfirmsOrAnswersByMode) {
  OwnDesigns();
  std::vector<std::string> asked;
  bool agree = false;
  auto dialog = [&](int mode) {
    auto d = std::make_unique<Game::TFDesignAliace>();
    d->m_Mode = mode;
    d->m_ConfirmFormat = "Take it from %s?";
    d->Confirm = [&](const QString&, const QString& text) {
      asked.push_back(text.toStdString());
      return agree;
    };
    return d;
  };

  // Mode 0 for Gamma: the no-letter item first and selected, Send off.
  auto send = dialog(Game::TFDesignAliace::ModeSend);
  send->m_DesignIndex = send->m_EditedDesign = 2;
  send->FormShow();
  EXPECT_EQ(send->cbAliaces->count(), 27);
  EXPECT_EQ(send->cbAliaces->currentIndex(), 0);
  EXPECT_FALSE(send->bnSend->isEnabled());
  EXPECT_FALSE(send->bnOK->isVisibleTo(send.get()));
  send->cbAliaces->setCurrentIndex(ItemOf(send->cbAliaces, 'A'));
  EXPECT_TRUE(send->bnSend->isEnabled());
  send->bnSendClick();  // Alpha has A: asked, and Cancel keeps the dialog open
  EXPECT_EQ(asked, std::vector<std::string>{"Take it from Alpha?"});
  EXPECT_TRUE(commands.blocks.empty());
  EXPECT_EQ(send->result(), 0);
  agree = true;
  send->bnSendClick();
  ASSERT_EQ(commands.blocks.size(), 1u);
  EXPECT_EQ(commands.blocks[0], (Bytes{3, 5, 2, 'A'}));
  EXPECT_EQ(send->result(), Game::TFDesignAliace::mrDone);

  // Mode 0 for Alpha: its own letter selected; the no-letter item sends 255 unasked.
  auto clear = dialog(Game::TFDesignAliace::ModeSend);
  clear->m_DesignIndex = clear->m_EditedDesign = 0;
  clear->FormShow();
  EXPECT_EQ(clear->cbAliaces->currentIndex(), ItemOf(clear->cbAliaces, 'A'));
  clear->cbAliaces->setCurrentIndex(0);
  asked.clear();
  clear->bnSendClick();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(commands.blocks.back(), (Bytes{3, 5, 0, 255}));

  // Mode 1 for Beta being edited as "Beta Two": its letter shows the typed
  // name; choosing it again keeps OK off; a free letter is answered unasked.
  auto edit = dialog(Game::TFDesignAliace::ModeEditor);
  edit->m_EditedDesign = 1;
  edit->m_Letter = 'B';
  edit->m_EditedName = "Beta Two";
  edit->FormShow();
  const int b = ItemOf(edit->cbAliaces, 'B');
  EXPECT_EQ(edit->cbAliaces->currentIndex(), b);
  EXPECT_EQ(edit->cbAliaces->itemText(b), "{B} = Beta Two");
  EXPECT_FALSE(edit->bnSend->isVisibleTo(edit.get()));
  EXPECT_FALSE(edit->bnOK->isEnabled());
  edit->cbAliaces->setCurrentIndex(ItemOf(edit->cbAliaces, 'C'));
  EXPECT_TRUE(edit->bnOK->isEnabled());
  edit->cbAliaces->setCurrentIndex(b);
  EXPECT_FALSE(edit->bnOK->isEnabled());
  edit->cbAliaces->setCurrentIndex(ItemOf(edit->cbAliaces, 'C'));
  asked.clear();
  edit->bnOKClick();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(edit->m_Letter, 'C');
  const size_t sent = commands.blocks.size();

  // Mode 2: OK at once, never a question, even for a taken letter.
  auto choose = dialog(Game::TFDesignAliace::ModeChoose);
  choose->m_Letter = 'D';
  choose->FormShow();
  EXPECT_EQ(choose->cbAliaces->count(), 26);
  EXPECT_TRUE(choose->bnOK->isEnabled());
  choose->cbAliaces->setCurrentIndex(ItemOf(choose->cbAliaces, 'A'));
  choose->bnOKClick();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(choose->m_Letter, 'A');
  EXPECT_EQ(commands.blocks.size(), sent);
}

TEST_F(DesignWindows, DesignWindowButtonsCommandsAndNotifications) {
  OwnDesigns();
  Game::TFCmdDesign window;
  std::vector<std::pair<int, std::string>> opened;
  window.OpenEditor = [&opened](uint8_t slot, std::unique_ptr<Game::TDesignItem> design) {
    opened.emplace_back(slot, design->Name.c_str());
  };
  int confirmations = 0;
  window.Confirm = [&confirmations](const QString&, const QString&) { return ++confirmations > 0; };
  window.show();
  EXPECT_EQ(window.vFreePlace->text(), "3/100");
  EXPECT_TRUE(window.imgNoItem->isVisible());

  QTreeWidgetItem* alpha = Node(window.trTech, Game::PackNodeKey(1, 0, 255, 0));
  QTreeWidgetItem* beta = Node(window.trTech, Game::PackNodeKey(1, 0, 255, 1));
  QTreeWidgetItem* gamma = Node(window.trTech, Game::PackNodeKey(1, 0, 255, 2));
  ASSERT_TRUE(alpha && beta && gamma);
  window.trTech->setCurrentItem(beta);
  EXPECT_TRUE(window.pnComponent->isVisible());
  EXPECT_TRUE(window.bnCopy->isEnabled());
  EXPECT_FALSE(window.bnDelete->isEnabled());  // in service
  window.trTech->setCurrentItem(alpha);
  EXPECT_TRUE(window.bnDelete->isEnabled());
  window.bnCopyClick();
  window.bnUpgradeClick();
  EXPECT_EQ(opened, (std::vector<std::pair<int, std::string>>{{255, "Alpha"}, {0, "Alpha"}}));

  // Relating: Alpha onto Gamma is accepted and sent; onto itself never.
  window.DraggedDesign = 0;
  EXPECT_FALSE(window.trTechDragOver(alpha));
  ASSERT_TRUE(window.trTechDragOver(gamma));
  window.trTechDragDrop(gamma);
  ASSERT_EQ(commands.blocks.size(), 1u);
  EXPECT_EQ(commands.blocks[0], (Bytes{3, 4, 0, 2}));

  // Delete asks and drops the node at once.
  window.bnDeleteClick();
  ASSERT_EQ(commands.blocks.size(), 2u);
  EXPECT_EQ(commands.blocks[1], (Bytes{3, 3, 0}));
  EXPECT_EQ(confirmations, 2);
  EXPECT_EQ(Node(window.trTech, Game::PackNodeKey(1, 0, 255, 0)), nullptr);

  // A design the server adds shows after its notification.
  Game::PlayerState().SelfPlayer->Designs.SetDesign(7, Design(true, 0, {E, E, E, E}));
  window.OnNotify(7, 1, 1);
  EXPECT_NE(Node(window.trTech, Game::PackNodeKey(1, 0, 255, 7)), nullptr);
  EXPECT_EQ(window.vFreePlace->text(), "4/100");
  // The counters of the shown design: Delete follows them.
  window.trTech->setCurrentItem(Node(window.trTech, Game::PackNodeKey(1, 0, 255, 7)));
  EXPECT_TRUE(window.bnDelete->isEnabled());
  m_Game.PlayerState.SelfPlayer->Designs.Design(7)->BeBuild = 3;
  window.OnNotify(7, 4, 7);
  EXPECT_FALSE(window.bnDelete->isEnabled());

  // Other players' designs: only Copy, and the caption gains their list's date.
  window.cbShow->setCurrentIndex(2);
  QTreeWidgetItem* raider = Node(window.trTech, Game::PackNodeKey(2, 0, 255, 4));
  ASSERT_NE(raider, nullptr);
  window.trTech->setCurrentItem(raider);
  EXPECT_TRUE(window.bnCopy->isEnabled());
  EXPECT_FALSE(window.bnAliace->isEnabled());
  EXPECT_TRUE(window.windowTitle().contains('['));
  window.hide();
}

// Delete's question runs a loop of its own while the design list goes on: a
// design answer arriving meanwhile fills the tree again. The drop goes to the
// design asked about (by its number and name) or to none, and the tree item
// taken out is the one that names it now.
TEST_F(DesignWindows, DeleteDropsTheDesignAskedAboutAfterTheTreeWasFilledAgain) {
  OwnDesigns();
  Game::TFCmdDesign window;
  window.show();
  window.trTech->setCurrentItem(Node(window.trTech, Game::PackNodeKey(1, 0, 255, 0)));
  ASSERT_TRUE(window.bnDelete->isEnabled());
  // The tree filled again while asking: the design is still there.
  window.Confirm = [&window](const QString&, const QString&) {
    Game::PlayerState().SelfPlayer->Designs.SetDesign(7, Design(true, 0, {E, E, E, E}));
    window.OnNotify(7, 1, 1);
    return true;
  };
  window.bnDeleteClick();
  ASSERT_EQ(commands.blocks.size(), 1u);
  EXPECT_EQ(commands.blocks[0], (Bytes{3, 3, 0}));
  EXPECT_EQ(Node(window.trTech, Game::PackNodeKey(1, 0, 255, 0)), nullptr);
  EXPECT_NE(Node(window.trTech, Game::PackNodeKey(1, 0, 255, 7)), nullptr);
  // Dropped and another made under its number while asking: nothing is sent.
  window.trTech->setCurrentItem(Node(window.trTech, Game::PackNodeKey(1, 0, 255, 2)));
  ASSERT_TRUE(window.bnDelete->isEnabled());
  window.Confirm = [&window](const QString&, const QString&) {
    Game::PlayerState().SelfPlayer->Designs.DropDesign(2);
    auto other = Design(true, 0, {E, E, E, E});
    other->Name = "Delta";
    Game::PlayerState().SelfPlayer->Designs.SetDesign(2, std::move(other));
    window.OnNotify(7, 1, 1);
    return true;
  };
  window.bnDeleteClick();
  EXPECT_EQ(commands.blocks.size(), 1u);
  EXPECT_NE(Node(window.trTech, Game::PackNodeKey(1, 0, 255, 2)), nullptr);
  window.hide();
}

// The questions that name designs are real boxes shown through the one box
// helper: a design's name is shown as it is written, never read as markup, and
// Cancel sends nothing.
TEST_F(DesignWindows, QuestionsNamingDesignsShowTheNamesAsWritten) {
  OwnDesigns();
  const char* const marked = "<b>Al</b><img src=x>&amp;";
  m_Game.PlayerState.SelfPlayer->Designs.Design(0)->Name = marked;
  struct TSeen {
    int boxes = 0;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
  };
  // Looks at the box once its loop runs, then answers Cancel.
  auto look = [](TSeen& seen) {
    QTimer::singleShot(0, [&seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      ++seen.boxes;
      seen.format = box->textFormat();
      seen.text = box->text();
      box->button(QMessageBox::Cancel)->click();
    });
  };

  // The design window's question before relating two designs.
  Game::TFCmdDesign window;
  window.m_CheckRelation = "Relate %s to %s?";
  window.show();
  window.DraggedDesign = 0;
  TSeen relation;
  look(relation);
  window.trTechDragDrop(Node(window.trTech, Game::PackNodeKey(1, 0, 255, 2)));
  window.hide();
  EXPECT_EQ(relation.boxes, 1);
  EXPECT_EQ(relation.format, Qt::PlainText);
  EXPECT_TRUE(relation.text.contains(marked)) << relation.text.toStdString();

  // The letter dialog's question before taking a letter from a design.
  Game::TFDesignAliace letters;
  letters.m_Mode = Game::TFDesignAliace::ModeSend;
  letters.m_ConfirmFormat = "Take it from %s?";
  letters.m_DesignIndex = letters.m_EditedDesign = 2;
  letters.FormShow();
  letters.cbAliaces->setCurrentIndex(ItemOf(letters.cbAliaces, 'A'));
  TSeen letter;
  look(letter);
  letters.bnSendClick();
  EXPECT_EQ(letter.boxes, 1);
  EXPECT_EQ(letter.format, Qt::PlainText);
  EXPECT_EQ(letter.text, QString("Take it from ") + marked + "?");
  EXPECT_TRUE(commands.blocks.empty());
}

TEST_F(DesignWindows, PreviewsStandAboveThePointAndCloseOnARelease) {
  OwnDesigns();
  struct Seen {
    QPoint at;
    std::string name;
    bool build = false;
    bool hullDrawn = false;  // the slot picture shows a hull
  } seen;
  auto closeWithRelease = [&seen] {
    QTimer::singleShot(0, qApp, [&seen] {
      QWidget* popup = QApplication::activePopupWidget();
      if (popup == nullptr) popup = QApplication::activeModalWidget();
      ASSERT_NE(popup, nullptr);
      seen.at = popup->pos();
      if (auto* name = popup->findChild<QLabel*>("vFullName")) seen.name = name->text().toStdString();
      if (auto* name = popup->findChild<QLabel*>("vName")) seen.name = name->text().toStdString();
      if (auto* build = popup->findChild<QWidget*>("pnBuild")) seen.build = build->isVisibleTo(popup);
      seen.hullDrawn = false;
      if (auto* picture = popup->findChild<Platform::TImage*>("imgSlots")) {
        const QImage& drawn = picture->Picture();
        const QRgb empty = Platform::ToQRgb(Game::SlotPictureTransparent);
        for (int y = 0; y < drawn.height() && !seen.hullDrawn; ++y)
          for (int x = 0; x < drawn.width() && !seen.hullDrawn; ++x) seen.hullDrawn = drawn.pixel(x, y) != empty;
      }
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
      QCoreApplication::sendEvent(popup, &release);
    });
  };
  closeWithRelease();
  Game::ShowTechPreviewAt(Game::PlayerState().SelfNumber, 2, 0, 3, 3, 0);
  EXPECT_EQ(seen.at, QPoint(0, 0));
  EXPECT_FALSE(seen.name.empty());

  // The own design with its counters.
  closeWithRelease();
  Game::ShowDesignPreview(Game::PlayerState().SelfNumber, Game::DesignCategory, 1, 600, 600);
  EXPECT_TRUE(seen.build);
  EXPECT_EQ(seen.name, "Beta");
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const Game::TPopupPlace at = Game::PlacePopup(600, 600, 512, 408, screen.width(), screen.height());
  EXPECT_EQ(seen.at, QPoint(at.Left, at.Top));
  EXPECT_EQ(TestSupport::ProgramWindow<Game::TFDesignPreview>(), nullptr);

  // A design of another player recorded in a battle of another game, on ship
  // hull 1, which the own player lacks: painted with the technologies of a
  // temporary player, so its hull's slots are drawn.
  Game::TBattleHistory battle;
  battle.GameId = 12345;
  auto participant = std::make_unique<Game::TBHPlayer>();
  participant->Number = 2;
  auto recorded = Design(true, 1, {{1, 0, 1}});
  recorded->Name = "Seen once";
  participant->Designs.push_back(std::move(recorded));
  battle.Participants.push_back(std::move(participant));
  battle.ParticipantCount = 1;
  closeWithRelease();
  Game::ShowBattleDesignPreview(&battle, 2, 0, 600, 600);
  EXPECT_FALSE(seen.build);
  EXPECT_EQ(seen.name, "Seen once");
  EXPECT_TRUE(seen.hullDrawn);
}

TEST_F(DesignWindows, TechnologyPreviewTakesTheCataloguesItemForPlayerZero) {
  uint8_t style = 9;
  // The own player lacks the ship hull 1; the catalogue has it.
  EXPECT_EQ(Game::PreviewTechnology(Game::PlayerState().SelfNumber, 0, 1, style), nullptr);
  const Game::TBaseTechnology* item = Game::PreviewTechnology(0, 0, 1, style);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Index, 1);
  EXPECT_EQ(style, Game::PlayerState().SelfPlayer->PictureStyle());
  EXPECT_EQ(Game::PreviewTechnology(Game::PlayerState().SelfNumber, 19, 0, style), nullptr);
  EXPECT_EQ(Game::PreviewTechnology(Game::PlayerState().SelfNumber, 2, 200, style), nullptr);
}

TEST_F(DesignWindows, BrowserKeepsItsPlayerAndFallsBackToTheOwn) {
  Game::TPlayer& other = *Game::PlayerState().Players->Player(2);
  other.Technologies.AddItem(other, 0, 1);
  Game::TFTechnology browser;
  browser.show();
  ASSERT_EQ(browser.cbRace->count(), 2);
  EXPECT_EQ(browser.cbRace->currentData().toInt(), Game::PlayerState().SelfNumber);
  EXPECT_TRUE(browser.imgNoItem->isVisible());
  // A leaf shows the panel; a group the no-item picture.
  QTreeWidgetItem* hull = Node(browser.trTech, 0 << 8 | 0);
  ASSERT_NE(hull, nullptr);
  browser.trTech->setCurrentItem(hull);
  EXPECT_TRUE(browser.pnComponent->isVisible());
  QTreeWidgetItem* group = hull->parent();
  ASSERT_NE(group, nullptr);
  browser.trTech->setCurrentItem(group);
  EXPECT_FALSE(browser.pnComponent->isVisible());
  EXPECT_TRUE(browser.imgNoItem->isVisible());

  browser.cbRace->setCurrentIndex(browser.cbRace->findData(2));
  ASSERT_NE(Node(browser.trTech, 0 << 8 | 1), nullptr);
  browser.hide();
  browser.show();  // a later opening keeps the player
  EXPECT_EQ(browser.cbRace->currentData().toInt(), 2);
  // His technologies change: the tree follows; changes of others do nothing.
  other.Technologies.AddItem(other, 2, 0);
  browser.OnNotify(9, 2, 1);
  EXPECT_EQ(Node(browser.trTech, 2 << 8 | 0), nullptr);
  browser.OnNotify(9, 2, 2);
  EXPECT_NE(Node(browser.trTech, 2 << 8 | 0), nullptr);
  // He leaves: the own player's technologies.
  Game::PlayerState().Players->DropPlayer(2);
  browser.OnNotify(6, 2, 0);
  EXPECT_EQ(browser.cbRace->count(), 1);
  EXPECT_EQ(browser.cbRace->currentData().toInt(), Game::PlayerState().SelfNumber);
  EXPECT_EQ(Node(browser.trTech, 0 << 8 | 1), nullptr);
  browser.hide();
}

}  // namespace
