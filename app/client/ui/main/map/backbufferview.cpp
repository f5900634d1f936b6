// The view half of TBackBuffer: zoom, layout, scrolling, dragging, the copy to
// the screen and the focus arrow, which follow the world's focus and selection.
#include <QRegion>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/space/mapcanvas.h"
#include "client/model/world/space/marker.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mappaths.h"
#include "client/ui/main/map/markerdraw.h"
#include "client/ui/main/map/starmap.h"

namespace Game {

QPoint MapToPixel(int32_t x, int32_t y) {
  const double s = MapState().BackBuffer != nullptr ? MapState().BackBuffer->Scale : 0.0;
  using Platform::TMapCanvas;
  return QPoint(static_cast<int>(TMapCanvas::MapPixel(x, s) - TMapCanvas::MapPixel(World().VisibleRect.left, s)),
                static_cast<int>(TMapCanvas::MapPixel(y, s) - TMapCanvas::MapPixel(World().VisibleRect.top, s)));
}

namespace {

constexpr double kZoomFactors[11] = {0.08, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0, 8.0, 36.0};

// Keeps a rectangle of the map's width inside the map (left and top first).
void ClampToMap(TRect& r) {
  const int32_t size = MapSize();
  if (r.left < 0) {
    r.right -= r.left;
    r.left = 0;
  }
  if (r.top < 0) {
    r.bottom -= r.top;
    r.top = 0;
  }
  if (r.right >= size) {
    r.left -= r.right - size + 1;
    r.right = size - 1;
  }
  if (r.bottom >= size) {
    r.top -= r.bottom - size + 1;
    r.bottom = size - 1;
  }
}

void MoveRect(TRect& r, int32_t dx, int32_t dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

void SetBar(QScrollBar* bar, int maximum, int position, int page, int large, int small) {
  bar->setProperty("Tag", 1);
  bar->setMinimum(0);
  bar->setMaximum(std::max(0, maximum));
  bar->setPageStep(std::max(1, page));
  bar->setSingleStep(std::max(1, small));
  bar->setProperty("LargeChange", large);
  bar->setValue(position);
  bar->setProperty("Tag", 0);
}

bool IsTagged(const QScrollBar* bar) { return bar->property("Tag").toInt() == 1; }

// The boxes of the arrowheads a moved picture redraws, as parts of their
// own beside the strips it redraws anyway. A box around arrowheads far
// apart takes in the undamaged picture between them, which its pass then
// draws again for nothing; but every pass also costs the look-ups of what
// reaches its part (the strokes, the sectors) whatever the part's size. So
// boxes whose common box takes in little that neither covers (an
// arrowhead's place before and after a short move, arrowheads of lines
// that cross) become that box, and the others stay apart, however many.
// The bound drew the new sizes of the largest galaxy with the fewest
// instructions, on one thread and on eight, of those tried (none, 2,048,
// 8,192 and 32,768 pixels). The parts overlap neither each other nor the
// strips.
std::vector<QRect> ArrowParts(const std::vector<QRect>& arrows, const QRegion& strips, const QRect& all) {
  constexpr int64_t kLeastWorthAPart = 2048;  // pixels
  const auto area = [](const QRect& r) { return static_cast<int64_t>(r.width()) * r.height(); };
  std::vector<QRect> boxes;
  for (const QRect& a : arrows) {
    QRect box = a.intersected(all);
    if (box.isEmpty()) continue;
    // A merged box may meet another in turn, so it is taken out and tried
    // against them all again.
    for (size_t i = 0; i < boxes.size();) {
      const QRect both = boxes[i].united(box);
      const int64_t waste = area(both) - area(boxes[i]) - area(box) + area(boxes[i].intersected(box));
      if (waste < kLeastWorthAPart) {
        box = both;
        boxes[i] = boxes.back();
        boxes.pop_back();
        i = 0;
      } else {
        ++i;
      }
    }
    boxes.push_back(box);
  }
  std::vector<QRect> parts;
  QRegion taken = strips;
  for (const QRect& box : boxes) {
    for (const QRect& r : QRegion(box).subtracted(taken)) parts.push_back(r);
    taken += box;
  }
  return parts;
}

}  // namespace

void SetMapViewRect(const TRect& rect) {
  World().VisibleRect = rect;
  const double scale = MapState().BackBuffer != nullptr ? MapState().BackBuffer->Scale : 0.0;
  const int32_t grow = scale > 0.0 ? static_cast<int32_t>(15.0 / scale) : 0;
  const int32_t last = MapSize() - 1;
  World().DrawClipRect = {std::max(0, rect.left - grow), std::max(0, rect.top - grow),
                          std::min(last, rect.right + grow), std::min(last, rect.bottom + grow)};
}

void PaintStarMap() {
  if (MapState().BackBuffer == nullptr) return;
  if (!MapState().BackBuffer->MovePicture()) {
    if (World().ObjectDatabase != nullptr) DrawStarMapOnBackground(*World().ObjectDatabase);
    else MapState().BackBuffer->DrawBackground();
    MapState().BackBuffer->KeepPass();
  }
  MapState().BackBuffer->PaintScanner();
  Server().UniverseState &= static_cast<uint16_t>(~usRedrawMap);
}

uint64_t TBackBuffer::PictureStamp() const {
  // Everything the pass reads besides the world's objects and the view.
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(DrawFlags);
  mix(static_cast<uint32_t>(IdxZoom));
  mix(static_cast<uint32_t>(GreedStep));
  mix(static_cast<uint32_t>(ScanRange));
  mix(static_cast<uint32_t>(MnrScale));
  mix(static_cast<uint32_t>(PathFilterMode));
  mix(PathFilterKinds);
  mix(static_cast<uint32_t>(MineFieldFilterMode));
  mix(static_cast<uint32_t>(MarkerFilterMode));
  mix(CommonSet(csPlainBackground) ? 1 : 0);
  mix(reinterpret_cast<uintptr_t>(World().MapFocus));
  mix(reinterpret_cast<uintptr_t>(World().SelectedObject));
  mix(reinterpret_cast<uintptr_t>(SelectedOwnObject()));
  mix(reinterpret_cast<uintptr_t>(World().EditedMarker));
  mix(MapState().FocusHighlight);
  mix(reinterpret_cast<uintptr_t>(MapState().MapRoutes));
  mix(reinterpret_cast<uintptr_t>(MapState().PlayerColorHook));
  mix(reinterpret_cast<uintptr_t>(World().ObjectDatabase));
  return h;
}

void TBackBuffer::KeepPass() {
  m_Pass.Valid = !IntroMode && !m_Bitmap.isNull() && Scale > 0.0;
  m_Pass.Visible = World().VisibleRect;
  m_Pass.Clip = World().DrawClipRect;
  m_Pass.Scale = Scale;
  m_Pass.Size = m_Bitmap.size();
  m_Pass.Stamp = PictureStamp();
  m_Pass.Changes = World().ObjectDatabase != nullptr ? World().ObjectDatabase->Changes : 0;
}

void TBackBuffer::ShiftBitmap(int dx, int dy) {
  const int w = m_Bitmap.width(), h = m_Bitmap.height();
  if (dx == 0 && dy == 0) return;
  m_pCanvas->Picture();
  // Row by row in the order that reads each row before it is written.
  const int count = w - std::abs(dx);
  const int from = std::max(0, dx), to = std::max(0, -dx);
  const auto moveRow = [&](int y) {
    const int source = y + dy;
    if (source < 0 || source >= h || count <= 0) return;
    const auto* in = reinterpret_cast<const QRgb*>(m_Bitmap.constScanLine(source));
    auto* out = reinterpret_cast<QRgb*>(m_Bitmap.scanLine(y));
    std::memmove(out + to, in + from, sizeof(QRgb) * static_cast<size_t>(count));
  };
  if (dy >= 0)
    for (int y = 0; y < h; ++y) moveRow(y);
  else
    for (int y = h - 1; y >= 0; --y) moveRow(y);
}

bool TBackBuffer::PictureMayMove() const {
  if (!m_Pass.Valid || IntroMode || World().ObjectDatabase == nullptr || m_Bitmap.isNull()) return false;
  // The marker editor's handles and the focus highlight are placed by the
  // view's edges, not by the galaxy: those pictures are drawn whole.
  const bool handles = World().EditedMarker != nullptr && MapState().MarkerEditor.EditorOn;
  return !handles && MapState().FocusHighlight == 0 && Scale == m_Pass.Scale && m_Pass.Stamp == PictureStamp() &&
         m_Pass.Changes == World().ObjectDatabase->Changes;
}

bool TBackBuffer::MovePicture() {
  const bool asked = m_ScrollPass;
  m_ScrollPass = false;
  // The picture of the last pass as it was before the paint box changed
  // size, released whatever this pass does.
  QImage kept;
  kept.swap(m_KeptPicture);
  if (!asked || !PictureMayMove()) return false;
  const bool resized = m_Bitmap.size() != m_Pass.Size;
  if (resized && kept.size() != m_Pass.Size) return false;
  using Platform::TMapCanvas;
  const int w = m_Bitmap.width(), h = m_Bitmap.height();
  const int ow = m_Pass.Size.width(), oh = m_Pass.Size.height();
  const TRect was = m_Pass.Visible, wasClip = m_Pass.Clip;
  const int64_t oldX = TMapCanvas::MapPixel(was.left, Scale), oldY = TMapCanvas::MapPixel(was.top, Scale);
  const int64_t newX = TMapCanvas::MapPixel(World().VisibleRect.left, Scale),
                newY = TMapCanvas::MapPixel(World().VisibleRect.top, Scale);
  const int64_t dx = newX - oldX, dy = newY - oldY;
  if (std::abs(dx) >= std::min(w, ow) || std::abs(dy) >= std::min(h, oh)) return false;
  const bool across = was.left != World().VisibleRect.left || wasClip.left != World().DrawClipRect.left ||
                      wasClip.right != World().DrawClipRect.right || dx != 0 || w != ow;
  const bool down = was.top != World().VisibleRect.top || wasClip.top != World().DrawClipRect.top ||
                    wasClip.bottom != World().DrawClipRect.bottom || dy != 0 || h != oh;
  if (!across && !down) {
    MovedParts.clear();
    ++MovedPictures;
    return true;
  }

  // A mark whose point the old or the new drawing rectangle leaves out, next
  // to an edge of the view, reaches this far in. A name reaches as far as
  // half its width: the names whose points only one of the two rectangles
  // holds are redrawn in boxes of their own, as the arrowheads are, rather
  // than in strips as wide as half the widest name along the edges.
  const int reachAcross = kMarkOverhang + 1;
  std::vector<QRect> boxes;
  if (across) {
    const TRect& now = World().DrawClipRect;
    const int32_t top = std::min(wasClip.top, now.top), bottom = std::max(wasClip.bottom, now.bottom);
    const TRect strips[2] = {{std::min(wasClip.left, now.left), top, std::max(wasClip.left, now.left), bottom},
                             {std::min(wasClip.right, now.right), top, std::max(wasClip.right, now.right), bottom}};
    for (const TRect& strip : strips)
      for (uint32_t i = 0; i < World().ObjectDatabase->SectorTotal(); ++i) {
        TSector& sector = World().ObjectDatabase->Sector(i);
        if (sector.Rect.left <= strip.right && sector.Rect.right >= strip.left && sector.Rect.top <= strip.bottom &&
            sector.Rect.bottom >= strip.top)
          ChangedPlanetNameBoxes(sector, strip, wasClip, now, boxes);
      }
  }
  const int reachDown = kMarkOverhang + 1;

  const int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
  if (resized) {
    // The old picture where the new view has it; the rest is drawn below.
    m_pCanvas->Picture();
    Platform::BitBlt(m_Bitmap, -ix, -iy, ow, oh, kept, 0, 0);
  } else {
    ShiftBitmap(ix, iy);
  }
  // What the old picture did not hold, and the strips along the old view's
  // edges and the new one's where the two draw differently.
  const QRect all = m_Bitmap.rect();
  const QRect old(-ix, -iy, ow, oh);
  const QRegion uncovered = QRegion(all).subtracted(QRegion(old));
  std::vector<QRect> parts;
  if (across) {
    parts.push_back(QRect(old.left(), 0, reachAcross, h));
    parts.push_back(QRect(old.right() + 1 - reachAcross, 0, reachAcross, h));
    parts.push_back(QRect(0, 0, reachAcross, h));
    parts.push_back(QRect(w - reachAcross, 0, reachAcross, h));
  }
  if (down) {
    parts.push_back(QRect(0, old.top(), w, reachDown));
    parts.push_back(QRect(0, old.bottom() + 1 - reachDown, w, reachDown));
    parts.push_back(QRect(0, 0, w, reachDown));
    parts.push_back(QRect(0, h - reachDown, w, reachDown));
  }
  // The arrowheads of lines the old or the new view cuts sit in the middle
  // of the part inside that view.
  const TClipBounds oldBounds = {0, ow - 1, 0, oh - 1};
  if ((DrawFlags & dfPaths) != 0) {
    // The strokes that reach either view (collected again first when the
    // view has left the area the last collection was for).
    const std::vector<TPathStroke>& strokes = PathStrokesOfPass(*World().ObjectDatabase, all.united(old));
    CutArrowBoxes(strokes, ArrowStrokesOfPass(), oldX, oldY, oldBounds, newX, newY, boxes);
  }
  if (MarkerFilterMode != fiNone)
    for (uint32_t i : MarkerSectorsOfPass())
      if (i < World().ObjectDatabase->SectorTotal())
        MarkerCutArrowBoxes(World().ObjectDatabase->Sector(i), oldX, oldY, oldBounds, newX, newY, boxes);

  // What the move uncovered and the strips, as a region, each of its
  // rectangles drawn by a pass of its own. A region is cut into bands of
  // rows; a picture moved only across is redrawn in columns that reach from
  // top to bottom, so it is cut into bands of columns instead (rows and
  // columns swapped before and after): fewer, taller parts. Each part's
  // pass costs the rasterizer the whole outline of every circle it meets
  // (the scan ranges), however little of it the part shows.
  const bool columns = across && !down;
  const auto turned = [columns](const QRect& r) { return columns ? QRect(r.y(), r.x(), r.height(), r.width()) : r; };
  QRegion turnedStrips;
  for (const QRect& r : uncovered) turnedStrips += turned(r);
  for (const QRect& p : parts) turnedStrips += turned(p.intersected(all));
  std::vector<QRect> rects;
  QRegion strips;
  for (const QRect& r : turnedStrips) {
    rects.push_back(turned(r));
    strips += rects.back();
  }
  // The arrowheads' and the names' boxes as small parts of their own: merged
  // into the region, they would cut its columns into pieces at their rows.
  for (const QRect& r : ArrowParts(boxes, strips, all)) rects.push_back(r);
  m_ScreenMove = {true, QPoint(-ix, -iy), QRect(0, 0, ow, oh), MapState().FocusMarkerRect};
  DrawStarMapParts(*World().ObjectDatabase, rects, true);
  MovedParts = std::move(rects);
  m_Pass.Visible = World().VisibleRect;
  m_Pass.Clip = World().DrawClipRect;
  m_Pass.Size = m_Bitmap.size();
  ++MovedPictures;
  return true;
}

void TBackBuffer::SetControls(QWidget* scanner, QScrollBar* horizontal, QScrollBar* vertical, QWidget* corner) {
  // The bars of an earlier call answer no more: the window hosts the map
  // again at each game, and a bar answering twice scrolled and drew twice.
  for (const QMetaObject::Connection& c : m_BarConnections) QObject::disconnect(c);
  m_BarConnections.clear();
  m_pScanner = scanner;
  m_pHorizontal = horizontal;
  m_pVertical = vertical;
  m_pCorner = corner;
  for (QScrollBar* bar : {horizontal, vertical}) {
    if (bar == nullptr) continue;
    const bool across = bar == horizontal;
    m_BarConnections.push_back(
        QObject::connect(bar, &QScrollBar::actionTriggered, bar, [this, bar, across](int action) {
          if (IsTagged(bar)) return;
          const int code = ScrollCodeOf(action, -1);
          if (code >= 0) ScrollView(across, code, bar->sliderPosition());
          // Every scroll ends with an end-of-scroll, as the platform's bars send it;
          // a dragged thumb ends when it is released.
          if (code != scThumbTrack) ScrollView(across, scEndScroll, bar->sliderPosition());
        }));
    m_BarConnections.push_back(QObject::connect(bar, &QScrollBar::sliderReleased, bar, [this, bar, across] {
      if (!IsTagged(bar)) ScrollView(across, scEndScroll, bar->sliderPosition());
    }));
  }
}

void TBackBuffer::EndIntro() {
  m_pCanvas->Font.Name = "MS Serif";
  DrawBackground();
  PaintScanner();
  IntroMode = false;
  MapState().FocusMarkerRect = QRect();
  const double units = UnitsPerLightYear();
  const double p = Server().ServerParams.MapScale;
  // A server that sends no scale or no light year leaves the zooms it would
  // divide by zero at 0; such a zoom shows nothing instead of failing.
  const double base = units > 0.0 && p > 0.0 ? 600.0 / (std::sqrt(p) * units * 7.0) : 0.0;
  for (int i = 0; i < 11; ++i) ZoomTable[i] = base * kZoomFactors[i];
  ZoomTable[11] = units > 0.0 ? 600.0 / units : 0.0;
  ScrollUnit = MapSize() * (1.0 / 32766);
  SetZoom(IdxZoom);
}

void TBackBuffer::SetZoom(int32_t index) {
  if (index < 0 || index >= kZoomSteps) return;
  IdxZoom = index;
  Scale = ZoomTable[index];
  if (OnZoomChanged) OnZoomChanged(index);
  TObject* focus = World().MapFocus;
  const bool keep = focus != nullptr && CommonSet(csAutoFocus) && World().MapSession != nullptr &&
                    InRect(World().MapSession->ViewRect(), focus->Position.x, focus->Position.y);
  if (!keep) World().MapFocus = nullptr;
  UpdateView();
  World().MapFocus = focus;
}

void TBackBuffer::UpdateView() {
  if (IntroMode || World().MapSession == nullptr || Scale <= 0.0) return;
  const QSize box = PaintBoxSize();
  int w = box.width();
  int h = box.height();
  const int32_t size = MapSize();
  const int64_t m = static_cast<int64_t>(size * Scale);
  const bool horizontal = m_pHorizontal != nullptr && m > w;
  const bool vertical = m_pVertical != nullptr && m > h;
  if (m_pScanner != nullptr) {
    const QRect area = m_pScanner->geometry();
    const int statusTop = area.y() + area.height();
    const int commandLeft = area.x() + area.width();
    if (horizontal) {
      const int bw = commandLeft - (vertical ? m_pVertical->width() : 0);
      m_pHorizontal->setGeometry(area.x(), statusTop - m_pHorizontal->height(), bw - area.x(), m_pHorizontal->height());
      h -= m_pHorizontal->height();
    }
    if (vertical) {
      const int bh = statusTop - (horizontal ? m_pHorizontal->height() : 0);
      m_pVertical->setGeometry(commandLeft - m_pVertical->width(), area.y(), m_pVertical->width(), bh - area.y());
      w -= m_pVertical->width();
    }
    if (m_pCorner != nullptr) {
      if (horizontal && vertical) {
        m_pCorner->setGeometry(m_pVertical->x(), m_pHorizontal->y(), m_pCorner->width(), m_pCorner->height());
        m_pCorner->show();
        m_pCorner->raise();
      } else {
        m_pCorner->hide();
      }
    }
  } else {
    if (horizontal) h -= m_pHorizontal->height();
    if (vertical) w -= m_pVertical->width();
  }
  if (m_pHorizontal != nullptr) {
    m_pHorizontal->setVisible(horizontal);
    if (horizontal) m_pHorizontal->raise();
  }
  if (m_pVertical != nullptr) {
    m_pVertical->setVisible(vertical);
    if (vertical) m_pVertical->raise();
  }
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (m_Bitmap.width() != w || m_Bitmap.height() != h) {
    // The last pass's picture, for a redraw that moves it into the new size.
    m_pCanvas->Picture();
    m_KeptPicture = m_Pass.Valid && m_Bitmap.size() == m_Pass.Size ? m_Bitmap : QImage();
    ResizeBitmap(w, h);
  }
  ClientRect = {0, 0, w, h};

  TRect r = {0, 0, static_cast<int32_t>((w - 1) / Scale), static_cast<int32_t>((h - 1) / Scale)};
  if (r.right - r.left + 1 > size) r.right = size - 1;
  if (r.bottom - r.top + 1 > size) r.bottom = size - 1;
  MoveRect(r, Origin.x, Origin.y);
  TPoint c;
  if (World().MapFocus != nullptr) {
    c = World().MapFocus->Position;
  } else {
    const TRect view = World().MapSession->ViewRect();
    c = {static_cast<int32_t>((view.left + view.right) * 0.5), static_cast<int32_t>((view.top + view.bottom) * 0.5)};
  }
  MoveRect(r, static_cast<int32_t>(c.x - (r.left + r.right) * 0.5),
           static_cast<int32_t>(c.y - (r.top + r.bottom) * 0.5));
  ClampToMap(r);
  Origin = {r.left, r.top};
  PlaceScrollBars(r);
  MapState().ClipBounds = {ClientRect.left, ClientRect.right - 1, ClientRect.top, ClientRect.bottom - 1};
  World().MapSession->SetViewRect(r);
}

void TBackBuffer::Recenter() {
  // Read first: a new view asks for a redraw itself.
  const bool pending = (Server().UniverseState & usRedrawMap) != 0;
  UpdateView();
  Server().UniverseState |= usRedrawMap;
  if (pending || World().MapSession == nullptr || !PictureMayMove()) return;
  m_ScrollPass = true;
  World().MapSession->RefreshScanner();
  m_ScrollPass = false;
}

void TBackBuffer::PlaceScrollBars(const TRect& r) {
  const double unit = ScrollUnit > 0.0 ? ScrollUnit : 1.0;
  const auto set = [&](QScrollBar* bar, int32_t origin, int32_t extent) {
    if (bar == nullptr || bar->isHidden()) return;
    SetBar(bar, static_cast<int>((MapSize() - extent) / unit), static_cast<int>(origin / unit),
           static_cast<int>(extent / unit), static_cast<int>(extent / unit * 0.75),
           static_cast<int>(static_cast<int32_t>(10 / Scale) / unit));
  };
  set(m_pHorizontal, r.left, r.right - r.left + 1);
  set(m_pVertical, r.top, r.bottom - r.top + 1);
}

void TBackBuffer::ScrollView(bool horizontal, int code, int position) {
  if (World().MapSession == nullptr) return;
  switch (code) {
    case scLineUp:
    case scLineDown:
    case scPageUp:
    case scPageDown:
    case scThumbTrack: {
      m_EndScrollLatch = false;
      TRect r = World().MapSession->ViewRect();
      MoveRect(r, -Origin.x, -Origin.y);
      const int32_t value = static_cast<int32_t>(position * ScrollUnit);
      if (horizontal) Origin.x = value;
      else Origin.y = value;
      MoveRect(r, Origin.x, Origin.y);
      ClampToMap(r);
      Origin = {r.left, r.top};
      // Nothing else waits to be drawn: the picture may move with the view.
      m_ScrollPass = (Server().UniverseState & usRedrawMap) == 0;
      World().MapSession->SetViewRect(r);
      World().MapSession->RefreshScanner();
      m_ScrollPass = false;
      break;
    }
    case scEndScroll:
      if (!m_EndScrollLatch) {
        m_EndScrollLatch = true;
        // The view the scroll ended on is told again (the server hears of it
        // now); the picture of it needs no redraw when the scroll's own redraw
        // drew it and nothing else has asked for one.
        const bool pending = (Server().UniverseState & usRedrawMap) != 0;
        World().MapSession->SetViewRect(World().MapSession->ViewRect());
        if (!pending && m_Pass.Valid && m_Pass.Visible == World().VisibleRect)
          Server().UniverseState &= static_cast<uint16_t>(~usRedrawMap);
      }
      break;
    default:
      break;
  }
}

void TBackBuffer::DragView(const TPoint& from, const TPoint& to) {
  if (World().MapSession == nullptr) return;
  TRect r = World().MapSession->ViewRect();
  MoveRect(r, from.x - to.x, from.y - to.y);
  ClampToMap(r);
  Origin = {r.left, r.top};
  const double unit = ScrollUnit > 0.0 ? ScrollUnit : 1.0;
  for (QScrollBar* bar : {m_pHorizontal, m_pVertical}) {
    if (bar == nullptr) continue;
    bar->setProperty("Tag", 1);
    bar->setValue(static_cast<int>((bar == m_pHorizontal ? Origin.x : Origin.y) / unit));
    bar->setProperty("Tag", 0);
  }
  m_ScrollPass = (Server().UniverseState & usRedrawMap) == 0;
  World().MapSession->SetViewRect(r);
  World().MapSession->RefreshScanner();
  m_ScrollPass = false;
}

void TBackBuffer::PaintScanner() {
  const TScreenMove move = m_ScreenMove;
  m_ScreenMove = TScreenMove();
  const bool drawnOn = m_ScreenDrawnOn;
  m_ScreenDrawnOn = false;
  m_pCanvas->Picture();
  const QSize box = PaintBoxSize();
  if (m_Screen.size() != box) m_Screen = QImage(box, QImage::Format_RGB32);
  if (m_Screen.isNull()) return;
  if (IntroMode) {
    m_Screen.fill(Qt::black);
    const int w = std::min(box.width(), ClientRect.right);
    const int h = std::min(box.height(), ClientRect.bottom);
    const int dx = (box.width() - w) / 2;
    const int dy = (box.height() - h) / 2;
    Platform::StretchBlt(m_Screen, Platform::WinRect(dx, dy, box.width() - dx, box.height() - dy), m_Bitmap,
                         QRect(0, 0, w, h));
    ShowOnPaintBox(m_Screen.rect());
    return;
  }
  const QRect client = Platform::WinRect(ClientRect.left, ClientRect.top, ClientRect.right, ClientRect.bottom);
  Platform::BitBlt(m_Screen, client.x(), client.y(), client.width(), client.height(), m_Bitmap, client.x(), client.y());
  if (move.Pending && !drawnOn && m_pScanner != nullptr && client == m_Bitmap.rect()) {
    // The paint box moves what it showed of the old picture with it (the
    // window system copies it where it can) and repaints the rest: what it
    // could not move, the parts drawn anew and the focus arrow's old place.
    const QRect area = move.Old.united(move.Old.translated(move.By)).intersected(client);
    m_pScanner->scroll(move.By.x(), move.By.y(), area);
    for (const QRect& r : QRegion(client).subtracted(area.translated(move.By).intersected(area))) ShowOnPaintBox(r);
    for (const QRect& part : MovedParts) ShowOnPaintBox(part);
    if (!move.Arrow.isNull()) ShowOnPaintBox(move.Arrow.translated(move.By));
  } else {
    ShowOnPaintBox(m_Screen.rect());
  }
  DrawFocusMarker(BlinkState);
}

void TBackBuffer::DrawFocusMarker(bool on) {
  const TObject* focus = World().MapFocus;
  if (focus == nullptr || !InRect(World().DrawClipRect, focus->Position.x, focus->Position.y) || m_Screen.isNull())
    return;
  m_pCanvas->Picture();
  const QPoint p = MapToPixel(focus->Position);
  bool large = false;
  if (SelectedOwnObject() != nullptr) {
    const double dx = static_cast<double>(focus->Position.x) - SelectedOwnObject()->Position.x;
    const double dy = static_cast<double>(focus->Position.y) - SelectedOwnObject()->Position.y;
    large = static_cast<int64_t>(std::sqrt(dx * dx + dy * dy)) == 0;
  }
  const QRect dest = large ? Platform::WinRect(p.x() - 6, p.y() + 10, p.x() + 7, p.y() + 24)
                           : Platform::WinRect(p.x() - 4, p.y() + 6, p.x() + 5, p.y() + 16);
  const QRect left = MapState().FocusMarkerRect;
  if (left.isNull() && !on) return;
  // The place the marker leaves is restored and the one it takes drawn before
  // either is shown: a blink, in the same place, is one update of the box.
  if (!left.isNull())
    Platform::BitBlt(m_Screen, left.x(), left.y(), left.width(), left.height(), m_Bitmap, left.x(), left.y());
  MapState().FocusMarkerRect = dest;
  bool drawn = false;
  const int maskX = large ? 82 : 64;
  const QRect mask(maskX, 0, dest.width(), dest.height());
  const QRect picture(maskX + dest.width(), 0, dest.width(), dest.height());
  if (on && ScannerSheet.rect().contains(mask) && ScannerSheet.rect().contains(picture)) {
    Platform::StretchBlt(m_Screen, dest, ScannerSheet, mask, Platform::RasterOp::SrcAnd);
    Platform::StretchBlt(m_Screen, dest, ScannerSheet, picture, Platform::RasterOp::SrcPaint);
    drawn = true;
  }
  if (!left.isNull() && (left != dest || !drawn)) ShowOnPaintBox(left);
  if (drawn) ShowOnPaintBox(dest);
}

void ScreenToUniverse(TPoint& out, int px, int py) {
  if (World().MapSession == nullptr || MapState().BackBuffer == nullptr || MapState().BackBuffer->Scale <= 0.0) return;
  // The inverse of MapToPixel: the point drawn at the pixel.
  const TRect view = World().MapSession->ViewRect();
  const double s = MapState().BackBuffer->Scale;
  using Platform::TMapCanvas;
  out = {TMapCanvas::MapUnit(px + TMapCanvas::MapPixel(view.left, s), s),
         TMapCanvas::MapUnit(py + TMapCanvas::MapPixel(view.top, s), s)};
}

int ScrollCodeOf(int sliderAction, int otherwise) {
  switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub:
      return scLineUp;
    case QAbstractSlider::SliderSingleStepAdd:
      return scLineDown;
    case QAbstractSlider::SliderPageStepSub:
      return scPageUp;
    case QAbstractSlider::SliderPageStepAdd:
      return scPageDown;
    case QAbstractSlider::SliderMove:
      return scThumbTrack;
    case QAbstractSlider::SliderToMinimum:
      return scTop;
    case QAbstractSlider::SliderToMaximum:
      return scBottom;
    default:
      return otherwise;
  }
}

}  // namespace Game
