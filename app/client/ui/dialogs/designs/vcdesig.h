// The design window: a drop-down list chooses what the tree shows (own
// designs, own hulls, or the designs of other players as far as they are
// known); the design panel shows the selected design or hull, read-only. The
// buttons open the design editor on a copy or an upgrade of the selection,
// drop an own design, and set its alias letter; dragging one own design onto
// another of the same hull asks the server to relate them. The window follows
// the design, player and technology notifications while it is open.
//
// Created hidden at start and kept until the program ends; shown modally from
// the main menu.
#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "client/foundation/base/tstring.h"
#include "client/ui/dialogs/designs/designpanels.h"
#include "client/ui/dialogs/designs/designrules.h"
#include "client/ui/main/frame/noticerouter.h"
#include "client/ui/techview/designpicture.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Game {

class TPlayer;

class TFCmdDesign : public QWidget {
  Q_OBJECT

 public:
  explicit TFCmdDesign(QWidget* owner = nullptr);

  QComboBox* cbShow;
  QLabel* vFreePlace;
  QTreeWidget* trTech;
  QPushButton *bnCopy, *bnUpgrade, *bnDelete, *bnAliace, *bnBPlane;
  Platform::TImage* imgNoItem;
  QWidget* pnComponent;
  TDesignPanel Panel;

  QString m_Caption;
  QString m_CheckRelation;

  // The node shown: category (255 a design) and index (255 none).
  uint8_t NodeCategory = 255, NodeIndex = 255;
  uint8_t SelectedSlot = NoSlot;
  uint8_t DraggedDesign = 255;
  TPlayer* ShownPlayer = nullptr;
  TDesignSlotMap Layout;

  // Asks the player (title, text): true on OK. Tests answer it themselves.
  std::function<bool(const QString& title, const QString& text)> Confirm;
  // Opens the design editor on the design (slot number 255: a new one) and
  // returns when it is closed; tests may look at it instead.
  std::function<void(uint8_t slotNumber, std::unique_ptr<TDesignItem> design)> OpenEditor;

  int ShowMode() const;
  void RefillTree(int mode);
  void FormShow();
  void trTechChange();
  void bnCopyClick();
  void bnUpgradeClick();
  void bnDeleteClick();
  void bnAliaceClick();
  // The battle-plan editor on the design's default plan.
  void bnBPlaneClick();
  void imgSlotsMouseDown(QPoint at, Qt::MouseButton button, QPoint global);
  // Drag of own design source onto the node: accepted, and on a drop asked
  // and sent.
  bool trTechDragOver(QTreeWidgetItem* target) const;
  void trTechDragDrop(QTreeWidgetItem* target);
  // Handles a model notification; true when it is marked handled.
  bool OnNotify(uint8_t kind, uint8_t subKind, intptr_t value);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The notices it handles, with the main window's services while they exist.
  TNoticeSubscriptions m_Notices;
  // An own design as the window names it across a question: its number, its
  // name and the game it belongs to (designs come and go meanwhile).
  struct TOwnDesign {
    bool Known = false;
    uint8_t Index = 255;
    TString Name;
    uint32_t Game = 0;
  };
  TOwnDesign OwnDesign(uint8_t index) const;
  bool StillOwnDesign(const TOwnDesign& asked) const;
  void SetCaption(uint32_t time, bool withDate);
  void ShowSlotCost(uint8_t slot);
  void Paint(TDesignSlotMap* layout);
  bool m_Refilling = false;
  QPoint m_PressAt;
};

}  // namespace Game
