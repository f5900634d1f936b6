// TDrawBuffer: the icon grid of the neighbours page, drawn off screen into one
// bitmap and copied onto the page's paint box. It shows every object standing
// at the star map's focus point, top to bottom in neighbour order: the planet
// in two rows (its 64 x 64 picture with the starbase's hull icon and damage
// bar), each fleet as a row of ship-group icons with ship counts and damage
// bars, any other object as one icon; a race column on the left holds each
// owner's emblem and number. The grid scrolls with the page's two bars, whose
// units are content pixels divided by Scale so that grids of 32767 pixels or
// more still fit their range; clicks focus, select, switch the summary between
// the planet and its starbase, and open design previews and the race hint.
//
// Content coordinates: pixels of the whole grid, (0, 0) at the top left of
// the first row; x 0..19 is the race column, 32-pixel cells from x 20 on; a
// planet takes rows 0 and 1, every other object one 32-pixel row.
#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <Qt>
#include <cstdint>
#include <vector>

class QScrollBar;
class QWidget;

namespace Game {

class TListObject;
class TNeighbours;
class TObject;
struct TImageList;

// The page's controls the grid works on.
struct TNeighbourControls {
  QWidget* Image = nullptr;  // the paint box
  QScrollBar* SBHor = nullptr;
  QScrollBar* SBVer = nullptr;
  QWidget* SBDummy = nullptr;
};

// The pictures the grid draws: the planet sheet, the star tile and the four
// image lists of the main window. Missing ones are skipped.
struct TNeighbourPictures {
  const QImage* PlanetImages = nullptr;
  const QImage* StarBackground = nullptr;
  const TImageList* SB32 = nullptr;
  const TImageList* FT32 = nullptr;
  const TImageList* OT32 = nullptr;
  const TImageList* Race16 = nullptr;  // one strip of 16-pixel emblems
  // Pixels per map unit of the star map (the background follows the focus).
  double MapScale = 0;
};

// What a click asks of the main window; the page answers with the real
// window, a test with its own.
class TNeighbourActions {
 public:
  virtual ~TNeighbourActions() = default;
  virtual void FocusMapObject(TObject* object) = 0;
  virtual void SelectOwnObject(TObject* object) = 0;
  // The summary shows the focused planet's starbase (true) or the planet.
  virtual void ShowStarbaseSummary(bool starbase) = 0;
  virtual void DesignPreview(uint8_t player, uint8_t design, const QPoint& screen) = 0;
  virtual void RaceHint(TObject* object, const QPoint& screen) = 0;
};

class TDrawBuffer {
 public:
  TDrawBuffer(const TNeighbourControls& controls, const TNeighbourPictures& pictures, TNeighbourActions& actions);
  ~TDrawBuffer();
  TDrawBuffer(const TDrawBuffer&) = delete;
  TDrawBuffer& operator=(const TDrawBuffer&) = delete;

  void Clear();
  void Reload();
  void FocusChanged();
  void UpdateSizes();
  void Layout();
  // code: a scroll event code (sc..., the star map's as well).
  void Scroll(bool horizontal, int code, int& position);
  void Paint();
  // Copies the visible part of the bitmap onto the paint box's painter.
  void Blit(class QPainter& painter) const;
  void Click(Qt::MouseButton button, int x, int y, const QPoint& screen);

  // A rectangle with inclusive right and bottom, as the view keeps it.
  struct TView {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left + 1; }
    int32_t Height() const { return bottom - top + 1; }
  };

  QImage Bitmap;
  QRect ImageRect;
  TView ViewRect;
  int32_t ScrollX = 0, ScrollY = 0;
  int32_t ContentWidth = 0, ContentHeight = 0;
  double Scale = 1.0;
  std::vector<TListObject*> Objects;
  TNeighbourPictures Pictures;

 private:
  // The view moved so that it lies within the content.
  void ClampView();
  void DrawDamageBar(class QPainter& painter, int x, int y0, int y1, int pct) const;
  void DrawFocusRect(class QPainter& painter, const QRect& r) const;

  TNeighbourControls m_Controls;
  TNeighbourActions& m_Actions;
};

// The neighbours page owns its grid. The co-located list it shows is the
// world state's NeighboursInUse (null when the focus stands alone or there is
// no grid).

// The width a row of the object takes in the grid and its height.
int32_t NeighbourRowWidth(const TListObject& object);
// The index of an other object's icon: 0 wormhole, 1 mineral packet, 2 and 3
// minefields by kind, 4 debris, 5 battle, 6 marker and anything else.
int OtherObjectIcon(const TListObject& object);
// The index of a design's hull icon in a hull list of that many icons; -1
// when the design's race block or hull lies outside the list.
int HullIconIndex(uint8_t raceType, uint8_t hullIndex, int listCount);

}  // namespace Game
