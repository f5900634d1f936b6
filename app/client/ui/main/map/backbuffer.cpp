/*
 * Drawing goes through m_pCanvas into one RGB32 image, m_Bitmap; the drawing threads use further
 * images laid over the same memory. ResizeBitmap replaces that memory, so it closes the open
 * painter first, and the next DrawParts that uses threads renews the overlaid images. The view and
 * draw flag setters touch no pixels: those that need a redraw set usRedrawMap and leave it to the
 * next pass. Drawing threads start at first use and stop when their number changes or the view is
 * destroyed.
 */
#include "client/ui/main/map/backbuffer.h"

// The picture half of TBackBuffer: the buffer, its pictures, the intro and the
// background, with the pixel helpers. It reads nothing of the world, so a
// window that only shows the buffer does not bring the world model along.

#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/startup/startup.h"
#include "client/ui/main/map/drawpool.h"
#include "platform/gdi/bitmapresources.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/picture.h"

namespace Game {

TBackBuffer* BackBuffer = nullptr;
TClipBounds ClipBounds;
QRect FocusMarkerRect;

TBackBuffer::TBackBuffer(void*) {
  m_pCanvas = std::make_unique<Platform::TCanvas>(m_Bitmap);
  BackBuffer = this;
  InterfaceFlags = 0;
  DrawFlags = 0;
  MnrScale = 0;
}

TBackBuffer::~TBackBuffer() {
  // This has to come before the members are destroyed: that would free the band canvases on the
  // destroying thread instead of on the threads that drew with them.
  StopDrawThreads();
  if (BackBuffer == this) BackBuffer = nullptr;
}

void TBackBuffer::StopDrawThreads() {
  if (m_pPool) {
    // A canvas's fonts and laid-out texts belong to the thread that drew
    // with it: each goes on its own thread, before that thread ends.
    m_pPool->Run(m_pPool->Threads(), [this](unsigned thread) {
      // Thread 0 is the caller and draws on m_pCanvas, so thread n owns band canvas n - 1.
      if (thread > 0 && thread <= m_BandCanvases.size()) m_BandCanvases[thread - 1].reset();
    });
    m_pPool.reset();
  }
  // Canvases go before the pictures they draw on.
  m_BandCanvases.clear();
  m_BandPictures.clear();
}

void TBackBuffer::StartDrawThreads() {
  if (!m_pPool) m_pPool = std::make_unique<TDrawPool>(DrawThreads());
}

void TBackBuffer::SetDrawThreads(unsigned threads) {
  if (threads == m_DrawThreads) return;
  // A running pool keeps the size it was made with, so it is stopped here and made again with the
  // new number when next needed.
  StopDrawThreads();
  m_DrawThreads = threads;
}

unsigned TBackBuffer::DrawThreads() const {
  return m_DrawThreads != 0 ? m_DrawThreads : TDrawPool::DefaultThreads(kMostDrawThreads);
}

void TBackBuffer::RunOnDrawThreads(const std::function<void(unsigned)>& work) {
  const unsigned threads = DrawThreads();
  if (threads <= 1) return work(0);
  StartDrawThreads();
  m_pPool->Share(work);
}

void TBackBuffer::DrawParts(const std::vector<QRect>& parts,
                            const std::function<void(const QRect&, Platform::TCanvas&)>& draw) {
  // No more threads than parts: 3 parts with 8 threads use 3, and the other pool threads return at
  // once from the shared work.
  const unsigned threads = std::min<unsigned>(DrawThreads(), static_cast<unsigned>(parts.size()));
  if (threads <= 1) {
    for (const QRect& part : parts) draw(part, *m_pCanvas);
    return;
  }
  StartDrawThreads();
  // The buffer's pixels are its own (not shared with a copy) before other
  // pictures are laid over them.
  m_pCanvas->Picture();
  uchar* const bits = m_Bitmap.bits();
  while (m_BandCanvases.size() + 1 < threads) {
    m_BandPictures.push_back(std::make_unique<QImage>());
    m_BandCanvases.push_back(std::make_unique<Platform::TCanvas>(*m_BandPictures.back()));
  }
  for (size_t i = 0; i + 1 < threads; ++i) {
    QImage& picture = *m_BandPictures[i];
    // A band picture borrows the buffer's memory without owning it. After the buffer was resized
    // or its pixels moved to other memory, the old one would point at the wrong pixels, so
    // address, size and row length are all compared.
    if (picture.constBits() != bits || picture.size() != m_Bitmap.size() ||
        picture.bytesPerLine() != m_Bitmap.bytesPerLine()) {
      m_BandCanvases[i]->Picture();
      picture = QImage(bits, m_Bitmap.width(), m_Bitmap.height(), m_Bitmap.bytesPerLine(), m_Bitmap.format());
    }
  }
  // Every part starts from the state the view's canvas is in now.
  const Platform::TFontSpec font = m_pCanvas->Font;
  const Platform::TPen pen = m_pCanvas->Pen;
  const Platform::TBrush brush = m_pCanvas->Brush;
  const Platform::RasterOp copyMode = m_pCanvas->CopyMode;
  // Each thread takes the next part left when it is done with one.
  std::atomic<size_t> next{0};
  m_pPool->Share([&](unsigned thread) {
    if (thread >= threads) return;
    Platform::TCanvas& canvas = thread == 0 ? *m_pCanvas : *m_BandCanvases[thread - 1];
    // The atomic counter hands each index to one thread. The drawing state is set again before
    // each part, so what one part leaves in the canvas cannot change the next, whichever thread
    // takes it.
    for (size_t p = next++; p < parts.size(); p = next++) {
      canvas.Font = font;
      canvas.Pen = pen;
      canvas.Brush = brush;
      canvas.CopyMode = copyMode;
      draw(parts[p], canvas);
    }
  });
}

QSize TBackBuffer::PaintBoxSize() const { return m_pScanner != nullptr ? m_pScanner->size() : m_PaintBox; }

bool TBackBuffer::LoadPictures() {
  const std::string images = std::string(ProgramFolder().c_str()) + "/IMAGES/";
  // Each load stands before the && so that it runs, and can report its own failure, even when an
  // earlier one failed.
  bool ok = Platform::LoadPictureFile(images + "STARSBGR.JPG", StarTile);
  ok = Platform::LoadPictureFile(images + "PLANETS.JPG", PlanetSheet) && ok;
  ok = Platform::LoadBitmapResourceReported("Scanner", ScannerSheet) && ok;
  ok = Platform::LoadBitmapResourceReported("Markers", MarkerSheet) && ok;
  ok = Platform::LoadBitmapResourceReported("MFLD_STD", MineFieldPattern[0]) && ok;
  ok = Platform::LoadBitmapResourceReported("MFLD_HVI", MineFieldPattern[1]) && ok;
  // Block copies read RGB32 directly; anything else would be converted per copy.
  for (QImage* picture :
       {&StarTile, &PlanetSheet, &ScannerSheet, &MarkerSheet, &MineFieldPattern[0], &MineFieldPattern[1]})
    if (!picture->isNull() && picture->format() != QImage::Format_RGB32)
      *picture = picture->convertToFormat(QImage::Format_RGB32);
  return ok;
}

void TBackBuffer::ResizeBitmap(int width, int height) {
  m_pCanvas->Picture();  // no painter may stay open on the old picture
  m_Bitmap = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  if (!m_Bitmap.isNull()) m_Bitmap.fill(Qt::black);
}

void TBackBuffer::LoadIntroImage(const std::string& path) {
  if (IntroMode) return;
  IntroMode = true;
  QImage picture;
  Platform::LoadPictureFile(path, picture);
  ResizeBitmap(picture.width(), picture.height());
  ClientRect = {0, 0, picture.width(), picture.height()};
  // Without a picture the view stays in intro mode with an empty buffer and an empty client
  // rectangle.
  if (picture.isNull()) return;
  Platform::TCanvas& canvas = *m_pCanvas;
  canvas.CopyMode = Platform::RasterOp::SrcCopy;
  canvas.Draw(0, 0, picture);

  // Cuts a field of the given width out of a packed word. HelloVersion 169 is 10101001 in binary:
  // bits 0-2 give 1, bits 3-4 give 1 and bits 5-7 give 5, shown as 1.1.5.
  const auto field = [](uint32_t word, int shift, int bits) {
    return static_cast<int>((word >> shift) & ((1u << bits) - 1));
  };
  char line[96];
  std::snprintf(line, sizeof line, "%d.%d.%d.%dx%03d - %d.%d.%d", field(VersionWord, 0, 3), field(VersionWord, 3, 4),
                field(VersionWord, 7, 4), field(VersionWord, 11, 5), BuildNumber, field(HelloVersion, 0, 3),
                field(HelloVersion, 3, 2), field(HelloVersion, 5, 3));
  canvas.Font = Platform::TFontSpec();
  canvas.Font.Name = "MS Sans Serif";
  canvas.Font.Height = Platform::HeightFromPoints(8);
  canvas.Font.Color = Platform::clWhite;
  canvas.Brush.Style = Platform::BrushStyle::Clear;
  const int textWidth = canvas.TextWidth(line);
  int x = (picture.width() - textWidth) / 2;
  // Text wider than the picture starts at 0, so its beginning stays visible.
  canvas.TextOut(x >= 1 ? x : 0, picture.height() - (canvas.TextHeight(line) + 1), line);
  if (CollapseStep == 3) {
    static const char kEnd[] = "The End";
    canvas.Font.Name = "Arial";
    canvas.Font.Height = Platform::HeightFromPoints(72);
    canvas.Font.Color = Platform::MakeColor(255, 0, 0);
    x = (picture.width() - canvas.TextWidth(kEnd)) / 2;
    canvas.TextOut(x >= 1 ? x : 0, (picture.height() - canvas.TextHeight(kEnd)) / 2, kEnd);
  }
  canvas.Brush.Style = Platform::BrushStyle::Solid;
  canvas.Picture();
}

void TBackBuffer::DrawBackground() { DrawBackground(QRect()); }

void TBackBuffer::DrawBackground(const QRect& part) {
  if (m_Bitmap.isNull()) return;
  DrawBackground(m_pCanvas->Picture(), part);
}

void TBackBuffer::DrawBackground(QImage& picture, const QRect& part) const {
  if (picture.isNull()) return;
  const QRect client = Platform::WinRect(ClientRect.left, ClientRect.top, ClientRect.right, ClientRect.bottom);
  const int tw = StarTile.width();
  const int th = StarTile.height();
  if (IntroMode || CommonSet(csPlainBackground) || tw <= 0 || th <= 0) {
    // Blackness does not depend on source pixels, so the picture can serve as its own source.
    Platform::StretchBlt(picture, client, picture, QRect(0, 0, client.width(), client.height()),
                         Platform::RasterOp::Blackness, part);
    return;
  }
  // The tiles lie where the picture of the whole galaxy has them.
  const int ox = static_cast<int>(Platform::TMapCanvas::MapPixel(Origin.x, Scale) % tw);
  const int oy = static_cast<int>(Platform::TMapCanvas::MapPixel(Origin.y, Scale) % th);
  for (int y = -oy; y < ClientRect.bottom + oy; y += th)
    for (int x = -ox; x < ClientRect.right + ox; x += tw)
      if (part.isEmpty() || part.intersects(QRect(x, y, tw, th)))
        Platform::StretchBlt(picture, QRect(x, y, tw, th), StarTile, QRect(0, 0, tw, th), Platform::RasterOp::SrcCopy,
                             part);
}

void TBackBuffer::ShowOnPaintBox(const QRect& rect) {
  // The widget is repainted by a later paint event, not during this call.
  if (m_pScanner != nullptr) m_pScanner->update(rect);
}

void TBackBuffer::SetViewFlag(uint32_t mask, bool on) {
  if (on) InterfaceFlags |= mask;
  else InterfaceFlags &= ~mask;
}

void SetViewFilter(uint32_t bit) {
  // One planet view is chosen at a time, so the whole group of bits is cleared before the new one
  // is set.
  DrawFlags = (DrawFlags & ~dfViewFilter) | bit;
  Server().UniverseState |= usRedrawMap;
}

void SetDrawFlag(uint32_t mask, bool on) {
  if (on) DrawFlags |= mask;
  else DrawFlags &= ~mask;
  Server().UniverseState |= usRedrawMap;
}

QRect IconCellRect(uint32_t n, int sheetWidth) {
  // On a sheet 640 wide there are 10 columns, so n = 93 becomes cell 13, column 3 of row 1, at
  // (192, 64).
  const uint32_t c = n % 80;
  const int columns = sheetWidth / 64;
  if (columns <= 0) return QRect();
  return QRect(static_cast<int>(c % columns) * 64, static_cast<int>(c / columns) * 64, 64, 64);
}

QRect IconCellRect(uint32_t n) { return IconCellRect(n, BackBuffer != nullptr ? BackBuffer->PlanetSheet.width() : 0); }

int ClipLineToView(QPoint& p1, QPoint& p2) { return ClipLineToBounds(p1, p2, ClipBounds); }

// Collects the ends and the crossings with the lines of the bounds, then keeps the points inside
// both the bounds and the segment's own box. With bounds 0 to 100 both ways, (-50, 50) to (150,
// 50) keeps (0, 50) and (100, 50) and returns 1.
int ClipLineToBounds(QPoint& p1, QPoint& p2, const TClipBounds& bounds) {
  // 64 bits keep the products of coordinates below from overflowing.
  const int64_t L = bounds.xMin, R = bounds.xMax, T = bounds.yMin, B = bounds.yMax;
  const int64_t x1 = p1.x(), y1 = p1.y(), x2 = p2.x(), y2 = p2.y();
  const bool sx = x2 < x1;
  const bool sy = y2 < y1;
  const int64_t bl = std::min(x1, x2), br = std::max(x1, x2), bt = std::min(y1, y2), bb = std::max(y1, y2);
  if (bl >= L && br <= R && bt >= T && bb <= B) return 0;
  if (br < L || bl > R || bb < T || bt > B) return -1;

  const auto rnd = [](double v) { return static_cast<int64_t>(v + 0.5); };
  struct P {
    int64_t x, y;
  };
  P candidates[6];
  int count = 0;
  candidates[count++] = {x1, y1};
  candidates[count++] = {x2, y2};
  // Upright and level lines are handled apart because the general case divides by x2 - x1 and by
  // the slope k, one of which would be zero.
  if (x1 == x2) {
    candidates[count++] = {x1, T};
    candidates[count++] = {x1, B};
  } else if (y1 == y2) {
    candidates[count++] = {L, y1};
    candidates[count++] = {R, y1};
  } else {
    const double k = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
    const double b = static_cast<double>(x2 * y1 - x1 * y2) / static_cast<double>(x2 - x1);
    candidates[count++] = {L, rnd(L * k + b)};
    candidates[count++] = {R, rnd(R * k + b)};
    candidates[count++] = {rnd((T - b) / k), T};
    candidates[count++] = {rnd((B - b) / k), B};
  }
  P a{}, e{};
  int found = 0;
  for (int i = 0; i < count; ++i) {
    const P& c = candidates[i];
    if (c.x < bl || c.x > br || c.y < bt || c.y > bb || c.x < L || c.x > R || c.y < T || c.y > B) continue;
    if (found == 0) {
      a = c;
    } else if (found == 1) {
      e = c;
    } else if (c.x != a.x || c.y != a.y) {
      // A line through a corner yields that point twice. From (-10, -10) to (110, 110) with bounds
      // 0 to 100, the second (0, 0) equals a and is skipped, so e stays (100, 100).
      e = c;
    }
    ++found;
  }
  if (found < 2) return -1;
  // The points were found in candidate order, not along the line, so they are swapped when they
  // run against the original direction.
  const bool against = (sx ? e.x >= a.x : e.x < a.x) || (sy ? e.y >= a.y : e.y < a.y);
  if (against) std::swap(a, e);
  p1 = QPoint(static_cast<int>(a.x), static_cast<int>(a.y));
  p2 = QPoint(static_cast<int>(e.x), static_cast<int>(e.y));
  return 1;
}

}  // namespace Game
