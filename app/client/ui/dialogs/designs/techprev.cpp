/*
 * Shows one technology in a modal pop-up near a screen point. ShowTechPreviewAt places the window,
 * sets its fields and runs it; the show event then looks the item up through PreviewTechnology and
 * fills the panel. The fields must therefore be set before exec.
 */
#include "client/ui/dialogs/designs/techprev.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "client/model/players/players/players.h"
#include "client/model/players/tech/technology.h"
#include "client/ui/dialogs/designs/designpanels.h"
#include "client/ui/dialogs/designs/designrules.h"
#include "client/ui/techview/componentpanels.h"
#include "platform/gdi/fonts.h"

namespace Game {

namespace {

// The player whose technology the preview shows; null for none (0) or one not
// present.
const TPlayer* PreviewOwner(uint8_t player) {
  return PlayerState().Players != nullptr && player != 0 ? PlayerState().Players->Player(player) : nullptr;
}

}  // namespace

TFTechPreview::TFTechPreview(QWidget* owner) : QDialog(owner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("FTechPreview");
  setProperty("HelpContext", 509);
  // Borderless: a thin line keeps it apart from what lies below.
  setStyleSheet("QDialog#FTechPreview { border: 1px solid #404040; }");
  setFixedSize(369, 346);
  // The layout is made for this font.
  setFont(Platform::MakeFont("MS Sans Serif", -11));
  pnComponent = new QWidget(this);
  pnComponent->setObjectName("pnComponent");
  pnComponent->setGeometry(0, 0, 369, 346);
  pnComponent->setAutoFillBackground(true);
  BuildTechInfoPanel(pnComponent);
  LoadTechInfoTexts(pnComponent);
}

// raceType is set even when null is returned: first the own player's style, or 0 without one, then
// the owner's if he is present. An owner who lacks the item is not helped out from the catalogue.
const TBaseTechnology* PreviewTechnology(uint8_t player, uint8_t category, uint8_t index, uint8_t& raceType) {
  raceType = PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->PictureStyle() : 0;
  const TPlayer* owner = PreviewOwner(player);
  if (owner != nullptr) {
    raceType = owner->PictureStyle();
    return owner->Technologies.Item(category, index);
  }
  return PlayerState().Technology != nullptr ? PlayerState().Technology->Item(category, index) : nullptr;
}

bool TFTechPreview::FormShow() {
  uint8_t raceType = 0;
  const TBaseTechnology* item = PreviewTechnology(m_Player, m_Category, m_Index, raceType);
  if (item == nullptr) return false;
  ShowInfo(*item, pnComponent, m_Flag, raceType, PreviewOwner(m_Player));
  return true;
}

void TFTechPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// When a button press opened the pop-up, the release of that same button already closes it, so it
// shows for as long as the button is held.
void TFTechPreview::mouseReleaseEvent(QMouseEvent*) { done(Rejected); }

void TFTechPreview::keyPressEvent(QKeyEvent* event) {
  // Every key is taken, so none travels on to a parent, and QDialog's own handling of Enter does
  // not run.
  event->accept();
  if (event->key() == Qt::Key_Escape) done(Rejected);
}

void ShowTechPreviewAt(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y, uint8_t flag) {
  TFTechPreview preview;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The constructor fixed the size at 369 by 346, so width and height are right before the window
  // has been shown.
  const TPopupPlace at = PlacePopup(x, y, preview.width(), preview.height(), screen.width(), screen.height());
  preview.move(at.Left, at.Top);
  preview.m_Player = player;
  preview.m_Category = category;
  preview.m_Index = index;
  preview.m_Flag = flag;
  preview.exec();
}

}  // namespace Game
