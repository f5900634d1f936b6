// The technology sheets TECH00.JPG .. TECH17.JPG and the slot tiles SLOTS.BMP.
//
// A category sheet is a grid of 64 x 64 icons in four bands stacked top to
// bottom, one per picture style; a band holds the category's icons row by row.
#include <cstdio>

#include "artgen.h"

namespace ArtGen {

namespace {

constexpr int kCategories = 18;
constexpr int kBands = 4;
// Icons per category, and the columns of its sheet (chosen so that a band is
// filled row by row with as few empty cells as possible).
constexpr int kIcons[kCategories] = {35, 15, 8, 12, 13, 24, 12, 14, 7, 6, 15, 18, 9, 7, 9, 8, 5, 20};
constexpr int kColumns[kCategories] = {5, 5, 4, 4, 5, 6, 4, 7, 7, 6, 5, 6, 3, 7, 3, 4, 5, 5};

struct Group {
  QColor colour;
  int category;  // whose picture stands for the group
};

// Technology groups 2 .. 13 as slots take them.
Group GroupOf(int g) {
  switch (g) {
    case 2:
      return {QColor(205, 112, 40), 1};
    case 3:
      return {QColor(60, 110, 220), 2};
    case 4:
      return {QColor(128, 134, 150), 3};
    case 5:
      return {QColor(56, 168, 80), 4};
    case 6:
      return {QColor(205, 52, 52), 5};
    case 7:
      return {QColor(214, 92, 150), 6};
    case 8:
      return {QColor(150, 44, 30), 7};
    case 9:
      return {QColor(190, 168, 40), 8};
    case 10:
      return {QColor(140, 100, 60), 9};
    case 11:
      return {QColor(140, 80, 200), 11};
    case 12:
      return {QColor(110, 122, 80), 10};
    default:
      return {QColor(40, 150, 160), 13};
  }
}

// The slot masks of the slot kinds 1 .. 23 (kind k is tile k - 1).
constexpr uint16_t kSlotMasks[24] = {0,      0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100,
                                     0x0200, 0x0400, 0x0800, 0x1000, 0x2000, 0x1800, 0x00C0, 0x0018,
                                     0x1820, 0x1808, 0x1810, 0x00C8, 0x3000, 0x2800, 0x3800, 0x18F8};

}  // namespace

bool MakeTechnology(const Folders& f) {
  for (int category = 0; category < kCategories; ++category) {
    const int columns = kColumns[category];
    const int rows = (kIcons[category] + columns - 1) / columns;
    QImage sheet = Filled(columns * 64, rows * 64 * kBands, Qt::black);
    QPainter p;
    BeginSmooth(p, sheet);
    for (int band = 0; band < kBands; ++band) {
      for (int i = 0; i < kIcons[category]; ++i) {
        const QRectF cell((i % columns) * 64, (band * rows + i / columns) * 64, 64, 64);
        p.save();
        p.setClipRect(cell);
        if (category == 0) DrawShipHull(p, cell, i, kIcons[category], band);
        else if (category == 12) DrawOrbitalHull(p, cell, i, kIcons[category], band);
        else DrawComponent(p, cell, category, i, kIcons[category], band);
        p.restore();
      }
    }
    p.end();
    char name[32];
    std::snprintf(name, sizeof name, "/TECH%02d.JPG", category);
    if (!WriteJpeg(f.images + name, sheet, 93)) return false;
  }
  return true;
}

bool MakeSlots(const Folders& f) {
  // 320 x 320, tiles of 64 x 64 in rows of five; the rest is the picture's
  // transparent colour (red 0x56, green 0x34, blue 0x12).
  QImage sheet = Filled(320, 320, QColor(0x56, 0x34, 0x12));
  QPainter p;
  BeginSmooth(p, sheet);
  for (int kind = 1; kind <= 23; ++kind) {
    const QRectF cell(((kind - 1) % 5) * 64, ((kind - 1) / 5) * 64, 64, 64);
    std::vector<Group> groups;
    for (int g = 2; g <= 13; ++g)
      if (kSlotMasks[kind] & (1u << g)) groups.push_back(GroupOf(g));
    p.save();
    p.setClipRect(cell);
    // Background: diagonal bands of the groups' colours, darkened.
    const double step = 128.0 / static_cast<double>(groups.size());
    for (size_t k = 0; k < groups.size(); ++k) {
      QPolygonF band;
      const double a = cell.left() - 64 + k * step, b = a + step;
      band << QPointF(a, cell.bottom() + 1) << QPointF(a + 64, cell.top()) << QPointF(b + 64, cell.top())
           << QPointF(b, cell.bottom() + 1);
      QLinearGradient g(cell.topLeft(), cell.bottomRight());
      g.setColorAt(0, groups[k].colour.darker(170));
      g.setColorAt(1, groups[k].colour.darker(330));
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawPolygon(band);
    }
    // The groups' pictures, faint, so that the yellow label stays readable.
    p.setOpacity(0.4);
    const double size = groups.size() == 1 ? 52 : (groups.size() == 2 ? 34 : 26);
    for (size_t k = 0; k < groups.size() && k < 3; ++k) {
      const double offset =
          groups.size() == 1 ? 0 : (static_cast<double>(k) - (std::min<size_t>(groups.size(), 3) - 1) / 2.0) * 18;
      QRectF r(cell.center().x() - size / 2 + offset, cell.center().y() - size / 2 + offset * 0.4, size, size);
      QImage icon = Transparent(64, 64);
      QPainter ip;
      BeginSmooth(ip, icon);
      DrawComponent(ip, QRectF(0, 0, 64, 64), groups[k].category, 3, 7, 0);
      ip.end();
      // Without its tile: only the drawing inside the tile's frame.
      p.drawImage(r, icon.copy(6, 6, 52, 52));
    }
    p.setOpacity(1);
    // A light plate along the bottom for the slot's capacity line, drawn there in black.
    QLinearGradient plate(cell.left(), cell.bottom() - 14, cell.left(), cell.bottom());
    plate.setColorAt(0, QColor(186, 192, 204));
    plate.setColorAt(1, QColor(226, 229, 236));
    p.setPen(Qt::NoPen);
    p.setBrush(plate);
    p.drawRect(QRectF(cell.left(), cell.bottom() - 14, 64, 15));
    // Bevelled frame.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
    p.drawLine(cell.topLeft() + QPointF(1, 1), cell.topRight() + QPointF(-1, 1));
    p.drawLine(cell.topLeft() + QPointF(1, 1), cell.bottomLeft() + QPointF(1, 0));
    p.setPen(QPen(QColor(0, 0, 0, 160), 1.5));
    p.drawLine(cell.bottomLeft() + QPointF(1, 0), cell.bottomRight());
    p.drawLine(cell.topRight() + QPointF(0, 1), cell.bottomRight());
    p.restore();
  }
  p.end();
  return WriteBmp(f.images + "/SLOTS.BMP", sheet);
}

}  // namespace ArtGen
