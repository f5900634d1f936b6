// The ship design editor: a tree of the components the own player owns that
// fit the design's hull kind, and the design panel with the hull's slot
// picture, the name, the alias button, the cost of the whole design, the cost
// of the selected slot and a summary. Components are dragged from the tree
// onto a slot and from a slot back onto the tree (Ctrl: as many as fit or all,
// Shift: half, plain: one); Send queues the design command and the server's
// design message then updates the model. The editor never changes the own
// design list itself.
//
// The design window opens it for one showing, on a new design (slot number
// 255) or on a copy of own design N that is to replace it (slot number N),
// and hands over the design it built; the editor owns it from then on.
#pragma once
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "client/foundation/base/tstring.h"
#include "client/ui/dialogs/designs/designpanels.h"
#include "client/ui/dialogs/designs/designrules.h"
#include "client/ui/techview/designpicture.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Game {

class TDesignItem;

class TFEditDesign : public QDialog {
  Q_OBJECT

 public:
  enum { mrSent = 1, mrExit = 2 };

  TFEditDesign(QWidget* owner, uint8_t slotNumber, std::unique_ptr<TDesignItem> design);
  ~TFEditDesign() override;

  uint8_t m_SlotNumber;
  std::unique_ptr<TDesignItem> m_pDesign;
  QString m_NameExists;
  QString m_AliasCaption;

  QTreeWidget* trTech;
  QWidget* pnComponent;
  TDesignPanel Panel;
  QPushButton* bnSend;
  QPushButton* bnExit;

  // The slot selected in the picture (255 none) and where the drag began:
  // slot 255 for the tree.
  uint8_t SelectedSlot = NoSlot;
  struct TDragSource {
    uint8_t Slot = NoSlot, Category = 255, Index = 255;
  } DragSource;
  TDesignSlotMap Layout;

  // Tells the player something (title, text) and asks (true on OK); tests
  // answer them themselves.
  std::function<void(const QString& title, const QString& text)> Inform;

  void FormCreate();
  void UpdateSendButton();
  void ShowSlotCost(uint8_t slot);
  // Repaints the design keeping the name typed, with the selected slot framed.
  void Repaint();
  // Left press on the slot picture: selects or deselects the slot under the
  // point; true when a drag may begin from it (a filled slot).
  bool imgSlotsMouseDown(QPoint at);
  // Left press on a tree node naming an owned component: the drag's source.
  bool BeginTreeDrag(QTreeWidgetItem* node);
  bool imgSlotsDragOver(QPoint at) const;
  void imgSlotsDragDrop(QPoint at, TDropKeys keys);
  bool trTechDragOver() const;
  void trTechDragDrop(TDropKeys keys);
  void eNameChange();
  void bnAliaceClick();
  void bnSendClick();
  void SetAliasCaption();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The design an upgrade replaces, as it was when the editor opened: the
  // design list changes while the editor shows, and an upgrade goes to that
  // design or nowhere.
  TString m_ReplacedName;
  uint32_t m_Game = 0;
  // The component named by a tree node, when the own player owns it.
  bool NodeComponent(QTreeWidgetItem* node, uint8_t& category, uint8_t& index) const;
  void AfterChange(uint8_t category);
  void StartDrag(QWidget* source);
  void Preview(uint8_t category, uint8_t index, QPoint global);
};

// The modifier keys of a drop as the editor reads them.
TDropKeys DropKeys(Qt::KeyboardModifiers modifiers);

}  // namespace Game
