/*
 * Shows a popup with the summary of one design or other item, taken either from a player or from a
 * battle record. The two Show functions fill in the fields and run the popup modally; showing it
 * triggers FormShow, which paints the panel, and hiding it triggers FormClose, which drops what
 * the painting needed. A mouse release or Escape ends it.
 */
#include "client/ui/dialogs/designs/desgview.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/players/players.h"
#include "client/model/world/battles/battlehistory.h"
#include "client/ui/dialogs/designs/designrules.h"
#include "client/ui/techview/designpicture.h"
#include "client/ui/techview/designsummary.h"
#include "platform/gdi/fonts.h"
#include "platform/ui/imagecontrol.h"

namespace Game {

namespace {

constexpr const char* kViewSection = "FCmdDesign";

// Uses the form's own size, so that size must be fixed first, as the constructor does. Coordinates
// are measured against the primary screen.
void Place(QWidget& form, int32_t x, int32_t y) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const TPopupPlace at = PlacePopup(x, y, form.width(), form.height(), screen.width(), screen.height());
  form.move(at.Left, at.Top);
}

}  // namespace

TFDesignPreview::TFDesignPreview(QWidget* owner) : QDialog(owner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("FDesignPreview");
  // Borderless: a thin line keeps it apart from what lies below.
  setStyleSheet("QDialog#FDesignPreview { border: 1px solid #404040; }");
  setFixedSize(512, 408);
  // The layout is made for this font.
  setFont(Platform::MakeFont("MS Sans Serif", -11));
  pnComponent = new QWidget(this);
  pnComponent->setObjectName("pnComponent");
  pnComponent->setGeometry(4, 0, 508, 408);
  pnComponent->setAutoFillBackground(true);
  TDesignPanelParts parts;
  parts.build = true;
  Panel = BuildDesignPanel(pnComponent, parts);
  LoadDesignPanelTexts(Panel, kViewSection);
}

// Does nothing if hiding the popup has already run FormClose, because m_bPainted is then false.
TFDesignPreview::~TFDesignPreview() { FormClose(); }

// Returns false when there is nothing to paint. showEvent ignores the result, so the popup still
// appears, with an empty panel.
bool TFDesignPreview::FormShow() {
  // Set before the early returns, so that FormClose also tidies up after a showing that painted
  // nothing.
  m_bPainted = true;
  if (m_pBattle != nullptr) {
    Panel.pnBuild->hide();
    const TBHPlayer* participant = m_pBattle->FindParticipant(m_Player);
    const TDesignItem* design = participant != nullptr ? participant->GetDesign(m_Index) : nullptr;
    // A design the record lacks is not painted: the panel stays empty.
    if (design == nullptr || PlayerState().SelfPlayer == nullptr) return false;
    // Player numbers repeat from game to game, so the game must match too before the own player's
    // present state is used for the summary.
    if (m_pBattle->GameId == Server().ServerParams.StarMapId && m_Player == PlayerState().SelfNumber) {
      PaintDesignSummary(pnComponent, PlayerState().SelfPlayer, DesignCategory, design->HullIndex(), nullptr, design,
                         NoSlot);
    } else {
      // A design of another game or player is shown with exactly its own
      // technologies.
      m_pTempPlayer = std::make_unique<TPlayer>(*design);
      PaintDesignSummary(pnComponent, m_pTempPlayer.get(), DesignCategory, design->HullIndex(), nullptr, design,
                         NoSlot);
    }
    return true;
  }
  // The build part is shown just for the own player's designs, not for other players or other
  // categories.
  Panel.pnBuild->setVisible(m_Player == PlayerState().SelfNumber && m_Category == DesignCategory);
  TPlayer* player = PlayerState().Players != nullptr ? PlayerState().Players->Player(m_Player) : nullptr;
  if (player == nullptr) return false;
  // Only in the design category is m_Index a design slot, so the test for an empty slot is limited
  // to it.
  if (m_Category == DesignCategory && player->Designs.Design(m_Index) == nullptr) return false;
  PaintSummary(*player, pnComponent, m_Category, m_Index, nullptr, NoSlot);
  return true;
}

void TFDesignPreview::FormClose() {
  if (!m_bPainted) return;
  m_bPainted = false;
  m_pTempPlayer.reset();
  // Drops the pointer without deleting the record. A later showing would read from the player list
  // unless m_pBattle is set again.
  m_pBattle = nullptr;
}

void TFDesignPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFDesignPreview::hideEvent(QHideEvent* event) {
  FormClose();
  QDialog::hideEvent(event);
}

void TFDesignPreview::mouseReleaseEvent(QMouseEvent*) { done(Rejected); }

void TFDesignPreview::keyPressEvent(QKeyEvent* event) {
  // Every key is accepted, so none travels on to the owner; only Escape closes the popup.
  event->accept();
  if (event->key() == Qt::Key_Escape) done(Rejected);
}

void ShowDesignPreview(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y) {
  TFDesignPreview preview;
  Place(preview, x, y);
  preview.m_Player = player;
  preview.m_Category = category;
  preview.m_Index = index;
  // The fields must be set by now, since exec() shows the popup and FormShow reads them at once.
  preview.exec();
}

void ShowBattleDesignPreview(const TBattleHistory* battle, uint8_t player, uint8_t design, int32_t x, int32_t y) {
  TFDesignPreview preview;
  Place(preview, x, y);
  preview.m_Player = player;
  preview.m_Category = DesignCategory;
  preview.m_Index = design;
  // A non-null record sends FormShow down its battle branch. The popup keeps only a pointer, so
  // the record has to live until exec() returns.
  preview.m_pBattle = battle;
  preview.exec();
}

}  // namespace Game
