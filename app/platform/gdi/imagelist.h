// A list of equal-sized images cut from picture sheets, drawn by index, with
// an optional mask per image (the colour treated as transparent when the
// image was added).
#pragma once
#include <QImage>
#include <vector>

#include "platform/gdi/colors.h"

class QPainter;

namespace Platform {

class TImageList {
 public:
  enum class DrawingStyle {
    Normal,       // masked pixels take the background colour, or stay as they are with clNone
    Transparent,  // masked pixels always stay as they are
  };

  TImageList(int width, int height);

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  int Count() const { return static_cast<int>(m_Images.size()); }

  // Adds every whole cell of the picture, row by row and left to right; a
  // strip one cell high gives one image per cell, as a Windows image list
  // does. Add gives opaque images; AddMasked makes the pixels of maskColor
  // transparent. Both answer the index of the first image added, or -1 when
  // the picture holds no whole cell.
  int Add(const QImage& picture);
  int AddMasked(const QImage& picture, TColor maskColor);
  void Clear() { m_Images.clear(); }

  void SetBkColor(TColor color) { m_BkColor = color; }
  TColor BkColor() const { return m_BkColor; }
  void SetDrawingStyle(DrawingStyle style) { m_Style = style; }
  DrawingStyle Style() const { return m_Style; }

  // Draws image `index` with its top-left corner at (x, y). An index outside
  // the list draws nothing and answers false.
  bool Draw(QImage& target, int x, int y, int index) const;
  bool Draw(QPainter& painter, int x, int y, int index) const;

  // Image `index` with its masked pixels transparent, or a null image.
  QImage Picture(int index) const;

 private:
  struct Entry {
    QImage colour;  // RGB32; masked pixels are black
    QImage mask;    // Alpha8, 255 where transparent; null for an opaque image
  };
  int AddCells(const QImage& picture, bool masked, TColor maskColor);
  bool TransparentMask() const;

  int m_Width;
  int m_Height;
  TColor m_BkColor = clNone;
  DrawingStyle m_Style = DrawingStyle::Normal;
  std::vector<Entry> m_Images;
};

}  // namespace Platform
