#include "client/ui/tables/tablewindows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/tablemodels/statfleet.h"
#include "client/model/tablemodels/statother.h"
#include "client/model/tablemodels/statplanet.h"
#include "client/model/tablemodels/statplayer.h"
#include "client/model/tablemodels/tablesettings.h"
#include "client/model/world/base/object.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/frame/tablewindowlink.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/tables/flttbl.h"
#include "client/ui/tables/othtbl.h"
#include "client/ui/tables/plntbl.h"
#include "client/ui/tables/plrrel.h"
#include "client/ui/tables/score.h"

namespace Game {

namespace {

// Follows one table window for its layout.
class TPlaceKeeper : public QObject {
 public:
  TPlaceKeeper(QWidget* window, TTableLayout& layout) : QObject(window), m_Window(window), m_Layout(layout) {
    // A window the player sizes or moves and leaves open is written a moment
    // after the last step of the drag: a client killed while it is open keeps
    // it too.
    m_Save.setSingleShot(true);
    m_Save.setInterval(kSaveAfterMs);
    QObject::connect(&m_Save, &QTimer::timeout, this, [] { Save(); });
  }

  static constexpr int kSaveAfterMs = 500;

  void Keep() {
    m_Layout.Window.Maximized = m_Window->isMaximized();
    if (m_Layout.Window.Maximized) return;
    const QRect bounds = m_Window->geometry();
    m_Layout.Window.Left = bounds.left();
    m_Layout.Window.Top = bounds.top();
    m_Layout.Window.Width = bounds.width();
    m_Layout.Window.Height = bounds.height();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != m_Window) return false;
    switch (e->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        if (m_Window->isVisible()) {
          Keep();
          m_Save.start();
        }
        break;
      case QEvent::Hide:
        if (e->spontaneous()) break;  // minimised, not closed
        Keep();
        // Closed: the settings are written now, not only at the game's next
        // save, which a killed client never reaches.
        m_Save.stop();
        Save();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static void Save() {
    if ((Server().UniverseState & usLoaded) && GamePath.Length() != 0)
      SaveInterfaceSettings(GamePath.c_str(),
                            MapState().BackBuffer != nullptr ? MapState().BackBuffer->CollapseStep : 0);
  }

  QWidget* m_Window;
  TTableLayout& m_Layout;
  QTimer m_Save;
};

// Set on a table window once it has a place: its saved one, the one it was
// first shown at, or where the player has since moved it.
constexpr char kPlacedProperty[] = "TablePlaced";

const QScreen* ScreenOf(const QWidget* window) {
  return window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
}

// True when a screen's free area holds the whole rectangle.
bool FitsAScreen(const QRect& bounds) {
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().contains(bounds)) return true;
  return false;
}

// A table beside the map (firstPlace) opens at its first place when its saved
// place does not fit the screen (saved on another, larger one).
void PlaceWindow(QWidget* window, TTableLayout& layout, bool firstPlace = false) {
  if (window == nullptr) return;
  const TWindowPlacement& at = layout.Window;
  switch (layout.Placing) {
    case TWindowPlacing::SetBounds:
      if (firstPlace && !FitsAScreen(QRect(at.Left, at.Top, at.Width, at.Height))) break;
      window->setGeometry(at.Left, at.Top, at.Width, at.Height);
      window->setProperty(kPlacedProperty, true);
      break;
    case TWindowPlacing::MoveTo:
      window->move(at.Left, at.Top);
      break;
    case TWindowPlacing::Centre:
      if (const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen()) {
        QRect bounds = window->geometry();
        bounds.moveCenter(screen->availableGeometry().center());
        window->move(bounds.topLeft());
      }
      break;
    case TWindowPlacing::Keep:
      break;
  }
  layout.Placing = TWindowPlacing::Keep;
}

void ShowBeside(QWidget* window, int cascade) {
  if (window == nullptr) return;
  if (!window->property(kPlacedProperty).toBool()) {
    if (const QScreen* screen = ScreenOf(window))
      window->setGeometry(FirstTablePlace(screen->availableGeometry(), cascade));
    window->setProperty(kPlacedProperty, true);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

QRect FirstTablePlace(const QRect& screen, int cascade) {
  constexpr int kMargin = 24, kStep = 32, kWindows = 3;
  const int room = kMargin * 2 + kStep * (kWindows - 1);
  const int width = std::max(1, std::min(screen.width() - room, std::max(720, screen.width() * 3 / 5)));
  const int height = std::max(1, std::min(screen.height() - room, std::max(480, screen.height() * 3 / 5)));
  const int step = kStep * std::clamp(cascade, 0, kWindows - 1);
  return QRect(screen.left() + kMargin + step, screen.top() + kMargin + step, width, height);
}

void TTableWindows::ShowPlanetTable() { ShowBeside(FPlanetTable, 0); }
void TTableWindows::ShowFleetTable() { ShowBeside(FFleetTable, 1); }
void TTableWindows::ShowOtherTable() { ShowBeside(FOtherTable, 2); }

void TTableWindows::ShowScoreWindow() {
  if (FScore != nullptr) ShowModalWindow(FScore);
}

void TTableWindows::ShowPlayerRelations() {
  if (FPlayerRel != nullptr) ShowModalWindow(FPlayerRel);
}

void TTableWindows::RefreshObjectTables() {
  if (FPlanetTable != nullptr) FPlanetTable->bnRefreshClick();
  if (FFleetTable != nullptr) FFleetTable->bnRefreshClick();
  if (FOtherTable != nullptr) FOtherTable->bnRefreshClick();
}

void TTableWindows::RemoveFleetRows(TListObject* object) {
  if (FFleetTable != nullptr) FFleetTable->RemoveObjectRows(object);
}

void TTableWindows::RemoveOtherRows(TListObject* object) {
  if (FOtherTable != nullptr) FOtherTable->RemoveObjectRows(object);
}

// A run of removals: the rows of the objects leaving the world meanwhile go
// from both tables when it ends.
void TTableWindows::BeginRemovalRun() {
  if (FFleetTable != nullptr) FFleetTable->BeginRemovalRun();
  if (FOtherTable != nullptr) FOtherTable->BeginRemovalRun();
}

void TTableWindows::EndRemovalRun() {
  if (FFleetTable != nullptr) FFleetTable->EndRemovalRun();
  if (FOtherTable != nullptr) FOtherTable->EndRemovalRun();
}

void TTableWindows::CloseTableModels() {
  if (FPlanetTable != nullptr) FPlanetTable->DropTable();
  if (FFleetTable != nullptr) FFleetTable->DropTable();
  if (FOtherTable != nullptr) FOtherTable->DropTable();
  if (FScore != nullptr) FScore->DropTable();
  if (FPlayerRel != nullptr) FPlayerRel->DropTable();
}

}  // namespace Game

namespace Game {

void KeepWindowPlace(QWidget* window, TTableLayout& layout) {
  if (window != nullptr) window->installEventFilter(new TPlaceKeeper(window, layout));
}

void TTableWindows::LoadTableSettingsAndPlaceWindows(Platform::TIniFile& ini) {
  LoadTableSettings(ini);
  PlaceWindow(FPlanetTable, TStatPlanet::ClassLayout(), true);
  PlaceWindow(FFleetTable, TStatFleet::ClassLayout(), true);
  PlaceWindow(FOtherTable, TStatOther::ClassLayout(), true);
  PlaceWindow(FScore, TStatPlayer::ClassLayout());
  PlaceWindow(FPlayerRel, TPlayerRel::ClassLayout());
}

}  // namespace Game
