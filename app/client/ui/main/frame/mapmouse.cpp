#include "client/ui/main/frame/mapmouse.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "client/foundation/config/sessionstate.h"
#include "client/model/players/planetbuilding.h"
#include "client/model/world/core/neighbours.h"
#include "client/model/world/core/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/worldplayers.h"
#include "client/model/world/planets/planet.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/scannerview.h"
#include "platform/gdi/canvas.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

bool g_ScreenCursorSet = false;

constexpr Platform::TColor kRubberColour = 0x008000;

double Scale() { return BackBuffer != nullptr ? BackBuffer->Scale : 0.0; }

TRect CurrentView() { return MapSession != nullptr ? MapSession->ViewRect() : VisibleRect; }

TListObject* HitAt(const TPoint& p, uint8_t type, int32_t radius) {
  return ObjectDatabase != nullptr ? ObjectDatabase->HitTest(p, type, radius) : nullptr;
}

// A radius of N pixels in map units.
int32_t PixelRadius(int n) { return static_cast<int32_t>(n / Scale()); }

bool IsOwnPlanetOrFleet(const TObject* o) {
  return o != nullptr && (o->Type() == otPlanet || o->Type() == otFleet) &&
         o->Object.IdOwner == WorldPlayers().SelfNumber();
}

TObjectKey KeyOf(const QVariant& data) {
  const QList<QVariant> words = data.toList();
  TObjectKey key;
  if (words.size() == 2) {
    key.Word = words[0].toUInt();
    key.IdName = words[1].toUInt();
  }
  return key;
}

}  // namespace

bool HoldsMessages(int32_t state) {
  return state == mmsMeasure || state == mmsWayPoint || state == mmsView || state == mmsMarkerNew ||
         state == mmsMarkerPoint;
}

bool HoldsRepaint(int32_t state) {
  return state == mmsMeasure || state == mmsWayPoint || state == mmsMarkerNew || state == mmsMarkerPoint;
}

void SetScreenCursor(int number) {
  if (number == 0) {
    if (g_ScreenCursorSet) QGuiApplication::restoreOverrideCursor();
    g_ScreenCursorSet = false;
    return;
  }
  if (g_ScreenCursorSet) QGuiApplication::changeOverrideCursor(GameCursor(number));
  else QGuiApplication::setOverrideCursor(GameCursor(number));
  g_ScreenCursorSet = true;
}

QPoint WayPointCell(int x, int y) { return QPoint(x - x % 10 + 5, y - y % 10 + 5); }

void TFMain::SetMapMouseState(int32_t state) {
  MapMouseState = state;
  MapDragMode = static_cast<uint8_t>(state);
}

QPoint TFMain::UniverseToScreen(const TPoint& p) const {
  const TRect view = CurrentView();
  const double scale = Scale();
  return QPoint(static_cast<int>((p.x - view.left) * scale), static_cast<int>((p.y - view.top) * scale));
}

bool TFMain::IsAddWayPointsMode() const { return pnCmdFT_bnAddWPs->isChecked(); }
bool TFMain::IsSetRouteMode() const { return pnCmdPT_bnSetRoute->isChecked(); }
bool TFMain::IsMDTargetMode() const { return pnSumSB_bnMDTarget->isChecked(); }

void TFMain::DrawRubberLine(const QPoint& from, const QPoint& to, bool clip) {
  if (BackBuffer == nullptr || BackBuffer->ScreenPicture().isNull()) return;
  QPoint a = from, b = to;
  if (clip && ClipLineToView(a, b) == -1) return;
  {
    Platform::TCanvas canvas(BackBuffer->ScreenPicture());
    canvas.Pen.Color = kRubberColour;
    canvas.Pen.Mode = Platform::PenMode::NotXor;
    canvas.MoveTo(a.x(), a.y());
    canvas.LineTo(b.x(), b.y());
    canvas.Pen.Mode = Platform::PenMode::Copy;
  }
  Scanner->update(QRect(a, b).normalized().adjusted(-1, -1, 1, 1));
}

// The object under a pixel within 10 pixels, else a new point of open space at
// the centre of the 10-pixel cell, kept on the map.
static TObject* WayPointTargetAt(int x, int y) {
  TPoint p;
  ScreenToUniverse(p, x, y);
  if (TListObject* o = HitAt(p, 255, PixelRadius(10))) return o;
  const QPoint cell = WayPointCell(x, y);
  TPoint q;
  ScreenToUniverse(q, cell.x(), cell.y());
  const int32_t last = MapSize() - 1;
  return new TDeepSpace(std::clamp(q.x, 0, last), std::clamp(q.y, 0, last));
}

void TFMain::ScannerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  if (!(UniverseState & usLoaded) || ObjectDatabase == nullptr || Scale() <= 0.0) return;
  SetMapMouseState(mmsNone);
  TPoint p;
  ScreenToUniverse(p, x, y);
  const bool ctrl = shift & Qt::ControlModifier;
  const bool sh = shift & Qt::ShiftModifier;

  if (MarkerDrawingActive()) {
    if (button == Qt::LeftButton) MarkerMouseDown(button, shift, x, y);
    return;
  }

  if (button == Qt::LeftButton) {
    TListObject* selection = SelectedObject;
    if (selection == nullptr) {
      // With nothing selected a click considers planets only.
      TListObject* o = HitAt(p, otPlanet, -1);
      if (o == nullptr) return;
      if (FocusObject == nullptr || !(o->Position == FocusObject->Position)) FocusMapObject(o, false);
      if (o->Object.IdOwner == WorldPlayers().SelfNumber()) SelectOwnObject(o, false);
      return;
    }
    if (selection->Type() == otPlanet) {
      auto* planet = static_cast<TPlanet*>(selection);
      if (ctrl || IsSetRouteMode()) {
        TPlanet* target = AsPlanet(HitAt(p, otPlanet, -1));
        // The route belongs to the production record: without one there is nothing to route.
        if (target == nullptr || planet->m_pBuilding == nullptr) return;
        CurrentPlanet = planet;
        if (TPlanetBuilding::SendRoute(target)) {
          planet->m_pBuilding->RouteTarget = target == planet ? nullptr : target;
          UniverseState |= usRedrawMap;
        }
        pnCmdPT_bnSetRoute->setChecked(false);
        SetScreenCursor(0);
        Scanner->setCursor(GameCursor(7));
        return;
      }
      if (sh || IsMDTargetMode()) {
        if (!(planet->Planet.Flags & plMassDriver)) return;
        TPlanet* target = AsPlanet(HitAt(p, otPlanet, -1));
        if (target == nullptr || planet->m_pBuilding == nullptr || planet->StarBase == nullptr) return;
        CurrentPlanet = planet;
        if (TPlanetBuilding::SendMDTarget(target)) {
          planet->StarBase->MDTarget = target == planet ? nullptr : target;
          UniverseState |= usRedrawMap;
        }
        pnSumSB_bnMDTarget->setChecked(false);
        SetScreenCursor(0);
        Scanner->setCursor(GameCursor(7));
        return;
      }
    } else if (selection->Type() == otFleet) {
      if (sh || ctrl || IsAddWayPointsMode()) {
        SetCommandMode(cmdFleetTasks);
        TWayPointEditing fallback;
        TWayPointEditing& editor = WayPointEditor ? *WayPointEditor : fallback;
        if (sh && ctrl) {
          if (TListObject* t = HitAt(p, otPlanet, -1)) editor.AddWayPointAt(t, true);
          return;
        }
        TObject* t = HitAt(p, 255, PixelRadius(10));
        if (t == nullptr) {
          const QPoint cell = WayPointCell(x, y);
          TPoint q;
          ScreenToUniverse(q, cell.x(), cell.y());
          if (!OnMap(q)) return;
          t = new TDeepSpace(q.x, q.y);
        }
        editor.AddWayPointAt(t, ctrl);
        return;
      }
      if (WayPointEditor && WayPointEditor->HasEditedCopy()) {
        const int i = WayPointEditor->WayPointAt(p);
        // The first waypoint stands for where the fleet is: it never moves.
        if (i > 0) {
          SetMapMouseState(mmsWayPoint);
          DragIndex = i;
          TObject* previous = WayPointEditor->WayPointTarget(i - 1);
          DragP1 = SavedP1 = previous ? UniverseToScreen(previous->Position) : QPoint(x, y);
          DragP3 = SavedP3 = QPoint(x, y);
          DrawRubberLine(DragP1, DragP3, true);
          TObject* next = i + 1 < WayPointEditor->WayPointCount() ? WayPointEditor->WayPointTarget(i + 1) : nullptr;
          if (next != nullptr) {
            DragP2 = SavedP2 = UniverseToScreen(next->Position);
            DrawRubberLine(SavedP3, DragP2, true);
          } else {
            DragP2 = SavedP2 = DragP3;
          }
          WayPointEditor->SelectWayPoint(i);
          SetScreenCursor(5);
          return;
        }
      }
    }
    // A general click: focus, then select, then cycle through the point.
    TListObject* o = HitAt(p, 255, -1);
    if (o == nullptr) return;
    TObject* focus = FocusObject;
    if (focus == nullptr || !(o->Position == focus->Position) || focus->Type() == otDeepSpace) {
      FocusMapObject(o, false);
      return;
    }
    if (focus != SelectedObject && IsOwnPlanetOrFleet(focus)) {
      SelectOwnObject(focus, false);
      return;
    }
    auto* here = static_cast<TListObject*>(focus);
    if (here->Neighbours != nullptr) {
      TListObject* next = here->Neighbours->NextObject(here, 0);
      if (next != nullptr && next != here) FocusMapObject(next, false);
    }
    return;
  }

  if (button == Qt::RightButton) {
    TListObject* o = nullptr;
    if (sh && ctrl) {
      o = HitAt(p, otPlanet, -1);
      if (o == nullptr) return;
    } else if (sh) {
      TListObject* anchor = HitAt(p, 255, -1);
      if (anchor == nullptr) return;
      SetMapMouseState(mmsMeasure);
      MeasureAnchor = anchor;
      DragP1 = UniverseToScreen(anchor->Position);
      DragP2 = QPoint(x, y);
      DrawRubberLine(DragP1, DragP2, false);
      ShowMeasureReadout(p.x, p.y);
      SetScreenCursor(8);
      return;
    } else if (ctrl) {
      SetMapMouseState(mmsView);
      DragP1 = QPoint(static_cast<int>(x / Scale()), static_cast<int>(y / Scale()));
      SetScreenCursor(5);
      return;
    }
    if (o == nullptr) o = HitAt(p, 255, -1);
    if (o == nullptr) return;
    MNeighbours->clear();
    std::vector<TListObject*> objects;
    if (o->Neighbours == nullptr) objects.push_back(o);
    else objects = o->Neighbours->GetSortedObjects();
    for (size_t i = 0; i < objects.size(); ++i) {
      TListObject* object = objects[i];
      if (i > 0 && object->Type() != objects[i - 1]->Type()) MNeighbours->addSeparator();
      QAction* item = MNeighbours->addAction(MenuItemText(Platform::ToQString(object->GetName().c_str())));
      // The item keeps the object's key: the object may leave the world while the menu is open.
      const TObjectKey key = object->MakeKey();
      item->setData(QList<QVariant>{QVariant(key.Word), QVariant(key.IdName)});
      item->setCheckable(true);
      item->setChecked(object == SelectedObject);
      connect(item, &QAction::triggered, this, [this, item] { MNeighboursClick(item); });
    }
    MNeighbours->popup(Scanner->mapToGlobal(UniverseToScreen(o->Position)));
  }
}

void TFMain::MNeighboursClick(QAction* item) {
  if (item == nullptr || !item->data().isValid()) return;
  TListObject* object = FindObject(KeyOf(item->data()));
  if (object == nullptr) return;
  if (IsOwnPlanetOrFleet(object)) SelectOwnObject(object, false);
  else FocusMapObject(object, false);
}

void TFMain::ScannerMouseMove(Qt::MouseButtons held, Qt::KeyboardModifiers shift, int x, int y) {
  if (!(UniverseState & usLoaded) || Scale() <= 0.0) return;
  switch (MapMouseState) {
    case mmsView: {
      if (!(held & Qt::RightButton)) {
        ScannerMouseUp(Qt::RightButton, shift, x, y);
        return;
      }
      const QPoint q(static_cast<int>(x / Scale()), static_cast<int>(y / Scale()));
      if (q != DragP1 && BackBuffer != nullptr) {
        BackBuffer->DragView({DragP1.x(), DragP1.y()}, {q.x(), q.y()});
        DragP1 = q;
      }
      return;
    }
    case mmsMeasure: {
      if (!(held & Qt::RightButton)) {
        ScannerMouseUp(Qt::RightButton, shift, x, y);
        return;
      }
      TPoint q;
      ScreenToUniverse(q, x, y);
      const TRect view = CurrentView();
      if (q.x >= MapSize()) {
        q.x = MapSize() - 1;
        x = static_cast<int>((q.x - view.left) * Scale());
      }
      if (q.y >= MapSize()) {
        q.y = MapSize() - 1;
        y = static_cast<int>((q.y - view.top) * Scale());
      }
      DrawRubberLine(DragP1, DragP2, false);
      DragP2 = QPoint(x, y);
      DrawRubberLine(DragP1, DragP2, false);
      ShowMeasureReadout(q.x, q.y);
      return;
    }
    case mmsWayPoint: {
      if (!(held & Qt::LeftButton)) {
        ScannerMouseUp(Qt::LeftButton, shift, x, y);
        return;
      }
      TObject* t = WayPointTargetAt(x, y);
      DrawRubberLine(DragP1, DragP3, true);
      DrawRubberLine(SavedP3, DragP2, true);
      DragP3 = SavedP3 = UniverseToScreen(t->Position);
      DragP1 = SavedP1;
      DrawRubberLine(DragP1, DragP3, true);
      if (WayPointEditor && DragIndex + 1 < WayPointEditor->WayPointCount()) {
        DragP2 = SavedP2;
        DrawRubberLine(SavedP3, DragP2, true);
      } else {
        DragP2 = SavedP2 = DragP3;
      }
      ShowPointReadout(DragIndex, t);
      if (t->Type() == otDeepSpace) delete t;
      return;
    }
    case mmsMarkerNew:
    case mmsMarkerPoint:
      MarkerMouseMove(held, shift, x, y);
      return;
    default:
      break;
  }
  // Hover: the cursor tells what a click would do.
  if (MarkerDrawingActive()) {
    MarkerMouseMove(held, shift, x, y);
    return;
  }
  const TListObject* selection = SelectedObject;
  if (selection == nullptr) return;
  const bool modifier = (shift & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
  int cursor = 7;
  if (selection->Type() == otPlanet) {
    if (modifier || IsSetRouteMode() || IsMDTargetMode()) cursor = 8;
  } else if (selection->Type() == otFleet) {
    TPoint p;
    ScreenToUniverse(p, x, y);
    if (modifier || IsAddWayPointsMode()) cursor = 8;
    else if (WayPointEditor && WayPointEditor->IsWayPointAt(p)) cursor = 4;
  } else {
    return;
  }
  if (Scanner->property("CursorNumber").toInt() != cursor) {
    Scanner->setProperty("CursorNumber", cursor);
    Scanner->setCursor(GameCursor(cursor));
  }
}

void TFMain::ScannerMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  const int32_t state = MapMouseState;
  int cursor = 7;
  switch (state) {
    case mmsView:
      break;
    case mmsMeasure:
      DrawRubberLine(DragP1, DragP2, false);
      UpdateFocusStatus();
      break;
    case mmsWayPoint:
      DrawRubberLine(DragP1, DragP3, true);
      DrawRubberLine(SavedP3, DragP2, true);
      if (WayPointEditor && WayPointEditor->HasEditedCopy() && Scale() > 0.0)
        WayPointEditor->DropWayPoint(DragIndex, WayPointTargetAt(x, y));
      cursor = 4;
      break;
    case mmsMarkerNew:
    case mmsMarkerPoint:
      MarkerMouseUp(button, shift, x, y);
      cursor = state == mmsMarkerNew ? 7 : 4;
      break;
    default:
      return;
  }
  SetScreenCursor(0);
  Scanner->setProperty("CursorNumber", cursor);
  Scanner->setCursor(GameCursor(cursor));
  SetMapMouseState(mmsNone);
}

void TFMain::SetMapPickMode(QAbstractButton* button) {
  SetScreenCursor(0);
  int cursor = 7;
  if (button == pnCmdPT_bnSetRoute || button == pnSumSB_bnMDTarget) {
    QToolButton* other = button == pnCmdPT_bnSetRoute ? pnSumSB_bnMDTarget : pnCmdPT_bnSetRoute;
    if (button->isChecked()) {
      other->setChecked(false);
      cursor = 8;
    }
  }
  Scanner->setProperty("CursorNumber", cursor);
  Scanner->setCursor(GameCursor(cursor));
}

}  // namespace Game
