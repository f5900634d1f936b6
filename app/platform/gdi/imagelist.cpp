/*
 * Cuts sheets into equal cells and draws them by index, straight into a QImage or through a
 * QPainter. AddCells stores a colour image and, for masked sheets, a mask per cell; both Draw
 * overloads read these and apply the background colour and style set at that moment. Changing
 * either setting therefore affects images added earlier too.
 */
#include "platform/gdi/imagelist.h"

#include <QPainter>

namespace Platform {

// A side below 1 becomes 1, as AddCells divides by both.
TImageList::TImageList(int width, int height) : m_Width(width > 0 ? width : 1), m_Height(height > 0 ? height : 1) {}

int TImageList::Add(const QImage& picture) { return AddCells(picture, false, clNone); }

int TImageList::AddMasked(const QImage& picture, TColor maskColor) { return AddCells(picture, true, maskColor); }

int TImageList::AddCells(const QImage& picture, bool masked, TColor maskColor) {
  if (picture.isNull()) return -1;
  const QImage sheet = picture.convertToFormat(QImage::Format_RGB32);
  // Whole division drops incomplete cells: a sheet 50 wide with cells of 16 gives 3 columns and
  // ignores the last 2 pixels.
  const int columns = sheet.width() / m_Width;
  const int rows = sheet.height() / m_Height;
  if (columns == 0 || rows == 0) return -1;
  const int first = Count();
  // A system colour is resolved here once, so a later palette change leaves existing masks alone.
  // The top byte is cut off because it holds no colour in RGB32.
  const QRgb key = ToQRgb(maskColor) & 0x00FFFFFF;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      Entry entry;
      entry.colour = sheet.copy(column * m_Width, row * m_Height, m_Width, m_Height);
      if (masked) {
        entry.mask = QImage(m_Width, m_Height, QImage::Format_Alpha8);
        entry.mask.fill(0);
        for (int y = 0; y < m_Height; ++y) {
          QRgb* colour = reinterpret_cast<QRgb*>(entry.colour.scanLine(y));
          uchar* mask = entry.mask.scanLine(y);
          for (int x = 0; x < m_Width; ++x) {
            if ((colour[x] & 0x00FFFFFF) == key) {
              mask[x] = 255;
              colour[x] = 0xFF000000;
            }
          }
        }
      }
      m_Images.push_back(std::move(entry));
    }
  }
  return first;
}

// clNone has to be caught here, since ToQRgb would turn it into white and paint the masked pixels
// with it.
bool TImageList::TransparentMask() const { return m_Style == DrawingStyle::Transparent || m_BkColor == clNone; }

bool TImageList::Draw(QImage& target, int x, int y, int index) const {
  if (index < 0 || index >= Count() || target.isNull()) return false;
  // The loop writes rows as QRgb, so any other format is converted first; the caller's image then
  // stays RGB32.
  if (target.format() != QImage::Format_RGB32) target = target.convertToFormat(QImage::Format_RGB32);
  const Entry& entry = m_Images[static_cast<size_t>(index)];
  const QRgb background = ToQRgb(m_BkColor);
  const bool keepMasked = TransparentMask();
  for (int row = 0; row < m_Height; ++row) {
    const int ty = y + row;
    // Clips by pixel, so x and y may be negative; an image wholly outside the target still answers
    // true.
    if (ty < 0 || ty >= target.height()) continue;
    QRgb* out = reinterpret_cast<QRgb*>(target.scanLine(ty));
    const QRgb* in = reinterpret_cast<const QRgb*>(entry.colour.constScanLine(row));
    const uchar* mask = entry.mask.isNull() ? nullptr : entry.mask.constScanLine(row);
    for (int column = 0; column < m_Width; ++column) {
      const int tx = x + column;
      if (tx < 0 || tx >= target.width()) continue;
      if (mask != nullptr && mask[column] != 0) {
        if (!keepMasked) out[tx] = background;
      } else {
        out[tx] = in[column] | 0xFF000000;
      }
    }
  }
  return true;
}

bool TImageList::Draw(QPainter& painter, int x, int y, int index) const {
  if (index < 0 || index >= Count()) return false;
  const Entry& entry = m_Images[static_cast<size_t>(index)];
  if (entry.mask.isNull()) {
    painter.drawImage(x, y, entry.colour);
    return true;
  }
  // The fill comes first: Picture leaves masked pixels fully transparent, so the background shows
  // through there.
  if (!TransparentMask()) painter.fillRect(x, y, m_Width, m_Height, ToQColor(m_BkColor));
  painter.drawImage(x, y, Picture(index));
  return true;
}

QImage TImageList::Picture(int index) const {
  if (index < 0 || index >= Count()) return QImage();
  const Entry& entry = m_Images[static_cast<size_t>(index)];
  QImage result = entry.colour.convertToFormat(QImage::Format_ARGB32);
  if (entry.mask.isNull()) return result;
  for (int y = 0; y < m_Height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    const uchar* mask = entry.mask.constScanLine(y);
    for (int x = 0; x < m_Width; ++x)
      if (mask[x] != 0) row[x] = 0;
  }
  return result;
}

}  // namespace Platform
