// A drawing surface with the state and figures of the Windows canvas the
// drawing code is written for: pen (colour, style, width, mix mode), brush
// (colour, style or 8 x 8 pattern picture), font, copy mode, and figures,
// text and block copies over a QImage (kept in format RGB32).
//
// Coordinates follow the platform: a figure given as (left, top, right,
// bottom) covers left .. right - 1 and top .. bottom - 1; a line drawn with
// LineTo leaves out its last pixel. QRect arguments are ordinary Qt rectangles;
// WinRect builds one from left, top, right, bottom.
//
// One canvas per off-screen picture (a view keeps one back buffer and draws
// into it through its canvas); the canvas keeps a painter open between
// figures and closes it for block copies and when the picture is taken.
#pragma once
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gdi/blit.h"
#include "platform/gdi/colors.h"

class QPainter;

namespace Platform {

// The pixels of an ellipse of one box size as the toolkit draws it (canvas.cpp).
struct TEllipseRuns;

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

// How a pen (and the fill of a figure) combines with what is there.
enum class PenMode {
  Copy,         // the pen
  NotCopy,      // NOT pen
  Xor,          // background XOR pen
  NotXor,       // NOT (background XOR pen): drawing the same figure twice restores the background
  MergeNotPen,  // background OR (NOT pen)
  Merge,        // background OR pen
  Mask,         // background AND pen
  Not,          // NOT background
};

enum class BrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };

struct TPen {
  TColor Color = clBlack;
  PenStyle Style = PenStyle::Solid;
  int Width = 1;  // styles other than solid apply to 1-pixel pens only
  PenMode Mode = PenMode::Copy;
};

struct TBrush {
  TColor Color = clWhite;
  BrushStyle Style = BrushStyle::Solid;
  // A pattern picture (8 x 8) tiled from the picture's origin; it takes the
  // place of the colour and style while it is set.
  QImage Bitmap;
};

struct TFontSpec {
  std::string Name = "MS Sans Serif";
  int Height = -11;  // as MakeFont takes it (fonts.h)
  TColor Color = clBlack;
  bool Bold = false;
  bool Italic = false;
};

// Flags of DrawText, with the values of the platform.
constexpr uint32_t DT_LEFT = 0x0000;
constexpr uint32_t DT_CENTER = 0x0001;
constexpr uint32_t DT_RIGHT = 0x0002;
constexpr uint32_t DT_VCENTER = 0x0004;  // with DT_SINGLELINE
constexpr uint32_t DT_BOTTOM = 0x0008;   // with DT_SINGLELINE
constexpr uint32_t DT_WORDBREAK = 0x0010;
constexpr uint32_t DT_SINGLELINE = 0x0020;
constexpr uint32_t DT_NOCLIP = 0x0100;
constexpr uint32_t DT_CALCRECT = 0x0400;
constexpr uint32_t DT_NOPREFIX = 0x0800;  // accepted; '&' is never taken as a prefix

inline QRect WinRect(int left, int top, int right, int bottom) {
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

class TCanvas {
 public:
  // Draws into the picture, which stays owned by the caller and must outlive
  // the canvas.
  explicit TCanvas(QImage& picture);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The picture with every figure so far in it.
  QImage& Picture();

  TPen Pen;
  TBrush Brush;
  TFontSpec Font;
  RasterOp CopyMode = RasterOp::SrcCopy;  // of CopyRect
  // Where brush patterns and hatches start (the picture's origin unless a
  // drawing moves it so that a pattern stays in place when the picture's
  // contents are shifted).
  QPoint BrushOrigin;
  // 1-pixel lines drawn pixel by pixel (thinline.h): the same pixels as the
  // toolkit's inside the picture, and a line cut at the picture's edge or at
  // the clip keeps the pixels it has uncut.
  bool ExactLines = false;

  // Every figure, text, line and block copy stays inside the rectangle (an
  // empty one: no limit).
  void SetClip(const QRect& clip);
  const QRect& Clip() const { return m_Clip; }

  QPoint PenPos() const { return m_PenPos; }
  void MoveTo(int x, int y);
  void LineTo(int x, int y);  // from the pen position, its last pixel left out
  void Polyline(const QPoint* points, int count);

  // Outlined with the pen, filled with the brush.
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);
  // Ellipses drawn one after the other (each as Ellipse draws it).
  struct TEllipseBox {
    int left, top, right, bottom;
  };
  void Ellipses(const std::vector<TEllipseBox>& boxes);

  // Brush only, in copy mode.
  void FillRect(const QRect& rect);
  // A one-pixel frame in the brush colour.
  void FrameRect(const QRect& rect);
  // The dotted focus frame: every other pixel of the border inverted, so a
  // second call removes it.
  void DrawFocusRect(const QRect& rect);

  // Text in the font; its background is the brush colour unless the brush
  // style is Clear. Texts are Unicode, or 8-bit in the current code page.
  int TextWidth(const QString& text);
  int TextHeight(const QString& text);
  void TextOut(int x, int y, const QString& text);
  int TextWidth(const char* text);
  int TextHeight(const char* text);
  void TextOut(int x, int y, const char* text);

  // Text in a rectangle with the DT_ flags: left, centred or right-aligned
  // lines, broken between words with DT_WORDBREAK (a word wider than the
  // rectangle stays whole), clipped to the rectangle unless DT_NOCLIP. With
  // DT_CALCRECT nothing is drawn and the rectangle takes the width of the
  // widest line and the height of all lines. Answers the height of the text.
  int DrawText(const QString& text, QRect& rect, uint32_t flags);
  int DrawText(const char* text, QRect& rect, uint32_t flags);

  // Block copy of part of a picture with CopyMode, stretched to dst.
  void CopyRect(const QRect& dst, const QImage& source, const QRect& sourceRect);
  // A masked symbol of a sheet: the mask block ANDed, the picture block ORed
  // (CopyRect with SrcAnd, then with SrcPaint, in one pass).
  void CopyMasked(int dx, int dy, int w, int h, const QImage& sheet, int maskX, int maskY, int picX, int picY);
  // The same two copies from a sheet found beforehand (BlockSource of
  // `sheet`, which must not change while it is used): a symbol's copy without
  // asking either picture for its pixels and size each time.
  void CopyRect(int dx, int dy, int w, int h, const QImage& sheet, const TBlockSource& found, int sx, int sy);
  void CopyMasked(int dx, int dy, int w, int h, const QImage& sheet, const TBlockSource& found, int maskX, int maskY,
                  int picX, int picY);
  // A whole picture at (x, y) or stretched to dst; with a transparent colour
  // the pixels of that colour are left out.
  void Draw(int x, int y, const QImage& source, TColor transparent = clNone);
  void StretchDraw(const QRect& dst, const QImage& source, TColor transparent = clNone);
  // Copy of part of a picture with its pixels of colour `color` replaced by
  // the brush colour.
  void BrushCopy(const QRect& dst, const QImage& source, const QRect& sourceRect, TColor color);

  QFont CurrentFont() const;

 private:
  QPainter& Painter();
  void EndPainting();
  void UsePen(QPainter& painter);
  void UseBrush(QPainter& painter);
  void UseMode(QPainter& painter);

  // The font of Font (and its metrics), made again only when Font's face,
  // height or style changes.
  const QFont& Face() const;
  const QFontMetrics& Metrics() const;
  // The font's line height, asked of the metrics once per font: every
  // question to the metrics takes a lock all drawing threads share.
  int FaceHeight() const;
  // An 8-bit text in the current font, laid out once: its width and the
  // glyphs the painter draws (the same pixels as drawing it anew). The
  // star map draws the same names and numbers on every redraw.
  struct TLaidText;
  TLaidText& Laid(const char* text);

  // Where block copies write (the picture within the clip), found again
  // when the clip changed or the picture is another one or shared; null when
  // the picture is no RGB32 one. What waits to be drawn goes first.
  const TBlockTarget* BlockTarget();
  TBlockTarget m_Target;
  int m_TargetWidth = 0;
  int m_TargetHeight = 0;
  bool m_TargetFound = false;

  QImage& m_Picture;
  std::unique_ptr<QPainter> m_pPainter;
  QPoint m_PenPos;
  QRect m_Clip;
  // The fonts made so far, kept: the map's layers go from one font to the
  // next and back on every pass, and making a font and asking its metrics
  // costs far more than the texts of a part drawn in it.
  struct TFace {
    TFontSpec Asked;
    QFont Font;
    std::unique_ptr<QFontMetrics> Metrics;
    int Height = 0;
    std::string Key;  // of the laid texts
  };
  mutable std::vector<std::unique_ptr<TFace>> m_Faces;
  mutable const TFace* m_pFace = nullptr;  // Font's
  // The font the painter holds.
  bool m_PainterFaceSet = false;
  TFontSpec m_PainterFaceSpec;
  // The texts laid out so far, by the font's key and then the text's bytes;
  // the current font's ones.
  struct TTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using TLaidTexts = std::unordered_map<std::string, std::unique_ptr<TLaidText>, TTextHash, std::equal_to<>>;
  std::unordered_map<std::string, TLaidTexts> m_Laid;
  TLaidTexts* m_pFaceLaid = nullptr;
  std::string m_FaceLaidKey;
  size_t m_LaidCount = 0;
  TLaidText* m_pLastLaid = nullptr;
  const TLaidTexts* m_LastLaidFace = nullptr;
  std::string m_LastLaidText;
  // Draws the lines that wait for the painter's line pen, then the texts
  // that wait to be drawn together (only one of them waits at a time).
  void FlushLines();
  // The painter, opened when it is not; nothing waiting is drawn.
  QPainter& OpenPainter();

  // Texts with a clear brush in one colour and font, one after the other,
  // wait as one run of glyphs (their glyphs where each text's own drawing
  // puts them, in the same order) and are drawn together: drawing a text
  // costs the toolkit far more than its few glyphs do.
  void FlushGlyphs();
  std::vector<quint32> m_GlyphIndexes;
  std::vector<QPointF> m_GlyphPositions;
  const void* m_pGlyphFace = nullptr;  // the font's laid texts
  QRawFont m_GlyphFont;                // the font of their glyphs
  TColor m_GlyphColor = 0;

  // An ellipse in copy mode with a solid (or no) 1-pixel pen and a solid (or
  // no) brush, written from the toolkit's steps for a box of its size (the
  // same pixels, which lie alike wherever the box is): only the steps whose
  // rows (and, for an outline alone, whose columns) the picture and the clip
  // show are visited, where the toolkit walks the whole outline however
  // little of it is shown. False when the figure is none of those or its box
  // is empty or too large: the toolkit draws it.
  bool EllipseFromRuns(const QRect& box, const QRect& shown);
  std::unordered_map<uint64_t, std::shared_ptr<const TEllipseRuns>> m_EllipseRuns;
  size_t m_EllipseRunSteps = 0;  // the steps m_EllipseRuns holds
  // The steps of a box of the size (both sides 1 to kLargestRunBox).
  const TEllipseRuns& RunsOf(const QRect& box);
  // A disc in copy mode with a solid brush and no pen, one of Ellipses': its
  // rows in the shown part, each but for the run of it `known` holds (by
  // row from the shown part's top: columns of the row already in the
  // brush's colour, or first > last), which grows by what it fills. False
  // when its box is empty or too large: the toolkit draws it.
  struct TRowRange {
    int first, last;
  };
  bool DiscFromRuns(const QRect& box, const QRect& shown, std::vector<TRowRange>& known);
  std::vector<TRowRange> m_KnownRuns;
  std::vector<int> m_OpenRows;  // the rows of the shown part not yet the brush's whole (DiscFromRuns)

  // The pen the painter holds for lines; false after any other figure.
  TPen m_LinePen;
  bool m_LinePenSet = false;
  std::vector<QLine> m_Lines;  // solid lines of that pen not yet drawn
};

}  // namespace Platform
