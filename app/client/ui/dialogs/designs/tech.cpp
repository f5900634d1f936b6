/*
 * Lets the player choose a race in a combo, lists the technologies known for it in a tree and
 * shows the selected one in an information panel. FillRaceList fills the combo, ShowPlayer fills
 * the tree from a player and ShowTechnology fills the panel from the current node. These steps
 * share m_TreeFilling, which keeps the widgets' own change signals from starting the next step
 * while a list is half built; a caller that needs the next step must call it itself. Showing the
 * window starts the chain again, as do notices while it is visible.
 */
#include "client/ui/dialogs/designs/tech.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "client/foundation/base/notifykinds.h"
#include "client/foundation/text/gametime.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/ui/dialogs/designs/desgview.h"
#include "client/ui/dialogs/designs/designpanels.h"
#include "client/ui/dialogs/designs/designrules.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/frame/noticerouter.h"
#include "client/ui/techview/componentpanels.h"
#include "client/ui/techview/techtrees.h"
#include "platform/gdi/fonts.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// The cursor and the right click both go by this test, so the pointer promises a preview just
// where HullPreview gives one.
bool IsHull(uint8_t category) { return category == tcShipHull || category == tcOrbitalHull; }

}  // namespace

TFTechnology::TFTechnology(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("FTechnology");
  setProperty("HelpContext", 509);
  setFixedSize(583, 374);
  // The layout is made for this font.
  setFont(Platform::MakeFont("MS Sans Serif", -11));
  cbRace = new QComboBox(this);
  cbRace->setObjectName("cbRace");
  cbRace->setGeometry(8, 8, 198, 22);
  cbRace->setMaxVisibleItems(20);
  trTech = new QTreeWidget(this);
  trTech->setObjectName("trTech");
  trTech->setGeometry(8, 34, 198, 332);
  trTech->header()->hide();
  pnComponent = new QWidget(this);
  pnComponent->setObjectName("pnComponent");
  pnComponent->setGeometry(210, 14, 369, 346);
  BuildTechInfoPanel(pnComponent);
  // The empty picture takes the same rectangle as the panel, and ShowTechnology shows one of the
  // two and hides the other.
  imgNoItem = new Platform::TImage(this);
  imgNoItem->setObjectName("imgNoItem");
  imgNoItem->setGeometry(pnComponent->geometry());
  // These controls were made by BuildTechInfoPanel, so they are looked up by name, and a missing
  // one is passed over. The filter turns a right press on them into HullPreview.
  for (const char* name : {"imgTech", "vFullName"})
    if (QWidget* control = pnComponent->findChild<QWidget*>(name)) control->installEventFilter(this);

  pnComponent->hide();
  imgNoItem->show();
  cbRace->clear();
  trTech->clear();
  m_sCaption = Platform::ControlText("FTechnology", "Caption", "Technologies");
  setWindowTitle(m_sCaption);
  LoadTechInfoTexts(pnComponent);
  // Clearing and filling the combo change its index too; the flag lets a change through to the
  // tree only when no list is being filled.
  connect(cbRace, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_TreeFilling)
      ShowPlayer(PlayerState().Players != nullptr ? PlayerState().Players->Player(SelectedPlayer()) : nullptr);
  });
  connect(trTech, &QTreeWidget::currentItemChanged, this, [this] { ShowTechnology(); });
  if (TMainServices* main = MainServices()) {
    m_Notices.Add(&main->Notices(), nkTechnology, {tnSelfAdded, tnAlienAdded, tnAlienCleared},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkTechnology, subKind, value); });
    m_Notices.Add(&main->Notices(), nkPlayers, {pnList, pnDropped, pnRaceName, pnLanguage},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkPlayers, subKind, value); });
  }
}

// 255 stands for no choice. A stored number above 255 also gives 255 instead of wrapping in the
// byte, where 256 would read as player 0.
uint8_t TFTechnology::ChosenNumber() const {
  if (cbRace->currentIndex() < 0) return 255;
  const int number = cbRace->currentData().toInt();
  return number < 255 ? static_cast<uint8_t>(number) : 255;
}

uint8_t TFTechnology::SelectedPlayer() const {
  const uint8_t chosen = ChosenNumber();
  return chosen < 255 ? chosen : PlayerState().SelfNumber;
}

// The choice is remembered by player number, not by row, because sorting and new names move the
// rows. The tree is left as it is.
void TFTechnology::FillRaceList() {
  const int remembered = cbRace->currentIndex() >= 0 ? ChosenNumber() : -1;
  std::vector<TPlayerName> names;
  if (PlayerState().Players != nullptr) PlayerState().Players->FillNameList(names);
  // The list is sorted by name, as the players read it.
  std::stable_sort(names.begin(), names.end(), [](const TPlayerName& a, const TPlayerName& b) {
    return Platform::ToQString(a.Text.c_str()).localeAwareCompare(Platform::ToQString(b.Text.c_str())) < 0;
  });
  // Runs parallel to the combo's rows, so that the position found in it can serve as the combo's
  // index.
  std::vector<uint8_t> numbers;
  // The old value is put back at the end rather than false, so that a call made during another
  // fill leaves that fill protected.
  const bool filling = m_TreeFilling;
  m_TreeFilling = true;
  cbRace->clear();
  for (const TPlayerName& name : names) {
    cbRace->addItem(Platform::ToQString(name.Text.c_str()), name.Number);
    numbers.push_back(name.Number);
  }
  cbRace->setCurrentIndex(RaceEntryToSelect(numbers, remembered, PlayerState().SelfNumber));
  m_TreeFilling = filling;
}

void TFTechnology::ShowPlayer(const TPlayer* player) {
  // The flag must be down again before ShowTechnology is called, since that returns at once while
  // it is set. The one call at the end stands in for the selection changes held back during the
  // fill.
  m_TreeFilling = true;
  if (player == nullptr) {
    trTech->clear();
    m_TreeFilling = false;
    ShowTechnology();
    return;
  }
  FillTechnologyTree(player->Technologies, trTech);
  setWindowTitle(m_sCaption + " [" + Platform::ToQString(FormatGameDate(player->Technologies.Time())) + "]");
  m_TreeFilling = false;
  ShowTechnology();
}

void TFTechnology::ShowTechnology() {
  if (m_TreeFilling) return;
  const uint8_t number = ChosenNumber();
  const TPlayer* player =
      number < 255 && PlayerState().Players != nullptr ? PlayerState().Players->Player(number) : nullptr;
  QTreeWidgetItem* node = trTech->currentItem();
  const TBaseTechnology* item = nullptr;
  // A node with children is a group heading, so only a leaf is read as a technology.
  if (player != nullptr && node != nullptr && node->childCount() == 0) {
    // The low 16 bits hold the category above the index: 0x0205 is category 2, index 5. Category
    // 0xFF marks a node without a technology.
    const uint32_t data = node->data(0, Qt::UserRole).toUInt() & 0xFFFF;
    if ((data >> 8) != 0xFF) item = player->Technologies.Item(data >> 8, data & 0xFF);
  }
  if (item == nullptr) {
    imgNoItem->show();
    pnComponent->hide();
    return;
  }
  const Qt::CursorShape cursor = IsHull(item->Category) ? Qt::WhatsThisCursor : Qt::ArrowCursor;
  for (const char* name : {"imgTech", "vFullName"})
    if (QWidget* control = pnComponent->findChild<QWidget*>(name)) control->setCursor(cursor);
  pnComponent->show();
  imgNoItem->hide();
  ShowInfo(*item, pnComponent, 0, player->PictureStyle(), player);
}

void TFTechnology::HullPreview(QPoint global) {
  const uint8_t number = ChosenNumber();
  const TPlayer* player =
      number < 255 && PlayerState().Players != nullptr ? PlayerState().Players->Player(number) : nullptr;
  // The node is decoded as in ShowTechnology, and the player must still have the item. Categories
  // other than the hulls end here without a preview.
  QTreeWidgetItem* node = trTech->currentItem();
  if (player == nullptr || node == nullptr) return;
  const uint32_t data = node->data(0, Qt::UserRole).toUInt() & 0xFFFF;
  const uint8_t category = static_cast<uint8_t>(data >> 8), index = static_cast<uint8_t>(data);
  if (!IsHull(category) || player->Technologies.Item(category, index) == nullptr) return;
  ShowDesignPreview(number, category, index, global.x(), global.y());
}

// Runs at every show, because notices that arrive while the window is hidden refresh nothing.
void TFTechnology::FormShow() {
  FillRaceList();
  ShowPlayer(PlayerState().Players != nullptr ? PlayerState().Players->Player(SelectedPlayer()) : nullptr);
}

void TFTechnology::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TFTechnology::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget window does not close on Escape by itself as a QDialog does.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TFTechnology::eventFilter(QObject* watched, QEvent* e) {
  // The right press is consumed even when the item is no hull; other events go on to the control.
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    HullPreview(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

bool TFTechnology::OnNotify(uint8_t kind, uint8_t subKind, intptr_t value) {
  if (kind == nkTechnology) {
    if (isVisible() && (subKind == tnSelfAdded || subKind == tnAlienAdded || subKind == tnAlienCleared) &&
        value == SelectedPlayer())
      ShowPlayer(PlayerState().Players != nullptr ? PlayerState().Players->Player(SelectedPlayer()) : nullptr);
    return true;
  }
  if (kind == nkPlayers) {
    if (!isVisible()) return true;
    if (subKind == pnList || subKind == pnRaceName || subKind == pnLanguage) {
      FillRaceList();
    } else if (subKind == pnDropped) {
      // The player who left may be the one chosen, and the combo's signal is held back during the
      // refill, so the tree has to be filled here by hand.
      FillRaceList();
      ShowPlayer(PlayerState().Players != nullptr ? PlayerState().Players->Player(SelectedPlayer()) : nullptr);
    }
    return true;
  }
  return false;
}

}  // namespace Game
