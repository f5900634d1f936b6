/*
 * Runs the design editor: components are dragged from the tree onto the slot picture, between
 * slots, or back onto the tree, and the finished design is sent. The event filter turns mouse and
 * drag events into calls that note the dragged part in DragSource, test a place and carry out the
 * drop through the functions of designrules.h. Each drop ends in AfterChange, which recalculates
 * the design, then refreshes the slot cost and the picture. The dialog edits its own TDesignItem,
 * and nothing reaches the player's designs before bnSendClick. FormCreate must have painted once
 * with Layout, because hit testing depends on it.
 */
#include "client/ui/dialogs/designs/eddesig.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdio>

#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/basetechnology.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/core/heldobject.h"
#include "client/ui/dialogs/designs/daliace.h"
#include "client/ui/dialogs/designs/techprev.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/techview/designsummary.h"
#include "client/ui/techview/techimages.h"
#include "client/ui/techview/techtrees.h"
#include "platform/gdi/fonts.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr const char* kSection = "FCmdDesign";
// Marks a drag as coming from this editor; the event filter refuses a drag without this format.
constexpr const char* kMime = "application/x-orvane-design-part";

// The 64 x 64 picture of a component dragged: its cell of the category's
// picture sheet.
QPixmap DragPicture(uint8_t category, const TBaseTechnology& item) {
  const QImage* sheet = category < 18 ? CategoryImage(category) : nullptr;
  // A sheet narrower than one cell would give 0 columns and a division by zero below; Number 0 has
  // no cell because numbering starts at 1.
  if (sheet == nullptr || sheet->width() < SlotSquareSize || item.Number == 0) return {};
  const int columns = sheet->width() / SlotSquareSize;
  // On a sheet 256 pixels wide with 4 columns, Number 6 gives n = 5, which is column 1 of row 1,
  // at (64, 64).
  const int n = item.Number - 1;
  return QPixmap::fromImage(
      sheet->copy(n % columns * SlotSquareSize, n / columns * SlotSquareSize, SlotSquareSize, SlotSquareSize));
}

}  // namespace

// Ctrl is tested first, so it wins when both keys are held.
TDropKeys DropKeys(Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::ControlModifier) return TDropKeys::Ctrl;
  if (modifiers & Qt::ShiftModifier) return TDropKeys::Shift;
  return TDropKeys::Plain;
}

// Takes ownership of the design. slotNumber names the own design to be replaced, or is NoDesign
// for a new one.
TFEditDesign::TFEditDesign(QWidget* owner, uint8_t slotNumber, std::unique_ptr<TDesignItem> design)
    : QDialog(owner), m_SlotNumber(slotNumber), m_pDesign(std::move(design)) {
  setObjectName("FEditDesign");
  setProperty("HelpContext", 540);
  setFixedSize(750, 406);
  // The layout is made for this font.
  setFont(Platform::MakeFont("MS Sans Serif", -11));
  trTech = new QTreeWidget(this);
  trTech->setObjectName("trTech");
  trTech->setGeometry(8, 8, 235, 369);
  trTech->header()->hide();
  // A tree widget gets its mouse and drag events on the viewport, so the filter has to sit there
  // and not on trTech itself.
  trTech->viewport()->installEventFilter(this);
  trTech->viewport()->setAcceptDrops(true);
  pnComponent = new QWidget(this);
  pnComponent->setObjectName("pnComponent");
  pnComponent->setGeometry(248, 0, 502, 406);
  TDesignPanelParts parts;
  parts.nameEdit = true;
  parts.aliasButton = true;
  parts.slotCost = true;
  Panel = BuildDesignPanel(pnComponent, parts);
  Panel.imgSlots->installEventFilter(this);
  Panel.imgSlots->setAcceptDrops(true);
  bnSend = new QPushButton("Send", this);
  bnSend->setObjectName("bnSend");
  bnSend->setGeometry(8, 380, 75, 23);
  bnExit = new QPushButton("Exit", this);
  bnExit->setObjectName("bnExit");
  bnExit->setGeometry(168, 380, 75, 23);
  connect(bnSend, &QPushButton::clicked, this, &TFEditDesign::bnSendClick);
  connect(bnExit, &QPushButton::clicked, this, [this] { done(mrExit); });
  connect(Panel.bnAliace, &QPushButton::clicked, this, &TFEditDesign::bnAliaceClick);
  connect(Panel.eName, &QLineEdit::textChanged, this, [this] { eNameChange(); });
  Inform = [this](const QString& title, const QString& text) { Platform::TellPlayer(this, title, text); };
  // The game serial and the name of the design being replaced are remembered here so that
  // bnSendClick can tell whether the game or the slot has changed while the editor was open.
  m_Game = GameSerial();
  const TDesignItem* replaced = PlayerState().SelfPlayer != nullptr && m_SlotNumber != NoDesign
                                    ? PlayerState().SelfPlayer->Designs.Design(m_SlotNumber)
                                    : nullptr;
  if (replaced != nullptr) m_ReplacedName = replaced->Name;
  if (owner != nullptr) move(owner->pos());
  // Runs last, as it fills and paints the controls created above.
  FormCreate();
}

TFEditDesign::~TFEditDesign() = default;

void TFEditDesign::FormCreate() {
  Panel.vCanHold->clear();
  setWindowTitle(Platform::ControlText(kSection, "Caption", "Design"));
  m_NameExists = Platform::ControlText(kSection, "DsgNameExist", "A design of this name exists already");
  m_AliasCaption = Platform::ControlText(kSection, "bnAliace", "Letter");
  LoadDesignPanelTexts(Panel, kSection);
  for (QPushButton* button : {bnSend, bnExit}) {
    const QString text = Platform::ControlText("FResearch", button->objectName().toLatin1().constData());
    if (!text.isEmpty()) button->setText(text);
  }
  // Without a design or an own player the window keeps its captions, but tree, picture and Layout
  // stay unfilled; the handlers test for this themselves.
  if (m_pDesign == nullptr || PlayerState().SelfPlayer == nullptr) return;
  // Has to come before the first paint, which puts the design's name into the edit field.
  m_pDesign->Name = PlayerState().SelfPlayer->Designs.UniqueName(m_pDesign->Name.c_str());
  SetAliasCaption();
  UpdateSendButton();
  FillComponentTree(PlayerState().SelfPlayer->Technologies, trTech, m_pDesign->IsShip() ? 0 : 1);
  // This is the one paint that fills Layout. Repaint passes null instead, since a drop changes the
  // slots' contents but not the hull.
  PaintDesignSummary(pnComponent, PlayerState().SelfPlayer, DesignCategory, m_pDesign->HullIndex(), &Layout,
                     m_pDesign.get(), NoSlot);
  ShowSlotCost(NoSlot);
}

void TFEditDesign::SetAliasCaption() {
  if (m_pDesign == nullptr || m_pDesign->Alias == NoAlias) {
    Panel.bnAliace->setText(m_AliasCaption);
    return;
  }
  // With the default caption and the letter B the button reads "Letter {B}".
  Panel.bnAliace->setText(m_AliasCaption + " {" + QChar(m_pDesign->Alias) + "}");
}

void TFEditDesign::UpdateSendButton() { bnSend->setEnabled(m_pDesign != nullptr && CanSendDesign(*m_pDesign)); }

// Selects the slot and updates the cost group first, because that may resize the summary and
// clears its picture; Repaint then draws it again at the new size.
void TFEditDesign::ShowSlotCost(uint8_t slot) {
  SelectedSlot = slot;
  const TSlotCost cost = m_pDesign != nullptr && PlayerState().SelfPlayer != nullptr
                             ? SlotCost(*m_pDesign, PlayerState().SelfPlayer->Technologies, slot)
                             : TSlotCost();
  ShowSlotCostFigures(Panel, cost);
  Repaint();
}

void TFEditDesign::Repaint() {
  if (m_pDesign == nullptr) return;
  // Painting writes the design's stored name into eName, which would lose what the player has
  // typed, so the text is saved here and put back below.
  const QString typed = Panel.eName->text();
  // Keeps the two text changes from running eNameChange.
  const QSignalBlocker block(Panel.eName);
  PaintDesignSummary(pnComponent, PlayerState().SelfPlayer, DesignCategory, m_pDesign->HullIndex(), nullptr,
                     m_pDesign.get(), SelectedSlot);
  Panel.eName->setText(typed);
}

// Handles a left press on the slot picture and returns true when a drag may start. A press on the
// selected slot clears the selection.
bool TFEditDesign::imgSlotsMouseDown(QPoint at) {
  const uint8_t slot = Layout.SlotAt(at.x(), at.y());
  if (slot == NoSlot || m_pDesign == nullptr || slot >= m_pDesign->Slots.size()) return false;
  const uint8_t selection = slot == SelectedSlot ? NoSlot : slot;
  const TDesignSlot& entry = m_pDesign->Slots[slot];
  const bool filled = entry.Filled() && entry.Count > 0;
  // For an empty slot this hides the cost group and resets SelectedSlot to NoSlot. The next two
  // lines therefore set the selection again and repaint, so that an empty slot can be selected as
  // well.
  ShowSlotCost(filled ? selection : NoSlot);
  SelectedSlot = selection;
  Repaint();
  if (!filled || PlayerState().SelfPlayer == nullptr ||
      PlayerState().SelfPlayer->Technologies.Item(entry.Category, entry.Index) == nullptr)
    return false;
  // The component is copied as well as the slot number, because AfterChange still needs its
  // category after the slot has been emptied.
  DragSource = {slot, entry.Category, entry.Index};
  return true;
}

// The tree item's user data holds the category in the high byte and the index in the low one:
// 0x0305 is category 3, index 5. Category 0xFF is refused as no component. The outputs may be
// written even when the result is false, so they count only after true.
bool TFEditDesign::NodeComponent(QTreeWidgetItem* node, uint8_t& category, uint8_t& index) const {
  if (node == nullptr || PlayerState().SelfPlayer == nullptr) return false;
  const uint32_t data = node->data(0, Qt::UserRole).toUInt();
  category = static_cast<uint8_t>(data >> 8);
  index = static_cast<uint8_t>(data & 0xFF);
  return category != 0xFF && PlayerState().SelfPlayer->Technologies.Item(category, index) != nullptr;
}

bool TFEditDesign::BeginTreeDrag(QTreeWidgetItem* node) {
  uint8_t category = 0, index = 0;
  if (!NodeComponent(node, category, index)) return false;
  // NoSlot as the source marks a drag from the tree; the drop handlers choose between adding and
  // moving by it.
  DragSource = {NoSlot, category, index};
  return true;
}

// Answers while the drag moves and again at the drop. The slot the part came from is refused, so
// letting go there changes nothing.
bool TFEditDesign::imgSlotsDragOver(QPoint at) const {
  if (m_pDesign == nullptr || PlayerState().SelfPlayer == nullptr) return false;
  const uint8_t slot = Layout.SlotAt(at.x(), at.y());
  if (slot == NoSlot || slot == DragSource.Slot) return false;
  return m_pDesign->CanPutInSlot(PlayerState().SelfPlayer->Technologies, slot, DragSource.Category, DragSource.Index,
                                 1);
}

void TFEditDesign::imgSlotsDragDrop(QPoint at, TDropKeys keys) {
  // A drop may land elsewhere than the last move event, so the place is tested again; this also
  // guarantees that the design is present.
  if (!imgSlotsDragOver(at) || Layout.HullSlots == nullptr) return;
  const uint8_t target = Layout.SlotAt(at.x(), at.y());
  if (DragSource.Slot == NoSlot)
    DropFromTree(*m_pDesign, *Layout.HullSlots, target, DragSource.Category, DragSource.Index, keys);
  else MoveBetweenSlots(*m_pDesign, *Layout.HullSlots, DragSource.Slot, target, keys);
  AfterChange(DragSource.Category);
}

// A part that came from the tree cannot be dropped back on it.
bool TFEditDesign::trTechDragOver() const { return DragSource.Slot != NoSlot; }

void TFEditDesign::trTechDragDrop(TDropKeys keys) {
  if (!trTechDragOver() || m_pDesign == nullptr) return;
  RemoveToTree(*m_pDesign, DragSource.Slot, keys);
  AfterChange(DragSource.Category);
}

// Expects a design, which both callers have checked. The summary is recalculated before
// ShowSlotCost, whose repaint displays it.
void TFEditDesign::AfterChange(uint8_t category) {
  if (PlayerState().SelfPlayer != nullptr) m_pDesign->CalcSummary(*PlayerState().SelfPlayer);
  // Whether a ship can be sent depends on slot 0, its engine slot, so other components leave the
  // button as it is.
  if (category == tcShipEngine) UpdateSendButton();
  ShowSlotCost(SelectedSlot);
}

// Runs on each edit of the name, including pasted text, and cuts it at the first refused
// character.
void TFEditDesign::eNameChange() {
  const std::string text = Platform::FromQString(Panel.eName->text());
  const std::string cut = FilterDesignName(text);
  if (cut == text) return;
  // Without the blocker setText would call this function again from within itself.
  const QSignalBlocker block(Panel.eName);
  Panel.eName->setText(Platform::ToQString(cut.c_str()));
  Panel.eName->setCursorPosition(Panel.eName->text().size());
}

void TFEditDesign::bnAliaceClick() {
  if (m_pDesign == nullptr) return;
  TFDesignAliace dialog(this);
  dialog.m_Mode = TFDesignAliace::ModeEditor;
  dialog.m_DesignIndex = -1;
  // The dialog is told which design is being edited and the name as typed so far, because the
  // stored name is not updated until sending.
  dialog.m_EditedDesign = m_SlotNumber;
  dialog.m_Letter = m_pDesign->Alias;
  dialog.m_EditedName = Panel.eName->text();
  // Leaving the dialog in another way keeps the old letter.
  if (dialog.exec() != TFDesignAliace::mrDone) return;
  m_pDesign->Alias = static_cast<uint8_t>(dialog.m_Letter);
  SetAliasCaption();
}

void TFEditDesign::bnSendClick() {
  if (m_pDesign == nullptr || PlayerState().SelfPlayer == nullptr) return;
  // The design belongs to the game it was opened in; if another one has been loaded since, the
  // editor closes without sending.
  if (m_Game != GameSerial()) {
    done(mrExit);
    return;
  }
  if (m_SlotNumber != NoDesign) {
    const TDesignItem* replaced = PlayerState().SelfPlayer->Designs.Design(m_SlotNumber);
    // If the design to be replaced is gone or its slot now holds one of another name, sending
    // would overwrite the wrong design, so the editor closes instead.
    if (replaced == nullptr || !(replaced->Name == m_ReplacedName)) {
      done(mrExit);
      return;
    }
  }
  const std::string name = Platform::FromQString(Panel.eName->text());
  const TNameCheck check = CheckDesignName(PlayerState().SelfPlayer->Designs, name.c_str());
  if (check == TNameCheck::Blank) {
    if (Inform) Inform(Platform::ToQString(lblCommonF[1].c_str()), Platform::ToQString(lblCommonF[10].c_str()));
    // A blank name keeps the editor open and returns the cursor to the field.
    Panel.eName->setFocus();
    return;
  }
  if (check == TNameCheck::Taken) {
    if (Inform) Inform(Platform::ToQString(lblCommonF[1].c_str()), m_NameExists);
    return;
  }
  // The name is stored after all checks have passed; if SendDesign then returns false, the window
  // stays open with the design intact.
  m_pDesign->Name = name.c_str();
  if (SendDesign(*m_pDesign, m_SlotNumber)) done(mrSent);
}

// Needs a design. The slot branch tests for one, and the tree has nodes only when FormCreate had
// one to fill it for.
void TFEditDesign::Preview(uint8_t category, uint8_t index, QPoint global) {
  ShowTechPreviewAt(PlayerState().SelfNumber, category, index, global.x(), global.y(), m_pDesign->IsShip() ? 0 : 1);
}

void TFEditDesign::StartDrag(QWidget* source) {
  const TBaseTechnology* item = PlayerState().Technology != nullptr
                                    ? PlayerState().Technology->Item(DragSource.Category, DragSource.Index)
                                    : nullptr;
  auto* drag = new QDrag(source);
  auto* mime = new QMimeData;
  // The byte mostly serves to give the format some content: the drop handlers take the part from
  // DragSource and do not read it.
  mime->setData(kMime, QByteArray(1, static_cast<char>(DragSource.Slot)));
  drag->setMimeData(mime);
  if (item != nullptr) drag->setPixmap(DragPicture(DragSource.Category, *item));
  // The middle of the 64 x 64 picture, so the part hangs centred under the pointer.
  drag->setHotSpot(QPoint(32, 32));
  // Blocks until the drag ends; the enter, move and drop events reach eventFilter during this
  // call, while DragSource is still set.
  drag->exec(Qt::MoveAction);
}

// Returning true consumes an event, false lets the watched control handle it as usual. Events of
// other objects go to QDialog.
bool TFEditDesign::eventFilter(QObject* watched, QEvent* event) {
  const bool inSlots = watched == Panel.imgSlots, tree = watched == trTech->viewport();
  if (!inSlots && !tree) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      if (inSlots) {
        // The right button opens the preview and leaves selection and drag source alone.
        if (mouse->button() == Qt::RightButton) {
          const uint8_t slot = Layout.SlotAt(at.x(), at.y());
          if (m_pDesign != nullptr && slot < m_pDesign->Slots.size() && m_pDesign->Slots[slot].Filled() &&
              PlayerState().SelfPlayer->Technologies.Item(m_pDesign->Slots[slot].Category,
                                                          m_pDesign->Slots[slot].Index) != nullptr)
            Preview(m_pDesign->Slots[slot].Category, m_pDesign->Slots[slot].Index, mouse->globalPosition().toPoint());
        } else if (mouse->button() == Qt::LeftButton && imgSlotsMouseDown(at)) {
          StartDrag(Panel.imgSlots);
        }
        // Presses on the slot picture are consumed whatever the button or result.
        return true;
      }
      QTreeWidgetItem* node = trTech->itemAt(at);
      uint8_t category = 0, index = 0;
      if (mouse->button() == Qt::RightButton) {
        if (node != nullptr) trTech->setCurrentItem(node);
        if (NodeComponent(node, category, index)) Preview(category, index, mouse->globalPosition().toPoint());
        return true;
      }
      if (mouse->button() == Qt::LeftButton && BeginTreeDrag(node)) {
        // The press is consumed and never reaches the tree, so the node has to be made current by
        // hand.
        trTech->setCurrentItem(node);
        StartDrag(trTech);
        return true;
      }
      // A press on a node without a component goes on to the tree, which can then select or expand
      // it.
      return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      const bool ours = drag->mimeData()->hasFormat(kMime);
      const bool accept = ours && (inSlots ? imgSlotsDragOver(drag->position().toPoint()) : trTechDragOver());
      // The enter is always taken, so that the moves that follow say yes or no.
      if (event->type() == QEvent::DragEnter || accept) drag->acceptProposedAction();
      else drag->ignore();
      if (tree && accept) trTech->viewport()->setCursor(GameCursor(10));
      return true;
    }
    case QEvent::DragLeave:
      if (tree) trTech->viewport()->unsetCursor();
      return true;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!drop->mimeData()->hasFormat(kMime)) return true;
      // The keys are read at the moment of the drop, so the player may press or release Ctrl and
      // Shift during the drag.
      const TDropKeys keys = DropKeys(QGuiApplication::queryKeyboardModifiers());
      if (inSlots) imgSlotsDragDrop(drop->position().toPoint(), keys);
      else trTechDragDrop(keys);
      // A drop is not followed by a DragLeave, so the cursor set while moving has to be removed
      // here too.
      if (tree) trTech->viewport()->unsetCursor();
      drop->acceptProposedAction();
      return true;
    }
    default:
      return QDialog::eventFilter(watched, event);
  }
}

}  // namespace Game
