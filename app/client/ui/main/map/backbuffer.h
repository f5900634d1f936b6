// The star map's view: the off-screen picture the map is composed in and the
// picture of the paint box it is copied to in one block, the mapping between
// map units and pixels (zoom table, origin, scroll bars), the star background,
// the intro picture shown while no game is open and the focus arrow that
// blinks under the focused object. It exists before the main window and lives
// until the program ends; the map state's BackBuffer points to it.
//
// A map point p is drawn at floor(p x Scale) - floor(c x Scale), c the
// top-left corner of VisibleRect: every view at one zoom is a window on one
// picture of the whole galaxy, so a view moved by whole map units shows the
// same pixels moved by whole pixels. Other conversions from a floating-point
// value truncate toward zero.
#pragma once
#include <QImage>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/base/report.h"
#include "client/model/world/base/mapsession.h"
#include "client/model/world/base/worldmap.h"
#include "client/ui/main/map/mapstate.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/mapcanvas.h"

class QScrollBar;
class QWidget;

namespace Game {

// The pixel of a map point at the back buffer's zoom (0 without one) and the
// visible rectangle. A drawing pass asks its own context (the same pixel).
QPoint MapToPixel(int32_t x, int32_t y);
inline QPoint MapToPixel(const TPoint& p) { return MapToPixel(p.x, p.y); }

// The one redraw of the star map: the background, the layers of the world,
// the copy to the screen; the redraw bit is cleared.
void PaintStarMap();

// VisibleRect := rect; DrawClipRect := rect grown by 15 pixels at the current
// scale and clamped to the map.
void SetMapViewRect(const TRect& rect);

// Scroll codes of the scroll bars' events.
enum : int {
  scLineUp = 0,
  scLineDown = 1,
  scPageUp = 2,
  scPageDown = 3,
  scThumbPosition = 4,
  scThumbTrack = 5,
  scTop = 6,
  scBottom = 7,
  scEndScroll = 8,
};
// The scroll code of a scroll bar's action (QAbstractSlider::SliderAction);
// otherwise for an action that has none.
int ScrollCodeOf(int sliderAction, int otherwise);

class TDrawPool;

class TBackBuffer {
 public:
  // The owner is unused; the view publishes itself in the map state's BackBuffer. The settings
  // words start at 0 (the interface settings then load or default them).
  explicit TBackBuffer(void* owner = nullptr);
  ~TBackBuffer();
  TBackBuffer(const TBackBuffer&) = delete;
  TBackBuffer& operator=(const TBackBuffer&) = delete;

  // The composed map, and the picture of the paint box (the map copied in one
  // block, with the focus arrow drawn on it alone).
  QImage& Bitmap() { return m_Bitmap; }
  const QImage& Screen() const { return m_Screen; }
  // The paint box's picture for lines drawn over the map between two copies
  // (the next copy then shows the paint box whole).
  QImage& ScreenPicture() {
    m_ScreenDrawnOn = true;
    return m_Screen;
  }
  Platform::TCanvas& Canvas() { return *m_pCanvas; }

  // The controls of the main window the view lays out: the paint box "Scanner"
  // and the scroll bars and corner box beside it (any may be null). The status
  // bar's top and the command panel's left edge are the paint box's bottom and
  // right edge. The bars' events come back through ScrollView; a bar carries
  // the property "Tag" = 1 while the view sets it.
  void SetControls(QWidget* scanner, QScrollBar* horizontal, QScrollBar* vertical, QWidget* corner);
  // The paint box's size when there is no paint box (tests, benchmarks).
  void SetPaintBoxSize(int width, int height) { m_PaintBox = QSize(width, height); }
  QSize PaintBoxSize() const;

  // The pictures of the map: the star tile and planet sheet from the IMAGES
  // folder of the program, the symbol and pin sheets and the two minefield
  // patterns from the compiled-in resources. False when one is missing (each
  // is reported as the drawing layer reports it).
  bool LoadPictures();
  QImage StarTile;
  QImage PlanetSheet;   // 64 x 64 cells
  QImage ScannerSheet;  // the map symbols and the focus arrows
  QImage MarkerSheet;   // the marker pins
  QImage MineFieldPattern[2];

  // Shows the intro picture with the version line ("The End" in collapse step 3).
  void LoadIntroImage(const std::string& path);
  // Leaves intro mode for a loaded game: zoom table, scroll unit, zoom.
  void EndIntro();
  // Ignored unless 0 <= index < 12.
  void SetZoom(int32_t index);
  // The layout and the visible rectangle after a resize, a zoom or a focus change.
  void UpdateView();
  // The same after the paint box changed size or the view its centre, and
  // the redraw it asks for: at once by moving the picture when nothing else
  // waits to be drawn and the picture may move (MovePicture); otherwise left
  // to the next redraw.
  void Recenter();
  void ScrollView(bool horizontal, int code, int position);
  // Moves the view by from - to (map units relative to the view).
  void DragView(const TPoint& from, const TPoint& to);
  void DrawBackground();
  // The background of a part of the buffer only (empty: all of it).
  void DrawBackground(const QRect& part);
  // The same into a picture over the buffer's pixels (a drawing thread's),
  // with no painter open on it.
  void DrawBackground(QImage& picture, const QRect& part) const;
  // The buffer to the paint box in one block, then the focus arrow.
  void PaintScanner();
  // The buffer now holds a whole pass of the current view: the view, its
  // scale and the state it was drawn in are kept.
  void KeepPass();
  // Brings a picture up to date whose view only moved or changed size since
  // its pass: when a scroll, a drag or a new size of the paint box asked for
  // this redraw, nothing else changed since that pass and the move is
  // smaller than the picture, the picture moves by the whole pixels the view
  // moved and only what the move uncovered is drawn, with the strips along
  // the old and the new view's edges where the two draw differently (marks
  // of points just outside them, arrowheads of cut lines). The result is
  // the picture a whole pass of the new view draws. False when a whole pass
  // is needed.
  bool MovePicture();
  // The pictures brought up to date by moving them, and the parts of the
  // last one drawn anew.
  uint32_t MovedPictures = 0;
  std::vector<QRect> MovedParts;
  // Draws the parts of the buffer side by side on the view's drawing
  // threads while this thread waits; each thread draws on a canvas of its
  // own over the buffer's pixels, and a part is drawn only inside itself.
  // With one thread they are drawn in turn on Canvas().
  void DrawParts(const std::vector<QRect>& parts, const std::function<void(const QRect&, Platform::TCanvas&)>& draw);
  // Runs work(thread) on this thread (0) and on each drawing thread that
  // takes it up while this one runs it (the calls share the work out among
  // themselves), and returns when all that began are done.
  void RunOnDrawThreads(const std::function<void(unsigned)>& work);
  // The threads a redraw uses, the asking one included; 0 (the start): the
  // processor's, at most kMostDrawThreads.
  void SetDrawThreads(unsigned threads);
  unsigned DrawThreads() const;
  static constexpr unsigned kMostDrawThreads = 8;
  // One blink step of the focus arrow, on the paint box only.
  void DrawFocusMarker(bool on);
  // Sets or clears bits of the command panel's view word; no redraw.
  void SetViewFlag(uint32_t mask, bool on);

  double Scale = 0.0;       // pixels per map unit; 0 until the zoom table exists
  double ScrollUnit = 1.0;  // map units per scroll-bar position
  bool IntroMode = false;
  double ZoomTable[12] = {};
  TPoint Origin;  // the map point of the top-left pixel
  TRect ClientRect = {0, 0, 0, 0};
  bool BlinkState = false;  // the focus arrow's phase, toggled by the idle loop

  // What the intro picture's version line shows: the client's packed version
  // word (fields in bits 0-2, 3-6, 7-10, 11-15), the build number and the
  // version byte of the hello message (bits 0-2, 3-4, 5-7).
  uint16_t VersionWord = 0;
  int32_t BuildNumber = 0;
  uint8_t HelloVersion = 169;
  // The main window's closing sequence; 3 shows "The End" on the intro picture.
  int32_t CollapseStep = 0;
  // Told the zoom index after each zoom, so the zoom menus can check it.
  std::function<void(int32_t)> OnZoomChanged;

 private:
  void ResizeBitmap(int width, int height);
  // The drawing threads, made when first needed; stopped with their canvases.
  void StartDrawThreads();
  void StopDrawThreads();
  void PlaceScrollBars(const TRect& r);
  void ShowOnPaintBox(const QRect& rect);

  // The state of the world and the settings a picture shows, as one number.
  uint64_t PictureStamp() const;
  // Nothing the picture shows but the view changed since the last pass.
  bool PictureMayMove() const;
  // Moves the buffer's pixels by (dx, dy); what is uncovered keeps old pixels.
  void ShiftBitmap(int dx, int dy);

  QImage m_Bitmap;
  QImage m_Screen;
  // How the last moved picture moved (by: pixels, new less old), the old
  // picture's rectangle and where the focus arrow stood on the screen
  // before, until the next copy to the screen: the paint box moves what it
  // shows by as much and repaints only the rest, rather than all of it,
  // unless lines were drawn over the screen's picture since its last copy.
  struct TScreenMove {
    bool Pending = false;
    QPoint By;
    QRect Old;
    QRect Arrow;
  };
  TScreenMove m_ScreenMove;
  bool m_ScreenDrawnOn = false;
  // The last pass's picture when the paint box changed size after it, until
  // the next redraw has moved it into the new size or drawn anew.
  QImage m_KeptPicture;
  // What the last whole pass drew (kept as the view moves on).
  struct TPassState {
    bool Valid = false;
    TRect Visible = {0, 0, -1, -1};
    TRect Clip = {0, 0, -1, -1};
    double Scale = 0.0;
    QSize Size;
    uint64_t Stamp = 0;
    uint32_t Changes = 0;
  };
  TPassState m_Pass;
  // Set while a scroll or a drag redraws after moving the view (and nothing
  // else had asked for a redraw before it).
  bool m_ScrollPass = false;
  std::unique_ptr<Platform::TCanvas> m_pCanvas;
  QWidget* m_pScanner = nullptr;
  QScrollBar* m_pHorizontal = nullptr;
  QScrollBar* m_pVertical = nullptr;
  QWidget* m_pCorner = nullptr;
  std::vector<QMetaObject::Connection> m_BarConnections;  // the bars' signals to ScrollView
  QSize m_PaintBox;
  bool m_EndScrollLatch = false;
  // The drawing threads (made at the first redraw that uses more than one)
  // and, for each but the asking one, its picture over the buffer's pixels
  // and its canvas on that picture.
  unsigned m_DrawThreads = 0;
  std::vector<std::unique_ptr<QImage>> m_BandPictures;
  std::vector<std::unique_ptr<Platform::TCanvas>> m_BandCanvases;
  std::unique_ptr<TDrawPool> m_pPool;
};

// The map point under a pixel of the paint box, the inverse of MapToPixel (a
// session must exist).
void ScreenToUniverse(TPoint& out, int px, int py);
// Selects the planet view (1, 2, 4, 8 or 16) and marks a redraw.
void SetViewFilter(uint32_t bit);
// Sets or clears bits of DrawFlags and marks a redraw.
void SetDrawFlag(uint32_t mask, bool on);

// The 64 x 64 cell of picture n on a planet sheet of that width (n counts
// modulo 80); an empty rectangle when the sheet holds no whole column.
QRect IconCellRect(uint32_t n, int sheetWidth);
// The same on the view's planet sheet.
QRect IconCellRect(uint32_t n);

// Clips a pixel segment to the map state's ClipBounds in place: 0 wholly inside and unchanged,
// 1 clipped (the ends keep the segment's direction), -1 nothing visible.
int ClipLineToView(QPoint& p1, QPoint& p2);
// The same against other bounds (a view of another size).
int ClipLineToBounds(QPoint& p1, QPoint& p2, const TClipBounds& bounds);

}  // namespace Game
