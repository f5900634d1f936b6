/*
 * Builds and serves the scrollable icon grid of objects at the star map's focus. Reload or
 * FocusChanged takes the objects from World().MapFocus, UpdateSizes measures them, Layout fits
 * bitmap, bars and view to the paint box, and Paint draws into Bitmap, which Blit later copies to
 * the widget. Scroll moves the view and repaints. Click turns a widget point back into content
 * coordinates and hands the outcome to TNeighbourActions. World().NeighboursInUse is shared state:
 * it tells a new place from a mere change of focus within the same one.
 */
#include "client/ui/commands/planet/neighbourgrid.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "client/foundation/base/floatcast.h"
#include "client/foundation/config/interfsettings.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/starbase.h"
#include "client/model/world/space/minefield.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/map/backbuffer.h"
#include "platform/gdi/fonts.h"

namespace Game {

namespace {

// Row height and column width at once. Painting and the hit test in Click both divide by it, so
// they must change together.
constexpr int kCell = 32;
constexpr int kRaceColumn = 20;
constexpr int kPlanetPicture = 64;
constexpr int kEmblemCell = 16;
// A planet row's picture is drawn only while the view starts left of it.
constexpr int kPlanetColumns = 96;
// The most a scroll bar counts; larger grids count in steps of Scale.
constexpr int kScrollRange = 32766;

bool IsPlanet(const TListObject* o) { return o != nullptr && o->Type() == otPlanet; }

TPlayer* PlayerOf(uint8_t number) {
  return PlayerState().Players != nullptr ? PlayerState().Players->Player(number) : nullptr;
}

// Takes the -1 of HullIconIndex too: an index outside the list gives null, and the callers then
// draw nothing.
const QImage* Icon(const TImageList* list, int index) {
  if (list == nullptr || index < 0 || index >= static_cast<int>(list->Images.size())) return nullptr;
  return &list->Images[index];
}

// The share of armour lost, in whole percent rounded up; 0 without armour.
// The damages are the server's floats: their sum may be any value at all.
int DamagePercent(double damage, double armour) { return CeilPercent(damage, armour); }

}  // namespace

// A fleet of 3 groups takes 20 + 32 * 3 = 116. UpdateSizes uses the widest row as ContentWidth.
int32_t NeighbourRowWidth(const TListObject& object) {
  switch (object.Type()) {
    case otPlanet:
      return static_cast<const TPlanet&>(object).StarBase != nullptr ? 76 : kPlanetPicture;
    case otFleet:
      return kRaceColumn + kCell * static_cast<const TFleet&>(object).GroupCount();
    default:
      return kCell;
  }
}

int OtherObjectIcon(const TListObject& object) {
  switch (object.Type()) {
    case otWormhole:
      return 0;
    case otMineralPacket:
      return 1;
    case otMineField:
      return 2 + (static_cast<const TMineField&>(object).MineType != 0 ? 1 : 0);
    case otDebris:
      return 4;
    case otBattle:
      return 5;
    default:
      return 6;
  }
}

// The list is cut into four equal blocks, one per race type 0 to 3. With 128 icons a block holds
// 32, so race type 2 with hull 5 gives 2 * 32 + 5 = 69. Hull 32 would run into the next block and
// gives -1; an empty list gives -1 for any hull.
int HullIconIndex(uint8_t raceType, uint8_t hullIndex, int listCount) {
  const int block = listCount / 4;
  if (raceType > 3 || hullIndex >= block) return -1;
  return raceType * block + hullIndex;
}

TDrawBuffer::TDrawBuffer(const TNeighbourControls& controls, const TNeighbourPictures& pictures,
                         TNeighbourActions& actions)
    : Pictures(pictures), m_Controls(controls), m_Actions(actions) {
  World().NeighboursInUse = nullptr;
}

TDrawBuffer::~TDrawBuffer() { Clear(); }

// Touches neither controls nor bitmap; Reload follows it with Layout, which hides the bars and
// paints the bare background.
void TDrawBuffer::Clear() {
  ScrollX = ScrollY = ContentWidth = ContentHeight = 0;
  Objects.clear();
  Scale = 1.0;
  World().NeighboursInUse = nullptr;
}

void TDrawBuffer::Reload() {
  TObject* focus = World().MapFocus;
  if (focus == nullptr || focus->Type() == otDeepSpace) {
    Clear();
    Layout();
    return;
  }
  auto* object = static_cast<TListObject*>(focus);
  TNeighbours* list = object->Neighbours;
  // The scroll position survives a reload of the same list and returns to the origin only when
  // another list comes into use.
  if (list != World().NeighboursInUse) {
    ScrollX = ScrollY = 0;
    World().NeighboursInUse = list;
  }
  Objects.clear();
  // With no neighbour list the focused object stands alone and makes a grid of one row.
  if (list != nullptr) Objects = list->GetSortedObjects();
  else Objects.push_back(object);
  UpdateSizes();
}

// Within the list already shown a new focus needs no new objects: Layout scrolls to the focused
// row and repaints. Any other focus goes through Reload, since Objects would still belong to the
// former place.
void TDrawBuffer::FocusChanged() {
  TObject* focus = World().MapFocus;
  if (focus != nullptr && focus->Type() != otDeepSpace) {
    TNeighbours* list = static_cast<TListObject*>(focus)->Neighbours;
    if (list != nullptr && list == World().NeighboursInUse) {
      Layout();
      return;
    }
  }
  Reload();
}

// Only Objects[0] is tested for the extra planet row, so a planet has to come first in the order.
// A planet with three fleets is 32 * 4 + 32 = 160 high.
void TDrawBuffer::UpdateSizes() {
  ContentWidth = 0;
  for (const TListObject* o : Objects) ContentWidth = std::max(ContentWidth, NeighbourRowWidth(*o));
  if (!Objects.empty()) ContentWidth = std::max(ContentWidth, kCell);
  ContentHeight = kCell * static_cast<int32_t>(Objects.size()) + (!Objects.empty() && IsPlanet(Objects[0]) ? kCell : 0);
  const int32_t m = std::max(ContentWidth, ContentHeight);
  // One factor from the longer side serves both bars. At 65532 pixels it is 65532 / 32766 = 2.0,
  // so one bar unit stands for two pixels.
  Scale = m < kScrollRange + 1 ? 1.0 : static_cast<double>(m) / kScrollRange;
  Layout();
}

// Shifts both edges of an axis together, so the view keeps its size. In a grid 200 wide the view
// 150..249 overshoots by 249 - 200 + 1 = 50 and becomes 100..199. Layout has cut the view to the
// content's size beforehand, so this shift cannot push left or top below zero.
void TDrawBuffer::ClampView() {
  if (ViewRect.left < 0) {
    ViewRect.right -= ViewRect.left;
    ViewRect.left = 0;
  }
  if (ViewRect.top < 0) {
    ViewRect.bottom -= ViewRect.top;
    ViewRect.top = 0;
  }
  if (ContentWidth <= ViewRect.right) {
    const int32_t d = ViewRect.right - ContentWidth + 1;
    ViewRect.left -= d;
    ViewRect.right -= d;
  }
  if (ContentHeight <= ViewRect.bottom) {
    const int32_t d = ViewRect.bottom - ContentHeight + 1;
    ViewRect.top -= d;
    ViewRect.bottom -= d;
  }
}

// The order matters: the bars are chosen first because they take room from the picture, then the
// view is built, moved to the focus and clamped, and only then do the bars get their range and
// position. It ends in Paint, so callers need no repaint of their own.
void TDrawBuffer::Layout() {
  QWidget* image = m_Controls.Image;
  if (image == nullptr) return;
  const int w = image->width(), h = image->height();
  int right = w, bottom = h;
  const QRect place(image->x(), image->y(), w, h);
  QScrollBar* H = m_Controls.SBHor;
  QScrollBar* V = m_Controls.SBVer;
  const int hh = H != nullptr ? H->height() : 0;
  const int vw = V != nullptr ? V->width() : 0;
  // One bar can force the other. In a 100 x 100 box with bars 16 thick, content of 120 x 96 needs
  // the horizontal bar; that leaves 84 pixels of height, less than 96, so the vertical bar comes
  // too.
  if (ContentWidth > right && bottom < ContentHeight) {
    bottom -= hh;
    right -= vw;
  } else if (ContentWidth > right) {
    bottom -= hh;
    if (bottom < ContentHeight) right -= vw;
  } else if (bottom < ContentHeight) {
    right -= vw;
    if (ContentWidth > right) bottom -= hh;
  }
  right = std::max(right, 0);
  bottom = std::max(bottom, 0);
  const bool hVisible = right < ContentWidth;
  const bool vVisible = bottom < ContentHeight;
  // The bars lie over the paint box's lower and right edges.
  const int pRight = place.x() + w, pBottom = place.y() + h;
  if (H != nullptr) {
    H->setVisible(hVisible);
    if (hVisible) H->setGeometry(place.x(), pBottom - hh + 1, pRight - place.x() - (vVisible ? vw : 0), hh);
  }
  if (V != nullptr) {
    V->setVisible(vVisible);
    if (vVisible) V->setGeometry(pRight - vw + 1, place.y(), vw, pBottom - place.y() - (hVisible ? hh : 0));
  }
  if (m_Controls.SBDummy != nullptr) {
    if (hVisible && vVisible && H != nullptr && V != nullptr) {
      m_Controls.SBDummy->move(V->x(), H->y());
      m_Controls.SBDummy->show();
      m_Controls.SBDummy->raise();
    } else {
      m_Controls.SBDummy->hide();
    }
  }
  // Old pixels need not be kept on a size change, since Paint fills the whole surface first. With
  // no room left the image is null, which Paint and Blit test for.
  if (Bitmap.width() != right || Bitmap.height() != bottom)
    Bitmap = right > 0 && bottom > 0 ? QImage(right, bottom, QImage::Format_RGB32) : QImage();
  ImageRect = QRect(0, 0, right, bottom);

  ViewRect = {0, 0, right - 1, bottom - 1};
  // Content smaller than the box shrinks the view. With no objects the right edge is -1 and the
  // width 0.
  if (ViewRect.right > ContentWidth - 1) ViewRect.right = ContentWidth - 1;
  if (ViewRect.bottom > ContentHeight - 1) ViewRect.bottom = ContentHeight - 1;
  ViewRect.left += ScrollX;
  ViewRect.right += ScrollX;
  ViewRect.top += ScrollY;
  ViewRect.bottom += ScrollY;

  // Finds the top of the focused row and moves the view if that row lies outside it. For a planet
  // only the upper 32 pixels are tested.
  int32_t y = 0;
  for (const TListObject* o : Objects) {
    if (o == World().MapFocus) {
      if (y < ViewRect.top) {
        const int32_t d = ViewRect.top - y;
        ViewRect.top -= d;
        ViewRect.bottom -= d;
      } else if (y + kCell > ViewRect.bottom + 1) {
        const int32_t d = y + kCell - ViewRect.bottom;
        ViewRect.top += d;
        ViewRect.bottom += d;
      }
      break;
    }
    y += IsPlanet(o) ? 2 * kCell : kCell;
  }
  ClampView();
  ScrollX = ViewRect.left;
  ScrollY = ViewRect.top;

  if (H != nullptr && hVisible) {
    // The maximum goes first: Qt holds a slider position within its range, and the old range could
    // cut the new position short.
    H->setMaximum(static_cast<int>((ContentWidth - ViewRect.Width()) / Scale));
    H->setSliderPosition(static_cast<int>(ScrollX / Scale));
  }
  if (V != nullptr && vVisible) {
    V->setMaximum(static_cast<int>((ContentHeight - ViewRect.Height()) / Scale));
    V->setSliderPosition(static_cast<int>(ScrollY / Scale));
  }
  Paint();
}

// Hands back through position the bar value for where the view really ended. Lines move 8 pixels,
// pages three quarters of the visible length (150 of 200), so part of the former page stays in
// sight. An unlisted code returns with nothing moved or painted.
void TDrawBuffer::Scroll(bool horizontal, int code, int& position) {
  // A reference to the member itself, so the clamped value stored further down is also what
  // position is computed from.
  int32_t& v = horizontal ? ScrollX : ScrollY;
  const int32_t page = horizontal ? ViewRect.Width() : ViewRect.Height();
  switch (code) {
    case scLineUp:
      v -= 8;
      break;
    case scLineDown:
      v += 8;
      break;
    case scPageUp:
      v = static_cast<int32_t>(v - page * 0.75);
      break;
    case scPageDown:
      v = static_cast<int32_t>(v + page * 0.75);
      break;
    case scThumbTrack:
      v = static_cast<int32_t>(position * Scale);
      break;
    default:
      return;
  }
  const int32_t width = ViewRect.right - ViewRect.left, height = ViewRect.bottom - ViewRect.top;
  ViewRect = {ScrollX, ScrollY, ScrollX + width, ScrollY + height};
  ClampView();
  ScrollX = ViewRect.left;
  ScrollY = ViewRect.top;
  position = static_cast<int>(v / Scale);
  Paint();
}

// Green runs down from y0 and red fills the rest to y1: over 40 pixels with pct 25, red gets 10
// and the colours meet at y0 + 30. pct has to lie in 0..100, or the red line would start outside
// the bar.
void TDrawBuffer::DrawDamageBar(QPainter& painter, int x, int y0, int y1, int pct) const {
  const int len = y1 - y0;
  const int red = len * pct / 100;
  painter.setPen(QPen(QColor(0, 255, 0), 2));
  painter.drawLine(x, y0, x, y0 + len - red);
  painter.setPen(QPen(QColor(255, 0, 0), 2));
  painter.drawLine(x, y0 + len - red, x, y1);
}

// White combined by exclusive or inverts the pixels below, so the dots show on dark and light
// pictures alike. save and restore keep that mode from leaking into later drawing.
void TDrawBuffer::DrawFocusRect(QPainter& painter, const QRect& r) const {
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  painter.restore();
}

// Redraws the visible part from the background up, then asks the widget for a repaint; the pixels
// reach the screen when that paint event calls Blit.
void TDrawBuffer::Paint() {
  if (Bitmap.isNull()) {
    if (m_Controls.Image != nullptr) m_Controls.Image->update();
    return;
  }
  QPainter painter(&Bitmap);
  const QImage* tile = Pictures.StarBackground;
  if (tile != nullptr && tile->width() > 0 && tile->height() > 0) {
    // The focus position in map pixels joins the scroll offset, so the stars shift with both.
    int64_t ox = ScrollX, oy = ScrollY;
    if (World().MapFocus != nullptr) {
      ox += static_cast<int64_t>(World().MapFocus->Position.x * Pictures.MapScale);
      oy += static_cast<int64_t>(World().MapFocus->Position.y * Pictures.MapScale);
    }
    // With a tile 256 wide and ox at -10, dx becomes 246: the first tile starts at -246 and the
    // next at 10.
    int dx = static_cast<int>(ox % tile->width()), dy = static_cast<int>(oy % tile->height());
    // A negative remainder starts the tiles one tile further left (up).
    if (dx < 0) dx += tile->width();
    if (dy < 0) dy += tile->height();
    for (int y = -dy; y < ImageRect.bottom() + 1; y += tile->height())
      for (int x = -dx; x < ImageRect.right() + 1; x += tile->width()) painter.drawImage(x, y, *tile);
  } else {
    painter.fillRect(ImageRect, Qt::black);
  }
  if (!Objects.empty()) {
    // From here on coordinates are content pixels. The tiles were laid in bitmap pixels, so this
    // shift must come after them.
    painter.translate(-ViewRect.left, -ViewRect.top);
    QFont font = Platform::MakeFont("MS Serif", -6);
    painter.setFont(font);
    const int textHeight = QFontMetrics(font).height();
    const int count = static_cast<int>(Objects.size());
    const bool planetFirst = IsPlanet(Objects[0]);
    // The first ship group that can be in sight: a view starting at 100 gives (100 - 20) / 32 = 2,
    // whose icon spans 84 to 115.
    int col0 = (ViewRect.left - kRaceColumn) / kCell;
    if (col0 < 1) col0 = 0;
    int row0 = ViewRect.top / kCell;
    // Under a planet the first visible row may be its lower half.
    int y = kCell * row0;
    if (row0 > 0 && planetFirst) --row0;
    for (int index = row0; index < count && y < ViewRect.bottom; ++index) {
      TListObject* o = Objects[index];
      const int rowTop = y;
      y += kCell;
      TPlayer* owner = PlayerOf(o->Object.IdOwner);
      if (o->Type() == otPlanet) {
        y += kCell;
        if (ViewRect.left >= kPlanetColumns) continue;
        const auto* planet = static_cast<const TPlanet*>(o);
        if (const QImage* sheet = Pictures.PlanetImages; sheet != nullptr && !sheet->isNull()) {
          const QRect cell = IconCellRect(o->Object.IdName, sheet->width());
          if (!cell.isEmpty()) painter.drawImage(QRect(0, rowTop, kPlanetPicture, kPlanetPicture), *sheet, cell);
        }
        if (planet->StarBase != nullptr) {
          TPlayer* sbOwner = PlayerOf(planet->StarBase->Player);
          const TDesignItem* design = sbOwner != nullptr ? sbOwner->Designs.Design(planet->StarBase->Design) : nullptr;
          if (design == nullptr) continue;
          // The full icon count in spite of the name; HullIconIndex does the division by four.
          const int count4 = Pictures.SB32 != nullptr ? static_cast<int>(Pictures.SB32->Images.size()) : 0;
          if (const QImage* icon = Icon(Pictures.SB32, HullIconIndex(design->RaceType, design->HullIndex(), count4)))
            painter.drawImage(52, rowTop + kCell, *icon);
          const auto damage = static_cast<int32_t>(planet->StarBase->Value);
          if (damage > 0)
            DrawDamageBar(painter, 80, rowTop + 33 + textHeight, rowTop + 60, DamagePercent(damage, design->Armor));
        }
        if (o == World().MapFocus)
          DrawFocusRect(painter, QRect(0, rowTop, planet->StarBase != nullptr ? 84 : kPlanetPicture, kPlanetPicture));
      }
      if (ViewRect.left < kRaceColumn && owner != nullptr) {
        // The emblems are 16-pixel cells of one strip; an index past its end draws none.
        if (Pictures.Race16 != nullptr && !Pictures.Race16->Images.empty()) {
          const QImage& strip = Pictures.Race16->Images.front();
          if ((owner->Emblem + 1) * kEmblemCell <= strip.width())
            painter.drawImage(2, rowTop + 2, strip, owner->Emblem * kEmblemCell, 0, kEmblemCell, kEmblemCell);
        }
        painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        painter.drawText(QRect(3, rowTop + 19, 40, textHeight), Qt::AlignLeft | Qt::AlignTop,
                         QString("#%1").arg(owner->Number));
        painter.setPen(Qt::white);
      }
      if (o->Type() == otFleet) {
        if (owner == nullptr) continue;
        const auto* fleet = static_cast<const TFleet*>(o);
        const int groups = fleet->GroupCount();
        const int count4 = Pictures.FT32 != nullptr ? static_cast<int>(Pictures.FT32->Images.size()) : 0;
        for (int g = col0; g < groups; ++g) {
          const int x = kRaceColumn + kCell * g;
          if (x >= ViewRect.right) break;
          const TShipGroup& group = fleet->Groups[g];
          const TDesignItem* design = owner->Designs.Design(group.Design);
          // x comes from the group's index, so a group with no known design leaves its cell empty
          // and the later ones still match the columns in Click.
          if (design == nullptr) continue;
          if (const QImage* icon = Icon(Pictures.FT32, HullIconIndex(design->RaceType, design->HullIndex(), count4)))
            painter.drawImage(x, rowTop, *icon);
          if (!group.Damage.empty()) {
            // The damage is set against the armour of the whole group: 50 on two ships of armour
            // 100 is 50 / 200, or 25 percent.
            double sum = 0;
            for (float d : group.Damage) sum += d;
            DrawDamageBar(painter, x + 28, rowTop + 1 + textHeight, rowTop + 28,
                          DamagePercent(sum, static_cast<double>(design->Armor) * group.Count));
          }
          if (group.Count > 1) {
            const QString text = QString::number(group.Count);
            painter.setPen(Qt::white);
            painter.drawText(QRect(x + 30 - QFontMetrics(font).horizontalAdvance(text), rowTop + 1, 40, textHeight),
                             Qt::AlignLeft | Qt::AlignTop, text);
          }
        }
        if (o == World().MapFocus)
          DrawFocusRect(painter, QRect(kCell * col0, rowTop, kRaceColumn + kCell * groups, kCell));
      } else if (o->Type() != otPlanet) {
        // Drawn in the first column in sight, not a fixed one, so a lone icon stays visible while
        // wide fleets are scrolled sideways.
        if (const QImage* icon = Icon(Pictures.OT32, OtherObjectIcon(*o)))
          painter.drawImage(kCell * col0 + kRaceColumn, rowTop, *icon);
        if (o == World().MapFocus) DrawFocusRect(painter, QRect(kCell * col0, rowTop, 52, kCell));
      }
    }
  }
  painter.end();
  if (m_Controls.Image != nullptr) m_Controls.Image->update();
}

void TDrawBuffer::Blit(QPainter& painter) const {
  if (!Bitmap.isNull()) painter.drawImage(ImageRect.topLeft(), Bitmap, ImageRect);
}

// x and y are paint box pixels and become content pixels by adding the view's origin; screen is
// passed on for placing previews and hints.
void TDrawBuffer::Click(Qt::MouseButton button, int x, int y, const QPoint& screen) {
  if (Objects.empty()) return;
  const int cx = x + ViewRect.left, cy = y + ViewRect.top;
  int col = (cx - kRaceColumn) / kCell;
  if (col < 1) col = 0;
  int row = cy / kCell;
  // Below a planet, cell row 1 is its lower half and row 2 the next object, so the number drops by
  // one: 1 gives Objects[0], 2 gives Objects[1].
  if (row > 0 && IsPlanet(Objects[0])) --row;
  if (row >= static_cast<int>(Objects.size())) return;
  TListObject* obj = Objects[row];
  bool onStarbase = false;
  switch (obj->Type()) {
    case otPlanet: {
      const auto* planet = static_cast<const TPlanet*>(obj);
      // The area of the starbase icon in the planet's lower row. A right click there opens the
      // preview at once; a left click only notes the hit for the decisions below.
      if (planet->StarBase != nullptr && cy >= kCell && cx >= 53 && cx <= 83) {
        if (button == Qt::RightButton) {
          m_Actions.DesignPreview(obj->Object.IdOwner, planet->StarBase->Design, screen);
          return;
        }
        onStarbase = true;
      }
      if (cx > kPlanetColumns) return;
      break;
    }
    case otFleet: {
      const auto* fleet = static_cast<const TFleet*>(obj);
      // Ignores clicks right of the last group and guards the Groups[col] access below.
      if (col >= fleet->GroupCount()) return;
      if (button == Qt::RightButton && cx > kRaceColumn) {
        m_Actions.DesignPreview(obj->Object.IdOwner, fleet->Groups[col].Design, screen);
        return;
      }
      break;
    }
    default:
      if (col > 1) return;
      break;
  }
  // A right click never changes focus or selection; what is left for it here is the race hint of
  // an object with a known owner.
  if (button == Qt::RightButton) {
    if (cx < kRaceColumn && PlayerOf(obj->Object.IdOwner) != nullptr) m_Actions.RaceHint(obj, screen);
    return;
  }
  const bool starbaseView = (InterfaceFlags & vfStarbaseSummary) != 0;
  auto setStarbaseView = [](bool on) {
    if (on) InterfaceFlags |= vfStarbaseSummary;
    else InterfaceFlags &= ~vfStarbaseSummary;
  };
  // The first click on an object only focuses it. For a planet the summary flag is set beforehand,
  // so it already holds when the focus call runs.
  if (obj != World().MapFocus) {
    if (obj->Type() == otPlanet) setStarbaseView(onStarbase);
    m_Actions.FocusMapObject(obj);
    return;
  }
  const bool own = PlayerState().SelfPlayer != nullptr && obj->Object.IdOwner == PlayerState().SelfPlayer->Number;
  // A further click selects an own object. A planet must be hit on the part its summary already
  // shows: with the planet in view, a click on the starbase falls through and switches the
  // summary, and the next one there selects.
  if (obj != World().SelectedObject && own &&
      (obj->Type() == otFleet || (obj->Type() == otPlanet && onStarbase == starbaseView))) {
    if (obj->Type() == otPlanet) setStarbaseView(onStarbase);
    m_Actions.SelectOwnObject(obj);
    return;
  }
  if (obj->Type() == otPlanet) {
    if (onStarbase && !starbaseView) m_Actions.ShowStarbaseSummary(true);
    else if (!onStarbase && starbaseView) m_Actions.ShowStarbaseSummary(false);
  }
}

}  // namespace Game
