/*
 * Lists own designs, own hulls or other players' designs in a tree, shows the selected one with
 * its slot picture, and starts copying, upgrading, deleting, relating and the alias and battle
 * plan dialogs. RefillTree builds the tree for the mode in the combo, then trTechChange turns the
 * current node into ShownPlayer, NodeCategory and NodeIndex, which painting, slot clicks and
 * buttons work from. m_Refilling holds back the signals in between. Deleting and relating ask
 * first in a nested event loop, so they note the designs beforehand and check them again before
 * sending.
 */
#include "client/ui/dialogs/designs/vcdesig.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>

#include "client/foundation/base/notifykinds.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/players.h"
#include "client/model/world/core/heldobject.h"
#include "client/ui/commands/fleet/fbplane.h"
#include "client/ui/dialogs/designs/daliace.h"
#include "client/ui/dialogs/designs/eddesig.h"
#include "client/ui/dialogs/designs/techprev.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/frame/noticerouter.h"
#include "client/ui/techview/designsummary.h"
#include "client/ui/techview/techtrees.h"
#include "platform/gdi/fonts.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr const char* kDesignsSection = "FCmdDesign";
// Marks a drag as one that began in this tree; drags without this format are not accepted as a
// move or handled as a drop.
constexpr const char* kDesignMime = "application/x-orvane-design";

// What a tree node stands for. 255 in a field means that it names nothing, which is also what a
// missing node gives.
struct TNode {
  uint8_t Player = 255, Kind = 0, Category = 255, Index = 255;
};

// The four bytes of the node's data are read from the lowest up: 0x05020103 is player 3, kind 1,
// category 2, index 5. FillDesignTree has to pack them in this order.
TNode NodeOf(const QTreeWidgetItem* node) {
  if (node == nullptr) return {};
  const uint32_t data = node->data(0, Qt::UserRole).toUInt();
  return {static_cast<uint8_t>(data), static_cast<uint8_t>(data >> 8), static_cast<uint8_t>(data >> 16),
          static_cast<uint8_t>(data >> 24)};
}

// The name serves as object name and as first caption; the constructor later uses the object name
// as key to look up the real caption.
QPushButton* Button(QWidget* owner, const char* name, int x, int y, int w) {
  auto* button = new QPushButton(name, owner);
  button->setObjectName(name);
  button->setGeometry(x, y, w, 23);
  return button;
}

}  // namespace

TFCmdDesign::TFCmdDesign(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("FCmdDesign");
  setProperty("HelpContext", 514);
  setFixedSize(750, 406);
  // The layout is made for this font.
  setFont(Platform::MakeFont("MS Sans Serif", -11));
  cbShow = new QComboBox(this);
  cbShow->setObjectName("cbShow");
  cbShow->setGeometry(8, 8, 235, 22);
  vFreePlace = new QLabel(this);
  vFreePlace->setObjectName("vFreePlace");
  vFreePlace->setGeometry(8, 32, 235, 16);
  vFreePlace->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  trTech = new QTreeWidget(this);
  trTech->setObjectName("trTech");
  trTech->setGeometry(8, 50, 235, 294);
  trTech->header()->hide();
  // Mouse and drag events of an item view arrive at its viewport, not at the tree itself, so both
  // the filter and the permission to drop belong there.
  trTech->viewport()->installEventFilter(this);
  trTech->viewport()->setAcceptDrops(true);
  bnCopy = Button(this, "bnCopy", 8, 350, 75);
  bnUpgrade = Button(this, "bnUpgrade", 88, 350, 75);
  bnDelete = Button(this, "bnDelete", 168, 350, 75);
  bnAliace = Button(this, "bnAliace", 8, 378, 115);
  bnBPlane = Button(this, "bnBPlane", 128, 378, 115);
  pnComponent = new QWidget(this);
  pnComponent->setObjectName("pnComponent");
  pnComponent->setGeometry(248, 0, 502, 406);
  TDesignPanelParts parts;
  parts.slotCost = true;
  parts.build = true;
  Panel = BuildDesignPanel(pnComponent, parts);
  Panel.imgSlots->installEventFilter(this);
  imgNoItem = new Platform::TImage(this);
  imgNoItem->setObjectName("imgNoItem");
  // Lies exactly over the panel; trTechChange shows one and hides the other.
  imgNoItem->setGeometry(pnComponent->geometry());

  connect(cbShow, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_Refilling) RefillTree(ShowMode());
  });
  connect(trTech, &QTreeWidget::currentItemChanged, this, [this] { trTechChange(); });
  connect(bnCopy, &QPushButton::clicked, this, &TFCmdDesign::bnCopyClick);
  connect(bnUpgrade, &QPushButton::clicked, this, &TFCmdDesign::bnUpgradeClick);
  connect(bnDelete, &QPushButton::clicked, this, &TFCmdDesign::bnDeleteClick);
  connect(bnAliace, &QPushButton::clicked, this, &TFCmdDesign::bnAliaceClick);
  connect(bnBPlane, &QPushButton::clicked, this, &TFCmdDesign::bnBPlaneClick);
  // Both questions and the editor go through replaceable functions, so a caller can answer or open
  // in its own way. An empty Confirm counts as yes, and an empty OpenEditor opens nothing.
  Confirm = [this](const QString& title, const QString& text) { return Platform::AskOkCancel(this, title, text); };
  OpenEditor = [this](uint8_t slotNumber, std::unique_ptr<TDesignItem> design) {
    // The editor takes over the design and runs modally, so the button's handler returns only
    // after the editor has closed.
    TFEditDesign editor(this, slotNumber, std::move(design));
    editor.exec();
  };

  // Texts.
  pnComponent->hide();
  imgNoItem->show();
  Panel.vCanHold->clear();
  m_Caption = Platform::ControlText(kDesignsSection, "Caption", "Designs");
  m_CheckRelation = Platform::ControlText(kDesignsSection, "CheckChRel", "Relate %s to %s?");
  setWindowTitle(m_Caption);
  for (QPushButton* button : {bnCopy, bnUpgrade, bnDelete, bnAliace, bnBPlane}) {
    const QString text = Platform::ControlText(kDesignsSection, button->objectName().toLatin1().constData());
    // Without a text the button keeps its object name as caption.
    if (!text.isEmpty()) button->setText(text);
  }
  LoadDesignPanelTexts(Panel, kDesignsSection);
  const char* items[3] = {"SelfDesign", "SelfHulls", "EnemyDesign"};
  // The first entry added to an empty combo becomes current and signals a change; the flag keeps
  // that from filling the tree before the window is set up. The entry's data is the mode number
  // that ShowMode returns.
  m_Refilling = true;
  for (int mode = 0; mode < 3; ++mode)
    cbShow->addItem(Platform::ControlText(kDesignsSection, items[mode], items[mode]), mode);
  m_Refilling = false;
  if (TMainServices* main = MainServices()) {
    m_Notices.Add(&main->Notices(), nkPlayers, {pnList, pnDropped, pnRaceName, pnLanguage},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkPlayers, subKind, value); });
    m_Notices.Add(&main->Notices(), nkDesigns, {dnOwn, dnRelation, dnChanged, dnDropped, dnCounters},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkDesigns, subKind, value); });
    m_Notices.Add(&main->Notices(), nkTechnology, {tnSelfAdded, tnAlienAdded},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkTechnology, subKind, value); });
  }
}

// With no entry selected it falls back to mode 0, the first entry.
int TFCmdDesign::ShowMode() const { return cbShow->currentIndex() < 0 ? 0 : cbShow->currentData().toInt(); }

void TFCmdDesign::SetCaption(uint32_t time, bool withDate) {
  if (!withDate) {
    setWindowTitle(m_Caption);
    return;
  }
  setWindowTitle(m_Caption + " [" + Platform::ToQString(FormatGameDate(time)) + "]");
}

// Selection changes caused by the fill are held back by m_Refilling, and one trTechChange at the
// end brings panel and buttons into line with the new tree. Until then the buttons stay disabled,
// since NodeIndex still belongs to the old tree.
void TFCmdDesign::RefillTree(int mode) {
  m_Refilling = true;
  pnComponent->hide();
  for (QPushButton* button : {bnCopy, bnUpgrade, bnDelete, bnAliace, bnBPlane}) button->setEnabled(false);
  if (PlayerState().SelfPlayer != nullptr) {
    // Build figures show for own designs only, and the count of designs for both own modes.
    Panel.pnBuild->setVisible(mode == dmOwnDesigns);
    vFreePlace->setVisible(mode != dmOtherDesigns);
    FillDesignTree(trTech, mode);
    if (mode == dmOwnDesigns) SetCaption(PlayerState().SelfPlayer->Designs.Time(), true);
    else if (mode == dmOwnHulls) SetCaption(PlayerState().SelfPlayer->Technologies.Time(), true);
    else SetCaption(0, false);
    char text[32];
    // The label gives the designs held against the limit, not the places left: three designs read
    // as "3/" followed by MaxDesigns.
    std::snprintf(text, sizeof text, "%u/%u", PlayerState().SelfPlayer->Designs.Count(),
                  static_cast<unsigned>(MaxDesigns));
    vFreePlace->setText(text);
  } else {
    trTech->clear();
  }
  m_Refilling = false;
  // Must follow the reset of m_Refilling, or it would return without doing anything.
  trTechChange();
}

void TFCmdDesign::trTechChange() {
  if (m_Refilling) return;
  const TNode node = NodeOf(trTech->currentItem());
  // For a design node the index is a design number; for a hull node category and index name the
  // hull technology. Code that needs a design therefore compares NodeCategory with DesignNode
  // first.
  NodeCategory = node.Category;
  NodeIndex = node.Index;
  // A slot number means nothing on another hull, so the selection does not outlive a change of
  // node.
  SelectedSlot = NoSlot;
  for (QPushButton* button : {bnCopy, bnUpgrade, bnDelete, bnAliace, bnBPlane}) button->setEnabled(false);
  ShownPlayer =
      node.Player != 255 && PlayerState().Players != nullptr ? PlayerState().Players->Player(node.Player) : nullptr;
  // Headings carry index 255 and show nothing. A design node must also still find its design, as
  // the list may have changed since the tree was filled; a hull node passes without that lookup.
  const bool shown = ShownPlayer != nullptr && PlayerState().SelfPlayer != nullptr && node.Index != 255 &&
                     (node.Category != DesignNode || ShownPlayer->Designs.Design(node.Index) != nullptr);
  if (!shown) {
    imgNoItem->show();
    pnComponent->hide();
    return;
  }
  pnComponent->show();
  imgNoItem->hide();
  const int mode = ShowMode();
  // The buttons were all disabled above, so a node that shows nothing leaves them so; here the
  // rules for mode, player and node switch on those that apply.
  const TDesignButtons b = DesignButtons(mode, *PlayerState().SelfPlayer, ShownPlayer, node.Category, node.Index);
  bnCopy->setEnabled(b.Copy);
  bnUpgrade->setEnabled(b.Upgrade);
  bnDelete->setEnabled(b.Delete);
  bnAliace->setEnabled(b.Alias);
  bnBPlane->setEnabled(b.BattlePlan);
  if (mode == dmOtherDesigns && PlayerState().SelfPlayer->Designs.HasFreeSlot())
    SetCaption(ShownPlayer->Designs.Time(), true);
  // Clears the figures of the slot selected before, ahead of the repaint.
  ShowSlotCost(NoSlot);
  // This paint gets the layout to fill in, and imgSlotsMouseDown later finds slots with it. It has
  // to happen on every change of node, or clicks would be matched against the previous hull.
  Paint(&Layout);
}

void TFCmdDesign::Paint(TDesignSlotMap* layout) {
  if (ShownPlayer == nullptr) return;
  PaintSummary(*ShownPlayer, pnComponent, NodeCategory, NodeIndex, layout, SelectedSlot);
}

// Also makes the slot the selected one, so a caller that wants a different selection must set it
// afterwards. A bare hull has no design and gets the figures of a default TSlotCost.
void TFCmdDesign::ShowSlotCost(uint8_t slot) {
  SelectedSlot = slot;
  const TDesignItem* design =
      ShownPlayer != nullptr && NodeCategory == DesignNode ? ShownPlayer->Designs.Design(NodeIndex) : nullptr;
  const TSlotCost cost = design != nullptr ? SlotCost(*design, ShownPlayer->Technologies, slot) : TSlotCost();
  ShowSlotCostFigures(Panel, cost);
}

void TFCmdDesign::imgSlotsMouseDown(QPoint at, Qt::MouseButton button, QPoint global) {
  // Before the first paint the layout has no hull slots, and a click finds nothing.
  if (ShownPlayer == nullptr || Layout.HullSlots == nullptr) return;
  const uint8_t slot = Layout.SlotAt(at.x(), at.y());
  if (slot == NoSlot) return;
  const TDesignItem* design = NodeCategory == DesignNode ? ShownPlayer->Designs.Design(NodeIndex) : nullptr;
  // Null for a bare hull and for a picture slot beyond the design's own list, so every use below
  // tests it.
  const TDesignSlot* entry = design != nullptr && slot < design->Slots.size() ? &design->Slots[slot] : nullptr;
  if (button == Qt::LeftButton) {
    // A second click on the selected slot deselects it: with slot 3 selected, a click on 3 gives
    // NoSlot and one on 5 gives 5. It is worked out first because ShowSlotCost overwrites
    // SelectedSlot.
    const uint8_t selection = slot == SelectedSlot ? NoSlot : slot;
    if (entry == nullptr || entry->Count == 0) {
      // An empty slot has no cost to show but can still be framed. The call sets SelectedSlot to
      // NoSlot, so the selection is put in after it.
      ShowSlotCost(NoSlot);
      SelectedSlot = selection;
    } else {
      ShowSlotCost(selection);
    }
    // Only the frame moves and the hull stays the same, so the layout from trTechChange is kept.
    Paint(nullptr);
  } else if (button == Qt::RightButton && entry != nullptr && entry->Filled()) {
    // The preview's flag 1 shows costs as parts of a starbase, so it follows the hull the
    // component sits in.
    const bool starbase = !design->IsShip();
    ShowTechPreviewAt(ShownPlayer->Number, entry->Category, entry->Index, global.x(), global.y(), starbase ? 1 : 0);
  }
}

// Builds a new design from one of three sources, depending on the mode: an own design, a bare own
// hull, or another player's design set against the own technologies. The source itself is left
// alone, and the editor receives a separate object.
void TFCmdDesign::bnCopyClick() {
  if (PlayerState().SelfPlayer == nullptr || ShownPlayer == nullptr || NodeIndex == 255) return;
  const int mode = ShowMode();
  std::unique_ptr<TDesignItem> design;
  if (mode == dmOwnDesigns) {
    const TDesignItem* own = PlayerState().SelfPlayer->Designs.Design(NodeIndex);
    if (own != nullptr) design = std::make_unique<TDesignItem>(PlayerState().SelfPlayer->Technologies, *own);
  } else if (mode == dmOwnHulls) {
    design = std::make_unique<TDesignItem>(PlayerState().SelfPlayer->Technologies, NodeCategory, NodeIndex,
                                           PlayerState().SelfPlayer->PictureStyle());
  } else if (ShownPlayer->Designs.Design(NodeIndex) != nullptr) {
    design = std::make_unique<TDesignItem>(*ShownPlayer, NodeIndex, PlayerState().SelfPlayer->Technologies);
  }
  // No design, or one without slots, leaves nothing to edit.
  if (design == nullptr || design->Slots.empty()) return;
  // Another player's design carries his picture style, so the copy is given the own one. The alias
  // is dropped, since the copy becomes a design of its own.
  design->RaceType = PlayerState().SelfPlayer->PictureStyle();
  design->Alias = NoAlias;
  design->CalcSummary(*PlayerState().SelfPlayer);
  // NoDesign as slot number tells the editor that this is a new design which replaces none.
  if (OpenEditor) OpenEditor(NoDesign, std::move(design));
}

// Differs from copying in two ways: the alias is kept, and the editor gets the design's own number
// and so replaces that design instead of adding one.
void TFCmdDesign::bnUpgradeClick() {
  if (PlayerState().SelfPlayer == nullptr || ShowMode() != dmOwnDesigns) return;
  const TDesignItem* own = PlayerState().SelfPlayer->Designs.Design(NodeIndex);
  if (own == nullptr) return;
  auto design = std::make_unique<TDesignItem>(PlayerState().SelfPlayer->Technologies, *own);
  if (design->Slots.empty()) return;
  design->RaceType = PlayerState().SelfPlayer->PictureStyle();
  design->Alias = own->Alias;
  design->CalcSummary(*PlayerState().SelfPlayer);
  if (OpenEditor) OpenEditor(NodeIndex, std::move(design));
}

void TFCmdDesign::bnDeleteClick() {
  // The button may be pressed after the state changed, so the right to send and the node are
  // tested here as well.
  if (!CanSendCommands() || trTech->currentItem() == nullptr || NodeCategory != DesignNode || NodeIndex == 255) return;
  // The question runs a loop of its own while designs arrive and the tree is
  // filled again: the design dropped is the one asked about, by its number
  // and its name, and its tree item is looked up afresh.
  const TOwnDesign asked = OwnDesign(NodeIndex);
  if (!asked.Known) return;
  if (Confirm && !Confirm(bnDelete->text(), Platform::ToQString(lblCommonF[12].c_str()))) return;
  // The right to send may have gone during the question too, so it is tested a second time.
  if (!CanSendCommands() || !StillOwnDesign(asked)) return;
  // When sending fails the tree keeps its item.
  if (!SendDropDesign(asked.Index)) return;
  // The item goes at once, without waiting for the server's answer; the design list is not touched
  // here. The owner is compared along with the number, because numbers are counted per player.
  for (QTreeWidgetItemIterator it(trTech); *it != nullptr; ++it) {
    const TNode node = NodeOf(*it);
    if (node.Player == PlayerState().SelfNumber && node.Category == DesignNode && node.Index == asked.Index) {
      // The iterator points at the deleted item now, so the loop must end without advancing it.
      delete *it;
      break;
    }
  }
}

// Takes copies of number, name and game serial instead of keeping a pointer, which might not
// survive a change of the design list. Known stays false when there is no such design.
TFCmdDesign::TOwnDesign TFCmdDesign::OwnDesign(uint8_t index) const {
  TOwnDesign own;
  const TDesignItem* design =
      PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Designs.Design(index) : nullptr;
  if (design == nullptr) return own;
  own.Known = true;
  own.Index = index;
  own.Name = design->Name;
  own.Game = GameSerial();
  return own;
}

// The number alone is not enough, as it can be given to another design: if 4 was "Scout" when
// asked and is "Tanker" now, the answer is false. The game serial rules out a design of the same
// number and name in another game.
bool TFCmdDesign::StillOwnDesign(const TOwnDesign& asked) const {
  if (!asked.Known || asked.Game != GameSerial() || PlayerState().SelfPlayer == nullptr) return false;
  const TDesignItem* design = PlayerState().SelfPlayer->Designs.Design(asked.Index);
  return design != nullptr && design->Name == asked.Name;
}

void TFCmdDesign::bnAliaceClick() {
  if (PlayerState().SelfPlayer == nullptr || ShowMode() != dmOwnDesigns ||
      PlayerState().SelfPlayer->Designs.Design(NodeIndex) == nullptr)
    return;
  TFDesignAliace dialog(this);
  dialog.m_Mode = TFDesignAliace::ModeSend;
  dialog.m_DesignIndex = NodeIndex;
  dialog.m_EditedDesign = NodeIndex;
  dialog.exec();
}

void TFCmdDesign::bnBPlaneClick() {
  if (PlayerState().SelfPlayer == nullptr || ShowMode() != dmOwnDesigns) return;
  const TDesignItem* design = PlayerState().SelfPlayer->Designs.Design(NodeIndex);
  if (design == nullptr) return;
  // The dialog gets a copy of the plan, stamped with the design's number, so the plan in the model
  // does not change here.
  TBattlePlan plan = design->Plan;
  plan.Design = NodeIndex;
  ShowBattlePlan(this, design->Name.c_str(), plan, nullptr);
}

// Serves both the moves of a drag and the final drop. Source and target must be own designs, and
// CanRelateDesigns decides whether the pair fits.
bool TFCmdDesign::trTechDragOver(QTreeWidgetItem* target) const {
  if (PlayerState().SelfPlayer == nullptr || DraggedDesign == 255) return false;
  const TNode node = NodeOf(target);
  if (node.Player != PlayerState().SelfNumber || node.Category != DesignNode) return false;
  return CanRelateDesigns(*PlayerState().SelfPlayer, DraggedDesign, node.Index);
}

void TFCmdDesign::trTechDragDrop(QTreeWidgetItem* target) {
  // Tested again at the drop, since the designs can have changed after the last move.
  if (!trTechDragOver(target)) return;
  // Both ends are noted before the question, and from here on DraggedDesign and the target item
  // are not read again: a refill during the question may delete the item.
  const TOwnDesign source = OwnDesign(DraggedDesign);
  const TOwnDesign related = OwnDesign(NodeOf(target).Index);
  if (!source.Known || !related.Known) return;
  const std::string format = Platform::FromQString(m_CheckRelation);
  // The dragged design comes first: with the default text, dropping "Scout" on "Tanker" asks
  // "Relate Scout to Tanker?".
  const TString text = FormatLabel(format.c_str(), "%s -> %s", source.Name.c_str(), related.Name.c_str());
  if (Confirm && !Confirm(Platform::ToQString(lblCommonF[1].c_str()), Platform::ToQString(text.c_str()))) return;
  // Designs may have come and gone while the question showed.
  if (!StillOwnDesign(source) || !StillOwnDesign(related) || !CanSendCommands()) return;
  SendDesignRelation(source.Index, related.Index);
}

void TFCmdDesign::FormShow() { RefillTree(ShowMode()); }

void TFCmdDesign::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TFCmdDesign::keyPressEvent(QKeyEvent* event) {
  // Needed because a plain QWidget window does not close on Escape by itself.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Refills the tree only when the notice concerns the mode on show; a hidden window skips the work,
// since FormShow refills it anyway.
bool TFCmdDesign::OnNotify(uint8_t kind, uint8_t subKind, intptr_t value) {
  const int mode = ShowMode();
  const bool visible = isVisible();
  if (kind == nkPlayers) {
    if (visible && mode == dmOtherDesigns &&
        (subKind == pnList || subKind == pnDropped || subKind == pnRaceName || subKind == pnLanguage))
      RefillTree(dmOtherDesigns);
    return false;
  }
  if (kind == nkDesigns) {
    if (!visible) return true;
    // For a dropped list the value is the player's number, for counters the design's. New counters
    // redraw just the panel of the design on show, so the tree keeps its state; the redraw does
    // clear the slot selection.
    if ((subKind == dnOwn || subKind == dnRelation) && mode == dmOwnDesigns) RefillTree(dmOwnDesigns);
    else if (subKind == dnChanged && mode == dmOtherDesigns) RefillTree(dmOtherDesigns);
    else if (subKind == dnDropped && mode == dmOwnDesigns && value == PlayerState().SelfNumber)
      RefillTree(dmOwnDesigns);
    else if (subKind == dnDropped && mode == dmOtherDesigns && value != PlayerState().SelfNumber)
      RefillTree(dmOtherDesigns);
    else if (subKind == dnCounters && mode == dmOwnDesigns && NodeCategory == DesignNode && NodeIndex == value)
      trTechChange();
    return true;
  }
  if (kind == nkTechnology) {
    if (visible && (subKind == tnSelfAdded || subKind == tnAlienAdded) && mode == dmOwnHulls) RefillTree(dmOwnHulls);
    return true;
  }
  return false;
}

bool TFCmdDesign::eventFilter(QObject* watched, QEvent* e) {
  // Presses on the slot picture are handled in full here and go no further.
  if (watched == Panel.imgSlots && e->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(e);
    imgSlotsMouseDown(mouse->position().toPoint(), mouse->button(), mouse->globalPosition().toPoint());
    return true;
  }
  if (watched != trTech->viewport()) return QWidget::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(e);
      // Every press forgets the earlier source first, so a press on a heading or on empty space
      // cannot start a drag with an old design.
      DraggedDesign = 255;
      const TNode node = NodeOf(trTech->itemAt(mouse->position().toPoint()));
      if (mouse->button() == Qt::LeftButton && ShowMode() == dmOwnDesigns && CanSendCommands() &&
          node.Category == DesignNode && node.Index < 255 && PlayerState().SelfPlayer != nullptr &&
          PlayerState().SelfPlayer->Designs.Design(node.Index) != nullptr) {
        DraggedDesign = node.Index;
        m_PressAt = mouse->position().toPoint();
      }
      // The press goes on to the tree, which still has to select the node.
      return false;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(e);
      // Small movements during a click do not count: the drag begins once the pointer has moved by
      // the platform's drag distance from the press.
      if (DraggedDesign == 255 || !(mouse->buttons() & Qt::LeftButton) ||
          (mouse->position().toPoint() - m_PressAt).manhattanLength() < QApplication::startDragDistance())
        return false;
      auto* drag = new QDrag(trTech);
      auto* mime = new QMimeData;
      // The byte fills the format that identifies the drag; the handlers below take the design
      // from DraggedDesign instead.
      mime->setData(kDesignMime, QByteArray(1, static_cast<char>(DraggedDesign)));
      drag->setMimeData(mime);
      // Returns only when the drag is over, and the drag and drop events are handled meanwhile.
      // DraggedDesign must keep its value until then and is reset afterwards.
      drag->exec(Qt::LinkAction);
      DraggedDesign = 255;
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // An enter event derives from the move event in Qt, so one cast serves both cases.
      auto* drag = static_cast<QDragMoveEvent*>(e);
      QTreeWidgetItem* target = trTech->itemAt(drag->position().toPoint());
      const bool accept = drag->mimeData()->hasFormat(kDesignMime) && trTechDragOver(target);
      // The enter is always taken, so that the moves that follow say yes or no.
      if (e->type() == QEvent::DragEnter || accept) drag->acceptProposedAction();
      else drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(e);
      // The target is looked up at the drop point, and trTechDragDrop does nothing when that node
      // does not fit.
      if (drop->mimeData()->hasFormat(kDesignMime)) trTechDragDrop(trTech->itemAt(drop->position().toPoint()));
      drop->acceptProposedAction();
      return true;
    }
    default:
      return QWidget::eventFilter(watched, e);
  }
}

}  // namespace Game
