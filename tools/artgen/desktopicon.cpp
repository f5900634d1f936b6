// The game's icon on the desktop (menus, task bars, software centres): the
// ringed planet of the tray icon on a disc of deep space, drawn at each size
// the icon theme asks for rather than scaled, so small sizes stay sharp.
#include "artgen.h"

namespace ArtGen {

namespace {

QImage DesktopIcon(int size) {
  QImage image = Transparent(size, size);
  QPainter p;
  BeginSmooth(p, image);
  p.scale(size / 64.0, size / 64.0);
  const QPointF centre(32, 32);

  // Deep space with a few stars, framed by a thin rim.
  QRadialGradient space(QPointF(26, 24), 36);
  space.setColorAt(0, QColor(34, 40, 86));
  space.setColorAt(1, QColor(6, 8, 24));
  p.setPen(QPen(QColor(120, 140, 200), 1.2));
  p.setBrush(space);
  p.drawEllipse(centre, 30.5, 30.5);
  Random r(64);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 14; ++i) {
    const QPointF star(r.Range(10, 54), r.Range(10, 54));
    const double d = std::hypot(star.x() - 32, star.y() - 32);
    if (d > 27 || d < 20) continue;  // on the dark rim only, clear of the planet
    p.setBrush(QColor(255, 255, 230, 140 + r.Int(0, 110)));
    p.drawEllipse(star, 0.9, 0.9);
  }

  // The planet behind the ring's far half, then the ring's near half over it.
  const QColor ring(230, 200, 120);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ring, 3));
  p.save();
  p.translate(centre);
  p.rotate(-18);
  p.drawEllipse(QPointF(0, 0), 27, 9);
  p.restore();
  PaintBall(p, centre, 17, QColor(70, 140, 230));
  p.save();
  p.translate(centre);
  p.rotate(-18);
  p.setClipRect(QRectF(-30, 0, 60, 12));
  p.setPen(QPen(ring, 3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(0, 0), 27, 9);
  p.restore();
  p.end();
  return image;
}

}  // namespace

bool MakeDesktopIcons(const Folders& f) {
  for (int size : {48, 128, 256})
    if (!WritePng(f.icons + "/ORVANE" + std::to_string(size) + ".PNG", DesktopIcon(size))) return false;
  return true;
}

}  // namespace ArtGen
